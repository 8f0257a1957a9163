#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "testing/qt_wait.h"

namespace {

void sendMouse(QWidget* target, QEvent::Type type, const QPoint& local, Qt::MouseButtons buttons) {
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
    const QPoint start = window.pos();

    auto drag = [&window] {
        sendMouse(&window, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
        sendMouse(&window, QEvent::MouseMove, QPoint(40, 30), Qt::LeftButton);
        sendMouse(&window, QEvent::MouseButtonRelease, QPoint(40, 30), Qt::NoButton);
    };
    drag();
    EXPECT_EQ(window.pos(), start);

    window.setDragable(true);
    drag();
    EXPECT_EQ(window.pos(), start + QPoint(30, 20));
}

TEST(WidgetToolkitTest, ToolButtonIsNamed) {
    KivoToolButton button("confirm_button");
    EXPECT_EQ(button.objectName(), "confirm_button");
}

}  // namespace
