// The region overlay at device pixel ratio 2: the area is reported in
// device pixels of the desktop.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>

#include "core_service/kivo_core_service.h"
#include "old_controllers/room_scene/sharing/screen_share/kivo_screenshot_view.h"
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_selector.h"
#include "testing/qt_test_run.h"
#include "testing/qt_wait.h"

namespace {

// The selector gets a known logical rectangle and the overlay sits at the origin, so the pixel
// ratio is the one thing that can change the reported numbers.
TEST(ScreenshotViewHiDpiTest, AreaIsInDevicePixels) {
    ASSERT_EQ(qGuiApp->devicePixelRatio(), 2.0);
    KivoCoreService::instance()->initRoomService();
    QPointer<KivoScreenshotView> view = KivoScreenshotView::create();
    ASSERT_NE(view, nullptr);
    // The offscreen screen is 400 × 300 logical here: room for the selection.
    view->showNormal();
    view->setGeometry(0, 0, 1000, 800);
    view->showSelector();
    KivoScreenshotSelector* selector = view->selectorWidget();
    ASSERT_TRUE(kivo_testing::waitUntil([selector] { return selector->isVisible(); }));
    // Attached after the selector is visible, because showing it reports an area too and would
    // spoil the count of one below.
    QSignalSpy changes(view.data(), &KivoScreenshotView::selectorChange);
    selector->handMove(QRect(99, 49, 302, 202));
    ASSERT_EQ(selector->highlightRect(), QRect(100, 50, 300, 200));
    const QPoint at = selector->rect().center();
    QMouseEvent release(QEvent::MouseButtonRelease, at, selector->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(selector, &release);
    ASSERT_EQ(changes.count(), 1);
    // The highlight's numbers times 2: x 100 to 200, y 50 to 100, width 300 to 600, height 200 to
    // 400.
    EXPECT_EQ(changes.at(0).at(0).toRect(), QRect(200, 100, 600, 400));
    view->exit();
    KivoScreenshotView::destroy();
    EXPECT_TRUE(kivo_testing::waitUntil([&view] { return view.isNull(); }));
}

}  // namespace

int main(int argc, char** argv) {
    // Qt reads QT_SCALE_FACTOR while the application object is built, so a value set later would
    // leave the ratio at 1 and fail the test's first assertion.
    return kivo::testing::RunQtTests(argc, argv, [] { qputenv("QT_SCALE_FACTOR", "2"); });
}
