// One ALSA PCM of the machine on the audio lane: a microphone read or a
// speaker written in the engine's 10 ms blocks (48 kHz, mono, 16-bit; ALSA
// converts). Never blocks: a microphone that has not delivered a whole
// block yet pads it with silence, a speaker that is full drops the block.
// Used by one thread only.
#pragma once

#include <alsa/asoundlib.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace kivo {
namespace strata {

class AlsaPcm {
  public:
    enum class Direction { kCapture, kPlayback };
    // Null when the PCM does not open or refuses the format; logged.
    static std::unique_ptr<AlsaPcm> Open(const std::string& name, Direction direction);
    ~AlsaPcm();
    AlsaPcm(const AlsaPcm&) = delete;
    AlsaPcm& operator=(const AlsaPcm&) = delete;

    // One block of kBlockSamples; false once the device is gone.
    bool Read(int16_t* block);
    bool Write(const int16_t* block);
    const std::string& name() const { return name_; }

  private:
    AlsaPcm(std::string name, snd_pcm_t* pcm) : name_(std::move(name)), pcm_(pcm) {}
    // Recovers from an overrun or underrun; false when the error is fatal.
    bool Recover(long error);

    const std::string name_;
    snd_pcm_t* pcm_;
    std::deque<int16_t> arrived_;  // captured, not handed out yet
};

}  // namespace strata
}  // namespace kivo
