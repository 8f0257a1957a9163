/*
 * Drives KivoWindow with synthetic mouse events and closes, then checks its geometry, visibility
 * and lifetime; a short check covers the name of a KivoToolButton. The drag tests send a press, a
 * move and a release straight to the window through sendMouse, so no real pointer is needed. State
 * carries over within a test: a drag starts where the previous one stopped, so the order of the
 * steps decides the expected numbers. Where showing or deletion may finish in the event loop, the
 * tests wait or drain events before they look.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QToolButton>

#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "testing/qt_wait.h"

namespace {

void sendMouse(QWidget* target, QEvent::Type type, const QPoint& local, Qt::MouseButtons buttons) {
    // Qt reports no button for a move; `buttons` is what is held after the event, so callers pass
    // Qt::NoButton with a release.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, target->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

TEST(WidgetToolkitTest, WindowHoldsOneCentralWidget) {
    KivoWindow window("some_window", 37, nullptr, 1);
    EXPECT_EQ(window.objectName(), "some_window");
    EXPECT_EQ(window.aspectRatioFlag(), 1);
    EXPECT_TRUE(window.isWindow());

    QPointer<QLabel> first = new QLabel("first");
    window.setupCentralWidget(first, true);
    EXPECT_EQ(window.centralWidget(), first.data());
    EXPECT_EQ(first->parentWidget(), &window);

    auto* second = new QLabel("second");
    window.setupCentralWidget(second, false);
    EXPECT_EQ(window.centralWidget(), second);
    kivo_testing::drainEvents();
    EXPECT_TRUE(first.isNull());
}

TEST(WidgetToolkitTest, DragOnTheBackgroundMovesTheWindowOnlyWhenDragable) {
    KivoWindow window("drag_window");
    window.resize(200, 100);
    window.move(100, 100);
    window.show();
    ASSERT_TRUE(kivo_testing::waitUntil([&window] { return window.isVisible(); }));
    // Read back rather than assumed to be (100, 100), since a window manager may place the window
    // elsewhere.
    const QPoint start = window.pos();

    auto drag = [&window] {
        sendMouse(&window, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
        sendMouse(&window, QEvent::MouseMove, QPoint(40, 30), Qt::LeftButton);
        // By now a dragable window has moved by (30, 20), so this local point maps that much
        // farther on the screen than the move did. The expected position holds only if the release
        // itself moves nothing.
        sendMouse(&window, QEvent::MouseButtonRelease, QPoint(40, 30), Qt::NoButton);
    };
    drag();
    EXPECT_EQ(window.pos(), start);

    window.setDragable(true);
    drag();
    EXPECT_EQ(window.pos(), start + QPoint(30, 20));
}

TEST(WidgetToolkitTest, ADragStaysInsideTheBoundingRectangle) {
    QWidget area;
    area.resize(600, 400);
    KivoWindow window("bounded_window", 0, &area);
    // Makes the window an embedded child, so pos() and the bounding rectangle are in the parent's
    // coordinates. It precedes area.show() because changing window flags can hide a widget.
    window.setWindowFlags(Qt::Widget);
    window.setDragable(true);
    window.setGeometry(100, 100, 50, 40);
    area.show();
    ASSERT_TRUE(kivo_testing::waitUntil([&window] { return window.isVisible(); }));
    window.setBoundingRect(QRect(10, 20, 300, 200));
    EXPECT_EQ(window.boundingRect(), QRect(10, 20, 300, 200));
    auto dragBy = [&window](const QPoint& by) {
        const QPoint from(5, 5);
        sendMouse(&window, QEvent::MouseButtonPress, from, Qt::LeftButton);
        sendMouse(&window, QEvent::MouseMove, from + by, Qt::LeftButton);
        sendMouse(&window, QEvent::MouseButtonRelease, from + by, Qt::NoButton);
    };
    dragBy(QPoint(30, 20));
    EXPECT_EQ(window.pos(), QPoint(130, 120));
    // The right and bottom edges stop at the rectangle's: 10 + 300 - 50, 20 + 200 - 40.
    dragBy(QPoint(500, 500));
    EXPECT_EQ(window.pos(), QPoint(260, 180));
    dragBy(QPoint(-500, -500));
    EXPECT_EQ(window.pos(), QPoint(10, 20));
    // Larger than the rectangle: its left and top hold.
    window.resize(400, 300);
    // The right and bottom limits would be 10 + 300 - 400 = -90 and 20 + 200 - 300 = -80, short of
    // the left and top ones, which must win.
    dragBy(QPoint(50, 50));
    EXPECT_EQ(window.pos(), QPoint(10, 20));
    // An empty rectangle lifts the limit: 10 - 5 = 5 and 20 + 300 = 320, even though the window
    // then reaches below its parent.
    window.setBoundingRect(QRect());
    dragBy(QPoint(-5, 300));
    EXPECT_EQ(window.pos(), QPoint(5, 320));
}

// With a space, a rectangle's edges are kept that far; a window without a
// rectangle keeps that far inside its screen's area.
TEST(WidgetToolkitTest, ADragKeepsTheBoundingSpaceFromTheEdges) {
    KivoWindow window("spaced_window", 0, nullptr);
    window.setDragable(true);
    window.setGeometry(100, 100, 50, 40);
    window.show();
    ASSERT_TRUE(kivo_testing::waitUntil([&window] { return window.isVisible(); }));
    const QRect area = window.boundingArea();
    ASSERT_FALSE(area.isEmpty());
    const auto dragBy = [&window](const QPoint& by) {
        const QPoint from(5, 5);
        sendMouse(&window, QEvent::MouseButtonPress, from, Qt::LeftButton);
        sendMouse(&window, QEvent::MouseMove, from + by, Qt::LeftButton);
        sendMouse(&window, QEvent::MouseButtonRelease, from + by, Qt::NoButton);
    };
    dragBy(QPoint(-150, 0));
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(-50, 100)) << "no space: unbounded";
    window.setBoundingRectSpace(10);
    dragBy(QPoint(5000, 5000));
    // The limits subtract the plain 50 x 40 size, so they hold for a frame that adds no
    // decoration.
    EXPECT_EQ(window.frameGeometry().topLeft(),
              QPoint(area.x() + area.width() - 10 - 50, area.y() + area.height() - 10 - 40));
    dragBy(QPoint(-5000, -5000));
    EXPECT_EQ(window.frameGeometry().topLeft(), area.topLeft() + QPoint(10, 10));
    // The rectangle replaces the screen's area while the space of 10 stays in force, giving (440,
    // 250).
    window.setBoundingRect(QRect(200, 100, 300, 200));
    dragBy(QPoint(5000, 5000));
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(200 + 300 - 10 - 50, 100 + 200 - 10 - 40));
}

// Close action 2 turns every close (its own bar's button, close()) into a
// hide: the window, delete-on-close or not, is still there to show again.
TEST(WidgetToolkitTest, CloseActionHideKeepsTheWindowAndItsTitleBarSitsAboveTheContent) {
    // A guarded pointer, because the window deletes itself at the end and the test has to observe
    // that.
    QPointer<KivoWindow> window = new KivoWindow("hiding_window");
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* content = new QLabel("content");
    window->setupCentralWidget(content, true);
    window->setTitleHeight(30);
    ASSERT_NE(window->titleBar(), nullptr);
    EXPECT_EQ(window->titleBar()->parentWidget(), window.data());
    window->setTitleHeight(36);
    window->resize(200, 150);
    window->setCloseAction(KivoWindow::kCloseActionHide);
    QSignalSpy closed(window.data(), &KivoWindow::closed);
    window->show();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return window->isVisible(); }));
    EXPECT_EQ(window->titleBar()->geometry(), QRect(0, 0, 200, 36));
    // The content was set before the title bar existed, so it must be laid out again: it starts at
    // 36 and keeps 150 - 36 = 114.
    EXPECT_EQ(content->geometry(), QRect(0, 36, 200, 114));

    window->titleBar()->closeButton()->click();
    EXPECT_TRUE(window->isHidden());
    EXPECT_FALSE(window->close());
    // Runs any deletion that was queued, so a window still there afterwards was really kept.
    kivo_testing::drainEvents();
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(closed.count(), 0);
    window->show();
    EXPECT_TRUE(window->isVisible());

    // The default closes: delete-on-close takes the window.
    window->setCloseAction(KivoWindow::kCloseActionClose);
    // Delete-on-close defers the deletion to the event loop, so the signal is counted first and
    // the pointer turns null after draining.
    window->titleBar()->closeButton()->click();
    EXPECT_EQ(closed.count(), 1);
    kivo_testing::drainEvents();
    EXPECT_TRUE(window.isNull());
}

TEST(WidgetToolkitTest, ToolButtonIsNamed) {
    KivoToolButton button("confirm_button");
    EXPECT_EQ(button.objectName(), "confirm_button");
}

}  // namespace
