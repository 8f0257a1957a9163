// The twin room records: reading members from service JSON (types, texts,
// wrong kinds, change detection) and writing them back in key order.
#include <string>

#include <gtest/gtest.h>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/modules/twin_room/twin_room_cache.h"
#include "datacenter/kernel/request/kivo_request_builder.h"

namespace {

using KIVO::TwinRoomCache;
using KIVO::UTILS::KivoJsonParser;

// Feeds hand-written JSON to the record updaters and compares each record, written back to JSON,
// as one string. The updaters change a room or attendee in place and return whether anything
// changed, so most checks pair that result with the field or text it left behind. Whole-text
// comparison makes key order, number signs and the untouched defaults part of what is checked. No
// library start-up is needed: each test builds its own records.
std::string Json(const KIVO::VariantMap& map) {
    kivo::strutf8 text = KIVO::ConvertVariantMapToJSON(map);
    return std::string(text.c_str(), text.size());
}

TEST(TwinRoomCacheTest, NewCacheHoldsTheDefaults) {
    // The constructor argument becomes the can_draw default of the own user and of attendees made
    // by NewAttendee: 2 here, 0 for the second cache below. In the room, room_mode and wait start
    // at 1 rather than 0.
    TwinRoomCache meeting(2);
    EXPECT_EQ(Json(KIVO::RoomToMap(*meeting.room)),
              "{\"allow_chat\":0,\"allow_turn_on_camera\":0,\"allow_turn_on_mic\":0,\"camera\":0,"
              "\"locked\":0,\"mic\":0,\"room_id\":0,\"room_mode\":1,\"speaker_uid\":0,\"status\":0,"
              "\"sync_video_layout\":0,\"video_layout_type\":0,\"wait\":1}");
    EXPECT_EQ(Json(KIVO::AttendeeToMap(*meeting.user)),
              "{\"camera\":0,\"can_draw\":2,\"can_share\":0,\"login_timestamp\":0,\"mic\":0,"
              "\"nick_name\":\"\",\"role\":0,\"uid\":0,\"wait\":1}");
    EXPECT_TRUE(meeting.attendees.empty());
    TwinRoomCache one_to_one(0);
    EXPECT_EQ(one_to_one.user->can_draw, 0);
    EXPECT_EQ(one_to_one.NewAttendee(KivoJsonParser("{}"))->can_draw, 0);
    // JSON that names only uid leaves can_draw at the cache's own default.
    EXPECT_EQ(meeting.NewAttendee(KivoJsonParser("{\"uid\":5}"))->can_draw, 2);
}

TEST(TwinRoomCacheTest, RoomMembersApplyWithTheirTypes) {
    TwinRoomCache::Room room;
    // Texts holding numbers count; unknown keys are ignored.
    EXPECT_TRUE(KIVO::UpdateRoomFromJson(
        room, KivoJsonParser("{\"room_id\":\"18446744073709551615\",\"speaker_uid\":-7,"
                             "\"room_mode\":\"3\",\"locked\":1,\"other\":9}")));
    // 2^64-1 is the largest unsigned 64-bit value; handled as signed it would be written back as
    // -1.
    EXPECT_EQ(room.room_id, 18446744073709551615ull);
    EXPECT_EQ(room.speaker_uid, -7);
    EXPECT_EQ(room.room_mode, 3);
    EXPECT_EQ(room.locked, 1);
    EXPECT_NE(Json(KIVO::RoomToMap(room)).find("\"room_id\":18446744073709551615,"),
              std::string::npos);
    EXPECT_NE(Json(KIVO::RoomToMap(room)).find("\"speaker_uid\":-7,"), std::string::npos);
    // The same values again change nothing; absent members are left alone.
    EXPECT_FALSE(KIVO::UpdateRoomFromJson(room, KivoJsonParser("{\"room_mode\":3}")));
    EXPECT_FALSE(KIVO::UpdateRoomFromJson(room, KivoJsonParser("{}")));
    EXPECT_EQ(room.locked, 1);
    // A present member of the wrong kind reads as 0 and overwrites.
    for (const char* value : {"null", "true", "4294967296", "\"x\"", "{}"}) {
        // Put back to 1 on each pass, because the pass before left 0 and going from 0 to 0 would
        // be reported as no change.
        room.wait = 1;
        EXPECT_TRUE(KIVO::UpdateRoomFromJson(
            room, KivoJsonParser((std::string("{\"wait\":") + value + "}").c_str())))
            << value;
        // true does not count as 1, and 4294967296 is 2^32, one more than 32 bits can hold.
        EXPECT_EQ(room.wait, 0) << value;
    }
    // An array has no members to look up, so it behaves like an empty object.
    EXPECT_FALSE(KIVO::UpdateRoomFromJson(room, KivoJsonParser("[1]")));
}

TEST(TwinRoomCacheTest, AttendeeMembersApplyWithTheirTypes) {
    TwinRoomCache::Attendee attendee(2);
    EXPECT_TRUE(KIVO::UpdateAttendeeFromJson(
        attendee, KivoJsonParser("{\"uid\":9223372036854775808,\"nick_name\":\"Bo\","
                                 "\"login_timestamp\":-5,\"role\":32,\"can_draw\":1}")));
    // 2^63 is one above the largest signed 64-bit value, so uid has to stay unsigned on the way in
    // and out.
    EXPECT_EQ(attendee.uid, 9223372036854775808ull);
    EXPECT_EQ(attendee.nick_name, "Bo");
    EXPECT_EQ(attendee.login_timestamp, -5);
    EXPECT_EQ(Json(KIVO::AttendeeToMap(attendee)),
              "{\"camera\":0,\"can_draw\":1,\"can_share\":0,\"login_timestamp\":-5,\"mic\":0,"
              "\"nick_name\":\"Bo\",\"role\":32,\"uid\":9223372036854775808,\"wait\":1}");
    EXPECT_FALSE(KIVO::UpdateAttendeeFromJson(attendee, KivoJsonParser("{\"nick_name\":\"Bo\"}")));
    // A name that is not text reads as "".
    EXPECT_TRUE(KIVO::UpdateAttendeeFromJson(attendee, KivoJsonParser("{\"nick_name\":7}")));
    EXPECT_EQ(attendee.nick_name, "");
}

// Each member the service sends lands in its own field: every one given a
// value of its own comes back in the written record.
TEST(TwinRoomCacheTest, EveryMemberIsReadIntoItsOwnField) {
    // The values 3 to 15 all differ from each other and from the defaults 0 and 1, so a swapped or
    // skipped field shows. The keys already stand in written order, which lets the input serve as
    // the expected output.
    const std::string room_json =
        "{\"allow_chat\":3,\"allow_turn_on_camera\":4,\"allow_turn_on_mic\":5,\"camera\":6,"
        "\"locked\":7,\"mic\":8,\"room_id\":9,\"room_mode\":10,\"speaker_uid\":11,\"status\":12,"
        "\"sync_video_layout\":13,\"video_layout_type\":14,\"wait\":15}";
    TwinRoomCache::Room room;
    EXPECT_TRUE(KIVO::UpdateRoomFromJson(room, KivoJsonParser(room_json.c_str())));
    EXPECT_EQ(Json(KIVO::RoomToMap(room)), room_json);

    // Starts at 3 so that no value equals the can_draw default of 2 given to the constructor
    // below.
    const std::string attendee_json =
        "{\"camera\":3,\"can_draw\":4,\"can_share\":5,\"login_timestamp\":6,\"mic\":7,"
        "\"nick_name\":\"Cy\",\"role\":8,\"uid\":9,\"wait\":10}";
    TwinRoomCache::Attendee attendee(2);
    EXPECT_TRUE(KIVO::UpdateAttendeeFromJson(attendee, KivoJsonParser(attendee_json.c_str())));
    EXPECT_EQ(Json(KIVO::AttendeeToMap(attendee)), attendee_json);
}

}  // namespace
