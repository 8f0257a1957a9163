// The meeting member list service against the gateway manager, the real
// gateway and data-centre libraries and scripted room modules on loopback:
// the initial load, the user-status and user-list notifications, the three
// lists, member changes with their undo and the room-wide switches.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QSignalSpy>

#include "common/models/member_list.h"
#include "common/models/member_list_p.h"
#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "services/member_list/large/t_large_member_list_service.h"
#include "services/member_list/meeting/t_meeting_member_list_service.h"
#include "services/member_list/meeting/t_meeting_member_list_service_p.h"
#include "support/gateway_fixture.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "support/member_signals.h"
#include "support/room_events.h"

using sorvel::services::TLargeMemberListService;
using sorvel::services::TMeetingMemberListService;
using sorvel_test::countOf;
using sorvel_test::InRoomFixture;
using sorvel_test::LogCapture;

namespace {

// Checks how the meeting member list service turns scripted replies, pushed notifications and room
// events into its member list, its open-microphone list and its publisher list. A test usually
// enters the room through enterWith, clears the spies, causes one change and compares the lists
// and the recorded signals. Replies must be scripted or held before the event or call that makes
// the service ask for them. Where nothing is expected to happen, a later marker notification or a
// round trip shows that the earlier traffic has been dealt with. Tables of cases rebuild the
// fixture by hand for a fresh service.
const char kGetUserInfo[] = "/meeting_room/get_user_info";
const char kGetAttendeeList[] = "/meeting_room/get_attendee_list";
const char kSetUserInfo[] = "/meeting_room/set_user_info";
const char kKickout[] = "/room/kickout";
const char kSetAssistant[] = "/room/set_assistant";
const char kUserStatus[] = "/meeting_room/notify_user_status";
const char kUserList[] = "/meeting_room/notify_user_list_status";
const char kLocalUser[] = "7";

// Tests fill this by position, so the field order matters: uid, role, mic, camera, share, draw,
// wait, name. {"41", 2, false, true} is member 41 with the microphone off and the camera on.
struct Record {
    const char* uid;
    int role = 2;
    bool mic = false;
    bool camera = false;
    bool share = false;
    bool draw = false;
    bool wait = false;
    const char* name = "someone";
};

// On is written as 2 and off as 1, and uid goes out unquoted, so it must be digits. The text
// starts with a bare brace and has no space after it; callers rely on that when they cut the first
// character to put another field in front.
std::string json(const Record& r) {
    auto flag = [](bool on) { return on ? "2" : "1"; };
    return std::string("{\"uid\":") + r.uid + ",\"nick_name\":\"" + r.name +
           "\",\"role\":" + std::to_string(r.role) + ",\"mic\":" + flag(r.mic) +
           ",\"camera\":" + flag(r.camera) + ",\"can_share\":" + flag(r.share) +
           ",\"can_draw\":" + flag(r.draw) + ",\"wait\":" + flag(r.wait) +
           ",\"login_timestamp\":1700000000000}";
}

std::string attendees(const std::vector<Record>& records) {
    std::string list;
    for (const Record& r : records)
        list += (list.empty() ? "" : ",") + json(r);
    return "{\"attendee_list\":[" + list + "]}";
}

// The IDs are sorted as text, not as numbers, so the local user "7" comes after "41" and "42" in
// the expected lists.
QStringList idsOf(const TMemberList* list) {
    QStringList ids;
    for (const TMemberModelSharedPointer& member : list->members())
        ids << member->id();
    ids.sort();
    return ids;
}

// The meeting room status service's two room-wide switches.
class RoomSwitches : public QObject {
    Q_OBJECT
  signals:
    // A change with updateAttribute false, or with an empty operatorID, leaves the members'
    // microphones as they are; the last test checks both.
    void micrphoneStatusChanged(bool isOpened,
                                bool isChangedByRemote,
                                QString operatorID,
                                bool updateAttribute);
    void cameraStatusChanged(bool isOpened,
                             bool isChangedByRemote,
                             QString operatorID,
                             bool updateAttribute);
};

// Several tests call TearDown and SetUp again inside a loop, so the pair has to be repeatable on
// one fixture object and must leave nothing of the previous case in the service or the spies.
class MeetingMemberListServiceTest : public sorvel_test::GatewayTest {
  protected:
    void SetUp() override {
        sorvel_test::GatewayTest::SetUp();
        world = std::make_unique<InRoomFixture>();
        // The switches are registered before the service exists. They are a fixture member
        // declared ahead of the world and the service, so they outlive both.
        world->addService("Sorvel.ITZizizuvAzerStatusService", &switches);
        service = std::make_unique<TMeetingMemberListService>();
        // The spies are attached straight after construction, before any event is posted, so no
        // signal of a load is missed.
        initFinished =
            std::make_unique<QSignalSpy>(service.get(), &TMeetingMemberListService::initFinished);
        added =
            std::make_unique<QSignalSpy>(service.get(), &TMeetingMemberListService::memberAdded);
        removed =
            std::make_unique<QSignalSpy>(service.get(), &TMeetingMemberListService::memberRemoved);
        counts = std::make_unique<QSignalSpy>(service.get(),
                                              &TMeetingMemberListService::memberCountChanged);
        reasons = std::make_unique<QSignalSpy>(
            service.get(), &TMeetingMemberListService::memberAttributeUpdatedReasonNotify);
    }
    void TearDown() override {
        // The service goes first, while the world it was created in still stands. The spies stay
        // behind with what they recorded until SetUp replaces them.
        service.reset();
        world.reset();
    }

    // The event goes straight to the service and has been handled when this returns; several tests
    // check the result on the very next line. Events without a parameter use the defaults.
    void post(int type,
              int code = 0,
              TInRoomEvent::ParamKey key = TInRoomEvent::kParamWaiting,
              const QVariant& value = QVariant()) {
        InRoomFixture::postRoomEvent(service.get(), type, code, key, value);
    }
    // Enters the room with the local user and `others` listed; true once
    // the load finished.
    bool enterWith(const std::vector<Record>& others, Record self = {kLocalUser}) {
        // Both replies must be in place before the event, which is what sends the requests. The
        // local user is put at the end of the list: enterWith({{"41"}, {"42"}}) lists 41, 42 and
        // 7, three members. The wait is for any recorded initFinished, so a second enter on the
        // same service needs that spy cleared first.
        modules().script(kGetUserInfo, reply(0, json(self)));
        std::vector<Record> all = others;
        all.push_back(self);
        modules().script(kGetAttendeeList, reply(0, attendees(all)));
        post(TInRoomEvent::kEnterRoomResult);
        return kivo_testing::waitUntil([&] { return initFinished->count() > 0; });
    }
    // Injects a notification and waits until `done` holds.
    template <typename Done>
    bool push(const char* name, const std::string& data, Done done) {
        // A condition that already holds ends the wait at once, perhaps before the notification
        // was handled, so `done` should name something this notification changes.
        notify(name, "{\"data\":" + data + "}");
        return kivo_testing::waitUntil(done);
    }
    TMemberModelSharedPointer member(const QString& id) { return service->getMemberWithUserID(id); }
    // The attend answer naming the local user, as the room entry hands it on
    // before the enter.
    void attend() {
        // The shared helper builds the whole attend event; just its response parameter is taken
        // out and posted again to this service.
        const TInRoomEvent event = sorvel_test::attendEvent(1, 0, kLocalUser);
        post(TInRoomEvent::kAttendResult, 0, TInRoomEvent::kParamAttendResponse,
             event.queryParam(TInRoomEvent::kParamAttendResponse));
    }
    // Called after the enter, so that later counts speak of the step under test and not of the
    // initial load.
    void clearSpies() {
        for (QSignalSpy* spy :
             {initFinished.get(), added.get(), removed.get(), counts.get(), reasons.get()})
            spy->clear();
    }

    RoomSwitches switches;
    std::unique_ptr<InRoomFixture> world;
    std::unique_ptr<TMeetingMemberListService> service;
    std::unique_ptr<QSignalSpy> initFinished, added, removed, counts, reasons;
};

// ---- Initial load ----

TEST_F(MeetingMemberListServiceTest, BothRepliesFinishTheLoadWithTheLocalUserListedOnce) {
    ASSERT_TRUE(enterWith({{"41", 1, true}, {"42"}}));
    // The first value tells whether the load succeeded, the second whether it was a reload after a
    // reconnect.
    EXPECT_EQ(initFinished->takeFirst(), (QVariantList{true, false}));
    EXPECT_TRUE(service->isInitFinished());
    EXPECT_EQ(service->memberCount(), 3u);
    // This compares pointers: the listed entry for 7 must be the current member's own object, not
    // a second object with the same ID.
    EXPECT_EQ(member(kLocalUser), service->currentMember());
    EXPECT_TRUE(service->currentMember()->isCurrentMember());
    EXPECT_EQ(idsOf(service->openMiclist()), QStringList{"41"});
    EXPECT_EQ(onlyCall(kGetUserInfo), "{}");
}

TEST_F(MeetingMemberListServiceTest, AListBeforeTheOwnRecordLeavesNoSecondSelf) {
    // With the own record held back, the attendee list is the one answer that arrives, and its
    // entry for 7 has to be built without it.
    modules().hold(kGetUserInfo);
    modules().script(kGetAttendeeList, reply(0, attendees({{"41"}, {kLocalUser, 1, true}})));
    post(TInRoomEvent::kEnterRoomResult);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return service->memberCount() == 2; }));
    // For now the list holds an object of its own for 7, distinct from the current member, and the
    // load is still open with one part outstanding.
    EXPECT_NE(member(kLocalUser), service->currentMember());
    EXPECT_EQ(initFinished->count(), 0);

    // The own record comes after all.
    modules().script(kGetUserInfo, reply(0, json({kLocalUser, 1, true})));
    // The held request stays unanswered, so the own record is asked for a second time, now with a
    // reply ready.
    service->d_func()->featchCurrentMember();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return initFinished->count() > 0; }));
    // The count stays at 2 because the current member takes the place of the entry the list had
    // made. The derived list must swap its object too, or later changes would reach the wrong one.
    EXPECT_EQ(service->memberCount(), 2u);
    EXPECT_EQ(member(kLocalUser), service->currentMember());
    EXPECT_EQ(service->openMiclist()->query(kLocalUser), service->currentMember());
    EXPECT_EQ(idsOf(service->memberlist()), (QStringList{"41", kLocalUser}));
}

// The local user's own join, its own record and the attendee list reach the
// service in any order: it is told in once, as the current member, and never
// told leaving.
TEST_F(MeetingMemberListServiceTest, TheLocalUserIsToldInOnceWhateverOrderItsRecordsCome) {
    // json() begins with a brace; dropping it lets delta lead the same object, giving
    // {"delta":1,"uid":7,...}.
    const std::string selfJoined = "{\"delta\":1," + json({kLocalUser, 1}).substr(1);
    const std::string otherJoined = "{\"delta\":1," + json({"42"}).substr(1);
    // True when the list holds the very object the service calls its current member, so an equal
    // copy would not pass.
    auto listedSelf = [&] { return member(kLocalUser) == service->currentMember(); };
    // Holds both replies while the room is entered.
    auto enterHeld = [&] {
        modules().hold(kGetUserInfo);
        modules().hold(kGetAttendeeList);
        post(TInRoomEvent::kEnterRoomResult);
        // Once the list request has reached the module, the enter has been handled, and neither
        // answer can come before the reload.
        return kivo_testing::waitUntil(
            [&] { return modules().calls(kGetAttendeeList).size() == 1; });
    };
    // Answers both now, through a reload.
    auto reloadAnswered = [&] {
        modules().script(kGetUserInfo, reply(0, json({kLocalUser, 1})));
        modules().script(kGetAttendeeList, reply(0, attendees({{"41"}, {kLocalUser, 1}})));
        // The reconnect makes the service ask for both records afresh, and these requests meet the
        // replies scripted just above.
        post(TInRoomEvent::kTemporaryReconnected);
        return kivo_testing::waitUntil([&] { return initFinished->count() > 0; });
    };
    struct Case {
        const char* name;
        std::function<bool()> run;
    };
    // The lambdas reach the spies through the fixture when they run, not when the table is built,
    // so they see the new spies that SetUp makes for their case.
    const Case cases[] = {
        {"own join before the enter",
         [&] {
             return push(kUserList, selfJoined, [&] { return added->count() == 1; }) &&
                    enterWith({{"41"}}, {kLocalUser, 1});
         }},
        {"own join before both replies",
         [&] {
             return enterHeld() &&
                    push(kUserList, selfJoined, [&] { return added->count() == 1; }) &&
                    reloadAnswered();
         }},
        {"the list before the own record",
         [&] {
             modules().hold(kGetUserInfo);
             modules().script(kGetAttendeeList, reply(0, attendees({{"41"}, {kLocalUser, 1}})));
             post(TInRoomEvent::kEnterRoomResult);
             // Two adds, 41 and 7, come from the list alone; the own record arrives with the
             // reload and must not add 7 again.
             return kivo_testing::waitUntil([&] { return added->count() == 2; }) &&
                    reloadAnswered();
         }},
        {"own join after the load",
         [&] {
             // The repeated own join should cause no signal, so there is nothing to wait for. The
             // join of 42 sent behind it marks the point where it has been handled.
             return enterWith({{"41"}}, {kLocalUser, 1}) &&
                    push(kUserList, selfJoined, [] { return true; }) &&
                    push(kUserList, otherJoined, [&] { return countOf(*added, "42") == 1; });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The attend answer gives the service the local user's ID early; without it, a join that
        // comes ahead of the own record could not be told from a stranger's.
        attend();
        ASSERT_TRUE(c.run());
        // The round trip gives a surplus signal time to arrive before the counts are compared.
        ASSERT_TRUE(roundTrip());
        EXPECT_EQ(countOf(*added, kLocalUser), 1);
        EXPECT_EQ(countOf(*removed, kLocalUser), 0);
        EXPECT_TRUE(listedSelf());
        EXPECT_EQ(countOf(*added, "41"), 1);
        EXPECT_EQ(removed->count(), 0);
    }
}

TEST_F(MeetingMemberListServiceTest, AFailedPartFinishesTheLoadAsFailedAfterBothAnswered) {
    struct Case {
        const char* name;
        std::string userInfo;
        std::string list;
        bool succeeded;
    };
    // reply(1234) is a refusal with that code. The unreadable list has code 0 but a number where
    // the array belongs, and it still counts as a failure, unlike the unreadable own record.
    const Case cases[] = {
        {"own record refused", reply(1234), reply(0, attendees({{"41"}})), false},
        {"list refused", reply(0, json({kLocalUser})), reply(1234), false},
        {"list unreadable", reply(0, json({kLocalUser})), reply(0, "{\"attendee_list\":7}"), false},
        // An unreadable own record still counts as answered.
        {"own record unreadable", reply(0, "{}"), reply(0, attendees({{"41"}})), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        modules().script(kGetUserInfo, c.userInfo);
        modules().script(kGetAttendeeList, c.list);
        post(TInRoomEvent::kEnterRoomResult);
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return initFinished->count() > 0; }));
        // Waiting a round trip longer shows that the second answer does not finish the load again.
        ASSERT_TRUE(roundTrip());
        ASSERT_EQ(initFinished->count(), 1);
        EXPECT_EQ(initFinished->takeFirst(), (QVariantList{c.succeeded, false}));
        // A failed part is not asked for again by itself.
        EXPECT_EQ(modules().calls(kGetAttendeeList).size(), 1u);
    }
}

TEST_F(MeetingMemberListServiceTest, OneReplyOnlyLeavesTheLoadOpen) {
    LogCapture log;
    modules().hold(kGetUserInfo);
    modules().script(kGetAttendeeList, reply(0, attendees({{"41"}})));
    post(TInRoomEvent::kEnterRoomResult);
    // No signal marks a half-finished load, so the progress line in the log is used to tell that
    // the list's answer has been handled.
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return log.countAnywhere("init process: 1/2") > 0; }));
    EXPECT_EQ(log.countAnywhere("kInitCurrentMember is not uninted;"), 1);
    EXPECT_EQ(initFinished->count(), 0);
    EXPECT_FALSE(service->isInitFinished());
}

TEST_F(MeetingMemberListServiceTest, AReconnectReloadsAndPrunesTheGoneWithSignals) {
    ASSERT_TRUE(enterWith({{"41", 2, true, true}, {"42", 2, false, true}}));
    // Holding a pointer keeps the object alive after its removal, so it can be compared with the
    // signal's argument and changed further down.
    const TMemberModelSharedPointer gone = member("41");
    clearSpies();
    // The new list leaves out 41. The own record is not scripted again, as the reply set by
    // enterWith still answers.
    modules().script(kGetAttendeeList, reply(0, attendees({{"42", 2, false, true}, {kLocalUser}})));
    post(TInRoomEvent::kTemporaryReconnected);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return initFinished->count() > 0; }));
    EXPECT_EQ(initFinished->takeFirst(), (QVariantList{true, true}));
    ASSERT_EQ(removed->count(), 1);
    EXPECT_EQ(removed->takeFirst().at(0).value<TMemberModelSharedPointer>(), gone);
    // Three members less 41 leave two. 42 was there before and so is not announced again.
    EXPECT_EQ(counts->first().at(0).toUInt(), 2u);
    EXPECT_EQ(added->count(), 0);
    EXPECT_EQ(idsOf(service->memberlist()), (QStringList{"42", kLocalUser}));
    EXPECT_TRUE(idsOf(service->openMiclist()).isEmpty());
    EXPECT_EQ(idsOf(service->streamPublishlist()), QStringList{"42"});
    // The gone member's object is no longer followed.
    gone->setCameraEnabled(false);
    EXPECT_EQ(idsOf(service->streamPublishlist()), QStringList{"42"});
}

TEST_F(MeetingMemberListServiceTest, RoomEventsClearOrKeepTheLists) {
    struct Case {
        const char* name;
        int type;
        TInRoomEvent::ParamKey key;
        QVariant value;
        bool cleared;
        bool currentKept;  // the own member keeps its fields
    };
    // The same event either clears or keeps, depending on its value: a disconnect marked temporary
    // keeps the lists and a final one empties them, while a waiting state of true empties them and
    // false does not.
    const Case cases[] = {
        {"temporary break", TInRoomEvent::kDisconnected, TInRoomEvent::kParamTemporaryDisconnect,
         true, false, true},
        {"final disconnect", TInRoomEvent::kDisconnected, TInRoomEvent::kParamTemporaryDisconnect,
         false, true, false},
        {"sent to wait", TInRoomEvent::kWaitingStateChanged, TInRoomEvent::kParamWaiting, true,
         true, true},
        {"let in", TInRoomEvent::kWaitingStateChanged, TInRoomEvent::kParamWaiting, false, false,
         true},
        {"kicked out", TInRoomEvent::kKickedOut, TInRoomEvent::kParamWaiting, QVariant(), true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Both 41 and the local user have the microphone on, so the open-microphone list starts
        // with two entries and shows clearly whether it was emptied.
        ASSERT_TRUE(enterWith({{"41", 2, true}}, {kLocalUser, 1, true}));
        clearSpies();
        post(c.type, 0, c.key, c.value);
        EXPECT_EQ(service->memberCount(), c.cleared ? 0u : 2u);
        EXPECT_EQ(service->openMiclist()->members().size(), c.cleared ? 0 : 2);
        EXPECT_EQ(service->isInitFinished(), !c.cleared);
        // After a final disconnect or a kick the current member still exists and is still marked
        // as such, but its ID is empty. Callers must not take a non-null pointer for a known user.
        EXPECT_EQ(service->currentMember()->id(), c.currentKept ? QString(kLocalUser) : QString());
        EXPECT_TRUE(service->currentMember()->isCurrentMember());
        // Clearing is silent: neither a removal nor a count change is signalled, so whoever shows
        // the list has to follow the room events as well.
        EXPECT_EQ(removed->count() + counts->count(), 0);
    }
}

TEST_F(MeetingMemberListServiceTest, RequestsTheManagerRefusesFinishTheLoadAtOnce) {
    LogCapture log;
    // No room family without a room type: nothing can be sent.
    KivoGatewayManager::instance()->setConferenceType(KivoGateway::kConferenceTypeNone);
    post(TInRoomEvent::kEnterRoomResult);
    // There is no wait here: with neither request sent, the load ends inside the event itself,
    // once, as failed.
    ASSERT_EQ(initFinished->count(), 1);
    EXPECT_EQ(initFinished->takeFirst(), (QVariantList{false, false}));
    EXPECT_EQ(log.countAnywhere("fail to initialize current member"), 1);
    EXPECT_EQ(log.countAnywhere("fail to initialize list"), 1);
    // A pull by hand reports the same refusal through its return value.
    EXPECT_FALSE(service->updatAttributesByPullList());
}

// In the waiting room the lists are empty, yet the server's word on the
// local user still arrives (the room entrance service waits for it).
TEST_F(MeetingMemberListServiceTest, TheLocalUserIsFollowedInTheWaitingRoom) {
    // The last field puts the local user into the waiting state, so the later message has
    // something to change.
    ASSERT_TRUE(enterWith({{"41"}}, {kLocalUser, 2, false, false, false, false, true}));
    // This empties the lists but keeps the current member, which is the object the next
    // notification must find.
    post(TInRoomEvent::kWaitingStateChanged, 0, TInRoomEvent::kParamWaiting, true);
    ASSERT_EQ(service->memberCount(), 0u);
    // The signal has overloads for different attribute kinds; this one carries the meeting
    // attributes, waiting among them.
    QSignalSpy waiting(
        service.get(),
        qOverload<ITMemberListService::MeetingMemberAttribute, TMemberModelSharedPointer>(
            &TMeetingMemberListService::memberAttributeUpdated));
    // Type 4 speaks of waiting, and the record leaves wait at its default of off, so the user is
    // let in.
    ASSERT_TRUE(push(kUserStatus, "{\"type\":4,\"users\":[" + json({kLocalUser}) + "]}",
                     [&] { return waiting.count() > 0; }));
    EXPECT_EQ(waiting.first().at(0).toInt(), ITMemberListService::kAttributeWaiting);
    EXPECT_EQ(waiting.first().at(1).value<TMemberModelSharedPointer>(), service->currentMember());
    EXPECT_FALSE(service->currentMember()->meetingAttributes().isWait());

    // Followed but not listed: its own switches keep it out of the derived lists.
    service->currentMember()->setMicrophoneEnabled(true);
    service->currentMember()->setCameraEnabled(true);
    EXPECT_EQ(service->memberCount(), 0u);
    EXPECT_TRUE(idsOf(service->openMiclist()).isEmpty());
    EXPECT_TRUE(idsOf(service->streamPublishlist()).isEmpty());
}

TEST_F(MeetingMemberListServiceTest, AnEnterAfterLeavingStartsWithANewFollowedOwnMember) {
    ASSERT_TRUE(enterWith({{"41"}}));
    post(TInRoomEvent::kLeaveRoom);
    // Leaving drops the current member altogether, whereas a kick or a final disconnect leaves an
    // empty one.
    ASSERT_TRUE(service->currentMember().isNull());
    // enterWith would otherwise take the first load's signal for the second's and return too
    // early.
    initFinished->clear();
    ASSERT_TRUE(enterWith({{"41"}}));
    ASSERT_FALSE(service->currentMember().isNull());
    EXPECT_TRUE(service->currentMember()->isCurrentMember());
    QSignalSpy relayed(
        service.get(),
        qOverload<ITMemberListService::MemberBaseAttribute, TMemberModelSharedPointer>(
            &TMeetingMemberListService::memberAttributeUpdated));
    service->currentMember()->setCameraEnabled(true);
    // One relay shows that the new object is connected, and connected once.
    EXPECT_EQ(relayed.count(), 1);
    EXPECT_EQ(idsOf(service->streamPublishlist()), QStringList{kLocalUser});
}

TEST_F(MeetingMemberListServiceTest, LeavingDropsTheRepliesStillOnTheirWay) {
    modules().script(kGetUserInfo, reply(0, json({kLocalUser})));
    modules().script(kGetAttendeeList, reply(0, attendees({{"41"}, {kLocalUser}})));
    post(TInRoomEvent::kEnterRoomResult);
    // The leave follows at once, with no turn of the event loop between, so the requests are out
    // but their answers have not been handled.
    post(TInRoomEvent::kLeaveRoom);
    EXPECT_TRUE(service->currentMember().isNull());
    // The test first makes sure that the list request did arrive, then lets the answers travel
    // back; otherwise the empty list would prove nothing.
    ASSERT_TRUE(waitForCalls(kGetAttendeeList));
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(service->memberCount(), 0u);
    EXPECT_EQ(initFinished->count(), 0);
}

// ---- Notifications ----

TEST_F(MeetingMemberListServiceTest, UserStatusTypesChangeTheirFieldsAndGiveTheirReason) {
    struct Case {
        int type;
        const char* changed;  // r role, c camera, m microphone, w wait, s share, d draw
        int reason;
    };
    // Each row names the fields its type may touch and the reason it reports. Type 5 changes share
    // and draw with reason 5; type 6 changes draw alone and reports 0; types 0 and 7 change
    // nothing yet still give a reason.
    const Case cases[] = {
        {-1, "rcmwsd", 0}, {0, "", 0},   {1, "rsd", 1}, {2, "c", 2}, {3, "m", 3},
        {4, "w", 4},       {5, "sd", 5}, {6, "d", 0},   {7, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TearDown();
        SetUp();
        ASSERT_TRUE(enterWith({{"41"}}));
        clearSpies();
        // The record differs from the listed member in every switch, the role and the name, so a
        // field copied by mistake shows up.
        const Record turned{"41", 4, true, true, true, true, true, "renamed"};
        ASSERT_TRUE(push(kUserStatus,
                         "{\"type\":" + std::to_string(c.type) + ",\"users\":[" + json(turned) +
                             "," + json({"99", 4, true}) + "]}",
                         [&] { return reasons->count() > 0; }));
        const TMemberModelSharedPointer m = member("41");
        const QString changed(c.changed);
        // Comparing the two truth values tests both directions: the field changes when its letter
        // is in the row and stays when it is not.
        EXPECT_EQ(m->role() == kMemberRoleAssistantHost, changed.contains('r'));
        EXPECT_EQ(m->cameraEnabled(), changed.contains('c'));
        EXPECT_EQ(m->microphoneEnabled(), changed.contains('m'));
        EXPECT_EQ(m->meetingAttributes().isWait(), changed.contains('w'));
        EXPECT_EQ(m->shareEnabled(), changed.contains('s'));
        EXPECT_EQ(m->drawEnabled(), changed.contains('d'));
        // The name is taken over by type -1 alone, the one that carries the whole record.
        EXPECT_EQ(m->name(), c.type == -1 ? "renamed" : "someone");
        EXPECT_EQ(service->openMiclist()->query("41").isNull(), !changed.contains('m'));
        // A member publishes with either the camera or the microphone on, so it is absent from
        // this list when neither changed.
        EXPECT_EQ(service->streamPublishlist()->query("41").isNull(),
                  !changed.contains('c') && !changed.contains('m'));
        // One reason for the listed member only.
        ASSERT_TRUE(roundTrip());
        ASSERT_EQ(reasons->count(), 1);
        EXPECT_EQ(reasons->first().at(0).toInt(), c.reason);
        EXPECT_EQ(reasons->first().at(1).value<TMemberModelSharedPointer>(), m);
        // The notification also named 99, who is not listed; a status message must not add a
        // member.
        EXPECT_TRUE(member("99").isNull());
    }
}

TEST_F(MeetingMemberListServiceTest, UserListDeltasAddRemoveAndReplaceInPlace) {
    ASSERT_TRUE(enterWith({{"41", 2, true, true}}));
    clearSpies();
    // Delta 1 is a join and carries a full record. 41 and 7 were there, so 43 makes three.
    ASSERT_TRUE(push(kUserList, "{\"delta\":1," + json({"43", 2, false, true}).substr(1),
                     [&] { return added->count() > 0; }));
    EXPECT_EQ(service->memberCount(), 3u);
    EXPECT_EQ(counts->last().at(0).toUInt(), 3u);
    EXPECT_EQ(idsOf(service->streamPublishlist()), (QStringList{"41", "43"}));

    // A listed ID comes again with microphone and camera off: the listed
    // object takes the new record and leaves the derived lists.
    const TMemberModelSharedPointer listed = member("41");
    clearSpies();
    // No add is signalled for an ID already listed, so the changed role is what tells that the
    // record was taken over.
    ASSERT_TRUE(push(kUserList, "{\"delta\":1," + json({"41", 4}).substr(1),
                     [&] { return listed->role() == kMemberRoleAssistantHost; }));
    EXPECT_EQ(added->count(), 0);
    EXPECT_EQ(member("41"), listed);
    EXPECT_EQ(service->memberCount(), 3u);
    EXPECT_TRUE(idsOf(service->openMiclist()).isEmpty());
    EXPECT_EQ(idsOf(service->streamPublishlist()), QStringList{"43"});
    // Still followed: a change is relayed and the lists follow it.
    QSignalSpy relayed(
        service.get(),
        qOverload<ITMemberListService::MemberBaseAttribute, TMemberModelSharedPointer>(
            &TMeetingMemberListService::memberAttributeUpdated));
    listed->setMicrophoneEnabled(true);
    // A second connection made by the repeated join would relay this change twice.
    EXPECT_EQ(relayed.count(), 1);
    EXPECT_EQ(idsOf(service->openMiclist()), QStringList{"41"});
    EXPECT_EQ(idsOf(service->streamPublishlist()), (QStringList{"41", "43"}));

    // Delta -1 needs no more than the uid.
    ASSERT_TRUE(push(kUserList, "{\"delta\":-1,\"uid\":41}", [&] { return removed->count() > 0; }));
    EXPECT_EQ(removed->first().at(0).value<TMemberModelSharedPointer>(), listed);
    EXPECT_EQ(idsOf(service->memberlist()), (QStringList{"43", kLocalUser}));
    EXPECT_TRUE(idsOf(service->openMiclist()).isEmpty());
    EXPECT_EQ(idsOf(service->streamPublishlist()), QStringList{"43"});
}

TEST_F(MeetingMemberListServiceTest, MuteChangesKeepTheDerivedListsConsistent) {
    ASSERT_TRUE(enterWith({{"41", 2, true, false}, {"42", 2, false, true}}));
    struct Step {
        int type;
        Record record;
        QStringList openMic;
        QStringList publishers;
    };
    // The steps build on one another, starting from open microphones {41} and publishers {41, 42}.
    // In the fourth step type 2 reads the camera alone, so 41 publishes again with its microphone
    // still off. In the last, type -1 takes the whole record: 42 loses the microphone but stays a
    // publisher through its camera.
    const Step steps[] = {
        {3, {"41", 2, false}, {}, {"42"}},     // microphone off, camera off: not publishing
        {2, {"42", 2, false, false}, {}, {}},  // camera off
        {3, {"42", 2, true}, {"42"}, {"42"}},  // microphone on
        {2, {"41", 2, false, true}, {"42"}, {"41", "42"}},
        {-1, {"42", 2, false, true}, {}, {"41", "42"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.record.uid);
        // Cleared for each step, as the wait below looks for the reason this step gives.
        reasons->clear();
        ASSERT_TRUE(push(
            kUserStatus,
            "{\"type\":" + std::to_string(step.type) + ",\"users\":[" + json(step.record) + "]}",
            [&] { return reasons->count() > 0; }));
        EXPECT_EQ(idsOf(service->openMiclist()), step.openMic);
        EXPECT_EQ(idsOf(service->streamPublishlist()), step.publishers);
    }
}

TEST_F(MeetingMemberListServiceTest, UnreadableNotificationsChangeNothing) {
    ASSERT_TRUE(enterWith({{"41", 2, true}}));
    clearSpies();
    // The texts are broken JSON, a status without users, a type given as a string, a leave without
    // uid and a uid that is no number. Each goes out under both names, so the two handlers also
    // meet messages meant for the other.
    for (const char* text :
         {"{", "{\"data\":{\"type\":3}}", "{\"data\":{\"type\":\"3\",\"users\":[]}}",
          "{\"data\":{\"delta\":-1}}", "{\"data\":{\"delta\":-1,\"uid\":\"x41\"}}"}) {
        notify(kUserStatus, text);
        notify(kUserList, text);
    }
    // A readable one behind them marks the point where they were handled.
    ASSERT_TRUE(push(kUserStatus, "{\"type\":0,\"users\":[{\"uid\":41}]}",
                     [&] { return reasons->count() > 0; }));
    // The one reason belongs to the marker, which is readable but of type 0 and so changes no
    // field; none of the ten messages before it gave one.
    EXPECT_EQ(reasons->count(), 1);
    EXPECT_EQ(service->memberCount(), 2u);
    EXPECT_TRUE(member("41")->microphoneEnabled());
    EXPECT_EQ(removed->count() + added->count(), 0);
}

// ---- Member changes ----

TEST_F(MeetingMemberListServiceTest, ARefusedCameraOffShowsAtOnceAndIsUndoneBeforeFail) {
    ASSERT_TRUE(enterWith({{"41", 2, false, true}}));
    modules().script(kSetUserInfo, reply(1234));
    QStringList seen;
    const TMemberModelSharedPointer m = member("41");
    // Each entry notes the camera and the publisher list at the moment of the signal, so the order
    // of entries also shows that the derived list is already up to date when listeners hear of the
    // change.
    QObject::connect(
        service.get(),
        qOverload<ITMemberListService::MemberBaseAttribute, TMemberModelSharedPointer>(
            &TMeetingMemberListService::memberAttributeUpdated),
        [&](ITMemberListService::MemberBaseAttribute attribute, TMemberModelSharedPointer) {
            if (attribute == ITMemberListService::kAttributeCameraEnabled)
                seen << QString("camera %1 publishing %2")
                            .arg(m->cameraEnabled())
                            .arg(!service->streamPublishlist()->query("41").isNull());
        });
    QObject caller;
    int okCalls = 0;
    EXPECT_TRUE(service->updateAttribute(
        "41", ITMemberListService::kAttributeCameraEnabled, false, &caller, [&] { ++okCalls; },
        [&](int code) { seen << QString("fail %1 camera %2").arg(code).arg(m->cameraEnabled()); }));
    // The change is visible before updateAttribute returns, ahead of any answer.
    EXPECT_EQ(seen, QStringList{"camera 0 publishing 0"});
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return seen.size() == 3; }));
    // The undo is signalled before the fail callback runs, so a caller that reads the member
    // inside its callback sees the restored value.
    EXPECT_EQ(seen, (QStringList{"camera 0 publishing 0", "camera 1 publishing 1",
                                 "fail 1234 camera 1"}));
    EXPECT_EQ(okCalls, 0);
    // In the request 1 means off, and type 2 is the same number the status notification uses for
    // the camera.
    EXPECT_EQ(onlyCall(kSetUserInfo), "{\"camera\":1,\"target_uid\":41,\"type\":2}");
}

// The local user's own change of its microphone is marked as no one else's
// doing (no "the host muted you"); a change the server reports is not.
TEST_F(MeetingMemberListServiceTest, OnlyAServerReportedMicrophoneChangeIsAnnounced) {
    ASSERT_TRUE(enterWith({{"41"}}));
    modules().script(kSetUserInfo, reply(0));
    const TMemberModelSharedPointer self = service->currentMember();
    ASSERT_NE(self, nullptr);
    QVector<QVariantMap> changes;
    QObject::connect(self.data(), &TMemberModel::microphoneEnabledChanged,
                     [&](TMemberModelSharedPointer, bool, QVariantMap extra) { changes << extra; });
    ASSERT_TRUE(service->updateAttribute(kLocalUser, ITMemberListService::kAttributeMicrophoneEnabled,
                                         true, nullptr, nullptr, nullptr));
    ASSERT_EQ(changes.size(), 1);
    // The mark is a map whose key "0" holds false. The check reads it with a default of true, so a
    // missing key would fail too.
    EXPECT_EQ(changes.at(0), TMemberModel::unannouncedChange());
    EXPECT_FALSE(changes.at(0).value(QStringLiteral("0"), true).toBool());

    // The microphone is on by now, so the server's off is a real change and is signalled.
    ASSERT_TRUE(push(kUserStatus, "{\"type\":3,\"users\":[" + json({kLocalUser, 2, false}) + "]}",
                     [&] { return changes.size() == 2; }));
    EXPECT_FALSE(changes.at(1).contains(QStringLiteral("0")));
}

TEST_F(MeetingMemberListServiceTest, AServerValueThatCameMeanwhileSurvivesTheUndo) {
    // This is what connects the service to the room-wide switches; without it the signal emitted
    // below would reach no one.
    world->finishServices();
    ASSERT_TRUE(enterWith({{"41", 2, true, true, true, true}, {"43", 2, true}}));
    // With the replies held, the four requests can end just one way, by the shortened timeout,
    // which leaves time for the server's messages in between.
    modules().hold(kSetUserInfo);
    KivoGatewayManager::instance()->setRequestTimeout(800);
    const TMemberModelSharedPointer m41 = member("41");
    const TMemberModelSharedPointer m43 = member("43");
    QVector<int> failed;
    // The old value is true in all four changes, so a careless undo would show as a switch turned
    // on again.
    auto change = [&](const char* id, ITMemberListService::MemberBaseAttribute attribute) {
        ASSERT_TRUE(service->updateAttribute(id, attribute, false, nullptr, nullptr,
                                             [&](int code) { failed << code; }));
    };
    change("41", ITMemberListService::kAttributeCameraEnabled);
    change("41", ITMemberListService::kAttributeMicrophoneEnabled);
    change("41", ITMemberListService::kAttributeDrawEnabled);
    change("43", ITMemberListService::kAttributeMicrophoneEnabled);
    ASSERT_FALSE(m41->cameraEnabled());
    // The server confirms the camera and the draw right off, and closes the
    // microphones of all but 41; nothing speaks of 41's microphone.
    ASSERT_TRUE(push(kUserStatus, "{\"type\":2,\"users\":[" + json({"41", 2, true, false}) + "]}",
                     [&] { return reasons->count() == 1; }));
    // Type 5 reads share and draw alone, so the camera given as on in this record does not bring
    // it back.
    ASSERT_TRUE(push(kUserStatus,
                     "{\"type\":5,\"users\":[" + json({"41", 2, true, true, true, false}) + "]}",
                     [&] { return reasons->count() == 2; }));
    // The operator 41 is spared, so this closes 43's microphone and says nothing about 41's. That
    // difference decides which of the two undos may go ahead.
    emit switches.micrphoneStatusChanged(false, true, "41", true);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return failed.size() == 4; }));
    EXPECT_EQ(failed, QVector<int>(4, KivoGateway::kErrorRequestTimeout));
    EXPECT_FALSE(m41->cameraEnabled());
    EXPECT_FALSE(m41->drawEnabled());
    EXPECT_FALSE(m43->microphoneEnabled());
    // The one change the server did not speak of goes back to its old value; the other three keep
    // what the server said.
    EXPECT_TRUE(m41->microphoneEnabled());
}

TEST_F(MeetingMemberListServiceTest, EachAttributeSendsItsOwnFieldOrNothing) {
    ASSERT_TRUE(enterWith({{"41"}}));
    modules().script(kSetUserInfo, reply(0));
    struct Case {
        ITMemberListService::MemberAttribute attribute;
        const char* sent;  // "" nothing
    };
    // The bodies are compared as whole text, so the order of the keys counts. The last four
    // attributes have no request.
    const Case cases[] = {
        {ITMemberListService::kAttributeMicrophoneEnabled,
         "{\"mic\":2,\"target_uid\":41,\"type\":3}"},
        {ITMemberListService::kAttributeShareEnabled,
         "{\"can_share\":2,\"target_uid\":41,\"type\":5}"},
        {ITMemberListService::kAttributeDrawEnabled,
         "{\"can_draw\":2,\"target_uid\":41,\"type\":6}"},
        {ITMemberListService::kAttributeWaiting, "{\"target_uid\":41,\"type\":4,\"wait\":2}"},
        {ITMemberListService::kAttributeSpeakerMute, ""},
        {ITMemberListService::kAttributeRole, ""},
        {ITMemberListService::kAttributeJoinTime, ""},
        {ITMemberListService::kAttributeOnStageStatus, ""},
    };
    for (const Case& c : cases) {
        // Forgetting the earlier calls lets onlyCall look at this attribute's request alone; the
        // reply has to be scripted again after it.
        modules().reset();
        modules().script(kSetUserInfo, reply(0));
        int ok = 0;
        int fail = 0;
        EXPECT_TRUE(service->updateAttribute(
            "41", c.attribute, true, nullptr, [&] { ++ok; }, [&](int) { ++fail; }));
        const std::string sent(c.sent);
        if (!sent.empty()) {
            EXPECT_EQ(onlyCall(kSetUserInfo), sent);
            EXPECT_TRUE(kivo_testing::waitUntil([&] { return ok == 1; }));
        } else {
            ASSERT_TRUE(roundTrip());
            EXPECT_TRUE(modules().calls(kSetUserInfo).empty());
            // With nothing sent, neither callback runs even though the call returned true, so a
            // caller must not wait for an answer to these attributes.
            EXPECT_EQ(ok, 0);
        }
        EXPECT_EQ(fail, 0);
    }
    const TMemberModelSharedPointer m = member("41");
    // The speaker mute has no request, but its value is still stored on the member.
    EXPECT_TRUE(m->isSpeakerMute());
    EXPECT_TRUE(m->meetingAttributes().isWait());
    EXPECT_EQ(service->queryAttribute("41", ITMemberListService::kAttributeShareEnabled),
              QVariant(true));
    EXPECT_EQ(service->queryAttribute("41", ITMemberListService::kAttributeWaiting),
              QVariant(true));
    // The join time is still the one from the record; the true passed for it above changed
    // nothing.
    EXPECT_EQ(service->queryAttribute("41", ITMemberListService::kAttributeJoinTime).toDateTime(),
              QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1700000000000)));
    // Draw can be changed through updateAttribute, but queryAttribute gives an invalid value for
    // it.
    EXPECT_FALSE(
        service->queryAttribute("41", ITMemberListService::kAttributeDrawEnabled).isValid());
    // An unlisted member is refused through the return value, and no callback is needed to learn
    // of it.
    EXPECT_FALSE(service->updateAttribute("99", ITMemberListService::kAttributeCameraEnabled, true,
                                          nullptr, nullptr, nullptr));
    EXPECT_FALSE(service->setMemberWait("99", true, nullptr, nullptr, nullptr));
}

TEST_F(MeetingMemberListServiceTest, NonNumericIdsAreRefusedWithNothingSent) {
    ASSERT_TRUE(enterWith({}));
    // The member is put into the list by hand because an unlisted ID would be refused anyway; this
    // way the refusal comes from the form of the ID.
    TMemberModelSharedPointer odd(new TMemberModel);
    odd->setId("4x");
    service->memberlist()->d_func()->addMember(odd);
    // Zero and a leading space are refused as well as letters, so " 41" is not trimmed to 41.
    for (const QString& id : {QString("4x"), QString("0"), QString(" 41")}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_FALSE(service->removeMember(id, nullptr, nullptr, nullptr));
        EXPECT_FALSE(service->setAssistant(id, "n", true, nullptr, nullptr, nullptr));
    }
    EXPECT_FALSE(service->updateAttribute("4x", ITMemberListService::kAttributeCameraEnabled, true,
                                          nullptr, nullptr, nullptr));
    // The refusal comes before the change is shown, so there is nothing to undo.
    EXPECT_FALSE(odd->cameraEnabled());
    ASSERT_TRUE(roundTrip());
    EXPECT_TRUE(modules().calls(kSetUserInfo).empty());
    EXPECT_TRUE(modules().calls(kKickout).empty());
    EXPECT_TRUE(modules().calls(kSetAssistant).empty());
}

// Both rooms: a change the manager cannot send changes nothing and fails
// with -1 once, on the next turn, for a live caller or none (a caller
// waiting for its one answer would otherwise wait for ever).
TEST_F(MeetingMemberListServiceTest, ChangesThatCannotBeSentFailOnceOnTheNextTurn) {
    TLargeMemberListService large;
    const TMemberModelSharedPointer inMeeting = TMemberModelSharedPointer::create();
    const TMemberModelSharedPointer inLarge = TMemberModelSharedPointer::create();
    // One member with ID 41 goes into each service's list. Chat is switched on so that forbidding
    // it in the table is a real change.
    for (const auto& [list, m] : {std::make_pair(service->memberlist(), inMeeting),
                                  std::make_pair(large.memberlist(), inLarge)}) {
        m->setId("41");
        m->setChatEnabled(true);
        list->d_func()->addMember(m);
    }
    // No room type, and no row for the large class's own route: nothing is sent.
    sorvel_test::WithoutRow notSent(KivoGateway::kRequestLargeRoomSetUserInfo);
    // kGone stands for a caller that is destroyed after the call but before the answer is due.
    enum Caller { kNone, kLive, kGone };
    struct Case {
        const char* name;
        ITMemberListService* service;
        ITMemberListService::MemberAttribute attribute;
        bool value;
        Caller caller;
        // A plain function pointer is enough because the readers below capture nothing.
        bool (*read)(const TMemberModel&);
    };
    using I = ITMemberListService;
    const auto camera = [](const TMemberModel& m) { return m.cameraEnabled(); };
    const auto mic = [](const TMemberModel& m) { return m.microphoneEnabled(); };
    const auto share = [](const TMemberModel& m) { return m.shareEnabled(); };
    const auto draw = [](const TMemberModel& m) { return m.drawEnabled(); };
    const auto wait = [](const TMemberModel& m) { return m.meetingAttributes().isWait(); };
    const auto chat = [](const TMemberModel& m) { return m.chatEnabled(); };
    const Case cases[] = {
        {"meeting camera", service.get(), I::kAttributeCameraEnabled, true, kLive, camera},
        {"meeting microphone", service.get(), I::kAttributeMicrophoneEnabled, true, kNone, mic},
        {"meeting share", service.get(), I::kAttributeShareEnabled, true, kLive, share},
        {"meeting draw", service.get(), I::kAttributeDrawEnabled, true, kNone, draw},
        {"meeting waiting", service.get(), I::kAttributeWaiting, true, kLive, wait},
        {"meeting caller gone", service.get(), I::kAttributeCameraEnabled, true, kGone, camera},
        {"large camera", &large, I::kAttributeCameraEnabled, true, kLive, camera},
        {"large waiting", &large, I::kAttributeWaiting, true, kNone, wait},
        {"large forbid chat", &large, I::kAttributeChatEnabled, false, kLive, chat},
        {"large caller gone", &large, I::kAttributeChatEnabled, false, kGone, chat},
    };
    constexpr int kCases = sizeof(cases) / sizeof(cases[0]);
    const auto memberOf = [&](const Case& c) { return c.service == &large ? inLarge : inMeeting; };
    QObject caller;
    QList<int> fails[kCases];
    int oks = 0;
    for (int i = 0; i < kCases; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // This object dies at the end of the loop's turn, before the event loop runs again, so a
        // failure bound to it must not be delivered.
        auto gone = std::make_unique<QObject>();
        QObject* given = c.caller == kLive ? &caller : c.caller == kGone ? gone.get() : nullptr;
        EXPECT_TRUE(c.service->updateAttribute(
            "41", c.attribute, c.value, given, [&] { ++oks; },
            [&, i](int code) { fails[i] << code; }));
        // The member does not even show the new value for a moment, unlike a change that was sent
        // and later refused.
        EXPECT_NE(c.read(*memberOf(c)), c.value);
        EXPECT_TRUE(fails[i].isEmpty());  // not inside the call
    }
    const auto answered = [&] {
        for (int i = 0; i < kCases; ++i) {
            // Cases whose caller is gone are left out, since waiting for their answer would run
            // into the timeout.
            if (cases[i].caller != kGone && fails[i].isEmpty())
                return false;
        }
        return true;
    };
    ASSERT_TRUE(kivo_testing::waitUntil(answered));
    QCoreApplication::processEvents();  // a second answer would be due by now
    for (int i = 0; i < kCases; ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(fails[i], c.caller == kGone ? QList<int>() : QList<int>({-1})) << c.name;
        EXPECT_NE(c.read(*memberOf(c)), c.value) << c.name;
    }
    EXPECT_EQ(oks, 0);
}

TEST_F(MeetingMemberListServiceTest, KickOutAndAssistantAnswerTheirCaller) {
    ASSERT_TRUE(enterWith({{"41"}}));
    modules().script(kKickout, reply(0));
    // The first request is accepted and the second refused with 321, which matches the order of
    // the two calls below.
    modules().scriptSequence(kSetAssistant, {reply(0), reply(321)});
    QSignalSpy kicked(service.get(), &TMeetingMemberListService::memberKickouted);
    int ok = 0;
    int failCode = 0;
    EXPECT_TRUE(service->removeMember(
        "41", nullptr, [&] { ++ok; }, nullptr));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return ok == 1; }));
    EXPECT_EQ(kicked.count(), 1);
    EXPECT_EQ(kicked.first().at(0).toString(), "41");
    EXPECT_EQ(onlyCall(kKickout), "{\"target_uid\":41}");
    // Kicking does not remove: the server's user-list notification does.
    EXPECT_FALSE(member("41").isNull());

    // ok already stands at 1 from the kick, so this success brings it to 2.
    EXPECT_TRUE(service->setAssistant(
        "41", "Ann", true, nullptr, [&] { ++ok; }, nullptr));
    EXPECT_TRUE(service->setAssistant("41", "Ann", false, nullptr, nullptr,
                                      [&](int code) { failCode = code; }));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return ok == 2 && failCode != 0; }));
    EXPECT_EQ(failCode, 321);
    const std::vector<std::string> calls = modules().calls(kSetAssistant);
    ASSERT_EQ(calls.size(), 2u);
    // Type 0 appoints the assistant and 1 takes the role away. The ID is sent as a string here,
    // while the kick sends it as a number.
    EXPECT_NE(calls[0].find("\"type\":0"), std::string::npos) << calls[0];
    EXPECT_NE(calls[1].find("\"type\":1"), std::string::npos) << calls[1];
    EXPECT_NE(calls[1].find("\"assistant_id\":\"41\""), std::string::npos) << calls[1];
}

TEST_F(MeetingMemberListServiceTest, AKickOutAnswerAfterTheServiceIsGoneStillReachesTheCaller) {
    ASSERT_TRUE(enterWith({{"41"}}));
    modules().script(kKickout, reply(0));
    int ok = 0;
    QObject caller;
    // A second service is used so that the fixture's own one stays usable for the other half of
    // the test.
    auto* shortLived = new TMeetingMemberListService;
    EXPECT_TRUE(shortLived->removeMember(
        "41", &caller, [&] { ++ok; }, nullptr));
    // Deleted before the event loop turns, so the answer finds the caller alive and the service
    // gone.
    delete shortLived;
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return ok == 1; }));

    // A caller gone first hears nothing.
    auto* goneCaller = new QObject;
    EXPECT_TRUE(service->removeMember(
        "41", goneCaller, [&] { ++ok; }, nullptr));
    delete goneCaller;
    // Both kicks must have reached the server, and the round trip gives the second answer time to
    // return; only then does an unchanged count mean that the dead caller was skipped.
    ASSERT_TRUE(waitForCalls(kKickout, 2));
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(ok, 1);
}

TEST_F(MeetingMemberListServiceTest, ARePullUpdatesListedMembersOnly) {
    ASSERT_TRUE(enterWith({{"41"}, {"42"}}));
    clearSpies();
    // The new list changes 41, brings an unknown 43 and leaves out 42 and the local user, so
    // adding and pruning by mistake would both show.
    modules().script(kGetAttendeeList, reply(0, attendees({{"41", 2, true}, {"43", 2, true}})));
    EXPECT_TRUE(service->updatAttributesByPullList());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return member("41")->microphoneEnabled(); }));
    EXPECT_EQ(idsOf(service->memberlist()), (QStringList{"41", "42", kLocalUser}));
    EXPECT_EQ(idsOf(service->openMiclist()), QStringList{"41"});
    // Unlike the reload after a reconnect, this pull finishes no load and signals no one coming or
    // going.
    EXPECT_EQ(added->count() + removed->count() + initFinished->count(), 0);
}

// ---- Room-wide switches ----

TEST_F(MeetingMemberListServiceTest, RoomWideSwitchesSpareTheOperatorAsTheRulesSay) {
    world->finishServices();
    world->finishServices();  // connected once all the same
    ASSERT_TRUE(
        enterWith({{"41", 2, true, true}, {"42", 2, true, true}}, {kLocalUser, 2, true, true}));
    QSignalSpy relayed(
        service.get(),
        qOverload<ITMemberListService::MemberBaseAttribute, TMemberModelSharedPointer>(
            &TMeetingMemberListService::memberAttributeUpdated));
    // "id+" or "id-" for each member, by one switch.
    auto states = [&](bool (TMemberModel::*on)() const) {
        QStringList all;
        for (const TMemberModelSharedPointer& m : service->memberlist()->members())
            all << QString("%1%2").arg(m->id(), (m.data()->*on)() ? "+" : "-");
        all.sort();
        return all;
    };
    auto micOn = [&] { return states(&TMemberModel::microphoneEnabled); };
    auto cameraOn = [&] { return states(&TMemberModel::cameraEnabled); };

    // Neither of these may act: the first says not to update the members, the second names no
    // operator.
    emit switches.micrphoneStatusChanged(false, true, "42", false);
    emit switches.micrphoneStatusChanged(false, true, "", true);
    EXPECT_EQ(micOn(), (QStringList{"41+", "42+", "7+"}));

    emit switches.micrphoneStatusChanged(false, true, "42", true);
    // The operator 42 keeps the microphone while 41 and 7 lose theirs, which makes exactly two
    // relayed changes.
    EXPECT_EQ(micOn(), (QStringList{"41-", "42+", "7-"}));
    EXPECT_EQ(relayed.count(), 2);
    EXPECT_EQ(idsOf(service->openMiclist()), QStringList{"42"});
    emit switches.micrphoneStatusChanged(true, true, "42", true);
    EXPECT_EQ(micOn(), (QStringList{"41+", "42+", "7+"}));

    // The camera spares the operator both ways.
    service->memberlist()->query("42")->setCameraEnabled(false);
    emit switches.cameraStatusChanged(true, true, "42", true);
    EXPECT_EQ(cameraOn(), (QStringList{"41+", "42-", "7+"}));
    emit switches.cameraStatusChanged(false, true, "42", true);
    EXPECT_EQ(cameraOn(), (QStringList{"41-", "42-", "7-"}));
    // The cameras are off by now, but the microphones were opened again above, and that is enough
    // to keep the three as publishers.
    EXPECT_EQ(idsOf(service->streamPublishlist()), (QStringList{"41", "42", kLocalUser}));
}

}  // namespace

#include "meeting_member_list_service_test.moc"
