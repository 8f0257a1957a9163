// The meeting-room status records on the wire: the change request's body
// through its built-in row, and the room record of the room-information reply
// and the room-status notification.
#include <gtest/gtest.h>

#include "platform/sdk_engine/kivo_gateway_command_rows.h"
#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_get_room_info_response.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_room_status_changed_notify.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_set_room_info_request.h"

namespace {

using KivoGateway::Meeting::GetRoomInfoResponse;
using KivoGateway::Meeting::RoomStatusChangedNotify;
using KivoGateway::Meeting::SetRoomInfoRequest;
namespace Room = KivoGateway::Room;

// The call's parameter text (members in name order).
std::string wire(const SetRoomInfoRequest& request) {
    KivoGateway::CommandTable table;
    KivoGateway::addBuiltInRows(table);
    const KivoGateway::CommandRoute* route = table.find(request.commandKey());
    // A missing row comes back as a text that equals none of the expected bodies, so the caller's
    // comparison fails and no null route is dereferenced.
    if (!route)
        return "no row";
    // One row serves both conference types, and the type passed to resolveApi picks the path.
    // These are EXPECT checks because an ASSERT cannot be used in a function that returns a value,
    // so a wrong path is reported and the body is still compared.
    EXPECT_EQ(KivoGateway::resolveApi(*route, KivoGateway::kConferenceTypeMeeting),
              "/meeting_room/set_room_info");
    EXPECT_EQ(KivoGateway::resolveApi(*route, KivoGateway::kConferenceTypeOneToOneClass),
              "/edu_1v1_room/set_room_info");
    return KivoGateway::wireParams(*route, request.toVariantMap()).toStdString();
}

// On the wire a switch is a number, 1 for off and 2 for on, and a field whose setter was not
// called is left out. A 0 or a JSON false in the body would fail these comparisons.
TEST(MeetingRoomStatusWireTest, AChangeCarriesItsTypeAndOnlyTheFieldsSet) {
    SetRoomInfoRequest mic(Room::kRoomStatusAllMicrophones);
    mic.enableMicrophone(false);
    mic.setAllowTurnOnMicrophone(true);
    EXPECT_EQ(wire(mic), "{\"allow_turn_on_mic\":2,\"mic\":1,\"type\":5}");

    SetRoomInfoRequest camera(Room::kRoomStatusAllCameras);
    camera.enableCamera(true);
    camera.setAllowTurnOnCamera(false);
    EXPECT_EQ(wire(camera), "{\"allow_turn_on_camera\":1,\"camera\":2,\"type\":4}");

    SetRoomInfoRequest chat(Room::kRoomStatusChat);
    chat.setAllowChat(true);
    EXPECT_EQ(wire(chat), "{\"allow_chat\":2,\"type\":3}");

    SetRoomInfoRequest lock(Room::kRoomStatusLock);
    lock.setRoomLocked(false);
    EXPECT_EQ(wire(lock), "{\"locked\":1,\"type\":6}");

    SetRoomInfoRequest mode(Room::kRoomStatusRoomMode);
    // The room mode is no switch: the number given is the number sent, so 2 stays 2.
    mode.setRoomMode(2);
    EXPECT_EQ(wire(mode), "{\"room_mode\":2,\"type\":10}");

    // A speaker ID above 2^53 stays exact.
    SetRoomInfoRequest layout(Room::kRoomStatusLayout);
    layout.setVideoLayoutType(Room::kLayoutSpeech);
    // This is 2^53 + 1. A double cannot hold it and would give 9007199254740992, so the exact text
    // below shows that the ID does not pass through one.
    layout.setSpeakerUid(9007199254740993LL);
    layout.setSyncVideoLayout(true);
    EXPECT_EQ(wire(layout),
              "{\"speaker_uid\":9007199254740993,\"sync_video_layout\":2,\"type\":7,"
              "\"video_layout_type\":2}");
}

// Read back, 2 and 3 count as on, and 0 and 1 as off: allow_chat 3 gives true, while
// allow_turn_on_camera 1 gives false. Testing for non-zero would get the 1 wrong.
TEST(MeetingRoomStatusWireTest, TheRoomInformationReplyReadsFlagsAsTheServiceWritesThem) {
    GetRoomInfoResponse reply;
    ASSERT_TRUE(reply.fromResponse(
        "{\"ret\":{\"code\":0},\"data\":{\"allow_turn_on_mic\":2,\"allow_turn_on_camera\":1,"
        "\"allow_chat\":3,\"camera\":0,\"mic\":2,\"sync_video_layout\":2,\"locked\":2,"
        "\"video_layout_type\":4,\"room_mode\":2,\"speaker_uid\":9007199254740993,\"wait\":1}}"));
    EXPECT_TRUE(reply.allowTurnOnMic());
    EXPECT_FALSE(reply.allowTurnOnCamera());
    EXPECT_TRUE(reply.allowChat());
    EXPECT_FALSE(reply.cameraEnabled());
    EXPECT_TRUE(reply.micEnabled());
    EXPECT_TRUE(reply.syncVideoLayout());
    EXPECT_TRUE(reply.roomLocked());
    EXPECT_EQ(reply.videoLayoutType(), 4);
    EXPECT_EQ(reply.roomMode(), 2);
    EXPECT_EQ(reply.speakerUid(), 9007199254740993LL);

    // An empty data object is still a valid record. Absent members take defaults, and the room
    // mode's default is 1, not 0.
    GetRoomInfoResponse empty;
    ASSERT_TRUE(empty.fromResponse("{\"ret\":{\"code\":0},\"data\":{}}"));
    EXPECT_FALSE(empty.micEnabled());
    EXPECT_EQ(empty.roomMode(), 1);
}

TEST(MeetingRoomStatusWireTest, ARoomRecordMemberThatIsNoWholeNumberSpoilsTheRecord) {
    // One unusable member in each record is enough to reject it. 4294967298 is 2^32 + 2, which
    // would pass for room mode 2 if it were cut to 32 bits, and 1e300 is whole but fits no 64-bit
    // integer.
    const char* const data[] = {
        "{\"room_mode\":\"2\"}",
        "{\"locked\":true}",
        "{\"mic\":1.5}",
        "{\"speaker_uid\":\"42\"}",
        "{\"video_layout_type\":null}",
        "{\"camera\":[2]}",
        "{\"room_mode\":4294967298}",
        "{\"speaker_uid\":1e300}",
    };
    for (const char* member : data) {
        SCOPED_TRACE(member);
        GetRoomInfoResponse reply;
        EXPECT_FALSE(reply.fromResponse(QString("{\"ret\":{\"code\":0},\"data\":%1}").arg(member)));
        // The code stays 0 because ret itself was read well. A caller has to look at the result of
        // fromResponse, as the error code does not tell of a spoilt record.
        EXPECT_EQ(reply.errorCode(), 0);
        RoomStatusChangedNotify notify;
        QString json = QString(member);
        // Position 1 is just after the opening brace, so {"mic":1.5} becomes {"type":0,"mic":1.5}.
        // With a type present, the refusal comes from the bad member and not from a missing type.
        json.insert(1, "\"type\":0,");
        EXPECT_FALSE(notify.fromNotify(QString("{\"data\":%1}").arg(json)));
    }
    // A refusal carries no record to read.
    GetRoomInfoResponse refused;
    // The code is judged before the data: a text as room_mode fails under code 0 above, yet here
    // the reply is accepted.
    EXPECT_TRUE(refused.fromResponse("{\"ret\":{\"code\":20001},\"data\":{\"room_mode\":\"x\"}}"));
    EXPECT_EQ(refused.errorCode(), 20001);
}

TEST(MeetingRoomStatusWireTest, TheNotificationNeedsItsDataAndType) {
    RoomStatusChangedNotify notify;
    ASSERT_TRUE(notify.fromNotify(
        "{\"data\":{\"type\":5,\"operator_uid\":42,\"mic\":1,\"allow_turn_on_mic\":2}}"));
    EXPECT_EQ(notify.statusType(), Room::kRoomStatusAllMicrophones);
    EXPECT_EQ(notify.operatorUID(), 42);
    EXPECT_FALSE(notify.micEnabled());
    EXPECT_TRUE(notify.allowTurnOnMic());

    RoomStatusChangedNotify whole;
    // A type of -1 is a proper value, so it must not be used to mark a missing type. An operator
    // left out reads as 0.
    ASSERT_TRUE(whole.fromNotify("{\"data\":{\"type\":-1,\"room_mode\":2}}"));
    EXPECT_EQ(whole.statusType(), Room::kRoomStatusWhole);
    EXPECT_EQ(whole.operatorUID(), 0);
    EXPECT_EQ(whole.roomMode(), 2);

    // A data member that is itself a text holding JSON is not unpacked, and a type of 5.5 is not
    // cut to 5. The operator may be absent, but if present it must be a number.
    const char* const bad[] = {
        "",
        "not json",
        "[]",
        "{\"type\":5}",
        "{\"data\":5}",
        "{\"data\":\"{\\\"type\\\":5}\"}",
        "{\"data\":{}}",
        "{\"data\":{\"type\":\"5\"}}",
        "{\"data\":{\"type\":5.5}}",
        "{\"data\":{\"type\":5,\"operator_uid\":\"42\"}}",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        RoomStatusChangedNotify rejected;
        EXPECT_FALSE(rejected.fromNotify(text));
    }
}

}  // namespace
