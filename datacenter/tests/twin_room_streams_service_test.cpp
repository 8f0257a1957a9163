// The twin room modules' room streams and relays against the fake room
// service: pushed user-list, user-status and room-status changes through the
// serializers to the application, the catch-up a heartbeat starts, the
// one-to-one class's hand-over, and the settings and invitation relays.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/tests/twin_room_test_support.h"

namespace {

using KIVO::TwinRoomModule;
using twin_test::ReceivedRequest;
using twin_test::Waiter;

const char kAttendeeReply[] =
    "{\"code\":0,\"data\":{\"attendee_list_seq\":3,\"gb_personal_state_seq\":4,"
    "\"attendee_list\":[{\"uid\":1234,\"role\":4,\"nick_name\":\"Ann\",\"camera\":1},"
    "{\"uid\":9223372036854775808,\"role\":1},{\"uid\":77,\"role\":32}]}}";

class TwinStreamsTest : public twin_test::TwinRoomTest,
                        public ::testing::WithParamInterface<const char*> {
  protected:
    std::string Prefix() const { return GetParam(); }
    std::string Api(const char* name) const { return Prefix() + "/" + name; }
    TwinRoomModule& Self() { return Module(Prefix()); }
    bool IsEdu() const { return Prefix() == "/edu_1v1_room"; }
    void SetUp() override {
        TwinRoomTest::SetUp();
        // The gateway's status names reach a one-to-one class through the
        // meeting room's.
        Settings()->SetCurrentMeetingType(IsEdu() ? 3 : 1);
    }
    void TearDown() override {
        Settings()->SetCurrentMeetingType(1);
        TwinRoomTest::TearDown();
    }
    // The attendees of kAttendeeReply and a room at seq 5, loaded silently.
    void LoadRoom() {
        ASSERT_TRUE(fake().Script(Api("get_attendee_list"), {kAttendeeReply}));
        OnMain([this] {
            // From 0, so that the wait below waits for this load.
            Self().RoomStatusSerializer().Reset();
            Self().UserStatusSerializer().Reset();
            Self().UserListSerializer().Reset();
            Self().RoomStatusSerializer().RemoteFetch(
                "{\"data\":{\"room\":{\"seq\":5,\"room_id\":31},\"user\":{\"uid\":1234}}}", false);
            Self().GetAttendeeList(0, false);
        });
        ASSERT_TRUE(
            Waiter::WaitFor([&] { return Self().UserListSerializer().LocalSeq() == 3; }, 10000));
        dc_startup::DrainMainTask();
        fake().Reset();
        recorder().Clear();
    }
    // The pushed change as the gateway sends it: meeting-room names always.
    uint32_t Push(const char* name, const std::string& params) {
        return Execute(std::string("/meeting_room/") + name, params);
    }
    std::vector<uint64_t> AttendeeUids() {
        std::vector<uint64_t> uids;
        OnMain([&] {
            for (const auto& entry : Self().GetRoomCache()->attendees)
                uids.push_back(entry.first);
        });
        return uids;
    }
    std::shared_ptr<KIVO::TwinRoomCache::Attendee> Attendee(uint64_t uid) {
        std::shared_ptr<KIVO::TwinRoomCache::Attendee> found;
        OnMain([&] {
            auto cache = Self().GetRoomCache();
            auto it = cache->attendees.find(uid);
            if (it != cache->attendees.end())
                found = it->second;
        });
        return found;
    }
};

INSTANTIATE_TEST_SUITE_P(BothTwins,
                         TwinStreamsTest,
                         ::testing::Values("/meeting_room", "/edu_1v1_room"));

TEST_P(TwinStreamsTest, UserListChangesUpdateTheMapAndArePassedOn) {
    LoadRoom();
    const std::string join = "{\"seq\":4, \"delta\":1,\"uid\":88,\"role\":2,\"nick_name\":\"Cy\"}";
    const uint32_t seq = Push("set_user_list_status", join);
    ASSERT_TRUE(WaitForNotes(Api("notify_user_list_status"), 1));
    EXPECT_EQ(Notes(Api("notify_user_list_status"))[0],
              "{\"data\":{\"seq\":4,\"delta\":1,\"uid\":88,\"role\":2,\"nick_name\":\"Cy\"}}");
    ASSERT_TRUE(Attendee(88));
    EXPECT_EQ(Attendee(88)->nick_name, "Cy");
    EXPECT_EQ(Attendee(88)->can_draw, IsEdu() ? 0 : 2);
    // A repeat is delivered again but leaves the record alone.
    Push("set_user_list_status", "{\"seq\":4,\"delta\":1,\"uid\":88,\"nick_name\":\"Other\"}");
    ASSERT_TRUE(WaitForNotes(Api("notify_user_list_status"), 2));
    EXPECT_EQ(Attendee(88)->nick_name, "Cy");
    // Stale changes are dropped, removals remove.
    Push("set_user_list_status", "{\"seq\":2,\"delta\":-1,\"uid\":88}");
    Push("set_user_list_status", "{\"seq\":5,\"delta\":-1,\"uid\":88}");
    ASSERT_TRUE(WaitForNotes(Api("notify_user_list_status"), 3));
    dc_startup::DrainMainTask();
    EXPECT_EQ(Notes(Api("notify_user_list_status")).size(), 3u);
    EXPECT_EQ(AttendeeUids(), (std::vector<uint64_t>{77, 1234, 9223372036854775808ull}));
    // Never answered.
    EXPECT_TRUE(recorder().AnswersOf(seq, 100).empty());
}

TEST_P(TwinStreamsTest, UserStatusUpdatesKnownAttendeesAndTheOwnRole) {
    LoadRoom();
    Push("set_user_status",
         "{\"gb_personal_state_seq\":5,\"users\":[{\"uid\":77,\"mic\":1},"
         "{\"uid\":1234,\"role\":1},{\"uid\":999,\"mic\":1}]}");
    ASSERT_TRUE(WaitForNotes(Api("notify_user_status"), 1));
    EXPECT_EQ(Attendee(77)->mic, 1);
    EXPECT_EQ(Attendee(1234)->role, 1);
    EXPECT_FALSE(Attendee(999));
    EXPECT_EQ(Settings()->GetUserRole(), 1);
    EXPECT_NE(Call(Api("get_user_info"), "").find("\"role\":1,"), std::string::npos);
    // Text that is not JSON still counts as seq 0, which is stale here.
    Push("set_user_status", "");
    dc_startup::DrainMainTask();
    EXPECT_EQ(Notes(Api("notify_user_status")).size(), 1u);
}

TEST_P(TwinStreamsTest, AGapLeftOpenIsDeliveredAndFetched) {
    LoadRoom();
    Push("set_user_status", "{\"gb_personal_state_seq\":6,\"users\":[{\"uid\":77,\"mic\":1}]}");
    dc_startup::DrainMainTask();
    EXPECT_TRUE(Notes(Api("notify_user_status")).empty());
    // The gap timer (3 s) releases what waited and asks for the full state.
    ASSERT_TRUE(WaitForNotes(Api("notify_user_status"), 1, 10000));
    EXPECT_EQ(Attendee(77)->mic, 1);
    EXPECT_TRUE(WaitForRequests(Api("get_attendee_list"), 1));
}

TEST_P(TwinStreamsTest, RoomStatusIsAnsweredFirstAndTypesFourAndFiveReloadTheAttendeesTellingWhoCameOrWent) {
    // The reload's numbers are behind the loaded ones (3 and 4): only streams
    // that started over take them. Its statuses come silently, but who came
    // or went since the last list is announced: nothing else would tell it.
    // The statuses are kept all the same (the own microphone the host turned
    // off): a later read, as after a reconnect, answers them.
    const char kReload[] =
        "{\"code\":0,\"data\":{\"attendee_list_seq\":2,\"gb_personal_state_seq\":1,"
        "\"attendee_list\":[{\"uid\":1234,\"role\":4,\"mic\":1,\"camera\":2},"
        "{\"uid\":55,\"role\":1}]}}";
    const struct {
        int type;
        bool reloads;
    } cases[] = {{5, true}, {4, true}, {3, false}, {6, false}};
    unsigned room_seq = 6;
    for (const auto& c : cases) {
        LoadRoom();
        ASSERT_TRUE(fake().Script(Api("get_attendee_list"), {kReload}));
        const std::string change = "{\"seq\":" + std::to_string(room_seq++) +
                                   ",\"type\":" + std::to_string(c.type) +
                                   ",\"locked\":1,\"room_mode\":\"2\"}";
        const uint32_t seq = Push("set_room_status", change);
        ASSERT_TRUE(WaitForNotes(Api("notify_room_status"), 1)) << c.type;
        // The answer comes first, then the change passed on as it came; the
        // library's own notifications may come in between.
        std::vector<dc_startup::Message> all = recorder().All();
        auto answer = std::find_if(all.begin(), all.end(),
                                   [&](const dc_startup::Message& m) { return m.seq == seq; });
        auto note = std::find_if(all.begin(), all.end(), [&](const dc_startup::Message& m) {
            return m.api == Api("notify_room_status");
        });
        ASSERT_TRUE(answer != all.end() && note != all.end()) << c.type;
        EXPECT_LT(answer - all.begin(), note - all.begin());
        EXPECT_EQ(answer->api, "/meeting_room/set_room_status");
        EXPECT_EQ(answer->json, KIVO::BuildRetJsonStr(0));
        EXPECT_EQ(note->json, "{\"data\":" + change + "}");
        if (c.reloads) {
            // Both user streams start over and the attendees come again, silently.
            ASSERT_TRUE(
                Waiter::WaitFor([&] { return Self().UserListSerializer().LocalSeq() == 2; }, 10000))
                << c.type;
            EXPECT_EQ(Self().UserStatusSerializer().LocalSeq(), 1u) << c.type;
            EXPECT_EQ(AttendeeUids(), (std::vector<uint64_t>{55, 1234})) << c.type;
            EXPECT_EQ(Attendee(1234)->mic, 1) << c.type;
            EXPECT_EQ(Attendee(1234)->camera, 2) << c.type;
            const std::string own = Call(Api("get_user_info"), "");
            EXPECT_NE(own.find("\"camera\":2,"), std::string::npos) << own;
            EXPECT_NE(own.find("\"mic\":1,"), std::string::npos) << own;
            ASSERT_TRUE(WaitForNotes(Api("notify_user_list_status"), 3)) << c.type;
            dc_startup::DrainMainTask();
            const std::vector<std::string> list = Notes(Api("notify_user_list_status"));
            const char* const expected[] = {
                "\"delta\":1,",  "\"type\":1,\"uid\":55,",  // came, role 1
                "\"delta\":-1,", "\"type\":5,\"uid\":77,",  // went
                "\"delta\":-1,", "\"type\":5,\"uid\":9223372036854775808,",
            };
            ASSERT_EQ(list.size(), 3u) << c.type;
            for (size_t i = 0; i < list.size(); ++i) {
                EXPECT_NE(list[i].find(expected[2 * i]), std::string::npos) << list[i];
                EXPECT_NE(list[i].find(expected[2 * i + 1]), std::string::npos) << list[i];
            }
        } else {
            dc_startup::DrainMainTask();
            EXPECT_TRUE(SentTo(Api("get_attendee_list")).empty()) << c.type;
            EXPECT_EQ(Self().UserListSerializer().LocalSeq(), 3u) << c.type;
            EXPECT_EQ(Self().UserStatusSerializer().LocalSeq(), 4u) << c.type;
            EXPECT_TRUE(Notes(Api("notify_user_list_status")).empty()) << c.type;
        }
        dc_startup::DrainMainTask();
        EXPECT_TRUE(Notes(Api("notify_user_status")).empty()) << c.type;
        const std::string room = Call(Api("get_room_info"), "");
        EXPECT_NE(room.find("\"locked\":1,"), std::string::npos) << room;
        EXPECT_NE(room.find("\"room_mode\":2,"), std::string::npos) << room;
    }
    // A stale one is still answered.
    EXPECT_EQ(Call("/meeting_room/set_room_status", "{\"seq\":1}"), KIVO::BuildRetJsonStr(0));
}

TEST_P(TwinStreamsTest, HeartbeatShowingNewerStreamsStartsACatchUp) {
    LoadRoom();
    ASSERT_TRUE(fake().Script(
        Api("heartbeat"),
        {"{\"code\":0,\"data\":{\"attendee_list_seq\":8,\"room_state_seq\":6,"
         "\"gb_personal_state_seq\":4,\"share_list_seq\":2,\"room_cur_share_seq\":1}}",
         "{\"code\":0}"}));
    ASSERT_TRUE(
        fake().Script(Api("get_room_info"),
                      {"{\"code\":0,\"data\":{\"room\":{\"seq\":6,\"room_id\":31,\"allow_chat\":1},"
                       "\"user\":{\"uid\":1234}}}"}));
    ASSERT_TRUE(
        fake().Script(Api("get_attendee_list"),
                      {"{\"code\":0,\"data\":{\"attendee_list_seq\":8,\"gb_personal_state_seq\":6,"
                       "\"attendee_list\":[{\"uid\":99,\"role\":3},{\"uid\":66,\"role\":1},"
                       "{\"uid\":1234,\"role\":4,\"nick_name\":\"Ann\",\"camera\":0},"
                       "{\"uid\":55,\"role\":4},{\"uid\":77,\"role\":32},{\"uid\":44,\"role\":32},"
                       "{\"uid\":88,\"role\":2}]}}"}));
    OnMain([this] { Self().HeartBeat(); });
    ASSERT_TRUE(WaitForNotes(Api("notify_room_status"), 1));
    ASSERT_TRUE(WaitForNotes(Api("notify_user_list_status"), 6));
    dc_startup::DrainMainTask();
    // One fetch per stream that fell behind.
    EXPECT_EQ(SentTo(Api("get_attendee_list")).size(), 1u);
    EXPECT_EQ(SentTo(Api("get_room_info")).size(), 1u);
    // The share streams are the share module's to fetch.
    for (const std::string name : {"get_share_list", "get_current_share"}) {
        EXPECT_TRUE(Waiter::WaitFor(
            [&] {
                for (const ReceivedRequest& r : fake().Received()) {
                    if (r.path.size() > name.size() &&
                        r.path.compare(r.path.size() - name.size(), name.size(), name) == 0)
                        return true;
                }
                return false;
            },
            10000))
            << name;
    }

    ASSERT_FALSE(Notes(Api("notify_room_status")).empty());
    const std::string room = Notes(Api("notify_room_status"))[0];
    EXPECT_EQ(room,
              "{\"data\":{\"allow_chat\":1,\"allow_turn_on_camera\":0,\"allow_turn_on_mic\":0,"
              "\"camera\":0,\"locked\":0,\"mic\":0,\"operator_name\":\"\",\"operator_uid\":0,"
              "\"room_id\":31,\"room_mode\":1,\"speaker_uid\":0,\"status\":0,"
              "\"sync_video_layout\":0,\"type\":-1,\"video_layout_type\":0,\"wait\":1}}");
    const std::string draw = IsEdu() ? "0" : "2";
    EXPECT_EQ(Notes(Api("notify_user_status")),
              std::vector<std::string>{
                  "{\"data\":{\"operator_name\":\"\",\"operator_uid\":0,\"type\":-1,\"users\":["
                  "{\"camera\":0,\"can_draw\":" +
                  draw +
                  ",\"can_share\":0,\"login_timestamp\":0,\"mic\":0,\"nick_name\":\"Ann\","
                  "\"role\":4,\"uid\":1234,\"wait\":1}]}}"});
    // Who joined first, in list order, typed by role; then who left.
    std::vector<std::string> list = Notes(Api("notify_user_list_status"));
    const char* const expected[] = {
        "\"delta\":1,",  "\"type\":-1,\"uid\":99,",  // role 3
        "\"delta\":1,",  "\"type\":1,\"uid\":66,",   // role 1
        "\"delta\":1,",  "\"type\":3,\"uid\":55,",   // role 4
        "\"delta\":1,",  "\"type\":2,\"uid\":44,",   // role 32
        "\"delta\":1,",  "\"type\":4,\"uid\":88,",   // role 2
        "\"delta\":-1,", "\"type\":5,\"uid\":9223372036854775808,",
    };
    ASSERT_EQ(list.size(), 6u);
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_NE(list[i].find(expected[2 * i]), std::string::npos) << list[i];
        EXPECT_NE(list[i].find(expected[2 * i + 1]), std::string::npos) << list[i];
    }
    EXPECT_EQ(AttendeeUids(), (std::vector<uint64_t>{44, 55, 66, 77, 88, 99, 1234}));
    EXPECT_EQ(Self().UserStatusSerializer().LocalSeq(), 6u);
}

// A member that left and came back between two lists is listed under a new
// login, with switches that started afresh; a status notice may have brought
// that login first (its type tells one switch only). The catch-up tells it
// gone, then come with its new record; under the same login, nothing.
TEST_P(TwinStreamsTest, AMemberThatCameBackBetweenTwoListsGoesAndComesWithItsNewRecord) {
    const struct {
        const char* name;
        int listed_login;
        std::vector<std::string> told;
    } cases[] = {
        {"came back", 200,
         {"\"delta\":-1,\"login_timestamp\":200,\"mic\":2,\"nick_name\":\"Dee\",\"role\":32,"
          "\"type\":5,\"uid\":77,",
          "\"camera\":1,", "\"delta\":1,\"login_timestamp\":200,\"mic\":2,\"nick_name\":\"Dee\","
          "\"role\":32,\"type\":2,\"uid\":77,"}},
        {"same login", 100, {}},
    };
    for (const auto& c : cases) {
        LoadRoom();
        Push("set_user_list_status",
             "{\"seq\":4,\"delta\":-1,\"uid\":77}");
        Push("set_user_list_status",
             "{\"seq\":5,\"delta\":1,\"uid\":77,\"role\":32,\"nick_name\":\"Dee\",\"camera\":2,"
             "\"mic\":1,\"login_timestamp\":100}");
        ASSERT_TRUE(WaitForNotes(Api("notify_user_list_status"), 2)) << c.name;
        const std::string record = "{\"uid\":77,\"role\":32,\"nick_name\":\"Dee\",\"camera\":1,"
                                   "\"mic\":2,\"login_timestamp\":" +
                                   std::to_string(c.listed_login) + "}";
        Push("set_user_status", "{\"gb_personal_state_seq\":5,\"type\":3,\"users\":[" + record + "]}");
        ASSERT_TRUE(WaitForNotes(Api("notify_user_status"), 1)) << c.name;
        ASSERT_TRUE(fake().Script(
            Api("heartbeat"),
            {"{\"code\":0,\"data\":{\"attendee_list_seq\":7,\"room_state_seq\":5,"
             "\"gb_personal_state_seq\":5}}",
             "{\"code\":0}"}));
        ASSERT_TRUE(fake().Script(
            Api("get_attendee_list"),
            {"{\"code\":0,\"data\":{\"attendee_list_seq\":7,\"gb_personal_state_seq\":5,"
             "\"attendee_list\":[{\"uid\":1234,\"role\":4,\"nick_name\":\"Ann\",\"camera\":1},"
             "{\"uid\":9223372036854775808,\"role\":1}," +
             record + "]}}"}));
        OnMain([this] { Self().HeartBeat(); });
        ASSERT_TRUE(
            Waiter::WaitFor([&] { return Self().UserListSerializer().LocalSeq() == 7; }, 10000))
            << c.name;
        dc_startup::DrainMainTask();
        std::vector<std::string> told = Notes(Api("notify_user_list_status"));
        ASSERT_GE(told.size(), 2u) << c.name;
        told.erase(told.begin(), told.begin() + 2);
        ASSERT_EQ(told.size(), c.told.empty() ? 0u : 2u) << c.name;
        for (size_t i = 0; i < c.told.size(); ++i) {
            const std::string& note = told[i == 0 ? 0 : 1];
            EXPECT_NE(note.find(c.told[i]), std::string::npos) << c.name << ": " << note;
        }
        EXPECT_EQ(AttendeeUids(), (std::vector<uint64_t>{77, 1234, 9223372036854775808ull}))
            << c.name;
        EXPECT_EQ(Attendee(77)->camera, 1) << c.name;
        EXPECT_EQ(Attendee(77)->listed_login, c.listed_login) << c.name;
    }
}

// Status notices take any JSON the engine passes; broken text is refused.
TEST_P(TwinStreamsTest, StatusNoticesTakeAnyJsonAndRefuseBrokenText) {
    for (const char* api : {"set_user_list_status", "set_user_status"}) {
        const uint32_t taken = Push(api, "[1]");
        const uint32_t broken = Push(api, "{");
        dc_startup::DrainMainTask();
        EXPECT_TRUE(recorder().AnswersOf(taken, 0).empty()) << api;
        EXPECT_EQ(recorder().AnswersOf(broken), std::vector<std::string>{KIVO::BuildRetJsonStr(-2)}) << api;
    }
}

TEST_P(TwinStreamsTest, RelaysPassTheCallersMembersAndAnswerTheReply) {
    ASSERT_TRUE(fake().Script(Api("set_room_info"), {"{\"code\":0,\"data\":{\"x\":1}}"}));
    EXPECT_EQ(Call(Api("set_room_info"), "{\"allow_chat\":1,\"uid\":4242}"),
              "{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"data\":{\"x\":1}}");
    ReceivedRequest sent = fake().LastTo(Api("set_room_info"));
    EXPECT_EQ(sent.Raw("allow_chat"), "1");
    EXPECT_EQ(sent.keys[1], "uid");
    EXPECT_EQ(sent.Raw("uid", 0), "4242");
    EXPECT_EQ(sent.Raw("uid", 1), "1234");
    EXPECT_FALSE(sent.Has("nick_name"));
    for (const char* key : {"uid", "meeting_id", "room_id", "pid", "secret_id", "app_id",
                            "verify_type", "sdk_token", "device_id", "common_data"})
        EXPECT_TRUE(sent.Has(key)) << key;
    // Invitations carry the user's name too; an empty text sends the fields alone.
    for (const char* name : {"invite_open", "respond_invite"}) {
        Call(Api(name), "");
        ReceivedRequest invite = fake().LastTo(Api(name));
        EXPECT_EQ(invite.Text("nick_name"), "Ann") << name;
        EXPECT_EQ(invite.keys.size(), 11u) << name;
    }
    // A "ret" without a code counts as success; a body that cannot be
    // decrypted comes back as the message, newlines dropped.
    ASSERT_TRUE(fake().Script(Api("set_user_info"), {"{\"omit_code\":true,\"message\":\"m\"}",
                                                     "{\"raw\":\"a\\\"b\\nc\"}"}));
    EXPECT_EQ(Call(Api("set_user_info"), "{}"), "{\"ret\":{\"message\":\"m\"}}");
    EXPECT_EQ(Call(Api("set_user_info"), "{}"), KIVO::BuildRetJsonStr(-103, "a\"bc"));
    // The room settings are not handed over in a one-to-one class.
    Call("/meeting_room/set_room_info", "{}");
    EXPECT_EQ(fake().Last().path, "/meeting_room/set_room_info");
    // Nothing of the cache changed.
    EXPECT_NE(Call(Api("get_room_info"), "").find("\"allow_chat\":0,"), std::string::npos);
}

TEST_P(TwinStreamsTest, RelayErrorsEndTheRoomOrResetItAfterTheAnswer) {
    LoadRoom();
    ASSERT_TRUE(fake().Script(Api("invite_open"), {"{\"code\":20043,\"message\":\"gone\"}"}));
    EXPECT_EQ(Call(Api("invite_open"), "{}"), KIVO::BuildRetJsonStr(20043, "gone"));
    ASSERT_TRUE(WaitForNotes(Api("notify_user_offline"), 1));
    EXPECT_EQ(Notes(Api("notify_user_offline"))[0],
              "{\"data\":{\"meeting_id\":31,\"room_id\":31}}");

    // A session error resets the module of the current meeting type.
    RecordResets();
    OnMain([this] {
        Self().SetTrans(TwinRoomModule::LoginNone, TwinRoomModule::LoginWaiting);
        Self().HeartBeatStart();
    });
    ASSERT_TRUE(Waiter::WaitFor([&] { return Self().IsHeartbeatStarted(); }, 5000));
    ASSERT_TRUE(fake().Script(Api("set_user_info"), {"{\"code\":13,\"message\":\"kicked\"}"}));
    EXPECT_EQ(Call(Api("set_user_info"), "{\"target_uid\":1}"),
              KIVO::BuildRetJsonStr(13, "kicked"));
    EXPECT_EQ(resets_, (std::vector<KIVO::RoomModule>{IsEdu() ? KIVO::RoomModule::Edu1v1Room
                                                              : KIVO::RoomModule::MeetingRoom}));
    EXPECT_EQ(Notes("/base/notify_error").size(), 1u);
    EXPECT_EQ(Self().GetRoomStatus(), TwinRoomModule::LoginNone);
    EXPECT_TRUE(Waiter::WaitFor([&] { return !Self().IsHeartbeatStarted(); }, 5000));
    EXPECT_TRUE(AttendeeUids().empty());
}

}  // namespace
