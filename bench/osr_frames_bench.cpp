// Off-screen frames of an animated 1280 × 720 page. Delivery: frames reaching
// the raster viewport of an off-screen view (grab, tile comparison, copy)
// against a plain QWidget::grab of the same page in a shown web view at the
// same rate; the time is the main thread's CPU time per frame, the frame rate
// a counter. Tile comparison: the dirty rectangles of two frames against a
// memcmp of the two whole frames, for a moving box and for a still page.
#include <benchmark/benchmark.h>

#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWebEngineView>
#include <cstring>
#include <memory>

#include "manager/kivo_qcef_manager.h"
#include "modules/handler/kivo_qcef_osr_handler.h"
#include "runtime/kivo_qcef_frame_diff.h"
#include "view/kivo_qcef_abstract_view_p.h"
#include "view/kivo_qcef_osr_view.h"

namespace {

constexpr int kFramesPerIteration = 30;
const QSize kFrameSize(1280, 720);

const char kAnimatedPage[] =
    "data:text/html,<body style='margin:0;background:%23fff'>"
    "<div id=b style='position:absolute;top:100px;width:80px;height:80px;background:%2300f'></div>"
    "<script>var x=0;function s(){x=(x+6)%251200;b.style.left=x+'px';requestAnimationFrame(s)}"
    "requestAnimationFrame(s)</script></body>";

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Sleeps in the event loop (no busy waiting: the CPU figures count work only).
template <typename Condition>
bool spinUntil(Condition done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    QTimer wake;
    wake.start(timeoutMs);
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Runs the event loop until `frames` passes kFramesPerIteration more, timing
// the main thread's CPU per frame and counting frames a second.
void measureFrames(benchmark::State& state, const int& frames) {
    int total = 0;
    double wall = 0;
    for (auto _ : state) {
        const int start = frames;
        const double cpu = threadCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        if (!spinUntil([&] { return frames - start >= kFramesPerIteration; }, 20000)) {
            state.SkipWithError("frames stopped coming");
            return;
        }
        wall += timer.nsecsElapsed() * 1e-9;
        total += frames - start;
        state.SetIterationTime((threadCpuSeconds() - cpu) / (frames - start));
    }
    state.counters["frames_per_s"] = wall > 0 ? total / wall : 0;
}

void BM_OsrFrameDelivery_Kivo(benchmark::State& state) {
    KivoQCefOsrView view(KivoQCefOsrView::kSoftwareRender);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(kFrameSize);
    view.show();
    auto* handler = static_cast<KivoQCefOsrHandler*>(
        KivoQCefAbstractViewPrivate::get(&view)->handler.get());
    int frames = 0;
    QObject::connect(handler, &KivoQCefOsrHandler::cefViewPaintUpdate, &view,
                     [&] { ++frames; });
    view.load(QUrl(kAnimatedPage));
    if (!spinUntil([&] { return frames > 10; }, 30000)) {
        state.SkipWithError("page never painted");
        return;
    }
    measureFrames(state, frames);
}
BENCHMARK(BM_OsrFrameDelivery_Kivo)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

void BM_OsrFrameDelivery_Ref(benchmark::State& state) {
    QWebEngineView view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(kFrameSize);
    view.show();
    bool loaded = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&] { loaded = true; });
    view.load(QUrl(kAnimatedPage));
    if (!spinUntil([&] { return loaded; }, 30000)) {
        state.SkipWithError("page never loaded");
        return;
    }
    int frames = 0;
    QImage last;
    QTimer pace;
    pace.setInterval(1000 / 60);
    QObject::connect(&pace, &QTimer::timeout, [&] {
        last = view.grab().toImage();
        ++frames;
    });
    pace.start();
    measureFrames(state, frames);
}
BENCHMARK(BM_OsrFrameDelivery_Ref)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

struct FramePair {
    QImage before;
    QImage after;
};

// Two frames of the page a frame apart: the box moved by 6 pixels.
FramePair movingBox() {
    FramePair pair{QImage(kFrameSize, QImage::Format_ARGB32_Premultiplied), QImage()};
    pair.before.fill(Qt::white);
    pair.after = pair.before.copy();
    QPainter(&pair.before).fillRect(QRect(300, 100, 80, 80), Qt::blue);
    QPainter(&pair.after).fillRect(QRect(306, 100, 80, 80), Qt::blue);
    return pair;
}

// Moving: the frames differ from row 100 on, where memcmp stops. Still: equal
// frames, read to the end by both.
void BM_TileCompareMoving_Kivo(benchmark::State& state) {
    const FramePair frames = movingBox();
    for (auto _ : state)
        benchmark::DoNotOptimize(KivoQCefFrameDiff::dirtyRects(frames.before, frames.after));
}
BENCHMARK(BM_TileCompareMoving_Kivo)->Unit(benchmark::kMicrosecond);

void BM_TileCompareMoving_Ref(benchmark::State& state) {
    const FramePair frames = movingBox();
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::memcmp(frames.before.constBits(), frames.after.constBits(),
                                             static_cast<size_t>(frames.after.sizeInBytes())));
    }
}
BENCHMARK(BM_TileCompareMoving_Ref)->Unit(benchmark::kMicrosecond);

void BM_TileCompareStill_Kivo(benchmark::State& state) {
    const FramePair frames = movingBox();
    const QImage same = frames.before.copy();
    for (auto _ : state)
        benchmark::DoNotOptimize(KivoQCefFrameDiff::dirtyRects(frames.before, same));
}
BENCHMARK(BM_TileCompareStill_Kivo)->Unit(benchmark::kMicrosecond);

void BM_TileCompareStill_Ref(benchmark::State& state) {
    const FramePair frames = movingBox();
    const QImage same = frames.before.copy();
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::memcmp(frames.before.constBits(), same.constBits(),
                                             static_cast<size_t>(same.sizeInBytes())));
    }
}
BENCHMARK(BM_TileCompareStill_Ref)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Pages render without a display with the software scene graph.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    KivoQCefManager::instance()->initCef(KivoQCefManager::InitSettings());
    benchmark::RunSpecifiedBenchmarks();
    KivoQCefManager::instance()->shutdownCef();
    return 0;
}
