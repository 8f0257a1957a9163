// Writing encoded streams into a media file with FFmpeg's libraries: the
// container chosen by the file's name, one encoder per stream, each frame
// encoded and its packets written interleaved. A failed step is written to
// standard error with what failed. One thread at a time per file.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <functional>
#include <string>

namespace kivo {
namespace av {

struct OutputFile {
    AVFormatContext* format = nullptr;
    ~OutputFile();

    // Chooses the container from `path`'s extension.
    bool Choose(const std::string& path);
    // Opens the file and writes its header, once every stream was added.
    bool Start(const std::string& path);
    // Writes the trailer; the file is complete after it.
    bool Finish();
};

struct StreamEncoder {
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    ~StreamEncoder();
};

// Adds a stream of `file` encoded by `codec` as `configure` sets it up
// (size, formats, time base), opened with `options` (may be null).
bool AddEncoder(AVFormatContext* file,
                const AVCodec* codec,
                StreamEncoder* encoder,
                const std::function<void(AVCodecContext*)>& configure,
                AVDictionary** options = nullptr);

// Sends `frame` (null: flush) and writes every packet that comes out. A
// packet the encoder gives no duration gets `duration` (in the encoder's
// time base): a container such as MP4 would otherwise give the last frame
// none, and players would not show it.
bool Encode(AVFormatContext* file, StreamEncoder* encoder, AVFrame* frame, int64_t duration = 0);

// False after writing "<who>: <what> failed" to standard error.
bool Fail(const char* who, const char* what);

}  // namespace av
}  // namespace kivo
