// The render handler's frame path for one 1280 x 720 BGRA frame (wrap,
// premultiplied ARGB32 copy, left-right mirror, store) against libyuv's
// ARGBAttenuate and ARGBMirror into fresh buffers on the same frame.
//
// Hand-over: a remote frame from the engine's video thread to the main
// thread, as in a room (arguments: width, height; 320 x 180 is a small
// tile's base layer, 640 x 360 the full one). Kivo: a worker thread hands
// the frame to the render handler, which copies and stores it; this thread
// then takes it as a tile's source does, holding it until the next one.
// Ref: the worker copies the same bytes into one buffer allocated up front
// (memcpy, which steers clear of the two buffers' equal page offsets) and
// this thread reads its first pixel. Both wait for
// the worker the same way, so the ratio is the handler's cost over one
// copy.
#include <benchmark/benchmark.h>

#include <libyuv.h>

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "condvar_worker.h"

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

std::vector<uint8_t> frameOf(int width, int height) {
    std::vector<uint8_t> frame(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : (i * 7) % 251);
    return frame;
}

// Runs `job` on the worker and returns once it has run.
class WorkerHandOff {
  public:
    void run(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = false;
        }
        m_worker.Post([this, job = std::move(job)] {
            job();
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
            m_ready.notify_one();
        });
        std::unique_lock<std::mutex> lock(m_mutex);
        m_ready.wait(lock, [this] { return m_done; });
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    bool m_done = false;
    CondVarWorker m_worker;
};

void BM_HandOver_Kivo(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::vector<uint8_t> frame = frameOf(width, height);
    unsigned char* planes[4] = {frame.data()};
    unsigned int lengths[4] = {static_cast<unsigned int>(frame.size())};
    KIVO::STRATA::KivoVideoFrameParam param;
    param.format = KIVO::STRATA::KivoVideoFrameFormatBGRA32;
    param.width = width;
    param.height = height;
    param.strides[0] = 4 * width;
    TCustomVideoRenderDataHandler handler;
    const QString stream = QStringLiteral("bench-stream");
    WorkerHandOff engine;
    QImage shown;
    for (auto _ : state) {
        engine.run([&] { handler.onRemoteVideoFrameRawData(planes, lengths, param, "bench-stream"); });
        shown = handler.getCurrentFrame(stream);
        benchmark::DoNotOptimize(shown.constBits());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}
BENCHMARK(BM_HandOver_Kivo)->Args({320, 180})->Args({640, 360})->UseRealTime();

void BM_HandOver_Ref(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::vector<uint8_t> frame = frameOf(width, height);
    std::vector<uint8_t> kept(frame.size());
    WorkerHandOff engine;
    for (auto _ : state) {
        engine.run([&] { std::memcpy(kept.data(), frame.data(), frame.size()); });
        benchmark::DoNotOptimize(kept[0]);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}
BENCHMARK(BM_HandOver_Ref)->Args({320, 180})->Args({640, 360})->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
