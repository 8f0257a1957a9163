// The bar animator of the room main window on real widgets offscreen, the
// pointer placed with QCursor::setPos: fading out after the quiet polls, in
// under the pointer, the display and hidden modes.
#include <gtest/gtest.h>

#include <QCursor>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QParallelAnimationGroup>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "testing/qt_wait.h"
#include "ui/global/t_main_window_animation.h"

using kivo_testing::waitUntil;
using sorvel::global::ui::TMainWindowAnimation;

namespace {

// A widget without an opacity effect gives -1, which lies outside the range 0 to 1 and so matches
// none of the opacities expected here.
double opacityOf(QWidget* widget) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    return effect ? effect->opacity() : -1;
}

// This reads the animator's own "show" property, not the widget's visibility: a bar at opacity 0
// can still be visible to Qt and take clicks. An unset property reads as false.
bool shown(QWidget* widget) {
    return widget->property("show").toBool();
}

class AnimatorTest : public ::testing::Test {
  protected:
    AnimatorTest() : animator(&window) {
        // The top bar covers y 0 to 31, the bottom bar y 536 to 599, and the extra widget x 0 to
        // 99 from y 300. The point (400, 300) used by the tests is therefore over none of them.
        window.setGeometry(100, 100, 800, 600);
        top.setParent(&window);
        top.setGeometry(0, 0, 800, 32);
        bottom.setParent(&window);
        bottom.setGeometry(0, 536, 800, 64);
        button.setParent(&bottom);
        button.setGeometry(10, 10, 40, 40);
        extra.setParent(&window);
        extra.setGeometry(0, 300, 100, 100);
        window.show();
        animator.registerTopToolBar(&top);
        animator.registerBottomToolBar(&bottom);
        animator.registerExtraWidget(&extra);
        TMainWindowAnimation::Timing fast;
        fast.pollIntervalMs = 5;
        // The limit has to be exceeded, so a fade starts on the fifth quiet poll, after about 25
        // ms. That makes the ten polls some tests wait for twice what is needed.
        fast.quietTickLimit = 4;
        fast.fadeInMs = 20;
        fast.fadeOutMs = 40;
        animator.setTiming(fast);
    }

    void pointerAt(int x, int y) { QCursor::setPos(window.mapToGlobal(QPoint(x, y))); }

    // The extra widget fades with the bottom bar in both modes. Without withTop the top bar is
    // left out, as it stays in place when docked.
    bool barsFadedOut(bool withTop) {
        return !shown(&bottom) && opacityOf(&bottom) == 0.0 && opacityOf(&extra) == 0.0 &&
               (!withTop || (!shown(&top) && opacityOf(&top) == 0.0));
    }
    // Waits for `count` more polls: each decides at once whether a fade
    // starts, so what they did not start shows right after them.
    bool polls(int count) {
        // findChild returns the first match, so this relies on the poll timer being the only
        // QTimer below the animator.
        QTimer* poll = animator.findChild<QTimer*>();
        // With no poll running the count could never rise, so this fails at once instead of
        // waiting for the timeout.
        if (!poll || !poll->isActive())
            return false;
        int seen = 0;
        const QMetaObject::Connection counting =
            QObject::connect(poll, &QTimer::timeout, [&] { ++seen; });
        const bool done = waitUntil([&] { return seen >= count; });
        // The lambda writes to the local variable seen, so the connection must be cut before
        // returning, or the next poll would write to a variable that is gone.
        QObject::disconnect(counting);
        return done;
    }
    bool polling() {
        QTimer* poll = animator.findChild<QTimer*>();
        return poll && poll->isActive();
    }
    // A fade's group is a child of the animator and is deleted after it ends, so its existence
    // stands for a running fade. The deletion is queued, so a finished group can still be found
    // until the event loop has run.
    bool fading() { return animator.findChild<QParallelAnimationGroup*>() != nullptr; }
    bool barsBack() {
        return shown(&bottom) && shown(&top) &&
               qFuzzyCompare(opacityOf(&bottom), TMainWindowAnimation::kShownBarOpacity) &&
               qFuzzyCompare(opacityOf(&top), TMainWindowAnimation::kShownBarOpacity);
    }

    // The order matters: members are destroyed from last to first, so the animator goes before the
    // widgets it works on and each widget before its parent. A parent destroyed first would try to
    // delete children that were not created with new.
    QWidget window;
    QWidget top;
    QWidget bottom;
    QPushButton button;
    QWidget extra;
    TMainWindowAnimation animator;
};

TEST_F(AnimatorTest, RegistrationGivesEffectsAndIgnoresRepeats) {
    EXPECT_TRUE(shown(&top));
    EXPECT_DOUBLE_EQ(opacityOf(&top), 1.0);
    // Setting a new graphics effect makes Qt delete the old one, so the same pointer afterwards
    // shows that a repeated registration left the widget alone.
    QGraphicsEffect* effect = top.graphicsEffect();
    animator.registerTopToolBar(&top);
    animator.registerTopToolBar(nullptr);
    animator.registerExtraWidget(&extra);
    EXPECT_EQ(top.graphicsEffect(), effect);
    EXPECT_EQ(animator.disPlayMode(), 0);
}

TEST_F(AnimatorTest, FloatingBarsFadeOutAwayAndBackUnderThePointer) {
    QMenu* menu = new QMenu(&bottom);
    menu->addAction(QStringLiteral("item"));
    // The menu opens to the right of and below (500, 200), so the pointer at (400, 300) is outside
    // it. An open menu without the pointer does not hold the bars; it is closed when they fade.
    menu->popup(window.mapToGlobal(QPoint(500, 200)));
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    pointerAt(400, 300);
    animator.onDisplayModeAdjusted(TMainWindowAnimation::kDisplayFloatingBars);
    // Entering the mode sets the bars to their shown opacity at once, without a fade, while the
    // extra widget stays fully opaque.
    EXPECT_TRUE(qFuzzyCompare(opacityOf(&top), TMainWindowAnimation::kShownBarOpacity));
    EXPECT_DOUBLE_EQ(opacityOf(&extra), 1.0);

    ASSERT_TRUE(waitUntil([&] { return barsFadedOut(true); }));
    EXPECT_FALSE(menu->isVisible());

    pointerAt(400, 10);  // over the top bar
    ASSERT_TRUE(waitUntil([&] { return barsBack(); }));
    EXPECT_DOUBLE_EQ(opacityOf(&extra), 1.0);

    // The second round shows that the quiet polls are counted afresh after a fade-in, and that
    // either bar under the pointer brings back both.
    pointerAt(400, 300);
    ASSERT_TRUE(waitUntil([&] { return barsFadedOut(true); }));
    pointerAt(400, 590);  // over the bottom bar
    ASSERT_TRUE(waitUntil([&] { return barsBack(); }));
}

TEST_F(AnimatorTest, DockedTopBarOnlyTheBottomBarFades) {
    pointerAt(400, 300);
    animator.onDisplayModeAdjusted(TMainWindowAnimation::kDisplayTopBarDocked);
    ASSERT_TRUE(waitUntil([&] { return barsFadedOut(false); }));
    EXPECT_TRUE(shown(&top));
    EXPECT_TRUE(qFuzzyCompare(opacityOf(&top), TMainWindowAnimation::kShownBarOpacity));

    // In this mode the docked top bar does not count as a place that brings the bottom bar back;
    // only the bottom bar's own area does.
    pointerAt(400, 10);
    kivo_testing::drainQueued();  // the finished fade-out deleted
    ASSERT_TRUE(polls(2));
    EXPECT_FALSE(fading());
    EXPECT_FALSE(shown(&bottom));
    pointerAt(400, 590);
    ASSERT_TRUE(waitUntil([&] { return shown(&bottom); }));
}

TEST_F(AnimatorTest, OpenMenuUnderThePointerKeepsTheBars) {
    QMenu* menu = new QMenu(&bottom);
    menu->addAction(QStringLiteral("item"));
    menu->popup(window.mapToGlobal(QPoint(500, 200)));
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    // Only the pointer's place differs from the menu in the floating bars test: inside the menu it
    // counts as being on the bars, so no quiet polls add up.
    QCursor::setPos(menu->mapToGlobal(menu->rect().center()));
    animator.onDisplayModeAdjusted(TMainWindowAnimation::kDisplayFloatingBars);
    // Twice the quiet polls that would fade the bars.
    ASSERT_TRUE(polls(10));
    EXPECT_FALSE(fading());
    EXPECT_TRUE(shown(&bottom));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(qFuzzyCompare(opacityOf(&bottom), TMainWindowAnimation::kShownBarOpacity));
}

TEST_F(AnimatorTest, AlwaysHiddenBottomBarIsTransparentButClickable) {
    // The hidden mode is set first because the display mode change that follows is what applies it
    // to the bars.
    animator.setBottomToolBarHiddenMode(sorvel_base::kSVMeetingBarAlwaysHidden);
    animator.onDisplayModeAdjusted(TMainWindowAnimation::kDisplayFloatingBars);
    EXPECT_DOUBLE_EQ(opacityOf(&bottom), 0.0);
    EXPECT_DOUBLE_EQ(opacityOf(&extra), 0.0);
    EXPECT_TRUE(bottom.isVisible());
    // The bar is made transparent rather than hidden, since childAt skips hidden widgets. The
    // button starts at (10, 546) in the window and is 40 by 40, so (30, 566) is its centre.
    EXPECT_EQ(window.childAt(30, 566), &button);

    // The normal mode takes precedence over the hidden mode: everything is opaque again although
    // the bottom bar is still set to always hidden.
    animator.onDisplayModeAdjusted(TMainWindowAnimation::kDisplayNormal);
    for (QWidget* widget : {&top, &bottom, &extra})
        EXPECT_DOUBLE_EQ(opacityOf(widget), 1.0);
    EXPECT_TRUE(shown(&top));
    EXPECT_TRUE(shown(&bottom));
}

TEST_F(AnimatorTest, HiddenModeChangeStopsFadingUntilTheNextDisplayMode) {
    for (bool topSetter : {true, false}) {
        // Each round starts from the normal mode, so the second setter is not tested on the state
        // the first one left.
        animator.onDisplayModeAdjusted(TMainWindowAnimation::kDisplayNormal);
        pointerAt(400, 300);
        animator.onDisplayModeAdjusted(TMainWindowAnimation::kDisplayFloatingBars);
        if (topSetter)
            animator.setTopToolBarHiddenMode(sorvel_base::kSVMeetingBarAutoHide);
        else
            animator.setBottomToolBarHiddenMode(sorvel_base::kSVMeetingBarAutoHide);
        // No poll is due, so no fade can start.
        EXPECT_FALSE(polling()) << topSetter;
        EXPECT_FALSE(fading()) << topSetter;
        EXPECT_TRUE(shown(&bottom)) << topSetter;
        // The setter brings the bar to full opacity, not to the shown opacity that the floating
        // mode had given it.
        EXPECT_DOUBLE_EQ(opacityOf(&bottom), 1.0) << topSetter;
    }
}

// A fade asked for while the bottom bar is always shown starts no group; it
// must not block the fades once the bar is back on auto-hide.
TEST_F(AnimatorTest, FadesWorkAgainAfterAnAlwaysShownBottomBar) {
    pointerAt(400, 300);
    animator.setBottomToolBarHiddenMode(sorvel_base::kSVMeetingBarAlwaysShown);
    animator.onDisplayModeAdjusted(TMainWindowAnimation::kDisplayFloatingBars);
    // The always shown bottom bar holds the top bar too: ten quiet polls pass and neither fades.
    ASSERT_TRUE(polls(10));
    EXPECT_FALSE(fading());
    EXPECT_TRUE(shown(&bottom));
    EXPECT_TRUE(qFuzzyCompare(opacityOf(&top), TMainWindowAnimation::kShownBarOpacity));

    animator.setBottomToolBarHiddenMode(sorvel_base::kSVMeetingBarAutoHide);
    // Changing the hidden mode stops the polls, so a new display mode is needed to start them
    // again.
    animator.onDisplayModeAdjusted(TMainWindowAnimation::kDisplayNormal);
    animator.onDisplayModeAdjusted(TMainWindowAnimation::kDisplayFloatingBars);
    ASSERT_TRUE(waitUntil([&] { return barsFadedOut(true); }));
    pointerAt(400, 10);
    ASSERT_TRUE(waitUntil([&] { return barsBack(); }));
}

TEST(AnimatorTiming, RealTimingFadesAfterFiveSeconds) {
    QWidget window;
    window.setGeometry(100, 100, 800, 600);
    QWidget top(&window);
    top.setGeometry(0, 0, 800, 32);
    QWidget bottom(&window);
    bottom.setGeometry(0, 536, 800, 64);
    window.show();
    // No setTiming here, so the animator's default timing applies. It is declared last so that it
    // is destroyed before the widgets.
    TMainWindowAnimation animator(&window);
    animator.registerTopToolBar(&top);
    animator.registerBottomToolBar(&bottom);
    QCursor::setPos(window.mapToGlobal(QPoint(400, 300)));

    QElapsedTimer clock;
    clock.start();
    animator.onDisplayModeAdjusted(TMainWindowAnimation::kDisplayFloatingBars);
    // The two bars end their fades in separate timer events: wait for both.
    ASSERT_TRUE(waitUntil([&] { return !shown(&bottom) && opacityOf(&top) == 0.0; }));
    // 51 polls of 100 ms, then a 500 ms fade; a coarse timer may fire 5 % early.
    EXPECT_GE(clock.elapsed(), 5300);
}

}  // namespace
