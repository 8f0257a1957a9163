// Decoding a 10 s MPEG-4 file (made here with libavcodec's encoder) into
// BGRA frames, with no clock in the way; 1280 x 720 and the 640 x 360 of a
// camera in a room (arguments: width, height). Kivo: the engine
// stand-in's media decoder, an iteration the whole file through Next().
// Ref: a bare libavformat + libavcodec + libswscale loop over the same
// file into one BGRA buffer.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/strata_engine/src/media_decoder.h"
#include "testing/media_fixtures.h"
#include "testing/temp_directory.h"

namespace {

// The file of the benchmark's size, made once; "" when it could not be.
std::string Fixture(const benchmark::State& state) {
    static kivo::testing::TempDirectory* folder = new kivo::testing::TempDirectory("decode_bench");
    static std::map<std::pair<int64_t, int64_t>, std::string>* made =
        new std::map<std::pair<int64_t, int64_t>, std::string>();
    const auto size = std::make_pair(state.range(0), state.range(1));
    auto found = made->find(size);
    if (found != made->end()) {
        return found->second;
    }
    const std::string file = folder->path() + "/ten_" + std::to_string(size.first) + "x" +
                             std::to_string(size.second) + ".mp4";
    kivo::testing::Mp4Fixture fixture;
    fixture.width = static_cast<int>(size.first);
    fixture.height = static_cast<int>(size.second);
    fixture.colours = {0xff0000, 0x00ff00, 0x0000ff, 0xffff00, 0x00ffff,
                       0xff00ff, 0xffffff, 0x808080, 0x400000, 0x004000};
    fixture.tone_hz = 0;
    return (*made)[size] = kivo::testing::WriteMp4(file, fixture) ? file : std::string();
}

void BM_Decode_Kivo(benchmark::State& state) {
    const std::string file = Fixture(state);
    int64_t frames = 0;
    for (auto _ : state) {
        std::unique_ptr<kivo::strata::MediaDecoder> decoder;
        if (file.empty() || kivo::strata::MediaDecoder::Open(file, "", &decoder) != 0) {
            state.SkipWithError("fixture does not open");
            return;
        }
        kivo::strata::DecodedMedia item;
        while (decoder->Next(&item)) {
            benchmark::DoNotOptimize(item.bytes.data());
            ++frames;
        }
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Decode_Kivo)->Args({1280, 720})->Args({640, 360})->Unit(benchmark::kMillisecond);

bool DecodeBare(const std::string& file, int width, int height, int64_t* frames) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0) {
        return false;
    }
    avformat_find_stream_info(format, nullptr);
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec = avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, format->streams[stream]->codecpar);
    context->thread_count = 1;
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    std::vector<uint8_t> bgra(static_cast<size_t>(width) * height * 4);
    uint8_t* planes[4] = {bgra.data(), nullptr, nullptr, nullptr};
    int strides[4] = {width * 4, 0, 0, 0};
    auto drain = [&] {
        while (avcodec_receive_frame(context, frame) == 0) {
            scaler = sws_getCachedContext(scaler, frame->width, frame->height,
                                          static_cast<AVPixelFormat>(frame->format), width,
                                          height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr,
                                          nullptr, nullptr);
            sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
            benchmark::DoNotOptimize(bgra.data());
            ++*frames;
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(context, packet) == 0) {
            drain();
        }
        av_packet_unref(packet);
    }
    avcodec_send_packet(context, nullptr);
    drain();
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return true;
}

void BM_Decode_Ref(benchmark::State& state) {
    const std::string file = Fixture(state);
    int64_t frames = 0;
    for (auto _ : state) {
        if (file.empty() || !DecodeBare(file, static_cast<int>(state.range(0)),
                                        static_cast<int>(state.range(1)), &frames)) {
            state.SkipWithError("fixture does not open");
            return;
        }
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Decode_Ref)->Args({1280, 720})->Args({640, 360})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
