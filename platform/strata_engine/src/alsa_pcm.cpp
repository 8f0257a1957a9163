/*
 * Reads or writes one non-blocking ALSA handle, which Open sets up and the destructor closes. Read
 * drains what ALSA holds into arrived_ and hands out one block from its front; Write passes one
 * block straight on. Both send ALSA's errors through Recover, where "nothing ready" counts as
 * success, so a false from either means that recovery failed. Nothing here takes a lock.
 */
#include "platform/strata_engine/src/alsa_pcm.h"

#include <algorithm>
#include <cerrno>

#include "platform/strata_engine/src/engine_log.h"
#include "platform/strata_engine/src/relay_audio_inbox.h"

namespace kivo {
namespace strata {
namespace {

// 60 ms, six of the engine's 10 ms blocks: the buffering asked of ALSA.
constexpr unsigned int kLatencyUs = 60000;
// A microphone read faster than it is used keeps at most this much.
constexpr size_t kMaxArrived = kBlockSamples * 10;

}  // namespace

// Until the AlsaPcm exists nothing owns the handle, so a failure after snd_pcm_open has to close
// it here.
std::unique_ptr<AlsaPcm> AlsaPcm::Open(const std::string& name, Direction direction) {
    snd_pcm_t* pcm = nullptr;
    const snd_pcm_stream_t stream =
        direction == Direction::kCapture ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK;
    int result = snd_pcm_open(&pcm, name.c_str(), stream, SND_PCM_NONBLOCK);
    if (result < 0) {
        LogWarning("audio device %s does not open: %s", name.c_str(), snd_strerror(result));
        return nullptr;
    }
    result = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                                kEngineSampleRate, 1, kLatencyUs);
    // Capture is started by hand, as a read of one small block stays below the threshold at which
    // ALSA would start the stream itself. Playback starts once enough blocks have been written.
    if (result >= 0 && direction == Direction::kCapture) {
        result = snd_pcm_start(pcm);
    }
    if (result < 0) {
        LogWarning("audio device %s refuses 48 kHz mono: %s", name.c_str(), snd_strerror(result));
        snd_pcm_close(pcm);
        return nullptr;
    }
    LogInfo("audio device %s opened for %s", name.c_str(),
            direction == Direction::kCapture ? "capture" : "playback");
    return std::unique_ptr<AlsaPcm>(new AlsaPcm(name, pcm));
}

AlsaPcm::~AlsaPcm() {
    snd_pcm_close(pcm_);
}

// EAGAIN just means that no samples, or no room, are ready, so the stream is left alone. For the
// rest snd_pcm_recover prepares the stream again after an overrun, underrun or suspend, and
// returns other errors as failures.
bool AlsaPcm::Recover(long error) {
    if (error == -EAGAIN) {
        return true;
    }
    if (snd_pcm_recover(pcm_, static_cast<int>(error), 1) < 0) {
        LogWarning("audio device %s stopped: %s", name_.c_str(),
                   snd_strerror(static_cast<int>(error)));
        return false;
    }
    // Recovery leaves the stream prepared but not running. Capture would deliver nothing more
    // without this start; playback is set going by the next writes.
    if (snd_pcm_stream(pcm_) == SND_PCM_STREAM_CAPTURE) {
        snd_pcm_start(pcm_);
    }
    return true;
}

bool AlsaPcm::Read(int16_t* block) {
    int16_t chunk[kBlockSamples];
    // Reads until ALSA has no more, not just one block, so samples that piled up between calls do
    // not wait in its buffer until it overruns.
    for (;;) {
        const snd_pcm_sframes_t read = snd_pcm_readi(pcm_, chunk, kBlockSamples);
        if (read < 0) {
            if (!Recover(read)) {
                return false;
            }
            // Also taken after a recovered error: this call goes on with the samples it has and
            // does not try the device again.
            break;
        }
        if (read == 0) {
            break;
        }
        arrived_.insert(arrived_.end(), chunk, chunk + read);
    }
    // The oldest samples go first, which limits the delay to ten blocks, 100 ms, when reads lag
    // behind the microphone.
    while (arrived_.size() > kMaxArrived) {
        arrived_.pop_front();
    }
    // With 300 samples waiting and a block of 480, 300 are copied and the last 180 become silence.
    // With more than a block waiting, the rest stays for the next call.
    const size_t taken = std::min<size_t>(arrived_.size(), kBlockSamples);
    std::copy(arrived_.begin(), arrived_.begin() + static_cast<long>(taken), block);
    std::fill(block + taken, block + kBlockSamples, 0);
    arrived_.erase(arrived_.begin(), arrived_.begin() + static_cast<long>(taken));
    return true;
}

bool AlsaPcm::Write(const int16_t* block) {
    snd_pcm_sframes_t written = snd_pcm_writei(pcm_, block, kBlockSamples);
    // After an underrun or suspend ALSA has not taken the block, so it is written once more to the
    // recovered stream.
    if (written == -EPIPE || written == -ESTRPIPE) {
        if (!Recover(written)) {
            return false;
        }
        written = snd_pcm_writei(pcm_, block, kBlockSamples);
    }
    // A full buffer gives EAGAIN, which Recover accepts, and the block is lost. A short write also
    // counts as success, and the samples that did not fit are not sent again.
    return written >= 0 || Recover(written);
}

}  // namespace strata
}  // namespace kivo
