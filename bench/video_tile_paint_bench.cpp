// Video tile painting: a 4 x 4 page of 320 x 180 tiles (1280 x 720) in
// aspect-fill mode, each source handed a new 640 x 360 RGB32 frame per
// iteration and every tile painted into an offscreen image, against
// QPainter::drawImage of the same 16 frames, smoothly scaled into the same
// rectangles of one QImage. The counter "share_of_15fps" is the part of a
// 15 fps frame interval (66.7 ms) that painting the 16 tiles takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "common/log/log_channels.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"

namespace {

constexpr int kTiles = 16;
constexpr QSize kTile(320, 180);
constexpr QSize kFrame(640, 360);
constexpr double kFrameIntervalSeconds = 1.0 / 15.0;

// Frames that differ per tile and per iteration, made before timing.
std::vector<QImage> makeFrames(int count) {
    std::vector<QImage> frames;
    for (int i = 0; i < count; ++i) {
        QImage frame(kFrame, QImage::Format_RGB32);
        frame.fill(QColor::fromHsv((i * 23) % 360, 200, 200));
        QPainter painter(&frame);
        painter.fillRect(i % kFrame.width(), 0, 40, kFrame.height(), Qt::white);
        frames.push_back(frame);
    }
    return frames;
}

QRect tileRect(int index) {
    return QRect(QPoint((index % 4) * kTile.width(), (index / 4) * kTile.height()), kTile);
}

void reportShare(benchmark::State& state, double seconds) {
    const double perIteration = seconds / static_cast<double>(state.iterations());
    state.counters["share_of_15fps"] = perIteration / kFrameIntervalSeconds;
}

void BM_TilePaint_Kivo(benchmark::State& state) {
    Log::setChannels(Log::Channels());
    std::vector<std::unique_ptr<KivoVideoSourcePlayer>> tiles;
    std::vector<QSharedPointer<KivoVideoSourceModel>> sources;
    for (int i = 0; i < kTiles; ++i) {
        QSharedPointer<KivoVideoSourceModel> source(new KivoVideoSourceModel(nullptr, false));
        source->init(QString::number(i), QString::number(i), QString());
        source->setPresented(true);
        auto tile = std::make_unique<KivoVideoSourcePlayer>(nullptr, nullptr);
        tile->setFrameShape(QFrame::NoFrame);
        tile->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tile->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tile->setFitMode(KivoVideoSourcePlayer::kFitModeAspectFill);
        tile->resize(kTile);
        tile->attach(source);
        sources.push_back(source);
        tiles.push_back(std::move(tile));
    }
    const std::vector<QImage> frames = makeFrames(kTiles * 2);
    QImage page(1280, 720, QImage::Format_RGB32);
    {
        // The tiles must paint their frames, not their empty boxes.
        sources[0]->updateFrame(frames[0], 0);
        QPainter probe(&page);
        static_cast<QWidget*>(tiles[0].get())->render(&probe, QPoint());
        probe.end();
        if (page.pixelColor(kTile.width() - 10, kTile.height() / 2) !=
            frames[0].pixelColor(kFrame.width() - 20, 180)) {
            state.SkipWithError("tile painted no frame");
            return;
        }
    }
    int round = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QPainter painter(&page);
        for (int i = 0; i < kTiles; ++i) {
            sources[i]->updateFrame(frames[(i + round) % frames.size()], 0);
            static_cast<QWidget*>(tiles[i].get())->render(&painter, tileRect(i).topLeft());
        }
        painter.end();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(page.constBits());
        ++round;
    }
    reportShare(state, seconds);
}
BENCHMARK(BM_TilePaint_Kivo)->Unit(benchmark::kMillisecond);

void BM_TilePaint_Ref(benchmark::State& state) {
    const std::vector<QImage> frames = makeFrames(kTiles * 2);
    QImage page(1280, 720, QImage::Format_RGB32);
    int round = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QPainter painter(&page);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        for (int i = 0; i < kTiles; ++i) {
            // Aspect fill of a 16:9 frame into a 16:9 tile: the whole frame.
            painter.drawImage(tileRect(i), frames[(i + round) % frames.size()]);
        }
        painter.end();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(page.constBits());
        ++round;
    }
    reportShare(state, seconds);
}
BENCHMARK(BM_TilePaint_Ref)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
