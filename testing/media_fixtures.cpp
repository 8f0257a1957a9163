/*
 * Generates small video and sound files for tests through the FFmpeg helpers. Both writers keep
 * the same order: choose the output, add the encoders, start, feed frames, end each encoder with a
 * null frame, then finish. The first failure stops the work and makes the writer return false.
 * Timestamps are plain counts, of pictures for video and of samples for audio, which works because
 * each encoder's time base is one such unit.
 */
#include "testing/media_fixtures.h"

#include "platform/recorder/av/av_output.h"

#include <algorithm>
#include <cmath>

namespace kivo {
namespace testing {
namespace {

constexpr int kSampleRate = 48000;

using kivo::av::Encode;
using Encoder = kivo::av::StreamEncoder;

bool Fail(const char* what) {
    return kivo::av::Fail("media fixture", what);
}

// The settings pointer is untyped so that one signature fits both configure functions. It must
// point to what the chosen one casts it to: an AVSampleFormat for ConfigureAudio, an Mp4Fixture
// for ConfigureVideo.
bool AddEncoder(AVFormatContext* format,
                AVCodecID id,
                Encoder* encoder,
                void (*configure)(AVCodecContext*, const void*),
                const void* settings) {
    return kivo::av::AddEncoder(format, avcodec_find_encoder(id), encoder,
                                [&](AVCodecContext* codec) { configure(codec, settings); });
}

// Converts 0xRRGGBB to limited-range YUV. Pure red 0xff0000 gives y 82, u 90, v 240; pure blue
// 0x0000ff gives 41, 240, 110.
void FillColour(AVFrame* frame, uint32_t rgb) {
    const double r = (rgb >> 16) & 0xff;
    const double g = (rgb >> 8) & 0xff;
    const double b = rgb & 0xff;
    const int y = static_cast<int>(std::lround(16 + 0.257 * r + 0.504 * g + 0.098 * b));
    const int u = static_cast<int>(std::lround(128 - 0.148 * r - 0.291 * g + 0.439 * b));
    const int v = static_cast<int>(std::lround(128 + 0.439 * r - 0.368 * g - 0.071 * b));
    for (int row = 0; row < frame->height; ++row) {
        std::fill_n(frame->data[0] + row * frame->linesize[0], frame->width, y);
    }
    // The colour planes have half the width and height. Rows are stepped by linesize, which can be
    // larger than the visible width because of padding.
    for (int row = 0; row < frame->height / 2; ++row) {
        std::fill_n(frame->data[1] + row * frame->linesize[1], frame->width / 2, u);
        std::fill_n(frame->data[2] + row * frame->linesize[2], frame->width / 2, v);
    }
}

constexpr uint8_t kHalfAlpha = 0x80;

void FillRgba(AVFrame* frame, uint32_t rgb) {
    const uint8_t pixel[4] = {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                              static_cast<uint8_t>(rgb), kHalfAlpha};
    for (int row = 0; row < frame->height; ++row) {
        uint8_t* line = frame->data[0] + row * frame->linesize[0];
        for (int x = 0; x < frame->width; ++x) {
            std::copy(pixel, pixel + 4, line + x * 4);
        }
    }
}

// The phase comes from the absolute sample number, not from the position in a frame, so the wave
// runs on unbroken across frames and calls.
struct Tone {
    int hz = 0;
    int64_t next = 0;  // samples written
    double Sample() {
        return 0.5 * std::sin(2 * M_PI * hz * static_cast<double>(next++) / kSampleRate);
    }
};

// Writes the tone up to sample `until` in the encoder's frames; a shorter
// frame only when `last`.
bool WriteTone(AVFormatContext* format, Encoder* audio, Tone* tone, int64_t until, bool last) {
    AVFrame* frame = av_frame_alloc();
    // PCM encoders report a frame size of 0 and take any length, hence the fallback.
    const int frame_size = audio->codec->frame_size > 0 ? audio->codec->frame_size : 1024;
    bool ok = true;
    // Samples that do not fill a frame wait for the next call. With 1024-sample frames and until
    // at 4800, four frames reach 4096 and the other 704 samples are left over.
    while (ok && tone->next < until && (last || until - tone->next >= frame_size)) {
        // Drops the previous buffer, which the encoder may still reference, and resets the fields,
        // so all of them are set again before a new buffer is allocated.
        av_frame_unref(frame);
        frame->nb_samples = static_cast<int>(std::min<int64_t>(frame_size, until - tone->next));
        frame->format = audio->codec->sample_fmt;
        av_channel_layout_copy(&frame->ch_layout, &audio->codec->ch_layout);
        frame->sample_rate = kSampleRate;
        if (av_frame_get_buffer(frame, 0) < 0) {
            ok = Fail("allocating audio");
            break;
        }
        frame->pts = tone->next;
        // Only the first plane is filled, which is enough because ConfigureAudio sets a single
        // channel.
        for (int i = 0; i < frame->nb_samples; ++i) {
            const double sample = tone->Sample();
            if (audio->codec->sample_fmt == AV_SAMPLE_FMT_FLTP) {
                reinterpret_cast<float*>(frame->data[0])[i] = static_cast<float>(sample);
            } else {
                reinterpret_cast<int16_t*>(frame->data[0])[i] =
                    static_cast<int16_t>(std::lround(sample * 32767));
            }
        }
        ok = Encode(format, audio, frame);
    }
    av_frame_free(&frame);
    return ok;
}

void ConfigureAudio(AVCodecContext* codec, const void* settings) {
    codec->sample_fmt = *static_cast<const AVSampleFormat*>(settings);
    codec->sample_rate = kSampleRate;
    codec->bit_rate = 64000;
    av_channel_layout_default(&codec->ch_layout, 1);
    codec->time_base = AVRational{1, kSampleRate};
}

void ConfigureVideo(AVCodecContext* codec, const void* settings) {
    const Mp4Fixture& fixture = *static_cast<const Mp4Fixture*>(settings);
    codec->width = fixture.width;
    codec->height = fixture.height;
    codec->pix_fmt = fixture.transparent ? AV_PIX_FMT_RGBA : AV_PIX_FMT_YUV420P;
    codec->time_base = AVRational{1, fixture.fps};
    codec->framerate = AVRational{fixture.fps, 1};
    // Allows at most half a second between key frames: 5 pictures at 10 fps.
    codec->gop_size = fixture.fps / 2;
    codec->bit_rate = 400000;
}

}  // namespace

bool WriteMp4(const std::string& path, const Mp4Fixture& fixture) {
    kivo::av::OutputFile out;
    Encoder video;
    Encoder audio;
    const AVSampleFormat fltp = AV_SAMPLE_FMT_FLTP;
    // The sound track is added only for a positive tone_hz; otherwise audio.codec stays null,
    // which the checks below rely on.
    if (!out.Choose(path) ||
        !AddEncoder(out.format, fixture.transparent ? AV_CODEC_ID_PNG : AV_CODEC_ID_MPEG4, &video,
                    ConfigureVideo, &fixture) ||
        (fixture.tone_hz > 0 &&
         !AddEncoder(out.format, AV_CODEC_ID_AAC, &audio, ConfigureAudio, &fltp)) ||
        !out.Start(path)) {
        return false;
    }
    AVFrame* frame = av_frame_alloc();
    frame->format = fixture.transparent ? AV_PIX_FMT_RGBA : AV_PIX_FMT_YUV420P;
    frame->width = fixture.width;
    frame->height = fixture.height;
    bool ok = av_frame_get_buffer(frame, 0) == 0;
    // Each colour lasts one second: three colours at 10 fps make 30 pictures, and picture 15 shows
    // the second colour.
    const int frames = static_cast<int>(fixture.colours.size()) * fixture.fps;
    // Audio goes in step with the video, as a recorder writes it.
    Tone tone{fixture.tone_hz, 0};
    for (int i = 0; ok && i < frames; ++i) {
        // The encoder may still hold the last picture; this copies the buffer in that case, so
        // that drawing does not alter it.
        ok = av_frame_make_writable(frame) == 0;
        if (fixture.transparent) {
            FillRgba(frame, fixture.colours[i / fixture.fps]);
        } else {
            FillColour(frame, fixture.colours[i / fixture.fps]);
        }
        frame->pts = i;
        ok = ok && Encode(out.format, &video, frame);
        if (ok && audio.codec) {
            // Computed from the picture number instead of adding up a rounded step, so rounding
            // never accumulates: at 7 fps the limits are 6857, 13714 and 20571.
            const int64_t until = static_cast<int64_t>(i + 1) * kSampleRate / fixture.fps;
            ok = WriteTone(out.format, &audio, &tone, until, i + 1 == frames);
        }
    }
    // The null frame makes the encoder hand over the packets it still holds, which has to happen
    // before the file is finished.
    ok = ok && Encode(out.format, &video, nullptr);
    av_frame_free(&frame);
    if (ok && audio.codec) {
        ok = Encode(out.format, &audio, nullptr);
    }
    return ok && out.Finish();
}

bool WriteToneWav(const std::string& path, int milliseconds, int tone_hz) {
    kivo::av::OutputFile out;
    Encoder audio;
    const AVSampleFormat s16 = AV_SAMPLE_FMT_S16;
    if (!out.Choose(path) ||
        !AddEncoder(out.format, AV_CODEC_ID_PCM_S16LE, &audio, ConfigureAudio, &s16) ||
        !out.Start(path)) {
        return false;
    }
    Tone tone{tone_hz, 0};
    // 250 ms is 12000 samples, written in one call as eleven chunks of 1024 and a last one of 736.
    const int64_t total = static_cast<int64_t>(milliseconds) * kSampleRate / 1000;
    return WriteTone(out.format, &audio, &tone, total, true) &&
           Encode(out.format, &audio, nullptr) && out.Finish();
}

Mp4Fixture RedBlueSeconds(int seconds) {
    Mp4Fixture fixture;
    fixture.width = 160;
    fixture.height = 120;
    fixture.fps = 10;
    // Removes any colours a new fixture starts with, so the length is exactly the seconds asked
    // for; 3 gives red, blue, red.
    fixture.colours.clear();
    for (int second = 0; second < seconds; ++second)
        fixture.colours.push_back(second % 2 == 0 ? 0xff0000 : 0x0000ff);
    return fixture;
}

}  // namespace testing
}  // namespace kivo
