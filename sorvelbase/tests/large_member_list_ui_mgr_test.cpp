/*
 * Drives the large room's member list manager against a simulated room and checks its window,
 * hover bar, member menu and the requests it sends. A test prepares members, rights and room
 * status in the world, then posts the enter event, which makes the manager build its window, model
 * and list widget. After that it acts through the widgets, the room's signals or the manager's
 * private part, and reads the outcome from the window or from what the world's services recorded.
 * The menu tests build on a second fixture that has already entered the room, shown the window and
 * put the bar on a member. Pointers into the window or model belong to one manager and must be
 * fetched again after another enter.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

#include "common/models/member_list.h"
#include "common/models/member_list_p.h"
#include "common/widgets/kivo_hover_table_view.h"
#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_name_fit.h"
#include "entry/in_room_event.h"
#include "managers/in_room/ui/member_list/large/t_large_member_list_ui_mgr.h"
#include "managers/in_room/ui/member_list/large/t_large_member_list_ui_mgr_p.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_search_widget.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "support/english_wordings.h"
#include "support/large_member_list_world.h"
#include "testing/qt_wait.h"
#include "testing/text_fit.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_delegate.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_hover_view.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_model.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_widget.h"

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of QString
// and not in the anonymous one below. Without it a failed comparison would not print the text in
// readable form.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using sorvel::inroom::mgr::TLargeMemberListUIMgr;
using sorvel::inroom::mgr::TLargeMemberListUIMgrPrivate;
using sorvel_test::InRoomFixture;
using sorvel_test::LargeMemberListWorld;

// Holds the simulated room and the manager under test. Nothing is built in the constructor,
// because many tests must set up rights, members or status before the enter event.
class LargeMemberListUIMgrTest : public ::testing::Test {
  protected:
    // The manager goes first, and then the events its destruction left behind are run. Both happen
    // in the destructor body because the world and the wordings are still alive there; members are
    // destroyed only after it.
    ~LargeMemberListUIMgrTest() override {
        manager.reset();
        kivo_testing::drainEvents();
    }

    // Adds the local user, with the fourth argument true where the other members pass false or
    // leave it out. The role is set after the member has joined, so it arrives as a change on a
    // member already in the list.
    TMemberModelSharedPointer addSelf(TMemberRole role, bool onStage = false) {
        self = world.members->addMember(QStringLiteral("self"), false, false, true, onStage);
        self->setRole(role);
        return self;
    }
    // Builds a fresh manager, registers it and only then delivers the enter result; a non-zero
    // code is a failed enter. On a repeated call the new manager is constructed before the
    // assignment destroys the old one, so the two overlap for a moment. Tests that cannot have
    // that reset the manager themselves first.
    void enter(int code = 0) {
        manager = std::make_unique<TLargeMemberListUIMgr>();
        world.registerInMeeting(QStringLiteral("Sorvel.ITLargeMemberListUIMgr"), manager.get());
        InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult, code);
    }
    TLargeMemberListUIMgrPrivate* d() { return manager->d_func(); }
    // This and model() go straight through the private part, so they may be used only after a
    // successful enter.
    KivoLargeMemberListWidget* panel() { return d()->listWidget; }
    KivoLargeMemberListModel* model() { return d()->handler.model(); }
    // The caption, which also names the window in the window list.
    QString title() {
        auto* label = manager->window()->findChild<QLabel*>(QStringLiteral("title_label"));
        if (label == nullptr)
            return QString();
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and does not
        // compile in a function that returns a QString.
        EXPECT_EQ(manager->window()->windowTitle(), label->text());
        return label->text();
    }
    // Searches the rows the model holds, which can be fewer than the room's members, and gives -1
    // for an id that is not among them.
    int rowOf(const QString& id) {
        for (int row = 0; row < model()->rowCount(); ++row) {
            if (model()->memberAt(model()->index(row, 0))->id() == id)
                return row;
        }
        return -1;
    }
    // The hover bar set on the member's row, as the panel's hover does.
    void pointAt(const QString& id) {
        const int row = rowOf(id);
        // A fatal failure here leaves only this helper. The calling test goes on, with the bar
        // still where it was.
        ASSERT_GE(row, 0) << id.toStdString();
        panel()->updateHoverView(model()->index(row, 0));
    }
    // Gives the captions in menu order. An empty list stands both for no menu and for a menu
    // without items, so tests that care check memberMenu as well.
    QStringList menuTexts() {
        QStringList texts;
        if (!d()->memberMenu.isNull()) {
            for (QAction* action : d()->memberMenu->actions())
                texts << action->text();
        }
        return texts;
    }
    // Matches the whole caption, so the text must be built from the member's present name and
    // state. The result is null when there is no menu or no such item; tests that trigger it
    // directly rely on the item being there.
    QAction* menuItem(const QString& text) {
        if (d()->memberMenu.isNull())
            return nullptr;
        for (QAction* action : d()->memberMenu->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    // Declaration order matters: the wordings are set up before the world and the manager that use
    // them, and are taken down after both.
    sorvel_test::EnglishWordings wordings;
    LargeMemberListWorld world;
    std::unique_ptr<TLargeMemberListUIMgr> manager;
    TMemberModelSharedPointer self;
};

// ---- window ----

TEST_F(LargeMemberListUIMgrTest, NothingIsBuiltBeforeASuccessfulEnter) {
    addSelf(kMemberRoleHost);
    // Any result but 0 counts as a failed enter, so the manager exists while its window and hover
    // bar do not.
    enter(1001);
    EXPECT_EQ(manager->window(), nullptr);
    EXPECT_EQ(manager->hoverWindow(), nullptr);
    EXPECT_TRUE(manager->getHoverMember().isNull());
    QSignalSpy closed(manager.get(), SIGNAL(closeButtonClicked()));
    // Each call must cope with the window not being there, and hiding nothing must not be
    // announced as a close.
    manager->showWindow(false, nullptr);
    manager->hideWindow();
    manager->setWindowParent(nullptr);
    EXPECT_EQ(closed.count(), 0);
}

TEST_F(LargeMemberListUIMgrTest, TheWindowShowsAtTheScreensCornerAndItsHidesAreAnnounced) {
    addSelf(kMemberRoleHost);
    enter();
    QWidget* window = manager->window();
    ASSERT_NE(window, nullptr);
    // Entering builds the window but leaves it hidden until it is asked for.
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(380, 468));
    QWidget parent;
    manager->setWindowParent(&parent);
    EXPECT_EQ(window->parentWidget(), &parent);

    QSignalSpy closed(manager.get(), SIGNAL(closeButtonClicked()));
    // The null second argument takes the window out of the parent set above, so it stands as a
    // window of its own and its position is in screen coordinates.
    manager->showWindow(true, nullptr);
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(static_cast<KivoWindow*>(window)->isDragable());
    // On a primary screen whose top left is (0, 0) this expects the window at (40, 140). On
    // another origin the offset moves with it.
    EXPECT_EQ(window->pos(), QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(40, 140));
    manager->showWindow(false, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(static_cast<KivoWindow*>(window)->isDragable());
    // The spy is never cleared, so the counts below run on: one for this hide, two after the close
    // button, three after the lost room.
    EXPECT_EQ(closed.count(), 1);

    // From a parent as well, where its opener places it.
    manager->setWindowParent(&parent);
    manager->showWindowAt(QPoint(300, 20));
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(static_cast<KivoWindow*>(window)->isDragable());
    EXPECT_EQ(window->pos(), QPoint(300, 20));
    window->findChild<KivoToolButton*>(QStringLiteral("close_button"))->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closed.count(), 2);

    // A break the room comes back from keeps it; a lost room hides it, and
    // a reconnection leaves it hidden.
    manager->showWindow(true, nullptr);
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kDisconnected, 0,
                                 TInRoomEvent::kParamTemporaryDisconnect, true);
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kTemporaryReconnected);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(closed.count(), 2);
    // Without the temporary flag the same event means the room is lost, so the window hides and
    // announces it like any other close.
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kDisconnected);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closed.count(), 3);
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kTemporaryReconnected);
    EXPECT_FALSE(window->isVisible());
}

// Every caption of the window and of a menu on a long name is whole.
TEST_F(LargeMemberListUIMgrTest, CaptionsFitTheWindowAndTheMenu) {
    addSelf(kMemberRoleHost, true);
    world.members->addMember(QStringLiteral("m0"), true, true, false, true)
        ->setName(QStringLiteral("Bartholomew Fitzgerald-Smythe"));
    world.members->addOrdinary(30, QStringLiteral("o"));
    world.fixture.grant(
        {ITAuthorityMgr::kAuthorityRoomControl, ITAuthorityMgr::kAuthorityLargeMemberSearch});
    // The chat button has a different caption in each state, so the window is built and measured
    // once for each. The checks after the loop use the window of the second pass.
    for (bool chatAllowed : {false, true}) {
        world.roomStatus->allowChat = chatAllowed;
        enter();
        emit world.members->initFinished(true, false);
        panel()->onCurrentUserRoleChanged(1);
        manager->showWindow(true, nullptr);
        kivo_testing::drainEvents();
        EXPECT_EQ(text_fit::faults(manager->window(), "member list window"), QStringList());
    }
    // The room's dark surface under a light title.
    const QImage shot = manager->window()->grab().toImage();
    // Samples a point near the left edge, 70 pixels above the bottom. Lightness runs from 0 to
    // 255, so below 60 is clearly dark and the title's above 180 clearly light.
    EXPECT_LT(QColor(shot.pixel(5, shot.height() - 70)).lightness(), 60);
    auto* title = manager->window()->findChild<QLabel*>(QStringLiteral("title_label"));
    EXPECT_GT(title->palette().color(QPalette::WindowText).lightness(), 180);
    pointAt(QStringLiteral("m0"));
    d()->onMenuRequest();
    // The menu is not expected to be visible as soon as the request returns, so its width is read
    // only after it has shown.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return d()->memberMenu->isVisible(); }));
    const QString camera = KivoWordings::m_member_list_close_camera_p.arg(
        QStringLiteral("Bartholomew Fitzgerald-Smythe"));
    ASSERT_NE(menuItem(camera), nullptr);
    const QFontMetrics metrics(d()->memberMenu->font());
    // The menu must be wider than the bare text, which leaves some room for the space around an
    // item.
    EXPECT_GT(d()->memberMenu->width(), metrics.horizontalAdvance(camera));
}

// In a real room the list loads after the enter event.
TEST_F(LargeMemberListUIMgrTest, TheLocalUserIsTakenWhenTheListHasLoaded) {
    // At this point the room has no members, so the manager finds no local user on entering. It
    // has to pick the user up from initFinished.
    enter();
    addSelf(kMemberRoleHost);
    world.members->addMember(QStringLiteral("m0"), false, false);
    emit world.members->initFinished(true, false);
    // Two are counted: the local user and m0. The managing form of the title shows that the host
    // role was taken over too.
    EXPECT_EQ(title(), KivoWordings::m_manage_attendee_p.arg(2));
    manager->showWindow(true, nullptr);
    panel()->tableView()->update(rowOf("m0"), 0);
    EXPECT_TRUE(panel()->hoverView()->isVisible());
    // Taking the tips also empties the record, so the next comparison sees only what the following
    // change caused.
    world.tooltips.take();
    self->setShareEnabled(true);
    EXPECT_EQ(world.tooltips.take(), QStringList{KivoWordings::m_authorization_granted});
    // Loaded again with the same user: nothing twice.
    emit world.members->initFinished(true, true);
    self->setShareEnabled(false);
    EXPECT_EQ(world.tooltips.take(), QStringList{KivoWordings::m_authorization_cancelled});
}

TEST_F(LargeMemberListUIMgrTest, TheTitleCountsTheRoomAndNamesTheLocalUsersPart) {
    addSelf(kMemberRoleAttendee);
    world.members->addOrdinary(249);
    enter();
    // The model holds 102 rows while the title says 250, the local user and 249 others. The title
    // must therefore come from the room's count and not from the rows.
    EXPECT_EQ(model()->rowCount(), 102);
    EXPECT_EQ(title(), KivoWordings::m_attendee + "(250)");
    self->setRole(kMemberRoleAdmin);
    EXPECT_EQ(title(), KivoWordings::m_manage_attendee_p.arg(250));
    world.members->addOrdinary(1, QStringLiteral("late"));
    // The title is checked after the count has been announced, which is how the manager learns of
    // the late member.
    world.members->announceCount();
    EXPECT_EQ(title(), KivoWordings::m_manage_attendee_p.arg(251));
    // A placeholder left in the text would mean that the count was never filled in.
    EXPECT_FALSE(title().contains("%1"));
}

TEST_F(LargeMemberListUIMgrTest, BeforeTheClassOnlyTheHostSeesRowInformation) {
    // One combination of the local user's role and the room's status, with whether the rows may
    // show their information.
    struct Case {
        TMemberRole role;
        ITRoomStatusService::RoomStatus status;
        bool shown;
    };
    const Case cases[] = {
        {kMemberRoleHost, ITRoomStatusService::kRoomStatusNotStarted, true},
        {kMemberRoleAttendee, ITRoomStatusService::kRoomStatusNotStarted, false},
        {kMemberRoleAdmin, ITRoomStatusService::kRoomStatusNotStarted, false},
        {kMemberRoleAttendee, ITRoomStatusService::kRoomStatusInProgress, true},
    };
    for (const Case& c : cases) {
        // Packs role and status into one number, so a failure tells which case it came from.
        SCOPED_TRACE(int(c.role) * 10 + int(c.status));
        world.fixture.largeRoomStatus->status = c.status;
        // The first pass adds the local user and the later ones only change the role, so the list
        // never gets a second one.
        if (self.isNull())
            addSelf(c.role);
        self->setRole(c.role);
        enter();
        auto* delegate =
            qobject_cast<KivoLargeMemberListDelegate*>(panel()->tableView()->itemDelegate());
        ASSERT_NE(delegate, nullptr);
        EXPECT_EQ(delegate->isDisplayUserInfoEnabled(), c.shown);
    }
    // The class starting turns it on for everyone.
    self->setRole(kMemberRoleAttendee);
    // The last case left the room in progress. Going back to not started first makes the next line
    // a real start of the class.
    world.fixture.largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusNotStarted);
    world.fixture.largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusInProgress);
    auto* delegate = qobject_cast<KivoLargeMemberListDelegate*>(panel()->tableView()->itemDelegate());
    EXPECT_TRUE(delegate->isDisplayUserInfoEnabled());
}

TEST_F(LargeMemberListUIMgrTest, TheChatSwitchFollowsTheRoomAndAsksForTheOtherState) {
    addSelf(kMemberRoleHost);
    world.roomStatus->allowChat = false;
    enter();
    KivoToolButton* chat = panel()->chatControlButton();
    EXPECT_FALSE(chat->isChecked());
    EXPECT_EQ(chat->text(), KivoWordings::m_live_member_list_allow_audience_chat);
    chat->click();
    // With chat forbidden the click asks for "0:2", and with chat allowed it asks for "0:1". The
    // button sends a request; its new state comes from the room, as the next step plays out.
    EXPECT_EQ(world.roomStatus->changes, QStringList{"0:2"});
    world.roomStatus->setAllowChat(true);
    EXPECT_TRUE(chat->isChecked());
    EXPECT_FALSE(chat->text().contains("%1"));
    chat->click();
    EXPECT_EQ(world.roomStatus->changes, (QStringList{"0:2", "0:1"}));
    // Wired once, however often.
    d()->connectChatControl();
    chat->click();
    EXPECT_EQ(world.roomStatus->changes.size(), 3);
}

TEST_F(LargeMemberListUIMgrTest, SearchIsOfferedByTheSearchRightAndItsAnswersPickThePage) {
    addSelf(kMemberRoleHost);
    world.members->addOrdinary(20);
    // Starts with no rights at all, so neither entering nor a finished load may bring the search
    // bar up.
    world.fixture.grant({});
    enter();
    manager->showWindow(true, nullptr);
    EXPECT_FALSE(panel()->searchBar()->isVisible());
    emit world.members->initFinished(true, false);
    EXPECT_FALSE(panel()->searchBar()->isVisible());
    world.fixture.grant({ITAuthorityMgr::kAuthorityLargeMemberSearch});
    // The right is looked at again when the list has loaded, so the grant is followed by another
    // initFinished before the bar is expected.
    emit world.members->initFinished(true, false);
    EXPECT_TRUE(panel()->searchBar()->isVisible());

    emit panel()->searchBar()->request(QStringLiteral("nobody"));
    ASSERT_EQ(world.members->searches, QStringList{"nobody"});
    // An answer without ids switches to the empty page. Clearing the search must bring back both
    // the list page and all 21 rows, the local user and the 20 others.
    world.members->answerSearch({});
    EXPECT_EQ(panel()->centralIndex(), KivoLargeMemberListWidget::SearchEmptyIndex);
    emit panel()->searchBar()->clear();
    EXPECT_EQ(panel()->centralIndex(), KivoLargeMemberListWidget::MemberListIndex);
    EXPECT_EQ(model()->rowCount(), 21);

    emit panel()->searchBar()->request(QStringLiteral("m1"));
    world.members->answerSearch({"m1", "m10"});
    EXPECT_EQ(panel()->centralIndex(), KivoLargeMemberListWidget::MemberListIndex);
    EXPECT_EQ(model()->rowCount(), 2);
}

TEST_F(LargeMemberListUIMgrTest, EachShowRequestAppliesHeldReSortsThenHoldsTheOrder) {
    addSelf(kMemberRoleHost);
    world.members->addOrdinary(3);
    enter();
    TMemberList* list = world.members->memberlistForWrite();
    manager->showWindow(true, nullptr);
    // Shown: the order stays while the window is up.
    const QString last = list->members().last()->id();
    list->query(last)->setRole(kMemberRoleHost);
    // As a new host the member belongs near the top, but while the window is up the request to
    // sort is only remembered, so row 1 must not be this member.
    list->sortByStateChanged(last, false);
    EXPECT_NE(list->members().at(1)->id(), last);
    // The next show request places it.
    manager->hideWindow();
    manager->showWindow(true, nullptr);
    // There are two hosts now, and either may come first, so index 0 and index 1 are both right.
    EXPECT_LE(list->members().indexOf(list->query(last)), 1);
}

TEST_F(LargeMemberListUIMgrTest, TheRowsAreRepaintedEverySecond) {
    addSelf(kMemberRoleHost);
    enter();
    ASSERT_NE(d()->repaintTimer, nullptr);
    EXPECT_TRUE(d()->repaintTimer->isActive());
    // The timer's settings are checked instead of waiting for it, which keeps the test from
    // depending on the clock.
    EXPECT_EQ(d()->repaintTimer->interval(), 1000);
    EXPECT_FALSE(d()->repaintTimer->isSingleShot());
}

TEST_F(LargeMemberListUIMgrTest, TheLocalUserHearsOfShareAndMicrophoneChangesUnlessTheStageMadeThem) {
    addSelf(kMemberRoleAttendee);
    enter();
    world.tooltips.take();
    // What the list finds while it reads the room again (after a reconnect)
    // nobody changed.
    world.members->listInitFinished = false;
    // All four changes happen while the list counts as not loaded, so none of them may produce a
    // tip.
    self->setShareEnabled(true);
    self->setMicrophoneEnabled(true);
    self->setShareEnabled(false);
    self->setMicrophoneEnabled(false);
    EXPECT_EQ(world.tooltips.take(), QStringList());
    world.members->listInitFinished = true;
    self->setShareEnabled(true);
    // The extra map marks this change as one the user is not told about. Of the three changes here
    // only the share grant and the microphone going off give a tip.
    self->setMicrophoneEnabled(true, {{"0", false}});
    self->setMicrophoneEnabled(false);
    EXPECT_EQ(world.tooltips.take(),
              (QStringList{KivoWordings::m_authorization_granted, KivoWordings::m_turn_off_mic_by_host}));
}

// ---- hover bar buttons ----

TEST_F(LargeMemberListUIMgrTest, TheBarsButtonsActOnTheMemberUnderIt) {
    addSelf(kMemberRoleHost);
    world.members->addMember(QStringLiteral("m0"), false, true, false, true);
    enter();
    manager->showWindow(true, nullptr);
    // The host's own row gets no bar, another member's does.
    panel()->tableView()->update(rowOf("self"), 0);
    EXPECT_FALSE(panel()->hoverView()->isVisible());
    panel()->tableView()->update(rowOf("m0"), 0);
    EXPECT_TRUE(panel()->hoverView()->isVisible());
    EXPECT_EQ(manager->getHoverMember()->id(), "m0");
    EXPECT_EQ(manager->hoverWindow(), panel()->hoverView());
    world.tooltips.take();
    // Sharing is on before the click, so the button must ask for the opposite, recorded as
    // "share:m0:0", and name the member in the tip.
    world.members->getMemberWithUserID("m0")->setShareEnabled(true);
    panel()->hoverView()->permissionBtn()->click();
    EXPECT_EQ(world.rights.calls, QStringList{"share:m0:0"});
    EXPECT_EQ(world.tooltips.take(),
              QStringList{KivoWordings::m_share_authorization_withdraw_placeholder_p.arg("name of m0")});
    panel()->hoverView()->microphoneBtn()->click();
    // Fatal, because the next lines read the first entry and an empty list has none.
    ASSERT_EQ(world.members->updates.size(), 1);
    EXPECT_EQ(world.members->updates[0].userId, "m0");
    EXPECT_EQ(world.members->updates[0].value, QVariant(false));
}

// ---- member menu ----

struct MenuCase {
    const char* name;
    TMemberRole viewer;
    bool viewerOnStage;
    bool onSelf;
    TMemberRole target;
    bool targetOnStage;
    bool targetCamera;
    // Matters only for opening. With false, a host still gets the camera item for a camera that is
    // on, since closing it needs no permission, but not for one that is off.
    bool allowOpenCamera;
    // With 1 the menu offers no invitation at all, and with 4 it does.
    int stageMax;
    bool roomChat;
    // The order counts, since the captions are compared as a list. "undraw" is used too, for a
    // member who already draws.
    QStringList expected;  // "camera", "leave", "draw", "invite", "chat", "remove"
    // The last two have defaults, so only the rows about waiting or drawing need to name them.
    bool targetWaits = false;
    bool targetDraws = false;
};

// Turns a short kind from the table into the caption the menu should show for the target's present
// state. A kind not listed falls through to the removal caption, so a misspelt one shows up as a
// mismatch with that text.
QString itemText(const QString& kind, const TMemberModel& target, bool roomChat) {
    if (kind == "camera")
        return (target.cameraEnabled() ? KivoWordings::m_member_list_close_camera_p
                                       : KivoWordings::m_member_list_open_camera_p)
            .arg(target.name());
    if (kind == "leave")
        return KivoWordings::m_invite_to_stage_leave;
    if (kind == "draw")
        return KivoWordings::m_member_list_allow_draw;
    if (kind == "undraw")
        return KivoWordings::m_member_list_not_allow_draw;
    if (kind == "invite")
        return KivoWordings::m_invite_to_stage;
    // The ban caption needs both the room's chat and the member's own to be on. With room chat
    // off, a member whose own chat is on still gets the other caption.
    if (kind == "chat")
        return roomChat && target.chatEnabled() ? KivoWordings::m_member_banned
                                                : KivoWordings::m_member_remove_banned;
    return KivoWordings::m_large_member_remove;
}

TEST_F(LargeMemberListUIMgrTest, TheMenuOffersWhatTheViewerMayDoToTheMember) {
    const auto A = kMemberRoleAttendee;
    const auto H = kMemberRoleHost;
    const MenuCase cases[] = {
        {"attendee viewer never gets the camera", A, false, false, A, true, true, true, 4, true, {}},
        {"attendee on stage on himself: leave only", A, true, true, A, true, true, true, 4, true, {"leave"}},
        {"attendee off stage on himself: nothing", A, false, true, A, false, true, true, 4, true, {}},
        {"host on himself on stage: camera only", H, true, true, H, true, true, false, 4, true, {"camera"}},
        {"host on himself, camera off, not allowed", H, true, true, H, true, false, false, 4, true, {}},
        {"host on an attendee on stage", H, false, false, A, true, true, false, 4, true,
         {"camera", "leave", "draw", "chat", "remove"}},
        {"host on an off-stage attendee", H, false, false, A, false, false, true, 4, true,
         {"invite", "chat", "remove"}},
        {"a one-seat stage offers no invitation", H, false, false, A, false, false, true, 1, true,
         {"chat", "remove"}},
        {"room chat forbidden", H, false, false, A, false, false, true, 4, false,
         {"invite", "chat", "remove"}},
        {"an assistant is neither banned nor removed", H, false, false, kMemberRoleAssistantHost,
         false, false, true, 4, true, {"invite"}},
        {"assistant viewer on an attendee on stage", kMemberRoleAssistantHost, false, false, A, true,
         true, false, 4, true, {"camera", "chat", "remove"}},
        {"camera off and not allowed", H, false, false, A, true, false, false, 4, true,
         {"leave", "draw", "chat", "remove"}},
        {"assistant viewer on an off-stage attendee: no invitation", kMemberRoleAssistantHost,
         false, false, A, false, false, true, 4, true, {"chat", "remove"}},
        {"host on himself off stage: nothing", H, false, true, H, false, true, true, 4, true, {}},
        {"a waiting attendee's camera is not offered", H, false, false, A, true, true, true, 4,
         true, {"leave", "draw", "chat", "remove"}, true},
        {"a member who draws may have it taken back", H, false, false, A, true, false, false, 4,
         true, {"leave", "undraw", "chat", "remove"}, false, true},
    };
    // The world is shared by all cases, so each pass has to set everything that a case can vary,
    // or the previous one would leak into it.
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The old manager goes before its members are removed, so it does not react to the
        // clean-up.
        manager.reset();
        for (const QString& id : {QStringLiteral("self"), QStringLiteral("t")}) {
            // The lookup gives null for an id not in the room, as on the first pass or after a
            // case on the local user.
            if (auto member = world.members->getMemberWithUserID(id))
                world.members->removeMember(member);
        }
        addSelf(c.viewer, c.viewerOnStage);
        TMemberModelSharedPointer target = self;
        if (!c.onSelf) {
            target = world.members->addMember(QStringLiteral("t"), c.targetCamera, false, false,
                                              c.targetOnStage);
            target->setRole(c.target);
            target->setChatEnabled(true);
            target->meetingAttributesForWrite().setIsWait(c.targetWaits);
        } else {
            // addSelf always adds the local user with the camera off, so a case on the local user
            // sets it here.
            self->setCameraEnabled(c.targetCamera);
        }
        world.fixture.entrance->config.allowOpenMemberCamera = c.allowOpenCamera;
        world.stageService.maxCount = c.stageMax;
        world.roomStatus->allowChat = c.roomChat;
        world.rights.drawers = c.targetDraws ? QStringList{"t"} : QStringList();
        enter();
        pointAt(target->id());
        d()->onMenuRequest();
        QStringList expected;
        for (const QString& kind : c.expected)
            expected << itemText(kind, *target, c.roomChat);
        EXPECT_EQ(menuTexts(), expected);
        // When nothing may be offered there must be no menu object at all, not an empty one on the
        // screen.
        EXPECT_EQ(d()->memberMenu.isNull(), expected.isEmpty());
    }
}

// Starts each test as a host with the window up and the bar on "t", a member on stage who may
// chat. "other" is there so that the bar can be moved to someone else.
class LargeMemberMenuTest : public LargeMemberListUIMgrTest {
  protected:
    void SetUp() override {
        addSelf(kMemberRoleHost);
        target = world.members->addMember(QStringLiteral("t"), false, false, false, true);
        target->setChatEnabled(true);
        world.members->addMember(QStringLiteral("other"), false, false);
        world.roomStatus->allowChat = true;
        enter();
        manager->showWindow(true, nullptr);
        // Order matters: the bar is set on the row first, and then shown with the cursor on it.
        pointAt(QStringLiteral("t"));
        showBar();
    }
    // The bar's own hide check finds the cursor on it.
    void showBar() {
        panel()->hoverView()->show();
        QCursor::setPos(panel()->hoverView()->geometry().center());
    }
    bool barVisible() { return panel()->hoverView()->isVisible(); }

    TMemberModelSharedPointer target;
};

TEST_F(LargeMemberMenuTest, ItemsActOnTheMemberTheMenuWasOpenedFor) {
    world.rights.drawers = QStringList{"t"};
    d()->onMenuRequest();
    // "t" is among the drawers, so the menu offers to take drawing back and the request ends in 0.
    menuItem(KivoWordings::m_member_list_not_allow_draw)->trigger();
    EXPECT_EQ(world.rights.calls, QStringList{"draw:t:0"});
    world.rights.calls.clear();
    world.rights.drawers.clear();
    // Acting on an item hid the bar, so it is brought back before the next request.
    showBar();

    d()->onMenuRequest();
    ASSERT_NE(menuItem(KivoWordings::m_member_list_allow_draw), nullptr);
    // The bar moves to another member while the menu is open. The call below must still name "t",
    // so the item has to remember its member and not ask the bar.
    pointAt(QStringLiteral("other"));
    menuItem(KivoWordings::m_member_list_allow_draw)->trigger();
    EXPECT_EQ(world.rights.calls, QStringList{"draw:t:1"});
    EXPECT_FALSE(barVisible());

    showBar();
    pointAt(QStringLiteral("t"));
    d()->onMenuRequest();
    menuItem(KivoWordings::m_member_banned)->trigger();
    EXPECT_EQ(world.rights.calls.last(), "chat:t:0");
    // Taken from the same menu as the ban, with no new request in between.
    menuItem(KivoWordings::m_invite_to_stage_leave)->trigger();
    EXPECT_EQ(world.stageService.leaves, QStringList{"t"});
}

TEST_F(LargeMemberMenuTest, TheCameraItemAsksTheServiceOrExplainsTheRoomsRule) {
    target->setCameraEnabled(true);
    d()->onMenuRequest();
    QAction* camera = menuItem(KivoWordings::m_member_list_close_camera_p.arg(target->name()));
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->isCheckable()) << "an action, without a check mark";
    // The camera went off meanwhile and the room does not let it be opened.
    target->setCameraEnabled(false);
    world.tooltips.take();
    camera->trigger();
    EXPECT_TRUE(world.members->updates.isEmpty());
    EXPECT_EQ(world.tooltips.take(), QStringList{KivoWordings::m_audience_forbidden});

    world.fixture.entrance->config.allowOpenMemberCamera = true;
    // A new menu is needed, since the caption of the old one still speaks of closing.
    d()->onMenuRequest();
    menuItem(KivoWordings::m_member_list_open_camera_p.arg(target->name()))->trigger();
    ASSERT_EQ(world.members->updates.size(), 1);
    EXPECT_EQ(world.members->updates[0].value, QVariant(true));
    EXPECT_EQ(world.members->updates[0].attribute,
              ITMemberListService::MemberAttribute(ITMemberListService::kAttributeCameraEnabled));
}

TEST_F(LargeMemberMenuTest, AForbiddenRoomChatRefusesTheBanAndKeepsTheBar) {
    world.roomStatus->allowChat = false;
    d()->onMenuRequest();
    // The member's own chat is still on; the room's setting alone decides the caption here.
    QAction* chat = menuItem(KivoWordings::m_member_remove_banned);
    ASSERT_NE(chat, nullptr);
    world.tooltips.take();
    chat->trigger();
    EXPECT_TRUE(world.rights.calls.isEmpty());
    // A refused item leaves the bar up, unlike a successful one, which hides it.
    EXPECT_TRUE(barVisible());
}

TEST_F(LargeMemberMenuTest, AFullStageAnswersTheInvitationWithTheFullTip) {
    // The member's own status and the on-stage list are separate, so both are changed to take "t"
    // off the stage.
    target->largeAttributesForWrite().setOnStageStatus(kOnStageStatusOff);
    world.members->onStagelist()->d_func()->removeMember(target->id());
    world.fixture.largeRoomStatus->status = ITRoomStatusService::kRoomStatusInProgress;
    // Two seats and two members on them fill the stage. The item is still offered, because the
    // menu looks at the size of the stage and not at who is on it; the free seat is checked only
    // on the trigger.
    world.stageService.maxCount = 2;
    world.members->addMember("s1", false, false, false, true);
    world.members->addMember("s2", false, false, false, true);
    ASSERT_EQ(world.members->onStagelist()->members().size(), 2);
    pointAt(QStringLiteral("t"));
    d()->onMenuRequest();
    QAction* invite = menuItem(KivoWordings::m_invite_to_stage);
    ASSERT_NE(invite, nullptr);
    world.tooltips.take();
    invite->trigger();
    EXPECT_TRUE(world.stageService.invites.isEmpty());
    EXPECT_EQ(world.tooltips.take(), QStringList{KivoWordings::m_invite_to_stage_failed_full});
}

TEST_F(LargeMemberMenuTest, RemovalAsksFirstAndTellsWhenItFails) {
    d()->onMenuRequest();
    menuItem(KivoWordings::m_large_member_remove)->trigger();
    ASSERT_EQ(world.dialogs.texts, QStringList{KivoWordings::m_meeting_remove_tips.arg(
                                       kivo_name_fit::keptTogether(target->name()))});
    EXPECT_FALSE(barVisible());
    // The first argument is the user's choice. A refusal must send nothing, and the same stored
    // answer can then be given again as a confirmation.
    world.dialogs.answer(false, false);
    EXPECT_TRUE(world.members->removals.isEmpty());
    world.dialogs.answer(true, false);
    EXPECT_EQ(world.members->removals, QStringList{"t"});
    world.tooltips.take();
    // The service accepted the removal and reported the failure later, which must reach the user
    // as a tip.
    world.members->removalFail(-1);
    EXPECT_EQ(world.tooltips.take(), QStringList{KivoWordings::m_meeting_remove_failed});

    // Now the service turns the request down at once. The same tip has to come without any later
    // failure signal.
    world.members->acceptRemovals = false;
    kivo_testing::drainEvents();
    world.dialogs.answer(true, false);
    EXPECT_EQ(world.tooltips.take(), QStringList{KivoWordings::m_meeting_remove_failed});
}

TEST_F(LargeMemberMenuTest, AConfirmationAfterTheManagerWentDoesNothing) {
    d()->onMenuRequest();
    menuItem(KivoWordings::m_large_member_remove)->trigger();
    ASSERT_TRUE(world.dialogs.answer);
    // The dialog's stored callback outlives the manager, so it has to notice that the manager is
    // gone before it asks for a removal.
    manager.reset();
    world.dialogs.answer(true, false);
    EXPECT_TRUE(world.members->removals.isEmpty());
}

TEST_F(LargeMemberListUIMgrTest, NoMenuForAnInvalidIndexOrAGoneMember) {
    addSelf(kMemberRoleHost);
    world.members->addMember(QStringLiteral("t"), false, false);
    enter();
    // No row has been pointed at yet, so the bar has no valid index and the request ends without a
    // menu.
    d()->onMenuRequest();
    EXPECT_TRUE(d()->memberMenu.isNull());
    pointAt(QStringLiteral("t"));
    // Empties the model under the bar, so the row it was set on no longer leads to a member.
    model()->updateMemberList({}, false);
    d()->onMenuRequest();
    EXPECT_TRUE(d()->memberMenu.isNull());
    EXPECT_TRUE(manager->getHoverMember().isNull());
}

TEST_F(LargeMemberMenuTest, TheMenuHangsUnderTheMoreButtonAndASecondRequestReplacesIt) {
    panel()->hoverView()->move(0, 0);
    d()->onMenuRequest();
    QPointer<KivoMenu> first = d()->memberMenu;
    ASSERT_FALSE(first.isNull());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return first->isVisible(); }));
    QWidget* more = panel()->hoverView()->moreBtn();
    const QPoint at = panel()->hoverView()->mapToGlobal(more->pos());
    EXPECT_GE(first->width(), 116);
    // QRect::right() is left + width - 1, so one is added to get the outer edge. A button at x 100
    // with width 20 puts the menu's right edge at 128.
    EXPECT_EQ(first->geometry().right() + 1, at.x() + more->width() + 8);
    EXPECT_EQ(first->y(), at.y() + 22);
    d()->onMenuRequest();
    // The first menu may be destroyed a little later than the request, so the test waits for the
    // guarded pointer to become null.
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return first.isNull(); }));
    EXPECT_FALSE(d()->memberMenu.isNull());
}

TEST_F(LargeMemberMenuTest, AListResetClosesTheMenuAndRefreshesOrDropsTheBar) {
    d()->onMenuRequest();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return d()->memberMenu->isVisible(); }));
    // The cursor leaving the bar for the menu keeps it.
    emit panel()->hoverViewMouseLeave();
    EXPECT_TRUE(barVisible());
    target->setName(QStringLiteral("renamed"));
    emit world.members->listUpdated();
    // Either outcome will do, since a closed menu may still exist until its deletion is carried
    // out.
    EXPECT_TRUE(d()->memberMenu.isNull() || !d()->memberMenu->isVisible());
    ASSERT_TRUE(barVisible());
    EXPECT_EQ(manager->getHoverMember()->id(), "t");
    // Only the first letters are compared, so a name shortened to the width of the bar passes too.
    EXPECT_TRUE(panel()->hoverView()->nameEdit()->text().startsWith("rena"));

    // With the menu gone the cursor leaving the bar hides it.
    emit panel()->hoverViewMouseLeave();
    EXPECT_FALSE(barVisible());
    showBar();

    // The bar's row is gone after the reset: the bar goes too.
    world.members->removeMember(world.members->getMemberWithUserID("other"));
    world.members->removeMember(target);
    EXPECT_FALSE(barVisible());
    emit panel()->hoverViewMouseLeave();
    EXPECT_FALSE(barVisible());
}

}  // namespace
