// Two screens side by side on an X server of the program's own (Xorg with
// the dummy driver): the capture list the picker reads follows the
// toolkit's screens, a pick of either screen, the region or a window starts
// a share, the screen numbers sit at each screen's corner, and switching the
// second output off is seen by Qt, by the screen information and by the
// capture list.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QWindow>

#include "common/context/context_engine.h"
#include "core_service/kivo_core_service.h"
#include "entry/in_room_event.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_screen_identyfy_window.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_controller.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_ns_window.h"
#include "platform/desktop/screen_info.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "services/screen_capture/t_screen_capture_service.h"
#include "support/english_wordings.h"
#include "support/in_room_fixture.h"
#include "support/service_doubles.h"
#include "testing/qt_wait.h"
#include "testing/x11/test_window.h"
#include "testing/xorg_dummy.h"

// Checks one screen layout as seen by Qt, ScreenInfo, the capture service and the picker's
// controller. The fixture waits until Qt reports both screens, then registers a real capture
// service in a room world and posts it a room-entered event before a test body runs. One test
// follows ids from the service's list through the controller to the share signal; the other
// switches the second output off and on and asks each side again. The X server's outputs outlive a
// single test, so their state has to be put back.
KIVO_TESTS_ON_TWO_SCREENS();

using kivo::testing::XorgDummy;
using kivo_testing::waitUntil;

namespace {

// Upper limit in milliseconds for a wait, which ends as soon as its condition holds.
constexpr int kWait = 30000;

// Keeps the list's order. An entry without the isScreen key is dropped too, because an invalid
// QVariant converts to false.
QVector<QVariantMap> screensOf(const QVector<QVariantMap>& list) {
    QVector<QVariantMap> screens;
    for (const QVariantMap& entry : list) {
        if (entry.value("isScreen").toBool())
            screens << entry;
    }
    return screens;
}

class TwoScreensDisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(XorgDummy::Running()) << XorgDummy::Error();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // Qt learns of outputs through X events, so the count is waited for; the service must not
        // start on a half-known layout.
        ASSERT_TRUE(waitUntil([] { return QGuiApplication::screens().size() == 2; }, kWait));
        kivo_screencapture_fake_use_pattern(false);
        KivoCoreService::instance()->initRoomService();
        world.addService("Sorvel.ITScreenCaptureService", &service);
        world.finishServices();
        sorvel_test::InRoomFixture::postRoomEvent(&service, TInRoomEvent::kEnterRoomResult);
    }
    // Runs even when a fatal assertion ended the test while the output was off.
    void TearDown() override {
        // The next test starts from two screens again.
        if (QGuiApplication::screens().size() < 2) {
            EXPECT_TRUE(XorgDummy::SetSecondScreen(true));
            EXPECT_TRUE(waitUntil([] { return QGuiApplication::screens().size() == 2; }, kWait));
        }
    }

    // Declared first, so the wordings are in place before the world and the service are built and
    // outlast both.
    sorvel_test::EnglishWordings english;
    sorvel_test::InRoomFixture world;
    sorvel::services::TScreenCaptureService service;
};

TEST_F(TwoScreensDisplayTest, TheListFollowsTheToolkitsScreensAndEveryKindOfPickStartsAShare) {
    // The geometry puts the window at x 1500. The second screen starts at x 1280, so the window
    // lies 220 pixels into it.
    kivo::testing::TestWindow red("FF0000", "share-me", "320x240+1500+200");
    ASSERT_NE(red.window(), 0u);

    const QVector<QVariantMap> list = service.enumThumbnailWindowList();
    const QVector<QVariantMap> screens = screensOf(list);
    ASSERT_EQ(screens.size(), 2);
    // Two screens, the region and the red window make four; other windows may add to that. This
    // also guards the at(2) reads below.
    ASSERT_GE(list.size(), 4);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QVariantMap& entry = list.at(i);
        EXPECT_TRUE(entry.value("isScreen").toBool()) << "screens first";
        // Screen ids count from 1 while the list and Qt count from 0, so index 1 has id 2. Id 0 is
        // left for the region.
        EXPECT_EQ(entry.value("thumbnail_id").toUInt(), uint(i + 1));
        EXPECT_EQ(entry.value("handle").toULongLong(), quint64(i + 1));
        EXPECT_EQ(entry.value("window_title").toString(), QStringLiteral("desk %1").arg(i + 1));
        // Screen N of the list is screen N of the toolkit.
        QRect area;
        ASSERT_TRUE(service.windowRect(WId(i + 1), area));
        EXPECT_EQ(area, QGuiApplication::screens().at(i)->geometry());
        EXPECT_EQ(area, ScreenInfo::geometry(i));
    }
    EXPECT_EQ(list.at(2).value("thumbnail_id").toUInt(), 0u) << "then the region";
    EXPECT_FALSE(list.at(2).value("isScreen").toBool());
    bool listed = false;
    // A window's place in the list is not fixed, so it is searched for by its handle.
    for (const QVariantMap& entry : list)
        listed = listed || entry.value("handle").toULongLong() == red.window();
    EXPECT_TRUE(listed);
    for (WId id : {WId(1), WId(2), WId(0), WId(red.window())})
        EXPECT_TRUE(service.isEnableScreenShare(id)) << id;
    // One past the last screen id, and no window of this test has it.
    EXPECT_FALSE(service.isEnableScreenShare(WId(3)));

    KivoShareThumbnailController controller;
    controller.showThumbNailWindow();
    ASSERT_NE(controller.thumbnailWindow(), nullptr);
    // A number at each screen's top-left corner plus 30.
    const QVector<KivoScreenIdentyfyWindow*> numbers = controller.screenIdentifyWindows();
    ASSERT_EQ(numbers.size(), 2);
    // windowHandle() is null until the native window exists, so it is tested before isExposed().
    // Positions are read only after that.
    for (KivoScreenIdentyfyWindow* number : numbers)
        ASSERT_TRUE(waitUntil([number] { return number->windowHandle() && number->windowHandle()->isExposed(); }, kWait));
    EXPECT_EQ(numbers.at(0)->pos(), QPoint(30, 30));
    // 1280, the second screen's left edge, plus 30.
    EXPECT_EQ(numbers.at(1)->pos(), QPoint(1310, 30));

    // Each kind of pick starts its share at once: no "no longer there" dialog.
    struct Case {
        // Type 1 is a screen, 2 the region and 3 a window.
        qint64 id;
        int type;
    } cases[] = {{1, 1}, {2, 1}, {0, 2}, {qint64(red.window()), 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A new spy for each pick keeps earlier shares out of the count. Nothing waits between
        // click and check, so the signal has to come during the call.
        QSignalSpy started(&controller, &KivoShareThumbnailController::shareScreenStart);
        controller.onShareScreenBtnClick(c.id);
        ASSERT_EQ(started.count(), 1);
        EXPECT_EQ(started.at(0).at(0).toInt(), c.type);
        const QVariantMap request = started.at(0).at(1).toMap();
        if (c.type == 1) {
            EXPECT_EQ(request.value("screenName").toLongLong(), c.id);
            // The name carries the id counted from 1 and the index counts from 0: picking 2 gives
            // name 2 and index 1.
            EXPECT_EQ(request.value("screenIndex").toUInt(), quint32(c.id - 1));
        }
    }
    controller.closeThumbNailWindow(false);
    // The window may go only after the close call returns, so the controller is kept alive until
    // its pointer is null.
    EXPECT_TRUE(waitUntil([&controller] { return controller.thumbnailWindow() == nullptr; }, kWait));
}

TEST_F(TwoScreensDisplayTest, TheSecondOutputSwitchedOffLeavesOneScreenEverywhere) {
    // Set up before the switch so that no signal is missed.
    QSignalSpy changed(ScreenInfo::notifier(), &ScreenInfoNotifier::screensChanged);
    ASSERT_EQ(ScreenInfo::screenCount(), 2);
    ASSERT_TRUE(XorgDummy::SetSecondScreen(false));
    ASSERT_TRUE(waitUntil([] { return QGuiApplication::screens().size() == 1; }, kWait));
    // ScreenInfo is waited for separately, since it need not change at the same moment as Qt's
    // list.
    EXPECT_TRUE(waitUntil([] { return ScreenInfo::screenCount() == 1; }, kWait));
    // One switch may be announced more than once.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(ScreenInfo::geometry(0), QRect(0, 0, XorgDummy::kScreenWidth, XorgDummy::kScreenHeight));

    EXPECT_EQ(screensOf(service.enumThumbnailWindowList()).size(), 1);
    EXPECT_TRUE(service.isEnableScreenShare(WId(1)));
    // Id 2 was valid while both screens were on; id 1 still names the screen that stays.
    EXPECT_FALSE(service.isEnableScreenShare(WId(2))) << "the screen is gone";

    // Checks the way back as well: id 2 becomes valid again, and TearDown then finds two screens
    // and has nothing to restore.
    ASSERT_TRUE(XorgDummy::SetSecondScreen(true));
    ASSERT_TRUE(waitUntil([] { return QGuiApplication::screens().size() == 2; }, kWait));
    EXPECT_TRUE(waitUntil([] { return ScreenInfo::screenCount() == 2; }, kWait));
    EXPECT_EQ(screensOf(service.enumThumbnailWindowList()).size(), 2);
    EXPECT_TRUE(service.isEnableScreenShare(WId(2)));
}

}  // namespace
