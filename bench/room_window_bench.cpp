// The room window's widgets against plain Qt doing the same job:
//  - bar animator polls (bottom bar with 3 menus) against a bare
//    QCursor::pos(), mapFromGlobal and QRect::contains loop;
//  - the main window's layout pass against QLayout::activate() of an
//    equivalent QVBoxLayout window;
//  - the central page's members and record buttons rendered into a QImage
//    with their painters against the same buttons without them;
//  - sheet-title shortening through the delegate's cache against
//    QFontMetrics::elidedText on every paint.
#include <benchmark/benchmark.h>

#include "qt_widget_benchmark_main.h"

#include <QCursor>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTemporaryFile>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/desktop/screen_info.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "services/room_service_texts.h"
#include "ui/global/t_main_window.h"
#include "ui/global/t_main_window_animation.h"
#include "ui/in_room/bottom_toolbar/t_room_bottom_central_page.h"
#include "ui/in_room/top_toolbar/pagination/t_courseware_sheet_combox.h"

namespace {

using sorvel::global::ui::TMainWindow;
using sorvel::global::ui::TMainWindowAnimation;

// Sets the room window's widgets beside plain Qt code for the same work, in four pairs of
// benchmarks. This scene serves the first pair: a window with a bar along its top and another
// along its bottom, both registered with an animator, and the pointer placed between them. Members
// are destroyed in reverse, so the animator goes first and the bars leave their parent before the
// window's destructor could delete them; the declaration order must stay. The other pairs set up
// their widgets or models outside the timed loop and repeat the same work inside it.
struct AnimatedWindow {
    AnimatedWindow() : animator(&window) {
        window.setGeometry(0, 0, 1280, 840);
        top.setParent(&window);
        top.setGeometry(0, 0, 1280, 32);
        bottom.setParent(&window);
        bottom.setGeometry(0, 776, 1280, 64);
        for (int i = 0; i < 3; ++i)
            new QMenu(&bottom);
        animator.registerTopToolBar(&top);
        animator.registerBottomToolBar(&bottom);
        animator.onDisplayModeAdjusted(TMainWindowAnimation::kDisplayFloatingBars);
        QCursor::setPos(640, 420);
    }
    QWidget window;
    QWidget top;
    QWidget bottom;
    TMainWindowAnimation animator;
};

void BM_AnimatorTicks_Kivo(benchmark::State& state) {
    AnimatedWindow scene;
    TMainWindowAnimation::Timing slow;
    slow.quietTickLimit = 1 << 30;  // never fade: the poll alone
    scene.animator.setTiming(slow);
    for (auto _ : state) {
        // invokeMethod finds the slot by name at run time, so no timer has to fire, but a renamed
        // slot would still compile and leave the loop calling nothing. The lookup is part of the
        // time.
        for (int i = 0; i < 10000; ++i)
            QMetaObject::invokeMethod(&scene.animator, "onAnimationTimeOut");
    }
}
BENCHMARK(BM_AnimatorTicks_Kivo)->Unit(benchmark::kMillisecond);

void BM_AnimatorTicks_Ref(benchmark::State& state) {
    AnimatedWindow scene;
    // These repeat the bar geometry set in AnimatedWindow and must change with it. At (640, 420)
    // the pointer lies in neither, so || has to evaluate both tests.
    const QRect top(0, 0, 1280, 32);
    const QRect bottom(0, 776, 1280, 64);
    for (auto _ : state) {
        int near = 0;
        for (int i = 0; i < 10000; ++i) {
            const QPoint pointer = scene.window.mapFromGlobal(QCursor::pos());
            near += top.contains(pointer) || bottom.contains(pointer);
        }
        benchmark::DoNotOptimize(near);
    }
}
BENCHMARK(BM_AnimatorTicks_Ref)->Unit(benchmark::kMillisecond);

void BM_WindowLayout_Kivo(benchmark::State& state) {
    TMainWindow window;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            window.updateAllGeometry(nullptr);
    }
}
BENCHMARK(BM_WindowLayout_Kivo)->Unit(benchmark::kMillisecond);

void BM_WindowLayout_Ref(benchmark::State& state) {
    QWidget window;
    window.resize(1280, 840);
    auto* layout = new QVBoxLayout(&window);
    // Height 0 marks the part that stretches: it alone gets stretch factor 1 and no fixed height,
    // so it takes what the 24, 32 and 64 pixel parts leave.
    for (int height : {24, 32, 0, 64}) {
        auto* part = new QWidget;
        if (height)
            part->setFixedHeight(height);
        layout->addWidget(part, height ? 0 : 1);
    }
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            // activate() returns at once when the layout is already active, so each round has to
            // invalidate it first.
            layout->invalidate();
            layout->activate();
        }
    }
}
BENCHMARK(BM_WindowLayout_Ref)->Unit(benchmark::kMillisecond);

// The two buttons rendered 1000 times; with or without the page's painters.
void renderButtons(benchmark::State& state, bool withPainters) {
    QTemporaryFile file;
    file.open();
    file.write(R"({"central": [{"name": "member"}, {"name": "record"}]})");
    // Writes out what the file object still buffers, so that a reader opening the file by name
    // finds the JSON.
    file.flush();
    KivoToolElementList::setConfigurationPath(file.fileName());
    sorvel::inroom::ui::TRoomBottomCentralPage page;
    KivoToolElementList list(QStringLiteral("central"));
    if (withPainters)
        page.attachCentralToolbarModel(&list);
    else
        page.setToolElements(&list);
    page.updateMemberCount(1234);
    QToolButton* buttons[] = {page.toCentralToolButton(RoomService::kToolNameMember),
                              page.toCentralToolButton(RoomService::kToolNameRecord)};
    QImage image(56, 54, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            for (QToolButton* button : buttons)
                button->render(&image);
        }
    }
    // The path is static state that outlives this function, while the temporary file is deleted on
    // return, so it is reset for later users.
    KivoToolElementList::setConfigurationPath(QString());
}

void BM_CentralButtonsRender_Kivo(benchmark::State& state) {
    renderButtons(state, true);
}
BENCHMARK(BM_CentralButtonsRender_Kivo)->Unit(benchmark::kMillisecond);

void BM_CentralButtonsRender_Ref(benchmark::State& state) {
    renderButtons(state, false);
}
BENCHMARK(BM_CentralButtonsRender_Ref)->Unit(benchmark::kMillisecond);

QStringList longSheetNames() {
    QStringList names;
    // Numbers 0 to 31 make the names differ, so no row repeats another's text.
    for (int i = 0; i < 32; ++i)
        names << QStringLiteral("Quarterly figures of the northern region %1.xlsx").arg(i);
    return names;
}

void BM_SheetTitles_Kivo(benchmark::State& state) {
    QStringListModel model(longSheetNames());
    // Lives across all iterations, so titles it caches in one can serve the next.
    sorvel::inroom::ui::TCoursewareSheetItemDetegate delegate;
    QListView view;
    view.setModel(&model);
    QImage image(102, 36, QImage::Format_ARGB32_Premultiplied);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 102, 36);
    for (auto _ : state) {
        QPainter painter(&image);
        for (int row = 0; row < model.rowCount(); ++row)
            delegate.paint(&painter, option, model.index(row));
    }
}
BENCHMARK(BM_SheetTitles_Kivo);

void BM_SheetTitles_Ref(benchmark::State& state) {
    const QStringList names = longSheetNames();
    // The metrics and the painter must use the same font, or text would be measured at one size
    // and drawn at another. It starts at x = 12 and may be 88 wide, so it ends by x = 100 in the
    // 102 pixel image.
    QFont font;
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    QImage image(102, 36, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setFont(font);
        for (const QString& name : names)
            painter.drawText(QRect(12, 0, 102, 36), Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(name, Qt::ElideMiddle, 88));
    }
}
BENCHMARK(BM_SheetTitles_Ref);

}  // namespace

// The widgets here need a QApplication, which BENCHMARK_MAIN wouldn't create, so the shared Qt
// runner is the entry.
int main(int argc, char** argv) {
    return RunQtWidgetBenchmarks(argc, argv);
}
