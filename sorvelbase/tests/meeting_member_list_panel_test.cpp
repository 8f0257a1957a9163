// The meeting room's member list panel on real widgets: which privileged
// controls show for which rights, roles and room switch, where the hover bar
// goes (never on the own row), the wheel over the bar, and the control
// pop-up above the more button with the room's rules.
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "common/widgets/kivo_hover_table_view.h"
#include "core_service/kivo_core_service.h"
#include "platform/widget_toolkit/kivo_float_scroll_bar.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tip_icon.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/english_wordings.h"
#include "support/meeting_member_list_world.h"
#include "testing/qt_wait.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_hover_view.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_model.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_popup_widget.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_widget.h"

namespace {

// The fixture sets up a room where the own member is host, holds both rights and sees two
// attendees. makePanel() builds the real widget over the model, and the tests drive it through its
// slots, through sent events and, for the pop-up, through clicks on the window. Rights and rules
// are set in the world before the panel reads them.
class MeetingMemberListPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        KivoCoreService::instance()->initRoomService();
        // Both this room switch and the room control right are needed for the bottom bar; the lock
        // right alone decides the lock button.
        world.fixture.entrance->config.allowControlAllMicrophones = true;
        world.fixture.grant(
            {ITAuthorityMgr::kAuthorityRoomControl, ITAuthorityMgr::kAuthorityLockRoom});
        self = world.members.addMember("me", false, true, true);
        self->setRole(kMemberRoleHost);
        addMembers(2);
    }
    void TearDown() override {
        // The panel goes first, while the model, the world and the room service still exist, and
        // the drain then lets its leftover events run before the service ends.
        panel.reset();
        kivo_testing::drainEvents();
        KivoCoreService::instance()->uninitRoomService();
    }
    void addMembers(int count) {
        for (int i = 0; i < count; ++i) {
            // Ids go on from the present size, so the first call gives m0 and m1 and a later one
            // starts at m2 without a duplicate.
            TMemberModelSharedPointer member =
                world.members.addMember(QString("m%1").arg(members.size()), false, true);
            member->setRole(kMemberRoleAttendee);
            members << member;
        }
    }
    void makePanel() {
        panel = std::make_unique<KivoMemberListWidget>();
        // The own member takes row 0, so members[i] stands in row i + 1; m1, for example, is in
        // row 2.
        QVector<TMemberModelSharedPointer> rows{self};
        rows += members;
        model.updateMemberList(rows);
        panel->attachListModel(&model);
        panel->resize(380, 415);
        panel->show();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return panel->isVisible(); }));
    }
    // isHidden() reads the widget's own flag. isVisible() would also turn false because of a
    // hidden parent and blur which control was switched off.
    bool shows(QWidget* widget) const { return !widget->isHidden(); }

    sorvel_test::EnglishWordings english;
    sorvel_test::MeetingMemberListWorld world;
    TMemberModelSharedPointer self;
    QVector<TMemberModelSharedPointer> members;
    // Declared before the panel, so the model outlives the widget attached to it.
    KivoMemberListModel model;
    std::unique_ptr<KivoMemberListWidget> panel;
};

TEST_F(MeetingMemberListPanelTest, PrivilegedControlsFollowRightsRolesAndTheRoomSwitch) {
    struct Case {
        QVector<int> rights;
        bool roomSwitch;
        bool lock;
        bool bottom;
    };
    // Read as lock and bottom: both rights show both controls, the switch off takes the bottom bar
    // away, and a single right leaves just the control that belongs to it.
    const QVector<Case> atStart = {
        {{ITAuthorityMgr::kAuthorityRoomControl, ITAuthorityMgr::kAuthorityLockRoom},
         true,
         true,
         true},
        {{ITAuthorityMgr::kAuthorityRoomControl, ITAuthorityMgr::kAuthorityLockRoom},
         false,
         true,
         false},
        {{ITAuthorityMgr::kAuthorityLockRoom}, true, true, false},
        {{ITAuthorityMgr::kAuthorityRoomControl}, true, false, true},
    };
    for (const Case& c : atStart) {
        SCOPED_TRACE(c.rights.size() * 10 + c.roomSwitch);
        // The rights and the switch are set before makePanel(), because this group checks what a
        // new panel shows without any later signal.
        world.fixture.grant(c.rights);
        world.fixture.entrance->config.allowControlAllMicrophones = c.roomSwitch;
        makePanel();
        EXPECT_EQ(shows(panel->lockBtn()), c.lock);
        EXPECT_EQ(shows(panel->lockTipIcon()), c.lock);
        EXPECT_EQ(shows(panel->bottomContainer()), c.bottom);
    }

    // A role change shows what the rights say then, not what the role
    // alone would: a host of a room without the lock gets no lock.
    struct RoleCase {
        int role;
        QVector<int> rights;
        bool roomSwitch;
        bool lock;
        bool bottom;
    };
    const QVector<int> everything{ITAuthorityMgr::kAuthorityRoomControl,
                                  ITAuthorityMgr::kAuthorityLockRoom};
    // One panel goes through all the rows, so the order matters: the attendee row takes everything
    // away, and the host rows after it must bring back exactly what their rights allow.
    const QVector<RoleCase> roles = {
        {kMemberRoleHost, everything, true, true, true},
        {kMemberRoleAssistantHost, everything, true, true, true},
        {kMemberRoleHost, {ITAuthorityMgr::kAuthorityRoomControl}, true, false, true},
        {kMemberRoleAttendee, {}, true, false, false},
        {kMemberRoleHost, everything, false, true, false},
        {kMemberRoleHost, {ITAuthorityMgr::kAuthorityLockRoom}, true, true, false},
    };
    // Starting with no rights makes the first role change show the controls itself instead of
    // finding them already there.
    world.fixture.grant({});
    makePanel();
    for (const RoleCase& c : roles) {
        SCOPED_TRACE(c.role * 100 + c.rights.size() * 10 + c.roomSwitch);
        world.fixture.grant(c.rights);
        world.fixture.entrance->config.allowControlAllMicrophones = c.roomSwitch;
        // The slot is called directly after the rights change, in the order the panel relies on:
        // by the time the role arrives, the new rights can be read.
        panel->currentUserRoleChanged(c.role);
        EXPECT_EQ(shows(panel->lockBtn()), c.lock);
        EXPECT_EQ(shows(panel->lockTipIcon()), c.lock);
        EXPECT_EQ(shows(panel->bottomContainer()), c.bottom);
    }
}

TEST_F(MeetingMemberListPanelTest, TheHoverBarLiesOverAnotherMembersRowNeverTheOwn) {
    // The own row is skipped for a host and for an attendee alike, so the rule hangs on whose row
    // it is and not on the role.
    for (TMemberRole local : {kMemberRoleHost, kMemberRoleAttendee}) {
        SCOPED_TRACE(int(local));
        self->setRole(local);
        makePanel();
        KivoMemberListHoverView* bar = panel->hoverView();
        ASSERT_NE(bar, nullptr);
        panel->onHoverItemChanged(0, 0);
        EXPECT_FALSE(bar->isVisible()) << "the own row";
        // Row 2 holds m1: the own member is row 0 and m0 is row 1.
        panel->onHoverItemChanged(2, 0);
        ASSERT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->size(), QSize(380, 40));
        EXPECT_EQ(bar->userData().value("id").toString(), "m1");
        EXPECT_EQ(bar->currentIndex().row(), 2);
        const QPoint origin = panel->mapToGlobal(panel->tableView()->pos());
        // Rows are 40 pixels high, so row 2 starts 80 below the table's top. The position is
        // compared in screen coordinates, as the bar is a window of its own.
        EXPECT_EQ(bar->pos(), origin + QPoint(0, 2 * 40));
        // The pointer leaves the rows when it moves onto the bar; hiding the bar at that moment
        // would take its buttons away from under the pointer.
        panel->onHoverItemChanged(-1, -1);
        EXPECT_TRUE(bar->isVisible()) << "leaving the rows leaves the bar to its own timer";
        panel->onHoverItemChanged(0, 0);
        EXPECT_EQ(bar->currentIndex().row(), 2) << "the own row changes nothing";
        // There are three rows, 0 to 2, so row 7 has no member and the bar keeps its last one.
        panel->onHoverItemChanged(7, 0);
        EXPECT_EQ(bar->currentIndex().row(), 2) << "no member there";
    }
}

TEST_F(MeetingMemberListPanelTest, AWheelOverTheBarScrollsByItsSignAndALongListDropsTheBar) {
    // Two members and nine more plus the own one make 12 rows, 480 pixels in all, which is more
    // than the 415 pixel panel can show.
    addMembers(9);
    makePanel();
    KivoMemberListHoverView* bar = panel->hoverView();
    auto* scroll = panel->tableView()->findChild<KivoFloatScrollBar*>("floatscrollbar_room");
    ASSERT_NE(scroll, nullptr);
    // The range has to exceed 80 so that two steps of 40 are not cut off at the end and the values
    // below are exact.
    ASSERT_GT(scroll->maximum(), 80);
    panel->onHoverItemChanged(3, 0);
    ASSERT_TRUE(bar->isVisible());
    panel->onWheelRequest(-120);
    EXPECT_FALSE(bar->isVisible());
    // The sign of the delta chooses the direction and the step is one row of 40 pixels: -120 moves
    // the list from 0 to 40.
    EXPECT_EQ(scroll->value(), 40);
    panel->onWheelRequest(-120);
    panel->onWheelRequest(120);
    // From 40 the first turn goes to 80 and the second comes back to 40.
    EXPECT_EQ(scroll->value(), 40) << "a turn up scrolls back up";

    // A wheel turned over the bar itself reaches the table by its sign.
    panel->onHoverItemChanged(3, 0);
    ASSERT_TRUE(bar->isVisible());
    const QPoint inside = bar->rect().center();
    QWheelEvent towards(inside, bar->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &towards);
    // The list stood at 40, so the same downward step now gives 80, this time starting from an
    // event on the bar instead of a direct call.
    EXPECT_EQ(scroll->value(), 80);
    EXPECT_FALSE(bar->isVisible());
    QWheelEvent away(inside, bar->mapToGlobal(inside), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    // The bar is already hidden, but sendEvent delivers to it directly, so the upward turn can
    // still be checked.
    QApplication::sendEvent(bar, &away);
    EXPECT_EQ(scroll->value(), 40);

    // The bar is placed under the scrolled rows.
    panel->onHoverItemChanged(3, 0);
    const QPoint origin = panel->mapToGlobal(panel->tableView()->pos());
    // Row 3 starts at 120 in the list; with 40 scrolled away it lies 80 below the table's top.
    EXPECT_EQ(bar->pos(), origin + QPoint(0, 3 * 40 - 40));

    // Eight rows fit: the bar stays.
    members.resize(7);
    // Seven members and the own one make eight rows, 320 pixels. The call also replaces the panel,
    // so bar now points into the destroyed one and the check below asks the new panel for its bar.
    makePanel();
    panel->onHoverItemChanged(1, 0);
    panel->onWheelRequest(-120);
    EXPECT_TRUE(panel->hoverView()->isVisible());
}

TEST_F(MeetingMemberListPanelTest, ThePopUpOpensAboveTheMoreButtonWithTheRoomsRules) {
    // The microphone rule differs from the other two, so a box wired to the wrong rule would show
    // up.
    world.rules.allowMicrophone = false;
    world.rules.allowCamera = true;
    world.status.allowChat = true;
    makePanel();
    KivoToolButton* more = panel->moreBtn();
    KivoMemberListPopupWidget* popup = panel->popupWidget();
    EXPECT_TRUE(popup->isHidden());
    EXPECT_EQ(more->iconName(), Theme::Icon::kOpenListDownArrow);

    more->click();
    ASSERT_TRUE(popup->isVisible());
    // Right edge 8 pixels left of the button's, content above it: at the
    // width of 240, (g.x - 168, g.y - 146); wider only for its captions.
    const QPoint g = panel->mapToGlobal(panel->bottomContainer()->pos() + more->pos());
    EXPECT_EQ(popup->y(), g.y() - 146);
    // A check of the two positions: a pop-up 240 wide starting at g.x - 168 ends at g.x + 72,
    // which is 8 less than a button 80 wide.
    EXPECT_EQ(popup->x() + popup->width(), g.x() + more->width() - 8);
    EXPECT_GE(popup->width(), 240);
    // Captions vary in width with the font, so each box must be at least as wide as its hint, or
    // its text would be cut.
    for (QCheckBox* box : {panel->allowMicrphoneCheckBox(), panel->allowCameraCheckBox(),
                           panel->allowChatCheckBox()})
        EXPECT_LE(box->sizeHint().width(), box->width()) << box->text().toStdString();
    // The exact corner holds just for the minimum width; a wider pop-up grows to the left because
    // its right edge is the fixed one.
    if (popup->width() == 240) {
        EXPECT_EQ(popup->pos(), g - QPoint(168, 146));
    }
    EXPECT_EQ(more->iconName(), Theme::Icon::kOpenListUpArrow);
    EXPECT_FALSE(panel->allowMicrphoneCheckBox()->isChecked());
    EXPECT_TRUE(panel->allowCameraCheckBox()->isChecked());
    EXPECT_TRUE(panel->allowChatCheckBox()->isChecked());

    // The same button closes the pop-up, and its checked state and arrow must follow, or the next
    // click would start from the wrong state.
    more->click();
    EXPECT_TRUE(popup->isHidden());
    EXPECT_FALSE(more->isChecked());
    EXPECT_EQ(more->iconName(), Theme::Icon::kOpenListDownArrow);

    // A click outside closes it and the button is reset without a click.
    world.rules.allowMicrophone = true;
    QSignalSpy clicks(more, &QToolButton::clicked);
    more->click();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_TRUE(panel->allowMicrphoneCheckBox()->isChecked()) << "read again at each opening";
    // The click that opened the pop-up is dropped from the spy, so that the count at the end
    // covers the closing alone.
    clicks.clear();
    // The point lies outside the pop-up's rectangle but is sent to the pop-up, because Qt gives an
    // open pop-up the mouse presses made elsewhere.
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(-20, -20),
                      popup->mapToGlobal(QPoint(-20, -20)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(popup, &press);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return popup->isHidden(); }));
    EXPECT_FALSE(more->isChecked());
    EXPECT_EQ(more->iconName(), Theme::Icon::kOpenListDownArrow);
    // Resetting the button must not emit clicked, since a click is what opens the pop-up.
    EXPECT_EQ(clicks.size(), 0);

    world.rules.allowCamera = false;
    world.status.allowChat = false;
    // The camera and chat rules were changed while the pop-up was closed; they too are read at the
    // opening and not kept from the last one.
    more->click();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_FALSE(panel->allowCameraCheckBox()->isChecked());
    EXPECT_FALSE(panel->allowChatCheckBox()->isChecked());

    // Hiding the panel hides pop-up and bar.
    panel->onHoverItemChanged(1, 0);
    ASSERT_TRUE(popup->isVisible());
    // Made just before hide(), so the spy holds the one change to false and nothing from the
    // earlier showing.
    QSignalSpy visible(panel.get(), &KivoMemberListWidget::visibleStateChanged);
    // The pop-up and the bar are windows of their own and would stay on the screen if the panel
    // did not hide them along with itself.
    panel->hide();
    EXPECT_TRUE(popup->isHidden());
    EXPECT_FALSE(panel->hoverView()->isVisible());
    EXPECT_FALSE(more->isChecked());
    ASSERT_EQ(visible.size(), 1);
    EXPECT_FALSE(visible.first().first().toBool());
}

// With the 更多 pop-up open, a press on the room's bottom bar (its 邀请)
// closes the pop-up and acts at once, through the window system's path as a
// person's press comes; a press on 更多 itself only closes it.
TEST_F(MeetingMemberListPanelTest, WithThePopUpOpenAPressBesideItActsAtOnce) {
    makePanel();
    // The room's bar beside the list, neither over the other.
    QWidget room;
    // The room ends at x = 390 and the panel starts at 400, so no press meant for one window can
    // fall on the other.
    room.setGeometry(0, 0, 390, 600);
    QPushButton invite(QStringLiteral("invite"), &room);
    invite.setGeometry(150, 550, 80, 40);
    int clicks = 0;
    QObject::connect(&invite, &QPushButton::clicked, [&] { ++clicks; });
    room.show();
    // The clicks below go to the native window, which has to be exposed before it can take them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&room));
    panel->move(400, 50);
    KivoToolButton* more = panel->moreBtn();
    KivoMemberListPopupWidget* popup = panel->popupWidget();

    more->click();
    ASSERT_TRUE(popup->isVisible());
    const QPoint at = invite.mapTo(&room, invite.rect().center());
    QTest::mouseMove(room.windowHandle(), at);
    // Clicking the window instead of the button widget sends the press through Qt's own pop-up
    // handling. A click on the widget would skip that step and prove nothing about it.
    QTest::mouseClick(room.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(clicks, 1) << "the first press was taken by the pop-up";
    EXPECT_TRUE(popup->isHidden());
    EXPECT_FALSE(more->isChecked());
    // No pop-up may be left as the active one, or it would go on taking the presses meant for the
    // rest of the room.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // A press inside stays the pop-up's.
    more->click();
    ASSERT_TRUE(popup->isVisible());
    QCheckBox* chat = panel->allowChatCheckBox();
    QSignalSpy toggled(chat, &QCheckBox::clicked);
    const QPoint onChat = chat->mapTo(popup, chat->rect().center());
    // The pop-up has its own window, so the point is given in its coordinates and the click is
    // sent there.
    QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, Qt::NoModifier, onChat);
    EXPECT_EQ(toggled.size(), 1);
    // The invite button's count stays at 1: a press inside the pop-up is not passed on to the room
    // behind.
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(popup->isVisible());
    const QPoint onMore = more->mapTo(panel.get(), more->rect().center());
    QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, Qt::NoModifier, onMore);
    // If the press closed the pop-up and the same click then reached the button as a new one, it
    // would open again. Draining first lets such a reopening happen before the pop-up is checked.
    kivo_testing::drainEvents();
    EXPECT_TRUE(popup->isHidden()) << "a press on 更多 closes its pop-up";
    EXPECT_FALSE(more->isChecked());
    EXPECT_EQ(more->iconName(), Theme::Icon::kOpenListDownArrow);
}

}  // namespace
