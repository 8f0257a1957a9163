// The meeting room's member messages without a gateway: the records of the
// two reads and two notifications (outside input: refused or skipped when
// they do not read) and the wire parameters of the three changes.
#include <gtest/gtest.h>

#include "platform/sdk_engine/kivo_gateway_command_rows.h"
#include "platform/sdk_engine/kivo_gateway_command_table.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_member_notifications.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_member_requests.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_member_responses.h"

namespace {

using namespace KivoGateway;

QString reply(const QString& data) {
    return "{\"ret\":{\"code\":0},\"data\":" + data + "}";
}

TEST(MeetingMemberMessagesTest, ARecordReadsEveryFieldAndKeepsLargeIdsExact) {
    Meeting::GetUserInfoResponse response;
    ASSERT_TRUE(response.fromResponse(
        reply("{\"uid\":9007199254740993,\"nick_name\":\"Ann\",\"role\":4,\"camera\":2,\"mic\":1,"
              "\"can_share\":2,\"can_draw\":1,\"wait\":2,\"login_timestamp\":1700000000123}")));
    const Room::UserParam& user = response.user();
    EXPECT_EQ(user.userId, Q_INT64_C(9007199254740993));
    EXPECT_EQ(user.nickName, "Ann");
    EXPECT_EQ(user.role, 4);
    EXPECT_TRUE(user.cameraEnabled);
    EXPECT_FALSE(user.microphoneEnabled);
    EXPECT_TRUE(user.shareEnabled);
    EXPECT_FALSE(user.drawEnabled);
    EXPECT_TRUE(user.isWait);
    EXPECT_EQ(user.joinTime.toMSecsSinceEpoch(), Q_INT64_C(1700000000123));
}

TEST(MeetingMemberMessagesTest, UserIdsMustBePositiveWholeNumbers) {
    struct Case {
        const char* uid;
        qint64 expected;  // 0: refused
    };
    const Case cases[] = {
        {"42", 42},
        {"\"42\"", 42},
        {"42.0", 42},
        {"0", 0},
        {"-3", 0},
        {"\"4x\"", 0},
        {"\" 4\"", 0},
        {"4.5", 0},
        {"null", 0},
        {"true", 0},
        {"18446744073709551615", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uid);
        Meeting::GetUserInfoResponse response;
        EXPECT_EQ(response.fromResponse(reply(QString("{\"uid\":%1}").arg(c.uid))),
                  c.expected != 0);
        EXPECT_EQ(response.user().userId, c.expected);
    }
}

TEST(MeetingMemberMessagesTest, TheListSkipsUnusableRecordsAndNeedsAList) {
    Meeting::GetAttendeeListResponse list;
    ASSERT_TRUE(list.fromResponse(
        reply("{\"attendee_list\":[{\"uid\":1,\"mic\":2},{\"nick_name\":\"x\"},7,{\"uid\":3}]}")));
    ASSERT_EQ(list.users().size(), 2);
    EXPECT_EQ(list.users()[0].userId, 1);
    EXPECT_TRUE(list.users()[0].microphoneEnabled);
    EXPECT_EQ(list.users()[1].userId, 3);
    EXPECT_FALSE(list.users()[1].drawEnabled);

    for (const char* data : {"{}", "{\"attendee_list\":{}}", "[]"}) {
        SCOPED_TRACE(data);
        Meeting::GetAttendeeListResponse bad;
        EXPECT_FALSE(bad.fromResponse(reply(data)));
    }
}

TEST(MeetingMemberMessagesTest, NotificationsReadTheirDataAndRefuseTheRest) {
    Meeting::UserStatusNotify status;
    ASSERT_TRUE(status.fromNotify("{\"data\":{\"type\":3,\"users\":[{\"uid\":5,\"mic\":2},{}]}}"));
    EXPECT_EQ(status.notifyType(), 3);
    ASSERT_EQ(status.users().size(), 1);
    EXPECT_TRUE(status.users()[0].microphoneEnabled);

    Meeting::UserListStatusNotify list;
    ASSERT_TRUE(list.fromNotify("{\"data\":{\"uid\":8,\"delta\":-1,\"type\":5}}"));
    EXPECT_EQ(list.delta(), -1);
    EXPECT_EQ(list.user().userId, 8);

    const char* badStatus[] = {"",
                               "{\"type\":1,\"users\":[]}",
                               "{\"data\":{\"users\":[]}}",
                               "{\"data\":{\"type\":\"3\",\"users\":[]}}",
                               "{\"data\":{\"type\":1.5,\"users\":[]}}",
                               "{\"data\":{\"type\":1e12,\"users\":[]}}",
                               "{\"data\":{\"type\":1,\"users\":{}}}"};
    for (const char* text : badStatus) {
        SCOPED_TRACE(text);
        Meeting::UserStatusNotify bad;
        EXPECT_FALSE(bad.fromNotify(text));
    }
    const char* badList[] = {"{\"data\":{\"uid\":8}}", "{\"data\":{\"delta\":1}}",
                             "{\"data\":{\"uid\":\"x\",\"delta\":1}}", "nope"};
    for (const char* text : badList) {
        SCOPED_TRACE(text);
        Meeting::UserListStatusNotify bad;
        EXPECT_FALSE(bad.fromNotify(text));
    }
}

TEST(MeetingMemberMessagesTest, ChangesCarryTheirFieldsOnTheWire) {
    CommandTable table;
    addBuiltInRows(table);
    auto wire = [&table](const IKivoGatewayRequest& request) {
        const CommandRoute* route = table.find(request.commandKey());
        return route ? wireParams(*route, request.toVariantMap()) : QByteArray("no row");
    };
    Meeting::SetUserInfoRequest camera(Q_INT64_C(9007199254740993), Room::kUserStatusCamera);
    camera.setCameraEnabled(false);
    EXPECT_EQ(wire(camera), "{\"camera\":1,\"target_uid\":9007199254740993,\"type\":2}");
    Meeting::SetUserInfoRequest wait(7, Room::kUserStatusWait);
    wait.setIsWait(true);
    EXPECT_EQ(wire(wait), "{\"target_uid\":7,\"type\":4,\"wait\":2}");

    Meeting::SetAssistantRequest assistant;
    assistant.setType(Meeting::SetAssistantRequest::kRevokeAssistant);
    assistant.setAssistantID("12");
    assistant.setAssistantNickname("Bo");
    EXPECT_EQ(wire(assistant),
              "{\"assistant_id\":\"12\",\"assistant_nickname\":\"Bo\",\"type\":1}");

    Meeting::KickoutRequest kick;
    kick.setUID(99);
    EXPECT_EQ(wire(kick), "{\"target_uid\":99}");

    const CommandRoute* list = table.find(kRequestMeetingGetAttendeeList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(resolveApi(*list, kConferenceTypeOneToOneClass), "/edu_1v1_room/get_attendee_list");
    EXPECT_TRUE(resolveApi(*list, kConferenceTypeNone).isEmpty());
    NotifyCommandKey key{};
    EXPECT_TRUE(
        table.findNotify("/meeting_room/notify_user_list_status", &key, kConferenceTypeMeeting));
    EXPECT_EQ(key, kNotifyUserListStatus);
}

}  // namespace
