// The render handler's frame path for one 1280 x 720 BGRA frame (wrap,
// premultiplied ARGB32 copy, left-right mirror, store) against libyuv's
// ARGBAttenuate and ARGBMirror into fresh buffers on the same frame.
#include <benchmark/benchmark.h>

#include <libyuv.h>

#include <cstdint>
#include <vector>

#include "interfaces/services/entrance/t_custom_video_render_data_handler.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kStride = 4 * kWidth;

std::vector<uint8_t> testFrame() {
    std::vector<uint8_t> frame(static_cast<size_t>(kStride) * kHeight);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<uint8_t>(i % 4 == 3 ? 200 : (i * 7) % 251);
    return frame;
}

void BM_RenderFrame_Kivo(benchmark::State& state) {
    std::vector<uint8_t> frame = testFrame();
    unsigned char* planes[4] = {frame.data()};
    unsigned int lengths[4] = {static_cast<unsigned int>(frame.size())};
    KIVO::STRATA::KivoVideoFrameParam param;
    param.format = KIVO::STRATA::KivoVideoFrameFormatBGRA32;
    param.width = kWidth;
    param.height = kHeight;
    param.strides[0] = kStride;
    TCustomVideoRenderDataHandler handler;
    for (auto _ : state) {
        handler.onCapturedVideoFrameRawData(planes, lengths, param, KIVO::STRATA::KivoVideoFlipModeX,
                                            KIVO::STRATA::KivoPublishChannelMain);
        benchmark::DoNotOptimize(handler.getPreviewFrame().constBits());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}
BENCHMARK(BM_RenderFrame_Kivo);

void BM_RenderFrame_Ref(benchmark::State& state) {
    std::vector<uint8_t> frame = testFrame();
    for (auto _ : state) {
        std::vector<uint8_t> attenuated(frame.size());
        std::vector<uint8_t> mirrored(frame.size());
        libyuv::ARGBAttenuate(frame.data(), kStride, attenuated.data(), kStride, kWidth, kHeight);
        libyuv::ARGBMirror(attenuated.data(), kStride, mirrored.data(), kStride, kWidth, kHeight);
        benchmark::DoNotOptimize(mirrored.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}
BENCHMARK(BM_RenderFrame_Ref);

}  // namespace

BENCHMARK_MAIN();
