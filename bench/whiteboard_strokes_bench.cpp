// Received strokes: 50 paths of 200 points each reach a canvas through the
// engine's item notifications and the scene is painted into a 1280 x 720
// image, against a plain QPainter stroking the same paths into the same image.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QVariant>
#include <cmath>

#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas_p.h"
#include "qt_benchmark_main.h"

namespace {

constexpr int kPaths = 50;
constexpr int kPointsPerPath = 200;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// ARGB, opaque: red 245, green 67, blue 38. The limits in Drawn() fit this colour and must move
// with it.
constexpr unsigned kRed = 0xFFF54326u;
constexpr unsigned kPenSize = 4;

// Deterministic strokes across the whole image, one wave a path.
const QList<QList<QVariant>>& Strokes() {
    // Built once, on the first call, and then shared by reference, so both benchmarks stroke
    // identical points.
    static const QList<QList<QVariant>> strokes = [] {
        QList<QList<QVariant>> all;
        for (int path = 0; path < kPaths; ++path) {
            QList<QVariant> points;
            // Baselines lie 700 / 50 = 14 pixels apart, from 10 for path 0 to 696 for path 49. The
            // wave swings 12 either way, so neighbouring strokes can overlap.
            const double baseline = 10 + path * (kHeight - 20) / double(kPaths);
            for (int i = 0; i < kPointsPerPath; ++i) {
                const double x = 5 + i * (kWidth - 10) / double(kPointsPerPath);
                points.append(QPoint(int(x), int(baseline + 12 * std::sin(i * 0.2 + path))));
            }
            all.append(points);
        }
        return all;
    }();
    return strokes;
}

// Both sides must have drawn: the first stroke starts at (5, 10).
bool Drawn(const QImage& image) {
    // The white background passes the red test too (255); its green of 255 is what fails it. The
    // slack around 245 and 67 leaves room for antialiased edges.
    const QColor start = image.pixelColor(5, 10);
    return start.red() > 200 && start.green() < 150;
}

QVariantMap Properties(int path) {
    // The zorder rises with the path, matching the order in which the reference draws its lines.
    return {{QStringLiteral("color"), kRed},
            {QStringLiteral("size"), kPenSize},
            {QStringLiteral("zorder"), quint64(100 + path)},
            {QStringLiteral("pos"), QPointF(0, 0)}};
}

void BM_WhiteboardStrokes_Kivo(benchmark::State& state) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // A new canvas each iteration, so every id is new to it and building and destroying the
        // scene is part of the measured time.
        KIVOWHITEBOARDVIEW::KivoWhiteboardCanvas canvas;
        canvas.setSceneRect(QRectF(0, 0, kWidth, kHeight));
        canvas.setViewSize(QSize(kWidth, kHeight));
        // Ids run from 2^40 + 1 to 2^40 + 50, distinct within the canvas. The cast comes before
        // the shift because a 32-bit int cannot be shifted by 40.
        for (int path = 0; path < kPaths; ++path)
            canvas.d_func()->updateItem(quint64(1) << 40 | quint64(path + 1), 1, Properties(path), Strokes()[path]);
        // Wipes the previous iteration's strokes, which the image would otherwise keep.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Target and source rectangles are equal, so the scene is drawn unscaled, pixel for pixel
        // like the reference.
        canvas.render(&painter, QRectF(0, 0, kWidth, kHeight), QRectF(0, 0, kWidth, kHeight));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    if (!Drawn(image)) state.SkipWithError("the canvas drew no stroke");
    // An item is one point: 50 * 200 = 10,000 per iteration.
    state.SetItemsProcessed(state.iterations() * kPaths * kPointsPerPath);
}
BENCHMARK(BM_WhiteboardStrokes_Kivo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WhiteboardStrokes_Ref(benchmark::State& state) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPen pen(QColor::fromRgba(kRed), kPenSize, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(pen);
        // The points are unpacked from their variants inside the timed loop, so the reference's
        // time includes that conversion as well.
        for (const QList<QVariant>& stroke : Strokes()) {
            QPolygonF line;
            line.reserve(stroke.size());
            for (const QVariant& point : stroke) line.append(QPointF(point.toPoint()));
            painter.drawPolyline(line);
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    if (!Drawn(image)) state.SkipWithError("QPainter drew no stroke");
    state.SetItemsProcessed(state.iterations() * kPaths * kPointsPerPath);
}
BENCHMARK(BM_WhiteboardStrokes_Ref)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The canvas is a scene of widgets' world: a QApplication, off screen.
    return RunQtBenchmarks<QApplication>(argc, argv);
}
