/*
 * Turns the shared engine state into periodic reports. Starting a monitor puts one of the tick
 * functions on an events-lane timer, and quality reports run on a timer of their own. A tick that
 * reads state copies what it needs under the engine mutex, releases the mutex, and only then
 * emits, so nothing reached from the emit calls finds the lock held by its own thread. Functions
 * ending in Locked expect the caller to hold that mutex, while StartMonitor and StopMonitor take
 * it themselves.
 */
#include "platform/strata_engine/src/monitors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/strata_engine/src/clock.h"
#include "platform/strata_engine/src/emit.h"
#include "platform/strata_engine/src/engine_core.h"
#include "platform/strata_engine/src/relay_audio_inbox.h"
#include "platform/strata_engine/src/text.h"

namespace kivo {
namespace strata {
namespace {

constexpr int kQualityIntervalMs = 2000;
constexpr int kSpectrumBands = 64;
constexpr double kBandHz = 62.5;  // 64 bands up to 4 kHz

// The reference points into the engine state, so hold the engine mutex for as long as it is used.
// kSoundLevel leaves the switch by its break and gets the final return.
Monitor& MonitorOf(EngineState* state, MonitorKind kind) {
    switch (kind) {
        case MonitorKind::kSpectrum:
            return state->spectrum;
        case MonitorKind::kPerformance:
            return state->performance;
        case MonitorKind::kSoundLevel:
            break;
    }
    return state->sound_level;
}

std::vector<float> Spectrum(const std::vector<int16_t>& block) {
    std::vector<float> bands(kSpectrumBands, 0.f);
    if (block.empty()) {
        return bands;
    }
    const double two_pi = 6.283185307179586;
    for (int band = 0; band < kSpectrumBands; ++band) {
        // Each band is probed at its centre only: band 0 at 31.25 Hz, band 63 at 3968.75 Hz. The
        // work is 64 sine and cosine pairs per sample, so it grows with the block length.
        const double frequency = (band + 0.5) * kBandHz;
        double re = 0, im = 0;
        for (size_t i = 0; i < block.size(); ++i) {
            const double angle = two_pi * frequency * i / kEngineSampleRate;
            re += block[i] * std::cos(angle);
            im -= block[i] * std::sin(angle);
        }
        // Dividing by the sample count keeps blocks of different lengths comparable. A steady tone
        // on a band's centre gives about half its amplitude.
        bands[band] = static_cast<float>(std::sqrt(re * re + im * im) / block.size());
    }
    return bands;
}

kivo_sound_level_info LevelInfo(const std::string& stream_id, float level) {
    kivo_sound_level_info info;
    CopyField(info.stream_id, stream_id);
    info.sound_level = level;
    return info;
}

// Channel 0 is reported on each tick, even when it has no stream and its id is empty. Remote
// streams count only while playing, so one still being requested does not appear.
void SoundLevelTick() {
    kivo_sound_level_info captured;
    std::vector<kivo_sound_level_info> remote;
    {
        std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
        EngineState& state = EngineCore::Get().state();
        captured = LevelInfo(state.channels[0].stream_id, state.captured_level);
        for (const auto& played : state.played) {
            if (played.second.state == KIVO_PLAYER_STATE_PLAYING) {
                remote.push_back(LevelInfo(played.first, played.second.level));
            }
        }
    }
    emit::captured_sound_level_update(&captured);
    // With nothing playing the list goes out as null with a count of 0.
    emit::remote_sound_level_update(remote.empty() ? nullptr : remote.data(),
                                    static_cast<unsigned int>(remote.size()));
}

// Copies the raw sample blocks under the lock and computes the spectra after it, so that the
// costly loops do not hold up other users of the engine state.
void SpectrumTick() {
    std::vector<int16_t> captured_block;
    std::vector<std::pair<std::string, std::vector<int16_t>>> blocks;
    std::string own_stream;
    {
        std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
        EngineState& state = EngineCore::Get().state();
        captured_block = state.captured_block;
        own_stream = state.channels[0].stream_id;
        for (const auto& played : state.played) {
            if (played.second.state == KIVO_PLAYER_STATE_PLAYING) {
                blocks.emplace_back(played.first, played.second.last_block);
            }
        }
    }
    std::vector<float> own = Spectrum(captured_block);
    kivo_audio_spectrum_info captured;
    CopyField(captured.stream_id, own_stream);
    // The info holds a bare pointer into own, which has to outlive the emit call below. The remote
    // infos depend on spectra in the same way.
    captured.spectrum_list = own.data();
    captured.spectrum_count = kSpectrumBands;
    emit::captured_audio_spectrum_update(&captured);

    std::vector<std::vector<float>> spectra;
    std::vector<kivo_audio_spectrum_info> remote(blocks.size());
    for (const auto& block : blocks) {
        spectra.push_back(Spectrum(block.second));
    }
    // blocks, spectra and remote share one index, so entry i of each belongs to the same stream.
    for (size_t i = 0; i < blocks.size(); ++i) {
        CopyField(remote[i].stream_id, blocks[i].first);
        remote[i].spectrum_list = spectra[i].data();
        remote[i].spectrum_count = kSpectrumBands;
    }
    emit::remote_audio_spectrum_update(remote.empty() ? nullptr : remote.data(),
                                       static_cast<unsigned int>(remote.size()));
}

void PerformanceTick() {
    // A steady, plausible load: the stand-in has no real encoder to measure.
    kivo_performance_status status{2.0, 10.0, 1.0, 40.0, 64.0};
    emit::performance_status_update(status);
}

// Per second over the interval, and kilobits a second from bytes.
double PerSecond(uint64_t count, int64_t elapsed_ms) {
    // 60 frames over 2000 ms give 30 a second.
    return count * 1000.0 / elapsed_ms;
}
double Kbps(uint64_t bytes, int64_t elapsed_ms) {
    // Bits per millisecond equal kilobits per second: 250000 bytes over 2000 ms give 1000.
    return bytes * 8.0 / elapsed_ms;
}

// The figures of what each stream moved since the last report.
void QualityTick() {
    std::vector<std::pair<std::string, kivo_publish_stream_quality>> published;
    std::vector<std::pair<std::string, kivo_play_stream_quality>> played_list;
    {
        std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
        EngineState& state = EngineCore::Get().state();
        const int64_t now = SteadyMs();
        // Rates use the time really passed, not the nominal interval: 66 frames in a tick that
        // came after 2200 ms give 30 a second, where dividing by 2000 would give 33. The minimum
        // of 1 prevents a division by zero when no full millisecond has passed.
        const int64_t elapsed = std::max<int64_t>(now - state.quality_since_ms, 1);
        state.quality_since_ms = now;
        for (ChannelState& ch : state.channels) {
            if (ch.publish_state != KIVO_PUBLISHER_STATE_PUBLISHING) {
                continue;
            }
            const Traffic& sent = ch.sent;
            kivo_publish_stream_quality quality;
            // Fields not assigned below are reported as zero.
            std::memset(&quality, 0, sizeof(quality));
            quality.video_capture_fps = PerSecond(sent.video_frames, elapsed);
            // One frame counter feeds the capture, encode and send rates, so these figures cannot
            // differ from each other.
            quality.video_encode_fps = quality.video_capture_fps;
            quality.video_send_fps = quality.video_capture_fps;
            quality.video_kbps = Kbps(sent.video_bytes, elapsed);
            quality.audio_capture_fps = PerSecond(sent.audio_blocks, elapsed);
            quality.audio_send_fps = quality.audio_capture_fps;
            quality.audio_kbps = Kbps(sent.audio_bytes, elapsed);
            quality.rtt = 10;
            quality.video_codec_id = ch.video.codec_id;
            quality.video_send_bytes = static_cast<double>(sent.video_total);
            quality.audio_send_bytes = static_cast<double>(sent.audio_total);
            quality.total_send_bytes = quality.video_send_bytes + quality.audio_send_bytes;
            // sent refers to this same object, so the interval may move on only after all the
            // figures above are read.
            ch.sent.NextInterval();
            published.emplace_back(ch.stream_id, quality);
        }
        for (auto& entry : state.played) {
            PlayedStream& played = entry.second;
            if (played.state != KIVO_PLAYER_STATE_PLAYING) {
                // The interval moves on for a stream that is not playing too, so its first report
                // after it starts to play does not begin from an old interval.
                played.received.NextInterval();
                continue;
            }
            const Traffic& received = played.received;
            kivo_play_stream_quality quality;
            std::memset(&quality, 0, sizeof(quality));
            quality.video_recv_fps = PerSecond(received.video_frames, elapsed);
            quality.video_dejitter_fps = quality.video_recv_fps;
            quality.video_decode_fps = quality.video_recv_fps;
            quality.video_render_fps = quality.video_recv_fps;
            quality.video_kbps = Kbps(received.video_bytes, elapsed);
            quality.audio_recv_fps = PerSecond(received.audio_blocks, elapsed);
            quality.audio_dejitter_fps = quality.audio_recv_fps;
            quality.audio_decode_fps = quality.audio_recv_fps;
            quality.audio_render_fps = quality.audio_recv_fps;
            quality.audio_kbps = Kbps(received.audio_bytes, elapsed);
            quality.rtt = 10;
            quality.video_recv_bytes = static_cast<double>(received.video_total);
            quality.audio_recv_bytes = static_cast<double>(received.audio_total);
            quality.total_recv_bytes = quality.video_recv_bytes + quality.audio_recv_bytes;
            played.received.NextInterval();
            played_list.emplace_back(entry.first, quality);
        }
    }
    // The lists own copies of the ids and figures, so a stream stopped since the lock was released
    // does no harm here.
    for (const auto& entry : published) {
        emit::publisher_quality_update(entry.first.c_str(), entry.second);
    }
    for (const auto& entry : played_list) {
        emit::player_quality_update(entry.first.c_str(), entry.second);
    }
}

}  // namespace

int StartMonitor(MonitorKind kind, unsigned int interval_ms) {
    const unsigned int low = kind == MonitorKind::kPerformance ? 1000 : 100;
    const unsigned int high = kind == MonitorKind::kPerformance ? 60000 : 3000;
    // Out-of-range values are adjusted, not refused: 0 becomes 100 ms for sound levels but 1000 ms
    // for performance.
    interval_ms = std::min(std::max(interval_ms, low), high);
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EngineCore& core = EngineCore::Get();
    EngineState& state = core.state();
    if (!state.running) {
        return KIVO_ERROR_ENGINE_NOT_STARTED;
    }
    Monitor& monitor = MonitorOf(&state, kind);
    // A second start replaces the first. Without this cancel the old timer's handle would be
    // overwritten and could no longer be cancelled through the monitor.
    core.CancelTimer(Lane::kEvents, &monitor.timer);
    monitor.interval_ms = interval_ms;
    void (*tick)() = kind == MonitorKind::kSoundLevel ? SoundLevelTick
                     : kind == MonitorKind::kSpectrum ? SpectrumTick
                                                      : PerformanceTick;
    monitor.timer = core.AddTimer(Lane::kEvents, static_cast<int>(interval_ms), tick);
    return 0;
}

int StopMonitor(MonitorKind kind) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EngineCore& core = EngineCore::Get();
    Monitor& monitor = MonitorOf(&core.state(), kind);
    // There is no check that the engine runs or the monitor was started, so stopping twice also
    // returns 0.
    core.CancelTimer(Lane::kEvents, &monitor.timer);
    monitor.interval_ms = 0;
    return 0;
}

void StartQualityReportsLocked(EngineState* state) {
    EngineCore& core = EngineCore::Get();
    core.CancelTimer(Lane::kEvents, &state->quality_timer);
    // Set before the first tick, so that its rates cover only the time since this start and not
    // since some earlier run.
    state->quality_since_ms = SteadyMs();
    state->quality_timer = core.AddTimer(Lane::kEvents, kQualityIntervalMs, QualityTick);
}

// Takes no lock: the mutex is not recursive, and a caller already holding it would block on
// itself.
void StopMonitorsLocked(EngineState* state) {
    EngineCore& core = EngineCore::Get();
    core.CancelTimer(Lane::kEvents, &state->quality_timer);
    for (MonitorKind kind :
         {MonitorKind::kSoundLevel, MonitorKind::kSpectrum, MonitorKind::kPerformance}) {
        Monitor& monitor = MonitorOf(state, kind);
        core.CancelTimer(Lane::kEvents, &monitor.timer);
        monitor.interval_ms = 0;
    }
}

}  // namespace strata
}  // namespace kivo
