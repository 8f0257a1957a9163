// The meeting member list's manager over the real panel and handler: the
// window it builds on entering, where it shows it, the notices it gives,
// the hover bar's buttons, the member menu by roles and its requests, and
// the room-wide controls at the foot of the list.
#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>

#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_name_fit.h"
#include "core_service/kivo_core_service.h"
#include "managers/in_room/ui/member_list/meeting/t_meeting_member_list_ui_mgr.h"
#include "managers/in_room/ui/member_list/meeting/t_meeting_member_list_ui_mgr_p.h"
#include "platform/desktop/screen_info.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "support/english_wordings.h"
#include "support/meeting_member_list_world.h"
#include "testing/qt_wait.h"
#include "testing/text_fit.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_hover_view.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_model.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_popup_widget.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_widget.h"

namespace {

using sorvel::inroom::mgr::TMeetingMemberListUIMgr;
using sorvel::inroom::mgr::TMeetingMemberListUIMgrPrivate;
using sorvel_test::InRoomFixture;

// Every case starts as the host "me" with the attendee "bob", whose microphone and camera are on,
// so the first click or entry for him asks to switch them off. The manager exists but has not
// entered the room. Call enter() before anything that goes through panel() or bar(), because the
// window is only built by a successful enter.
class MeetingMemberListUIMgrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The room service comes up before the manager is built, and TearDown takes them down in
        // the opposite order, so a manager lives inside the service's lifetime.
        KivoCoreService::instance()->initRoomService();
        // Two of these values are read back by the cases: the 6 appears in the notice for too many
        // assistants, and allowOpenMemberCamera is switched during the camera case to test the
        // rule both when the menu is built and when it is used.
        world.fixture.entrance->config.allowControlAllMicrophones = true;
        world.fixture.entrance->config.allowOpenMemberCamera = true;
        world.fixture.entrance->config.maxAssistantCount = 6;
        // The waiting right is what puts the waiting entry into the member menu. The menu case
        // later grants an empty set and expects that entry alone to go.
        world.fixture.grant({ITAuthorityMgr::kAuthorityRoomControl,
                             ITAuthorityMgr::kAuthorityLockRoom,
                             ITAuthorityMgr::kAuthorityHandleWait});
        self = world.members.addMember("me", false, true, true);
        self->setRole(kMemberRoleHost);
        bob = world.members.addMember("bob", true, true);
        bob->setRole(kMemberRoleAttendee);
        makeManager();
    }
    void TearDown() override {
        // The removal case resets the manager itself, and closeMenu() goes through d(), so a
        // missing manager has to be skipped here.
        if (manager != nullptr)
            closeMenu();
        // The manager goes first, then the event queue is drained, so that deletions and calls it
        // left for a later turn run while the room service is still up.
        manager.reset();
        kivo_testing::drainEvents();
        // The screen backend is set through a static call and outlives the fixture. Dropping it
        // keeps the made-up pair of screens from reaching the next case.
        ScreenInfo::setBackend(nullptr);
        KivoCoreService::instance()->uninitRoomService();
    }

    // Also called inside a case to start again with a fresh manager. The context gets a plain
    // pointer while the unique_ptr keeps ownership, so the entry must be replaced whenever the
    // manager is, or the context would go on pointing at the destroyed one.
    void makeManager() {
        manager = std::make_unique<TMeetingMemberListUIMgr>();
        TApplicationContext* meeting =
            TContextEngine::context(TContextEngine::kContextTypeInMeeting);
        meeting->removeInterface("Sorvel.ITMeetingMemberListUIMgr");
        meeting->addInterface("Sorvel.ITMeetingMemberListUIMgr", manager.get());
    }
    // Code 0 stands for success and another value for a failed enter. The cases look at the window
    // on the very next line, so the event has to be handled by the time this returns.
    void enter(int code = 0) {
        InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult, code);
    }
    TMeetingMemberListUIMgrPrivate* d() const { return manager->d_func(); }
    KivoMemberListWidget* panel() const { return d()->listWidget; }
    KivoMemberListHoverView* bar() const { return panel()->hoverView(); }
    // Finds the row by pointer identity, not by user id, and gives -1 for a member that the model
    // does not hold. Rows are looked up afresh for each hover because a refill may move them.
    int rowOf(const TMemberModelSharedPointer& member) const {
        KivoMemberListModel* model = d()->handler.model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->memberAt(model->index(row, 0)) == member)
                return row;
        }
        return -1;
    }
    // The pointer rests on the member's row, and the bar (which hides when
    // the pointer leaves it) keeps it.
    void hoverOn(const TMemberModelSharedPointer& member) {
        panel()->onHoverItemChanged(rowOf(member), 0);
        // A failed ASSERT leaves only this helper, not the case that called it. openMenu() then
        // still sends its request and returns whatever the menu holds.
        ASSERT_TRUE(bar()->isVisible());
        QCursor::setPos(bar()->geometry().center());
    }
    // The menu's entries as "caption", or "[x] caption" for an entry that
    // could carry a check mark (none should: each is an action).
    QStringList openMenu(const TMemberModelSharedPointer& member) {
        // Hovers first because the menu is built for the member under the bar. The request is a
        // direct signal, so the menu can be read as soon as the emit returns. An empty list means
        // that no menu was opened.
        hoverOn(member);
        emit panel()->menuRequest();
        QStringList entries;
        if (d()->menu.isNull())
            return entries;
        for (QAction* action : d()->menu->actions()) {
            // A separator has no caption of its own, so it is written as "--". That lets a case
            // compare the order of the entries and the place of the dividing line in one list.
            if (action->isSeparator())
                entries << "--";
            else
                entries << (action->isCheckable() ? "[x] " : "") + action->text();
        }
        return entries;
    }
    // Matches the whole caption, so a case must build it with the same member name that the menu
    // used. A caption that is not offered fails the case instead of passing quietly.
    void trigger(const QString& caption) {
        ASSERT_FALSE(d()->menu.isNull());
        for (QAction* action : d()->menu->actions()) {
            if (action->text() == caption) {
                action->trigger();
                // Stops right after the trigger, because an entry may hide the bar and close the
                // menu whose actions are being walked.
                return;
            }
        }
        FAIL() << "no entry " << caption.toStdString();
    }
    // May be called with no menu open. The drain lets a deletion put off to a later turn finish,
    // so the next openMenu() does not meet the remains of this one.
    void closeMenu() {
        if (!d()->menu.isNull())
            d()->menu->close();
        kivo_testing::drainEvents();
    }

    // Members are destroyed in reverse order, so the manager, declared last, goes before the
    // members, the world and the wordings it works with, even if TearDown did not reset it.
    sorvel_test::EnglishWordings english;
    sorvel_test::MeetingMemberListWorld world;
    TMemberModelSharedPointer self;
    TMemberModelSharedPointer bob;
    std::unique_ptr<TMeetingMemberListUIMgr> manager;
};

TEST_F(MeetingMemberListUIMgrTest, OnlyASuccessfulEnterBuildsTheWindowAndOnlyOnce) {
    EXPECT_EQ(manager->window(), nullptr);
    EXPECT_EQ(manager->hoverWindow(), nullptr);
    EXPECT_TRUE(manager->getHoverMember().isNull());
    // Asking to show before any enter has to be harmless: there is no window yet, and the request
    // must not build one.
    manager->showWindow(true, nullptr);
    enter(10001);
    EXPECT_EQ(manager->window(), nullptr);

    enter();
    QWidget* window = manager->window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "member_list");
    EXPECT_EQ(window->size(), QSize(380, 450));
    // Entering builds the window but leaves it hidden; showing it is a separate request.
    EXPECT_TRUE(window->isHidden());
    EXPECT_FALSE(static_cast<KivoWindow*>(window)->isDragable()) << "embedded until set free";
    EXPECT_EQ(window->findChild<QWidget*>("title_container")->height(), 35);
    EXPECT_EQ(window->findChild<KivoToolButton*>("close_button")->size(), QSize(30, 30));
    EXPECT_NE(manager->hoverWindow(), nullptr);
    // The two rows are "me" and "bob", so the local member is listed and counted as well.
    EXPECT_EQ(d()->handler.model()->rowCount(), 2);
    EXPECT_EQ(window->findChild<QLabel*>("member_count_label")->text(),
              KivoWordings::m_conference_attendees_count_p.arg(2));

    enter();
    EXPECT_EQ(manager->window(), window);
    // The spy watches what the handler sends on, not the service's own signal. If the second enter
    // had connected again, one count change would arrive as two refills.
    QSignalSpy refills(&d()->handler, &sorvel::inroom::mgr::TMeetingMemberListHandler::dataChanged);
    emit world.members.memberCountChanged(2);
    EXPECT_EQ(refills.size(), 1) << "a second enter connects nothing twice";

    // A count of 0 leaves the caption; another count replaces it.
    emit world.members.memberCountChanged(0);
    // Still 2: a count of 0 is not taken as an empty room, so the caption does not drop to zero.
    EXPECT_EQ(window->findChild<QLabel*>("member_count_label")->text(),
              KivoWordings::m_conference_attendees_count_p.arg(2));
    // Adding a member to the fake does not reach the list by itself here; the emit that follows is
    // what makes the captions move from 2 to 3.
    world.members.addMember("carol", false, false);
    emit world.members.memberCountChanged(3);
    EXPECT_EQ(window->findChild<QLabel*>("member_count_label")->text(),
              KivoWordings::m_conference_attendees_count_p.arg(3));
    EXPECT_EQ(window->findChild<QLabel*>("title_label")->text(),
              KivoWordings::m_manage_attendee_p.arg(3))
        << "the managing title counts the members too";
}

TEST_F(MeetingMemberListUIMgrTest, TheTitleAndThePrivilegedControlsFollowTheRole) {
    struct Case {
        TMemberRole role;
        QString title;
        bool controls;
    };
    const QVector<Case> cases = {
        {kMemberRoleHost, KivoWordings::m_manage_attendee_p.arg(2), true},
        {kMemberRoleAssistantHost, KivoWordings::m_manage_attendee_p.arg(2), true},
        {kMemberRoleAdmin, KivoWordings::m_manage_attendee_p.arg(2), true},
        {kMemberRoleAttendee, KivoWordings::m_attendee, false},
    };
    // The rights move with the role, as the authority manager's do.
    const auto becomes = [&](TMemberRole role, bool privileged) {
        // The rights are set before the role, so that whatever reacts to the role change already
        // finds the rights that belong to the new role. The other way round it could read those of
        // the old one.
        world.fixture.grant(privileged ? QVector<int>{ITAuthorityMgr::kAuthorityRoomControl,
                                                      ITAuthorityMgr::kAuthorityLockRoom}
                                       : QVector<int>{});
        self->setRole(role);
    };
    // Each role is tested along two paths. The role is set first and a new manager then enters,
    // which tests the start-up state; after that the role goes to guest and back on the same
    // window, which tests the change signal.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.role));
        becomes(c.role, c.controls);
        makeManager();
        enter();
        auto* title = manager->window()->findChild<QLabel*>("title_label");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), c.title) << "at start-up";
        EXPECT_EQ(manager->window()->windowTitle(), c.title) << "the window list's name";
        // A role known before the list is built: no change will come.
        EXPECT_EQ(!panel()->lockBtn()->isHidden(), c.controls) << "at start-up";
        // isHidden() is asked, not isVisible(), because the window itself is never shown in this
        // case. isVisible() would be false for every control, whatever the role.
        EXPECT_EQ(!panel()->bottomContainer()->isHidden(), c.controls) << "at start-up";
        // Guest is a role outside the table, so every case passes through a real change. For the
        // attendee the title and the controls look the same before and after; for the other three
        // both must switch off and come back.
        becomes(kMemberRoleGuest, false);
        EXPECT_EQ(title->text(), KivoWordings::m_attendee);
        EXPECT_EQ(manager->window()->windowTitle(), KivoWordings::m_attendee);
        EXPECT_TRUE(panel()->lockBtn()->isHidden());
        EXPECT_TRUE(panel()->bottomContainer()->isHidden());
        becomes(c.role, c.controls);
        EXPECT_EQ(title->text(), c.title) << "after a change";
        EXPECT_EQ(!panel()->lockBtn()->isHidden(), c.controls);
        EXPECT_EQ(!panel()->bottomContainer()->isHidden(), c.controls);
    }
}

TEST_F(MeetingMemberListUIMgrTest, AFreeWindowOpensOnItsScreenAndClosingIsAnnounced) {
    enter();
    QWidget* window = manager->window();
    QWidget mainWindow;
    // While embedded, the window is a child of the widget it is given. showWindow(true, ...) below
    // takes it out again, which is why its parent is then expected to be null.
    manager->setWindowParent(&mainWindow);
    EXPECT_EQ(window->parentWidget(), &mainWindow);

    manager->showWindow(true, nullptr);
    // Showing is finished on a later turn of the event loop, so the position is only read once the
    // window is visible.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return window->isVisible(); }));
    EXPECT_EQ(window->parentWidget(), nullptr);
    // With no screen given, the primary one is used, and the window sits 40 to the right of and
    // 140 below its top left corner.
    EXPECT_EQ(window->pos(),
              QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(40, 140));
    EXPECT_TRUE(static_cast<KivoWindow*>(window)->isDragable());

    // A place its opener gives is where it shows, after its later turn too.
    manager->showWindow(false, nullptr);
    manager->showWindowAt(QPoint(300, 20));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return window->isVisible(); }));
    EXPECT_EQ(window->pos(), QPoint(300, 20));
    EXPECT_TRUE(window->isWindow());

    // The spy is made after the earlier hide, so it counts just the two calls that follow: one
    // that hides a visible window and one that finds it hidden already. The close button later
    // makes the third.
    QSignalSpy closed(manager.get(), &TMeetingMemberListUIMgr::closeButtonClicked);
    manager->showWindow(false, nullptr);
    EXPECT_TRUE(window->isHidden());
    // Hiding also ends the free state: dragging is taken away again and comes back with the next
    // free showing.
    EXPECT_FALSE(static_cast<KivoWindow*>(window)->isDragable());
    manager->showWindow(false, nullptr);
    EXPECT_EQ(closed.size(), 2) << "announced also when already hidden";

    // The desktop knows this screen to the right of another.
    QScreen* screen = QGuiApplication::primaryScreen();
    ScreenDescription left{"left", QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), 1.0, true};
    // The description carries the real screen's name but places it at x 1920. The expected
    // position is therefore 1920 + 40 = 1960 and 0 + 140 = 140, which is only reached if the
    // screen is looked up in ScreenInfo instead of asking QScreen for its geometry.
    ScreenDescription right{screen->name(), QRect(1920, 0, 1920, 1080), QRect(1920, 0, 1920, 1080),
                            1.0, false};
    ScreenInfo::setBackend(
        std::make_unique<TestScreenBackend>(QList<ScreenDescription>{left, right}));
    manager->showWindow(true, screen);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return window->isVisible(); }));
    EXPECT_EQ(window->pos(), QPoint(1960, 140));

    auto* close = window->findChild<KivoToolButton*>("close_button");
    ASSERT_NE(close, nullptr);
    // The button takes the same way out as showWindow(false, ...): the window hides and one more
    // closeButtonClicked is given.
    close->click();
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(closed.size(), 3);
}

TEST_F(MeetingMemberListUIMgrTest, ALostRoomOrWaitingHidesTheWindowABreakKeepsIt) {
    enter();
    QWidget* window = manager->window();
    // Shown directly instead of through showWindow(), so it is visible at once and no later turn
    // can mix with the events posted below.
    window->show();
    QSignalSpy closed(manager.get(), &TMeetingMemberListUIMgr::closeButtonClicked);
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kDisconnected, 0,
                                 TInRoomEvent::kParamTemporaryDisconnect, true);
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kTemporaryReconnected);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(closed.size(), 0);
    // The same event without the temporary flag counts as a lost room. It hides the window and
    // announces the closing once, while the break above announced nothing.
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kDisconnected);
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(closed.size(), 1);

    window->show();
    // Writing false must not hide the window; only the change to waiting does. No room event is
    // posted here, so the manager has to follow the member's own attribute.
    self->meetingAttributesForWrite().setIsWait(false);
    EXPECT_TRUE(window->isVisible());
    self->meetingAttributesForWrite().setIsWait(true);
    EXPECT_TRUE(window->isHidden());
}

TEST_F(MeetingMemberListUIMgrTest, NoticesOfTheOwnMicrophoneTheCamerasAndTheShareRight) {
    enter();
    // takeTooltips() returns what was gathered and empties it. This call throws away whatever
    // entering gave, and each later check sees only the notices since the one before.
    world.takeTooltips();
    // What the list finds while it reads the room (at entry, after a
    // reconnect) nobody changed.
    world.members.listInitFinished = false;
    // Both directions are tried while the list is still being read, and neither may be told. The
    // own microphone is off again afterwards, ready for the checks below.
    self->setMicrophoneEnabled(true);
    self->setMicrophoneEnabled(false);
    EXPECT_TRUE(world.takeTooltips().isEmpty());
    world.members.listInitFinished = true;
    // The map tells switch-offs apart: with false under "0" it stays quiet, while the one with
    // true further down is told as the host's doing. Switching on without a map is told too.
    self->setMicrophoneEnabled(false, QVariantMap{{"0", false}});
    EXPECT_TRUE(world.takeTooltips().isEmpty());
    self->setMicrophoneEnabled(true);
    // The fake records a notice as a number, a colon and the text, so a change in either part
    // fails the comparison.
    EXPECT_EQ(world.takeTooltips(), QStringList{"0:" + KivoWordings::m_turn_on_mic_by_host});
    self->setMicrophoneEnabled(false, QVariantMap{{"0", true}});
    EXPECT_EQ(world.takeTooltips(), QStringList{"0:" + KivoWordings::m_turn_off_mic_by_host});

    // The first flag has to be false for a notice at all. The second then picks the wording: true
    // gives the text that names the host, false the plain one.
    emit world.status.cameraStatusChanged(true, true, "7", true);
    EXPECT_TRUE(world.takeTooltips().isEmpty());
    emit world.status.cameraStatusChanged(false, true, "7", true);
    emit world.status.cameraStatusChanged(false, false, "7", true);
    EXPECT_EQ(world.takeTooltips(),
              QStringList({"0:" + KivoWordings::m_all_attendee_camera_off_by_host,
                           "0:" + KivoWordings::m_all_attendee_camera_off}));

    // No break came before this reconnect, so there is nothing to compare with and the right is
    // told as it stands: off, hence the cancelled notice comes first. The three steps together
    // give exactly two notices.
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kTemporaryReconnected);
    self->setShareEnabled(true);
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kTemporaryReconnected);
    EXPECT_EQ(world.takeTooltips(), QStringList({"0:" + KivoWordings::m_authorization_cancelled,
                                                 "0:" + KivoWordings::m_authorization_granted}));
    // After a break the reconnect tells the right only when it changed
    // meanwhile; two breaks count from the first.
    for (const bool change : {false, true, false}) {
        // The share right is on when the loop starts. The first pass changes nothing, the second
        // takes the right away during the break, and the third shows that the new state has become
        // the one to compare with, since off against off is quiet again.
        InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kDisconnected, 3);
        if (change)
            self->setShareEnabled(false);
        // In the second pass the right was on at the first break and is off by now. If this break
        // took its own note of the right, the reconnect would compare off with off and say
        // nothing, and the cancelled notice would be lost.
        InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kDisconnected, 3);
        InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kTemporaryReconnected);
        EXPECT_EQ(world.takeTooltips(),
                  change ? QStringList{"0:" + KivoWordings::m_authorization_cancelled}
                         : QStringList())
            << change;
    }
}

TEST_F(MeetingMemberListUIMgrTest, TheHoverBarNamesItsMemberAndItsButtonsActOnIt) {
    enter();
    hoverOn(bob);
    EXPECT_EQ(manager->getHoverMember(), bob);
    bar()->microphoneBtn()->click();
    EXPECT_TRUE(world.members.updates.isEmpty()) << "the click is handled on a later turn";
    ASSERT_TRUE(kivo_testing::drainQueued());
    // Bob's microphone is on, so the button asks for the opposite, false. std::get throws if the
    // recorded attribute is of another kind, so a request through the wrong set of attributes
    // fails here as well.
    ASSERT_EQ(world.members.updates.size(), 1);
    EXPECT_EQ(world.members.updates.last().userId, "bob");
    EXPECT_EQ(
        std::get<ITMemberListService::MemberBaseAttribute>(world.members.updates.last().attribute),
        ITMemberListService::kAttributeMicrophoneEnabled);
    EXPECT_EQ(world.members.updates.last().value, QVariant(false));

    world.takeTooltips();
    bar()->permissionBtn()->click();
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(world.takeTooltips(),
              QStringList{"0:" + KivoWordings::m_share_authorization_grant_placeholder_p.arg(
                                     "name of bob")});
    EXPECT_EQ(world.shares.shareCalls, QStringList{"bob:1"});
    // A second enter must not connect the button again. One click after it takes the calls from 1
    // to 2; a doubled connection would make them 3.
    enter();
    bar()->permissionBtn()->click();
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(world.shares.shareCalls.size(), 2) << "one connection after two enters";
}

TEST_F(MeetingMemberListUIMgrTest, ARefillAndAnAttributeChangeKeepTheBarTrue) {
    TMemberModelSharedPointer carol = world.members.addMember("carol", false, false);
    enter();
    hoverOn(bob);
    // Kept for later: the refill further down must leave the bar on this same row.
    const int row = bar()->currentIndex().row();

    // Another member's change leaves the bar as it is; the own refreshes it.
    const QString before = bar()->userData().value("name").toString();
    // Renamed before either signal is sent. The bar still showing the old name after Carol's
    // signal proves that it was not refreshed, which a signal with nothing new to show could not.
    bob->setName("Bobby");
    // Through this reference the emit resolves to the base fake's signal, while the emit for Bob
    // resolves on world.members itself.
    sorvel_test::FakeMemberListService& base = world.members;
    emit base.memberAttributeUpdated(ITMemberListService::kAttributeName, carol);
    EXPECT_EQ(bar()->userData().value("name").toString(), before);
    // The attribute announced is the waiting state, yet the name is what gets checked: a change of
    // the hovered member makes the bar read the whole member again, not just the part that was
    // named.
    emit world.members.memberAttributeUpdated(ITMemberListService::kAttributeWaiting, bob);
    EXPECT_EQ(bar()->userData().value("name").toString(), "Bobby");

    // A refill that keeps the row refreshes it; one that drops it hides the bar.
    emit world.members.memberCountChanged(3);
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_EQ(bar()->currentIndex().row(), row);
    // The bar is not expected to react to the removals as such. The count signal starts the
    // refill, and only that finds Bob's row gone.
    world.members.removeMember(carol);
    world.members.removeMember(bob);
    emit world.members.memberCountChanged(1);
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_TRUE(manager->getHoverMember().isNull());
}

TEST_F(MeetingMemberListUIMgrTest, TheMenuOffersEntriesByTheRolesOfBoth) {
    const QString camera = KivoWordings::m_member_list_close_camera_p.arg(bob->name());
    const QString speaker = KivoWordings::m_member_list_speaker_disable_p.arg(bob->name());
    const QString waiting = KivoWordings::m_member_list_set_member_waiting_p.arg(bob->name());
    const QString admit = KivoWordings::m_member_list_unset_member_waiting_p.arg(bob->name());
    const QString assistant = KivoWordings::m_member_list_set_assis_host_p.arg(bob->name());
    const QString unassistant = KivoWordings::m_member_list_unset_assis_host_p.arg(bob->name());
    const QString remove = KivoWordings::m_meeting_remove;
    const QString line = "--";
    struct Case {
        TMemberRole local;
        TMemberRole hovered;
        bool wait;
        QStringList entries;
    };
    // A host gets everything on an attendee, and an assistant host the same without the assistant
    // entry. On a host, an admin or a fellow assistant only camera and speaker are left, with no
    // removal. A waiting member can only be admitted or removed, and an attendee may only mute the
    // speaker. The line appears just where removal follows it.
    const QVector<Case> cases = {
        {kMemberRoleHost, kMemberRoleAdmin, false, {camera, speaker}},
        {kMemberRoleAdmin, kMemberRoleHost, false, {camera, speaker}},
        {kMemberRoleHost, kMemberRoleAttendee, true, {admit, line, remove}},
        {kMemberRoleHost,
         kMemberRoleAttendee,
         false,
         {camera, assistant, waiting, speaker, line, remove}},
        {kMemberRoleHost,
         kMemberRoleAssistantHost,
         false,
         {camera, unassistant, speaker, line, remove}},
        {kMemberRoleAttendee, kMemberRoleHost, false, {speaker}},
        {kMemberRoleAssistantHost, kMemberRoleAttendee, true, {admit, line, remove}},
        {kMemberRoleAssistantHost,
         kMemberRoleAttendee,
         false,
         {camera, waiting, speaker, line, remove}},
        {kMemberRoleAssistantHost, kMemberRoleAssistantHost, false, {camera, speaker}},
    };
    enter();
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 on %2 %3").arg(c.local).arg(c.hovered).arg(c.wait).toStdString());
        // Both roles and the waiting state are set before the menu is asked for, because the
        // entries are chosen when it is built. Each pass closes its menu so the next one starts
        // without it.
        self->setRole(c.local);
        bob->setRole(c.hovered);
        bob->meetingAttributesForWrite().setIsWait(c.wait);
        EXPECT_EQ(openMenu(bob), c.entries);
        closeMenu();
    }

    // Without the waiting right no waiting entry; a second request replaces the menu.
    self->setRole(kMemberRoleHost);
    bob->setRole(kMemberRoleAttendee);
    bob->meetingAttributesForWrite().setIsWait(false);
    world.fixture.grant({});
    // With every right withdrawn the assistant and remove entries are still offered, so these
    // follow the roles; only the waiting entry depends on its right.
    EXPECT_EQ(openMenu(bob), QStringList({camera, assistant, speaker, line, remove}));
    // Below the bar's more button, a little to its left.
    KivoToolButton* more = bar()->moreBtn();
    // The button's position is relative to the bar, so it is mapped through the bar to get the
    // screen position that a pop-up uses.
    EXPECT_EQ(d()->menu->pos(), bar()->mapToGlobal(more->pos()) + QPoint(-8, 22));
    // At least 140 wide, and wide enough for every entry's caption.
    EXPECT_GE(d()->menu->width(), 140);
    EXPECT_GE(d()->menu->width(), d()->menu->sizeHint().width());
    // A QPointer turns null when its object is deleted. After the second request and a drain it
    // shows that the first menu was really destroyed and not just hidden, while the manager holds
    // a new one.
    QPointer<KivoMenu> first = d()->menu;
    openMenu(bob);
    kivo_testing::drainEvents();
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(d()->menu.isNull());
    // Leaving the bar while the menu shows keeps the bar.
    emit panel()->hoverViewMouseLeave();
    EXPECT_TRUE(bar()->isVisible());
    // A refill closes the menu; leaving the bar then hides it.
    emit world.members.memberCountChanged(2);
    // The menu may be deleted by now or only hidden with its deletion still to come. Both count as
    // closed, so the pointer is tested before the visibility.
    EXPECT_FALSE(d()->menu && d()->menu->isVisible());
    emit panel()->hoverViewMouseLeave();
    EXPECT_FALSE(bar()->isVisible());
}

TEST_F(MeetingMemberListUIMgrTest, TheCameraEntryFollowsTheRoomRuleWhenItIsBuiltAndUsed) {
    enter();
    // With the camera off the entry would ask to open it, and that is the direction the room rule
    // limits.
    bob->setCameraEnabled(false);
    world.fixture.entrance->config.allowOpenMemberCamera = false;
    EXPECT_FALSE(
        openMenu(bob).contains(KivoWordings::m_member_list_open_camera_p.arg(bob->name())));
    closeMenu();

    world.fixture.entrance->config.allowOpenMemberCamera = true;
    ASSERT_TRUE(openMenu(bob).contains(KivoWordings::m_member_list_open_camera_p.arg(bob->name())));
    trigger(KivoWordings::m_member_list_open_camera_p.arg(bob->name()));
    ASSERT_EQ(world.members.updates.size(), 1);
    EXPECT_EQ(
        std::get<ITMemberListService::MemberBaseAttribute>(world.members.updates.last().attribute),
        ITMemberListService::kAttributeCameraEnabled);
    EXPECT_EQ(world.members.updates.last().value, QVariant(true));
    EXPECT_FALSE(bar()->isVisible()) << "an entry ends by hiding the bar";
    closeMenu();

    // Turned off between building and using: refused with a notice.
    openMenu(bob);
    // The menu is already open and still holds the entry, so the rule has to be read again when
    // the entry is used. Checking only while building would let this request through.
    world.fixture.entrance->config.allowOpenMemberCamera = false;
    world.takeTooltips();
    trigger(KivoWordings::m_member_list_open_camera_p.arg(bob->name()));
    // Still the one update from before: the refusal sends nothing and only gives the notice.
    EXPECT_EQ(world.members.updates.size(), 1);
    EXPECT_EQ(world.takeTooltips(), QStringList{"0:" + KivoWordings::m_audience_forbidden});
    closeMenu();

    // An open camera may always be closed.
    bob->setCameraEnabled(true);
    // The room rule is still off from the step above, so this shows that it does not stand in the
    // way of closing.
    openMenu(bob);
    trigger(KivoWordings::m_member_list_close_camera_p.arg(bob->name()));
    EXPECT_EQ(world.members.updates.last().value, QVariant(false));
    closeMenu();

    // Speaker mute goes through the handler.
    openMenu(bob);
    trigger(KivoWordings::m_member_list_speaker_disable_p.arg(bob->name()));
    // Read from the last update, whose value true means mute. The entry goes out as an attribute
    // update like the camera's, not as a request with an outcome.
    EXPECT_EQ(
        std::get<ITMemberListService::MemberBaseAttribute>(world.members.updates.last().attribute),
        ITMemberListService::kAttributeSpeakerMute);
    EXPECT_EQ(world.members.updates.last().value, QVariant(true));
    EXPECT_FALSE(bar()->isVisible()) << "the speaker entry hides the bar too";
}

TEST_F(MeetingMemberListUIMgrTest, WaitingAndAssistantRequestsTellTheirOutcome) {
    enter();
    openMenu(bob);
    trigger(KivoWordings::m_member_list_set_member_waiting_p.arg(bob->name()));
    ASSERT_EQ(world.members.requests.size(), 1);
    EXPECT_EQ(world.members.requests.last().kind, "wait");
    EXPECT_TRUE(world.members.requests.last().value);
    world.takeTooltips();
    // The fake keeps both answers of the last request, so one request can be made to succeed and
    // then to fail. That checks both notices without opening the menu twice.
    world.members.succeedLast();
    world.members.failLast(1);
    EXPECT_EQ(
        world.takeTooltips(),
        QStringList(
            {"6:" + KivoWordings::m_member_list_enable_conference_waiting_tips_placeholder_p.arg(
                        "name of bob"),
             "6:" + KivoWordings::m_member_list_enable_conference_waiting_tips_failed}));
    closeMenu();
    // The fake only records the request and leaves the member as it was. The waiting state is
    // therefore set by hand to get the menu that offers admission.
    bob->meetingAttributesForWrite().setIsWait(true);
    openMenu(bob);
    trigger(KivoWordings::m_member_list_unset_member_waiting_p.arg(bob->name()));
    EXPECT_FALSE(world.members.requests.last().value);
    world.members.succeedLast();
    EXPECT_EQ(
        world.takeTooltips(),
        QStringList{"6:" +
                    KivoWordings::m_member_list_disable_conference_waiting_tips_placeholder_p.arg(
                        "name of bob")});
    closeMenu();
    // Put back because the menu of a waiting member has no assistant entry, which the cases below
    // need.
    bob->meetingAttributesForWrite().setIsWait(false);

    struct Case {
        TMemberRole role;
        bool sent;
        int code;
        QString tooltip;
    };
    // Code 20026 has its own text only when an assistant is being appointed, with the 6 from the
    // room's configuration in it. The same code on taking the role away gives the general failure
    // text, as code 1 does for an appointment.
    const QVector<Case> cases = {
        {kMemberRoleAttendee, true, 20026,
         KivoWordings::m_set_assist_host_tips_reach_top_limit_p.arg(6)},
        {kMemberRoleAttendee, true, 1, KivoWordings::m_member_list_enable_assistant_tips_failed},
        {kMemberRoleAttendee, false, 0, KivoWordings::m_member_list_enable_assistant_tips_failed},
        {kMemberRoleAssistantHost, true, 20026,
         KivoWordings::m_member_list_disable_assistant_tips_failed},
        {kMemberRoleAssistantHost, false, 0,
         KivoWordings::m_member_list_disable_assistant_tips_failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.role).arg(c.sent).arg(c.code).toStdString());
        bob->setRole(c.role);
        world.members.sendRequests = c.sent;
        openMenu(bob);
        trigger((c.role == kMemberRoleAssistantHost ? KivoWordings::m_member_list_unset_assis_host_p
                                                    : KivoWordings::m_member_list_set_assis_host_p)
                    .arg(bob->name()));
        EXPECT_EQ(world.members.requests.last().kind, "assistant");
        EXPECT_EQ(world.members.requests.last().value, c.role != kMemberRoleAssistantHost);
        // A request that was never sent gets no answer, so its code is not used. The failure
        // notice must then come straight from the attempt to send.
        if (c.sent)
            world.members.failLast(c.code);
        EXPECT_EQ(world.takeTooltips(), QStringList{"0:" + c.tooltip});
        closeMenu();
    }
}

TEST_F(MeetingMemberListUIMgrTest, RemovalAsksFirstAndAnAnswerAfterTheManagerWentDoesNothing) {
    enter();
    openMenu(bob);
    trigger(KivoWordings::m_meeting_remove);
    ASSERT_EQ(world.dialogs.shown.size(), 1);
    EXPECT_EQ(world.dialogs.shown.last().param.title, QString());
    EXPECT_EQ(world.dialogs.shown.last().param.windowTitle, KivoWordings::m_meeting_remove);
    EXPECT_EQ(world.dialogs.shown.last().param.message,
              KivoWordings::m_meeting_remove_tips.arg(kivo_name_fit::keptTogether("name of bob")));
    EXPECT_TRUE(world.members.requests.isEmpty()) << "nothing before the answer";
    // press() takes a button's id and the state of the option: 0 cancels and 1 confirms. The fake
    // keeps the dialog's answer, so the same dialog can be pressed again and again below.
    world.dialogs.press(0, false);
    EXPECT_TRUE(world.members.requests.isEmpty());

    world.dialogs.press(1, false);
    ASSERT_EQ(world.members.requests.size(), 1);
    EXPECT_EQ(world.members.requests.last().kind, "remove");
    EXPECT_EQ(world.members.requests.last().userId, "bob");
    world.takeTooltips();
    world.members.failLast(4);
    EXPECT_EQ(world.takeTooltips(), QStringList{"0:" + KivoWordings::m_meeting_remove_failed});
    // From here a request is refused on sending. No failLast() follows, so the notice has to come
    // from the refusal itself.
    world.members.sendRequests = false;
    world.dialogs.press(1, false);
    EXPECT_EQ(world.takeTooltips(), QStringList{"0:" + KivoWordings::m_meeting_remove_failed});

    // Without the room service nothing is sent.
    world.members.sendRequests = true;
    KivoCoreService::instance()->uninitRoomService();
    world.dialogs.press(1, false);
    // The two are the one that failed and the one that was refused on sending, which the fake
    // records too. The answer given without the room service adds none.
    EXPECT_EQ(world.members.requests.size(), 2);
    // Brought back because TearDown takes the service down again and the last step needs it
    // running; otherwise the missing service alone would explain why nothing is sent.
    KivoCoreService::instance()->initRoomService();

    // The menu is closed while the manager is still there, since closeMenu() reaches it through
    // d().
    closeMenu();
    manager.reset();
    kivo_testing::drainEvents();
    // The dialog outlives the manager, so its answer has to notice that the manager is gone before
    // it uses anything of it.
    world.dialogs.press(1, false);
    EXPECT_EQ(world.members.requests.size(), 2) << "the manager is gone";
}

TEST_F(MeetingMemberListUIMgrTest, BadHoverStatesOpenNoMenu) {
    enter();
    emit panel()->menuRequest();
    EXPECT_TRUE(d()->menu.isNull()) << "no bar shown yet";
    hoverOn(bob);
    world.members.removeMember(bob);
    // The model is changed directly, past the handler. A refill through the handler would hide the
    // bar, and the state to be tested, a shown bar whose row no longer holds its member, would
    // never arise.
    d()->handler.model()->updateMemberList({self});
    emit panel()->menuRequest();
    EXPECT_TRUE(d()->menu.isNull()) << "the member is gone from the row";
    d()->handler.model()->updateMemberList({});
    emit panel()->menuRequest();
    EXPECT_TRUE(d()->menu.isNull()) << "the row is gone";
}

// Both close-all dialogs whole: title, message, their two buttons and the
// option; cancel sends nothing, confirm sends the option as pressed.
TEST_F(MeetingMemberListUIMgrTest, AllMicrophonesAndCamerasAreConfirmedFirst) {
    enter();
    struct Case {
        const char* name;
        // A pointer to the panel's getter, called on panel() in the loop, so both buttons run
        // through the same checks.
        KivoToolButton* (KivoMemberListWidget::*button)() const;
        QString title;
        QString message;
        QString option;
        bool* optionSource;  // the rule the option starts from
        QString kind;
    };
    const Case cases[] = {
        {"microphones", &KivoMemberListWidget::closeAllMicrphoneBtn,
         KivoWordings::m_control_all_mic_off, KivoWordings::m_control_confirm_off_all_mic_tips,
         KivoWordings::m_control_allow_on_mic, &world.rules.allowMicrophone, "mic"},
        {"cameras", &KivoMemberListWidget::closeAllCameraBtn,
         KivoWordings::m_control_confirm_off_all_camera_title,
         KivoWordings::m_control_confirm_off_all_camera_tips,
         KivoWordings::m_control_allow_on_camera, &world.rules.closeAllCamera, "camera"},
    };
    for (const Case& c : cases) {
        for (bool rule : {false, true}) {
            // The starting rule and the pressed state vary independently, which gives four passes
            // per button. With the rule on and the box unticked, the option must start selected
            // and the request must still carry false, so a request that copied the rule would
            // fail.
            for (bool ticked : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (rule ? " rule on" : " rule off") +
                             (ticked ? " ticked" : " unticked"));
                *c.optionSource = rule;
                // Requests and dialogs are emptied in each pass, so that a size of 1 and first()
                // can only mean what this click caused.
                world.rules.requests.clear();
                world.dialogs.shown.clear();
                (panel()->*c.button)()->click();
                ASSERT_EQ(world.dialogs.shown.size(), 1);
                const ITDialogUIMgr::DialogParam& param = world.dialogs.shown.last().param;
                EXPECT_EQ(param.title, c.title);
                EXPECT_EQ(param.message, c.message);
                ASSERT_EQ(param.buttons.size(), 2);
                const ITDialogUIMgr::DialogButton& cancel = param.buttons.at(0);
                const ITDialogUIMgr::DialogButton& confirm = param.buttons.at(1);
                EXPECT_EQ(cancel.id, 0);
                EXPECT_EQ(cancel.text, KivoWordings::m_cancel);
                EXPECT_EQ(cancel.countdown, 0);
                EXPECT_EQ(cancel.weight, 0) << "not emphasised";
                EXPECT_EQ(confirm.id, 1);
                EXPECT_EQ(confirm.text, KivoWordings::m_confirm);
                EXPECT_EQ(confirm.countdown, 0);
                EXPECT_EQ(confirm.weight, 1) << "emphasised: the sheet's blue button";
                ASSERT_EQ(param.options.size(), 1);
                EXPECT_EQ(param.options.first().id, 0);
                EXPECT_EQ(param.options.first().selected, rule);
                EXPECT_EQ(param.options.first().text, c.option);

                // Cancel is pressed with the option in the same state as confirm later, so a
                // ticked box alone must not send anything.
                world.dialogs.press(0, ticked);
                EXPECT_TRUE(world.rules.requests.isEmpty()) << "cancel closes nothing";
                world.dialogs.press(1, ticked);
                ASSERT_EQ(world.rules.requests.size(), 1);
                const sorvel_test::RoomRequest& request = world.rules.requests.first();
                EXPECT_EQ(request.kind, c.kind);
                EXPECT_FALSE(request.first) << "closing";
                EXPECT_EQ(request.second, ticked);
            }
        }
    }
    // Closing all cameras asks with no caller and no answer to wait for.
    const sorvel_test::RoomRequest& camera = world.rules.requests.first();
    // The cameras come last in the table, so the one request left over is theirs. The reference
    // points into the list and must not be used after the clear() below.
    EXPECT_TRUE(camera.caller.isNull());
    EXPECT_FALSE(camera.fail);
    EXPECT_FALSE(camera.ok);

    world.rules.requests.clear();
    world.dialogs.shown.clear();
    panel()->openAllMicrphoneBtn()->click();
    ASSERT_EQ(world.dialogs.shown.size(), 1);
    EXPECT_EQ(world.dialogs.shown.last().param.title, KivoWordings::m_control_all_mic_on);
    EXPECT_EQ(world.dialogs.shown.last().param.message,
              KivoWordings::m_control_confirm_on_all_mic_tips);
    world.dialogs.press(0, false);
    EXPECT_TRUE(world.rules.requests.isEmpty());
    // Pressed without a tick, and the request still has to carry true, so the value cannot come
    // from the option.
    world.dialogs.press(1, false);
    ASSERT_EQ(world.rules.requests.size(), 1);
    EXPECT_EQ(world.rules.requests.last().kind, "mic");
    EXPECT_TRUE(world.rules.requests.last().first);
    EXPECT_TRUE(world.rules.requests.last().second) << "opening always allows switching";
}

TEST_F(MeetingMemberListUIMgrTest, TheAllowBoxesStartFromTheRulesAndARefusalRestoresThem) {
    world.rules.allowMicrophone = false;
    world.rules.allowCamera = true;
    world.status.allowChat = true;
    // The rules are set before entering because the boxes take their state then. The microphone
    // differs from the other two, so boxes tied to the wrong rule would show.
    enter();
    EXPECT_FALSE(panel()->allowMicrphoneCheckBox()->isChecked());
    EXPECT_TRUE(panel()->allowCameraCheckBox()->isChecked());
    EXPECT_TRUE(panel()->allowChatCheckBox()->isChecked());

    // connectUI again: still one request per click.
    d()->connectUI();
    // Each click asks for the opposite of where its box started: the microphone goes from off to
    // true, the camera from on to false. A doubled connection would leave four rule requests
    // instead of two.
    panel()->allowMicrphoneCheckBox()->click();
    panel()->allowCameraCheckBox()->click();
    panel()->allowChatCheckBox()->click();
    // The second click puts the box back to ticked. Unticking is recorded as "chat:1" and ticking
    // as "chat:2".
    panel()->allowChatCheckBox()->click();
    ASSERT_EQ(world.rules.requests.size(), 2);
    EXPECT_EQ(world.rules.requests.at(0).kind, "allowMic");
    EXPECT_TRUE(world.rules.requests.at(0).first);
    EXPECT_EQ(world.rules.requests.at(1).kind, "allowCamera");
    EXPECT_FALSE(world.rules.requests.at(1).first);
    ASSERT_EQ(world.status.requests.size(), 2);
    EXPECT_EQ(world.status.requests.at(0).kind, "chat:1");
    EXPECT_EQ(world.status.requests.at(1).kind, "chat:2");

    // Refused: each box shows the rule the room still has.
    EXPECT_TRUE(panel()->allowMicrphoneCheckBox()->isChecked());
    // The box keeps the clicked state until the answer comes; only the refusal sets it back.
    world.rules.requests.at(0).fail(5);
    EXPECT_FALSE(panel()->allowMicrphoneCheckBox()->isChecked());
    EXPECT_FALSE(panel()->allowCameraCheckBox()->isChecked());
    world.rules.requests.at(1).fail(5);
    EXPECT_TRUE(panel()->allowCameraCheckBox()->isChecked());
    // The box is ticked after its two clicks. The rule is now made false, so the refusal must
    // untick it, which shows that the box takes the current rule and not the state it had before.
    world.status.allowChat = false;
    world.status.requests.at(1).fail(5);
    EXPECT_FALSE(panel()->allowChatCheckBox()->isChecked());
    // The microphone's rule the other way round: the room still allows it.
    world.rules.allowMicrophone = true;
    // The box was unticked by the refusal above, and this click ticks it. Merely undoing the click
    // would untick it again, but with the rule now true it has to stay ticked.
    panel()->allowMicrphoneCheckBox()->click();
    ASSERT_EQ(world.rules.requests.size(), 3);
    world.rules.requests.at(2).fail(5);
    EXPECT_TRUE(panel()->allowMicrphoneCheckBox()->isChecked());
    for (const sorvel_test::RoomRequest& request : world.rules.requests)
        EXPECT_EQ(request.caller.data(), d()) << "answers end with the manager";

    d()->connectUI();
    // After yet another connectUI() the three buttons that open dialogs are clicked once each, so
    // any repeated connection would bring the count above 3.
    panel()->closeAllMicrphoneBtn()->click();
    panel()->openAllMicrphoneBtn()->click();
    panel()->closeAllCameraBtn()->click();
    EXPECT_EQ(world.dialogs.shown.size(), 3) << "one dialog per click";
}

TEST_F(MeetingMemberListUIMgrTest, TheLockButtonAsksTheLockAndFollowsBothItsSignals) {
    world.lock.locked = true;
    enter();
    KivoToolButton* lock = panel()->lockBtn();
    EXPECT_EQ(lock->text(), KivoWordings::m_unlock_conference);
    EXPECT_FALSE(lock->isChecked()) << "only the caption at start-up";

    // The two signals are tried in turn, this one and statusReseted, because the button must take
    // its check mark and its caption from either.
    emit world.lock.statusChanged(false);
    EXPECT_FALSE(lock->isChecked());
    EXPECT_EQ(lock->text(), KivoWordings::m_lock_conference);
    lock->click();
    // The click only asks; the fake records the wish and the lock does not change. The button's
    // state is expected to follow the signal sent next.
    EXPECT_EQ(world.lock.asked, QVector<bool>{true});
    emit world.lock.statusReseted(true);
    EXPECT_TRUE(lock->isChecked());
    EXPECT_EQ(lock->text(), KivoWordings::m_unlock_conference);
    // Leaves the button unchecked, so that the click after the second enter asks for true once
    // more. A doubled connection would record three wishes instead of two.
    emit world.lock.statusReseted(false);
    EXPECT_FALSE(lock->isChecked());
    enter();
    lock->click();
    EXPECT_EQ(world.lock.asked, QVector<bool>({true, true})) << "one connection";

    // Showing the list reads the lock again.
    world.lock.locked = true;
    // Puts the button out of step with the lock on purpose, without any signal. Only reading the
    // lock again on showing can bring the check mark back.
    lock->setChecked(false);
    manager->window()->show();
    EXPECT_TRUE(lock->isChecked());
    EXPECT_EQ(lock->text(), KivoWordings::m_unlock_conference);
}

TEST_F(MeetingMemberListUIMgrTest, EveryCaptionOfTheWindowAndItsPopUpIsWhole) {
    world.fixture.entrance->config.allowControlAllMicrophones = true;
    // A locked room puts the unlocking caption on the button, so that is the one measured here.
    world.lock.locked = true;
    enter();
    manager->showWindow(true, nullptr);
    QWidget* window = manager->window();
    // The captions are measured against the laid-out widgets, so both the window and the pop-up
    // have to be on screen, with their pending events handled, before the check.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return window->isVisible(); }));
    panel()->moreBtn()->click();
    QWidget* popup = panel()->popupWidget();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return popup->isVisible(); }));
    kivo_testing::drainEvents();
    // The faults of both windows go into one list, so a failure names every caption that does not
    // fit and not just the first.
    QStringList faults = text_fit::faults(window, "member list window");
    faults << text_fit::faults(popup, "control pop-up");
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

}  // namespace
