/*
 * Turns BGRA frames into an H.264 file through the av helpers. open sets up encoder, frame buffer
 * and header; addFrame scales each picture into the one reused frame and encodes it with a
 * millisecond time; finish flushes and closes. The started and finished flags keep frames out
 * before a successful open and after finish.
 */
#include "platform/recorder/h264_file_writer.h"

extern "C" {
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "platform/recorder/av/av_output.h"

namespace recorder {

namespace {

constexpr AVRational kMilliseconds{1, 1000};

const AVCodec* findH264Encoder() {
    // libx264 first: the software encoder every build of the library can run.
    if (const AVCodec* codec = avcodec_find_encoder_by_name("libx264"))
        return codec;
    return avcodec_find_encoder(AV_CODEC_ID_H264);
}

// yuv420p stores colour at half size both ways, so both sides must be even: 1081 becomes 1080, and
// 1 becomes 2.
int evenSide(int side) {
    return side < 2 ? 2 : side & ~1;
}

}  // namespace

struct H264FileWriter::Parts {
    kivo::av::OutputFile file;
    kivo::av::StreamEncoder video;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    bool started = false;
    bool finished = false;
    // Starts below 0 so that the first frame, whose time is 0, counts as later.
    int64_t lastPts = -1;
    uint64_t firstUs = 0;
    int64_t frames = 0;
    int64_t frameMs = 0;

    // The members go after this body in reverse order, so the encoder is freed before the file it
    // writes to.
    ~Parts() {
        av_frame_free(&frame);
        sws_freeContext(scaler);
    }
};

H264FileWriter::H264FileWriter() : m_parts(new Parts) {}

H264FileWriter::~H264FileWriter() {
    finish();
}

H264FileWriter::Error H264FileWriter::open(const std::string& path,
                                           int width,
                                           int height,
                                           int fps) {
    Parts& parts = *m_parts;
    const AVCodec* codec = findH264Encoder();
    if (!codec) {
        kivo::av::Fail("recorder", "finding an H.264 encoder");
        return Error::kNoEncoder;
    }
    if (!parts.file.Choose(path))
        return Error::kCannotWrite;
    width = evenSide(width);
    height = evenSide(height);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "preset", "veryfast", 0);
    // The machine also runs the meeting: the encoder takes two cores at most.
    av_dict_set(&options, "threads", "2", 0);
    const bool added = kivo::av::AddEncoder(
        parts.file.format, codec, &parts.video,
        [&](AVCodecContext* context) {
            context->width = width;
            context->height = height;
            context->pix_fmt = AV_PIX_FMT_YUV420P;
            context->time_base = kMilliseconds;
            context->framerate = AVRational{fps, 1};
            // A key frame at least every two seconds' worth of frames, 30 at 15 fps, which bounds
            // how far a player must go back when seeking.
            context->gop_size = fps * 2;
            context->max_b_frames = 0;
        },
        &options);
    // Opening the encoder takes out the options it knows and leaves the rest, so the dictionary is
    // freed on success and failure alike.
    av_dict_free(&options);
    if (!added)
        return Error::kCannotWrite;
    // The duration given to packets that have none: 66 ms at 15 fps. The guard avoids dividing by
    // zero.
    parts.frameMs = 1000 / (fps > 0 ? fps : 1);
    parts.frame = av_frame_alloc();
    if (!parts.frame)
        return Error::kCannotWrite;
    parts.frame->format = AV_PIX_FMT_YUV420P;
    parts.frame->width = width;
    parts.frame->height = height;
    if (av_frame_get_buffer(parts.frame, 0) < 0 || !parts.file.Start(path))
        return Error::kCannotWrite;
    parts.started = true;
    return Error::kNone;
}

H264FileWriter::Error H264FileWriter::addFrame(const uint8_t* bgra,
                                               int width,
                                               int height,
                                               int stride,
                                               uint64_t timeUs) {
    Parts& parts = *m_parts;
    if (!parts.started || parts.finished)
        return Error::kWriteFailed;
    if (!bgra || width <= 0 || height <= 0 || stride < width * 4)
        return Error::kNone;  // nothing to draw from
    // The first written frame sets the origin; until one is written, each attempt sets it anew.
    if (parts.frames == 0)
        parts.firstUs = timeUs;
    // The times are unsigned, so subtracting a later origin would wrap to a huge value.
    if (timeUs < parts.firstUs)
        return Error::kNone;
    // With an origin of 5000000, a frame at 5066700 gets 66. Another at 5066900 also gives 66 and
    // is dropped, because the encoder needs rising times.
    const int64_t pts = int64_t((timeUs - parts.firstUs) / 1000);
    if (pts <= parts.lastPts)
        return Error::kNone;
    // Keeps the scaler while the source size stays the same and replaces it when a window is
    // resized.
    parts.scaler = sws_getCachedContext(parts.scaler, width, height, AV_PIX_FMT_BGRA,
                                        parts.frame->width, parts.frame->height, AV_PIX_FMT_YUV420P,
                                        SWS_BILINEAR, nullptr, nullptr, nullptr);
    // The encoder may still hold the previous picture's buffer; this gives the frame its own copy
    // before it is overwritten.
    if (!parts.scaler || av_frame_make_writable(parts.frame) < 0)
        return Error::kWriteFailed;
    const uint8_t* source[] = {bgra};
    const int sourceStride[] = {stride};
    sws_scale(parts.scaler, source, sourceStride, 0, height, parts.frame->data,
              parts.frame->linesize);
    parts.frame->pts = pts;
    if (!kivo::av::Encode(parts.file.format, &parts.video, parts.frame, parts.frameMs))
        return Error::kWriteFailed;
    parts.lastPts = pts;
    ++parts.frames;
    return Error::kNone;
}

H264FileWriter::Error H264FileWriter::finish() {
    Parts& parts = *m_parts;
    if (!parts.started || parts.finished)
        return Error::kNone;
    // Set before the work, so a failed finish is not tried again: a later call returns kNone.
    parts.finished = true;
    const bool flushed = kivo::av::Encode(parts.file.format, &parts.video, nullptr, parts.frameMs);
    // Runs even when the flush failed, so the trailer is still attempted for the frames already
    // written.
    const bool closed = parts.file.Finish();
    return flushed && closed ? Error::kNone : Error::kWriteFailed;
}

int64_t H264FileWriter::framesWritten() const {
    return m_parts->frames;
}

}  // namespace recorder
