// The QPainter viewport on its own, fed with frames as the render handler
// emits them: what it copies and which part of the widget it repaints.
#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QRegion>

#include "testing/qt_wait.h"
#include "view/kivo_qcef_osr_raster_view.h"

namespace {

// Collects the areas the viewport is asked to repaint.
class PaintRecorder : public QObject {
  public:
    QRegion painted;
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }
};

QImage solid(int w, int h, QRgb color) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

class RasterViewportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        view.resize(800, 600);
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.show();
        view.installEventFilter(&recorder);
        settle();
    }

    // Lets pending repaints (posted update requests) through and forgets them.
    void settle() {
        ASSERT_TRUE(kivo_testing::drainQueued());
        recorder.painted = QRegion();
        recorder.paints = 0;
    }

    QRegion repaintedAfter(const std::function<void()>& send) {
        settle();
        send();
        kivo_testing::waitUntil([&] { return recorder.paints > 0; });
        return recorder.painted;
    }

    KivoQCefOsrRasterView view;
    PaintRecorder recorder;
};

TEST_F(RasterViewportTest, FirstFrameIsCopiedWholeThenOnlyDirtyRectanglesChange) {
    EXPECT_EQ(view.inputMethodQuery(Qt::ImCursorRectangle).toRect(), QRect());
    const QRegion first = repaintedAfter(
        [&] { view.onCefViewPaintUpdate(solid(800, 600, 0xffff0000), {QRect(0, 0, 800, 600)}); });
    EXPECT_EQ(first, QRegion(view.rect()));
    EXPECT_EQ(view.image().pixel(400, 300), 0xffff0000);

    // Only the dirty rectangle is taken from a frame of the same size.
    const QRegion second = repaintedAfter(
        [&] { view.onCefViewPaintUpdate(solid(800, 600, 0xff0000ff), {QRect(10, 10, 20, 20)}); });
    EXPECT_EQ(second, QRegion(QRect(9, 9, 22, 22)));
    EXPECT_EQ(view.image().pixel(15, 15), 0xff0000ff);
    EXPECT_EQ(view.image().pixel(400, 300), 0xffff0000);

    // Dirty pixels replace what was there, transparent ones too.
    repaintedAfter(
        [&] { view.onCefViewPaintUpdate(solid(800, 600, 0x00000000), {QRect(40, 40, 4, 4)}); });
    EXPECT_EQ(view.image().pixel(41, 41), 0x00000000u);
    EXPECT_EQ(view.image().pixel(45, 45), 0xffff0000);

    // A frame of a new size is taken whole whatever its rectangles say.
    repaintedAfter(
        [&] { view.onCefViewPaintUpdate(solid(400, 300, 0xff00ff00), {QRect(0, 0, 1, 1)}); });
    EXPECT_EQ(view.image().size(), QSize(400, 300));
    EXPECT_EQ(view.image().pixel(399, 299), 0xff00ff00);

    view.onInputMetodRectChanged(QRect(12, 12, 1, 16));
    EXPECT_EQ(view.inputMethodQuery(Qt::ImCursorRectangle).toRect(), QRect(12, 12, 1, 16));
    EXPECT_EQ(view.inputMethodQuery(Qt::ImAnchorPosition).toInt(), 0);
}

TEST_F(RasterViewportTest, PopupRepaintsItsRectangleGrownByOneAndFullUpdateRepaintsAll) {
    view.onCefViewPaintUpdate(solid(800, 600, 0xffffffff), {QRect(0, 0, 800, 600)});
    const QRegion popup = repaintedAfter([&] {
        view.onCefPopupPaintUpdate(solid(200, 80, 0xff00ff00), 0, 0, QRect(100, 50, 200, 80));
    });
    EXPECT_EQ(popup, QRegion(QRect(99, 49, 202, 82)));
    EXPECT_EQ(view.image().pixel(150, 60), 0xff00ff00);
    EXPECT_EQ(view.image().pixel(99, 60), 0xffffffff);

    view.enableFullUpdate(true);
    const QRegion full = repaintedAfter(
        [&] { view.onCefViewPaintUpdate(solid(800, 600, 0xff000000), {QRect(10, 10, 2, 2)}); });
    EXPECT_EQ(full, QRegion(view.rect()));
    const QRegion fullPopup = repaintedAfter([&] {
        view.onCefPopupPaintUpdate(solid(20, 20, 0xff00ff00), 0, 0, QRect(1, 1, 20, 20));
    });
    EXPECT_EQ(fullPopup, QRegion(view.rect()));
}

}  // namespace
