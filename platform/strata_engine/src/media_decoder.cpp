/*
 * Opens one file or HTTPS URL through FFmpeg and yields its pictures and sound as a single
 * sequence ordered by time. Setup checks the input, opens at most one video and one audio codec,
 * and decodes the first items. Afterwards each request fills the heads of two queues by reading
 * packets, whose decoded frames become BGRA pictures or fixed blocks of PCM, and the earlier head
 * is handed out. A seek empties the queues and codecs and sets a time before which decoded items
 * are dropped.
 */
#include "platform/strata_engine/src/media_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <mutex>

#include "platform/strata_engine/src/engine_log.h"

namespace kivo {
namespace strata {
namespace {

// The demuxers of mp3, wav, aac, mov/mp4, avi and flv: nothing that names
// other files or URLs (playlists, concat) can open.
const char kFormats[] = "mp3,wav,aac,mov,avi,flv";
const char kFileProtocols[] = "file";
const char kUrlProtocols[] = "https,tls,tcp";
constexpr int kBlockMs = 10;
// 48000 * 10 / 1000 = 480 sample frames in a block, whatever the channel count.
constexpr int kBlockFrames = kMediaSampleRate * kBlockMs / 1000;
// Read-ahead while one stream waits for the other's next item.
constexpr size_t kMaxQueuedFrames = 8;
// 256 blocks of 10 ms are 2560 ms of sound.
constexpr size_t kMaxQueuedBlocks = 256;
// FFmpeg takes rw_timeout in microseconds, so this is 10 seconds.
const char kUrlTimeoutUs[] = "10000000";

// The match is case-sensitive, and a text shorter than the prefix does not match. Whatever fails
// here is opened as a file path.
bool IsUrl(const std::string& location) {
    return location.compare(0, 8, "https://") == 0;
}

// FFmpeg's warnings and errors go to the engine's log, not to stderr.
void ForwardLibraryLog(void* object, int level, const char* format, va_list args) {
    // FFmpeg's level numbers grow with verbosity, so a larger number is a less important message.
    if (level > AV_LOG_WARNING) {
        return;
    }
    char line[512];
    int prefix = 1;
    av_log_format_line2(object, level, format, args, line, sizeof(line), &prefix);
    line[std::strcspn(line, "\n")] = '\0';
    LogWarning("media library: %s", line);
}

// Whether the URL the input ended at, redirects followed, is HTTPS.
bool StillHttps(AVFormatContext* format) {
    // FFmpeg's http protocol keeps its current URL in the "location" option, found here among the
    // children of the I/O context. av_opt_get allocates the text, and an input without the option
    // counts as not HTTPS.
    uint8_t* location = nullptr;
    const bool https = format->pb &&
                       av_opt_get(format->pb, "location", AV_OPT_SEARCH_CHILDREN, &location) >= 0 &&
                       location && IsUrl(reinterpret_cast<const char*>(location));
    av_free(location);
    return https;
}

}  // namespace

struct MediaDecoder::Streams {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int video_index = -1;
    int audio_index = -1;
    // A stream that does not exist counts as done, so FillHead does not wait for it.
    bool video_done = true;
    bool audio_done = true;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int64_t start_us = 0;
    std::vector<int16_t> pcm;  // resampled, not yet cut into blocks
    int64_t pcm_pts_ms = -1;   // of pcm's first sample

    // Each of these calls accepts a null pointer, so Setup can return at any step and leave the
    // release of what it had built to this destructor.
    ~Streams() {
        sws_freeContext(scaler);
        swr_free(&resampler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
    }

    // Time from the start of the media, or -1 without a timestamp. With a time base of 1/90000, a
    // pts of 180000 is 2000 ms; if the file starts at 1400000 us, the result is 600. Callers take
    // any negative value as unknown.
    int64_t PtsMs(const AVFrame* decoded, int stream) const {
        int64_t pts = decoded->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) {
            return -1;
        }
        const AVRational base = format->streams[stream]->time_base;
        return av_rescale_q(pts, base, AVRational{1, 1000}) - start_us / 1000;
    }
};

MediaDecoder::MediaDecoder() : s_(std::make_unique<Streams>()) {}
// Defined here because destroying the unique_ptr needs the complete Streams type, which the header
// only declares.
MediaDecoder::~MediaDecoder() = default;

// FFmpeg polls this during blocking I/O and gives up on a nonzero answer. Nothing clears the flag
// again, so an interrupted decoder stays ended, even after a seek.
int MediaDecoder::InterruptCallback(void* self) {
    return static_cast<MediaDecoder*>(self)->interrupted_.load() ? 1 : 0;
}

// `*out` is written only on success; a decoder whose Setup failed is destroyed here.
int MediaDecoder::Open(const std::string& location,
                       const std::string& ca_file,
                       std::unique_ptr<MediaDecoder>* out) {
    std::unique_ptr<MediaDecoder> decoder(new MediaDecoder());
    const int result = decoder->Setup(location, ca_file);
    if (result == 0) {
        *out = std::move(decoder);
    }
    return result;
}

namespace {

AVCodecContext* OpenCodec(AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        return nullptr;
    }
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context || avcodec_parameters_to_context(context, stream->codecpar) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    context->thread_count = 1;
    // The limit is an area, 7680 * 4320 = 33177600 pixels, and holds for the size the codec finds
    // in the data, not just the one the container states. TakeVideo checks each side on its own.
    context->max_pixels = static_cast<int64_t>(kMaxMediaWidth) * kMaxMediaHeight;
    if (avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    return context;
}

// A file's own alpha (a transparent clip) must not reach the players: every
// frame the engine hands out is opaque.
void MakeOpaque(std::vector<uint8_t>* bgra) {
    // In BGRA the fourth byte of each pixel is its alpha, hence the start at 3 and the step of 4.
    for (size_t i = 3; i < bgra->size(); i += 4) {
        (*bgra)[i] = 255;
    }
}

}  // namespace

int MediaDecoder::Setup(const std::string& location, const std::string& ca_file) {
    // FFmpeg has one log callback for the whole process, so it is set once and not per decoder.
    static std::once_flag log_forwarded;
    std::call_once(log_forwarded, [] { av_log_set_callback(ForwardLibraryLog); });
    Streams& s = *s_;
    const bool url = IsUrl(location);
    s.format = avformat_alloc_context();
    if (!s.format) {
        return kMediaUnplayable;
    }
    // Set before the open, so that the callback already covers the open itself. It keeps a plain
    // pointer to this object, which therefore must not move.
    s.format->interrupt_callback.callback = &MediaDecoder::InterruptCallback;
    s.format->interrupt_callback.opaque = this;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kFormats, 0);
    // HTTPS runs over TLS and that over TCP, so all three names have to be allowed.
    av_dict_set(&options, "protocol_whitelist", url ? kUrlProtocols : kFileProtocols, 0);
    if (url) {
        av_dict_set(&options, "tls_verify", "1", 0);
        av_dict_set(&options, "rw_timeout", kUrlTimeoutUs, 0);
        if (!ca_file.empty()) {
            av_dict_set(&options, "ca_file", ca_file.c_str(), 0);
        }
    }
    // A path is a file, never a URL of another protocol.
    const std::string name = url ? location : "file:" + location;
    int error = avformat_open_input(&s.format, name.c_str(), nullptr, &options);
    // After the open the dictionary holds the options nobody used, and it still belongs to this
    // function on success and failure alike.
    av_dict_free(&options);
    if (error < 0) {
        // avformat_open_input freed the context on failure.
        LogWarning("media open refused (%d)", error);
        return kMediaUnplayable;
    }
    // The http protocol follows a redirect to plain HTTP over tcp, which
    // the protocol list allows for TLS: such a file is not played.
    if (url && !StillHttps(s.format)) {
        LogWarning("media URL redirected away from HTTPS: refused");
        return kMediaUnplayable;
    }
    // Some containers carry their codec parameters only in the packets; this reads ahead to find
    // them before the streams are chosen.
    if (avformat_find_stream_info(s.format, nullptr) < 0) {
        LogWarning("media streams unreadable");
        return kMediaUnplayable;
    }
    s.video_index = av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    s.audio_index = av_find_best_stream(s.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (s.video_index >= 0) {
        const AVCodecParameters* par = s.format->streams[s.video_index]->codecpar;
        if (par->width > kMaxMediaWidth || par->height > kMaxMediaHeight) {
            LogWarning("media video %dx%d too large", par->width, par->height);
            return kMediaTooLarge;
        }
        // Cover art of an audio file is no video to play.
        if ((s.format->streams[s.video_index]->disposition & AV_DISPOSITION_ATTACHED_PIC) ||
            !(s.video = OpenCodec(s.format->streams[s.video_index]))) {
            // No packet has a negative stream index, so from here on ReadPacket ignores this
            // stream and the file plays as sound only.
            s.video_index = -1;
        }
    }
    if (s.audio_index >= 0 && !(s.audio = OpenCodec(s.format->streams[s.audio_index]))) {
        s.audio_index = -1;
    }
    if (!s.video && !s.audio) {
        LogWarning("media without a decodable stream");
        return kMediaUnplayable;
    }
    if (s.audio) {
        AVChannelLayout out_layout;
        // Mono stays mono and anything wider is mixed to stereo: a file with 6 channels gives 2.
        av_channel_layout_default(&out_layout, s.audio->ch_layout.nb_channels >= 2 ? 2 : 1);
        error = swr_alloc_set_opts2(&s.resampler, &out_layout, AV_SAMPLE_FMT_S16,
                                    kMediaSampleRate, &s.audio->ch_layout, s.audio->sample_fmt,
                                    s.audio->sample_rate, 0, nullptr);
        // Read before the uninit below, which clears the layout.
        info_.channels = out_layout.nb_channels;
        av_channel_layout_uninit(&out_layout);
        if (error < 0 || swr_init(s.resampler) < 0) {
            return kMediaUnplayable;
        }
    }
    s.video_done = !s.video;
    s.audio_done = !s.audio;
    s.packet = av_packet_alloc();
    s.frame = av_frame_alloc();
    if (!s.packet || !s.frame) {
        return kMediaUnplayable;
    }
    // FFmpeg gives the container's start and duration in microseconds. The start is subtracted
    // from each timestamp, so that play begins near 0 even in a file whose own times do not.
    s.start_us = s.format->start_time == AV_NOPTS_VALUE ? 0 : s.format->start_time;
    if (s.format->duration <= 0 || s.format->duration == AV_NOPTS_VALUE) {
        LogWarning("media of unknown duration");
        return kMediaUnplayable;
    }
    info_.duration_ms = static_cast<unsigned long long>(s.format->duration / 1000);
    if (s.video) {
        info_.width = s.video->width;
        info_.height = s.video->height;
    }
    // What cannot be decoded is refused at the load, not found at the play.
    if (!FillHead()) {
        LogWarning("media without a decodable frame");
        return kMediaUnplayable;
    }
    return 0;
}

// Choosing the earlier item needs the head of both queues, so packets are read until each stream
// that is not done has one. A full queue ends the wait: with 256 audio blocks queued and no
// picture yet, the sound goes out first. After Interrupt() no more is read, but queued items still
// come out. False means that both queues are empty.
bool MediaDecoder::FillHead() {
    Streams& s = *s_;
    for (;;) {
        const bool want_video = !s.video_done && video_.empty();
        const bool want_audio = !s.audio_done && audio_.empty();
        const bool room = video_.size() < kMaxQueuedFrames && audio_.size() < kMaxQueuedBlocks;
        if ((want_video || want_audio) && room && !interrupted_) {
            ReadPacket();
            continue;
        }
        return !video_.empty() || !audio_.empty();
    }
}

bool MediaDecoder::Next(DecodedMedia* item) {
    if (!FillHead()) {
        return false;
    }
    // At equal times the picture goes first.
    const bool video = !video_.empty() &&
                       (audio_.empty() || video_.front().pts_ms <= audio_.front().pts_ms);
    std::deque<DecodedMedia>& queue = video ? video_ : audio_;
    // `item` still holds what the previous call returned. Its buffer has to be taken before the
    // assignment below replaces it, and at most 8 are kept.
    if (item->video && spare_.size() < kMaxQueuedFrames) {
        spare_.push_back(std::move(item->bytes));
    }
    *item = std::move(queue.front());
    queue.pop_front();
    return true;
}

void MediaDecoder::ReadPacket() {
    Streams& s = *s_;
    if (input_ended_) {
        return;
    }
    const int error = av_read_frame(s.format, s.packet);
    if (error < 0) {
        if (error != AVERROR_EOF) {
            LogWarning("media read failed (%d): the play ends", error);
        }
        // Set before the drains below, because Drain cuts the last, shorter audio block only when
        // it sees this flag. An interrupted or failed read ends the input in the same way as the
        // end of the file.
        input_ended_ = true;
        if (s.video) {
            // A null packet tells the codec that no more will come, and it then gives out the
            // frames it was holding back.
            avcodec_send_packet(s.video, nullptr);
            Drain(s.video_index);
        }
        if (s.audio) {
            avcodec_send_packet(s.audio, nullptr);
            Drain(s.audio_index);
        }
        s.video_done = s.audio_done = true;
        return;
    }
    const int stream = s.packet->stream_index;
    // Packets of streams that were not chosen, such as subtitles or a second sound track, get no
    // codec and are dropped.
    AVCodecContext* codec = stream == s.video_index   ? s.video
                            : stream == s.audio_index ? s.audio
                                                      : nullptr;
    if (codec) {
        if (avcodec_send_packet(codec, s.packet) < 0) {
            LogWarning("media packet undecodable: skipped");
        }
        // Emptied after each packet, even a refused one, so that the codec has room for the next.
        Drain(stream);
    }
    // av_read_frame hands over a new reference on each call, which would leak without this.
    av_packet_unref(s.packet);
}

void MediaDecoder::Drain(int stream) {
    Streams& s = *s_;
    AVCodecContext* codec = stream == s.video_index ? s.video : s.audio;
    // One packet can give no frame or several. The loop ends alike when the codec wants more
    // input, is fully drained or fails.
    while (avcodec_receive_frame(codec, s.frame) == 0) {
        if (stream == s.video_index) {
            TakeVideo();
        } else {
            TakeAudio(false);
        }
        av_frame_unref(s.frame);
    }
    if (input_ended_ && stream == s.audio_index) {
        TakeAudio(true);
    }
}

void MediaDecoder::TakeVideo() {
    Streams& s = *s_;
    const AVFrame* frame = s.frame;
    const int64_t pts = s.PtsMs(frame, s.video_index);
    // The size is checked for each frame because it can change within a stream. After a seek to
    // 5000 ms that landed on a key frame at 4000, the frames between are decoded, since later ones
    // build on them, but dropped here. A frame without a time is kept.
    if (frame->width <= 0 || frame->height <= 0 || frame->width > kMaxMediaWidth ||
        frame->height > kMaxMediaHeight || (pts >= 0 && pts < skip_before_ms_)) {
        return;
    }
    // Returns the same scaler while size and pixel format stay equal; otherwise it frees the old
    // one and makes a new one, so the old pointer must not be used again.
    s.scaler = sws_getCachedContext(s.scaler, frame->width, frame->height,
                                    static_cast<AVPixelFormat>(frame->format), frame->width,
                                    frame->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr,
                                    nullptr, nullptr);
    if (!s.scaler) {
        return;
    }
    DecodedMedia item;
    item.video = true;
    item.pts_ms = pts >= 0 ? pts : (video_.empty() ? 0 : video_.back().pts_ms);
    item.width = frame->width;
    item.height = frame->height;
    if (!spare_.empty()) {
        item.bytes = std::move(spare_.back());
        spare_.pop_back();
    }
    // Four bytes per pixel without row padding: 1920 x 1080 needs 8294400 bytes.
    item.bytes.resize(static_cast<size_t>(frame->width) * frame->height * 4);
    uint8_t* planes[4] = {item.bytes.data(), nullptr, nullptr, nullptr};
    int strides[4] = {frame->width * 4, 0, 0, 0};
    sws_scale(s.scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    const AVPixFmtDescriptor* source =
        av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
    // For a source without alpha swscale writes opaque pixels itself, so the extra pass is only
    // for formats that have alpha or are unknown.
    if (!source || (source->flags & AV_PIX_FMT_FLAG_ALPHA)) {
        MakeOpaque(&item.bytes);
    }
    video_.push_back(std::move(item));
}

void MediaDecoder::TakeAudio(bool flush) {
    Streams& s = *s_;
    const int channels = info_.channels;
    if (!flush) {
        const AVFrame* frame = s.frame;
        const int64_t pts = s.PtsMs(frame, s.audio_index);
        // Only the first frame after the open or a seek sets the time. From then on it advances by
        // the number of samples cut into blocks.
        if (s.pcm_pts_ms < 0) {
            s.pcm_pts_ms = pts >= 0 ? pts : 0;
        }
        // An upper bound that includes samples held in the resampler. The buffer grows to it and
        // is then cut to what really came; a failed conversion (negative) adds nothing.
        const int room = swr_get_out_samples(s.resampler, frame->nb_samples);
        if (room <= 0) {
            return;
        }
        const size_t had = s.pcm.size();
        s.pcm.resize(had + static_cast<size_t>(room) * channels);
        uint8_t* out = reinterpret_cast<uint8_t*>(s.pcm.data() + had);
        const int got = swr_convert(s.resampler, &out, room,
                                    const_cast<const uint8_t**>(frame->extended_data),
                                    frame->nb_samples);
        s.pcm.resize(had + static_cast<size_t>(std::max(got, 0)) * channels);
    }
    // Counted in single samples, not frames: 480 * 2 = 960 for stereo, which is 1920 bytes.
    const size_t block = static_cast<size_t>(kBlockFrames) * channels;
    size_t used = 0;
    // Only whole blocks are cut until the flush. With 1114 frames waiting, two blocks take 960 and
    // 154 stay for the next call; at the end of the input those 154 become a last block of their
    // own.
    while (s.pcm.size() - used >= block || (flush && s.pcm.size() > used)) {
        const size_t take = std::min(block, s.pcm.size() - used);
        const int64_t pts = s.pcm_pts_ms;
        s.pcm_pts_ms += static_cast<int64_t>(take / channels) * 1000 / kMediaSampleRate;
        // A block is kept if any part of it lies after the seek's place. For a seek to 5005 the
        // block at 5000 stays and the one at 4990 is dropped.
        if (pts + kBlockMs > skip_before_ms_) {
            DecodedMedia item;
            item.pts_ms = pts;
            item.channels = channels;
            const auto* from = reinterpret_cast<const uint8_t*>(s.pcm.data() + used);
            item.bytes.assign(from, from + take * sizeof(int16_t));
            audio_.push_back(std::move(item));
        }
        used += take;
    }
    s.pcm.erase(s.pcm.begin(), s.pcm.begin() + static_cast<std::ptrdiff_t>(used));
}

void MediaDecoder::Seek(unsigned long long ms) {
    Streams& s = *s_;
    const int64_t target = s.start_us + static_cast<int64_t>(ms) * 1000;
    // Stream -1 means that the target is in microseconds, and the backward flag picks a point at
    // or before it, from which decoding can start. The part up to `ms` is removed later through
    // skip_before_ms_.
    if (av_seek_frame(s.format, -1, target, AVSEEK_FLAG_BACKWARD) < 0) {
        LogWarning("media seek to %llu failed", ms);
    }
    if (s.video) {
        // This also takes a codec out of the drained state the end of the input left it in;
        // without it, a seek after the end would give no frames.
        avcodec_flush_buffers(s.video);
    }
    if (s.audio) {
        avcodec_flush_buffers(s.audio);
        // Closing and initializing again drops the samples the resampler still held from the old
        // place.
        swr_close(s.resampler);
        swr_init(s.resampler);
    }
    video_.clear();
    audio_.clear();
    s.pcm.clear();
    // Lets the next audio frame set the time of the new place.
    s.pcm_pts_ms = -1;
    input_ended_ = false;
    s.video_done = !s.video;
    s.audio_done = !s.audio;
    skip_before_ms_ = static_cast<int64_t>(ms);
}

}  // namespace strata
}  // namespace kivo
