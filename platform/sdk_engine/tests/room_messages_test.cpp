// The room area's messages without a gateway: the attend request on the
// wire, the attend reply's room information, the server room ID reply, the
// engine room's notifications.
#include <gtest/gtest.h>

#include "platform/sdk_engine/kivo_gateway_command_rows.h"
#include "platform/sdk_engine/kivo_gateway_command_table.h"
#include "platform/sdk_engine/room/kivo_room_attend_request.h"
#include "platform/sdk_engine/room/kivo_room_attend_response.h"
#include "platform/sdk_engine/room/kivo_room_end_request.h"
#include "platform/sdk_engine/room/kivo_room_notifies.h"
#include "platform/sdk_engine/room/kivo_room_server_room_id.h"

namespace {

using namespace KivoGateway;

// The request goes through its built-in row, as a command key without a row has no wire form. The
// text returned in that case matches no expected body, so the comparison fails.
QByteArray wireOf(const IKivoGatewayRequest& request) {
    CommandTable table;
    addBuiltInRows(table);
    const CommandRoute* route = table.find(request.commandKey());
    return route ? wireParams(*route, request.toVariantMap()) : QByteArray("no row");
}

TEST(RoomRequestTest, AttendCarriesEachArgumentUnderItsOwnName) {
    // Distinct values, so that two swapped arguments show.
    const RoomAttendRequest request(11, 12, "tok", "room-1", 18446744073709551615ULL, "Ann", 4, 2);
    EXPECT_EQ(request.commandKey(), kRequestRoomAttend);
    // Members stand in name order, not in the order of the constructor's arguments: pid is the
    // first argument but follows nick_name here. The uid is 2^64 - 1, which would come out as -1
    // from a signed 64-bit value and be rounded by a double.
    EXPECT_EQ(wireOf(request),
              QByteArray("{\"app_id\":12,\"attend_type\":2,\"nick_name\":\"Ann\",\"pid\":11,"
                         "\"role\":4,\"room_id\":\"room-1\",\"sdk_token\":\"tok\","
                         "\"uid\":18446744073709551615}"));
}

TEST(RoomRequestTest, QuitEndAndServerRoomIdHaveTheirRows) {
    CommandTable table;
    addBuiltInRows(table);
    struct Case {
        RequestCommandKey key;
        const char* api;
    };
    const Case cases[] = {{kRequestRoomAttend, "/room/attend"},
                          {kRequestRoomQuit, "/room/quit"},
                          {kRequestRoomEnd, "/room/end"},
                          {kRequestRoomGetServerRoomId, "/room/get_server_room_id"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.api);
        // A missing row has to end the test here, because the next check dereferences the result.
        ASSERT_NE(table.find(c.key), nullptr);
        EXPECT_EQ(table.find(c.key)->api, c.api);
    }
    RoomEndRequest end;
    end.setRoomId("r9");
    // The plain number pins the key's value. A comparison with kRequestRoomEnd would still pass if
    // the constants were renumbered.
    EXPECT_EQ(end.commandKey(), 503);
    EXPECT_EQ(wireOf(end), QByteArray("{\"room_id\":\"r9\"}"));
    // A request without parameters still sends an object, not an empty text.
    EXPECT_EQ(wireOf(KivoGatewayEmptyRequest(kRequestRoomQuit)), QByteArray("{}"));
    EXPECT_EQ(wireOf(RoomGetServerRoomIdRequest()), QByteArray("{}"));
}

// The response is made by the factory named in the attend row, so these tests also cover that the
// row yields the right type. The row must exist, as the result of find() is used directly. The
// result of fromResponse is not passed on; callers ask isValid().
QSharedPointer<IKivoGatewayResponse> attendReply(const QString& data, int code = 0) {
    CommandTable table;
    addBuiltInRows(table);
    auto response = createResponse(table.find(kRequestRoomAttend)->makeResponse);
    // The code is filled in first and the data last, so a percent sign in the data is not taken
    // for a placeholder. Code 1000 with data {} gives {"ret":{"code":1000},"data":{}}.
    response->fromResponse(QString("{\"ret\":{\"code\":%1},\"data\":%2}").arg(code).arg(data));
    return response;
}

TEST(RoomAttendResponseTest, ReadsEveryValueOfTheFourParts) {
    const QString data =
        "{\"app_info\":{\"app_id\":7,\"docs_init_token\":\"0a1b\"},"
        "\"room\":{\"room_type\":1,\"room_id\":\"r1\",\"subject\":\"S\",\"start_time\":1700000000123,"
        "\"host_name\":\"H\",\"room_token\":\"x\"},"
        "\"user\":{\"uid\":9007199254740993,\"nick_name\":\"Ann\",\"role\":4,\"wait\":2},"
        "\"configs\":{\"allow_open_self_camera\":true,\"allow_open_self_mic\":true,"
        "\"camera_resolution_level\":3,\"allow_control_all_mic\":true,\"main_stream_codec\":true,"
        "\"allow_record\":true,\"allow_lock_room\":true,\"aux_stream_codec\":true,"
        "\"track_member_list_events\":true,\"max_assistant_count\":5,"
        "\"max_upload_file_size\":104857600,\"max_seat_columns\":4,\"max_seat_rows\":3,"
        "\"max_file_share_count\":2,\"max_media_share_count\":1,"
        "\"media_share_resolution_level\":2,\"screen_share_resolution_level\":1,"
        "\"max_screen_share_fps\":15,\"max_whiteboard_count\":6,"
        "\"show_enter_exit_messages\":true,\"record_start_type\":2,\"record_mode\":2,"
        "\"record_tool_enabled\":false,\"kivo_stream_resource_mode\":2,\"im_type\":2,"
        "\"translate_enabled\":true,\"host_camera_on_join\":true,\"host_mic_on_join\":true,"
        "\"member_camera_on_join\":true,\"member_mic_on_join\":true,\"waiting_handling\":3,"
        "\"allow_open_member_camera\":true}}";
    auto response = attendReply(data);
    ASSERT_TRUE(response->isValid());
    // The converted pointer, and the reference taken from it below, point into the response, so
    // the shared pointer must stay in scope until the last check.
    const RoomAttendResponse* attend = response->convert<RoomAttendResponse>();
    ASSERT_NE(attend, nullptr);
    const RoomAttendInfo& info = attend->responseInfo();
    EXPECT_EQ(info.docsInitToken, QString("0a1b"));
    EXPECT_EQ(info.conferenceType, 1);
    EXPECT_EQ(info.roomId, QString("r1"));
    EXPECT_EQ(info.subject, QString("S"));
    EXPECT_EQ(info.startTime, 1700000000123ULL);
    EXPECT_EQ(info.hostName, QString("H"));
    // The ID is 2^53 + 1, so a reader that went through a double would be off by one.
    EXPECT_EQ(info.userId, 9007199254740993ULL);
    EXPECT_EQ(info.userName, QString("Ann"));
    EXPECT_EQ(info.userRole, 4);
    // The user's wait is a number, and 2 means waiting. The switches in configs are JSON booleans
    // instead, and a number there is not taken, as the next test shows with allow_lock_room 1.
    EXPECT_TRUE(info.waiting);
    EXPECT_EQ(info.allowOpenSelfCamera, true);
    EXPECT_EQ(info.allowOpenSelfMicrophone, true);
    EXPECT_EQ(info.cameraResolutionLevel, 3);
    EXPECT_EQ(info.allowControlAllMicrophones, true);
    EXPECT_EQ(info.mainStreamCodecChoice, true);
    EXPECT_EQ(info.allowRecord, true);
    EXPECT_EQ(info.allowLockRoom, true);
    EXPECT_EQ(info.auxStreamCodecChoice, true);
    EXPECT_EQ(info.trackMemberListEvents, true);
    EXPECT_EQ(info.maxAssistantCount, 5);
    EXPECT_EQ(info.maxUploadFileSize, 104857600ULL);
    // Columns and rows differ, 4 and 3, so a swap of the two would show.
    EXPECT_EQ(info.maxSeatColumns, 4);
    EXPECT_EQ(info.maxSeatRows, 3);
    EXPECT_EQ(info.maxFileShareCount, 2);
    EXPECT_EQ(info.maxMediaShareCount, 1);
    EXPECT_EQ(info.mediaShareResolutionLevel, 2);
    EXPECT_EQ(info.screenShareResolutionLevel, 1);
    EXPECT_EQ(info.maxScreenShareFps, 15);
    EXPECT_EQ(info.maxWhiteboardCount, 6);
    EXPECT_EQ(info.showEnterExitMessages, true);
    EXPECT_EQ(info.recordStartType, 2);
    EXPECT_EQ(info.recordMode, 2);
    // The one configs switch sent as false. Comparing with false also requires the value to be
    // set; EXPECT_FALSE would pass for an unset one too.
    EXPECT_EQ(info.recordToolEnabled, false);
    // The field's name differs from the member it is read from, kivo_stream_resource_mode, so a
    // search for one will not find the other.
    EXPECT_EQ(info.streamPlayMode, 2);
    EXPECT_EQ(info.imType, 2);
    EXPECT_EQ(info.translateEnabled, true);
    EXPECT_EQ(info.hostCameraOnJoin, true);
    EXPECT_EQ(info.hostMicrophoneOnJoin, true);
    EXPECT_EQ(info.memberCameraOnJoin, true);
    EXPECT_EQ(info.memberMicrophoneOnJoin, true);
    EXPECT_EQ(info.waitingHandling, 3);
    EXPECT_EQ(info.allowOpenMemberCamera, true);
}

TEST(RoomAttendResponseTest, UnusableValuesStayUnsetAndBadShapesAreInvalid) {
    // Members of the wrong kind or range lose their own value and nothing else: 12 is no text, -1
    // and -3 are negative where an unsigned value is needed, 2.5 is not whole, and 3000000000 is
    // above the 32-bit limit of 2147483647.
    auto response = attendReply(
        "{\"app_info\":{\"docs_init_token\":12},"
        "\"room\":{\"room_type\":5,\"room_id\":7,\"start_time\":-1},"
        "\"user\":{\"uid\":-3,\"role\":\"host\",\"wait\":1},"
        "\"configs\":{\"allow_record\":\"yes\",\"allow_lock_room\":1,\"max_upload_file_size\":0,\"max_seat_rows\":2.5,\"im_type\":3000000000}}");
    // The reply stays valid since the room has a usable room_type and the user is an object, even
    // though no member of the user gave an ID or a role.
    ASSERT_TRUE(response->isValid());
    const RoomAttendInfo& info = response->convert<RoomAttendResponse>()->responseInfo();
    EXPECT_EQ(info.conferenceType, 5);
    EXPECT_FALSE(info.docsInitToken);
    EXPECT_FALSE(info.roomId);
    EXPECT_FALSE(info.startTime);
    EXPECT_FALSE(info.userId);
    EXPECT_FALSE(info.userRole);
    // Unlike its neighbours this is no rejected value: wait 1 reads as not waiting, where 2 gave
    // true above.
    EXPECT_FALSE(info.waiting);
    EXPECT_FALSE(info.allowRecord);
    EXPECT_FALSE(info.allowLockRoom);
    // A size of 0 is a value that was sent, so it is set and differs from an absent limit.
    EXPECT_EQ(info.maxUploadFileSize, 0ULL);
    EXPECT_FALSE(info.maxSeatRows);
    EXPECT_FALSE(info.imType);
    // The subject is missing from the data altogether and ends up unset, just as an unusable value
    // does.
    EXPECT_FALSE(info.subject);

    // Each text breaks one of the conditions for a valid reply: data, room and user must be
    // objects, and room_type must be a number other than 0. The boolean true is not taken as 1.
    const char* invalid[] = {
        "{}",
        "{\"room\":{\"room_type\":1}}",
        "{\"user\":{}}",
        "{\"room\":{},\"user\":{}}",
        "{\"room\":{\"room_type\":true},\"user\":{}}",
        "{\"room\":{\"room_type\":0},\"user\":{}}",
        "{\"room\":[1],\"user\":{}}",
        "{\"room\":{\"room_type\":1},\"user\":7}",
        "[]",
    };
    for (const char* data : invalid) {
        SCOPED_TRACE(data);
        auto bad = attendReply(data);
        EXPECT_FALSE(bad->isValid());
        EXPECT_EQ(bad->errorCode(), 0);
        // Nothing partial is handed out: the type stays unset even where room_type 1 could be read
        // and the user was what made the reply invalid.
        EXPECT_FALSE(bad->convert<RoomAttendResponse>()->responseInfo().conferenceType);
    }
    // A refusal reads no room information and is valid as a refusal.
    auto refused = attendReply("{}", 1000);
    // The same empty data is invalid under code 0 above. With another code the room parts are not
    // asked for.
    EXPECT_TRUE(refused->isValid());
    EXPECT_EQ(refused->errorCode(), 1000);
}

TEST(RoomServerRoomIdTest, NeedsTheTextId) {
    RoomGetServerRoomIdResponse response;
    EXPECT_TRUE(response.fromResponse(
        "{\"ret\":{\"code\":0},\"data\":{\"server_room_id\":\"s-1\"}}"));
    EXPECT_EQ(response.serverRoomId(), "s-1");
    // A number is not turned into text here, although the notifications below do that for their
    // room_id.
    EXPECT_FALSE(response.fromResponse("{\"ret\":{\"code\":0},\"data\":{\"server_room_id\":1}}"));
    // The object is read twice on purpose: the failed read must also clear the "s-1" left by the
    // first one.
    EXPECT_EQ(response.serverRoomId(), "");
}

TEST(RoomNotifyTest, KickOutDisconnectAndPlainNotificationsAcceptOnlyTheirShape) {
    struct Case {
        const char* json;
        bool base;
        bool kickOut;
        // Looked at when kickOut is true, like message; in the other rows both merely fill the
        // place.
        int reason;
        const char* message;
        bool disconnect;
        int errorCode;
    };
    // The base asks for no more than a data object, while a kick-out also needs a whole number as
    // reason and a disconnect one as error_code. So reason "201" or 1.5 still passes as a base
    // notification and fails as a kick-out. The first row is read again by its index after the
    // loop, so it must stay first.
    const Case cases[] = {
        {"{\"data\":{\"room_id\":\"r1\",\"operator_uid\":5, \"operator_name\":\"o\",\"reason\":201,"
         " \"custom_msg\":\"bye\"}}",
         true, true, 201, "bye", false, 0},
        {"{\"data\":{\"room_id\":\"r1\",\"reason\":105}}", true, true, 105, "", false, 0},
        {"{\"data\":{\"room_id\":\"r1\",\"error_code\":1002099}}", true, false, 0, "", true, 1002099},
        {"{\"data\":{\"room_id\":\"r1\"}}", true, false, 0, "", false, 0},
        {"{\"data\":{\"reason\":\"201\"}}", true, false, 0, "", false, 0},
        {"{\"data\":{\"reason\":1.5,\"error_code\":null}}", true, false, 0, "", false, 0},
        {"{\"data\":[]}", false, false, 0, "", false, 0},
        {"{\"room_id\":\"r1\",\"reason\":201}", false, false, 0, "", false, 0},
        {"not json", false, false, 0, "", false, 0},
        {"", false, false, 0, "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        RoomNotifyBase base;
        EXPECT_EQ(base.fromNotify(c.json), c.base);
        RoomKickOutNotify kickOut;
        // The three classes read the same text, which checks that a disconnect is not taken for a
        // kick-out, nor the reverse. The getters are consulted only after a successful read.
        ASSERT_EQ(kickOut.fromNotify(c.json), c.kickOut);
        if (c.kickOut) {
            EXPECT_EQ(static_cast<int>(kickOut.kickOutReason()), c.reason);
            EXPECT_EQ(kickOut.message(), QString(c.message));
        }
        RoomDisconnectNotify disconnect;
        ASSERT_EQ(disconnect.fromNotify(c.json), c.disconnect);
        if (c.disconnect) {
            EXPECT_EQ(disconnect.strataErrorCode(), c.errorCode);
        }
    }
    // A room_id sent as a number becomes text with all its digits; this one is too large for 32
    // bits.
    RoomNotifyBase numeric;
    ASSERT_TRUE(numeric.fromNotify("{\"data\":{\"room_id\":123456789012}}"));
    EXPECT_EQ(numeric.roomId(), "123456789012");
    RoomKickOutNotify full;
    ASSERT_TRUE(full.fromNotify(cases[0].json));
    // The operator's fields are optional: the second row has neither and is still a kick-out.
    EXPECT_EQ(full.operatorUserId(), 5);
    EXPECT_EQ(full.operatorName(), "o");
    EXPECT_EQ(full.roomId(), "r1");
    // A notification object read again keeps nothing of the earlier text.
    ASSERT_TRUE(full.fromNotify("{\"data\":{\"reason\":301}}"));
    // The second text holds a reason alone, so each member it lacks must fall back to empty text
    // or 0 and not keep "bye", "o", 5 or "r1".
    EXPECT_EQ(full.message(), "");
    EXPECT_EQ(full.operatorName(), "");
    EXPECT_EQ(full.operatorUserId(), 0);
    EXPECT_EQ(full.roomId(), "");
}

}  // namespace
