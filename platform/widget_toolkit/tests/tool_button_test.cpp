// The tool button on real widgets offscreen: the one action a click
// triggers as actions are attached, replaced and detached, and the overlay
// painters that live only as long as their guards.
#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionToolButton>

#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace {

void click(QWidget* target) {
    const QPoint centre = target->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, target->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, target->mapToGlobal(centre),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

TEST(ToolButtonTest, AClickTriggersOnlyTheActionAttachedNow) {
    KivoToolButton button("tool");
    button.resize(60, 40);
    button.show();
    QAction first(QStringLiteral("first"));
    QAction second(QStringLiteral("second"));
    first.setCheckable(true);
    QSignalSpy firstTriggered(&first, &QAction::triggered);
    QSignalSpy secondTriggered(&second, &QAction::triggered);

    struct Step {
        QAction* attached;
        int first;  // triggers of each action after one click
        int second;
    };
    const Step steps[] = {
        {&first, 1, 0},  {&second, 1, 1},  // replaced: the first is no longer triggered
        {nullptr, 1, 1},                   // detached: a click triggers nothing
        {&first, 2, 1},                    // attached again: triggered once per click, not twice
        {&first, 3, 1},
    };
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(index++);
        button.attachAction(step.attached);
        click(&button);
        EXPECT_EQ(firstTriggered.count(), step.first);
        EXPECT_EQ(secondTriggered.count(), step.second);
    }
}

TEST(ToolButtonTest, AnOverlayPaintsOnlyWhileItsGuardLives) {
    KivoToolButton button("tool");
    button.setIconName(Theme::Icon::kSeatMic);
    button.resize(60, 60);
    const QColor magenta(255, 0, 255);
    auto guard = std::make_unique<QObject>();
    int painted = 0;
    button.addOverlayPainter(guard.get(), [&](QPainter* painter, const QSize& size, QIcon::Mode) {
        ++painted;
        painter->fillRect(QRect(QPoint(0, 0), size), magenta);
    });
    QStyleOptionToolButton option;
    option.initFrom(&button);
    option.rect = button.rect();
    option.iconSize = button.iconSize();
    option.toolButtonStyle = button.toolButtonStyle();
    option.text = button.text();
    const QPoint probe = button.iconGeometry(option).center();

    EXPECT_EQ(button.grab().toImage().pixelColor(probe), magenta);
    EXPECT_EQ(painted, 1);
    guard.reset();
    EXPECT_NE(button.grab().toImage().pixelColor(probe), magenta);
    EXPECT_EQ(painted, 1) << "a painter whose guard is gone must not run";
}

}  // namespace
