/*
 * Wraps the FFmpeg calls that carry frames into a container file. The order is Choose, AddEncoder
 * for each stream, Start, Encode per frame, Encode with a null frame per stream, then Finish.
 * AddEncoder hangs its stream on the file's format context, which frees it, while StreamEncoder
 * frees just the codec context.
 */
#include "platform/recorder/av/av_output.h"

#include <cstdio>

namespace kivo {
namespace av {

namespace {
constexpr const char* kWho = "media file";
}

OutputFile::~OutputFile() {
    if (!format)
        return;
    // The I/O handle is reached through the format context, so it is closed before that is freed.
    // After a successful Finish it is already null.
    if (format->pb)
        avio_closep(&format->pb);
    avformat_free_context(format);
}

bool OutputFile::Choose(const std::string& path) {
    if (avformat_alloc_output_context2(&format, nullptr, nullptr, path.c_str()) < 0 || !format)
        return Fail(kWho, "choosing the container");
    return true;
}

bool OutputFile::Start(const std::string& path) {
    if (avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 ||
        avformat_write_header(format, nullptr) < 0)
        return Fail(kWho, "writing the header");
    return true;
}

bool OutputFile::Finish() {
    if (av_write_trailer(format) < 0)
        return Fail(kWho, "writing the trailer");
    return avio_closep(&format->pb) == 0 || Fail(kWho, "closing the file");
}

StreamEncoder::~StreamEncoder() {
    avcodec_free_context(&codec);
}

bool AddEncoder(AVFormatContext* file,
                const AVCodec* codec,
                StreamEncoder* encoder,
                const std::function<void(AVCodecContext*)>& configure,
                AVDictionary** options) {
    if (!codec)
        return Fail(kWho, "finding the encoder");
    encoder->stream = avformat_new_stream(file, nullptr);
    encoder->codec = avcodec_alloc_context3(codec);
    if (!encoder->stream || !encoder->codec)
        return Fail(kWho, "allocating a stream");
    configure(encoder->codec);
    // Such containers keep the codec's headers once for the whole stream. The flag works only if
    // set before the encoder is opened.
    if (file->oformat->flags & AVFMT_GLOBALHEADER)
        encoder->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(encoder->codec, codec, options) < 0 ||
        avcodec_parameters_from_context(encoder->stream->codecpar, encoder->codec) < 0)
        return Fail(kWho, "opening the encoder");
    encoder->stream->time_base = encoder->codec->time_base;
    return true;
}

bool Encode(AVFormatContext* file, StreamEncoder* encoder, AVFrame* frame, int64_t duration) {
    if (avcodec_send_frame(encoder->codec, frame) < 0)
        return Fail(kWho, "encoding");
    AVPacket* packet = av_packet_alloc();
    if (!packet)
        return Fail(kWho, "allocating a packet");
    int error = 0;
    // One frame may yield no packet or several, so the encoder is drained each time.
    while ((error = avcodec_receive_packet(encoder->codec, packet)) == 0) {
        if (packet->duration == 0)
            packet->duration = duration;
        // Writing the header may change the stream's time base, so it is read afresh here. With
        // 1/1000 in the encoder and 1/16000 in the stream, 66 becomes 1056.
        av_packet_rescale_ts(packet, encoder->codec->time_base, encoder->stream->time_base);
        packet->stream_index = encoder->stream->index;
        if (av_interleaved_write_frame(file, packet) < 0) {
            av_packet_free(&packet);
            return Fail(kWho, "writing a packet");
        }
    }
    av_packet_free(&packet);
    // EAGAIN means the encoder wants another frame and EOF that the flush is complete; both are
    // normal ends of the loop.
    return error == AVERROR(EAGAIN) || error == AVERROR_EOF || Fail(kWho, "receiving a packet");
}

bool Fail(const char* who, const char* what) {
    std::fprintf(stderr, "%s: %s failed\n", who, what);
    return false;
}

}  // namespace av
}  // namespace kivo
