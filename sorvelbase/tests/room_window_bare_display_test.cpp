// The room window on an X display with no window manager (scripts/xvfb-test),
// where nothing places a window for its states but the client: full screen
// covers the screen exactly, the title bar's maximise fills the screen's
// available area, leaving either brings back the window's place, and a resize
// below the window's least size is taken back.
#include <gtest/gtest.h>

#include <memory>

#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>

#include "managers/global/ui/main_window/t_main_window_ui_mgr.h"
#include "platform/widget_toolkit/kivo_title_bar.h"
#include "platform/widget_toolkit/kivo_window_states.h"
#include "support/in_room_fixture.h"
#include "support/kept_shots.h"
#include "support/settings_fixture.h"
#include "testing/qt_wait.h"
#include "testing/x_desktop.h"
#include "ui/global/t_main_window.h"

namespace {

using kivo_testing::waitUntil;
using sorvel::global::mgr::TMainWindowUIMgr;
using sorvel::global::ui::TMainWindow;

constexpr int kDeadlineMs = 20000;
const QRect kPlace(160, 80, 1000, 640);

class RoomWindowWithoutAWindowManager : public sorvel_test::SettingsFixture {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb") ||
            kivo_window_states::windowManagerRuns())
            GTEST_SKIP() << "needs an X server without a window manager (scripts/xvfb-test)";
        SettingsFixture::SetUp();
        room = std::make_unique<sorvel_test::InRoomFixture>();
        room->setRoom(1, QStringLiteral("123456789"));
        room->grant({});
        settings = makeModel();
        manager = std::make_unique<TMainWindowUIMgr>();
        manager->setSettingsModel(settings.get());
        sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult, 0);
        window = qobject_cast<TMainWindow*>(
            manager->getMainWindow(ITMainWindowUIMgr::kMainWindowPrimary));
        ASSERT_NE(window, nullptr);
        window->setLeaveFullScreenRelayoutDelay(20);
        ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }, kDeadlineMs));
        window->setGeometry(kPlace);
        ASSERT_TRUE(waitUntil([&] { return placedAt(kPlace); }, kDeadlineMs)) << where();
    }
    void TearDown() override {
        manager.reset();
        room.reset();
    }

    // Where the window stands, as the toolkit and as the X server see it.
    bool placedAt(const QRect& place) {
        return window->geometry() == place && desktop.placeOf(window->winId()) == place;
    }
    std::string where() {
        const QRect g = desktop.placeOf(window->winId());
        return QStringLiteral("at %1,%2 %3x%4, state %5")
            .arg(g.x())
            .arg(g.y())
            .arg(g.width())
            .arg(g.height())
            .arg(int(window->windowState()))
            .toStdString();
    }

    std::unique_ptr<sorvel_test::InRoomFixture> room;
    std::unique_ptr<KivoSettingsModel> settings;
    std::unique_ptr<TMainWindowUIMgr> manager;
    TMainWindow* window = nullptr;
    kivo_testing::XDesktop desktop;
};

// The top bar's full-screen button asks the manager as here; Escape leaves.
TEST_F(RoomWindowWithoutAWindowManager, FullScreenCoversTheScreenExactlyAndLeavingItRestores) {
    const QRect screen = window->screen()->geometry();
    manager->onToggleFullScreenRequest(ITTopToolbarUIMgr::kTopToolbarVideo, true);
    EXPECT_TRUE(waitUntil([&] { return window->isFullScreen() && placedAt(screen); }, kDeadlineMs))
        << where();
    sorvel_test::keepShot(window->grab().toImage(), QStringLiteral("bare_full_screen.png"));
    manager->onToggleFullScreenRequest(ITTopToolbarUIMgr::kTopToolbarVideo, false);
    EXPECT_TRUE(waitUntil([&] { return !window->isFullScreen() && placedAt(kPlace); }, kDeadlineMs))
        << where();
}

TEST_F(RoomWindowWithoutAWindowManager, TheTitleBarsMaximiseFillsTheAvailableAreaAndRestoreGoesBack) {
    const QRect available = window->screen()->availableGeometry();
    QToolButton* maximise = window->titleBar()->maximizeButton();
    ASSERT_NE(maximise, nullptr);
    desktop.click(maximise->mapToGlobal(maximise->rect().center()));
    EXPECT_TRUE(waitUntil([&] { return window->isMaximized() && placedAt(available); },
                          kDeadlineMs))
        << where();
    sorvel_test::keepShot(window->grab().toImage(), QStringLiteral("bare_maximised.png"));
    desktop.click(maximise->mapToGlobal(maximise->rect().center()));
    EXPECT_TRUE(waitUntil([&] { return !window->isMaximized() && placedAt(kPlace); }, kDeadlineMs))
        << where();
}

// Nothing but the client holds the window to its least size here: it asks
// the X server for it, and a resize from outside below it is taken back and
// not kept as the user's size.
TEST_F(RoomWindowWithoutAWindowManager, AResizeBelowTheLeastSizeIsTakenBack) {
    const QSize least(880, 540);
    EXPECT_EQ(desktop.leastSizeOf(window->winId()), least);
    desktop.resizeWindow(window->winId(), QSize(600, 400));
    const QRect back(kPlace.topLeft(), least);
    EXPECT_TRUE(waitUntil([&] { return placedAt(back); }, kDeadlineMs)) << where();
    sorvel_test::keepShot(window->grab().toImage(), QStringLiteral("bare_least_size.png"));
    // A fit to the screen keeps the least size and what the user had.
    window->updateAllGeometry(nullptr);
    EXPECT_EQ(window->minimumSize(), least);
    EXPECT_EQ(desktop.leastSizeOf(window->winId()), least);
    EXPECT_TRUE(waitUntil([&] { return placedAt(back); }, kDeadlineMs)) << where();
}

}  // namespace
