// The busy indicator: its trail's fading, its bars on screen, its timer and
// what it does to its parent.
#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>
#include <QWidget>

#include "testing/qt_wait.h"
#include "view/whiteboard/kivo_canvas_spinner.h"
#include "view/whiteboard/kivo_canvas_spinner_p.h"

using KIVOWHITEBOARDVIEW::KivoCanvasSpinner;
using KIVOWHITEBOARDVIEW::KivoCanvasSpinnerPrivate;

namespace {

TEST(CanvasSpinner, TheTrailFadesOverThreeBarsOfEightDownToTheMinimum) {
    const QColor head("#4c9efe");
    struct Case {
        int distance;
        // Each step from the head takes 0.225 off the alpha, a quarter of the 0.9 between 1.0 and
        // the minimum: 1 - 3 × 0.225 = 0.325, and the fourth step lands on 0.1. Distance 7 shows
        // that it falls no further.
        double alpha;
    } cases[] = {{0, 1.0}, {1, 0.775}, {2, 0.55}, {3, 0.325}, {4, 0.1}, {7, 0.1}};
    for (const Case& c : cases) {
        const QColor color =
            KivoCanvasSpinnerPrivate::currentLineColor(c.distance, 8, 30.0, 10.0, head);
        EXPECT_NEAR(color.alphaF(), c.alpha, 0.002) << "distance " << c.distance;
        // rgb() reports full alpha whatever the colour holds, so this compares red, green and blue
        // alone.
        EXPECT_EQ(color.rgb(), head.rgb());
    }
    // The distance counts bars back from the head and wraps round the circle: for bar 7 with the
    // head on bar 0 it is 0 - 7 + 8 = 1.
    EXPECT_EQ(KivoCanvasSpinnerPrivate::lineCountDistanceFromPrimary(7, 0, 8), 1);
    EXPECT_EQ(KivoCanvasSpinnerPrivate::lineCountDistanceFromPrimary(2, 5, 8), 3);
    EXPECT_EQ(KivoCanvasSpinnerPrivate::lineCountDistanceFromPrimary(5, 5, 8), 0);
}

TEST(CanvasSpinner, DefaultsAndRefusedSettings) {
    KivoCanvasSpinner spinner;
    EXPECT_EQ(spinner.numberOfLines(), 8);
    EXPECT_EQ(spinner.size(), QSize(24, 24));
    EXPECT_EQ(spinner.color(), QColor("#4c9efe"));
    EXPECT_TRUE(spinner.isHidden());
    EXPECT_FALSE(spinner.isSpinning());

    spinner.setRoundness(150);
    EXPECT_EQ(spinner.roundness(), 100.0);
    spinner.setRoundness(-5);
    EXPECT_EQ(spinner.roundness(), 0.0);

    // The interval divides by the count and the speed.
    spinner.setNumberOfLines(0);
    spinner.setNumberOfLines(-2);
    EXPECT_EQ(spinner.numberOfLines(), 8);
    spinner.setRevolutionsPerSecond(0);
    spinner.setRevolutionsPerSecond(0.5);
    // NaN compares false with every limit, so a test such as speed < limit would let it through to
    // the interval.
    spinner.setRevolutionsPerSecond(qQNaN());
    EXPECT_DOUBLE_EQ(spinner.revolutionsPersSecond(), 1.5707963267948966);

    spinner.setLineLength(10);
    spinner.setInnerRadius(4);
    // Each side is twice the sum of inner radius and bar length: 2 × (4 + 10) = 28.
    EXPECT_EQ(spinner.size(), QSize(28, 28));
}

TEST(CanvasSpinner, TheTimerRunsAtSeventyNineMillisecondsAndStartingAgainKeepsIt) {
    QWidget parent;
    parent.resize(200, 100);
    KivoCanvasSpinner spinner(&parent);
    auto* timer = spinner.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    // 1000 / (8 × π/2) is 79.58, cut to whole milliseconds rather than rounded.
    EXPECT_EQ(timer->interval(), 79);
    // A new count of bars keeps one revolution per its time: 1000 / (4 × π/2).
    spinner.setNumberOfLines(4);
    EXPECT_EQ(timer->interval(), 159);
    spinner.setNumberOfLines(8);
    EXPECT_EQ(timer->interval(), 79);

    spinner.start();
    EXPECT_TRUE(spinner.isSpinning());
    // The parent is not shown in this test, so isVisible() would be false even now; isHidden()
    // tells the spinner's own state.
    EXPECT_FALSE(spinner.isHidden());
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(spinner.pos(), QPoint(88, 38)) << "centred on its parent";
    EXPECT_FALSE(parent.isEnabled()) << "the parent is locked while it spins";

    const int remaining = timer->remainingTime();
    // Some of the interval has to pass first. Right after a start the remaining time is near its
    // full 79 anyway, and a restart would go unnoticed.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return timer->remainingTime() < remaining; }));
    const int before = timer->remainingTime();
    spinner.start();
    EXPECT_LE(timer->remainingTime(), before) << "a running timer is not restarted";

    spinner.stop();
    EXPECT_FALSE(spinner.isSpinning());
    EXPECT_TRUE(spinner.isHidden());
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(parent.isEnabled());

    KivoCanvasSpinner free(nullptr, true, true);
    free.start();
    EXPECT_EQ(free.pos(), QPoint(0, 0)) << "without a parent nothing is centred";
    free.stop();
}

// Made inside a page that is not on screen yet, it must not come up with the
// page as a still picture of a spinner.
TEST(CanvasSpinner, StaysHiddenWhenItsParentShowsUntilStarted) {
    QWidget parent;
    parent.setAttribute(Qt::WA_DontShowOnScreen);
    parent.resize(100, 100);
    // Qt shows a child along with its parent unless the child was hidden explicitly, so being made
    // before parent.show() is the case that matters.
    KivoCanvasSpinner spinner(&parent);
    parent.show();
    EXPECT_FALSE(spinner.isVisible());
    spinner.start();
    EXPECT_TRUE(spinner.isVisible());
    spinner.stop();
    EXPECT_FALSE(spinner.isVisible());
}

// The bars alone, on a transparent image.
QImage paintBars(KivoCanvasSpinner& spinner) {
    QImage image(spinner.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves the widget's background out; with it, the
    // pixels between the bars would not stay transparent.
    spinner.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The head bar (bar 0, pointing right) at full colour, the opposite bar at
// the trail's minimum; the head moves on with the timer.
TEST(CanvasSpinner, PaintsTheHeadOpaqueAndTheFarBarsFaint) {
    QWidget parent;
    parent.setAttribute(Qt::WA_DontShowOnScreen);
    parent.resize(24, 24);
    parent.show();
    KivoCanvasSpinner spinner(&parent, true, false);
    // Square corners keep the sampled pixels fully covered by their bar.
    spinner.setRoundness(0);
    // Taken before start(), so no timer tick has moved the head off bar 0 yet.
    const QImage first = paintBars(spinner);
    const QPoint headBar(21, 12);
    const QPoint farBar(3, 12);
    EXPECT_GE(qAlpha(first.pixel(headBar)), 250);
    EXPECT_EQ(QColor(first.pixel(headBar)).rgb(), QColor("#4c9efe").rgb());
    // The opposite bar is four steps from the head, at alpha 0.1: 0.1 × 255 is about 26.
    EXPECT_NEAR(qAlpha(first.pixel(farBar)), 26, 3);
    EXPECT_EQ(qAlpha(first.pixel(12, 12)), 0) << "the centre stays clear";

    EXPECT_EQ(qAlpha(first.pixel(headBar.x(), 10)), 0) << "the bars are two pixels thick";
    EXPECT_GE(qAlpha(first.pixel(headBar.x(), 11)), 250);
    EXPECT_EQ(qAlpha(first.pixel(headBar.x(), 13)), 0);

    spinner.start();
    // One step on, bar 0 has alpha 0.775, about 198 of 255, well under the 250 asked for.
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        return qAlpha(paintBars(spinner).pixel(headBar)) < 250;
    })) << "the head moves on";
    spinner.stop();
}

}  // namespace
