// The toolkit window's border resize and drag on real widgets offscreen: a
// press on an edge or corner resizes within the minimum and maximum (the
// opposite edges stay), a ratio-keeping window keeps the area inside its
// margins in proportion, a press inside drags, and a child window moves
// within its parent.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "platform/widget_toolkit/kivo_window.h"
#include "platform/widget_toolkit/kivo_window_border_resizer.h"

namespace {

// Sends press, move and release at widget positions, `to` relative to `from`.
void dragFrom(QWidget* widget, const QPoint& from, const QPoint& by) {
    const QPoint globalFrom = widget->mapToGlobal(from);
    QMouseEvent press(QEvent::MouseButtonPress, from, globalFrom, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // The widget may have moved or grown: the pointer's screen position counts.
    const QPoint globalTo = globalFrom + by;
    QMouseEvent move(QEvent::MouseMove, widget->mapFromGlobal(globalTo), globalTo, Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, widget->mapFromGlobal(globalTo), globalTo,
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

class WindowBorderResizeTest : public ::testing::Test {
  protected:
    WindowBorderResizeTest() {
        area.setAttribute(Qt::WA_DontShowOnScreen);
        area.resize(1000, 800);
        area.show();
    }
    // A child window at (100, 100), 314 x 181 with 5-pixel margins.
    KivoWindow* child(int aspectRatioFlag) {
        auto* window = new KivoWindow(QStringLiteral("w"), 0, nullptr, aspectRatioFlag);
        window->setParent(&area);
        window->setContentsMargins(5, 5, 5, 5);
        window->setMinimumSize(282, 163);
        window->setMaximumSize(640, 360);
        window->setGeometry(100, 100, 314, 181);
        window->enableBorderResize(true);
        window->setDragable(true);
        window->show();
        return window;
    }
    QWidget area;
};

TEST_F(WindowBorderResizeTest, EdgesResizeWithinTheLimitsAndTheOppositeEdgesStay) {
    struct Row {
        const char* name;
        QPoint press;  // in the window, 314 x 181
        QPoint by;
        QRect result;
    };
    const Row rows[] = {
        {"right edge", {312, 90}, {50, 0}, {100, 100, 364, 181}},
        {"bottom edge", {150, 179}, {0, 40}, {100, 100, 314, 221}},
        {"left edge", {1, 90}, {-30, 0}, {70, 100, 344, 181}},
        {"top-left corner", {1, 1}, {20, 10}, {120, 110, 294, 171}},
        {"past the maximum", {312, 179}, {600, 600}, {100, 100, 640, 360}},
        {"past the minimum", {312, 179}, {-200, -200}, {100, 100, 282, 163}},
        {"inside: a drag", {150, 90}, {40, 30}, {140, 130, 314, 181}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KivoWindow* window = child(0);
        dragFrom(window, row.press, row.by);
        EXPECT_EQ(window->geometry(), row.result);
        delete window;
    }
}

TEST_F(WindowBorderResizeTest, AFixedRatioWindowKeepsTheAreaInsideItsMargins) {
    KivoWindow* window = child(1);
    dragFrom(window, {312, 90}, {100, 0});
    // 304 x 171 inside at 16:9; 404 wide inside → 227 high inside.
    EXPECT_EQ(window->geometry(), QRect(100, 100, 414, 237));
    dragFrom(window, {200, 235}, {0, -60});
    const QRect inside = window->contentsRect();
    EXPECT_NEAR(double(inside.width()) / inside.height(), 16.0 / 9.0, 0.01);
    EXPECT_EQ(window->height(), 177);
}

// Counts the mouse releases that reach the widget after the resizer.
class ReleaseCounter : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        releases += event->type() == QEvent::MouseButtonRelease;
        return false;
    }
    int releases = 0;
};

TEST_F(WindowBorderResizeTest, TheBorderIsTheWiderOfItsWidthAndTheMarginsAndShowsItsCursor) {
    auto* window = new KivoWindow(QStringLiteral("w"), 0, &area, 0);
    window->setGeometry(0, 0, 314, 181);
    ReleaseCounter counter;
    window->installEventFilter(&counter);
    window->enableBorderResize(true);
    window->show();
    auto* resizer = window->findChild<KivoWindowBorderResizer*>();
    ASSERT_NE(resizer, nullptr);
    struct Row {
        QPoint pos;
        Qt::Edges edges;
        Qt::CursorShape cursor;
    };
    const Row thin[] = {
        {{3, 90}, Qt::LeftEdge, Qt::SizeHorCursor},
        {{4, 90}, {}, Qt::ArrowCursor},
        {{310, 90}, Qt::RightEdge, Qt::SizeHorCursor},
        {{309, 90}, {}, Qt::ArrowCursor},
        {{150, 177}, Qt::BottomEdge, Qt::SizeVerCursor},
        {{150, 176}, {}, Qt::ArrowCursor},
        {{1, 1}, Qt::LeftEdge | Qt::TopEdge, Qt::SizeFDiagCursor},
        {{312, 179}, Qt::RightEdge | Qt::BottomEdge, Qt::SizeFDiagCursor},
        {{312, 1}, Qt::RightEdge | Qt::TopEdge, Qt::SizeBDiagCursor},
        {{1, 179}, Qt::LeftEdge | Qt::BottomEdge, Qt::SizeBDiagCursor},
    };
    for (const Row& row : thin) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(row.pos.x()).arg(row.pos.y()).toStdString());
        EXPECT_EQ(resizer->edgesAt(row.pos), row.edges);
        QMouseEvent hover(QEvent::MouseMove, row.pos, window->mapToGlobal(row.pos), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window, &hover);
        EXPECT_EQ(window->cursor().shape(), row.cursor);
    }
    window->setContentsMargins(8, 8, 8, 8);
    EXPECT_EQ(resizer->edgesAt({7, 90}), Qt::LeftEdge) << "the margin is wider";
    EXPECT_EQ(resizer->edgesAt({8, 90}), Qt::Edges());

    dragFrom(window, {312, 90}, {10, 0});
    EXPECT_EQ(counter.releases, 1) << "the resize's release still reaches the window";
}

}  // namespace
