// The desktop windows of a local screen share as the desktop view manager
// opens, places and closes them: borders, count-downs, the tip dialog, the
// spinner and the tool bar's member list; which of them stay out of the
// shared picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QKeyEvent>
#include <QStyle>
#include <QCoreApplication>
#include <QDir>

#include "common/models/share_model.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "old_controllers/room_controller/kivo_room_controller_manager.h"
#include "old_controllers/room_scene/sharing/desktop_video/kivo_desktop_video_controller.h"
#include "old_controllers/room_scene/sharing/kivo_desktop_view_manager.h"
#include "old_controllers/room_scene/sharing/screen_share/kivo_screenshot_view.h"
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_publish_tool_bar.h"
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_selector.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_controller.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_ns_window.h"
#include "entry/in_room_event.h"
#include "services/screen_capture/t_screen_capture_service.h"
#include "old_controllers/room_scene/sharing/desktop_windows/t_screen_share_tool_bar_mgr.h"
#include "ui/in_room/screen_share/t_screen_share_tool_bar.h"
#include "entry/installed_neighbours.h"
#include "support/entry_neighbours_recorder.h"
#include "support/in_room_fixture.h"
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_border_view.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "platform/widget_toolkit/kivo_indicator.h"
#include "platform/widget_toolkit/kivo_indicator_wrapper.h"
#include "platform/widget_toolkit/kivo_tip_dialog.h"
#include "support/app_services_fixture.h"
#include "support/courseware_doubles.h"
#include "support/desktop_view_doubles.h"
#include "support/english_wordings.h"
#include "support/kept_shots.h"
#include "support/log_capture.h"
#include "support/video_tile_doubles.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "testing/qt_wait.h"
#include "ui/in_room/t_count_down_window.h"

using sorvel::inroom::ui::TCountDownWindow;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

namespace {

bool excludedFromCapture(QWidget* window) {
    std::vector<KivoWindowHandle> marked(64);
    // The call fills the 64 slots and its result is the new length, so the search below runs over
    // the filled entries and not over zero handles left behind them.
    marked.resize(kivo_screencapture_fake_private_windows(marked.data(), 64));
    const auto handle = static_cast<KivoWindowHandle>(window->winId());
    return std::find(marked.begin(), marked.end(), handle) != marked.end();
}

// Looks for a label at any depth whose whole text equals the wording. An empty wording is refused
// first, since it would match any label without text and let a missing translation pass.
bool showsText(QWidget* window, const QString& text) {
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    return !text.isEmpty() && std::any_of(labels.begin(), labels.end(),
                                          [&](QLabel* label) { return label->text() == text; });
}

// Uses the full screen rectangle, not the part left by panels. A 200x100 window on a 1000x800
// screen at the origin is expected at (400, 350).
QRect centredOnPrimary(const QSize& size) {
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size,
                               QGuiApplication::primaryScreen()->geometry());
}

// Holds one manager over doubles for the member lists, the invite window and the share state. The
// manager finds them by interface name in the in-meeting context, so a test steers it by changing
// a double and reads the outcome from the windows, the signals or the shared call list.
class DesktopViewManagerTest : public sorvel_test::AppServicesFixture {
  protected:
    void SetUp() override {
        AppServicesFixture::SetUp();
        kivo_screencapture_fake_reset();
        meeting.addInterface("Sorvel.ITMeetingMemberListUIMgr", &meetingList);
        meeting.addInterface("Sorvel.ITLargeMemberListUIMgr", &largeList);
        meeting.addInterface("Sorvel.ITInviteUIMgr", &invite);
        meeting.addInterface("Sorvel.ITShareMgr", &shareMgr);
        // The context must hold its interfaces and be registered before the manager exists. Should
        // another in-meeting context still be in place, the set-up stops here instead of running
        // against the wrong doubles.
        ASSERT_TRUE(TContextEngine::addContext(TContextEngine::kContextTypeInMeeting, &meeting));
        manager = new KivoDesktopViewManager;
        // A short tick lets a whole count-down run out while a test waits for it.
        manager->setCountDownTickInterval(20);
    }
    void TearDown() override {
        // The manager goes first, then the pending deletions of its windows are run, and only then
        // is the context removed, so that code running during the close still finds the interfaces
        // it looks up.
        delete manager;
        kivo_testing::drainEvents();
        TContextEngine::removeContext(TContextEngine::kContextTypeInMeeting);
        AppServicesFixture::TearDown();
    }

    sorvel_test::EnglishWordings english;
    // Must stay declared above the doubles that are built with it: members are constructed in
    // order, and the doubles write into this one list, which lets a test compare the calls to
    // several of them in sequence.
    QStringList calls;
    TApplicationContext meeting;
    sorvel_test::MeetingMemberListWindowDouble meetingList{calls};
    sorvel_test::LargeMemberListWindowDouble largeList{calls};
    sorvel_test::InviteWindowDouble invite;
    sorvel_test::FakeShareMgr shareMgr;
    // Owned by the fixture: made in SetUp and deleted by hand in TearDown, ahead of the doubles,
    // which are members and so outlive it.
    KivoDesktopViewManager* manager = nullptr;
};

TEST_F(DesktopViewManagerTest, TheWindowBorderLiesJustOutsideTheWindowAndStaysInThePicture) {
    manager->popupWindowSharingBorderView(QRect(10, 10, 300, 200));
    QPointer<KivoScreenshotBorderView> border = manager->windowBorder();
    ASSERT_TRUE(border);
    // Refreshing moves the border that is already open. It lies 4 pixels outside on each side: x
    // 100 - 4 = 96, y 50 - 4 = 46, width 800 + 8 = 808, height 600 + 8 = 608.
    manager->refreshWindowSharingBorderView(QRect(100, 50, 800, 600));
    EXPECT_EQ(border->geometry(), QRect(96, 46, 808, 608));
    EXPECT_FALSE(border->windowFlags() & Qt::WindowStaysOnTopHint) << "raised once, not kept on top";
    EXPECT_TRUE(manager->windowBorderViewVisible());
    // Its frame: an edge window along each side, none over the window.
    const QList<QRect> sides{QRect(96, 46, 808, 4), QRect(96, 650, 808, 4), QRect(96, 50, 4, 600),
                             QRect(900, 50, 4, 600)};
    // The top and bottom edges take the corners, so they are 808 wide, while the side edges span
    // only the window's own 600 rows from y 50. The bottom edge begins at 50 + 600 = 650 and the
    // right one at 100 + 800 = 900, the first row and column past the window.
    const QList<QWidget*> edges = border->edges();
    // The loop indexes both lists by side, so a differing count has to end the test before it.
    ASSERT_EQ(edges.size(), sides.size());
    for (int side = 0; side < sides.size(); ++side) {
        EXPECT_EQ(edges[side]->geometry(), sides[side]) << side;
        EXPECT_TRUE(edges[side]->isVisible()) << side;
        EXPECT_FALSE(edges[side]->windowFlags() & Qt::WindowStaysOnTopHint) << side;
        EXPECT_FALSE(excludedFromCapture(edges[side])) << side;
    }
    // Hiding keeps the border and its edges alive, which is why the edge pointers can still be
    // read after this call; closing or replacing the border deletes them.
    manager->setWindowSharingBorderViewVisible(false);
    EXPECT_FALSE(manager->windowBorderViewVisible());
    for (QWidget* edge : edges)
        EXPECT_FALSE(edge->isVisible()) << "hidden with the border";
    EXPECT_FALSE(excludedFromCapture(border));

    // A second popup replaces the border instead of adding one. The old window is deleted in a
    // later pass of the event loop, so its guarded pointer is waited for and not read at once.
    manager->popupWindowSharingBorderView(QRect(0, 0, 100, 100));
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return border.isNull(); })) << "one border at a time";
    manager->closeWindowSharingBorderView();
    EXPECT_FALSE(manager->windowBorderViewVisible());
    manager->refreshWindowSharingBorderView(QRect(1, 1, 1, 1));  // nothing to move
}

TEST_F(DesktopViewManagerTest, TheScreenBorderCoversTheSharingScreenOnTopAndOutOfThePicture) {
    QScreen* primary = QGuiApplication::primaryScreen();
    int asked = 0;
    // The counter shows that the manager asks the getter for the screen. With a single screen the
    // geometry alone could not tell this from a fallback to the primary one.
    manager->setSharingScreenGetter([&] {
        ++asked;
        return primary;
    });
    manager->popuScreenBorderView();
    QPointer<KivoScreenshotBorderView> border = manager->screenBorder();
    ASSERT_TRUE(border);
    EXPECT_GT(asked, 0);
    EXPECT_TRUE(border->isVisible()) << "shown around the shared screen";
    // The border follows the available area, without panels or docks, unlike the centred windows,
    // which are measured against the whole screen.
    EXPECT_EQ(border->geometry(), primary->availableGeometry());
    EXPECT_TRUE(border->windowFlags() & Qt::WindowStaysOnTopHint);
    // A border around a whole screen lies inside the shared area, so it has to be marked private.
    // The border of a shared window lies outside that window and is left unmarked.
    EXPECT_TRUE(excludedFromCapture(border));
    ASSERT_EQ(border->edges().size(), 4);
    for (QWidget* edge : border->edges()) {
        EXPECT_TRUE(edge->isVisible() && (edge->windowFlags() & Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(excludedFromCapture(edge)) << "the frame stays out of the shared screen";
    }
    // The manager drops its pointer during the call, while the window itself goes later. Code that
    // asks for the border right after closing therefore gets null and not a window about to be
    // deleted.
    manager->closeScreenBorderView();
    EXPECT_TRUE(manager->screenBorder().isNull());
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return border.isNull(); }));
}

TEST_F(DesktopViewManagerTest, TheShareCountDownIsCentredOutOfThePictureAndRelaysItsEndOnce) {
    QSignalSpy finished(manager, &KivoDesktopViewManager::countDownFinish);
    // Opened twice on purpose: the first count-down is replaced while still running, and its end
    // must not be relayed. That is what the single count of the finish signal checks further down.
    manager->showCountDownWindow();
    QPointer<TCountDownWindow> first = manager->shareCountDown();
    ASSERT_TRUE(first);
    manager->showCountDownWindow();
    QPointer<TCountDownWindow> window = manager->shareCountDown();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return first.isNull(); })) << "the earlier one closed";
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    // A widget with this attribute reports itself visible without appearing on the screen, so
    // isVisible() alone would not prove that the user sees the count-down.
    EXPECT_FALSE(window->testAttribute(Qt::WA_DontShowOnScreen));
    EXPECT_EQ(window->geometry(), centredOnPrimary(window->size()));
    EXPECT_TRUE(excludedFromCapture(window));
    EXPECT_TRUE(showsText(window, KivoWordings::m_start_screen_sharing_now));

    // Nothing closes the window here; it runs to its end, removes itself and clears the manager's
    // pointer, so the close call that follows must cope with finding none.
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return window.isNull(); }));
    EXPECT_EQ(finished.count(), 1) << "only the running count-down reports its end";
    EXPECT_TRUE(manager->shareCountDown().isNull());
    manager->closeCountDownWindow();  // nothing left to close
}

TEST_F(DesktopViewManagerTest, TheLiveCountDownWaitsForItsSourceAndIsSkippedDuringTheOwnScreenShare) {
    // The skip depends on two facts together: the current share is a screen share, and its creator
    // ID equals the ID of the user's own member. Both are set up here as "me".
    auto self = QSharedPointer<TMemberModel>::create();
    self->setId("me");
    members.member = self;
    shareMgr.current = sorvel_test::makeShare(kShareContentScreen);
    shareMgr.current->setCreatorID("me");
    manager->onLiveCountdownBegin(5);
    EXPECT_TRUE(manager->liveCountDown().isNull()) << "the user is sharing the screen";

    // Only the creator changes, so the same call now opens the window. This ties the skip to the
    // user's own share and not to screen sharing in general.
    shareMgr.current->setCreatorID("someone-else");
    manager->onLiveCountdownBegin(5);
    QPointer<TCountDownWindow> first = manager->liveCountDown();
    ASSERT_TRUE(first);
    // A second begin replaces the running count-down, as with the share count-down. The first
    // window is watched through a guarded pointer because it may be deleted at any later pass.
    manager->onLiveCountdownBegin(4);
    QPointer<TCountDownWindow> live = manager->liveCountDown();
    ASSERT_TRUE(live);
    EXPECT_NE(live, first);
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return first.isNull(); }));
    EXPECT_EQ(live->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(showsText(live, KivoWordings::m_live_start_now));
    EXPECT_TRUE(excludedFromCapture(live));
    // A changed duration is applied to the open window. The same guarded pointer must still hold,
    // so the window is neither closed nor rebuilt.
    manager->onLiveCountdownDurationChanged(2);
    ASSERT_TRUE(live);
    // This count-down is ended from outside by its source, and the manager's pointer is cleared
    // before the call returns.
    manager->onLiveCountdownEnd();
    EXPECT_TRUE(manager->liveCountDown().isNull());
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return live.isNull(); }));
}

TEST_F(DesktopViewManagerTest, ATipDialogOpensOnThePrimaryScreenReplacesTheLastAndClosesOnConfirm) {
    // Without a screen the dialog falls back to the primary one. The confirm button is supplied by
    // the manager, as the caller passes only the text.
    manager->showDialog("the window is minimised", nullptr);
    QPointer<KivoTipDialog> first = manager->dialog();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->screen(), QGuiApplication::primaryScreen());
    EXPECT_EQ(first->text(), "the window is minimised");
    EXPECT_EQ(first->buttonList(), QStringList{KivoWordings::m_confirm});
    EXPECT_TRUE(first->isChecked()) << "its one button is drawn as the action asked for";
    EXPECT_TRUE(first->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(excludedFromCapture(first));

    manager->showDialog("second", QGuiApplication::primaryScreen());
    QPointer<KivoTipDialog> second = manager->dialog();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return first.isNull(); }));

    // The click goes through the dialog's own button and not through the manager, so the manager
    // has to notice the close. Its pointer is already null when click() returns, ahead of the
    // deletion.
    second->button(0)->click();
    EXPECT_TRUE(manager->dialog().isNull()) << "the pointer clears on the dialog's own close";
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return second.isNull(); }));
}

TEST_F(DesktopViewManagerTest, TheSpinnerIsABusyToolWindowCentredOnTheSharingScreenOutOfThePictureUntilClosed) {
    manager->showSpinner(KivoWordings::m_pending_stop_screen_share);
    QPointer<KivoIndicator> spinner = manager->spinner();
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isBusy());
    EXPECT_EQ(spinner->text(), KivoWordings::m_pending_stop_screen_share);
    // The notice itself lets the mouse through (Qt marks that in the flags).
    EXPECT_EQ(spinner->windowFlags() & ~Qt::WindowTransparentForInput,
              Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    EXPECT_EQ(spinner->geometry(), centredOnPrimary(spinner->size()));
    // Shown over what is shared while the share waits, it is never part of
    // the picture the viewers get (without a compositor it is black).
    EXPECT_TRUE(excludedFromCapture(spinner));

    // A new text means a new spinner: the earlier window is deleted, not relabelled, so callers
    // should not hold on to the old pointer.
    manager->showSpinner("again");
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return spinner.isNull(); }));
    spinner = manager->spinner();
    ASSERT_TRUE(spinner);
    manager->closeSpinner();
    EXPECT_TRUE(manager->spinner().isNull());
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return spinner.isNull(); }));
}

TEST_F(DesktopViewManagerTest, CloseAllViewClosesEveryWindowAndASecondCallFindsNothing) {
    manager->popuScreenBorderView();
    manager->popupWindowSharingBorderView(QRect(0, 0, 50, 50));
    manager->showCountDownWindow();
    manager->showDialog("tip", nullptr);
    manager->showSpinner("busy");
    // With no current share the live count-down cannot be taken for one during the user's own
    // screen share, so it opens and joins the windows to be closed.
    shareMgr.current.reset();
    manager->onLiveCountdownBegin(3);
    // Guarded copies are taken before closing, because the manager's own accessors give null
    // afterwards and could not show whether the windows were really deleted.
    QList<QPointer<QWidget>> windows{manager->screenBorder().data(), manager->windowBorder().data(),
                                     manager->shareCountDown().data(), manager->dialog().data(),
                                     manager->spinner().data(), manager->liveCountDown().data()};
    // Checks that each window did open; a null entry would otherwise count as closed in the wait
    // below.
    for (const QPointer<QWidget>& window : windows)
        ASSERT_TRUE(window);
    QSignalSpy finished(manager, &KivoDesktopViewManager::countDownFinish);

    manager->closeAllView();
    // The second call comes before the event loop has run, so windows closed by the first may
    // still await deletion. It has to work from the cleared pointers.
    manager->closeAllView();
    EXPECT_TRUE(kivo_testing::waitUntil([&] {
        return std::all_of(windows.begin(), windows.end(), [](const QPointer<QWidget>& w) { return w.isNull(); });
    }));
    EXPECT_EQ(finished.count(), 0) << "a closed count-down does not start the share";
}

// A room type and the exact calls expected for it; an empty list means that no member list is
// opened at all.
struct MemberListCase {
    int conferenceType;
    QStringList calls;
};

TEST_F(DesktopViewManagerTest, TheMemberListOpensOnTheSharingScreenByRoomType) {
    const QString screen = QGuiApplication::primaryScreen()->name();
    // Type 1 uses the meeting list, type 5 the large list, and type 3 reaches neither double. In a
    // recorded call the 1 is the wanted visibility and the last part is the name of the sharing
    // screen.
    const QList<MemberListCase> cases{
        {1, {"meeting:show:1:" + screen}},
        {5, {"large:show:1:" + screen}},
        {3, {}},
    };
    for (const MemberListCase& c : cases) {
        // Both list doubles write to the same record, so comparing it whole also catches the wrong
        // list being opened next to the right one.
        calls.clear();
        entrance.config.conferenceType = c.conferenceType;
        manager->showMemberListWindow(true);
        EXPECT_EQ(calls, c.calls) << "room type " << c.conferenceType;
    }
}

TEST_F(DesktopViewManagerTest, TheInviteWindowIsMarkedBeforeItIsShownAndHiddenWithTheToolBarPopUps) {
    // Marking comes before showing, so that the window is not in the shared picture even for its
    // first frame. The check below runs while it has not been shown yet.
    manager->addNeedFilterWindow();
    QWidget* window = invite.getView();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(excludedFromCapture(window));

    KivoCoreService::instance()->initRoomService();
    // Type 1 decides which member list is told to hide, here the meeting list.
    entrance.config.conferenceType = 1;
    window->show();
    manager->closeToolBarPopupWindow();
    EXPECT_FALSE(window->isVisible());
    // The member list gets its hide call although nothing opened it in this test; closing the
    // pop-ups does not depend on the list having been shown.
    EXPECT_EQ(calls, QStringList{"meeting:show:0:" + QGuiApplication::primaryScreen()->name()});
}

}  // namespace

namespace {

// The region overlay opened by the manager on the one offscreen screen, with
// the share's three actions as the state machine hands them over.
class DesktopRegionOverlayTest : public DesktopViewManagerTest {
  protected:
    void SetUp() override {
        DesktopViewManagerTest::SetUp();
        // The factory comes before the room service, and the assertion below confirms that a
        // current controller manager resulted. The overlay and the video strip tests rely on it.
        KivoRoomControllerManager::installFactory();
        KivoCoreService::instance()->initRoomService();
        ASSERT_NE(KivoRoomControllerManager::current(), nullptr);
        sharing.setData(1);
        // The actions stay owned by the fixture and the manager gets plain pointers, handed over
        // before an overlay opens so that its bar can attach them to its buttons. TearDown closes
        // the overlay while they are still alive.
        manager->setQuitScreenSharingAction(&quit);
        manager->setSharingScreenAction(&sharing);
        manager->setReadyShareAction(&ready);
    }
    void TearDown() override {
        // Taken before closing, since the manager drops its pointer then. If the test already
        // ended the overlay this is null and the wait succeeds at once.
        QPointer<KivoScreenshotView> overlay = manager->regionOverlay();
        manager->closeRegionScreenShowView();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return overlay.isNull(); }));
        // The active state is static and would carry over into the next test, whose overlay must
        // start from an inactive one.
        ASSERT_FALSE(KivoScreenshotView::isActive());
        DesktopViewManagerTest::TearDown();
    }
    // Opens through the manager and returns what it now holds, which may be null; the callers
    // assert on it before use.
    KivoScreenshotView* open() {
        manager->popupRegionScreenshotView();
        KivoScreenshotView* overlay = manager->regionOverlay();
        return overlay;
    }
    // Gives null when the overlay's tool bar is of another class. The overlay must not be null.
    static KivoScreenshotPublishToolBar* bar(KivoScreenshotView* overlay) {
        return qobject_cast<KivoScreenshotPublishToolBar*>(overlay->toolBar());
    }
    // Whether sharing is offered is shown by a stack of pages and not by an enabled flag: the
    // share button has to be the current page. With a region that is too small another page is on
    // top.
    static bool shareEnabled(KivoScreenshotView* overlay) {
        auto* area = bar(overlay)->findChild<QStackedLayout*>();
        return area->currentWidget() == bar(overlay)->findChild<KivoToolButton*>("share_button");
    }

    QAction quit{"quit"};
    QAction sharing{"sharing"};
    QAction ready{"ready"};
};

TEST_F(DesktopRegionOverlayTest, OpensOnceLiveAndTransparentWithItsBarOutOfThePicture) {
    // Started before the overlay opens, because the entry line of the first popup is counted as
    // well.
    LogCapture log;
    KivoScreenshotView* overlay = open();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isReady());
    ASSERT_NE(bar(overlay), nullptr);
    EXPECT_EQ(bar(overlay)->parentWidget(), overlay);
    EXPECT_TRUE(excludedFromCapture(overlay));
    // A fresh overlay has the ready action on its share button; the sharing action takes its place
    // only after a successful start.
    EXPECT_EQ(bar(overlay)->findChild<KivoToolButton*>("share_button")->attachedAction(), &ready);
    EXPECT_EQ(bar(overlay)->findChild<KivoToolButton*>("exit_button")->attachedAction(), &quit);

    manager->popupRegionScreenshotView();
    EXPECT_EQ(manager->regionOverlay(), overlay) << "an open overlay is kept";
    // Both calls are logged, also the one that finds an overlay already open, hence 2. The
    // expected text contains the method's signature, so a change to its name or parameters has to
    // be carried over here.
    EXPECT_EQ(log.count(LogChannel::kNotice, "[SharingScreen][void KivoDesktopViewManager::popupRegionScreenshotView()] entry"), 2);
}

// A region as the selector reports it, and whether the manager is expected to accept it for
// sharing.
struct RegionCase {
    QRect rect;
    bool shared;
};

TEST_F(DesktopRegionOverlayTest, ARegionIsSharedFrom300By170OnAndASmallerOneOnlyWarns) {
    KivoScreenshotView* overlay = open();
    ASSERT_NE(overlay, nullptr);
    QSignalSpy geometry(manager, &KivoDesktopViewManager::screenSharingRegionGeometryChanged);
    // The limits are inclusive and apply to each side alone: 300x170 passes, 299x400 fails by one
    // pixel of width and 400x169 by one pixel of height, however large the other side is.
    const QList<RegionCase> cases{
        {QRect(10, 20, 300, 170), true},
        {QRect(0, 0, 299, 400), false},
        {QRect(0, 0, 400, 169), false},
        {QRect(5, 5, 1024, 768), true},
    };
    for (const RegionCase& c : cases) {
        // A new capture per case keeps the warning of one region from being counted for the next.
        LogCapture log;
        geometry.clear();
        // Emitting the selector's signal directly feeds exact sizes to the manager, without the
        // size limit that dragging applies.
        emit overlay->selectorChange(c.rect);
        EXPECT_EQ(shareEnabled(overlay), c.shared) << c.rect.width() << "x" << c.rect.height();
        if (c.shared) {
            ASSERT_EQ(geometry.count(), 1);
            EXPECT_EQ(geometry.at(0).at(0).toRect(), c.rect);
            EXPECT_TRUE(log.lines(LogChannel::kWarn).empty());
        } else {
            EXPECT_EQ(geometry.count(), 0);
            // The warning names the refused size, for example "size: (299 * 400)", and is expected
            // exactly once while no geometry is passed on.
            const std::string warning = QStringLiteral("[selectorChange], selected region is too small, size: (%1 * %2)")
                                            .arg(c.rect.width())
                                            .arg(c.rect.height())
                                            .toStdString();
            EXPECT_EQ(log.count(LogChannel::kWarn, warning), 1);
        }
    }
}

// A rectangle dragged on the overlay, outside the preset selection and in
// either direction, becomes the region; a click without a drag keeps the
// selection, and a drag smaller than the least region keeps that size.
TEST_F(DesktopRegionOverlayTest, ADraggedRectangleBecomesTheRegion) {
    KivoScreenshotView* overlay = open();
    ASSERT_NE(overlay, nullptr);
    KivoScreenshotSelector* selector = overlay->selectorWidget();
    ASSERT_NE(selector, nullptr);
    // The selector must be on show before mouse events are sent, or the first drag would act on an
    // overlay that has not settled.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return selector->isVisible(); }));
    // Builds events the way Qt delivers them: a move names no button of its own but carries the
    // held one, and a release no longer lists a held button. They go straight to the overlay, so
    // neither the pointer nor a window manager plays a part.
    const auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, overlay->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                          held, Qt::NoModifier);
        QCoreApplication::sendEvent(overlay, &event);
    };
    // Two moves, over the midpoint, make this a real drag in steps and not a jump from press to
    // release.
    const auto drag = [&](QPoint from, QPoint to) {
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseMove, (from + to) / 2);
        mouse(QEvent::MouseMove, to);
        mouse(QEvent::MouseButtonRelease, to);
    };
    // The selector's geometry is in the overlay's coordinates while the manager reports screen
    // coordinates; this offset converts between them.
    const QPoint origin = overlay->mapToGlobal(QPoint(0, 0));
    // The drags reach to (780, 590), so a smaller overlay would clip them and spoil the expected
    // rectangles.
    ASSERT_GE(overlay->width(), 800);
    ASSERT_GE(overlay->height(), 600);
    // Dragging from (780, 590) to (380, 300) gives the normalised rectangle at (380, 300) of
    // 400x290. The tiny drag covers 20x10 and is raised to 322x182 from its top-left corner. The
    // order matters: each press falls outside the selection left by the case before it.
    const struct {
        const char* name;
        QPoint from;
        QPoint to;
        QRect selection;  // in the overlay's coordinates, rim included
    } cases[] = {
        {"down and right", QPoint(20, 30), QPoint(520, 380), QRect(20, 30, 500, 350)},
        {"up and left", QPoint(780, 590), QPoint(380, 300), QRect(380, 300, 400, 290)},
        {"tiny", QPoint(40, 40), QPoint(60, 50), QRect(40, 40, 322, 182)},
    };
    QSignalSpy geometry(manager, &KivoDesktopViewManager::screenSharingRegionGeometryChanged);
    for (const auto& c : cases) {
        geometry.clear();
        drag(c.from, c.to);
        EXPECT_EQ(selector->geometry(), c.selection)
            << c.name << ": " << selector->x() << "," << selector->y() << " " << selector->width() << "x"
            << selector->height();
        // One report per drag, although it consists of a press, two moves and a release.
        ASSERT_EQ(geometry.count(), 1) << c.name;
        // The rim of one pixel is not part of the shared region. The first case selects (20, 30)
        // 500x350, so (21, 31) 498x348 is reported, moved by the overlay's origin; the tiny one
        // reports 320x180, which is above the least size for sharing.
        EXPECT_EQ(geometry.at(0).at(0).toRect(), c.selection.adjusted(1, 1, -1, -1).translated(origin))
            << c.name;
        // The bar follows the new region.
        const QRect highlight = selector->highlightRect();
        const QRect placed = bar(overlay)->geometry();
        // The bar may stand below or above the region. QRect::bottom() is the last row inside, so
        // a highlight ending at row 100 puts the bar's top at 110, and one starting at row 301
        // puts the bar's bottom at 290.
        EXPECT_TRUE(placed.top() == highlight.bottom() + 10 || placed.bottom() == highlight.top() - 11)
            << c.name << ": bar at " << placed.top();
    }

    sorvel_test::keepShot(overlay->grab().toImage(), QStringLiteral("region_dragged.png"));

    // A click outside it, or a drag with the right button, draws nothing and
    // reports nothing.
    const QRect kept = selector->geometry();
    geometry.clear();
    mouse(QEvent::MouseButtonPress, QPoint(700, 100));
    mouse(QEvent::MouseButtonRelease, QPoint(700, 100));
    mouse(QEvent::MouseButtonPress, QPoint(700, 100), Qt::RightButton);
    mouse(QEvent::MouseMove, QPoint(500, 300), Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, QPoint(500, 300), Qt::RightButton);
    EXPECT_EQ(selector->geometry(), kept);
    EXPECT_EQ(geometry.count(), 0);
}

TEST_F(DesktopRegionOverlayTest, AFinishedOverlayIsDestroyedThenEscapeZeroFollows) {
    KivoScreenshotView* overlay = open();
    ASSERT_NE(overlay, nullptr);
    // The plain pointer is used up to exit(); after that the overlay may be deleted at any time
    // and only the guard may be read.
    QPointer<KivoScreenshotView> guard(overlay);
    QSignalSpy escape(manager, &KivoDesktopViewManager::screenshotViewEscapeHotKeyRequested);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent() delivers before it returns, so the count can be checked without waiting.
    QApplication::sendEvent(overlay, &press);
    ASSERT_EQ(escape.count(), 1);
    EXPECT_GT(escape.at(0).at(0).toULongLong(), 0u) << "the press number passed on";

    overlay->exit();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return escape.count() == 2; }));
    // The signal carries two meanings: a number above zero is a press of Escape, zero says that
    // the overlay has ended. Listeners must tell them apart by the value.
    EXPECT_EQ(escape.at(1).at(0).toULongLong(), 0u);
    EXPECT_TRUE(manager->regionOverlay().isNull());
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return guard.isNull(); }));
}

TEST_F(DesktopRegionOverlayTest, AChangeInTheNumberOfScreensClosesTheOverlayInTheNextPass) {
    QPointer<KivoScreenshotView> overlay = open();
    ASSERT_TRUE(overlay);
    // No screen really goes away; the signal is raised by hand with a null screen, so slots
    // connected to it must not use the pointer. The overlay has to survive the emission itself and
    // close in a later pass.
    emit qGuiApp->screenRemoved(nullptr);
    EXPECT_TRUE(overlay && overlay->isVisible()) << "queued: nothing happens inside the signal";
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return overlay.isNull(); }));
    EXPECT_FALSE(KivoScreenshotView::isActive());
}

TEST_F(DesktopRegionOverlayTest, AFailedStartShowsItsNoticeAndASucceededOneMakesTheButtonStopTheShare) {
    KivoScreenshotView* overlay = open();
    ASSERT_NE(overlay, nullptr);
    KivoToolButton* share = bar(overlay)->findChild<KivoToolButton*>("share_button");
    {
        LogCapture log;
        // Any code but zero counts as a failed start: it is logged, the notice is put over the
        // selection and the button keeps the ready action, so the user can try again.
        manager->putRegionScreenshotViewEffect(5);
        EXPECT_EQ(log.count(LogChannel::kError, "failure to start screen sharing, error code: 5"), 1);
        QWidget* selector = overlay->selectorWidget();
        ASSERT_NE(selector, nullptr);
        // An empty wording would make the text comparison below pass on an empty notice.
        ASSERT_FALSE(KivoWordings::m_screen_sharing_failure.isEmpty());
        auto* notice = overlay->findChild<QLabel*>("text_hud");
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->text(), KivoWordings::m_screen_sharing_failure);
        EXPECT_EQ(notice->parentWidget(), selector) << "the notice lies over the selection";
        EXPECT_EQ(share->attachedAction(), &ready);
    }
    // Zero is success. From now on the same button triggers the sharing action, which stops the
    // share.
    manager->putRegionScreenshotViewEffect(0);
    EXPECT_EQ(share->attachedAction(), &sharing);
}

TEST_F(DesktopRegionOverlayTest, AFailedStopKeepsTheOverlayWithTheFailureAndASucceededOneEndsIt) {
    QPointer<KivoScreenshotView> overlay = open();
    ASSERT_TRUE(overlay);
    manager->dismissRegionScreenshotView(7);
    // A second failure with another code shows that the label is reused: one label remains and its
    // text ends in "(8)", not "(7)".
    manager->dismissRegionScreenshotView(8);
    const QList<QLabel*> labels = overlay->findChildren<QLabel*>("errorLabel");
    ASSERT_EQ(labels.size(), 1) << "one label, refilled";
    EXPECT_EQ(labels.first()->text(),
              " " + QStringLiteral("%1(%2)").arg(KivoWordings::m_screen_sharing_interpreted).arg(8));
    EXPECT_TRUE(labels.first()->isHidden()) << "the overlay shows no extra widgets";
    EXPECT_TRUE(overlay->isVisible());

    QSignalSpy escape(manager, &KivoDesktopViewManager::screenshotViewEscapeHotKeyRequested);
    // Zero means that the share has stopped, so the overlay ends, and its end is announced by one
    // escape signal as after a finished overlay.
    manager->dismissRegionScreenshotView(0);
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return overlay.isNull(); }));
    EXPECT_EQ(escape.count(), 1);
}

TEST_F(DesktopRegionOverlayTest, ALostConnectionMasksTheShareButtonAndDisablesTheVideoStrip) {
    KivoScreenshotView* overlay = open();
    ASSERT_NE(overlay, nullptr);
    KivoToolButton* share = bar(overlay)->findChild<KivoToolButton*>("share_button");
    // Losing the connection with no video strip around must not create one. The query with false
    // only looks up a controller that exists already.
    manager->setNetworkDisconnect(true);
    EXPECT_EQ(KivoRoomControllerManager::current()->query<KivoDesktopVideoController>(false), nullptr)
        << "no strip is made for it";
    manager->setNetworkDisconnect(false);
    manager->showDesktopVideoWidget();
    auto* videos = KivoRoomControllerManager::current()->query<KivoDesktopVideoController>(false);
    ASSERT_NE(videos, nullptr) << "made on demand";
    // Guarded, because closing all views may either delete the strip or merely hide it; the wait
    // at the end accepts both.
    QPointer<QWidget> strip = videos->mainView(false);
    ASSERT_TRUE(strip);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_FALSE(strip->testAttribute(Qt::WA_DontShowOnScreen));

    // The share button is masked instead of disabled, so a click on it can still be answered,
    // while the strip is disabled as a whole. Reconnecting has to undo both.
    manager->setNetworkDisconnect(true);
    EXPECT_TRUE(share->isMaskEnabled());
    EXPECT_FALSE(strip->isEnabled());
    manager->setNetworkDisconnect(false);
    EXPECT_FALSE(share->isMaskEnabled());
    EXPECT_TRUE(strip->isEnabled());

    manager->closeAllView();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return strip.isNull() || !strip->isVisible(); }));
}

}  // namespace

namespace {

// The floating tool bar's buttons, each pressed once with its checked state,
// against the managers they reach.
class DesktopToolBarButtonsTest : public DesktopViewManagerTest {
  protected:
    void SetUp() override {
        DesktopViewManagerTest::SetUp();
        meeting.addInterface("Sorvel.ITChatPopupUIMgr", &chat);
        meeting.addInterface("Sorvel.ITBottomToolbarUIMgr", &bottom);
        meeting.addInterface("Sorvel.ITSelfAVMgr", &av);
        meeting.addInterface("Sorvel.ITMemberOnStageMgr", &stage);
        // The record button is known to the bottom tool bar's double, which is how its click is
        // passed on there instead of being handled by the manager.
        bottom.addButton("record");
        // The ID and the name appear together in the leave request as "u7/Ada", so both have to be
        // set on the member.
        auto self = QSharedPointer<TMemberModel>::create();
        self->setId("u7");
        self->setName("Ada");
        members.member = self;
        entrance.config.conferenceType = 1;
    }
    // Chat and bottom bar write into the fixture's shared call list; the audio and video double
    // and the stage double keep records of their own, which the cases compare separately.
    sorvel_test::ChatPopupDouble chat{calls};
    sorvel_test::BottomButtonsDouble bottom{calls};
    sorvel_test::FakeSelfAVMgr av;
    sorvel_test::FakeMemberOnStageMgr stage;
};

// One press of a button and everything it may cause. Fields left empty are compared too, so a
// button that reaches a second manager fails its case.
struct ToolCase {
    QString tool;
    bool checked;
    QStringList calls;
    QStringList avCalls;
    QStringList stageCalls;
    int stopRequests;
};

TEST_F(DesktopToolBarButtonsTest, EachButtonReachesItsManagerAndUnknownOnesDoNothing) {
    const QString screen = QGuiApplication::primaryScreen()->name();
    // The checked state matters for talk, member, camera and microphone, where it becomes show or
    // hide, on or off. Stop and leave both ask for the conference's end, whichever state they come
    // with. The toolbox and an empty name cause nothing.
    const QList<ToolCase> cases{
        {"talk", true, {"chat:show"}, {}, {}, 0},
        {"talk", false, {"chat:hide"}, {}, {}, 0},
        {"member", true, {"meeting:show:1:" + screen}, {}, {}, 0},
        {"member", false, {"meeting:show:0:" + screen}, {}, {}, 0},
        {"stop_conference", false, {}, {}, {}, 1},
        {"leave_conference", true, {}, {}, {}, 1},
        {"record", false, {"bottom:clicked:record"}, {}, {}, 0},
        {"quit_join_live", false, {}, {}, {"u7/Ada"}, 0},
        {"camera_device", true, {}, {"camera:1"}, {}, 0},
        {"microphone_device", false, {}, {"microphone:0"}, {}, 0},
        {"room_more_toolbox", true, {}, {}, {}, 0},
        {"", true, {}, {}, {}, 0},
    };
    for (const ToolCase& c : cases) {
        calls.clear();
        av.calls.clear();
        stage.leaveCalls.clear();
        // Made anew for each case, so the count starts at zero and belongs to this press alone.
        QSignalSpy stops(manager, &KivoDesktopViewManager::requestStopConference);
        manager->onDesktopToolBarTriggered(c.tool, c.checked);
        EXPECT_EQ(calls, c.calls) << c.tool.toStdString();
        EXPECT_EQ(av.calls, c.avCalls) << c.tool.toStdString();
        EXPECT_EQ(stage.leaveCalls, c.stageCalls) << c.tool.toStdString();
        EXPECT_EQ(stops.count(), c.stopRequests) << c.tool.toStdString();
    }
}

// The chat the bar opened goes at the share's end, once; a chat the room
// window shows (before a later share) is left to the room.
TEST_F(DesktopToolBarButtonsTest, TheShareTakesTheChatItsBarOpenedNotTheRooms) {
    KivoCoreService::instance()->initRoomService();
    // Opening the chat from the bar is what the manager remembers; the list is cleared next so
    // that only the closing calls are looked at.
    manager->onDesktopToolBarTriggered("talk", true);
    calls.clear();
    manager->closeChatOpenedFromBar();
    EXPECT_TRUE(calls.contains("chat:hide")) << calls.join(",").toStdString();
    EXPECT_FALSE(chat.shown);

    // The room shows the chat by itself. The opening from the bar was used up by the first close,
    // so a second close must leave this chat alone.
    chat.showView();
    calls.clear();
    manager->closeChatOpenedFromBar();
    EXPECT_FALSE(calls.contains("chat:hide")) << calls.join(",").toStdString();
    EXPECT_TRUE(chat.shown);

    // Closing the chat from the bar also ends the manager's claim on it. Without that, the chat
    // the room opens next would be hidden when the share ends.
    manager->onDesktopToolBarTriggered("talk", true);
    manager->onDesktopToolBarTriggered("talk", false);
    chat.showView();
    calls.clear();
    manager->closeChatOpenedFromBar();
    EXPECT_FALSE(calls.contains("chat:hide")) << "closed from the bar, then opened by the room";
}

TEST_F(DesktopToolBarButtonsTest, TheSettingsButtonOpensTheSettingsWindow) {
    sorvel_test::EntryNeighboursRecorder neighbours;
    installed_neighbours::install(&neighbours);
    manager->onDesktopToolBarTriggered("room_more_settings", false);
    // The recorder is a local object, so it is taken out again before the test leaves and before
    // anything is asserted on it.
    installed_neighbours::uninstall(&neighbours);
    EXPECT_EQ(neighbours.calls, QStringList{"showSettingsView"});
}

TEST_F(DesktopToolBarButtonsTest, TheInviteButtonShowsTheInviteWindowOutOfThePicture) {
    // The button's path has to mark the window as well as show it; no earlier call has marked it
    // in this test.
    manager->onDesktopToolBarTriggered("invite", false);
    QWidget* window = invite.getView();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(excludedFromCapture(window));
}

}  // namespace

namespace {

// The desktop windows as a user sees them, in the table's own texts.
class DesktopViewLookTest : public ::testing::TestWithParam<const char*> {
  protected:
    // The wordings are in place before any window is built, because the windows take their texts
    // when they are created.
    void SetUp() override { ASSERT_TRUE(wordings.loaded()); }
    sorvel_test::LanguageWordings wordings{GetParam()};
};

// Pixels inside `area` far from the colour at its top-left corner.
int inkPixels(const QImage& image, const QRect& area) {
    // The top-left pixel stands for the background, so the area must begin on bare ground and lie
    // within the image. Lightness runs from 0 to 255: on white, a pixel of 194 counts as ink and
    // one of 195 does not.
    const QColor background = image.pixelColor(area.topLeft());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qAbs(image.pixelColor(x, y).lightness() - background.lightness()) > 60)
                ++count;
        }
    }
    return count;
}

TEST_P(DesktopViewLookTest, TheTipDialogAndTheSpinnerShowTheirWholeTexts) {
    // Built without the in-meeting context, so the dialog and the spinner must open without any of
    // its interfaces. The local manager closes them when the test ends.
    KivoDesktopViewManager manager;
    const QString folder = QCoreApplication::applicationDirPath() + "/pictures/";
    QDir().mkpath(folder);

    manager.showDialog(KivoWordings::m_share_window_is_minimized, nullptr);
    KivoTipDialog* dialog = manager.dialog();
    ASSERT_NE(dialog, nullptr);
    // Pending layout and show events have to run first, or the picture and the sizes compared
    // below would be those of an unfinished window.
    kivo_testing::drainEvents();
    const QImage dialogPicture = dialog->grab().toImage();
    dialogPicture.save(folder + QStringLiteral("desktop_tip_dialog_%1.png").arg(GetParam()));
    auto* text = dialog->findChild<QLabel*>("text_label");
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->text().isEmpty());
    // A wrapped text needs more height the narrower its label is; the height is checked for the
    // width the label really got, since the languages break into lines differently.
    EXPECT_GE(text->height(), text->heightForWidth(text->width())) << "no line cut off";
    // The label's geometry is relative to its parent, so it is moved by the parent's position to
    // match the picture. This holds while the parent sits directly in the dialog.
    EXPECT_GT(inkPixels(dialogPicture, text->geometry().translated(text->parentWidget()->pos())), 20);
    QAbstractButton* confirm = dialog->button(0);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), KivoWordings::m_confirm);
    EXPECT_GE(confirm->width(), confirm->fontMetrics().horizontalAdvance(confirm->text()));
    const QRect button = confirm->geometry().translated(confirm->parentWidget()->pos());
    // Compares a pixel just inside the button's left edge with the dialog's ground at the same
    // picture's left side. For a button 100 wide the centre is at left + 49, and 49 - (50 - 3)
    // gives left + 2, clear of the caption.
    EXPECT_NE(dialogPicture.pixelColor(button.center() - QPoint(button.width() / 2 - 3, 0)),
              dialogPicture.pixelColor(2, dialogPicture.height() / 2))
        << "the confirm button is drawn as the dialog's action";

    manager.showSpinner(KivoWordings::m_pending_stop_screen_share);
    KivoIndicator* spinner = manager.spinner();
    ASSERT_NE(spinner, nullptr);
    kivo_testing::drainEvents();
    const QImage spinnerPicture = spinner->grab().toImage();
    spinnerPicture.save(folder + QStringLiteral("desktop_spinner_%1.png").arg(GetParam()));
    EXPECT_GE(spinner->width(), spinner->fontMetrics().horizontalAdvance(spinner->text()) + 20);
    // Only the right two thirds are counted, so that ink in the left third cannot pass for the
    // text.
    EXPECT_GT(inkPixels(spinnerPicture, QRect(QPoint(spinner->width() / 3, 0), spinner->rect().bottomRight())), 20);
}

// Each language runs the whole test and leaves its own pictures, as the parameter is also part of
// the file names.
INSTANTIATE_TEST_SUITE_P(Languages, DesktopViewLookTest, ::testing::Values("en", "zh_CN"));

}  // namespace

namespace {

// The picker over the real picker controller and capture service, on the
// capture stand-in's scripted desktop of one screen and one window.
class DesktopPickerTest : public DesktopViewManagerTest {
  protected:
    void SetUp() override {
        DesktopViewManagerTest::SetUp();
        KivoRoomControllerManager::installFactory();
        KivoCoreService::instance()->initRoomService();
        // The real capture service is registered with the application services, where the picker
        // looks for it; the room event then tells it that the room has been entered.
        services.addInterface("Sorvel.ITScreenCaptureService", &capture);
        sorvel_test::InRoomFixture::postRoomEvent(&capture, TInRoomEvent::kEnterRoomResult);
        const kivo_screencapture_fake_window windows[] = {
            {0x1001, "Editor", {100, 80, 420, 320}, true, true},
        };
        kivo_screencapture_fake_script_desktop(1, windows, 1);
    }
    void TearDown() override {
        // The picker is closed and its deletion run while the capture service is still registered.
        // The service is a member of this fixture, so its entry has to be removed before the
        // fixture is destroyed.
        manager->closeThumbNailWindow();
        kivo_testing::drainEvents();
        DesktopViewManagerTest::TearDown();
        services.removeInterface("Sorvel.ITScreenCaptureService");
    }
    // Only looks the controller up, so it is null until the manager has opened the picker once.
    // targetId() uses the result unchecked and must be called after that.
    static KivoShareThumbnailController* controller() {
        return KivoRoomControllerManager::current()->query<KivoShareThumbnailController>(false);
    }
    // The listed target that is a whole screen, or a window (the region
    // entry, ID 0, is neither).
    static qint64 targetId(bool screen) {
        for (const QVariantMap& item : controller()->windowInfoList()) {
            const qint64 id = item.value("thumbnail_id").toLongLong();
            // For a screen ID 0 is accepted, for a window it is skipped as the region entry. Zero
            // therefore cannot mean "not found", which is why -1 is returned and callers test for
            // at least 0.
            if (item.value("isScreen").toBool() == screen && (screen || id != 0))
                return id;
        }
        return -1;
    }

    sorvel::services::TScreenCaptureService capture;
};

TEST_F(DesktopPickerTest, ThreeOpeningsAndOnePickReportTheChoiceOnce) {
    QSignalSpy finished(manager, &KivoDesktopViewManager::thumbnailSelectFinished);
    QSignalSpy cancelled(manager, &KivoDesktopViewManager::thumbnailSelectCancel);
    // Opening again without closing must not connect the controller's signals again; otherwise the
    // one pick below would be reported three times.
    for (int i = 0; i < 3; ++i)
        manager->showThumbNailWindow(false);
    ASSERT_NE(controller(), nullptr) << "made on demand";
    KivoShareThumbnailNSWindow* picker = controller()->thumbnailWindow();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    const qint64 window = targetId(false);
    ASSERT_GE(window, 0);

    controller()->onShareScreenBtnClick(window);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), 3) << "a window";
    EXPECT_EQ(finished.at(0).at(1).toMap().value("window_title").toString(), "Editor");
    // Repeats the controller's start signal by hand after the choice was made; the manager has to
    // ignore it until the picker is opened again.
    emit controller()->shareScreenStart(3, {{"id", window}});
    EXPECT_EQ(finished.count(), 1) << "a choice is reported once per opening";
    EXPECT_EQ(cancelled.count(), 0);

    emit controller()->cancelRequest();
    emit controller()->cancelRequest();
    EXPECT_EQ(cancelled.count(), 1) << "the cancel of the last opening, once";
}

TEST_F(DesktopPickerTest, SwitchingPreselectsTheTargetAndACancelOnlyClosesThePicker) {
    manager->showThumbNailWindow(false);
    ASSERT_NE(controller(), nullptr);
    const qint64 window = targetId(false);
    ASSERT_GE(window, 0);
    // The getter stands for the running share and names the window as its target; switching reads
    // the ID from it to select that entry in the list.
    manager->setCurrentShareInfoGetter([window] { return QVariantMap{{"id", window}}; });
    QSignalSpy cancelled(manager, &KivoDesktopViewManager::thumbnailSelectCancel);
    QSignalSpy privacy(manager, &KivoDesktopViewManager::sharingPrivacyRequest);

    manager->showThumbNailWindow(true);
    QPointer<KivoShareThumbnailNSWindow> picker = controller()->thumbnailWindow();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->selectedId(), window);
    emit controller()->privacyRequest(true);
    ASSERT_EQ(privacy.count(), 1);
    EXPECT_TRUE(privacy.at(0).at(0).toBool());

    // While switching, a cancel means that the present share stays, so the picker closes but the
    // cancel is not passed on. In the first opening of a share it would be.
    emit controller()->cancelRequest();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return picker.isNull() || !picker->isVisible(); }));
    EXPECT_EQ(cancelled.count(), 0) << "the running share goes on";
}

TEST_F(DesktopPickerTest, TheToolBarsShareButtonOpensThePickerToSwitchAndCloseAllViewClosesIt) {
    manager->setCurrentShareInfoGetter([] { return QVariantMap{{"id", 0}}; });
    manager->onDesktopToolBarTriggered("screen_share", false);
    ASSERT_NE(controller(), nullptr);
    QPointer<KivoShareThumbnailNSWindow> picker = controller()->thumbnailWindow();
    ASSERT_TRUE(picker);
    QSignalSpy cancelled(manager, &KivoDesktopViewManager::thumbnailSelectCancel);
    // Closing by the manager takes another path than the user's cancel, and listeners must not
    // hear of it.
    manager->closeAllView();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return picker.isNull() || !picker->isVisible(); }));
    EXPECT_EQ(cancelled.count(), 0) << "closing is no cancel";
}

}  // namespace

namespace {

// The floating tool bar over the real tool bar manager in a meeting room.
class DesktopFloatingToolBarTest : public DesktopViewManagerTest {
  protected:
    void SetUp() override {
        DesktopViewManagerTest::SetUp();
        // Toasts would otherwise vanish by themselves before they are read. The duration is
        // static, so TearDown puts the default back for later tests.
        KivoIndicatorWrapper::setTextHUDDuration(60000);
        entrance.config.conferenceType = RoomConfig::kConferenceTypeMeeting;
        meeting.addInterface("Sorvel.ITScreenShareToolbarMgr", &toolBars);
        meeting.addInterface("Sorvel.ITSelfAVMgr", &av);
        // Grants the right to switch on the own camera, so that a click on the camera button gets
        // as far as the audio and video double.
        authority.granted = {ITAuthorityMgr::kAuthorityOpenSelfCamera};
        meeting.addInterface("Sorvel.ITAuthorityMgr", &authority);
        members.member = QSharedPointer<TMemberModel>::create();
        members.member->setId("me");
        // The tool bar manager gets its room event only after the interfaces and the user's member
        // are in place.
        sorvel_test::InRoomFixture::postRoomEvent(&toolBars, TInRoomEvent::kEnterRoomResult);
        manager->setSharingScreenAction(&stop);
        manager->setReadyShareAction(&ready);
    }
    void TearDown() override {
        manager->closeDesktopToolBar();
        kivo_testing::drainEvents();
        KivoIndicatorWrapper::setTextHUDDuration(KivoIndicatorWrapper::kDefaultDurationMs);
        DesktopViewManagerTest::TearDown();
    }
    // Null when no bar is open or the bar has no such button, so callers assert before clicking.
    QToolButton* tool(const char* name) const {
        return toolBars.toolBar() ? toolBars.toolBar()->toCentralToolButton(name) : nullptr;
    }
    // Collects the notices by object name at any depth below the bar; without a bar the list is
    // empty.
    QStringList toasts() const {
        QStringList texts;
        if (toolBars.toolBar()) {
            for (QLabel* label : toolBars.toolBar()->findChildren<QLabel*>("text_hud"))
                texts << label->text();
        }
        return texts;
    }

    QAction stop{"stop"};
    QAction ready{"ready"};
    sorvel_test::FakeAuthorityMgr authority;
    sorvel::inroom::mgr::TScreenShareToolBarMgr toolBars;
    sorvel_test::FakeSelfAVMgr av;
};

TEST_F(DesktopFloatingToolBarTest, ShownTwiceTheBarsButtonsStillReachTheManagerOnce) {
    manager->showDesktopToolBar();
    manager->showDesktopToolBar();
    QPointer<sorvel::inroom::ui::TScreenShareToolBar> bar = toolBars.toolBar();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(excludedFromCapture(bar));
    QToolButton* camera = tool("camera_device");
    ASSERT_NE(camera, nullptr);
    // Counts at the bar's manager, the double counts at the far end. Together they show where a
    // doubled click would come from: the bar relaying twice or the view manager being connected
    // twice.
    QSignalSpy triggers(&toolBars, &sorvel::inroom::mgr::TScreenShareToolBarMgr::toolbarTriggered);
    camera->click();
    ASSERT_EQ(triggers.count(), 1) << "the bar relays the click once";
    EXPECT_EQ(av.calls.size(), 1) << av.calls.join(",").toStdString();
}

// The bar's member button says whether the free member list shows, and the
// list it opens stands below the bar.
TEST_F(DesktopFloatingToolBarTest, TheMemberButtonFollowsTheListAndTheListOpensBelowTheBar) {
    QWidget list;
    list.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    list.resize(380, 450);
    meetingList.list = &list;
    for (const bool shown : {true, false}) {
        list.setVisible(shown);
        // Showing the bar again, though it is already open, is what brings the member button in
        // line with the list's present state.
        manager->showDesktopToolBar();
        QToolButton* member = tool("member");
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->isChecked(), shown);
    }
    // The docked list is visible along with its parent but is not a window of its own, so
    // visibility alone does not check the button.
    QWidget room;
    QWidget docked(&room);
    room.show();
    meetingList.list = &docked;
    manager->showDesktopToolBar();
    EXPECT_FALSE(tool("member")->isChecked()) << "a list docked in the room window is the room's";

    meetingList.list = &list;
    calls.clear();
    manager->showMemberListWindow(true);
    const QRect bar = toolBars.toolBarGeometry();
    ASSERT_FALSE(bar.isEmpty());
    // Centred below the bar: with a bar at x 100 that is 780 wide, the list of 380 starts at 100 +
    // 200 = 300. As bottom() is the bar's last row, adding 11 leaves 10 free rows between them.
    const QPoint below(bar.left() + (bar.width() - 380) / 2, bar.bottom() + 11);
    EXPECT_EQ(calls, QStringList{QStringLiteral("meeting:show_at:%1,%2").arg(below.x()).arg(below.y())});
    // The lists are locals of this test, so the double must let go of them before TearDown closes
    // the bar and asks for the member list again.
    meetingList.list = nullptr;
}

TEST_F(DesktopFloatingToolBarTest, ACameraThatCannotBeSwitchedEndsUnchecked) {
    manager->showDesktopToolBar();
    QToolButton* camera = tool("camera_device");
    ASSERT_NE(camera, nullptr);
    ASSERT_FALSE(camera->isChecked());
    av.accept = false;
    // The click checks the button first and then asks for the camera. When the request is refused
    // the button must be set back, or it would show a camera that is not on.
    camera->click();
    EXPECT_EQ(av.calls, QStringList{"camera:1"});
    EXPECT_FALSE(camera->isChecked());
    av.accept = true;
    camera->click();
    EXPECT_TRUE(camera->isChecked());
}

TEST_F(DesktopFloatingToolBarTest, TipsAndAMaskedRegionShareGoToTheBarAndClosingTakesItsPopUps) {
    KivoRoomControllerManager::installFactory();
    KivoCoreService::instance()->initRoomService();
    manager->showDesktopToolBar();
    manager->poputToast("one");
    manager->showTip("two");
    EXPECT_EQ(toasts(), QStringList({"one", "two"}));

    manager->popupRegionScreenshotView();
    QPointer<KivoScreenshotView> overlay = manager->regionOverlay();
    ASSERT_TRUE(overlay);
    // A region of 400x300 is large enough to bring up the share button, which the mask lies on.
    emit overlay->selectorChange(QRect(0, 0, 400, 300));
    manager->setNetworkDisconnect(true);
    auto* share = overlay->findChild<KivoToolButton*>("share_button");
    ASSERT_NE(share, nullptr);
    QSignalSpy masked(qobject_cast<KivoScreenshotPublishToolBar*>(overlay->toolBar()),
                      &KivoScreenshotPublishToolBar::shareButtonMaskClicked);
    auto* mask = share->findChild<QPushButton*>("mask_button");
    ASSERT_NE(mask, nullptr);
    // The mask takes the click instead of the button, so no share is started; the failure notice
    // appears on the floating bar.
    mask->click();
    ASSERT_EQ(masked.count(), 1);
    EXPECT_TRUE(toasts().contains(KivoWordings::m_operator_failure));
    manager->closeRegionScreenShowView();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return overlay.isNull(); }));

    QWidget* invitation = invite.createView();
    invitation->show();
    calls.clear();
    // Fetched before closing, since the tool bar manager may no longer give the bar out
    // afterwards.
    QPointer<sorvel::inroom::ui::TScreenShareToolBar> bar = toolBars.toolBar();
    manager->closeDesktopToolBar();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return bar.isNull(); }));
    EXPECT_FALSE(invitation->isVisible());
    // Closing the bar hides the invite window and sends the member list one hide call, with
    // nothing else in the record.
    EXPECT_EQ(calls, QStringList{"meeting:show:0:" + QGuiApplication::primaryScreen()->name()});
}

}  // namespace
