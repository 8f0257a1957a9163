/*
 * Buffers decoded relay audio per stream between a pushing and a popping side. Push turns input of
 * any positive rate and channel count into mono at the engine rate and appends it; Pop hands out
 * fixed blocks once enough has gathered. Both work on one map under the inbox's own mutex, so
 * neither needs the engine lock.
 */
#include "platform/strata_engine/src/relay_audio_inbox.h"

#include <algorithm>
#include <vector>

namespace kivo {
namespace strata {
namespace {

constexpr size_t kStartSamples = 2 * kBlockSamples;
// Beyond 20 blocks the oldest samples go, which limits how far playback can lag behind.
constexpr size_t kMaxSamples = 20 * kBlockSamples;

}  // namespace

RelayAudioInbox& RelayAudioInbox::Get() {
    static RelayAudioInbox* inbox = new RelayAudioInbox();  // used by threads until exit
    return *inbox;
}

void RelayAudioInbox::Push(const std::string& stream_id,
                           const int16_t* samples,
                           size_t count,
                           int rate,
                           int channels) {
    if (!samples || rate <= 0 || channels <= 0) {
        return;
    }
    // count covers all channels: 960 stereo samples are 480 frames. Samples that do not fill a
    // last frame are ignored.
    const size_t frames = count / channels;
    std::vector<int16_t> mono;
    if (channels > 1) {
        mono.resize(frames);
        for (size_t i = 0; i < frames; ++i) {
            // Summed as int, since two samples of 30000 make 60000, which int16_t cannot hold.
            int sum = 0;
            for (int c = 0; c < channels; ++c) {
                sum += samples[i * channels + c];
            }
            mono[i] = static_cast<int16_t>(sum / channels);
        }
    }
    const int16_t* in = channels > 1 ? mono.data() : samples;
    std::vector<int16_t> converted;
    if (rate != kEngineSampleRate) {
        // At half the engine rate, 480 frames become 960.
        converted.resize(frames * kEngineSampleRate / rate);
        Resample(in, frames, rate, converted.data(), converted.size(), kEngineSampleRate, 1);
    }
    const int16_t* from = rate != kEngineSampleRate ? converted.data() : in;
    const size_t from_count = rate != kEngineSampleRate ? converted.size() : frames;
    // Locked only now, so that mixing and resampling do not keep Pop waiting.
    std::lock_guard<std::mutex> lock(mutex_);
    Inbox& inbox = inboxes_[stream_id];
    inbox.samples.insert(inbox.samples.end(), from, from + from_count);
    while (inbox.samples.size() > kMaxSamples) {
        inbox.samples.pop_front();
    }
}

bool RelayAudioInbox::Pop(const std::string& stream_id, int16_t* out) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = inboxes_.find(stream_id);
    if (found == inboxes_.end()) {
        return false;
    }
    Inbox& inbox = found->second;
    // Playback starts at two blocks and then runs until less than one is left. After that it waits
    // for two again, so a thin supply does not switch sound on and off with each block.
    if (!inbox.playing && inbox.samples.size() >= kStartSamples) {
        inbox.playing = true;
    }
    if (!inbox.playing || inbox.samples.size() < static_cast<size_t>(kBlockSamples)) {
        inbox.playing = false;
        return false;
    }
    const auto block_end = inbox.samples.begin() + kBlockSamples;
    std::copy(inbox.samples.begin(), block_end, out);
    inbox.samples.erase(inbox.samples.begin(), block_end);
    return true;
}

// Erasing the entry also forgets that it was playing, so the next audio has to gather two blocks
// again.
void RelayAudioInbox::Clear(const std::string& stream_id) {
    std::lock_guard<std::mutex> lock(mutex_);
    inboxes_.erase(stream_id);
}

void RelayAudioInbox::ClearAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    inboxes_.clear();
}

void Resample(const int16_t* in,
              size_t in_frames,
              int in_rate,
              int16_t* out,
              size_t out_frames,
              int out_rate,
              int out_channels) {
    // With no input, out is left untouched. The check also keeps in_frames - 1 below from wrapping
    // around.
    if (in_frames == 0) {
        return;
    }
    if (in_rate == out_rate && out_channels == 1) {
        const size_t copied = std::min(in_frames, out_frames);
        std::copy(in, in + copied, out);
        // A longer output is filled up with the last input sample.
        std::fill(out + copied, out + out_frames, in[in_frames - 1]);
        return;
    }
    for (size_t i = 0; i < out_frames; ++i) {
        // Linear interpolation: at twice the input rate, output frame 3 lies at 1.5, halfway
        // between input samples 1 and 2.
        const double at = static_cast<double>(i) * in_rate / out_rate;
        // Past the end, left and right are both the last sample, so the weights cancel out and
        // that sample is held.
        const size_t left = std::min(static_cast<size_t>(at), in_frames - 1);
        const size_t right = std::min(left + 1, in_frames - 1);
        const double t = at - static_cast<double>(left);
        const int16_t value = static_cast<int16_t>(in[left] * (1 - t) + in[right] * t);
        for (int c = 0; c < out_channels; ++c) {
            out[i * out_channels + c] = value;
        }
    }
}

}  // namespace strata
}  // namespace kivo
