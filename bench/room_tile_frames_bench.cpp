// The last two stages of a remote frame in a four-member room, where each
// of the 2 x 2 tiles is 394 x 220 and paints its frame over 398 x 226
// pixels (two past each edge), on the frames a tile gets there: 320 x 180
// (the base layer a small tile plays) and 640 x 360 (the own camera).
//
// Scale (arguments: frame width, height): Kivo: the tiles' scaler
// (frame_scaler::scaled) into the buffer of the tile's previous frame, as a
// paint does. Ref: libyuv's bilinear ARGBScale of the same frame into a
// buffer allocated up front.
//
// Paint (arguments: frame width, height): Kivo: a tile whose source is
// handed a new frame and that is painted into an offscreen image,
// overlay-less (its one scale of the frame included). Ref: one
// QPainter::drawImage of an image already at the painted size.
#include <benchmark/benchmark.h>

#include "qt_widget_benchmark_main.h"

#include <libyuv/scale_argb.h>

#include <memory>
#include <vector>

#include <QImage>
#include <QPainter>

#include "common/log/log_channels.h"
#include "old_controllers/video_player/player/frame_scaler.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"

namespace {

constexpr QSize kTile(394, 220);
constexpr QSize kPainted(398, 226);

QSize frameSize(const benchmark::State& state) {
    return QSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

// Two frames that differ, so that every iteration paints a new picture.
std::vector<QImage> makeFrames(QSize size) {
    std::vector<QImage> frames;
    for (int i = 0; i < 2; ++i) {
        QImage frame(size, QImage::Format_RGB32);
        frame.fill(QColor::fromHsv(40 + 120 * i, 200, 200));
        QPainter painter(&frame);
        painter.fillRect(size.width() / 3 * i, 0, 16, size.height(), Qt::white);
        frames.push_back(frame);
    }
    return frames;
}

void BM_RoomTileScale_Kivo(benchmark::State& state) {
    const std::vector<QImage> frames = makeFrames(frameSize(state));
    QImage shown;
    int round = 0;
    for (auto _ : state) {
        shown = frame_scaler::scaled(frames[round++ % 2], kPainted, false,
                                     Qt::SmoothTransformation, std::move(shown));
        benchmark::DoNotOptimize(shown.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoomTileScale_Kivo)->Args({320, 180})->Args({640, 360});

void BM_RoomTileScale_Ref(benchmark::State& state) {
    const std::vector<QImage> frames = makeFrames(frameSize(state));
    std::vector<uint8_t> shown(static_cast<size_t>(kPainted.width()) * kPainted.height() * 4);
    int round = 0;
    for (auto _ : state) {
        const QImage& frame = frames[round++ % 2];
        libyuv::ARGBScale(frame.constBits(), frame.bytesPerLine(), frame.width(), frame.height(),
                          shown.data(), kPainted.width() * 4, kPainted.width(), kPainted.height(),
                          libyuv::kFilterBilinear);
        benchmark::DoNotOptimize(shown.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoomTileScale_Ref)->Args({320, 180})->Args({640, 360});

void BM_RoomTilePaint_Kivo(benchmark::State& state) {
    Log::setChannels(Log::Channels());
    QSharedPointer<KivoVideoSourceModel> source(new KivoVideoSourceModel(nullptr, false));
    source->init(QStringLiteral("s"), QStringLiteral("s"), QString());
    source->setPresented(true);
    KivoVideoSourcePlayer tile(nullptr, nullptr);
    tile.setFitMode(KivoVideoSourcePlayer::kFitModeAspectFill);
    tile.resize(kTile);
    tile.attach(source);
    const std::vector<QImage> frames = makeFrames(frameSize(state));
    QImage page(kTile, QImage::Format_RGB32);
    source->updateFrame(frames[0], 0);
    {
        QPainter probe(&page);
        static_cast<QWidget*>(&tile)->render(&probe, QPoint());
    }
    if (tile.paintedFrame().size() != kPainted) {
        state.SkipWithError("the tile paints its frame at another size");
        return;
    }
    int round = 1;
    for (auto _ : state) {
        source->updateFrame(frames[round++ % 2], 0);
        QPainter painter(&page);
        static_cast<QWidget*>(&tile)->render(&painter, QPoint());
        painter.end();
        benchmark::DoNotOptimize(page.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoomTilePaint_Kivo)->Args({320, 180})->Args({640, 360});

void BM_RoomTilePaint_Ref(benchmark::State& state) {
    const std::vector<QImage> frames = makeFrames(kPainted);
    QImage page(kTile, QImage::Format_RGB32);
    int round = 0;
    for (auto _ : state) {
        QPainter painter(&page);
        painter.drawImage(QPoint(-2, -2), frames[round++ % 2]);
        painter.end();
        benchmark::DoNotOptimize(page.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoomTilePaint_Ref)->Args({320, 180})->Args({640, 360});

}  // namespace

int main(int argc, char** argv) {
    return RunQtWidgetBenchmarks(argc, argv);
}
