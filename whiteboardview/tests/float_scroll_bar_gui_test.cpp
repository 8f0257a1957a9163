// The floating scroll bar over a real scroll area: it stands in for the
// area's own bar, mirrors it both ways, floats along the edge and turns the
// wheel into scrolling.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <memory>

#include "view/kivo_float_scroll_bar.h"

using KIVOWHITEBOARDVIEW::KivoFloatScrollBar;

namespace {

// The area's own wheel handling would also move its bar; this one leaves
// the wheel to the floating bar so its step alone is measured.
class QuietArea : public QAbstractScrollArea {
protected:
    // Accepting the event without calling the base class keeps the area's own bar still, so a
    // change of value after a wheel event is the floating bar's doing.
    void wheelEvent(QWheelEvent* event) override { event->accept(); }
};

// The delta goes in as the angle delta and the pixel delta stays empty. sendEvent delivers before
// it returns, so a test can check the bar's value on the next line.
void sendWheel(QWidget* target, int delta) {
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &wheel);
}

void sendPlain(QWidget* target, QEvent::Type type) {
    QEvent event(type);
    QCoreApplication::sendEvent(target, &event);
}

class FloatScrollBarTest : public ::testing::Test {
protected:
    // The area is really shown, only without a window on screen, so visibility and geometry behave
    // as they do for a user. The range is set before a test creates its floating bar, which
    // therefore has not seen this change.
    void SetUp() override {
        area.setAttribute(Qt::WA_DontShowOnScreen);
        area.resize(300, 200);
        area.show();
        area.verticalScrollBar()->setRange(0, 500);
    }
    QuietArea area;
};

TEST_F(FloatScrollBarTest, StartsHiddenAndEmptyInPlaceOfTheAreasOwnBar) {
    // The area is the parent and deletes the bar with itself, which is why no test here deletes
    // one. The empty name makes the bar fall back to its default object name.
    auto* bar = new KivoFloatScrollBar(Qt::Vertical, &area, QString());
    EXPECT_EQ(bar->parent(), &area);
    EXPECT_EQ(bar->objectName(), "floatscrollbar");
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 0) << "the range comes from the next change of the area's";
    EXPECT_EQ(area.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_NE(area.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(bar->posOffset(), QPoint(2, 0));
    EXPECT_TRUE(bar->styleSheet().contains("#dbdbdb")) << "the library's sheet is applied";
    EXPECT_EQ(KivoFloatScrollBar(Qt::Horizontal, &area, "named").objectName(), "named");
}

TEST_F(FloatScrollBarTest, MirrorsTheAreasBarBothWaysAndHidesOnAnEmptyRange) {
    auto* bar = new KivoFloatScrollBar(Qt::Vertical, &area);
    QScrollBar* own = area.verticalScrollBar();
    own->setRange(0, 400);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 400);
    // The floating bar takes over the maximum only: 50 to 300 on the area becomes 0 to 300 here.
    own->setRange(50, 300);
    EXPECT_EQ(bar->minimum(), 0) << "the range starts at 0 whatever the area's minimum";
    EXPECT_EQ(bar->maximum(), 300);

    own->setValue(120);
    EXPECT_EQ(bar->value(), 120);
    bar->setValue(200);
    EXPECT_EQ(own->value(), 200);

    bar->show();
    // Called directly, while the area's own bar still runs from 50 to 300, so the hiding can only
    // come from the arguments. The bar is shown first because it starts hidden and the check would
    // otherwise prove nothing.
    bar->onParentScrollBarRangeChanged(0, 0);
    EXPECT_TRUE(bar->isHidden());
}

TEST_F(FloatScrollBarTest, ASwitchedOrientationFollowsTheOtherBarOnly) {
    auto* bar = new KivoFloatScrollBar(Qt::Vertical, &area);
    // Switching has to drop the links to the vertical bar as well as make those to the horizontal
    // one. The rest of the test moves each bar in turn to tell the two apart.
    bar->setOrientation(Qt::Horizontal);
    EXPECT_EQ(bar->orientation(), Qt::Horizontal);
    EXPECT_EQ(bar->posOffset(), QPoint(0, 2));
    EXPECT_EQ(area.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    area.horizontalScrollBar()->setRange(0, 90);
    area.horizontalScrollBar()->setValue(40);
    EXPECT_EQ(bar->maximum(), 90);
    EXPECT_EQ(bar->value(), 40);
    area.verticalScrollBar()->setRange(0, 700);
    area.verticalScrollBar()->setValue(333);
    EXPECT_EQ(bar->maximum(), 90) << "the vertical bar's links are gone";
    EXPECT_EQ(bar->value(), 40);
    bar->setValue(10);
    EXPECT_EQ(area.verticalScrollBar()->value(), 333);
    EXPECT_EQ(area.horizontalScrollBar()->value(), 10);

    // The same orientation again changes nothing, the offset set since included.
    bar->setPosOffset({5, 5});
    bar->setOrientation(Qt::Horizontal);
    EXPECT_EQ(bar->posOffset(), QPoint(5, 5));
}

TEST_F(FloatScrollBarTest, TheWheelMovesTheAreasBarByTheDeltaOverTheSpeedFactor) {
    auto* bar = new KivoFloatScrollBar(Qt::Vertical, &area);
    QScrollBar* own = area.verticalScrollBar();
    own->setRange(0, 500);
    own->setValue(100);
    sendWheel(&area, 120);
    // With the starting factor of 8 a delta of 120 is a step of 120 / 8 = 15, and a positive delta
    // goes towards the start: 100 - 15 = 85.
    EXPECT_EQ(own->value(), 85);
    sendWheel(&area, -120);
    EXPECT_EQ(own->value(), 100);

    // Zero and negative factors are refused and leave the 8 in place; zero could not serve as a
    // divisor. With 4 the next step is 120 / 4 = 30, from 100 to 130.
    bar->setScrollSpeedFactor(0);
    bar->setScrollSpeedFactor(-3);
    EXPECT_EQ(bar->scrollSpeedFactor(), 8);
    bar->setScrollSpeedFactor(4);
    sendWheel(&area, -120);
    EXPECT_EQ(own->value(), 130);

    bar->enableScroll(false);
    sendWheel(&area, -120);
    EXPECT_EQ(own->value(), 130) << "a disabled bar does not scroll";
}

TEST_F(FloatScrollBarTest, FloatsAlongItsEdgeAndFollowsThePointer) {
    auto* vertical = new KivoFloatScrollBar(Qt::Vertical, &area);
    vertical->setFixedWidth(6);
    auto* horizontal = new KivoFloatScrollBar(Qt::Horizontal, &area);
    horizontal->setFixedHeight(6);
    // The bar keeps its offset of 2 from the edge: 300 - 6 - 2 = 292 across, and 200 - 6 - 2 = 192
    // down for the horizontal one. The thickness asked for is 2, but the fixed size of 6 prevails
    // once the geometry is applied, as the checks of geometry() below show.
    EXPECT_EQ(vertical->getDisplayGeometry(), QRect(292, 0, 2, 200));
    EXPECT_EQ(horizontal->getDisplayGeometry(), QRect(0, 192, 300, 2));

    // Entering shows only a bar with somewhere to go.
    area.horizontalScrollBar()->setRange(0, 0);
    // A range of 0 to 1 is the smallest that counts as somewhere to go.
    area.verticalScrollBar()->setRange(0, 1);
    sendPlain(&area, QEvent::Enter);
    EXPECT_FALSE(vertical->isHidden());
    EXPECT_TRUE(horizontal->isHidden());
    EXPECT_EQ(vertical->geometry(), QRect(292, 0, 6, 200));

    area.resize(500, 250);
    EXPECT_EQ(vertical->geometry(), QRect(492, 0, 6, 250)) << "a resize moves it along";

    sendPlain(&area, QEvent::Leave);
    EXPECT_TRUE(vertical->isHidden());

    vertical->enableScroll(false);
    EXPECT_FALSE(area.verticalScrollBar()->isEnabled());
    sendPlain(&area, QEvent::Enter);
    EXPECT_TRUE(vertical->isHidden()) << "a disabled bar stays hidden";

    // The pointer has left and the horizontal range is still 0 to 0, yet enabling shows this bar:
    // it is 6 tall in an area of 250. The vertical bar is 250 tall in the same area and stays
    // hidden. Its place is 250 - 6 - 2 = 242.
    horizontal->enableScroll(true);
    EXPECT_FALSE(horizontal->isHidden()) << "enabled and shorter than the area";
    EXPECT_EQ(horizontal->geometry(), QRect(0, 242, 500, 6));
    EXPECT_TRUE(area.horizontalScrollBar()->isEnabled());
    vertical->enableScroll(true);
    EXPECT_EQ(vertical->geometry(), QRect(492, 0, 6, 250));
    EXPECT_TRUE(vertical->isHidden()) << "as tall as the area, it waits for the pointer";
    EXPECT_TRUE(area.verticalScrollBar()->isEnabled());
}

}  // namespace
