// Video tiles and seats.
//
// Painting: a 4 x 4 page of 320 x 180 tiles (1280 x 720) in
// aspect-fill mode, each source handed a new 640 x 360 RGB32 frame per
// iteration and every tile painted into an offscreen image, against
// QPainter::drawImage of the same 16 frames, smoothly scaled into the same
// rectangles of one QImage. The counter "share_of_15fps" is the part of a
// 15 fps frame interval (66.7 ms) that painting the 16 tiles takes, and
// "cpu_share_of_15fps" the same for the CPU time of the whole process
// (helper threads such as Qt's pooled scaling ones included).
//
// Overlays: a 4 x 4 gallery page (1280 x 720 on screen) of pure-video seat
// cells, each overlay showing a name badge, the speaking wave and the
// camera, microphone and more buttons, repainted as in a room: every
// iteration hands each source a new frame, the render helper's tick asks the
// changed tiles to repaint, and Qt paints and flushes them. Against the same
// 16 frames drawn bare into a 1280 x 720 image. The counter
// "overlay_paints_per_frame" is the paint events the overlays' buttons and
// labels (the speaking wave's aside, which paints with its frame) receive
// per tile and frame: none while their state stays. The
// Speaking pair does the same while every member talks, each frame with
// another sound level, as in a room where every member sends sound.
//
// Memory: the heap bytes per live tile (64 tiles with attached sources
// holding a 640 x 360 frame, from mallinfo2), beside a QLabel holding a
// pixmap of the same frame; reported as the counter "heap_bytes_per_tile".
//
// Seat page churn: relayoutSeats 20 -> 14 -> 5 sources with page switches
// on a 3 x 3 grid, against refilling a plain QGridLayout with as many
// QLabels.
#include <benchmark/benchmark.h>

#include "qt_widget_benchmark_main.h"

#include <malloc.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QWindow>

#include "common/log/log_channels.h"
#include "common/widgets/kivo_render_helper.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "old_controllers/video_player/surface/kivo_video_source_player_surface.h"
#include "platform/widget_toolkit/kivo_grid_layout.h"
#include "ui/in_room/video_seats/t_room_video_seat_cell.h"
#include "ui/in_room/video_seats/t_room_video_seat_page.h"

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

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void reportShare(benchmark::State& state, double seconds, double cpuSeconds) {
    const double iterations = static_cast<double>(state.iterations());
    state.counters["share_of_15fps"] = seconds / iterations / kFrameIntervalSeconds;
    state.counters["cpu_share_of_15fps"] = cpuSeconds / iterations / kFrameIntervalSeconds;
}

// Runs `frame(round)` once per iteration, round counting from 0, and
// reports its share of a 15 fps interval.
template <typename Frame>
void timeFrames(benchmark::State& state, Frame frame) {
    int round = 0;
    double seconds = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = processCpuSeconds();
        frame(round);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds += processCpuSeconds() - cpuStart;
        ++round;
    }
    reportShare(state, seconds, cpuSeconds);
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
        // Within the scaler's two levels.
        const QColor shown = page.pixelColor(kTile.width() - 10, kTile.height() / 2);
        const QColor sent = frames[0].pixelColor(kFrame.width() - 20, 180);
        if (std::abs(shown.red() - sent.red()) > 2 || std::abs(shown.green() - sent.green()) > 2 ||
            std::abs(shown.blue() - sent.blue()) > 2) {
            state.SkipWithError("tile painted no frame");
            return;
        }
    }
    timeFrames(state, [&](int round) {
        QPainter painter(&page);
        for (int i = 0; i < kTiles; ++i) {
            sources[i]->updateFrame(frames[(i + round) % frames.size()], 0);
            static_cast<QWidget*>(tiles[i].get())->render(&painter, tileRect(i).topLeft());
        }
        painter.end();
        benchmark::DoNotOptimize(page.constBits());
    });
}
BENCHMARK(BM_TilePaint_Kivo)->Unit(benchmark::kMillisecond);

void BM_TilePaint_Ref(benchmark::State& state) {
    const std::vector<QImage> frames = makeFrames(kTiles * 2);
    QImage page(1280, 720, QImage::Format_RGB32);
    timeFrames(state, [&](int round) {
        QPainter painter(&page);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        for (int i = 0; i < kTiles; ++i) {
            // Aspect fill of a 16:9 frame into a 16:9 tile: the whole frame.
            painter.drawImage(tileRect(i), frames[(i + round) % frames.size()]);
        }
        painter.end();
        benchmark::DoNotOptimize(page.constBits());
    });
}
BENCHMARK(BM_TilePaint_Ref)->Unit(benchmark::kMillisecond);

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
  public:
    void watch(QWidget* widget) { widget->installEventFilter(this); }
    long long count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// The gallery page of the overlay benchmark, shown.
struct OverlayPage {
    OverlayPage() {
        using sorvel::inroom::ui::TRoomVideoSeatCell;
        auto* grid = new QGridLayout(&window);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        for (int i = 0; i < kTiles; ++i) {
            QSharedPointer<KivoVideoSourceModel> source(new KivoVideoSourceModel(nullptr, false));
            source->init(QString::number(i), QStringLiteral("Member %1").arg(i), QString());
            source->setPresented(true);
            auto* cell = new TRoomVideoSeatCell(TRoomVideoSeatCell::kSurfaceModePureVideo, &window);
            grid->addWidget(cell, i / 4, i % 4);
            cell->attach(source);
            KivoVideoSourcePlayer* tile = cell->videoPlayer();
            tile->setFitMode(KivoVideoSourcePlayer::kFitModeAspectFill);
            KivoVideoSourcePlayerSurface* overlay = cell->videoSurface();
            auto* mic = new QAction(&window);
            auto* camera = new QAction(&window);
            for (QAction* action : {mic, camera}) {
                action->setCheckable(true);
                action->setChecked(true);
                action->setProperty("add_to_menu", true);
            }
            overlay->setMicAction(mic);
            overlay->setCameraAction(camera);
            overlay->showMicButton(true);
            overlay->showMoreBtn(true);
            overlay->setUserInfo(source->id(), source->name(), false, i == 0, false);
            for (QWidget* part : overlay->findChildren<QWidget*>())
                if ((qobject_cast<QToolButton*>(part) || qobject_cast<QLabel*>(part)) &&
                    part != overlay->waveButton())
                    paints.watch(part);
            helper.addWidget(tile);
            tiles.push_back(tile);
            sources.push_back(source);
        }
        window.resize(1280, 720);
        window.show();
        while (!window.windowHandle() || !window.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QCoreApplication::processEvents();
    }

    // One tick of the render helper and the paint and flush it leads to
    // (kept out of line for profiles).
    __attribute__((noinline)) void paintTick() {
        helper.renderTimeout();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }

    QWidget window;
    KivoRenderHelper helper{nullptr};
    PaintCounter paints;
    std::vector<KivoVideoSourcePlayer*> tiles;
    std::vector<QSharedPointer<KivoVideoSourceModel>> sources;
};

// The engine's report of a member's sound level (a slot of the source).
void speak(KivoVideoSourceModel* source, float level) {
    QMetaObject::invokeMethod(source, "updateSoundLevel", Q_ARG(float, level), Q_ARG(bool, true));
}

void paintOverlayPage(benchmark::State& state, bool speaking) {
    Log::setChannels(Log::Channels());
    OverlayPage page;
    const std::vector<QImage> frames = makeFrames(kTiles * 2);
    // Settle the first paints (layout, polish) before timing.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < kTiles; ++i)
            page.sources[i]->updateFrame(frames[(i + round) % frames.size()], 0);
        page.paintTick();
    }
    if (page.tiles[0]->paintedFrame().isNull()) {
        state.SkipWithError("tile painted no frame");
        return;
    }
    page.paints.count = 0;
    timeFrames(state, [&](int round) {
        for (int i = 0; i < kTiles; ++i) {
            page.sources[i]->updateFrame(frames[(i + round) % frames.size()], 0);
            if (speaking)
                speak(page.sources[i].data(), round % 2 ? 30 : 35);
        }
        page.paintTick();
    });
    state.counters["overlay_paints_per_frame"] =
        static_cast<double>(page.paints.count) / static_cast<double>(state.iterations()) / kTiles;
}

// BM_TileOverlayPage_* (members silent) and BM_TileOverlayPageSpeaking_*.
const bool kOverlayPagesRegistered = [] {
    for (const auto& [thing, speaking] :
         {std::pair<const char*, bool>{"TileOverlayPage", false}, {"TileOverlayPageSpeaking", true}}) {
        const std::string name = std::string("BM_") + thing;
        benchmark::RegisterBenchmark((name + "_Kivo").c_str(), [speaking = speaking](benchmark::State& state) {
            paintOverlayPage(state, speaking);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "_Ref").c_str(), BM_TilePaint_Ref)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// Small blocks in use plus the large ones malloc maps on their own.
size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

QSharedPointer<KivoVideoSourceModel> sourceWithFrame(int id, const QImage& frame) {
    QSharedPointer<KivoVideoSourceModel> source(new KivoVideoSourceModel(nullptr, false));
    source->init(QString::number(id), QString::number(id), QString());
    source->setPresented(true);
    source->updateFrame(frame, 0);
    return source;
}

constexpr int kMemoryTiles = 64;

void BM_TileMemory_Kivo(benchmark::State& state) {
    Log::setChannels(Log::Channels());
    const QImage frame = makeFrames(1).front();
    double perTile = 0;
    for (auto _ : state) {
        std::vector<QSharedPointer<KivoVideoSourceModel>> sources;
        for (int i = 0; i < kMemoryTiles; ++i)
            sources.push_back(sourceWithFrame(i, frame));
        const size_t before = heapInUse();
        std::vector<std::unique_ptr<KivoVideoSourcePlayer>> tiles;
        for (int i = 0; i < kMemoryTiles; ++i) {
            tiles.push_back(std::make_unique<KivoVideoSourcePlayer>(nullptr, nullptr));
            tiles.back()->resize(kTile);
            tiles.back()->attach(sources[i]);
        }
        perTile = static_cast<double>(heapInUse() - before) / kMemoryTiles;
    }
    state.counters["heap_bytes_per_tile"] = perTile;
}
BENCHMARK(BM_TileMemory_Kivo)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TileMemory_Ref(benchmark::State& state) {
    const QImage frame = makeFrames(1).front();
    double perTile = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        std::vector<std::unique_ptr<QLabel>> labels;
        for (int i = 0; i < kMemoryTiles; ++i) {
            labels.push_back(std::make_unique<QLabel>());
            labels.back()->resize(kTile);
            labels.back()->setPixmap(QPixmap::fromImage(frame));
        }
        perTile = static_cast<double>(heapInUse() - before) / kMemoryTiles;
    }
    state.counters["heap_bytes_per_tile"] = perTile;
}
BENCHMARK(BM_TileMemory_Ref)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SeatPageChurn_Kivo(benchmark::State& state) {
    Log::setChannels(Log::Channels());
    using sorvel::inroom::ui::TRoomVideoSeatCell;
    using sorvel::inroom::ui::TRoomVideoSeatPage;
    const QImage frame = makeFrames(1).front();
    TRoomVideoSeatPage::SourceList all;
    for (int i = 0; i < 20; ++i)
        all << sourceWithFrame(i, frame);
    TRoomVideoSeatPage page(TRoomVideoSeatCell::kSurfaceModePureVideo, Qt::Vertical, nullptr);
    auto* grid = new KivoGridLayout(1);
    grid->setMaxRowColumnDisplayCountOfEqualMode(3, 3);
    page.setGridLayoutMaxPageCount(QSize(3, 3));
    page.setSeatLayout(grid);
    page.resize(1280, 720);
    for (auto _ : state) {
        page.relayoutSeats(all, {}, true);
        page.onPageChanged(1);
        page.onPageChanged(2);
        page.relayoutSeats(all.mid(0, 14), {}, true);
        page.onPageChanged(0);
        page.relayoutSeats(all.mid(0, 5), {}, true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_SeatPageChurn_Kivo)->Unit(benchmark::kMillisecond);

void BM_SeatPageChurn_Ref(benchmark::State& state) {
    const QPixmap picture = QPixmap::fromImage(makeFrames(1).front());
    QWidget page;
    auto* grid = new QGridLayout(&page);
    page.resize(1280, 720);
    auto refill = [&](int count) {
        while (QLayoutItem* item = grid->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (int i = 0; i < count; ++i) {
            auto* label = new QLabel(&page);
            label->setPixmap(picture);
            grid->addWidget(label, i / 3, i % 3);
        }
    };
    for (auto _ : state) {
        // The same visible cells as the seat page's sequence: 9, 9, 9, 9, 9, 5.
        for (int count : {9, 9, 9, 9, 9, 5})
            refill(count);
    }
}
BENCHMARK(BM_SeatPageChurn_Ref)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunQtWidgetBenchmarks(argc, argv);
}
