// The large room's records whole: every member of a fetched room and
// attendee reaches the reads, users a read brings are merged field by field,
// and pushed leaves and user states change the right records.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/tests/large_room_test_support.h"

namespace {

using KIVO::KivoHallaLargeRoom;
using namespace large_test;

// A room and a user with every member away from its default.
const char kRoom[] =
    "{\"allow_chat\":3,\"allow_raise_hand\":4,\"allow_turn_on_camera\":5,"
    "\"allow_turn_on_mic\":6,\"camera\":7,\"locked\":8,\"mic\":9,\"room_id\":31,\"room_mode\":2,"
    "\"speaker_uid\":77,\"status\":10,\"status_ch_time\":1700,\"sync_video_layout\":11,"
    "\"video_layout_type\":12,\"wait\":0}";
const char kUser[] =
    "{\"allow_chat\":0,\"camera\":0,\"can_draw\":0,\"can_share\":0,\"login_timestamp\":1601,"
    "\"mic\":0,\"nick_name\":\"Bob\",\"onstage_state\":0,\"onstage_timestamp\":1602,\"role\":2,"
    "\"uid\":7,\"wait\":0}";

class LargeRoomRecordsTest : public LargeRoomTest {
  protected:
    void StartHeartbeat() {
        OnMain([] { Module().HeartBeatStart(); });
        ASSERT_TRUE(Waiter::WaitFor([] { return Module().IsHeartbeatRunning(); }, 5000));
    }
    static void AddAttendee(uint64_t uid, int role) {
        OnMain([uid, role] {
            auto record = std::make_shared<KIVO::KivoHallaLargeRoomCache::Attendee>();
            record->uid = uid;
            record->role = role;
            record->nick_name = "u" + std::to_string(uid);
            Module().GetCache()->m_attendees[uid] = record;
        });
    }
};

TEST_F(LargeRoomRecordsTest, EveryMemberOfAFetchedRoomAndAttendeeIsRead) {
    ASSERT_TRUE(fake().Script(
        "/large_room/get_room_info",
        {std::string("{\"code\":0,\"data\":{\"room\":") +
         std::string(kRoom).insert(1, "\"seq\":3,") + ",\"user\":{\"uid\":1234,\"role\":1}}}"}));
    ASSERT_TRUE(fake().Script(
        "/large_room/get_attendee_list",
        {std::string("{\"code\":0,\"data\":{\"attendee_list_seq\":2,\"online_num\":1,"
                     "\"attendee_list\":[") +
         kUser + "]}}"}));
    StartHeartbeat();
    EXPECT_EQ(Call("/large_room/get_room_info", ""),
              std::string("{\"data\":") + kRoom + "," + kSucceed + "}");
    EXPECT_EQ(Call("/large_room/get_attendee_list", ""),
              std::string("{\"data\":{\"attendee_list\":[") + kUser + "],\"online_num\":1}," +
                  kSucceed + "}");
}

// The attend's own attendee fetch fills the cache silently; the local
// user's record in it gives the stored role.
TEST_F(LargeRoomRecordsTest, TheAttendsAttendeeFetchAnnouncesNothingAndStoresTheRole) {
    ASSERT_TRUE(fake().Script(
        "/large_room/get_attendee_list",
        {"{\"code\":0,\"data\":{\"attendee_list_seq\":3,\"attendee_list\":[{\"uid\":1234,"
         "\"role\":4,\"nick_name\":\"Ann\"},{\"uid\":7,\"role\":2}]}}"}));
    OnMain([] { Module().login(kAttendText); });
    ASSERT_TRUE(
        Waiter::WaitFor([] { return Module().AttendListSerializer().LocalSeq() == 3u; }, 10000));
    dc_startup::DrainMainTask();
    EXPECT_TRUE(Notes("/large_room/notify_user_list_status").empty());
    EXPECT_EQ(Settings()->GetUserRole(), 4);
}

// A fetch that closes a gap announces the changed states, and in the user
// list only the attendees whose own record it sets: the local user's role
// change goes out as a state alone.
TEST_F(LargeRoomRecordsTest, AGapFetchAnnouncesTheChangedStatesAndTheirAttendees) {
    AddAttendee(1234, 1);
    AddAttendee(7, 2);
    ASSERT_TRUE(fake().Script(
        "/large_room/get_attendee_list",
        {"{\"code\":0,\"data\":{\"attendee_list_seq\":2,\"gb_personal_state_seq\":2,"
         "\"attendee_list\":[{\"uid\":1234,\"role\":4,\"nick_name\":\"u1234\"},"
         "{\"uid\":7,\"role\":2,\"nick_name\":\"u7\",\"mic\":0}]}}"}));
    OnMain([] { Module().GetAttendeeList(0, true); });
    ASSERT_TRUE(
        Waiter::WaitFor([] { return Module().AttendListSerializer().LocalSeq() == 2u; }, 10000));
    dc_startup::DrainMainTask();
    const std::vector<std::string> notes = Notes("/large_room/notify_user_list_status");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("\"mic\":0,\"nick_name\":\"u7\""), std::string::npos) << notes[0];
    const std::vector<std::string> states = Notes("/large_room/notify_user_status");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_NE(states[0].find("\"role\":4,\"uid\":1234,"), std::string::npos) << states[0];
    EXPECT_EQ(Settings()->GetUserRole(), 4);
}

// A clean cache starts every stream again: a pushed number already seen
// before is delivered anew; a repeated push leaves the online count alone.
TEST_F(LargeRoomRecordsTest, ACleanCacheStartsTheStreamsAgainAndRepeatsChangeNothing) {
    Execute("/large_room/set_user_status",
            "{\"gb_personal_state_seq\":1,\"users\":[{\"uid\":7,\"mic\":0}]}");
    ASSERT_TRUE(WaitForNotes("/large_room/notify_user_status", 1));
    OnMain([] { Module().Reset(); });
    Execute("/large_room/set_user_status",
            "{\"gb_personal_state_seq\":1,\"users\":[{\"uid\":7,\"mic\":1}]}");
    ASSERT_TRUE(WaitForNotes("/large_room/notify_user_status", 2));

    Execute("/large_room/set_user_list_status",
            "{\"online_num\":3,\"users\":[{\"seq\":1,\"uid\":7,\"delta\":1,\"nick_name\":\"Bo\"}]}");
    ASSERT_TRUE(WaitForNotes("/large_room/notify_user_list_status", 1));
    Execute("/large_room/set_user_list_status",
            "{\"online_num\":9,\"users\":[{\"seq\":1,\"uid\":7,\"delta\":1,\"nick_name\":\"Bo\"}]}");
    dc_startup::DrainMainTask();
    EXPECT_EQ(Module().GetOnlineNum(), 3u);
    const std::string list = Call("/large_room/get_attendee_list", "");
    EXPECT_NE(list.find("\"online_num\":3}"), std::string::npos) << list;
}

// A user read's record replaces every member of the cached one it names,
// and the change is announced.
TEST_F(LargeRoomRecordsTest, AUserReadReplacesEveryMemberOfAKnownUser) {
    AddAttendee(7, 1);
    ASSERT_TRUE(fake().Script("/large_room/get_user_info",
                              {std::string("{\"code\":0,\"data\":{\"attendee_list\":[") + kUser +
                               "]}}"}));
    Call("/large_room/get_user_info", "{\"target_uids\":[7,8]}");
    const std::vector<std::string> notes = Notes("/large_room/notify_user_list_status");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0],
              "{\"data\":{\"allow_chat\":0,\"camera\":0,\"can_draw\":0,\"can_share\":0,"
              "\"delta\":1,\"login_timestamp\":0,\"mic\":0,\"nick_name\":\"Bob\",\"online_num\":0,"
              "\"onstage_state\":0,\"onstage_timestamp\":1602,\"role\":2,\"type\":4,\"uid\":7,"
              "\"wait\":0}}");
}

// A pushed leave takes the attendee out; only the local user's own leave,
// while the heartbeat runs, takes the user offline.
TEST_F(LargeRoomRecordsTest, APushedLeaveRemovesTheAttendeeAndOnlyTheOwnEndsTheRoom) {
    AddAttendee(1234, 1);
    AddAttendee(7, 2);
    StartHeartbeat();
    Execute("/large_room/set_user_list_status",
            "{\"users\":[{\"seq\":1,\"uid\":7,\"delta\":-1,\"nick_name\":\"u7\"}]}");
    ASSERT_TRUE(WaitForNotes("/large_room/notify_user_list_status", 1));
    // The first drain ends behind the delivery, the second behind a leave it
    // would have posted.
    dc_startup::DrainMainTask();
    dc_startup::DrainMainTask();
    EXPECT_TRUE(Notes("/large_room/notify_user_offline").empty());
    const std::string list = Call("/large_room/get_attendee_list", "");
    EXPECT_EQ(list.find("\"uid\":7"), std::string::npos) << list;
    EXPECT_NE(list.find("\"uid\":1234"), std::string::npos) << list;
}

// Pushed user states change the named attendees; the local user's also
// changes its own record and the stored role, without a user-list notice.
TEST_F(LargeRoomRecordsTest, PushedUserStatesChangeTheirAttendeesAndTheOwnRecord) {
    AddAttendee(1234, 1);
    AddAttendee(7, 2);
    Execute("/large_room/set_user_status",
            "{\"gb_personal_state_seq\":1,\"users\":[{\"uid\":7,\"role\":2,\"mic\":0,"
            "\"nick_name\":\"u7\"},{\"uid\":1234,\"role\":4,\"camera\":0,\"nick_name\":\"Ann\"}]}");
    ASSERT_TRUE(WaitForNotes("/large_room/notify_user_status", 1));
    EXPECT_TRUE(Notes("/large_room/notify_user_list_status").empty());
    EXPECT_EQ(Settings()->GetUserRole(), 4);
    const std::string self = Call("/large_room/get_user_info", "");
    EXPECT_NE(self.find("\"camera\":0,"), std::string::npos) << self;
    EXPECT_NE(self.find("\"role\":4,\"uid\":1234,"), std::string::npos) << self;
    const std::string list = Call("/large_room/get_attendee_list", "");
    EXPECT_NE(list.find("\"mic\":0,\"nick_name\":\"u7\""), std::string::npos) << list;
}

}  // namespace
