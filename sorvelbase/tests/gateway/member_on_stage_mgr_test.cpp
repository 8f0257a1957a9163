// The stage manager with the real on-stage service over the gateway (the
// "/large_room" module scripted), the real tooltip manager and real message
// dialogs (offscreen, count-down ticks shortened): invitations and their
// answers, leaving the stage by role, and the stage tooltips.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <QWidget>

#include "common/context/context_engine.h"
#include "common/models/member_model.h"
#include "common/widgets/message_button.h"
#include "common/widgets/message_dialog.h"
#include "common/wordings/kivo_wordings.h"
#include "managers/global/ui/tooltip/t_tooltip_ui_mgr.h"
#include "managers/in_room/logic/stage/stage_states_shown.h"
#include "managers/in_room/logic/stage/t_member_on_stage_mgr.h"
#include "services/stage/t_member_on_stage_service.h"
#include "support/gateway_fixture.h"
#include "support/in_room_fixture.h"
#include "testing/qt_wait.h"

using KivoGateway::Room::OnStageInviteParam;
using sorvel::global::mgr::TTooltipUIMgr;
using sorvel::inroom::mgr::TMemberOnStageMgr;
using sorvel::services::TMemberOnStageService;

namespace {

// The test scripts and counts calls to the first three paths, which the service requests. The
// fourth goes the other way: the test pushes it to the service as a notification.
const char kInvite[] = "/large_room/invite_onstage";
const char kRespond[] = "/large_room/response_onstage_invite";
const char kLeave[] = "/large_room/ask_leave_stage";
const char kInviteNotify[] = "/large_room/notify_onstage_invite";
// The real length of one count-down step, which stands for a second: an invitation of 15000 ms
// runs out after 15 steps, about 300 ms. A check that needs the dialog still open has to fit in
// that time.
constexpr int kTickMs = 20;

// Finds a button by the ID in its info: 1 accepts or confirms, 0 refuses or cancels. A button
// hidden inside the dialog does not count. The result is null for a null dialog or when no such
// button is shown.
MessageButton* buttonOf(TMessageDialog* dialog, int id) {
    if (!dialog)
        return nullptr;
    for (MessageButton* button : dialog->findChildren<MessageButton*>()) {
        if (button->info().id == id && button->isVisibleTo(dialog))
            return button;
    }
    return nullptr;
}

// Message dialogs open now (the leave confirmation is not remembered).
QList<TMessageDialog*> openDialogs() {
    QList<TMessageDialog*> open;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Qt lists hidden top-level widgets too, such as the fixture's plain window or a closed
        // dialog not yet deleted, so both the type and the visibility decide.
        if (auto* dialog = qobject_cast<TMessageDialog*>(widget); dialog && dialog->isVisible())
            open << dialog;
    }
    return open;
}

// Joins the manager to the service and the tooltip manager by registering both under their
// interface names. Tests push notifications or call the manager, then read the requests recorded
// by the module and the texts gathered in tips.
class MemberOnStageMgrTest : public sorvel_test::GatewayTest {
  protected:
    static void SetUpTestSuite() {
        // This static method hides the one of the base class, so GoogleTest does not run the
        // base's by itself; the call keeps its suite set-up.
        sorvel_test::GatewayTest::SetUpTestSuite();
        KivoWordings::translate();
    }
    void SetUp() override {
        sorvel_test::GatewayTest::SetUp();
        // The interval is static and so shared by every dialog in the process. It is set before a
        // dialog can open, and TearDown puts it back to 0 for later suites.
        MessageButton::setTickInterval(kTickMs);
        // The manager looks at this flag when an invitation is answered: with false, a click sends
        // no response.
        world.entrance->inRoom = true;
        world.addService("Sorvel.ITMemberOnStageService", &service);
        world.finishServices();
        // The global context is not part of this fixture, while tooltips is a member of it.
        // TearDown therefore removes the interface again before the object is destroyed.
        TContextEngine::context(TContextEngine::kContextTypeGlobal)
            ->addInterface("Sorvel.ITTooltipUIMgr", &tooltips);
        // A hidden window: its tooltips are handed on in order, as texts.
        tooltips.addWindow(&window, ITTooltipUIMgr::kWindowPrimaryMain);
        QObject::connect(&tooltips, &TTooltipUIMgr::showTipToScreenShareWindow,
                         [this](const QString& tip) { tips << tip; });
        // The user itself has ID 100. It is in the member list before the enter events are posted,
        // and invitations or leave requests naming 100 are about this user.
        self = world.members->addMember("100", false, false, true);
        world.postRoomEvent(&service, TInRoomEvent::kEnterRoomResult);
        world.postRoomEvent(&manager, TInRoomEvent::kEnterRoomResult);
    }
    void TearDown() override {
        // openDialogs looks at the whole application, so a dialog left open here would be counted
        // by the next test. Closing comes before draining so that pending deletions run while the
        // manager and its services still exist.
        for (TMessageDialog* dialog : openDialogs())
            dialog->close();
        kivo_testing::drainEvents();
        MessageButton::setTickInterval(0);
        TContextEngine::context(TContextEngine::kContextTypeGlobal)
            ->removeInterface("Sorvel.ITTooltipUIMgr");
        sorvel_test::GatewayTest::TearDown();
    }

    // Pushes an invitation and returns without waiting for its effect. The expiry is in
    // milliseconds: 15000 is shown as 15 seconds.
    void invite(qint64 from, qint64 expiry) {
        notify(kInviteNotify, "{\"cmd\":12003,\"data\":{\"uid\":" + std::to_string(from) +
                                  ",\"nick_name\":\"host\",\"time\":1700000000000,\"expiry\":" +
                                  std::to_string(expiry) + "}}");
    }
    // Any dialog the manager holds ends the wait, including an earlier one. After an answered
    // invitation, drain the events first if the next dialog is meant.
    bool waitForDialog() {
        return kivo_testing::waitUntil([&] { return manager.invitationDialog() != nullptr; });
    }
    void setRole(TMemberRole role) { self->setRole(role); }

    // Members are destroyed in reverse order, so the manager goes first, while the window, the
    // tooltips, the service and the world it works with still exist.
    sorvel_test::InRoomFixture world;
    TMemberOnStageService service;
    TTooltipUIMgr tooltips;
    QWidget window;
    TMemberOnStageMgr manager;
    TMemberModelSharedPointer self;
    QStringList tips;
};

TEST_F(MemberOnStageMgrTest, AcceptingReportsTheTimeLeft) {
    modules().script(kRespond, reply(0));
    invite(7, 15000);
    ASSERT_TRUE(waitForDialog());
    MessageButton* accept = buttonOf(manager.invitationDialog(), 1);
    ASSERT_NE(accept, nullptr);
    // 15000 ms gives 15 whole seconds. Only the start is compared, since the label goes on after
    // the number.
    EXPECT_TRUE(accept->text().startsWith(KivoWordings::m_invite_to_stage_attendee_accept + "(15"))
        << accept->text().toStdString();
    EXPECT_EQ(buttonOf(manager.invitationDialog(), 0)->text(),
              KivoWordings::m_invite_to_stage_attendee_refuse);

    // Four ticks later 11 seconds are left.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return accept->text().contains("(11"); }, 10000));
    // The manager dropping its pointer would not prove that the dialog is gone. A QPointer turns
    // null only on deletion, so the last check covers that as well.
    const QPointer<TMessageDialog> dialog = manager.invitationDialog();
    // No events run between the end of the wait and this click, so the count stays at 11 and the
    // answer carries 11 * 1000 = 11000. Response 2 is the acceptance; the other fields come back
    // as they were in the invitation.
    accept->click();
    EXPECT_EQ(onlyCall(kRespond),
              "{\"expiry\":11000,\"nick_name\":\"host\",\"response\":2,\"time\":1700000000000,"
              "\"uid\":7}");
    kivo_testing::drainEvents();
    EXPECT_EQ(manager.invitationDialog(), nullptr);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(MemberOnStageMgrTest, RefusingOrLettingItRunOutReportsZero) {
    modules().script(kRespond, reply(0));
    invite(7, 15000);
    ASSERT_TRUE(waitForDialog());
    buttonOf(manager.invitationDialog(), 0)->click();
    ASSERT_TRUE(waitForCalls(kRespond, 1));

    // Nobody clicks this one: 3000 ms is three steps, and the end of the count-down itself sends
    // the refusal.
    invite(7, 3000);
    ASSERT_TRUE(waitForDialog());
    ASSERT_TRUE(waitForCalls(kRespond, 2));
    kivo_testing::drainEvents();
    EXPECT_EQ(manager.invitationDialog(), nullptr);
    // A refusal carries expiry 0 even when time was left, as in the first invitation, so clicking
    // and running out give the same text with response 1.
    const std::string refusal =
        "{\"expiry\":0,\"nick_name\":\"host\",\"response\":1,\"time\":1700000000000,\"uid\":7}";
    EXPECT_EQ(modules().calls(kRespond), std::vector<std::string>({refusal, refusal}));
}

TEST_F(MemberOnStageMgrTest, OneInvitationAtATime) {
    modules().script(kRespond, reply(0));
    invite(7, 15000);
    ASSERT_TRUE(waitForDialog());
    TMessageDialog* first = manager.invitationDialog();
    invite(8, 15000);
    invite(100, 15000);  // marker behind the second
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(manager.invitationDialog(), first);
    EXPECT_EQ(openDialogs().size(), 1);

    buttonOf(first, 1)->click();
    ASSERT_TRUE(waitForCalls(kRespond, 1));
    // Lets the answered dialog go away, otherwise the check for no dialog below would still find
    // it.
    kivo_testing::drainEvents();
    // The user's own invitation opens nothing; another one does.
    invite(100, 15000);
    ASSERT_TRUE(roundTrip());
    // This also shows that the invitation from 8, which arrived while the first was open, was
    // dropped and not kept for later.
    EXPECT_EQ(manager.invitationDialog(), nullptr);
    invite(8, 500);
    ASSERT_TRUE(waitForDialog());
    // Below a second: no count-down.
    EXPECT_EQ(buttonOf(manager.invitationDialog(), 1)->text(),
              KivoWordings::m_invite_to_stage_attendee_accept);
}

TEST_F(MemberOnStageMgrTest, LeavingTheRoomClosesTheInvitationUnanswered) {
    for (int event : {int(TInRoomEvent::kLeaveRoom), int(TInRoomEvent::kDisconnected),
                      int(TInRoomEvent::kKickedOut)}) {
        SCOPED_TRACE(event);
        invite(7, 15000);
        ASSERT_TRUE(waitForDialog());
        // The event goes to the manager alone and inRoom stays true, so the next round can open a
        // dialog again.
        world.postRoomEvent(&manager, event);
        kivo_testing::drainEvents();
        EXPECT_EQ(manager.invitationDialog(), nullptr);
        EXPECT_TRUE(openDialogs().isEmpty());
    }
    // Out of the room a click answers nothing either.
    invite(7, 15000);
    ASSERT_TRUE(waitForDialog());
    // The flag changes while the dialog is open and no event is posted, so the dialog stays. The
    // click itself has to find that the user is out of the room.
    world.entrance->inRoom = false;
    buttonOf(manager.invitationDialog(), 1)->click();
    // A request sent by mistake would need time to arrive. The round trip gives it that time, and
    // the empty list then covers all four invitations of this test.
    ASSERT_TRUE(roundTrip());
    EXPECT_TRUE(modules().calls(kRespond).empty());
}

TEST_F(MemberOnStageMgrTest, AnAnswerTooLateForAFullStageSaysSo) {
    modules().script(kRespond, reply(31020));
    invite(7, 15000);
    ASSERT_TRUE(waitForDialog());
    buttonOf(manager.invitationDialog(), 1)->click();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !tips.isEmpty(); }));
    EXPECT_EQ(tips, QStringList({KivoWordings::m_invite_to_stage_attendee_failed_full}));

    // Other refusals are silent.
    tips.clear();
    modules().script(kRespond, reply(31001));
    // The answer is given without a dialog, as a refusal with default parameters. The count of 2
    // below includes the acceptance made before.
    manager.respondInviteOnStage(false, OnStageInviteParam());
    ASSERT_TRUE(waitForCalls(kRespond, 2));
    // The recorded call shows only that the request arrived. The round trip lets its reply come
    // back, so a tip it caused would be seen.
    ASSERT_TRUE(roundTrip());
    EXPECT_TRUE(tips.isEmpty());
}

TEST_F(MemberOnStageMgrTest, InvitingNeedsAStartedClassAndRoomOnStage) {
    setRole(kMemberRoleHost);
    // The last argument puts this member on stage, which makes the on-stage count 1.
    world.members->addMember("1", false, false, false, true);
    modules().script(kInvite, reply(0));
    // Not started: refused whatever the counts.
    manager.inviteOnStage("2");
    // Started, one on stage out of 1: full.
    world.largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusInProgress);
    manager.inviteOnStage("2");
    ASSERT_TRUE(roundTrip());
    EXPECT_TRUE(modules().calls(kInvite).empty());
    EXPECT_EQ(tips, QStringList({KivoWordings::m_invite_to_stage_failed_room_not_start,
                                 KivoWordings::m_invite_to_stage_failed_full}));

    tips.clear();
    // The limit comes with the attend response, which goes to the service; the manager then
    // reports 2. With one member on stage there is room for one more, so the next invitation
    // passes the manager's own check.
    world.postRoomEvent(
        &service, TInRoomEvent::kAttendResult, 0, TInRoomEvent::kParamAttendResponse,
        QVariant::fromValue(QSharedPointer<KivoGateway::IKivoGatewayResponse>([] {
            // The shared pointer built around the result owns this response and deletes it.
            auto* r = new KivoGateway::IKivoGatewayResponse;
            r->fromResponse("{\"ret\":{\"code\":0},\"data\":{\"room\":{\"max_onstage_count\":2}}}");
            return r;
        }())));
    EXPECT_EQ(manager.maxOnStageCount(), 2);
    EXPECT_EQ(manager.onStageUserCount(), 1);
    manager.inviteOnStage("2");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !tips.isEmpty(); }));
    EXPECT_EQ(onlyCall(kInvite), "{\"target_uid\":2}");
    modules().script(kInvite, reply(31005));
    // An invitation alone puts nobody on stage, so the count is still 1 of 2 and the request goes
    // out. The refusal comes from the gateway, and its code is added to the tip.
    manager.inviteOnStage("3");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return tips.size() == 2; }));
    EXPECT_EQ(tips, QStringList({KivoWordings::m_invite_to_stage_sent,
                                 KivoWordings::m_invite_to_stage_failed_retry + ":31005"}));
}

TEST_F(MemberOnStageMgrTest, AskingToLeaveDependsOnTheRole) {
    modules().script(kLeave, reply(0));
    // dialog tells whether a confirmation opens first; sent tells whether a request goes out in
    // the end, after confirming where there is a dialog.
    struct Case {
        TMemberRole role;
        const char* target;
        bool dialog;
        bool sent;
    };
    // Asking another user to leave is sent at once. For the user itself the role decides: a host
    // sends nothing, an admin sends without a question, an attendee or assistant host has to
    // confirm.
    const Case cases[] = {
        {kMemberRoleHost, "100", false, false},   {kMemberRoleHost, "5", false, true},
        {kMemberRoleAdmin, "100", false, true},   {kMemberRoleAdmin, "5", false, true},
        {kMemberRoleAttendee, "100", true, true}, {kMemberRoleAssistantHost, "100", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.role) + " asks " + c.target);
        // The reset drops the calls of the previous case, which onlyCall would otherwise count,
        // and the scripted reply too, so that is set again.
        modules().reset();
        modules().script(kLeave, reply(0));
        setRole(c.role);
        manager.askLeaveStage(c.target, "name");
        kivo_testing::drainEvents();
        const QList<TMessageDialog*> dialogs = openDialogs();
        ASSERT_EQ(dialogs.size(), c.dialog ? 1 : 0);
        if (c.dialog) {
            // Opening the confirmation must not send anything yet; only its button 1 does.
            EXPECT_TRUE(modules().calls(kLeave).empty());
            ASSERT_NE(buttonOf(dialogs[0], 1), nullptr);
            EXPECT_EQ(buttonOf(dialogs[0], 1)->text(), KivoWordings::m_live_join_live_confirm);
            buttonOf(dialogs[0], 1)->click();
        }
        if (c.sent) {
            EXPECT_EQ(onlyCall(kLeave), "{\"target_uid\":" + std::string(c.target) + "}");
        } else {
            ASSERT_TRUE(roundTrip());
            EXPECT_TRUE(modules().calls(kLeave).empty());
        }
    }
    // Cancelling the confirmation sends nothing.
    modules().reset();
    setRole(kMemberRoleAttendee);
    manager.askSelfLeaveStage();
    kivo_testing::drainEvents();
    ASSERT_EQ(openDialogs().size(), 1);
    buttonOf(openDialogs()[0], 0)->click();
    ASSERT_TRUE(roundTrip());
    EXPECT_TRUE(modules().calls(kLeave).empty());
}

TEST_F(MemberOnStageMgrTest, LeaveFailuresAndStageChangesAreAnnounced) {
    setRole(kMemberRoleHost);
    modules().script(kLeave, reply(31007));
    manager.askLeaveStage("5", "Ann");
    // The tip depends on a reply, while the next call fails on the spot. Waiting here fixes the
    // order of the two.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !tips.isEmpty(); }));
    // Not a number: not sent at all.
    manager.askLeaveStage("five", "Bob");
    // Member 5 joins the list only now, so the name in the first failure tip came from the
    // argument of askLeaveStage and not from the list.
    const TMemberModelSharedPointer other = world.members->addMember("5", false, false);
    world.members->setOnStage(other, true);
    world.members->setOnStage(self, false);
    notify("/large_room/notify_onstage_respond",
           "{\"cmd\":12004,\"data\":{\"operator_uid\":5,\"operator_name\":\"Ann\"}}");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return tips.size() == 5; }));
    EXPECT_EQ(tips,
              QStringList(
                  {KivoWordings::m_invite_to_stage_leave_failed_placeholder_p.arg("Ann") + ":31007",
                   KivoWordings::m_invite_to_stage_leave_failed_placeholder_p.arg("Bob"),
                   KivoWordings::m_invite_to_stage_attendee_accept_placeholder_p.arg(other->name()),
                   KivoWordings::m_invite_to_stage_left,
                   KivoWordings::m_invite_to_stage_attendee_refuse_placeholder_p.arg("Ann")}));
}

// A return re-reads the lists, the user's own record cleared first: the
// places they pass through are no news, a place that differs from the one
// shown is (also of a member who came in meanwhile), and so is one found
// changed once the lists are read. The user itself is told in its own words.
TEST_F(MemberOnStageMgrTest, AReadOfTheListsTellsOnlyWhatDiffersFromWhatWasShown) {
    // Writes the status straight into the record, past the member list, so nobody is told of the
    // change. It plays the part of a read that clears or replaces records.
    const auto silently = [](const TMemberModelSharedPointer& member, bool onStage) {
        member->largeAttributesForWrite().setOnStageStatus(onStage ? kOnStageStatusOn
                                                                   : kOnStageStatusOff);
    };
    kivo_testing::drainEvents();
    const TMemberModelSharedPointer ann = world.members->addMember("5", false, false);
    const TMemberModelSharedPointer bob = world.members->addMember("6", false, false);
    // The first finished read sets the starting point with everybody off stage. The two changes
    // after it are told at once: Ann, then the user in its own words.
    emit world.members->initFinished(true, false);
    world.members->setOnStage(ann, true);
    world.members->setOnStage(self, true);

    // A read is under way from here. The user and Ann go off and on again, ending as last shown,
    // so neither is told. Bob and the newcomer Cid differ from what was shown and give the third
    // and fourth tips.
    world.members->listInitFinished = false;
    silently(self, false);
    world.members->setOnStage(self, true);
    silently(ann, false);
    world.members->setOnStage(ann, true);
    world.members->setOnStage(bob, true);
    const TMemberModelSharedPointer cid = world.members->addMember("7", false, false);
    world.members->setOnStage(cid, true);
    world.members->listInitFinished = true;
    // No signal tells of this change. Only the comparison at the end of the read finds Ann off
    // stage while she was last shown on it, which gives the fifth tip.
    silently(ann, false);
    emit world.members->initFinished(true, true);
    // Not a stage change: nothing to tell.
    const TMemberModelSharedPointer dan = world.members->addMember("8", false, false);
    emit world.members->memberAttributeUpdated(ITMemberListService::kAttributeOnStageTime, dan);
    world.members->setOnStage(cid, false);

    ASSERT_TRUE(kivo_testing::waitUntil([&] { return tips.size() == 6; }));
    const QString& on = KivoWordings::m_invite_to_stage_attendee_accept_placeholder_p;
    const QString& off = KivoWordings::m_invite_to_stage_leave_placeholder_p;
    EXPECT_EQ(tips, QStringList({on.arg(ann->name()), KivoWordings::m_invite_to_stage_onstage,
                                 on.arg(bob->name()), on.arg(cid->name()), off.arg(ann->name()),
                                 off.arg(cid->name())}));
    world.members->setOnStage(self, false);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return tips.size() == 7; }));
    EXPECT_EQ(tips.last(), KivoWordings::m_invite_to_stage_left);
}

// A read's list may hold no member (no own record yet) or one without an ID:
// neither is a member to tell of, nor forgets the members that are.
TEST(StageStatesShownTest, AReadPassesOverMembersWithoutAnId) {
    sorvel::inroom::mgr::StageStatesShown states;
    const auto ann = TMemberModelSharedPointer::create();
    ann->setId(QStringLiteral("5"));
    ann->largeAttributesForWrite().setOnStageStatus(kOnStageStatusOn);
    // The first sight of 5 on stage is recorded but not reported, as the last argument is false.
    // The later calls compare with that record: on again is no change, off is one.
    EXPECT_FALSE(states.takeChange("5", true, false));
    // Ann is listed on stage, as recorded, so nothing has changed. The null entry and the one
    // without an ID must be passed over without touching her record.
    EXPECT_TRUE(states.takeListed({TMemberModelSharedPointer(), TMemberModelSharedPointer::create(),
                                   ann})
                    .isEmpty());
    EXPECT_FALSE(states.takeChange("5", true, true));
    EXPECT_TRUE(states.takeChange("5", false, true));
}

// The service sends a member request only for a positive decimal ID and a
// caller to answer: anything else would act on another user, or its answer
// would reach nobody.
TEST_F(MemberOnStageMgrTest, OnlyAPositiveIdWithACallerIsSent) {
    // Both callbacks raise the same counter, so 0 proves that a refused request calls neither; the
    // caller learns of it from the return value false.
    int answers = 0;
    const auto ok = [&] { ++answers; };
    const auto fail = [&](int) { ++answers; };
    // Qt's number conversion ignores spaces around the digits, so \" 12 \" would read as 12 and
    // has to be refused separately. The twenty nines, about 1e20, do not fit into 64 bits.
    for (const char* id : {"0", "-5", " 12 ", "12a", "", "99999999999999999999"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(service.inviteOnStage(id, &window, ok, fail));
        EXPECT_FALSE(service.askLeaveStage(id, &window, ok, fail));
    }
    // The ID is valid here, so the null caller alone is the reason for the refusal.
    EXPECT_FALSE(service.inviteOnStage("12", QPointer<QObject>(), ok, fail));
    EXPECT_FALSE(service.askLeaveStage("12", QPointer<QObject>(), ok, fail));
    ASSERT_TRUE(roundTrip());
    EXPECT_TRUE(modules().calls(kInvite).empty());
    EXPECT_TRUE(modules().calls(kLeave).empty());
    EXPECT_EQ(answers, 0);

    // No reply is scripted in this test, and either callback counts, so the wait needs only an
    // answer of some kind.
    EXPECT_TRUE(service.askLeaveStage("12", &window, ok, fail));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return answers == 1; }));
    EXPECT_EQ(onlyCall(kLeave), "{\"target_uid\":12}");
}

}  // namespace
