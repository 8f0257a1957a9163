// The top toolbar manager over the real top toolbar: one toolbar per type,
// the multi-screen and layout-sync state it keeps on them, and the
// toolbars' requests (full screen with its one-time tip, leave, class
// start); the toolbar control buttons manager answering nothing.
#include <gtest/gtest.h>

#include <memory>

#include <QPointer>
#include <QSignalSpy>

#include "common/wordings/kivo_wordings.h"
#include "managers/in_room/ui/toolbar/t_toolbar_ctrl_buttons_ui_mgr.h"
#include "managers/in_room/ui/toolbar/t_top_toolbar_ui_mgr.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/in_room_fixture.h"
#include "support/room_dialogs_double.h"
#include "support/service_doubles.h"
#include "support/tooltips_double.h"
#include "testing/qt_wait.h"
#include "ui/in_room/top_toolbar/pagination/t_courseware_pagination_model.h"
#include "ui/in_room/top_toolbar/t_room_layout_auto_sync_page.h"
#include "ui/in_room/top_toolbar/t_room_layout_select_page.h"
#include "ui/in_room/top_toolbar/t_top_toolbar.h"

namespace {

using sorvel::inroom::mgr::TToolbarCtrlButtonsUIMgr;
using sorvel::inroom::mgr::TTopToolbarUIMgr;
using sorvel::inroom::ui::TTopToolbar;
using sorvel_test::InRoomFixture;

constexpr auto kVideo = ITTopToolbarUIMgr::kTopToolbarVideo;
constexpr auto kSharing = ITTopToolbarUIMgr::kTopToolbarSharing;

// The layout chooser offers its sync row only on one screen to a user who
// may synchronise (the room not synchronising).
bool offersLayoutSync(QWidget* toolbar) {
    // The row counts as offered when its maximum height is above zero. Visibility would not do,
    // because no test here shows a toolbar and the children of a hidden window are never visible.
    auto* page = static_cast<TTopToolbar*>(toolbar)->layoutSelectPage();
    return page->syncPage()->maximumHeight() > 0;
}

// The manager is built by its member initialiser, before SetUp registers the window, tooltip and
// dialog doubles. It therefore has to look them up when it needs them; a lookup in its constructor
// would miss them.
class TopToolbarUIMgrTest : public ::testing::Test {
  protected:
    // The user starts in a room of type 5 with the right to synchronise layouts, so a toolbar
    // offers the sync row until a test takes the right away, adds a screen or changes the role.
    void SetUp() override {
        KivoWordings::translate();
        world.setRoom(5, "r1");
        self = world.members->addMember("me", false, false, true);
        world.grant({ITAuthorityMgr::kAuthoritySyncLayout});
        auto* global = TContextEngine::context(TContextEngine::kContextTypeGlobal);
        global->addInterface("Sorvel.ITMainWindowUIMgr", &windows);
        global->addInterface("Sorvel.ITTooltipUIMgr", &tooltips);
        TContextEngine::context(TContextEngine::kContextTypeInMeeting)
            ->addInterface("Sorvel.ITRoomDialogUIMgr", &dialogs);
    }
    void TearDown() override {
        // The manager goes while the doubles it uses still live, and the events are drained so
        // that the toolbars it leaves to deferred deletion are gone before the next test.
        manager.reset();
        kivo_testing::drainEvents();
    }
    // Code 0 is a successful enter; any other value stands for a failed one.
    void enter(int code = 0) {
        InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult, code);
    }
    TTopToolbar* toolbar(ITTopToolbarUIMgr::TopToolbarType type) {
        return static_cast<TTopToolbar*>(manager->getToolbar(type));
    }

    InRoomFixture world;
    TMemberModelSharedPointer self;
    sorvel_test::FakeMainWindowUIMgr windows;
    sorvel_test::TooltipsDouble tooltips;
    sorvel_test::RoomDialogsDouble dialogs;
    std::unique_ptr<TTopToolbarUIMgr> manager = std::make_unique<TTopToolbarUIMgr>();
};

TEST_F(TopToolbarUIMgrTest, OneToolbarPerTypeRebuiltWithTheCurrentStateAfterItGoes) {
    EXPECT_EQ(manager->getToolbar(kSharing), nullptr);
    // A QPointer turns null when its widget is deleted, which lets the test follow toolbars whose
    // lifetime others decide.
    QPointer<QWidget> first = manager->createToolbar(kVideo);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(first->height(), TTopToolbarUIMgr::kToolbarHeight);
    EXPECT_EQ(first->maximumHeight(), TTopToolbarUIMgr::kToolbarHeight);
    EXPECT_TRUE(offersLayoutSync(first));
    EXPECT_EQ(manager->createToolbar(kVideo), first.data());
    EXPECT_EQ(manager->getToolbar(kSharing), nullptr) << "asking never builds";

    // Asking again refreshes the living toolbar.
    world.grant({});
    manager->createToolbar(kVideo);
    EXPECT_FALSE(offersLayoutSync(first));

    // The toolbar is deleted behind the manager's back. The manager must notice and answer null,
    // not hand out a dead pointer, and build a new one at the next request.
    delete first.data();
    EXPECT_EQ(manager->getToolbar(kVideo), nullptr);
    world.grant({ITAuthorityMgr::kAuthoritySyncLayout});
    // The field is set directly, without setMultiScreen, and no room has been entered, so the
    // toolbar can learn of the second screen only because createToolbar reads the state.
    windows.multiScreen = true;
    QWidget* second = manager->createToolbar(kVideo);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(offersLayoutSync(second)) << "two screens: no sync row";
    // Only the screens change here. The row's return shows that it was missing because of the
    // second screen and not because the right had been lost.
    windows.multiScreen = false;
    manager->createToolbar(kVideo);
    EXPECT_TRUE(offersLayoutSync(second)) << "the rights were taken as they are now";

    QPointer<QWidget> sharing = manager->createToolbar(kSharing);
    EXPECT_NE(sharing.data(), second);
    manager.reset();
    // Resetting the manager does not delete its toolbars on the spot; they go when the pending
    // events are handled.
    kivo_testing::drainEvents();
    EXPECT_TRUE(sharing.isNull()) << "living toolbars go with the manager";
}

TEST_F(TopToolbarUIMgrTest, EnteringFollowsScreensRolesAndTheMemberList) {
    QWidget* video = manager->createToolbar(kVideo);
    QWidget* sharing = manager->createToolbar(kSharing);
    // After a failed enter the manager must not listen to the windows, so the change to several
    // screens that follows leaves the row as it was.
    enter(5);
    windows.setMultiScreen(true);
    EXPECT_TRUE(offersLayoutSync(video)) << "a failed enter connects nothing";

    enter();
    windows.setMultiScreen(true);
    EXPECT_FALSE(offersLayoutSync(video));
    EXPECT_FALSE(offersLayoutSync(sharing));
    windows.setMultiScreen(false);
    EXPECT_TRUE(offersLayoutSync(video));

    struct Case {
        TMemberRole role;
        bool sync;
    };
    // Hosts, assistant hosts and admins may synchronise; the other three roles may not. The
    // results alternate, starting from an offered row, so every pass has to change the toolbars
    // and none can pass on what the last one left.
    const Case cases[] = {{kMemberRoleAttendee, false}, {kMemberRoleHost, true},
                          {kMemberRoleGuest, false},    {kMemberRoleAssistantHost, true},
                          {kMemberRoleNone, false},     {kMemberRoleAdmin, true}};
    for (const Case& c : cases) {
        // The signal alone carries the new role: the test leaves the member's own role and the
        // granted rights as they are.
        emit self->roleChanged(self, c.role);
        EXPECT_EQ(offersLayoutSync(video), c.sync) << int(c.role);
        EXPECT_EQ(offersLayoutSync(sharing), c.sync) << int(c.role);
    }

    // A finished member list reads the rights again, whatever its flag.
    emit self->roleChanged(self, kMemberRoleAttendee);
    // The right is still granted, so reading it again brings back the row that the attendee role
    // had just taken away, even with both arguments false.
    emit world.members->initFinished(false, false);
    EXPECT_TRUE(offersLayoutSync(video));
}

TEST_F(TopToolbarUIMgrTest, FullScreenRequestsCarryTheTypeAndTheTipShowsOnce) {
    QSignalSpy requests(manager.get(), &TTopToolbarUIMgr::toggleFullScreenRequest);
    TTopToolbar* sharing = static_cast<TTopToolbar*>(manager->createToolbar(kSharing));
    TTopToolbar* video = static_cast<TTopToolbar*>(manager->createToolbar(kVideo));
    // The three requests differ in toolbar and flag, so a manager that mixed up the type or
    // dropped the flag would show in the checks below.
    emit sharing->toggleFullScreenRequest(false);
    emit video->toggleFullScreenRequest(true);
    emit sharing->toggleFullScreenRequest(true);

    ASSERT_EQ(requests.count(), 3);
    EXPECT_EQ(requests.at(0).at(0).value<ITTopToolbarUIMgr::TopToolbarType>(), kSharing);
    EXPECT_FALSE(requests.at(0).at(1).toBool());
    EXPECT_EQ(requests.at(1).at(0).value<ITTopToolbarUIMgr::TopToolbarType>(), kVideo);
    EXPECT_TRUE(requests.at(1).at(1).toBool());
    ASSERT_EQ(tooltips.shown.size(), 1);
    const ITTooltipUIMgr::TooltipParam& tip = tooltips.shown.first();
    // The video toolbar's request would have named the video window, as the next test shows. The
    // single tip thus belongs to the sharing toolbar's opening request, although its flag is
    // false.
    EXPECT_EQ(tip.windowName, ITTooltipUIMgr::kWindowSharingMain);
    EXPECT_EQ(tip.text, KivoWordings::m_press_esc_key_exit_full_screen);
    EXPECT_EQ(tip.position, 1);
    EXPECT_EQ(tip.offset, -40);
    EXPECT_EQ(tip.type, ITTooltipUIMgr::kTooltipNormal);

    // This changes the button of the named toolbar alone and must not send a request, or setting
    // the state would ask for the change all over again.
    manager->setFullScreen(kVideo, true);
    EXPECT_TRUE(video->fullScreenButton()->isChecked());
    EXPECT_FALSE(sharing->fullScreenButton()->isChecked());
    EXPECT_EQ(requests.count(), 3) << "setting the look asks nothing";

    // A toolbar outliving its manager asks nothing.
    QPointer<TTopToolbar> orphan = video;
    // No events are drained here, so the toolbar is still alive when it emits, while the manager
    // that listened to it is gone.
    manager.reset();
    ASSERT_FALSE(orphan.isNull());
    emit orphan->toggleFullScreenRequest(true);
    EXPECT_EQ(tooltips.shown.size(), 1);
}

TEST_F(TopToolbarUIMgrTest, FirstTipOverTheVideoWindow) {
    // The fixture builds a new manager for each test, so the tip is still unspent here. Once means
    // once per manager.
    emit static_cast<TTopToolbar*>(manager->createToolbar(kVideo))->toggleFullScreenRequest(true);
    ASSERT_EQ(tooltips.shown.size(), 1);
    EXPECT_EQ(tooltips.shown.first().windowName, ITTooltipUIMgr::kWindowVideoMain);
}

TEST_F(TopToolbarUIMgrTest, LeaveRequestsOpenTheDialogOverTheirWindow) {
    emit static_cast<TTopToolbar*>(manager->createToolbar(kSharing))->leaveRoomRequest();
    emit static_cast<TTopToolbar*>(manager->createToolbar(kVideo))->leaveRoomRequest();
    // A type outside the two known ones is taken without failing and gives window 0, where sharing
    // gives 4 and video gives 3.
    manager->onLeaveRoomRequest(static_cast<ITTopToolbarUIMgr::TopToolbarType>(7));
    EXPECT_EQ(dialogs.windows, QList<int>({4, 3, 0}));

    // The waiting state is followed only after a successful enter. Starting to wait closes
    // nothing; the end of the wait closes the dialog once.
    enter();
    emit world.entrance->waitingStateChanged(true);
    EXPECT_EQ(dialogs.closes, 0);
    emit world.entrance->waitingStateChanged(false);
    EXPECT_EQ(dialogs.closes, 1) << "admitted: the leave dialog closes";
}

TEST_F(TopToolbarUIMgrTest, ClassStartReportsItsOutcome) {
    auto* video = static_cast<TTopToolbar*>(manager->createToolbar(kVideo));
    emit video->startRoomRequest();
    ASSERT_EQ(world.largeRoomStatus->beginRequests, 1);
    EXPECT_EQ(world.largeRoomStatus->beginCaller.data(), manager.get());
    // The double answers only when told to, so the test gives both outcomes to the one request.
    // The failure tip ends in the code, here 7, and both tips go to the primary window.
    world.largeRoomStatus->beginFail(7);
    world.largeRoomStatus->beginOk();
    ASSERT_EQ(tooltips.shown.size(), 2);
    EXPECT_EQ(tooltips.shown.at(0).text, KivoWordings::m_large_room_tips_start_failed + "7");
    EXPECT_EQ(tooltips.shown.at(0).type, ITTooltipUIMgr::kTooltipError);
    EXPECT_EQ(tooltips.shown.at(0).windowName, ITTooltipUIMgr::kWindowPrimaryMain);
    EXPECT_EQ(tooltips.shown.at(1).text, KivoWordings::m_large_room_tips_start_succeeded);
    EXPECT_EQ(tooltips.shown.at(1).type, ITTooltipUIMgr::kTooltipNormal);
    EXPECT_EQ(tooltips.shown.at(1).windowName, ITTooltipUIMgr::kWindowPrimaryMain);

    // The toolbar was made while the room was of type 5, so the type must be read at the moment of
    // the request for these two to be held back.
    for (int type : {1, 3}) {
        world.setRoom(type, "r1");
        emit video->startRoomRequest();
    }
    EXPECT_EQ(world.largeRoomStatus->beginRequests, 1) << "only a large class starts";
}

TEST_F(TopToolbarUIMgrTest, SharingToolsDriveThePaginationModel) {
    QSignalSpy requested(manager.get(), &TTopToolbarUIMgr::canvasToolVisibleRequested);
    manager->paginationModel()->setFeatures(
        TCoursewarePaginationModel::kPaginationFeatureCanvasTool);
    // The second argument decides whether the change is announced. Showing the tool with false is
    // silent, and hiding it with true sends one signal carrying the new state.
    manager->setCanvasToolVisible(true, false);
    EXPECT_TRUE(manager->isCanvasToolVisible());
    EXPECT_EQ(requested.count(), 0);
    manager->setCanvasToolVisible(false, true);
    EXPECT_FALSE(manager->isCanvasToolVisible());
    ASSERT_EQ(requested.count(), 1);
    EXPECT_FALSE(requested.at(0).at(0).toBool());
}

TEST(ToolbarCtrlButtonsUIMgrTest, AnswersNothing) {
    TToolbarCtrlButtonsUIMgr manager;
    QSignalSpy triggered(&manager, &TToolbarCtrlButtonsUIMgr::buttonTriggered);
    EXPECT_EQ(manager.createButtonsContainer("top"), nullptr);
    // The setters accept their calls but keep nothing: the button just made visible still reads as
    // hidden, and no trigger is sent.
    manager.setButtonVisible("top", ITToolbarCtrlButtonsUIMgr::kToolbarButtonLeave, true);
    manager.setButtonChecked("top", ITToolbarCtrlButtonsUIMgr::kToolbarButtonLeave, true);
    EXPECT_FALSE(manager.getButtonVisible("top", ITToolbarCtrlButtonsUIMgr::kToolbarButtonLeave));
    EXPECT_EQ(triggered.count(), 0);
}

}  // namespace
