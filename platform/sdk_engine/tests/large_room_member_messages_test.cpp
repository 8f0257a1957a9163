// The large class's member messages without a gateway: the large fields of
// a record, the reads and the user-list notification (outside input), the
// wire parameters and APIs of the requests, and which notify key the large
// family's names get.
#include <gtest/gtest.h>

#include "platform/sdk_engine/kivo_gateway_command_rows.h"
#include "platform/sdk_engine/kivo_gateway_command_table.h"
#include "platform/sdk_engine/large_room/kivo_large_room_member_notifications.h"
#include "platform/sdk_engine/large_room/kivo_large_room_member_requests.h"
#include "platform/sdk_engine/large_room/kivo_large_room_member_responses.h"

namespace {

using namespace KivoGateway;

QString reply(const QString& data) {
    return "{\"ret\":{\"code\":0},\"data\":" + data + "}";
}

TEST(LargeRoomMemberMessagesTest, ARecordReadsTheStageAndTheChatRight) {
    LargeRoom::GetUserInfoResponse response;
    ASSERT_TRUE(response.fromResponse(reply(
        "{\"uid\":12,\"allow_chat\":2,\"onstage_state\":2,\"onstage_timestamp\":1700000000999}")));
    ASSERT_EQ(response.users().size(), 1);
    const Room::UserParam& user = response.users()[0];
    EXPECT_TRUE(user.chatEnabled);
    EXPECT_TRUE(user.onStage);
    EXPECT_EQ(user.onStageTime.toMSecsSinceEpoch(), Q_INT64_C(1700000000999));

    LargeRoom::GetUserInfoResponse off;
    ASSERT_TRUE(
        off.fromResponse(reply("{\"users\":[{\"uid\":3,\"onstage_state\":1},{\"uid\":4}]}")));
    ASSERT_EQ(off.users().size(), 2);
    EXPECT_FALSE(off.users()[0].onStage);
    EXPECT_FALSE(off.users()[0].onStageTime.isValid());
    EXPECT_FALSE(off.users()[0].chatEnabled);

    for (const char* data : {"{}", "{\"users\":[]}", "{\"users\":7}", "{\"uid\":\"x\"}"}) {
        SCOPED_TRACE(data);
        LargeRoom::GetUserInfoResponse bad;
        bad.fromResponse(reply(data));
        EXPECT_FALSE(bad.isValid());
    }
}

TEST(LargeRoomMemberMessagesTest, TheSearchListKeepsUsableEntriesInOrder) {
    LargeRoom::GetSearchListResponse response;
    ASSERT_TRUE(
        response.fromResponse(reply("{\"list\":[{\"uid\":9,\"nick_name\":\"Zoe\"},{\"uid\":0},{"
                                    "\"nick_name\":\"x\"},{\"uid\":2}]}")));
    ASSERT_EQ(response.users().size(), 2);
    EXPECT_EQ(response.users()[0].userId, 9);
    EXPECT_EQ(response.users()[0].nickName, "Zoe");
    EXPECT_EQ(response.users()[1].userId, 2);

    LargeRoom::GetSearchListResponse bad;
    bad.fromResponse(reply("{\"list\":{}}"));
    EXPECT_FALSE(bad.isValid());
}

TEST(LargeRoomMemberMessagesTest, TheUserListNotificationNeedsItsCountAndARecord) {
    LargeRoom::UserListStatusNotify list;
    ASSERT_TRUE(list.fromNotify("{\"data\":{\"uid\":8,\"delta\":1,\"online_num\":31}}"));
    EXPECT_EQ(list.delta(), 1);
    EXPECT_EQ(list.user().userId, 8);
    EXPECT_EQ(list.onlineNum(), 31u);

    const char* bad[] = {"{\"data\":{\"uid\":8,\"delta\":1}}",
                         "{\"data\":{\"uid\":8,\"delta\":1,\"online_num\":-1}}",
                         "{\"data\":{\"uid\":8,\"delta\":1,\"online_num\":\"3\"}}",
                         "{\"data\":{\"uid\":8,\"delta\":1,\"online_num\":1e12}}",
                         "{\"data\":{\"delta\":1,\"online_num\":3}}",
                         "{\"data\":{\"uid\":8,\"online_num\":3}}",
                         "[]"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        LargeRoom::UserListStatusNotify notify;
        EXPECT_FALSE(notify.fromNotify(text));
    }
}

TEST(LargeRoomMemberMessagesTest, RequestsReachTheLargeApisWithTheirFields) {
    CommandTable table;
    addBuiltInRows(table);
    auto wire = [&table](const IKivoGatewayRequest& request) {
        const CommandRoute* route = table.find(request.commandKey(), kConferenceTypeLargeClass);
        return route ? wireParams(*route, request.toVariantMap()) : QByteArray("no row");
    };
    auto api = [&table](const IKivoGatewayRequest& request) {
        const CommandRoute* route = table.find(request.commandKey(), kConferenceTypeLargeClass);
        return route ? resolveApi(*route, kConferenceTypeLargeClass) : QString("no row");
    };

    LargeRoom::SetUserInfoRequest draw(Q_INT64_C(9007199254740993), Room::kUserStatusDraw);
    draw.setDrawEnabled(true);
    EXPECT_EQ(draw.commandKey(), kRequestLargeRoomSetUserInfo);
    EXPECT_EQ(api(draw), "/large_room/set_user_info");
    EXPECT_EQ(wire(draw), "{\"can_draw\":2,\"target_uid\":9007199254740993,\"type\":6}");

    LargeRoom::KickoutRequest kick;
    LargeRoom::DisableChatRequest forbid;
    LargeRoom::EnableChatRequest allow;
    const struct {
        LargeRoom::TargetUserRequest* request;
        const char* api;
    } targets[] = {{&kick, "/large_room/kickout"},
                   {&forbid, "/large_room/disable_chat"},
                   {&allow, "/large_room/enable_chat"}};
    for (const auto& t : targets) {
        SCOPED_TRACE(t.api);
        EXPECT_EQ(t.request->commandKey(), 407 + (&t - targets));
        t.request->setUID(41);
        EXPECT_EQ(api(*t.request), t.api);
        EXPECT_EQ(wire(*t.request), "{\"target_uid\":41}");
    }

    LargeRoom::GetSearchListRequest search;
    search.searchByName("An");
    EXPECT_EQ(api(search), "/large_room/get_search_list");
    EXPECT_EQ(wire(search), "{\"maxSize\":100,\"name\":\"An\",\"type\":0}");

    LargeRoom::GetUserInfoRequest self;
    EXPECT_EQ(api(self), "/large_room/get_user_info");
    EXPECT_EQ(wire(self), "{}");
    LargeRoom::GetUserInfoRequest others;
    others.setUserIDs({5, 6});
    EXPECT_EQ(wire(others), "{\"target_uids\":[5,6]}");

    EXPECT_EQ(api(KivoGatewayEmptyRequest(kRequestLargeRoomGetAttendeeList)),
              "/large_room/get_attendee_list");
    // The meeting room's kick-out keeps its own row; 408 and 409 are the
    // large class's only.
    for (ConferenceType type : {kConferenceTypeMeeting, kConferenceTypeNone}) {
        const CommandRoute* meeting = table.find(kRequestMeetingKickout, type);
        ASSERT_NE(meeting, nullptr);
        EXPECT_EQ(resolveApi(*meeting, kConferenceTypeMeeting), "/room/kickout");
    }
    EXPECT_EQ(table.find(kRequestLargeRoomDisableChat, kConferenceTypeMeeting), nullptr);
}

TEST(LargeRoomMemberMessagesTest, LargeNamesGetTheLargeKeysInALargeClass) {
    CommandTable table;
    addBuiltInRows(table);
    const struct {
        const char* name;
        NotifyCommandKey key;
    } cases[] = {
        {"/large_room/notify_room_status", kNotifyLargeRoomStatus},
        {"/large_room/notify_user_status", kNotifyLargeUserStatus},
        {"/large_room/notify_user_list_status", kNotifyLargeUserListStatus},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (ConferenceType type : {kConferenceTypeLargeClass, kConferenceTypeNone}) {
            NotifyCommandKey key{};
            ASSERT_TRUE(table.findNotify(c.name, &key, type));
            EXPECT_EQ(key, c.key);
        }
    }
    NotifyCommandKey key{};
    ASSERT_TRUE(table.findNotify("/meeting_room/notify_user_status", &key, kConferenceTypeMeeting));
    EXPECT_EQ(key, kNotifyUserStatus);
}

}  // namespace
