// Screen capture, on a virtual X display of the program's own when none is
// set (it runs itself again under scripts/xvfb-test):
// - CaptureDelivery: one 1920 x 1080 BGRA frame through the screen capture
//   service's frame callback (copy, shared pointer, queued signal) to a
//   receiver on the main thread, against memcpy into a new buffer plus a
//   queued QMetaObject::invokeMethod carrying it. At 30 fps a frame has 33 ms.
// - ScreenGrab: the stand-in's grab of the whole display (MIT-SHM) against
//   QScreen::grabWindow of the same screen.
#include <unistd.h>

#include <cstring>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "bench/qt_benchmark_main.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "services/screen_capture/t_screen_capture_service.h"
#include "services/screen_capture/t_screen_capture_service_p.h"

using sorvel::services::TScreenCaptureService;
using sorvel::services::TScreenCaptureServicePrivate;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

std::vector<unsigned char> frameBytes() {
    std::vector<unsigned char> bytes(static_cast<size_t>(kWidth) * kHeight * 4);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    return bytes;
}

void BM_CaptureDelivery_Kivo(benchmark::State& state) {
    kivo_screencapture_fake_use_pattern(true);
    TScreenCaptureService service;
    service.setCaptureReady(true);
    auto* d = service.findChild<TScreenCaptureServicePrivate*>();
    QObject receiver;
    size_t received = 0;
    QObject::connect(&service, &TScreenCaptureService::videoFrameReady, &receiver,
                     [&](TCustomVideoFrameSharedPtr frame) { received += frame->length; },
                     Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    const std::vector<unsigned char> bytes = frameBytes();
    const KivoScreenCaptureVideoCaptureFormat format{kWidth, kHeight, {kWidth * 4, 0, 0, 0}, 0,
                                                     KIVO_CAPTURE_PIXEL_BGRA};
    for (auto _ : state) {
        TScreenCaptureServicePrivate::kivo_screencapture_captured_frame_available_notify(
            bytes.data(), static_cast<uint32_t>(bytes.size()), &format, 0, 0, d);
        QCoreApplication::sendPostedEvents(&receiver);
    }
    service.setCaptureReady(false);
    benchmark::DoNotOptimize(received);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}
BENCHMARK(BM_CaptureDelivery_Kivo)->Unit(benchmark::kMicrosecond);

void BM_CaptureDelivery_Ref(benchmark::State& state) {
    QObject receiver;
    size_t received = 0;
    const std::vector<unsigned char> bytes = frameBytes();
    for (auto _ : state) {
        std::shared_ptr<unsigned char[]> copy(new unsigned char[bytes.size()]);
        std::memcpy(copy.get(), bytes.data(), bytes.size());
        const size_t length = bytes.size();
        QMetaObject::invokeMethod(
            &receiver, [&received, copy, length] { received += length + (copy[0] & 0); },
            Qt::QueuedConnection);
        QCoreApplication::sendPostedEvents(&receiver);
    }
    benchmark::DoNotOptimize(received);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}
BENCHMARK(BM_CaptureDelivery_Ref)->Unit(benchmark::kMicrosecond);

void BM_ScreenGrab_Kivo(benchmark::State& state) {
    kivo_screencapture_fake_use_pattern(false);
    kivo_screencapture_init();
    if (!kivo_screencapture_fake_uses_shared_memory()) {
        state.SkipWithError("no MIT-SHM on this display");
        kivo_screencapture_uninit();
        return;
    }
    KivoScreenCaptureVideoCaptureFormat format{};
    kivo_screencapture_fake_grab(1, nullptr, 0, &format);
    std::vector<unsigned char> buffer(static_cast<size_t>(format.width) * format.height * 4);
    for (auto _ : state) {
        if (!kivo_screencapture_fake_grab(1, buffer.data(), static_cast<uint32_t>(buffer.size()), &format)) {
            state.SkipWithError("the grab failed");
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    kivo_screencapture_uninit();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * buffer.size());
}
BENCHMARK(BM_ScreenGrab_Kivo)->Unit(benchmark::kMicrosecond);

void BM_ScreenGrab_Ref(benchmark::State& state) {
    QScreen* screen = QGuiApplication::primaryScreen();
    size_t bytes = 0;
    for (auto _ : state) {
        const QImage image = screen->grabWindow(0).toImage();
        bytes = static_cast<size_t>(image.sizeInBytes());
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_ScreenGrab_Ref)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("KIVO_BENCH_XVFB")) {
        qputenv("KIVO_BENCH_XVFB", "1");
        std::vector<char*> args{const_cast<char*>(KIVO_XVFB_TEST)};
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        execv(KIVO_XVFB_TEST, args.data());
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return RunQtBenchmarks<QGuiApplication>(argc, argv);
}
