// A screen recording's file: H.264 video (yuv420p, which every player
// reads) in the container the file's name asks for (".mp4", ".flv"), from
// BGRA frames of any size, each scaled to the file's size, timed by the
// capture clock. Not thread-safe: one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace recorder {

class H264FileWriter {
  public:
    enum class Error {
        kNone = 0,
        kNoEncoder,    // no H.264 encoder in this libavcodec
        kCannotWrite,  // the container or the file could not be opened
        kWriteFailed,  // encoding or writing went wrong after the start
    };

    H264FileWriter();
    ~H264FileWriter();  // an unfinished file is finished

    // `width` and `height` are made even (at least 2). The frame rate is
    // the encoder's guide only: frames keep the times they are given.
    Error open(const std::string& path, int width, int height, int fps);
    // A frame whose time (microseconds, any monotonic origin) is not at
    // least a millisecond after the last written one is dropped.
    Error addFrame(const uint8_t* bgra, int width, int height, int stride, uint64_t timeUs);
    // Flushes the encoder and completes the file; once.
    Error finish();

    int64_t framesWritten() const;

  private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace recorder
