#include "platform/strata_engine/src/audio_pump.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "platform/strata_engine/src/alsa_pcm.h"
#include "platform/strata_engine/src/clock.h"
#include "platform/strata_engine/src/devices.h"
#include "platform/strata_engine/src/emit.h"
#include "platform/strata_engine/src/encoded_size.h"
#include "platform/strata_engine/src/engine_core.h"
#include "platform/strata_engine/src/engine_log.h"
#include "platform/strata_engine/src/publishing.h"
#include "platform/strata_engine/src/relay_audio_inbox.h"
#include "platform/strata_engine/src/relay_link.h"
#include "platform/strata_engine/src/relay_wire.h"
#include "platform/strata_engine/src/room_flow.h"
#include "platform/test_pattern/test_pattern.h"

namespace kivo {
namespace strata {
namespace {

constexpr int kBlockMs = 10;
constexpr unsigned int kMaxCustomPcmBytes = 96000 * 2 * 2;  // one second of 96 kHz stereo

using Block = std::vector<int16_t>;

// Tones by ID, continuous from block to block; the audio lane only.
std::map<std::string, Tone>& Tones() {
    static auto* tones = new std::map<std::string, Tone>();
    return *tones;
}

// The generated microphone speaks like a voice: its loudness rises and falls
// between half and all of the tone's over each period, so that a meter
// following it moves. Its pitch stays the tone's.
constexpr int kVoicePeriodSamples = kEngineSampleRate * 8 / 5;
constexpr double kQuietestShare = 0.5;

// Samples the generated microphone spoke, by tone; the audio lane only.
std::map<std::string, int64_t>& Spoken() {
    static auto* spoken = new std::map<std::string, int64_t>();
    return *spoken;
}

void SpeakLikeAVoice(const std::string& id, Block* block) {
    int64_t& position = Spoken()[id];
    // The envelope's cosine turns by one step a sample: a rotation from the
    // block's first sample on, instead of a cosine per sample.
    const double step = 2 * M_PI / kVoicePeriodSamples;
    const double turn_cos = std::cos(step);
    const double turn_sin = std::sin(step);
    const double start = step * static_cast<double>(position % kVoicePeriodSamples);
    double c = std::cos(start);
    double s = std::sin(start);
    for (int16_t& sample : *block) {
        const double share = kQuietestShare + (1 - kQuietestShare) * 0.5 * (1 - c);
        sample = static_cast<int16_t>(sample * share);
        const double next_c = c * turn_cos - s * turn_sin;
        s = s * turn_cos + c * turn_sin;
        c = next_c;
    }
    position += static_cast<int64_t>(block->size());
}

// The machine's microphone and speaker in use; the audio lane only.
struct MachineAudio {
    std::unique_ptr<AlsaPcm> microphone;
    std::unique_ptr<AlsaPcm> speaker;
    Block media = Block(kBlockSamples, 0);  // media players' sound for the next block
};
MachineAudio& Machine() {
    static auto* machine = new MachineAudio();
    return *machine;
}

// The PCM of `node` in `slot`, opened on first use; null (and the device
// given up) when it does not open.
AlsaPcm* MachinePcm(std::unique_ptr<AlsaPcm>* slot,
                    const std::string& node,
                    DeviceKind kind) {
    if (node.empty()) {
        slot->reset();
        return nullptr;
    }
    if (!*slot || (*slot)->name() != node) {
        slot->reset();
        *slot = AlsaPcm::Open(node, kind == DeviceKind::kMicrophone
                                        ? AlsaPcm::Direction::kCapture
                                        : AlsaPcm::Direction::kPlayback);
        if (!*slot) {
            FailMachineDevice(kind, node);
        }
    }
    return slot->get();
}

// The machine microphone's block; false when the tone is to be used.
bool ReadMachineMicrophone(const std::string& node, Block* block) {
    AlsaPcm* microphone = MachinePcm(&Machine().microphone, node, DeviceKind::kMicrophone);
    if (!microphone) {
        return false;
    }
    if (!microphone->Read(block->data())) {
        Machine().microphone.reset();
        FailMachineDevice(DeviceKind::kMicrophone, node);
        return false;
    }
    return true;
}

void PlayOnMachineSpeaker(const std::string& node, const Block& block) {
    AlsaPcm* speaker = MachinePcm(&Machine().speaker, node, DeviceKind::kSpeaker);
    if (speaker && !speaker->Write(block.data())) {
        Machine().speaker.reset();
        FailMachineDevice(DeviceKind::kSpeaker, node);
    }
}

void FillTone(const std::string& id, int pitch, Block* block) {
    auto tone = Tones().find(id);
    if (tone == Tones().end()) {
        tone = Tones().emplace(id, Tone(pitch)).first;
    }
    tone->second.Fill(block->data(), kBlockSamples, kEngineSampleRate);
}

void AddInto(const Block& from, Block* into) {
    for (int i = 0; i < kBlockSamples; ++i) {
        const int sum = (*into)[i] + from[i];
        (*into)[i] = static_cast<int16_t>(std::min(32767, std::max(-32768, sum)));
    }
}

struct PlayedJob {
    std::string stream_id;
    bool in_process = false;
    bool audible = false;
    bool arrives = false;  // an in-process stream's block comes in this tick
};

struct PlayerJob {
    int index = 0;
    std::string path;
};

// What one tick does, copied under the engine mutex.
struct AudioJob {
    std::string tone_id;
    bool microphone_live = false;
    int capture_volume = 100;
    unsigned int mask = 0;
    kivo_audio_frame_param param{kEngineSampleRate, 1};
    bool capture_processing = false;
    bool remote_processing = false;
    bool speaker_muted = false;
    std::string microphone_node;  // the machine's in use; "" for the tone
    std::string speaker_node;
    std::shared_ptr<RelayLink> link;
    std::string publish_stream;  // main channel, live with audio, sent to the relay
    std::string counted_stream;  // main channel, live with audio
    kivo_audio_config audio_config{};  // main channel's
    std::vector<PlayedJob> played;
    std::vector<PlayerJob> players;
};

kivo_audio_frame_param OutputParam(const kivo_audio_frame_param& wanted) {
    kivo_audio_frame_param param;
    param.sample_rate = wanted.sample_rate > 0 ? wanted.sample_rate : kEngineSampleRate;
    param.sample_rate = std::min(std::max(param.sample_rate, 8000), 96000);
    param.channel = wanted.channel == 2 ? 2 : 1;
    return param;
}

// The tick's job, kept from tick to tick so that its stream IDs and lists
// keep their storage; the audio lane only.
AudioJob& LaneJob() {
    static auto* job = new AudioJob();
    return *job;
}

bool TakeJob(AudioJob* job) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EngineState& state = EngineCore::Get().state();
    if (!state.running) {
        return false;
    }
    const ChannelState& main = state.channels[KIVO_PUBLISH_CHANNEL_MAIN];
    job->tone_id = !main.stream_id.empty() ? main.stream_id
                   : state.room            ? state.room->user_id
                                           : std::string("microphone");
    job->microphone_live = !state.microphone_muted && state.audio_capture_enabled;
    job->capture_volume = state.capture_volume;
    const AudioData& audio = state.audio_data;
    job->mask = (audio.callback_enabled ? audio.callback_mask : 0) |
                (audio.observer ? audio.observer_mask : 0);
    job->param = OutputParam(audio.callback_enabled ? audio.callback_param : audio.observer_param);
    job->capture_processing = audio.capture_processing;
    job->remote_processing = audio.remote_processing;
    job->speaker_muted = state.speaker_muted;
    job->microphone_node = CurrentMachineNodeLocked(state, DeviceKind::kMicrophone);
    job->speaker_node = CurrentMachineNodeLocked(state, DeviceKind::kSpeaker);
    job->link = state.room ? state.room->link : nullptr;
    job->counted_stream.clear();
    job->publish_stream.clear();
    job->audio_config = main.audio;
    if (main.publish_state == KIVO_PUBLISHER_STATE_PUBLISHING && !main.mute_audio &&
        !main.custom_audio_io && InConnectedRoomLocked(state)) {
        job->counted_stream = main.stream_id;
        if (job->link) {
            job->publish_stream = main.stream_id;
        }
    }
    size_t played_count = 0;
    for (const auto& entry : state.played) {
        const PlayedStream& played = entry.second;
        if (played.state != KIVO_PLAYER_STATE_PLAYING) {
            continue;
        }
        if (job->played.size() == played_count) {
            job->played.emplace_back();
        }
        PlayedJob& item = job->played[played_count++];
        item.stream_id = entry.first;
        item.in_process = !job->link;
        bool mic_on = true;
        if (item.in_process && state.room) {
            auto stream = state.room->content.streams.find(entry.first);
            mic_on = stream != state.room->content.streams.end() && stream->second.mic_on;
        }
        item.audible = mic_on && !played.mute_audio && !state.mute_all_audio;
        item.arrives = item.in_process && mic_on;
    }
    job->played.resize(played_count);
    job->players.clear();
    for (size_t i = 0; i < state.media_players.size(); ++i) {
        const MediaPlayer& player = state.media_players[i];
        if (player.state == KIVO_MEDIA_PLAYER_STATE_PLAYING && player.audio_data &&
            !player.playback) {
            job->players.push_back(PlayerJob{static_cast<int>(i), player.path});
        }
    }
    return true;
}

void Deliver(unsigned int bit, const AudioJob& job, const Block& block, const char* stream_id) {
    if (!(job.mask & bit)) {
        return;
    }
    const size_t frames = static_cast<size_t>(job.param.sample_rate) / 100;
    static auto* reused = new Block();  // the audio lane only
    Block& out = *reused;
    out.resize(frames * job.param.channel);
    Resample(block.data(), block.size(), kEngineSampleRate, out.data(), frames,
             job.param.sample_rate, job.param.channel);
    const auto* data = reinterpret_cast<const unsigned char*>(out.data());
    const auto length = static_cast<unsigned int>(out.size() * sizeof(int16_t));
    switch (bit) {
        case KIVO_AUDIO_DATA_CALLBACK_BIT_CAPTURED:
            emit::captured_audio_data(data, length, job.param);
            break;
        case KIVO_AUDIO_DATA_CALLBACK_BIT_PLAYBACK:
            emit::playback_audio_data(data, length, job.param);
            break;
        case KIVO_AUDIO_DATA_CALLBACK_BIT_MIXED:
            emit::mixed_audio_data(data, length, job.param);
            break;
        default:
            emit::player_audio_data(data, length, job.param, stream_id);
            break;
    }
}

void Process(Block* block, const char* stream_id) {
    kivo_audio_frame_param param{kEngineSampleRate, 1};
    auto* data = reinterpret_cast<unsigned char*>(block->data());
    const auto length = static_cast<unsigned int>(block->size() * sizeof(int16_t));
    if (stream_id) {
        emit::process_remote_audio_data(data, length, &param, stream_id);
    } else {
        emit::process_captured_audio_data(data, length, &param);
    }
}

// Levels of the tick's blocks, and the blocks the tick moved for the quality
// reports (the relay's played blocks are counted as they arrive).
void StoreLevels(const AudioJob& job,
                 const Block& captured,
                 size_t sent_bytes,
                 const std::vector<Block>& played) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EngineState& state = EngineCore::Get().state();
    state.captured_level = SoundLevel(captured.data(), kBlockSamples);
    state.captured_block = captured;
    ChannelState& main = state.channels[KIVO_PUBLISH_CHANNEL_MAIN];
    if (!job.counted_stream.empty() && main.stream_id == job.counted_stream) {
        main.sent.AddAudio(sent_bytes);
    }
    for (size_t i = 0; i < job.played.size(); ++i) {
        const PlayedJob& item = job.played[i];
        auto stream = state.played.find(item.stream_id);
        if (stream == state.played.end()) {
            continue;
        }
        if (item.arrives) {
            stream->second.received.AddAudio(
                EncodedAudioBlockBytes(kivo_audio_config{}, kBlockSamples * sizeof(int16_t)));
        }
        stream->second.level = SoundLevel(played[i].data(), kBlockSamples);
        stream->second.last_block = played[i];
    }
}

// Each played stream's block of the tick, in the job's order; kept from
// tick to tick; the audio lane only.
std::vector<Block>& PlayedBlocks() {
    static auto* blocks = new std::vector<Block>();
    return *blocks;
}

void AudioTick() {
    AudioJob& job = LaneJob();
    if (!TakeJob(&job)) {
        return;
    }
    Block captured(kBlockSamples, 0);
    if (!job.microphone_live) {
        Machine().microphone.reset();  // a muted machine microphone is let go
    } else {
        if (!ReadMachineMicrophone(job.microphone_node, &captured)) {
            FillTone("capture/" + job.tone_id, StreamPitch(job.tone_id), &captured);
            SpeakLikeAVoice(job.tone_id, &captured);
        }
        for (int16_t& sample : captured) {
            sample = static_cast<int16_t>(sample * job.capture_volume / 100);
        }
    }
    if (job.capture_processing) {
        Process(&captured, nullptr);
    }
    const size_t sent_bytes =
        EncodedAudioBlockBytes(job.audio_config, captured.size() * sizeof(int16_t));
    if (!job.publish_stream.empty()) {
        WireMessage message{EncodeAudio(job.publish_stream, kEngineSampleRate, 1, WallMs(),
                                        static_cast<uint16_t>(sent_bytes), captured.data(),
                                        captured.size())};
        job.link->SendAudio(job.publish_stream, std::move(message));
    }
    Block playback(kBlockSamples, 0);
    std::vector<Block>& played_blocks = PlayedBlocks();
    played_blocks.resize(job.played.size());
    for (size_t i = 0; i < job.played.size(); ++i) {
        const PlayedJob& played = job.played[i];
        Block& block = played_blocks[i];
        block.assign(kBlockSamples, 0);
        if (played.in_process) {
            if (played.audible) {
                FillTone("remote/" + played.stream_id, StreamPitch(played.stream_id), &block);
            }
        } else if (!RelayAudioInbox::Get().Pop(played.stream_id, block.data()) || !played.audible) {
            std::fill(block.begin(), block.end(), 0);
        }
        if (job.remote_processing) {
            Process(&block, played.stream_id.c_str());
        }
        Deliver(KIVO_AUDIO_DATA_CALLBACK_BIT_PLAYER, job, block, played.stream_id.c_str());
        if (!job.speaker_muted) {
            AddInto(block, &playback);
        }
    }
    Deliver(KIVO_AUDIO_DATA_CALLBACK_BIT_CAPTURED, job, captured, nullptr);
    Deliver(KIVO_AUDIO_DATA_CALLBACK_BIT_PLAYBACK, job, playback, nullptr);
    if (!job.speaker_node.empty()) {
        Block heard = playback;
        AddInto(Machine().media, &heard);
        PlayOnMachineSpeaker(job.speaker_node, heard);
    }
    std::fill(Machine().media.begin(), Machine().media.end(), 0);
    if (job.mask & KIVO_AUDIO_DATA_CALLBACK_BIT_MIXED) {
        Block mixed = captured;
        AddInto(playback, &mixed);
        Deliver(KIVO_AUDIO_DATA_CALLBACK_BIT_MIXED, job, mixed, nullptr);
    }
    for (const PlayerJob& player : job.players) {
        Block block(kBlockSamples, 0);
        FillTone("player/" + std::to_string(player.index) + "/" + player.path,
                 StreamPitch(player.path), &block);
        emit::media_player_audio_frame(reinterpret_cast<const unsigned char*>(block.data()),
                                       static_cast<unsigned int>(block.size() * sizeof(int16_t)),
                                       kivo_audio_frame_param{kEngineSampleRate, 1}, player.index);
    }
    StoreLevels(job, captured, sent_bytes, played_blocks);
    // A link the room let go must not live on in the kept job.
    job.link.reset();
}

}  // namespace

void StartAudioLocked(EngineState* state) {
    EngineCore& core = EngineCore::Get();
    core.CancelTimer(Lane::kAudio, &state->audio_timer);
    state->audio_timer = core.AddTimer(Lane::kAudio, kBlockMs, AudioTick);
}

void MixMediaIntoSpeaker(const int16_t* samples, size_t frames, int channels, int volume) {
    Block& media = Machine().media;
    const size_t count = std::min<size_t>(frames, kBlockSamples);
    for (size_t i = 0; i < count; ++i) {
        int sum = 0;
        for (int c = 0; c < channels; ++c) {
            sum += samples[i * channels + c];
        }
        const int sample = media[i] + sum / std::max(channels, 1) * volume / 100;
        media[i] = static_cast<int16_t>(std::min(32767, std::max(-32768, sample)));
    }
}

void ForgetAudioLaneState() {
    Tones().clear();
    Spoken().clear();
    LaneJob() = AudioJob();
    PlayedBlocks().clear();
    Machine().microphone.reset();
    Machine().speaker.reset();
}

void DeliverRelayAudio(uint64_t session, std::string_view message) {
    WireAudio audio;
    if (!DecodeAudio(message, &audio)) {
        LogWarning("malformed audio message from the relay dropped");
        return;
    }
    {
        std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
        EngineState& state = EngineCore::Get().state();
        auto played = state.played.find(audio.stream_id);
        if (!SessionRoomLocked(&state, session) || played == state.played.end()) {
            return;
        }
        played->second.received.AddAudio(std::min<size_t>(audio.encoded_bytes, message.size()));
    }
    std::vector<int16_t> samples(audio.sample_count);
    for (size_t i = 0; i < audio.sample_count; ++i) {
        const size_t at = audio.samples_offset + 2 * i;
        samples[i] = static_cast<int16_t>(static_cast<unsigned char>(message[at]) |
                                          (static_cast<unsigned char>(message[at + 1]) << 8));
    }
    RelayAudioInbox::Get().Push(audio.stream_id, samples.data(), samples.size(),
                                static_cast<int>(audio.sample_rate), audio.channels);
}

int SendCustomPcm(const unsigned char* data,
                  unsigned int length,
                  const kivo_audio_frame_param& param,
                  int channel) {
    if (!ValidChannel(channel) || !data || length == 0 || length > kMaxCustomPcmBytes ||
        length % 2 != 0 || param.sample_rate < 8000 || param.sample_rate > 96000 ||
        param.channel < 1 || param.channel > 2) {
        return KIVO_ERROR_INVALID_PARAMETER;
    }
    std::shared_ptr<RelayLink> link;
    std::string stream_id;
    size_t encoded_bytes = 0;
    {
        std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
        EngineState& state = EngineCore::Get().state();
        if (!state.running) {
            return KIVO_ERROR_ENGINE_NOT_STARTED;
        }
        const ChannelState& ch = state.channels[channel];
        if (!ch.custom_audio_io) {
            return KIVO_ERROR_INVALID_PARAMETER;
        }
        if (state.room && state.room->link && ch.publish_state == KIVO_PUBLISHER_STATE_PUBLISHING &&
            !ch.mute_audio) {
            link = state.room->link;
            stream_id = ch.stream_id;
            // The caller's blocks are taken as 10 ms, the engine's own size.
            encoded_bytes = EncodedAudioBlockBytes(ch.audio, length);
        }
    }
    if (link) {
        std::vector<int16_t> samples(length / 2);
        std::memcpy(samples.data(), data, length);  // the caller's bytes need not be aligned
        link->SendAudio(stream_id, WireMessage{EncodeAudio(
                                       stream_id, static_cast<uint32_t>(param.sample_rate),
                                       static_cast<uint16_t>(param.channel), WallMs(),
                                       static_cast<uint16_t>(encoded_bytes), samples.data(),
                                       samples.size())});
    }
    return 0;
}

}  // namespace strata
}  // namespace kivo
