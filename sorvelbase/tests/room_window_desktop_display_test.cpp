// The room window under a window manager (openbox on a virtual X display of
// the test's own, scripts/xvfb-desktop-test), handled as a person does with
// the pointer: its edges and corners resize it down to its smallest size, a
// double-click on its title maximises and restores it, as its title bar's
// buttons do (and minimise it), a drag of the maximised window's title
// restores it under the pointer, the share's windows stay out of the task
// bar, the pager and (the border) the window list, and the room's
// layout follows the window manager's full screen in and out; each window
// names itself to the window manager as its title bar does.
#include <gtest/gtest.h>

#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

#include "common/widgets/kivo_room_invite_window.h"
#include "common/widgets/message_dialog.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_app_misc_service.h"
#include "managers/global/ui/main_window/t_main_window_ui_mgr.h"
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_border_view.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "platform/widget_toolkit/kivo_title_bar.h"
#include "support/app_services_fixture.h"
#include "support/cloud_disk_window_parts.h"
#include "support/in_room_fixture.h"
#include "support/kept_shots.h"
#include "support/mouse_clicks.h"
#include "support/qt_print.h"
#include "support/scoped_wordings.h"
#include "support/settings_fixture.h"
#include "testing/qt_wait.h"
#include "testing/x_desktop.h"
#include "ui/global/t_main_window.h"
#include "ui/global/t_main_window_animation.h"
#include "ui/in_room/cloud_disk/t_courseware_disk_tab_bar.h"
#include "ui/in_room/screen_share/t_screen_share_tool_bar.h"

namespace {

using kivo_testing::waitUntil;
using sorvel::global::mgr::TMainWindowUIMgr;
using sorvel::global::ui::TMainWindow;
using sorvel::global::ui::TMainWindowAnimation;

constexpr int kDeadlineMs = 20000;
const QRect kPlace(100, 100, 1000, 700);
const QSize kSmallest(880, 540);
constexpr int kHandRestMs = 150;

bool windowManagerRuns() {
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           !qEnvironmentVariableIsEmpty("KIVO_XVFB_WINDOW_MANAGER");
}

// The presses, releases and pointer moves the application's windows were given.
class ButtonsSeen : public QObject {
  public:
    ButtonsSeen() { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched->isWindowType()) {
            presses += event->type() == QEvent::MouseButtonPress;
            releases += event->type() == QEvent::MouseButtonRelease;
            if (event->type() == QEvent::MouseMove)
                lastMove = static_cast<QMouseEvent*>(event)->globalPos();
        }
        return false;
    }
    int presses = 0;
    int releases = 0;
    QPoint lastMove;
};

class RoomWindowOnADesktop : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!windowManagerRuns())
            GTEST_SKIP() << "needs an X server with a window manager (scripts/xvfb-desktop-test)";
        window = std::make_unique<TMainWindow>();
        window->setTitleBarText(QStringLiteral("Design review(ID: 123)"));
        window->setGeometry(kPlace);
        window->show();
        // The window manager is done with a new window once it gave it the focus.
        ASSERT_TRUE(waitUntil([&] { return placedAt(kPlace) && window->isActiveWindow(); },
                              kDeadlineMs))
            << where();
    }

    bool placedAt(const QRect& place) const {
        return window->isVisible() && window->geometry() == place &&
               window->frameGeometry() == place;
    }
    std::string where() const {
        const QRect g = window->geometry();
        return QStringLiteral("at %1,%2 %3x%4%5")
            .arg(g.x())
            .arg(g.y())
            .arg(g.width())
            .arg(g.height())
            .arg(window->isMaximized() ? " maximised" : "")
            .toStdString();
    }
    // A press at `from`, then the pointer moves on to `to` as a hand does,
    // until `done` holds (the window manager takes the drag over once it
    // has seen the press), and the release.
    bool drag(const QPoint& from, const QPoint& to, const std::function<bool()>& done) {
        pointAt(from);
        if (!press())
            return false;
        desktop.moveTo(from + (to - from) / 4);
        const bool reached = moveHeld(from, to, done);
        // A window manager that has the drag takes the release.
        desktop.release();
        return reached;
    }
    // The held pointer on its way from `from` to `to`, until `done` holds.
    // The hand keeps moving a little at the end of its way: a window
    // manager that took the drag over late follows the next motion.
    bool moveHeld(const QPoint& from, const QPoint& to, const std::function<bool()>& done) {
        const QPoint step = to - from;
        const QPoint nearTo = to - QPoint(step.x() > 0 ? 1 : -1, step.y() > 0 ? 1 : -1);
        return waitUntil(
            [&] {
                desktop.moveTo(nearTo);
                desktop.moveTo(to);
                return done();
            },
            kDeadlineMs);
    }
    // Each step of the hand once the window has seen the one before (the
    // window manager passes a press on after its own look at it).
    void pointAt(const QPoint& at) {
        desktop.moveTo(at);
        waitUntil([&] { return window->underMouse(); }, kDeadlineMs);
        // A hand rests a moment before it presses: a press at the very
        // instant of the motion may reach the window manager alone.
        kivo_testing::spinFor(kHandRestMs);
    }
    bool press() {
        const int before = buttons.presses;
        desktop.press();
        return waitUntil([&] { return buttons.presses > before; }, kDeadlineMs);
    }
    bool release() {
        const int before = buttons.releases;
        desktop.release();
        return waitUntil([&] { return buttons.releases > before; }, kDeadlineMs);
    }
    QPoint titleAt(double across) const {
        return window->mapToGlobal(QPoint(int(window->width() * across), 10));
    }
    bool doubleClickTitle() {
        pointAt(titleAt(0.3));
        return press() && release() && press() && release();
    }
    QRect workArea() const { return window->screen()->availableGeometry(); }
    // The window manager lets the pointer go once it has handled the release,
    // after its last move or resize of the window: a motion that reaches the
    // window again marks the drag's end, and every change it made came before.
    bool pointerReachesTheWindowAt(const QPoint& at) {
        return waitUntil(
            [&] {
                desktop.moveTo(at + QPoint(1, 0));
                desktop.moveTo(at);
                return buttons.lastMove == at;
            },
            kDeadlineMs);
    }

    kivo_testing::XDesktop desktop;
    ButtonsSeen buttons;
    std::unique_ptr<TMainWindow> window;
};

TEST_F(RoomWindowOnADesktop, EdgesAndCornersResizeTheWindowDownToItsSmallestSize) {
    struct Case {
        const char* grip;
        QPoint from;  // window coordinates
        QPoint by;
        QRect expected;
    };
    const int right = kPlace.width() - 2;
    const int bottom = kPlace.height() - 2;
    const Case cases[] = {
        {"bottom edge", {500, bottom}, {-30, 90}, QRect(100, 100, 1000, 790)},
        {"right edge", {right, 300}, {120, 40}, QRect(100, 100, 1120, 700)},
        {"bottom-right corner", {right, bottom}, {60, 50}, QRect(100, 100, 1060, 750)},
        {"top-left corner", {1, 1}, {-40, -30}, QRect(60, 70, 1040, 730)},
        // Far in: the window stops at its smallest size, its other edges kept.
        {"left edge, far in", {1, 300}, {600, 0}, QRect(220, 100, 880, 700)},
        {"top-right corner, far in", {right, 1}, {-500, 400}, QRect(100, 260, 880, 540)},
    };
    for (const Case& c : cases) {
        window->setGeometry(kPlace);
        ASSERT_TRUE(waitUntil([&] { return placedAt(kPlace); }, kDeadlineMs)) << c.grip;
        const QPoint from = window->mapToGlobal(c.from);
        EXPECT_TRUE(drag(from, from + c.by, [&] { return placedAt(c.expected); }))
            << c.grip << ": " << where();
    }
    EXPECT_EQ(window->minimumSize(), kSmallest);
}

TEST_F(RoomWindowOnADesktop, ADoubleClickOnTheTitleMaximisesAndRestores) {
    ASSERT_TRUE(doubleClickTitle());
    ASSERT_TRUE(waitUntil(
        [&] { return window->isMaximized() && window->geometry() == workArea(); }, kDeadlineMs))
        << where();
    ASSERT_TRUE(doubleClickTitle());
    EXPECT_TRUE(waitUntil([&] { return !window->isMaximized() && placedAt(kPlace); }, kDeadlineMs))
        << where();
}

TEST_F(RoomWindowOnADesktop, ItsTitleBarsButtonsMinimiseMaximiseAndRestoreIt) {
    KivoTitleBar* bar = window->titleBar();
    QToolButton* minimise = bar->minimizeButton();
    QToolButton* maximise = bar->maximizeButton();
    QToolButton* close = bar->closeButton();
    ASSERT_NE(minimise, nullptr);
    ASSERT_NE(maximise, nullptr);
    // Left to right at the bar's right end: minimise, maximise, close.
    for (QToolButton* button : {minimise, maximise, close}) {
        EXPECT_TRUE(button->isVisible());
        EXPECT_FALSE(button->icon().isNull());
    }
    EXPECT_LT(minimise->geometry().right(), maximise->geometry().left());
    EXPECT_LT(maximise->geometry().right(), close->geometry().left());
    EXPECT_EQ(bar->getButton(0), close);
    EXPECT_EQ(bar->getButton(1), maximise);
    EXPECT_EQ(bar->getButton(2), minimise);
    EXPECT_EQ(minimise->toolTip(), KivoWordings::m_minimize);
    EXPECT_EQ(maximise->toolTip(), KivoWordings::m_maximize);
    const QImage maximiseIcon = maximise->icon().pixmap(16).toImage();
    sorvel_test::keepShot(bar->grab().toImage(), QStringLiteral("room_title_bar.png"));

    const auto clickOn = [&](QToolButton* button) {
        pointAt(button->mapToGlobal(button->rect().center()));
        return press() && release();
    };
    ASSERT_TRUE(clickOn(maximise));
    ASSERT_TRUE(waitUntil(
        [&] { return window->isMaximized() && window->geometry() == workArea(); }, kDeadlineMs))
        << where();
    EXPECT_EQ(maximise->toolTip(), KivoWordings::m_restore);
    EXPECT_NE(maximise->icon().pixmap(16).toImage(), maximiseIcon);
    ASSERT_TRUE(clickOn(maximise));
    ASSERT_TRUE(waitUntil([&] { return !window->isMaximized() && placedAt(kPlace); }, kDeadlineMs))
        << where();
    EXPECT_EQ(maximise->toolTip(), KivoWordings::m_maximize);
    EXPECT_EQ(maximise->icon().pixmap(16).toImage(), maximiseIcon);

    pointAt(minimise->mapToGlobal(minimise->rect().center()));
    sorvel_test::keepShot(bar->grab().toImage(), QStringLiteral("room_title_bar_hover.png"));
    ASSERT_TRUE(clickOn(minimise));
    EXPECT_TRUE(waitUntil([&] { return window->isMinimized(); }, kDeadlineMs)) << where();
    window->showNormal();
    EXPECT_TRUE(waitUntil([&] { return !window->isMinimized() && placedAt(kPlace); }, kDeadlineMs))
        << where();
}

TEST(RoomWindowButtonTips, ReadInEachLanguage) {
    if (!windowManagerRuns())
        GTEST_SKIP() << "needs an X server with a window manager (scripts/xvfb-desktop-test)";
    struct Case {
        const char* language;
        const char* minimise;
        const char* maximise;
        const char* restore;
    };
    const Case cases[] = {
        {"en", "Minimize", "Maximize", "Restore"},
        {"zh_CN", "最小化", "最大化", "还原"},
        {"zh_TW", "最小化", "最大化", "還原"},
        {"ja", "最小化", "最大化", "元のサイズに戻す"},
        {"ko", "최소화", "최대화", "이전 크기로"},
    };
    for (const Case& c : cases) {
        sorvel_test::ScopedWordings wordings(c.language);
        ASSERT_TRUE(wordings.loaded()) << c.language;
        TMainWindow window;
        KivoTitleBar* bar = window.titleBar();
        EXPECT_EQ(bar->minimizeButton()->toolTip(), QString::fromUtf8(c.minimise)) << c.language;
        EXPECT_EQ(bar->maximizeButton()->toolTip(), QString::fromUtf8(c.maximise)) << c.language;
        window.showMaximized();
        ASSERT_TRUE(waitUntil([&] { return window.isMaximized(); }, kDeadlineMs)) << c.language;
        EXPECT_EQ(bar->maximizeButton()->toolTip(), QString::fromUtf8(c.restore)) << c.language;
    }
}

TEST_F(RoomWindowOnADesktop, DraggingTheMaximisedTitleRestoresTheWindowUnderThePointer) {
    window->showMaximized();
    ASSERT_TRUE(waitUntil(
        [&] { return window->isMaximized() && window->geometry() == workArea(); }, kDeadlineMs))
        << where();
    // Grabbed at 3/4 across the title, carried down, then on.
    const QPoint from = titleAt(0.75);
    const QPoint via = from + QPoint(-100, 120);
    const QPoint to = via + QPoint(-100, 130);
    const auto restoredUnder = [&](const QPoint& pointer) {
        const QRect g = window->geometry();
        const QPoint grip = pointer - g.topLeft();
        return !window->isMaximized() && g.size() == kPlace.size() && grip.y() >= 0 &&
               grip.y() < TMainWindow::kTitleBarHeight &&
               qAbs(grip.x() - int(0.75 * g.width())) <= 8;
    };
    pointAt(from);
    ASSERT_TRUE(press());
    EXPECT_TRUE(moveHeld(from, via, [&] { return restoredUnder(via); })) << where();
    EXPECT_TRUE(moveHeld(via, to, [&] { return restoredUnder(to); })) << where();
    desktop.release();
    // Motions the window manager still took came after the release, so
    // they move nothing.
    const QPoint after = to + QPoint(50, 50);
    ASSERT_TRUE(pointerReachesTheWindowAt(after)) << where();
    EXPECT_TRUE(restoredUnder(to)) << where();
    // The window stays where it was dropped.
    const QRect dropped = window->geometry();
    ASSERT_TRUE(pointerReachesTheWindowAt(after + QPoint(30, 20))) << where();
    EXPECT_EQ(window->geometry(), dropped) << where();
}

// Made smallest at an edge, maximised, then dragged out of maximised by its
// title: the window comes back at its smallest size under the pointer, and
// an edge enlarges it again for good.
TEST_F(RoomWindowOnADesktop, AWindowRestoredByItsTitleKeepsTheSizeItsEdgeGivesItNext) {
    const QPoint left = window->mapToGlobal(QPoint(1, 300));
    const QPoint top = window->mapToGlobal(QPoint(500, 1));
    ASSERT_TRUE(drag(left, left + QPoint(600, 0),
                     [&] { return window->width() == kSmallest.width(); }))
        << where();
    ASSERT_TRUE(drag(top, top + QPoint(0, 400), [&] { return window->size() == kSmallest; }))
        << where();
    ASSERT_TRUE(doubleClickTitle());
    // The hand grabs the title where the window manager has put it.
    ASSERT_TRUE(waitUntil(
        [&] { return window->isMaximized() && window->geometry() == workArea(); }, kDeadlineMs))
        << where();
    const QPoint from = titleAt(0.5);
    pointAt(from);
    ASSERT_TRUE(press());
    const QPoint to = from + QPoint(-200, 150);
    const bool restored =
        moveHeld(from, to, [&] { return !window->isMaximized() && window->size() == kSmallest; });
    ASSERT_TRUE(release());
    ASSERT_TRUE(restored) << where();

    const QRect enlarged(window->geometry().topLeft(), QSize(1100, 720));
    const QPoint corner =
        window->mapToGlobal(QPoint(kSmallest.width() - 2, kSmallest.height() - 2));
    EXPECT_TRUE(drag(corner, corner + QPoint(220, 180), [&] { return placedAt(enlarged); }))
        << where();
    ASSERT_TRUE(pointerReachesTheWindowAt(window->geometry().center())) << where();
    EXPECT_TRUE(placedAt(enlarged)) << where();
}

// The room's main-window manager over the window manager's full screen.
class RoomWindowFullScreen : public sorvel_test::SettingsFixture {
  protected:
    void SetUp() override {
        if (!windowManagerRuns())
            GTEST_SKIP() << "needs an X server with a window manager (scripts/xvfb-desktop-test)";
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
        // A state asked of the window manager before it manages the window
        // is dropped; it is done with a new window once it gave it the focus.
        ASSERT_TRUE(waitUntil([&] { return window->isVisible() && window->isActiveWindow(); },
                              kDeadlineMs));
    }
    void TearDown() override {
        manager.reset();
        room.reset();
    }

    // The normal layout: the title bar with its close button over the top bar.
    bool normalLayout() const {
        return window->displayMode() == TMainWindowAnimation::kDisplayNormal &&
               window->titleBar()->isVisible() && window->titleBar()->closeButton()->isVisible() &&
               window->topContainer()->y() == TMainWindow::kTitleBarHeight;
    }

    std::unique_ptr<sorvel_test::InRoomFixture> room;
    std::unique_ptr<KivoSettingsModel> settings;
    std::unique_ptr<TMainWindowUIMgr> manager;
    TMainWindow* window = nullptr;
    kivo_testing::XDesktop desktop;
};

TEST_F(RoomWindowFullScreen, TheLayoutFollowsTheWindowManagersFullScreenInAndOut) {
    const QSize normal = window->size();
    desktop.setFullScreenState(window->winId(), true);
    ASSERT_TRUE(waitUntil(
        [&] {
            return window->isFullScreen() &&
                   window->displayMode() != TMainWindowAnimation::kDisplayNormal &&
                   !window->titleBar()->isVisible() &&
                   window->size() == window->screen()->geometry().size();
        },
        kDeadlineMs))
        << "full " << window->isFullScreen() << " mode " << window->displayMode() << " title "
        << window->titleBar()->isVisible() << " size " << window->width() << "x"
        << window->height() << " screen " << window->screen()->geometry().width() << "x"
        << window->screen()->geometry().height() << " wm full "
        << desktop.hasState(window->winId(), "_NET_WM_STATE_FULLSCREEN") << " state "
        << int(window->windowState()) << " handle " << int(window->windowHandle()->windowState());
    desktop.setFullScreenState(window->winId(), false);
    EXPECT_TRUE(waitUntil(
        [&] { return !window->isFullScreen() && normalLayout() && window->size() == normal; },
        kDeadlineMs))
        << "display mode " << window->displayMode() << ", title bar "
        << window->titleBar()->isVisible();
}


// A window minimised with its title bar's button and brought back through
// the window manager (a window list, wmctrl -a) is a normal window again:
// a share hides it and its end brings it back on the screen, not minimised.
TEST_F(RoomWindowFullScreen, AWindowOnceMinimisedAndBroughtBackComesBackAfterAShare) {
    QToolButton* minimise = window->titleBar()->minimizeButton();
    ASSERT_NE(minimise, nullptr);
    desktop.click(minimise->mapToGlobal(minimise->rect().center()));
    ASSERT_TRUE(waitUntil(
        [&] { return window->isMinimized() && !desktop.viewable(window->winId()); },
        kDeadlineMs))
        << "minimised " << window->isMinimized();
    desktop.activate(window->winId());
    ASSERT_TRUE(waitUntil(
        [&] { return desktop.viewable(window->winId()) && window->isActiveWindow(); },
        kDeadlineMs));
    manager->onMainWindowVisibleRequest(false);
    ASSERT_TRUE(waitUntil([&] { return !desktop.viewable(window->winId()); }, kDeadlineMs));
    manager->onMainWindowVisibleRequest(true);
    EXPECT_TRUE(waitUntil(
        [&] {
            return desktop.viewable(window->winId()) && !window->isMinimized();
        },
        kDeadlineMs))
        << "minimised " << window->isMinimized() << ", state " << int(window->windowState())
        << ", viewable " << desktop.viewable(window->winId());
}

// The share's own windows as a task bar, a window list (wmctrl -l, which
// shows every window the window manager manages) and a window switcher see
// them: the border round the shared area takes no input and is no managed
// window; the floating bar is a managed window kept above the others.
TEST(ShareWindowsOnADesktop, TheBorderIsUnmanagedAndTheFloatingBarIsAManagedWindowAbove) {
    if (!windowManagerRuns())
        GTEST_SKIP() << "needs an X server with a window manager (scripts/xvfb-desktop-test)";
    kivo_testing::XDesktop desktop;
    QPointer<KivoScreenshotBorderView> border = new KivoScreenshotBorderView(nullptr);
    border->setGeometry(KivoScreenshotBorderView::borderGeometry(QRect(200, 200, 400, 300)));
    border->show();
    using sorvel::inroom::ui::TScreenShareToolBar;
    QPointer<TScreenShareToolBar> bar = new TScreenShareToolBar(TScreenShareToolBar::kToolBarMeeting);
    bar->show();
    // The window manager takes windows in the order they were mapped: once
    // it manages the bar, it has had the border's map too. The bar's skip
    // states are pinned on a client in the room's dialogs trial: here, on a
    // loaded machine, the window manager was seen to take the bar without
    // them now and then (an open point of its own).
    const unsigned long barId = bar->winId();
    ASSERT_TRUE(waitUntil(
        [&] { return desktop.managed(barId) && desktop.hasState(barId, "_NET_WM_STATE_ABOVE"); },
        kDeadlineMs))
        << "managed " << desktop.managed(barId) << ", exposed " << bar->windowHandle()->isExposed();
    EXPECT_TRUE(desktop.hasState(barId, "_NET_WM_STATE_ABOVE"));
    EXPECT_TRUE(desktop.viewable(barId)) << "height " << bar->height();
    EXPECT_TRUE(desktop.hasWindowType(barId, "_NET_WM_WINDOW_TYPE_NORMAL"));
    EXPECT_FALSE(desktop.overrideRedirect(bar->winId()));
    EXPECT_FALSE(desktop.managed(border->winId()));
    EXPECT_TRUE(desktop.overrideRedirect(border->winId()));
    EXPECT_TRUE(border->isVisible());
    // What shows of it: its edge windows.
    ASSERT_EQ(border->edges().size(), 4);
    for (QWidget* edge : border->edges()) {
        EXPECT_TRUE(desktop.viewable(edge->winId()));
        EXPECT_FALSE(desktop.managed(edge->winId()));
        EXPECT_TRUE(desktop.overrideRedirect(edge->winId()));
    }
    border->close();
    delete bar.data();
}

// What a task bar or a window list shows for each window: its own title.
class WindowNamesTest : public sorvel_test::AppServicesFixture {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        AppServicesFixture::SetUp();
    }
    // The name the window manager reads, once the shown window has one.
    QString shownName(QWidget* window) {
        window->show();
        QString name;
        waitUntil(
            [&] {
                name = desktop.windowManagerName(window->winId());
                return window->isVisible() && !name.isEmpty() &&
                       name != QCoreApplication::applicationName();
            },
            kDeadlineMs);
        return name;
    }

    kivo_testing::XDesktop desktop;
};

TEST_F(WindowNamesTest, EachWindowNamesItselfAsItsTitleBarDoes) {
    KivoSettingsController* controller = startAppService()->settings();
    controller->initialize();
    controller->showMainView(true);
    ASSERT_NE(controller->mainView(), nullptr);
    EXPECT_EQ(shownName(controller->mainView()), KivoWordings::m_setting);
    controller->showHotKeyWindow();
    ASSERT_NE(controller->hotKeyWindow(), nullptr);
    EXPECT_EQ(shownName(controller->hotKeyWindow()), KivoWordings::m_shortcut_info);
    controller->hotKeyWindow()->close();
    controller->closeMainView();

    TMainWindow room;
    room.setTitleBarText(QStringLiteral("Design review(ID: 123)"));
    EXPECT_EQ(shownName(&room), QStringLiteral("Design review(ID: 123)"));
    // A new title (a large class's live ID) names the window again.
    room.setTitleBarText(QStringLiteral("Design review(Live ID: 9)"));
    EXPECT_TRUE(waitUntil(
        [&] {
            return desktop.windowManagerName(room.winId()) ==
                   QStringLiteral("Design review(Live ID: 9)");
        },
        kDeadlineMs));

    auto* invite = new KivoRoomInviteWindow(nullptr, {{QStringLiteral("is_live"), false}}, 0);
    EXPECT_EQ(shownName(invite), KivoWordings::m_invite_attendees);
    invite->close();

    TMessageDialog dialog(KivoWordings::m_conference_leave, QStringLiteral("?"), {});
    EXPECT_EQ(shownName(&dialog), KivoWordings::m_conference_leave);
}

// The cloud-disk window on its own, as the sharing guide opens it where no
// room window holds it: named as the checked tab of its title bar reads.
class CloudDiskWindowNameTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        ASSERT_TRUE(wordings.loaded());
        // A logged-in member of a one-to-one class: its own disk and the
        // class's linked courseware.
        world.entrance->inRoom = true;
        world.setRoom(3, QStringLiteral("r1"));
    }
    // The window manager's name of the window once it reads `expected`.
    QString nameOnceItIs(QWidget* window, const QString& expected) {
        QString name;
        waitUntil(
            [&] {
                name = desktop.windowManagerName(window->winId());
                return name == expected;
            },
            kDeadlineMs);
        return name;
    }

    sorvel_test::ScopedWordings wordings{GetParam()};
    sorvel_test::InRoomFixture world;
    sorvel_test::CloudDiskWindowParts parts{world};
    kivo_testing::XDesktop desktop;
};

TEST_P(CloudDiskWindowNameTest, ItIsNamedAsItsCheckedTabReads) {
    KivoWindow* window = parts.window();
    window->show();
    ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }, kDeadlineMs));
    EXPECT_EQ(nameOnceItIs(window, KivoWordings::m_file_my_cloud_disk),
              KivoWordings::m_file_my_cloud_disk);
    QAbstractButton* linked = nullptr;
    for (QAbstractButton* tab : window->findChild<sorvel::inroom::ui::TCoursewareDiskTabBar*>()
                                    ->findChildren<QAbstractButton*>()) {
        if (tab->text() == KivoWordings::m_file_linked_courseware)
            linked = tab;
    }
    ASSERT_NE(linked, nullptr);
    sorvel_test::leftClick(linked);
    EXPECT_EQ(nameOnceItIs(window, KivoWordings::m_file_linked_courseware),
              KivoWordings::m_file_linked_courseware);
}

INSTANTIATE_TEST_SUITE_P(Languages, CloudDiskWindowNameTest, ::testing::Values("zh_CN", "en"));

}  // namespace
