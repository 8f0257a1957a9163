// One media file or HTTPS URL decoded into BGRA frames at the file's size
// and 10 ms blocks of 16-bit PCM at 48 kHz (one or two channels), in
// presentation order across the two streams. Nothing else opens: only the
// demuxers of the players' suffixes, the "file" protocol for a path,
// "https,tls,tcp" for a URL with the peer's certificate verified.
//
// Not thread-safe except Interrupt(), which any thread may call to make a
// blocking read return (the decoder then ends).
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace kivo {
namespace strata {

// Load results besides 0; -1 is the missing file of the engine header.
constexpr int kMediaMissing = -1;
constexpr int kMediaUnplayable = -2;  // refused format or protocol, open or decode failure
constexpr int kMediaTooLarge = -3;    // video above kMaxMediaWidth x kMaxMediaHeight
constexpr int kMaxMediaWidth = 7680;
constexpr int kMaxMediaHeight = 4320;
constexpr int kMediaSampleRate = 48000;

struct MediaInfo {
    unsigned long long duration_ms = 0;
    int width = 0;  // 0 without video
    int height = 0;
    int channels = 0;  // 0 without audio
};

struct DecodedMedia {
    bool video = false;
    int64_t pts_ms = 0;
    int width = 0;  // video: stride is 4 x width
    int height = 0;
    int channels = 0;  // audio: interleaved samples
    std::vector<uint8_t> bytes;
};

class MediaDecoder {
  public:
    // 0 with `*out` set, or a load result above. `ca_file` (PEM), when not
    // empty, is the only authority a URL's certificate may chain to.
    static int Open(const std::string& location,
                    const std::string& ca_file,
                    std::unique_ptr<MediaDecoder>* out);
    ~MediaDecoder();
    MediaDecoder(const MediaDecoder&) = delete;
    MediaDecoder& operator=(const MediaDecoder&) = delete;

    const MediaInfo& info() const { return info_; }
    // The next item, false at the end (a read or decode error ends too).
    // The bytes `item` held are reused for later frames.
    bool Next(DecodedMedia* item);
    // Positions at `ms`: items before it are decoded and dropped.
    void Seek(unsigned long long ms);
    void Interrupt() { interrupted_ = true; }

  private:
    struct Streams;
    MediaDecoder();
    int Setup(const std::string& location, const std::string& ca_file);
    bool FillHead();
    void ReadPacket();
    void Drain(int stream);
    void TakeVideo();
    void TakeAudio(bool flush);
    static int InterruptCallback(void* self);

    std::unique_ptr<Streams> s_;
    MediaInfo info_;
    std::deque<DecodedMedia> video_;
    std::deque<DecodedMedia> audio_;
    std::vector<std::vector<uint8_t>> spare_;  // frame buffers handed back through Next()
    std::atomic<bool> interrupted_{false};
    bool input_ended_ = false;
    int64_t skip_before_ms_ = 0;
};

}  // namespace strata
}  // namespace kivo
