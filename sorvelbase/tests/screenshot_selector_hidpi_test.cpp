// The region selector on a screen set with device pixel ratio 2: its
// transparent form shrinks to 162 × 92 (a 160 × 90 highlight) and it reports
// sizes in device pixels.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QSignalSpy>

#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_selector.h"
#include "testing/qt_test_run.h"

namespace {

TEST(ScreenshotSelectorHiDpiTest, TransparentFormShrinksToTheDividedMinimum) {
    ASSERT_EQ(qGuiApp->devicePixelRatio(), 2.0);
    QWidget overlay;
    overlay.resize(1000, 800);
    overlay.show();
    KivoScreenshotSelector selector(QSharedPointer<QPixmap>::create(), QPoint(0, 0), &overlay);
    EXPECT_EQ(selector.minimumSize(), QSize(160, 90));

    selector.setTransparent(true);
    selector.show();
    selector.handMove(QRect(10, 10, 20, 20));
    EXPECT_EQ(selector.geometry(), QRect(10, 10, 162, 92));
    EXPECT_EQ(selector.highlightRect().size(), QSize(160, 90));

    QSignalSpy sizes(&selector, &KivoScreenshotSelector::sizeChange);
    selector.handMove(QRect(10, 10, 400, 300));
    ASSERT_FALSE(sizes.isEmpty());
    EXPECT_EQ(sizes.last(), QVariantList({800, 600}));

    selector.setTransparent(false);
    EXPECT_EQ(selector.minimumSize(), QSize(320, 180));
}

}  // namespace

int main(int argc, char** argv) {
    return kivo::testing::RunQtTests(argc, argv, [] { qputenv("QT_SCALE_FACTOR", "2"); });
}
