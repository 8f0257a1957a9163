// The screen and window picker: 50 tiles each given a new 352 x 198 RGBA
// thumbnail as the capture library delivers it (a map with the pixel bytes:
// the controller's picture, then the tile's fitted copy), against the plain
// way: QImage over the same bytes, QImage::scaled (smooth) into 176 x 99 and
// QLabel::setPixmap on 50 labels.
#include <benchmark/benchmark.h>

#include "qt_widget_benchmark_main.h"

#include <vector>

#include <QImage>
#include <QLabel>
#include <QVariantMap>

#include "common/log/log_channels.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_controller.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_ns_window.h"

namespace {

constexpr int kTiles = 50;
constexpr int kWidth = 352;
constexpr int kHeight = 198;

// One picture map per tile, each of its own colour, made before timing.
std::vector<QVariantMap> makePictures() {
    std::vector<QVariantMap> pictures;
    for (int i = 0; i < kTiles; ++i) {
        QByteArray bits(kWidth * kHeight * 4, '\0');
        const QColor colour = QColor::fromHsv((i * 37) % 360, 200, 220);
        for (int p = 0; p < bits.size(); p += 4) {
            bits[p] = char(colour.red());
            bits[p + 1] = char(colour.green());
            bits[p + 2] = char(colour.blue());
            bits[p + 3] = char(255);
        }
        pictures.push_back({{"width", kWidth}, {"height", kHeight}, {"format", 1},
                            {"len", bits.size()}, {"bits", bits}});
    }
    return pictures;
}

void BM_PickerThumbnails_Kivo(benchmark::State& state) {
    Log::setChannels(Log::Channels());
    const std::vector<QVariantMap> pictures = makePictures();
    KivoShareThumbnailNSWindow window(nullptr, 2);
    QVector<QVariantMap> list;
    for (int i = 0; i < kTiles; ++i)
        list.push_back({{"thumbnail_id", quint32(1000 + i)}, {"window_title", QString::number(i)}});
    window.initFlowLayout(list);
    for (auto _ : state) {
        for (int i = 0; i < kTiles; ++i) {
            window.updateThumbnailImage(1000 + i,
                                        KivoShareThumbnailController::pictureFromMap(pictures[i]));
        }
    }
}
BENCHMARK(BM_PickerThumbnails_Kivo)->Unit(benchmark::kMillisecond);

void BM_PickerThumbnails_Ref(benchmark::State& state) {
    const std::vector<QVariantMap> pictures = makePictures();
    std::vector<QByteArray> bytes;
    for (const QVariantMap& picture : pictures)
        bytes.push_back(picture.value("bits").toByteArray());
    QWidget page;
    std::vector<QLabel*> labels;
    for (int i = 0; i < kTiles; ++i)
        labels.push_back(new QLabel(&page));
    for (auto _ : state) {
        for (int i = 0; i < kTiles; ++i) {
            const QImage view(reinterpret_cast<const uchar*>(bytes[i].constData()), kWidth, kHeight,
                              kWidth * 4, QImage::Format_RGBA8888);
            labels[i]->setPixmap(QPixmap::fromImage(
                view.scaled(176, 99, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        }
    }
}
BENCHMARK(BM_PickerThumbnails_Ref)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunQtWidgetBenchmarks(argc, argv);
}
