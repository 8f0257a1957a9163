// The local screen share's state machine over real capture on two screens
// side by side (an Xorg server of the program's own with the dummy driver):
// the second output switched off while sharing stops the share and says
// why; the region overlay on the second screen reports root coordinates,
// and the output switched off closes it.
#include <gtest/gtest.h>

#include <QCursor>
#include <QScreen>
#include <QSignalSpy>
#include <QWindow>

#include "common/wordings/kivo_wordings.h"
#include "gateway/sharing_screen_machine.h"
#include "old_controllers/room_scene/sharing/screen_share/kivo_screenshot_view.h"
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_selector.h"
#include "platform/desktop/screen_info.h"
#include "testing/xorg_dummy.h"

KIVO_TESTS_ON_TWO_SCREENS();

using kivo::testing::XorgDummy;

namespace {

using namespace sorvel_test;

constexpr int kWait = 60000;

class SharingScreenTwoScreensTest : public SharingScreenMachineTest {
  protected:
    SharingScreenTwoScreensTest() { onGeneratedScreen = false; }
    void SetUp() override {
        ASSERT_TRUE(XorgDummy::Running()) << XorgDummy::Error();
        ASSERT_TRUE(kivo_testing::waitUntil([] { return QGuiApplication::screens().size() == 2; }, kWait));
        SharingScreenMachineTest::SetUp();
        world.postRoomEvent(capture.get(), TInRoomEvent::kEnterRoomResult);
    }
    void TearDown() override {
        SharingScreenMachineTest::TearDown();
        // The next test starts from two screens again.
        if (QGuiApplication::screens().size() < 2) {
            EXPECT_TRUE(XorgDummy::SetSecondScreen(true));
            EXPECT_TRUE(kivo_testing::waitUntil([] { return ScreenInfo::screenCount() == 2; }, kWait));
        }
    }
};

TEST_F(SharingScreenTwoScreensTest, TheSecondOutputSwitchedOffWhileSharingStopsTheShareAndSaysWhy) {
    enterRoom();
    ASSERT_NO_FATAL_FAILURE(shareTarget([this] {
        machine()->onTryStartScreenSharing();
        emit views()->thumbnailSelectFinished(
            RoomService::kScreenSharingTypeScreen,
            QVariantMap{{"screenName", 2}, {"screenIndex", 1}, {"id", 2}});
    }));
    EXPECT_EQ(kivo_screencapture_fake_target(), KivoWindowHandle(2));

    modules().script(kClose, reply(0));
    ASSERT_TRUE(XorgDummy::SetSecondScreen(false));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return lastState() == "PendingStopShare"; }, kWait));
    closeInTheRoom("s1");
    ASSERT_TRUE(reaches("NotShared"));
    EXPECT_EQ(tipDialogs, QStringList({KivoWordings::m_monitor_is_disconnected}));
    EXPECT_EQ(modules().calls(kClose).size(), 1u);
}

TEST_F(SharingScreenTwoScreensTest, TheOverlayOnTheSecondScreenReportsRootCoordinatesAndGoesWithTheScreen) {
    enterRoom();
    QSignalSpy regions(views(), &KivoDesktopViewManager::screenSharingRegionGeometryChanged);
    // The overlay opens on the screen under the pointer.
    QCursor::setPos(QPoint(1280 + 640, 360));
    ASSERT_TRUE(kivo_testing::waitUntil([] { return QCursor::pos().x() >= 1280; }, kWait));
    machine()->onTryStartScreenSharing();
    emit views()->thumbnailSelectFinished(RoomService::kScreenSharingTypeRegion, {});
    QPointer<KivoScreenshotView> overlay = views()->regionOverlay();
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        return exposed(overlay.data()) && overlay->mapToGlobal(QPoint(0, 0)) == QPoint(1280, 0);
    }, kWait)) << "the overlay on the second screen";

    regions.clear();
    const QRect chosen(1400, 100, 640, 360);
    ASSERT_NO_FATAL_FAILURE(selectRegion(chosen));
    ASSERT_EQ(regions.count(), 1);
    EXPECT_EQ(regions.at(0).at(0).toRect(), chosen) << "in root coordinates";

    ASSERT_TRUE(XorgDummy::SetSecondScreen(false));
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return overlay.isNull() || !overlay->isVisible(); }, kWait));
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return lastState() == "NotShared"; }, kWait));
    EXPECT_EQ(kivo_screencapture_fake_call_count("kivo_screencapture_start_capture"), 0);
}

}  // namespace
