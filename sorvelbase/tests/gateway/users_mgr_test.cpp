// The users manager between the real meeting member list service (over the
// gateway manager, the real gateway and data-centre libraries, the room
// modules scripted) and the real export layer's user callbacks; and the IDs
// it leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "export_impl/export_meeting_service_mgr.h"
#include "managers/in_room/logic/users/t_users_mgr.h"
#include "services/member_list/meeting/t_meeting_member_list_service.h"
#include "support/gateway_fixture.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "testing/qt_wait.h"

using sorvel::export_impl::mgr::TExportMeetingServiceMgr;
using sorvel::inroom::mgr::TUsersMgr;
using sorvel::services::TMeetingMemberListService;
using sorvel_test::InRoomFixture;
using sorvel_test::LogCapture;

namespace {

const char kGetUserInfo[] = "/meeting_room/get_user_info";
const char kGetAttendeeList[] = "/meeting_room/get_attendee_list";
const char kUserList[] = "/meeting_room/notify_user_list_status";

std::string user(const char* uid) {
    return std::string("{\"uid\":") + uid +
           ",\"nick_name\":\"m\",\"role\":2,\"mic\":1,\"camera\":1,\"wait\":1}";
}

// The users manager in place of the fixture's double, heard by the export
// layer as the host's callbacks.
class UsersReachTheHost {
  public:
    UsersReachTheHost() {
        TApplicationContext* inMeeting =
            TContextEngine::context(TContextEngine::kContextTypeInMeeting);
        inMeeting->removeInterface("Sorvel.ITUsersMgr");
        inMeeting->addInterface("Sorvel.ITUsersMgr", &users);
        ITExportMeetingServiceMgr::UserEvent callbacks;
        callbacks.onUserOnline = [this](long long id) { online << id; };
        callbacks.onUserOffline = [this](long long id) { offline << id; };
        exported.setUserEvent(callbacks);
    }
    void enter() {
        InRoomFixture::postRoomEvent(&users, TInRoomEvent::kEnterRoomResult);
        InRoomFixture::postRoomEvent(&exported, TInRoomEvent::kEnterRoomResult);
    }

    TUsersMgr users;
    TExportMeetingServiceMgr exported;
    QVector<long long> online;
    QVector<long long> offline;
};

class UsersMgrTest : public sorvel_test::GatewayTest {
  protected:
    InRoomFixture world;
    UsersReachTheHost host;
};

TEST_F(UsersMgrTest, JoinsAndLeavesReachTheHostWithTheirSixtyFourBitIds) {
    TMeetingMemberListService members;
    TApplicationContext* services = TContextEngine::context(TContextEngine::kContextTypeServices);
    services->removeInterface("Sorvel.ITMemberListService");
    services->addInterface("Sorvel.ITMemberListService", &members);
    host.enter();

    modules().script(kGetUserInfo, reply(0, user("7")));
    modules().script(kGetAttendeeList,
                     reply(0, "{\"attendee_list\":[" + user("7") + "," + user("41") + "]}"));
    InRoomFixture::postRoomEvent(&members, TInRoomEvent::kEnterRoomResult);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return members.isInitFinished(); }));
    kivo_testing::drainEvents();
    QVector<long long> listed = host.online;
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (QVector<long long>{7, 41}));

    host.online.clear();
    notify(kUserList, "{\"data\":{\"delta\":1," + user("9007199254740993").substr(1) + "}");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.online.isEmpty(); }));
    EXPECT_EQ(host.online, QVector<long long>{9007199254740993LL});

    // A listed ID again is a replacement, not a join.
    notify(kUserList, "{\"data\":{\"delta\":1," + user("41").substr(1) + "}");
    notify(kUserList, "{\"data\":{\"delta\":-1,\"uid\":9007199254740993}}");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.offline.isEmpty(); }));
    EXPECT_EQ(host.offline, QVector<long long>{9007199254740993LL});
    EXPECT_EQ(host.online, QVector<long long>{9007199254740993LL});

    // Entering again does not double the relay.
    host.enter();
    notify(kUserList, "{\"data\":{\"delta\":-1,\"uid\":41}}");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.offline.size() >= 2; }));
    kivo_testing::drainEvents();
    EXPECT_EQ(host.offline, (QVector<long long>{9007199254740993LL, 41}));
}

// The list may take its members before the users manager hears of the
// enter (a change told while the entry was on its way, or while a lost room
// was attended again): those members reach the host at each enter, once,
// and what comes after as before.
TEST_F(UsersMgrTest, MembersListedBeforeAnEnterReachTheHostAtEachEnterOnce) {
    TMeetingMemberListService members;
    TApplicationContext* services = TContextEngine::context(TContextEngine::kContextTypeServices);
    services->removeInterface("Sorvel.ITMemberListService");
    services->addInterface("Sorvel.ITMemberListService", &members);
    modules().script(kGetUserInfo, reply(0, user("41")));
    modules().script(kGetAttendeeList, reply(0, "{\"attendee_list\":[" + user("41") + "," +
                                                    user("9007199254740993") + "]}"));
    InRoomFixture::postRoomEvent(&members, TInRoomEvent::kEnterRoomResult);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return members.isInitFinished(); }));
    kivo_testing::drainEvents();
    ASSERT_EQ(members.memberCount(), 2u);
    EXPECT_TRUE(host.online.isEmpty());

    host.enter();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.online.size() == 2; }));
    QVector<long long> listed = host.online;
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (QVector<long long>{41, 9007199254740993LL}));

    host.enter();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.online.size() == 4; }));
    QVector<long long> again = host.online.mid(2);
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, (QVector<long long>{41, 9007199254740993LL}));
    notify(kUserList, "{\"data\":{\"delta\":1," + user("7").substr(1) + "}");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.online.size() >= 5; }));
    kivo_testing::drainEvents();
    EXPECT_EQ(host.online.mid(4), QVector<long long>{7});
}

// IDs the room's member records cannot carry: companions of a screen share
// on another device, and anything else that is not a number.
class ListedMembers : public QObject {
    Q_OBJECT
  signals:
    void memberAdded(TMemberModelSharedPointer member);
    void memberRemoved(TMemberModelSharedPointer member);
};

TMemberModelSharedPointer memberWithId(const QString& id) {
    TMemberModelSharedPointer member(new TMemberModel);
    member->setId(id);
    return member;
}

TEST(UsersMgrIdsTest, OnlyDecimalIdsAreReportedAndTheRestLogged) {
    InRoomFixture world;
    ListedMembers members;
    TApplicationContext* services = TContextEngine::context(TContextEngine::kContextTypeServices);
    services->removeInterface("Sorvel.ITMemberListService");
    services->addInterface("Sorvel.ITMemberListService", &members);
    UsersReachTheHost host;
    // A failed enter connects nothing.
    InRoomFixture::postRoomEvent(&host.users, TInRoomEvent::kEnterRoomResult, 5);
    emit members.memberAdded(memberWithId("1"));
    EXPECT_TRUE(host.online.isEmpty());
    host.enter();

    LogCapture log;
    for (const char* id : {"i-rp-123", "", "12a", "0", "-9223372036854775808", "9223372036854775807",
                           "9223372036854775808"}) {
        emit members.memberAdded(memberWithId(id));
        emit members.memberRemoved(memberWithId(id));
    }
    emit members.memberAdded(TMemberModelSharedPointer());
    const QVector<long long> reported{0, std::numeric_limits<long long>::min(),
                                      std::numeric_limits<long long>::max()};
    EXPECT_EQ(host.online, reported);
    EXPECT_EQ(host.offline, reported);
    EXPECT_EQ(log.countAnywhere("member not reported, its ID is not a number"), 8);
    EXPECT_EQ(log.countAnywhere("i-rp-123"), 2);
}

}  // namespace

#include "users_mgr_test.moc"
