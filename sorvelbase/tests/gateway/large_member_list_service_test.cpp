// The large-class member list service against the gateway manager, the real
// gateway and data-centre libraries and a scripted "/large_room" module on
// loopback: the initial load (the list waits for the own record; a failed
// own record fails the load), joins and leaves during the load, the stage
// moves of the user-status notification, the member count, member changes
// with their undo, the kick-out and the search.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QSignalSpy>

#include "common/models/member_list.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "services/member_list/large/t_large_member_list_service.h"
#include "services/member_list/large/t_large_member_list_service_p.h"
#include "support/gateway_fixture.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

using sorvel::services::TLargeMemberListService;
using sorvel_test::InRoomFixture;
using sorvel_test::LogCapture;

namespace {

// Route names the tests use to script, hold and look up calls. The two notify names further down
// are pushed to the service with notify() and are not requested by it.
const char kGetUserInfo[] = "/large_room/get_user_info";
const char kGetAttendeeList[] = "/large_room/get_attendee_list";
const char kSetUserInfo[] = "/large_room/set_user_info";
const char kDisableChat[] = "/large_room/disable_chat";
const char kEnableChat[] = "/large_room/enable_chat";
const char kKickout[] = "/large_room/kickout";
const char kSearch[] = "/large_room/get_search_list";
const char kUserStatus[] = "/large_room/notify_user_status";
const char kUserList[] = "/large_room/notify_user_list_status";
// The own member's ID as the service shows it. The same digits go unquoted into the JSON, where
// the server's form of an ID is a number.
const char kLocalUser[] = "7";

// One member as the scripted server describes it. Only uid has no default, so {"41"} is a role 2
// member with every device and right off. The pointers are not owned: a uid taken from a
// std::string is good only while that string lives.
struct Record {
    const char* uid;
    int role = 2;
    bool mic = false;
    bool camera = false;
    bool onStage = false;
    bool chat = false;
    const char* name = "someone";
    bool share = false;
    bool draw = false;
};

// Builds the record object that the own-record reply, the attendee list and both notifications
// share. uid is written without quotes, so it has to be digits. The stage timestamp is sent for
// members off stage too, which lets tests check that it is ignored for them.
std::string json(const Record& r) {
    // On the wire 2 means on and 1 means off, so a member with just the microphone on has "mic":2
    // and "camera":1.
    auto flag = [](bool on) { return on ? "2" : "1"; };
    return std::string("{\"uid\":") + r.uid + ",\"nick_name\":\"" + r.name +
           "\",\"role\":" + std::to_string(r.role) + ",\"mic\":" + flag(r.mic) +
           ",\"camera\":" + flag(r.camera) + ",\"onstage_state\":" + flag(r.onStage) +
           ",\"onstage_timestamp\":1700000000500,\"allow_chat\":" + flag(r.chat) +
           ",\"can_share\":" + flag(r.share) + ",\"can_draw\":" + flag(r.draw) +
           ",\"login_timestamp\":1700000000000}";
}

// Builds the data of a list reply. online_num is the number of records given, so a reply for 41
// and 7 says 2; an empty vector gives an empty array and 0.
std::string attendees(const std::vector<Record>& records) {
    std::string list;
    for (const Record& r : records)
        list += (list.empty() ? "" : ",") + json(r);
    return "{\"attendee_list\":[" + list + "],\"online_num\":" + std::to_string(records.size()) +
           "}";
}

// Builds the data of a join (delta 1) or a leave (delta -1). online is passed in and not derived
// from delta, so a test can send a number that differs from the size of the list.
std::string userList(const Record& r, int delta, int online) {
    std::string record = json(r);
    // Drops the closing brace of the record so that the two extra fields land inside the same
    // object; the brace is put back at the end.
    record.pop_back();
    return record + ",\"delta\":" + std::to_string(delta) +
           ",\"online_num\":" + std::to_string(online) + "}";
}

// The IDs sorted as text, for comparisons that must not depend on list order. Text order puts "41"
// before "7", so expected lists are written that way; orderOf keeps the real order.
QStringList idsOf(const TMemberList* list) {
    QStringList ids;
    for (const TMemberModelSharedPointer& member : list->members())
        ids << member->id();
    ids.sort();
    return ids;
}

class LargeMemberListServiceTest : public sorvel_test::GatewayTest {
  protected:
    // Runs once per test, and again inside a test that needs a fresh service. The conference type
    // is set and the room world exists before the service is created, and the spies are attached
    // right after it, before an event is posted, so they see the whole load.
    void SetUp() override {
        sorvel_test::GatewayTest::SetUp();
        KivoGatewayManager::instance()->setConferenceType(KivoGateway::kConferenceTypeLargeClass);
        world = std::make_unique<InRoomFixture>();
        service = std::make_unique<TLargeMemberListService>();
        initFinished =
            std::make_unique<QSignalSpy>(service.get(), &TLargeMemberListService::initFinished);
        counts = std::make_unique<QSignalSpy>(service.get(),
                                              &TLargeMemberListService::memberCountChanged);
        reasons = std::make_unique<QSignalSpy>(
            service.get(), &TLargeMemberListService::memberAttributeUpdatedReasonNotify);
        removed =
            std::make_unique<QSignalSpy>(service.get(), &TLargeMemberListService::memberRemoved);
    }
    void TearDown() override {
        // The service is destroyed before the room world it was created in, the reverse of SetUp.
        service.reset();
        world.reset();
    }

    // Hands a room event to the service. Tests read the service directly after posting a kick-out
    // or a leave, so the event has to be handled before this returns.
    void post(int type,
              int code = 0,
              TInRoomEvent::ParamKey key = TInRoomEvent::kParamWaiting,
              const QVariant& value = QVariant()) {
        InRoomFixture::postRoomEvent(service.get(), type, code, key, value);
    }
    // Enters the room and waits until the load has finished, with or without success; false means
    // it timed out. The own record is added to the list here, so enterWith({{"41"}}) loads 41 and
    // 7 and the member count is 2. The spy is not cleared, so a second call in one test would not
    // wait.
    bool enterWith(const std::vector<Record>& others, Record self = {kLocalUser}) {
        modules().script(kGetUserInfo, reply(0, json(self)));
        std::vector<Record> all = others;
        all.push_back(self);
        modules().script(kGetAttendeeList, reply(0, attendees(all)));
        post(TInRoomEvent::kEnterRoomResult);
        return kivo_testing::waitUntil([&] { return initFinished->count() > 0; });
    }
    // Sends a notification with the data wrapped as the service expects it and waits for its
    // effect. done has to be false beforehand, otherwise the wait ends before the notification is
    // handled.
    template <typename Done>
    bool push(const char* name, const std::string& data, Done done) {
        notify(name, "{\"data\":" + data + "}");
        return kivo_testing::waitUntil(done);
    }
    // A notification that must change nothing: a marker after it shows that
    // it was handled.
    void pushIgnored(const char* name, const std::string& text) {
        notify(name, text);
        const int before = reasons->count();
        // The marker is a status record of the own member, which raises one more reason signal. It
        // works only after enterWith, because a record of an unlisted member gives no reason. A
        // failed wait ends this helper, not the calling test.
        ASSERT_TRUE(push(kUserStatus, "{\"type\":0,\"users\":[" + json({kLocalUser}) + "]}",
                         [&] { return reasons->count() > before; }));
    }
    // Null when the ID is not listed, which the tests use to check that a member is absent.
    TMemberModelSharedPointer member(const QString& id) { return service->getMemberWithUserID(id); }

    // Held by pointer so that SetUp can replace them during a test. The order of declaration means
    // the spies are destroyed first, then the service, then the room world.
    std::unique_ptr<InRoomFixture> world;
    std::unique_ptr<TLargeMemberListService> service;
    std::unique_ptr<QSignalSpy> initFinished, counts, reasons, removed;
};

// ---- Initial load ----

TEST_F(LargeMemberListServiceTest, TheLoadFillsTheFourListsInTheLargeOrder) {
    // 41 is on stage with a microphone, 42 is a host with a camera, 43 has everything off, and the
    // own member 7 is added by enterWith. Each derived list below therefore has a different reason
    // to hold or leave out a member.
    ASSERT_TRUE(enterWith({{"41", 2, true, false, true}, {"42", 1, false, true}, {"43"}}));
    // The first flag is success, the second is true for a reload after a reconnect. A first load
    // gives {true, false} and a failed one {false, false}.
    EXPECT_EQ(initFinished->takeFirst(), (QVariantList{true, false}));
    EXPECT_EQ(service->memberCount(), 4u);
    EXPECT_EQ(counts->takeFirst().at(0).toUInt(), 4u);
    EXPECT_EQ(member(kLocalUser), service->currentMember());
    EXPECT_EQ(idsOf(service->openMiclist()), QStringList{"41"});
    // Either device is enough to be a publisher: 41 is here for its microphone, 42 for its camera.
    EXPECT_EQ(idsOf(service->streamPublishlist()), (QStringList{"41", "42"}));
    EXPECT_EQ(idsOf(service->onStagelist()), QStringList{"41"});
    EXPECT_EQ(member("43")->name(), "someone");
    EXPECT_EQ(member("41")->largeAttributes().onStageTimestamp().toMSecsSinceEpoch(),
              Q_INT64_C(1700000000500));
    // The record of 42 carried the same stage timestamp as that of 41, but 42 is off stage, so the
    // time must not be taken over.
    EXPECT_FALSE(member("42")->largeAttributes().onStageTimestamp().isValid());
    // The host first.
    EXPECT_EQ(service->memberlist()->members().first()->id(), "42");
    EXPECT_EQ(service->memberlistForWrite(), service->memberlist());
}

// A list reply is taken in one go; it must end as taking its records one by
// one would: the same lists in the same order, the same objects, the same
// members announced, and relays connected once.
struct LoadRecord {
    qint64 uid;
    const char* name = "someone";
    int role = 2;
    bool mic = false;
    bool camera = false;
    // Seconds after the fixed base time in param(), as is joinSecond. Small offsets make the order
    // by stage time and join time easy to read in the cases.
    int stageSecond = -1;  // -1: not on stage
    int joinSecond = 0;
    bool share = false;
};

// Builds a record as it looks after parsing, so this test needs no JSON and no gateway. A fixed
// UTC base keeps the times the same on every run.
KivoGateway::Room::UserParam param(const LoadRecord& r) {
    const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1700000000000), Qt::UTC);
    KivoGateway::Room::UserParam user;
    user.userId = r.uid;
    user.nickName = r.name;
    user.role = r.role;
    user.microphoneEnabled = r.mic;
    user.cameraEnabled = r.camera;
    user.shareEnabled = r.share;
    // 0 counts as on stage, at the base time itself. For -1 the stage time stays an invalid
    // QDateTime, as for a member who was never on stage.
    user.onStage = r.stageSecond >= 0;
    user.onStageTime = user.onStage ? epoch.addSecs(r.stageSecond) : QDateTime();
    user.joinTime = epoch.addSecs(r.joinSecond);
    return user;
}

QVector<KivoGateway::Room::UserParam> params(const std::vector<LoadRecord>& records) {
    QVector<KivoGateway::Room::UserParam> users;
    for (const LoadRecord& r : records)
        users << param(r);
    return users;
}

// The list in its real order with names and device states, so a wrong order and a stale value both
// fail the comparison. A member with both devices on reads "43 stage-2 mc". The four values are
// filled in by one arg() call, so a "%1" inside a name would not be replaced again.
QStringList orderOf(const TMemberList* list) {
    QStringList entries;
    for (const TMemberModelSharedPointer& member : list->members())
        entries << QString("%1 %2 %3%4")
                       .arg(member->id(), member->name(), member->microphoneEnabled() ? "m" : "-",
                            member->cameraEnabled() ? "c" : "-");
    return entries;
}

// Runs the same records through two services, one record at a time in one and as a batch in the
// other, and takes the first as the reference. The expected order is therefore not written down
// here; a change to the sorting rules has to affect both paths alike.
TEST(LargeMemberListLoadTest, AListReplyEndsAsTakingItsRecordsOneByOne) {
    struct Case {
        const char* name;
        std::vector<LoadRecord> listed;  // taken one by one first
        std::vector<LoadRecord> reply;
    };
    // Replies name 41, 43 or 47 twice to cover a repeated uid inside one batch, where the second
    // record has to find the member the first one created. The own member 7 sits among the others
    // to check that it gets no special place in the input.
    const Case cases[] = {
        {"a first load",
         {},
         {{41, "a"},
          {42, "host", 1},
          {43, "stage-2", 2, true, true, 20},
          {7, "me", 4, false, true},
          {44, "stage-1", 2, true, false, 10},
          {41, "a again", 2, true, false, 5},
          {45, "late", 2, false, false, -1, 9},
          {46, "sharer", 2, false, false, -1, 50, true},
          {43, "stage-2 again", 2, false, true, 20}}},
        {"a reload of listed members only",
         {{41, "a", 2, true}, {42, "b"}, {7, "me"}},
         {{42, "b", 2, true}, {7, "me", 4}, {41, "a"}}},
        {"a reload over listed members",
         {{41, "a", 2, true}, {42, "b"}, {7, "me"}},
         {{42, "b on stage", 2, true, true, 1},
          {47, "new"},
          {47, "new again", 32},
          {7, "me", 4},
          {41, "a muted"}}},
    };
    LogCapture quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLargeMemberListService oneByOne;
        TLargeMemberListService together;
        QStringList added[2];
        int updates[2] = {0, 0};
        int index = 0;
        // Slot 0 of added and updates belongs to oneByOne and slot 1 to together. The lambdas copy
        // the slot pointers, because index has moved on by the time a signal arrives.
        for (TLargeMemberListService* service : {&oneByOne, &together}) {
            QStringList* log = &added[index];
            int* updated = &updates[index++];
            QObject::connect(service, &TLargeMemberListService::memberAdded,
                             [log](TMemberModelSharedPointer m) { *log << m->id(); });
            QObject::connect(service, &TLargeMemberListService::listUpdated,
                             [updated] { ++*updated; });
            auto* d = service->d_func();
            // Gives the own member its ID before a list is taken, the order a real load keeps as
            // well. Without it, record 7 could not be matched to currentMember.
            d->applyServerRecord(d->currentMember, param({7, "me"}));
            for (const LoadRecord& r : c.listed)
                d->memberOnlineFromParam(param(r));
        }
        // Signals from the preparation are not part of the comparison; from here the counters hold
        // just those of the reply.
        updates[0] = updates[1] = 0;
        for (const KivoGateway::Room::UserParam& user : params(c.reply))
            oneByOne.d_func()->memberOnlineFromParam(user);
        // A copy of the pointers taken before the batch. It keeps the old member objects alive and
        // stays unchanged while the list is altered, so the objects can be compared afterwards.
        const QVector<TMemberModelSharedPointer> listedBefore = together.memberlist()->members();
        together.d_func()->membersOnlineFromParams(params(c.reply));

        // Compares the announced IDs including their order, so a batch may not announce new
        // members in another sequence.
        EXPECT_EQ(added[1], added[0]);
        // Every record tells the list's readers; a batch of new members once.
        if (added[0].isEmpty())
            EXPECT_EQ(updates[1], updates[0]);
        else
            EXPECT_GT(updates[1], 0);
        for (auto list :
             {&TLargeMemberListService::memberlist, &TLargeMemberListService::openMiclist,
              &TLargeMemberListService::streamPublishlist, &TLargeMemberListService::onStagelist})
            EXPECT_EQ(orderOf((together.*list)()), orderOf((oneByOne.*list)()));
        // The own member in the list has to be the very object currentMember() returns. A second
        // object with ID 7 would miss changes made through the other.
        EXPECT_EQ(together.memberlist()->query("7"), together.currentMember());
        // Listed members are updated in place.
        for (const TMemberModelSharedPointer& member : listedBefore)
            EXPECT_EQ(together.memberlist()->query(member->id()), member);

        // Every member relays its changes once, the own member too.
        QSignalSpy relayed(
            &together,
            qOverload<ITMemberListService::MemberBaseAttribute, TMemberModelSharedPointer>(
                &TLargeMemberListService::memberAttributeUpdated));
        // One flip per member must give one relayed signal. A member whose relay was connected
        // twice, for example 47 which comes twice in a reply, would push the count above the size
        // of the list.
        for (const TMemberModelSharedPointer& member : together.memberlist()->members())
            member->setCameraEnabled(!member->cameraEnabled());
        EXPECT_EQ(relayed.count(), together.memberlist()->members().size());
        // The flip also has to move members in and out of the publisher list. In the first load 7
        // starts with just a camera and drops out, 42 starts with neither device and comes in, and
        // 44 stays because of its microphone.
        EXPECT_EQ(together.streamPublishlist()->members().size(),
                  std::count_if(together.memberlist()->members().cbegin(),
                                together.memberlist()->members().cend(),
                                [](const TMemberModelSharedPointer& m) {
                                    return m->cameraEnabled() || m->microphoneEnabled();
                                }));
    }
}

// Holding the own record forces the order in which the list arrives first. The service has to park
// the raw list reply, since parsing it needs the own ID to tell which record belongs to
// currentMember.
TEST_F(LargeMemberListServiceTest, AListBeforeTheOwnRecordIsHeldAndParsedAfterIt) {
    LogCapture log;
    modules().hold(kGetUserInfo);
    modules().script(kGetAttendeeList, reply(0, attendees({{"41"}, {kLocalUser, 1, true}})));
    post(TInRoomEvent::kEnterRoomResult);
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return !service->d_func()->pendingListReply.isEmpty(); }));
    EXPECT_EQ(service->memberCount(), 0u);
    EXPECT_EQ(initFinished->count(), 0);

    // The first request stays unanswered, so a new script alone would not continue the load; the
    // own record has to be requested again.
    modules().script(kGetUserInfo, reply(0, json({kLocalUser, 1, true})));
    service->d_func()->featchCurrentMember();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return initFinished->count() > 0; }));
    EXPECT_EQ(initFinished->takeFirst(), (QVariantList{true, false}));
    // The capture covers the whole load, so this also shows that the step was not logged a second
    // time when the parked list was parsed.
    EXPECT_EQ(log.countAnywhere("init process: 1/2"), 1);
    EXPECT_EQ(idsOf(service->memberlist()), (QStringList{"41", kLocalUser}));
    EXPECT_EQ(member(kLocalUser), service->currentMember());
    // The microphone was on in the own record and in the list record; the derived list must still
    // hold the shared own object.
    EXPECT_EQ(service->openMiclist()->query(kLocalUser), service->currentMember());
    // Once parsed, the parked reply has to be gone, or a later own record would apply an outdated
    // list again.
    EXPECT_TRUE(service->d_func()->pendingListReply.isEmpty());
}

TEST_F(LargeMemberListServiceTest, AFailedOwnRecordFailsTheLoadWhicheverReplyComesFirst) {
    struct Case {
        const char* name;
        bool listFirst;
    };
    for (const Case& c : {Case{"list first", true}, Case{"own record first", false}}) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp once. Each case needs an unloaded service and empty spies,
        // so the fixture is rebuilt here.
        TearDown();
        SetUp();
        // With the list first, the failure can be sent only after the list is seen to be parked;
        // in the other case the own record is refused at once.
        if (c.listFirst)
            modules().hold(kGetUserInfo);
        else
            modules().script(kGetUserInfo, reply(1234));
        modules().script(kGetAttendeeList, reply(0, attendees({{"41"}, {kLocalUser}})));
        post(TInRoomEvent::kEnterRoomResult);
        if (c.listFirst) {
            ASSERT_TRUE(kivo_testing::waitUntil(
                [&] { return !service->d_func()->pendingListReply.isEmpty(); }));
            modules().script(kGetUserInfo, reply(1234));
            service->d_func()->featchCurrentMember();
        }
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return initFinished->count() > 0; }));
        // initFinished may come while the other reply is still on its way. Another full round trip
        // gives a second, unwanted signal time to show before the count is checked.
        ASSERT_TRUE(roundTrip());
        ASSERT_EQ(initFinished->count(), 1);
        EXPECT_EQ(initFinished->takeFirst(), (QVariantList{false, false}));
        // The list itself was answered successfully, yet none of its members may stay after the
        // failed load.
        EXPECT_EQ(service->memberCount(), 0u);
        EXPECT_TRUE(service->memberlist()->members().isEmpty());
    }
}

// An unreadable own record still counts as answered (the member object is
// there); the list is parsed without a local user.
TEST_F(LargeMemberListServiceTest, AnUnreadableOwnRecordStillFinishesTheLoad) {
    // The code is 0 but there is no uid, so currentMember exists with an empty ID. Record 7 then
    // matches nobody and is listed as an ordinary member, which gives the count of 2 below.
    modules().script(kGetUserInfo, reply(0, "{}"));
    modules().script(kGetAttendeeList, reply(0, attendees({{"41"}, {kLocalUser}})));
    post(TInRoomEvent::kEnterRoomResult);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return initFinished->count() > 0; }));
    EXPECT_EQ(initFinished->takeFirst(), (QVariantList{true, false}));
    EXPECT_TRUE(service->currentMember()->id().isEmpty());
    EXPECT_EQ(service->memberCount(), 2u);
}

TEST_F(LargeMemberListServiceTest, JoinsAndLeavesDuringTheLoadAreAppliedAfterIt) {
    modules().hold(kGetUserInfo);
    modules().script(kGetAttendeeList, reply(0, attendees({{"41"}, {"42"}, {kLocalUser}})));
    post(TInRoomEvent::kEnterRoomResult);
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return !service->d_func()->pendingListReply.isEmpty(); }));
    // 43 joins and 41 leaves while the list is parked. The list names 41, 42 and 7, so replaying
    // both in order gives 42, 43 and 7. The list was made before them, so applying them first
    // would bring 41 back.
    notify(kUserList, "{\"data\":" + userList({"43", 2, true}, 1, 4) + "}");
    notify(kUserList, "{\"data\":" + userList({"41"}, -1, 3) + "}");
    // Malformed ones are not kept.
    notify(kUserList, "{\"data\":{\"uid\":44,\"delta\":1}}");
    // Makes sure the notifications have been delivered before the count is read; otherwise 0 would
    // prove nothing.
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(service->memberCount(), 0u);

    modules().script(kGetUserInfo, reply(0, json({kLocalUser})));
    service->d_func()->featchCurrentMember();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return initFinished->count() > 0; }));
    EXPECT_EQ(idsOf(service->memberlist()), (QStringList{"42", "43", kLocalUser}));
    EXPECT_EQ(idsOf(service->openMiclist()), QStringList{"43"});
    // This is the online number of the last replayed notification, 3, and also the size of the
    // final list.
    EXPECT_EQ(service->memberCount(), 3u);
}

TEST_F(LargeMemberListServiceTest, TheLoadBufferKeepsAtMostItsLimit) {
    modules().hold(kGetUserInfo);
    modules().script(kGetAttendeeList, reply(0, attendees({{kLocalUser}})));
    post(TInRoomEvent::kEnterRoomResult);
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return !service->d_func()->pendingListReply.isEmpty(); }));
    const int limit =
        sorvel::services::TLargeMemberListServicePrivate::kMaxBufferedUserListNotifies;
    // The loop sends one notification more than the buffer takes, with IDs from 100 to 100 +
    // limit. They go straight to the handler, so the buffer is full when the loop ends and no
    // waiting is needed.
    for (int i = 0; i <= limit; ++i) {
        // Named on purpose: the Record built below keeps just a pointer into this string.
        const std::string uid = std::to_string(100 + i);
        service->d_func()->onUserListChangedNotify(
            QString::fromStdString("{\"data\":" + userList({uid.c_str()}, 1, 2 + i) + "}"));
    }
    modules().script(kGetUserInfo, reply(0, json({kLocalUser})));
    service->d_func()->featchCurrentMember();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return initFinished->count() > 0; }));
    // The kept joins plus the own member. The earliest ones are kept and the one past the limit is
    // dropped, as the next two checks show for the last two IDs.
    EXPECT_EQ(service->memberlist()->members().size(), limit + 1);
    EXPECT_FALSE(member(QString::number(100 + limit - 1)).isNull());
    EXPECT_TRUE(member(QString::number(100 + limit)).isNull());
}

TEST_F(LargeMemberListServiceTest, AReconnectPrunesEveryListWithSignals) {
    ASSERT_TRUE(enterWith({{"41", 2, true, true, true}, {"42"}}));
    // Keeps the member alive after its removal so that the signal's argument can be compared with
    // it.
    const TMemberModelSharedPointer gone = member("41");
    removed->clear();
    modules().script(kGetAttendeeList, reply(0, attendees({{"42"}, {kLocalUser}})));
    post(TInRoomEvent::kTemporaryReconnected);
    // The signal of the first load is still in the spy, so the reload is the second entry.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return initFinished->count() > 1; }));
    EXPECT_EQ(initFinished->at(1), (QVariantList{true, true}));
    // 41 was in the main list and in all three derived lists, but readers are told of its removal
    // once.
    ASSERT_EQ(removed->count(), 1);
    EXPECT_EQ(removed->first().at(0).value<TMemberModelSharedPointer>(), gone);
    for (const TMemberList* list :
         {service->openMiclist(), service->streamPublishlist(), service->onStagelist()})
        EXPECT_TRUE(list->members().isEmpty()) << list->objectName().toStdString();
    EXPECT_EQ(service->memberCount(), 2u);
}

TEST_F(LargeMemberListServiceTest, AKickOutClearsAndFollowsOnlyTheOwnMember) {
    ASSERT_TRUE(enterWith({{"41"}}));
    const TMemberModelSharedPointer gone = member("41");
    post(TInRoomEvent::kKickedOut);
    EXPECT_EQ(service->memberCount(), 0u);
    EXPECT_FALSE(service->isInitFinished());
    QSignalSpy relayed(
        service.get(),
        qOverload<ITMemberListService::MemberBaseAttribute, TMemberModelSharedPointer>(
            &TLargeMemberListService::memberAttributeUpdated));
    // The removed member still exists because of the pointer held here. Changes to it must not
    // reach the service's readers any more, while the own member, which a kick-out keeps, goes on
    // being relayed.
    gone->setCameraEnabled(true);
    EXPECT_EQ(relayed.count(), 0);
    service->currentMember()->setCameraEnabled(true);
    EXPECT_EQ(relayed.count(), 1);
}

TEST_F(LargeMemberListServiceTest, LeavingEmptiesTheServiceAndDropsTheOwnMember) {
    ASSERT_TRUE(enterWith({{"41"}}));
    post(TInRoomEvent::kLeaveRoom);
    // Unlike a kick-out, leaving also gives up the own member, so callers have to expect a null
    // pointer from here on.
    EXPECT_TRUE(service->currentMember().isNull());
    EXPECT_FALSE(service->isInitFinished());
    EXPECT_EQ(service->memberCount(), 0u);
    // Not loaded: user-list notifications are ignored.
    LogCapture log;
    notify(kUserList, "{\"data\":" + userList({"43"}, 1, 2) + "}");
    // An ignored notification changes nothing that could be waited for, so its log line is the
    // sign that it was handled.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return log.countAnywhere("service is not inited, ignore this reponse:") > 0; }));
    EXPECT_TRUE(service->memberlist()->members().isEmpty());
}

// ---- Notifications ----

TEST_F(LargeMemberListServiceTest, GoingOnStageFillsTheDerivedListsAndGivesItsSignalsInOrder) {
    ASSERT_TRUE(enterWith({{"41"}}));
    // Both overloads of the attribute signal and the reason signal write into one list, which is
    // what makes their relative order visible. qOverload is needed to pick one of the two signals
    // with the same name.
    QStringList order;
    auto note = [&order](const QString& text) { order << text; };
    QObject::connect(
        service.get(),
        qOverload<ITMemberListService::LargeMemberAttribute, TMemberModelSharedPointer>(
            &TLargeMemberListService::memberAttributeUpdated),
        [&](ITMemberListService::LargeMemberAttribute a, TMemberModelSharedPointer) {
            note(QString::number(a));
        });
    QObject::connect(service.get(),
                     qOverload<ITMemberListService::MemberBaseAttribute, TMemberModelSharedPointer>(
                         &TLargeMemberListService::memberAttributeUpdated),
                     [&](ITMemberListService::MemberBaseAttribute a, TMemberModelSharedPointer) {
                         note(QString::number(a));
                     });
    QObject::connect(service.get(), &TLargeMemberListService::memberAttributeUpdatedReasonNotify,
                     [&](ITMemberListService::AttributeUpdateReason r, TMemberModelSharedPointer) {
                         note("reason " + QString::number(r));
                     });
    QVariantMap extra;
    QObject::connect(member("41").data(), &TMemberModel::microphoneEnabledChanged,
                     [&](TMemberModelSharedPointer, bool, QVariantMap e) { extra = e; });
    ASSERT_TRUE(push(kUserStatus,
                     "{\"type\":7,\"users\":[" + json({"41", 2, true, true, true}) + "]}",
                     [&] { return order.contains("reason 7"); }));
    // The numbers are the enum values of the two attribute overloads. The reason comes last, so a
    // slot that reacts to it already finds the new values in the member.
    EXPECT_EQ(order, (QStringList{"101", "102", "4", "5", "reason 7"}));
    EXPECT_EQ(extra, (QVariantMap{{"0", false}}));
    EXPECT_EQ(idsOf(service->onStagelist()), QStringList{"41"});
    EXPECT_EQ(idsOf(service->openMiclist()), QStringList{"41"});
    EXPECT_EQ(idsOf(service->streamPublishlist()), QStringList{"41"});

    // Off stage with the microphone off: the publisher list follows too.
    ASSERT_TRUE(push(kUserStatus, "{\"type\":7,\"users\":[" + json({"41", 2, false, false}) + "]}",
                     [&] { return service->onStagelist()->members().isEmpty(); }));
    EXPECT_TRUE(service->openMiclist()->members().isEmpty());
    EXPECT_TRUE(service->streamPublishlist()->members().isEmpty());
    // The record sent for leaving the stage still has a timestamp; being off stage decides, and
    // the old time is cleared.
    EXPECT_FALSE(member("41")->largeAttributes().onStageTimestamp().isValid());
}

TEST_F(LargeMemberListServiceTest, UserStatusTypesGiveTheirReasons) {
    ASSERT_TRUE(enterWith({{"41"}}));
    // Pairs of the notification type sent and the reason expected. Most types pass through as
    // their own number, while 6 and 8 are reported as reason 0.
    const struct {
        int type;
        int reason;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {5, 5}, {6, 0}, {9, 9}, {8, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        reasons->clear();
        ASSERT_TRUE(push(kUserStatus,
                         "{\"type\":" + std::to_string(c.type) + ",\"users\":[" +
                             json({"41", 2, false, false, false, true}) + ",{\"uid\":99}]}",
                         [&] { return reasons->count() > 0; }));
        // The wait ended at the first reason signal; the extra round trip leaves time for a wrong
        // second one for 99.
        ASSERT_TRUE(roundTrip());
        ASSERT_EQ(reasons->count(), 1);  // 99 is not listed
        EXPECT_EQ(reasons->first().at(0).toInt(), c.reason);
    }
    EXPECT_TRUE(member("41")->chatEnabled());
}

TEST_F(LargeMemberListServiceTest, AFullRecordCarriesTheShareAndDrawRights) {
    Record rights{"41"};
    rights.share = rights.draw = true;
    ASSERT_TRUE(enterWith({rights}));
    EXPECT_TRUE(member("41")->shareEnabled());
    EXPECT_TRUE(member("41")->drawEnabled());
    // A full update takes both away again.
    ASSERT_TRUE(push(kUserStatus, "{\"type\":-1,\"users\":[" + json({"41"}) + "]}",
                     [&] { return !member("41")->drawEnabled(); }));
    // Both rights come from the same record, so once the draw right is seen to be gone this one
    // can be checked without a further wait.
    EXPECT_FALSE(member("41")->shareEnabled());
}

TEST_F(LargeMemberListServiceTest, TheMemberCountFollowsTheServersOnlineNumber) {
    ASSERT_TRUE(enterWith({{"41"}}));
    counts->clear();
    // The list holds three members after this join, but the server says 120 are online, and the
    // server's number is the one reported. The list may be just a part of a large class.
    ASSERT_TRUE(push(kUserList, userList({"43", 2, false, true}, 1, 120),
                     [&] { return counts->count() > 0; }));
    // Taking the entry out leaves the spy empty, so the wait for the leave below needs a new
    // signal.
    EXPECT_EQ(counts->takeFirst().at(0).toUInt(), 120u);
    EXPECT_EQ(service->memberCount(), 120u);
    EXPECT_EQ(idsOf(service->streamPublishlist()), QStringList{"43"});
    ASSERT_TRUE(push(kUserList, userList({"41"}, -1, 119), [&] { return counts->count() > 0; }));
    EXPECT_EQ(service->memberCount(), 119u);
    EXPECT_TRUE(member("41").isNull());
    // A join of a listed member updates it; the same number signals nothing.
    counts->clear();
    const TMemberModelSharedPointer listed = member("43");
    // delta is 1 although 43 is already listed. Counting locally would give 120; the server's 119
    // is unchanged, so no count signal may follow.
    ASSERT_TRUE(push(kUserList, userList({"43", 2, true, true}, 1, 119),
                     [&] { return listed->microphoneEnabled(); }));
    EXPECT_EQ(member("43"), listed);
    EXPECT_EQ(counts->count(), 0);
}

TEST_F(LargeMemberListServiceTest, MalformedNotificationsChangeNothing) {
    ASSERT_TRUE(enterWith({{"41", 2, true}}));
    counts->clear();
    // Each text has one defect: a missing number, an ID that is not a number, a delta or type sent
    // as text, no JSON, or an object where an array belongs. If they were applied, the results
    // would show: 41 would leave or have its microphone turned off, or the count would become 9.
    const char* texts[][2] = {
        {kUserList, "{\"data\":{\"uid\":43,\"delta\":1}}"},
        {kUserList, "{\"data\":{\"uid\":\"x\",\"delta\":1,\"online_num\":9}}"},
        {kUserList, "{\"data\":{\"uid\":41,\"delta\":\"-1\",\"online_num\":9}}"},
        {kUserList, "not json"},
        {kUserStatus, "{\"data\":{\"type\":\"3\",\"users\":[{\"uid\":41,\"mic\":1}]}}"},
        {kUserStatus, "{\"data\":{\"type\":3,\"users\":{\"uid\":41}}}"},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t[1]);
        pushIgnored(t[0], t[1]);
    }
    EXPECT_EQ(counts->count(), 0);
    EXPECT_EQ(service->memberCount(), 2u);
    EXPECT_TRUE(member("41")->microphoneEnabled());
    EXPECT_EQ(idsOf(service->memberlist()), (QStringList{"41", kLocalUser}));
}

// ---- Requests ----

TEST_F(LargeMemberListServiceTest, ChatRightsUseTheirOwnRequestsAndUndoOnRefusal) {
    ASSERT_TRUE(enterWith({{"41", 2, false, false, false, true}}));
    modules().script(kDisableChat, reply(0));
    int oks = 0;
    ASSERT_TRUE(service->updateAttribute(
        "41", ITMemberListService::kAttributeChatEnabled, false, nullptr, [&] { ++oks; }, nullptr));
    // The value changes at once, before the server has answered, so that a user interface can
    // follow the click.
    EXPECT_FALSE(member("41")->chatEnabled());
    EXPECT_EQ(onlyCall(kDisableChat), "{\"target_uid\":41}");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return oks == 1; }));

    modules().script(kEnableChat, reply(20001));
    int failed = 0;
    ASSERT_TRUE(service->updateAttribute("41", ITMemberListService::kAttributeChatEnabled, true,
                                         nullptr, nullptr, [&](int code) { failed = code; }));
    // Again the new value shows first; the refusal with code 20001 then takes it back, and the
    // failure callback gets the server's code.
    EXPECT_TRUE(member("41")->chatEnabled());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return failed != 0; }));
    EXPECT_EQ(failed, 20001);
    EXPECT_FALSE(member("41")->chatEnabled());
    EXPECT_EQ(onlyCall(kEnableChat), "{\"target_uid\":41}");
}

TEST_F(LargeMemberListServiceTest, ARefusalDoesNotUndoANewerServerValue) {
    ASSERT_TRUE(enterWith({{"41"}}));
    // The camera request stays unanswered, so the server's own notification is what confirms the
    // value.
    modules().hold(kSetUserInfo);
    ASSERT_TRUE(service->updateAttribute("41", ITMemberListService::kAttributeCameraEnabled, true,
                                         nullptr, nullptr, nullptr));
    ASSERT_TRUE(waitForCalls(kSetUserInfo));
    EXPECT_EQ(onlyCall(kSetUserInfo), "{\"camera\":2,\"target_uid\":41,\"type\":2}");
    // The derived lists follow the early local change as well, without waiting for the answer.
    EXPECT_EQ(idsOf(service->streamPublishlist()), QStringList{"41"});
    // The server confirms on its own, then the held request is refused.
    ASSERT_TRUE(push(kUserStatus, "{\"type\":2,\"users\":[" + json({"41", 2, false, true}) + "]}",
                     [&] { return reasons->count() > 0; }));
    modules().script(kSetUserInfo, reply(20001));
    int failed = 0;
    // This microphone change is the one refused. Its undo has to restore the microphone alone; the
    // camera, which the server has confirmed meanwhile, stays on.
    ASSERT_TRUE(service->updateAttribute("41", ITMemberListService::kAttributeMicrophoneEnabled,
                                         true, nullptr, nullptr, [&](int c) { failed = c; }));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return failed != 0; }));
    EXPECT_FALSE(member("41")->microphoneEnabled());
    EXPECT_TRUE(member("41")->cameraEnabled());
}

TEST_F(LargeMemberListServiceTest, AttributesWithoutARequestAndUnknownMembers) {
    ASSERT_TRUE(enterWith({{"41"}}));
    int answers = 0;
    auto ok = [&] { ++answers; };
    auto fail = [&](int) { ++answers; };
    // An unknown member is the one case here that returns false. The calls below return true
    // although nothing is sent, so true does not promise that a callback will come.
    EXPECT_FALSE(service->updateAttribute("99", ITMemberListService::kAttributeCameraEnabled, true,
                                          nullptr, ok, fail));
    EXPECT_TRUE(service->updateAttribute("41", ITMemberListService::kAttributeName, "x", nullptr,
                                         ok, fail));
    EXPECT_TRUE(service->updateAttribute("41", ITMemberListService::kAttributeOnStageStatus, 2,
                                         nullptr, ok, fail));
    EXPECT_TRUE(service->updateAttribute("41", ITMemberListService::kAttributeSpeakerMute, true,
                                         nullptr, ok, fail));
    // Speaker mute is kept locally: it takes effect without a request.
    EXPECT_TRUE(member("41")->isSpeakerMute());
    EXPECT_FALSE(
        service->queryAttribute("41", ITMemberListService::kAttributeDrawEnabled).isValid());
    EXPECT_FALSE(
        service->queryAttribute("41", ITMemberListService::kAttributeOnStageStatus).isValid());
    EXPECT_EQ(service->queryAttribute("41", ITMemberListService::kAttributeRole).toUInt(), 2u);
    // Gives a stray request or callback time to show up before the zeros are checked.
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(modules().calls(kSetUserInfo).empty());
}

TEST_F(LargeMemberListServiceTest, NonNumericIdsAreRefusedAndSendNothing) {
    ASSERT_TRUE(enterWith({{"41"}}));
    // A member whose ID is not the server's number.
    const TMemberModelSharedPointer odd = TMemberModelSharedPointer::create();
    // Starts with digits on purpose: a conversion that stops at the first letter would send 12 and
    // act on somebody else.
    odd->setId("12abc");
    // Added directly, because a notification with such an ID is dropped as malformed and could not
    // list it.
    service->d_func()->memberOnline(odd);
    ASSERT_EQ(member("12abc"), odd);
    // The two attributes use different requests, set_user_info and enable_chat, and both paths
    // have to refuse the ID.
    for (auto attribute : {ITMemberListService::kAttributeCameraEnabled,
                           ITMemberListService::kAttributeChatEnabled}) {
        EXPECT_FALSE(service->updateAttribute("12abc", attribute, true, nullptr, nullptr, nullptr));
    }
    // A refused ID must also leave the member alone, since no answer would come to undo an early
    // change.
    EXPECT_FALSE(odd->cameraEnabled());
    EXPECT_FALSE(service->removeMember("12abc", nullptr, nullptr, nullptr));
    EXPECT_FALSE(service->removeMember("", nullptr, nullptr, nullptr));
    ASSERT_TRUE(roundTrip());
    for (const char* api : {kSetUserInfo, kEnableChat, kKickout})
        EXPECT_TRUE(modules().calls(api).empty()) << api;
}

TEST_F(LargeMemberListServiceTest, AKickOutSignalsBeforeItsAnswer) {
    ASSERT_TRUE(enterWith({{"41"}}));
    modules().script(kKickout, reply(0));
    QStringList order;
    QObject::connect(service.get(), &TLargeMemberListService::memberKickouted,
                     [&](QString id) { order << "kicked " + id; });
    ASSERT_TRUE(service->removeMember(
        "41", nullptr, [&] { order << "ok"; }, nullptr));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return order.size() == 2; }));
    // Readers of the signal learn of the kick-out before the caller's success callback runs, so
    // the callback may rely on them having reacted.
    EXPECT_EQ(order, (QStringList{"kicked 41", "ok"}));
    EXPECT_EQ(onlyCall(kKickout), "{\"target_uid\":41}");
    // A successful kick-out does not take the member off the list. That is left to the leave
    // notification with delta -1.
    EXPECT_FALSE(member("41").isNull());
}

TEST_F(LargeMemberListServiceTest, ASearchAnswersTheListedMatchesOrNothing) {
    ASSERT_TRUE(enterWith({{"41"}, {"42"}}));
    struct Case {
        const char* name;
        std::string reply;
        QStringList expected;
    };
    // The search reply gives IDs, and the answer is built from members already listed: 99 is
    // skipped and 42 stays ahead of 41. A bad reply and a refused request both answer with an
    // empty list, so the callback is not left waiting.
    const Case cases[] = {
        {"misses skipped in reply order",
         reply(0, "{\"list\":[{\"uid\":42},{\"uid\":99},{\"uid\":41}]}"),
         {"42", "41"}},
        {"invalid reply", reply(0, "{\"list\":7}"), {}},
        {"failure", reply(-10804), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modules().script(kSearch, c.reply);
        bool answered = false;
        QStringList found;
        QObject caller;
        ASSERT_TRUE(
            service->searchMember("so", &caller, [&](QVector<TMemberModelSharedPointer> members) {
                answered = true;
                for (const auto& m : members)
                    found << m->id();
            }));
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return answered; }));
        EXPECT_EQ(found, c.expected);
    }
    // The cases send the same search text, so looking at the first request is enough.
    EXPECT_EQ(modules().calls(kSearch).front(), "{\"maxSize\":100,\"name\":\"so\",\"type\":0}");
}

TEST_F(LargeMemberListServiceTest, ThePullRefreshesListedMembersOnly) {
    ASSERT_TRUE(enterWith({{"41"}}));
    // The reply adds an unknown member, 50, and leaves out the own one. A pull must neither add
    // nor remove, unlike the reload after a reconnect, which drops members missing from the reply.
    modules().script(kGetAttendeeList, reply(0, attendees({{"41", 2, true}, {"50"}})));
    ASSERT_TRUE(service->updatAttributesByPullList());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return member("41")->microphoneEnabled(); }));
    EXPECT_TRUE(member("50").isNull());
    EXPECT_FALSE(member(kLocalUser).isNull());
}

}  // namespace
