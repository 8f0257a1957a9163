// Audio received from the relay, per played stream, as 48 kHz mono samples
// waiting for the audio lane's next 10 ms block. A stream plays once 20 ms
// have gathered and pauses (silence) when it runs dry; more than 200 ms
// waiting drops the oldest. Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace kivo {
namespace strata {

constexpr int kEngineSampleRate = 48000;
constexpr int kBlockSamples = kEngineSampleRate / 100;

class RelayAudioInbox {
  public:
    static RelayAudioInbox& Get();

    // Interleaved s16 samples at any rate and one or two channels.
    void Push(const std::string& stream_id,
              const int16_t* samples,
              size_t count,
              int rate,
              int channels);
    // One block (kBlockSamples) into `out`; false while the stream has none.
    bool Pop(const std::string& stream_id, int16_t* out);
    void Clear(const std::string& stream_id);
    void ClearAll();

  private:
    struct Inbox {
        std::deque<int16_t> samples;
        bool playing = false;
    };
    std::mutex mutex_;
    std::map<std::string, Inbox> inboxes_;
};

// Linear resampling of mono samples, written with `out_channels` copies
// of each sample interleaved.
void Resample(const int16_t* in,
              size_t in_frames,
              int in_rate,
              int16_t* out,
              size_t out_frames,
              int out_rate,
              int out_channels);

}  // namespace strata
}  // namespace kivo
