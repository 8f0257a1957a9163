// The large room's login request with its retries, the heartbeat's period
// and stream numbers, the reads that fetch while the heartbeat runs, and
// the gateway's failed login result.
#include <string>

#include <gtest/gtest.h>

#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/tests/large_room_test_support.h"
#include "datacenter/tests/library_log_capture.h"

namespace {

using KIVO::KivoHallaLargeRoom;
using large_test::kAttendText;
using large_test::ReceivedRequest;
using large_test::Waiter;

class LargeRoomLoginTest : public large_test::LargeRoomTest {};

TEST_F(LargeRoomLoginTest, LoginRoomAnswersTheRoomAndUserAndStartsTheHeartbeat) {
    ASSERT_TRUE(fake().Script(
        "/large_room/login_room",
        {"{\"code\":0,\"data\":{\"room\":{\"room_id\":31,\"seq\":7,\"allow_raise_hand\":1},"
         "\"user\":{\"uid\":1234,\"role\":4,\"nick_name\":\"Ann\"}}}"}));
    ASSERT_TRUE(fake().Script("/large_room/get_attendee_list",
                              {"{\"code\":0,\"data\":{\"attendee_list_seq\":2,"
                               "\"attendee_list\":[{\"uid\":1234,\"role\":4}]}}"}));
    const std::string answer = Call("/large_room/login_room", "{\"reconnect\":0}");
    EXPECT_NE(answer.find("\"room\":{\"allow_chat\":0,\"allow_raise_hand\":1,"), std::string::npos)
        << answer;
    EXPECT_NE(answer.find("\"role\":4"), std::string::npos) << answer;
    EXPECT_EQ(Settings()->GetUserRole(), 4);
    ReceivedRequest sent = fake().LastTo("/large_room/login_room");
    EXPECT_EQ(sent.Raw("reconnect"), "0");
    EXPECT_EQ(sent.Raw("nick_name"), "\"Ann\"");
    // The login's own body: the caller's text is read, not sent.
    EXPECT_EQ(sent.keys, (std::vector<std::string>{"app_id", "common_data", "device_id",
                                                   "meeting_id", "nick_name", "pid", "reconnect",
                                                   "room_id", "sdk_token", "secret_id", "uid",
                                                   "verify_type"}));
    EXPECT_EQ(Module().GetRoomStatus(), KivoHallaLargeRoom::LoginWaiting);
    EXPECT_TRUE(Waiter::WaitFor(
        [] {
            return Module().IsHeartbeatRunning() && Module().AttendListSerializer().LocalSeq() == 2;
        },
        5000));
    EXPECT_EQ(Module().RoomStatusSerializer().LocalSeq(), 7u);

    // Without "reconnect" the request says 1.
    Call("/large_room/login_room", "");
    EXPECT_EQ(fake().LastTo("/large_room/login_room").Raw("reconnect"), "1");
}

TEST_F(LargeRoomLoginTest, LoginRoomRetriesNetworkTimeoutsAndAnswersOnce) {
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    log.Clear();
    auto settings = Settings();
    settings->SetHostConfig(0, "http://127.0.0.1:9/", "", "", "http://127.0.0.1");
    uint32_t seq = 0;
    EXPECT_EQ(Call("/large_room/login_room", "", &seq), KIVO::BuildRetJsonStr(-102));
    const std::string host = "http://127.0.0.1:" + std::to_string(fake().port()) + "/";
    settings->SetHostConfig(0, host, host + "check_update", host, "http://127.0.0.1");
    for (int count : {2, 1, 0}) {
        EXPECT_EQ(log.Count("LargeRoom LoginRoom, error:-102, count:" + std::to_string(count) +
                            " (0 will give up retry)"),
                  1)
            << count;
    }
    dc_startup::DrainMainTask();
    EXPECT_EQ(recorder().AnswersOf(seq).size(), 1u);
    EXPECT_EQ(Module().GetRoomStatus(), KivoHallaLargeRoom::LoginIdle);
}

// Every login_room failure is answered once, at once; the room-ending codes
// then end the room.
TEST_F(LargeRoomLoginTest, LoginRoomFailuresAreAnsweredOnceAndRoomCodesEndTheRoom) {
    const char kEnd[] = "/room/notify_meeting_end";
    const char kOffline[] = "/large_room/notify_user_offline";
    const struct {
        const char* reply;
        const char* answer;
        const char* note;  // nullptr: nothing follows
    } cases[] = {
        {"{\"code\":5,\"message\":\"no\"}", "{\"ret\":{\"code\":5,\"message\":\"no\"}}", nullptr},
        {"{\"status\":500}", "{\"ret\":{\"code\":-101,\"message\":\"respond failed\"}}",
         nullptr},
        {"{\"code\":20075,\"message\":\"end\"}", "{\"ret\":{\"code\":20075,\"message\":\"end\"}}",
         kEnd},
        {"{\"code\":20043,\"message\":\"off\"}", "{\"ret\":{\"code\":20043,\"message\":\"off\"}}",
         kOffline},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(fake().Reset());
        recorder().Clear();
        ASSERT_TRUE(fake().Script("/large_room/login_room", {c.reply}));
        uint32_t seq = 0;
        EXPECT_EQ(Call("/large_room/login_room", "", &seq), c.answer) << c.reply;
        // The first drain ends behind the reply, the second behind the leave
        // that the reply posts.
        dc_startup::DrainMainTask();
        dc_startup::DrainMainTask();
        EXPECT_EQ(recorder().AnswersOf(seq, 0).size(), 1u) << c.reply;
        // Only a network time-out repeats the login (the transport itself
        // tries a refused transfer again).
        if (std::string(c.reply).find("status") == std::string::npos) {
            EXPECT_EQ(SentTo("/large_room/login_room").size(), 1u) << c.reply;
        }
        EXPECT_EQ(Notes(kEnd).size(), c.note == kEnd ? 1u : 0u) << c.reply;
        EXPECT_EQ(Notes(kOffline).size(), c.note == kOffline ? 1u : 0u) << c.reply;
        EXPECT_EQ(Module().GetRoomStatus(), KivoHallaLargeRoom::LoginIdle) << c.reply;
        EXPECT_FALSE(Module().IsHeartbeatRunning()) << c.reply;
    }
}

// The gateway's login result starts again from a fresh cache: the room
// fetched then is taken even when its number is below the attend's; the
// gateway's logout leaves a fresh cache that still knows the local user.
TEST_F(LargeRoomLoginTest, TheGatewaysLoginResultRefetchesIntoAFreshCache) {
    ASSERT_TRUE(fake().Script("/large_room/get_room_info",
                              {"{\"code\":0,\"data\":{\"room\":{\"room_id\":777,\"seq\":4},"
                               "\"user\":{\"uid\":1234,\"role\":1}}}"}));
    ASSERT_TRUE(fake().Script("/large_room/heartbeat", {"{\"code\":0,\"data\":{\"interval\":60}}"}));
    OnMain([] { Module().login(kAttendText); });
    EXPECT_EQ(Module().RoomStatusSerializer().LocalSeq(), 5u);
    EXPECT_EQ(Call("/large_room/set_login_room", "{\"result\":0}"), KIVO::BuildRetJsonStr(0));
    EXPECT_EQ(Module().GetRoomStatus(), KivoHallaLargeRoom::LoginSuccess);
    ASSERT_TRUE(WaitForRequests("/large_room/get_room_info", 1));
    ASSERT_TRUE(WaitForRequests("/large_room/heartbeat", 1));
    ASSERT_TRUE(
        Waiter::WaitFor([] { return Module().RoomStatusSerializer().LocalSeq() == 4u; }, 10000));
    EXPECT_NE(Call("/large_room/get_room_info", "").find("\"room_id\":777,"), std::string::npos);
    EXPECT_TRUE(Module().IsHeartbeatRunning());

    EXPECT_EQ(Call("/large_room/set_logout_room", ""), KIVO::BuildRetJsonStr(0));
    EXPECT_EQ(Module().GetRoomStatus(), KivoHallaLargeRoom::LoginIdle);
    ASSERT_TRUE(Waiter::WaitFor([] { return !Module().IsHeartbeatRunning(); }, 5000));
    EXPECT_NE(Call("/large_room/get_room_info", "").find("\"room_id\":0,"), std::string::npos);
    const std::string self = Call("/large_room/get_user_info", "");
    EXPECT_NE(self.find("\"nick_name\":\"\",\"onstage_state\":1,\"onstage_timestamp\":0,"
                        "\"role\":0,\"uid\":1234,"),
              std::string::npos)
        << self;
}

TEST_F(LargeRoomLoginTest, HeartbeatFollowsTheServicePeriodAndStreams) {
    ASSERT_TRUE(fake().Script("/large_room/heartbeat",
                              {"{\"code\":0,\"data\":{\"interval\":1,\"room_state_seq\":4}}"}));
    ASSERT_TRUE(fake().Script("/large_room/get_room_info",
                              {"{\"code\":0,\"data\":{\"room\":{\"room_id\":31,\"seq\":4,"
                               "\"locked\":1},\"user\":{\"uid\":1234,\"role\":1}}}"}));
    // One beat by hand, no timer yet: the reply's new period arms the timer,
    // whose beats follow every second.
    Module().HeartBeat();
    ASSERT_TRUE(Waiter::WaitFor([] { return Module().HeartbeatInterval() == 1; }, 5000));
    EXPECT_TRUE(Waiter::WaitFor([] { return Module().IsHeartbeatRunning(); }, 5000));
    EXPECT_TRUE(WaitForRequests("/large_room/heartbeat", 3, 10000));
    ReceivedRequest beat = fake().LastTo("/large_room/heartbeat");
    EXPECT_FALSE(beat.Has("nick_name"));
    EXPECT_EQ(beat.Raw("sdk_token"), "\"tok-9\"");
    // The room stream was behind: its fetch announces the room.
    ASSERT_TRUE(WaitForNotes("/large_room/notify_room_status", 1));
    const std::string note = Notes("/large_room/notify_room_status")[0];
    EXPECT_NE(note.find("\"locked\":1"), std::string::npos) << note;
    EXPECT_NE(note.find("\"type\":-1"), std::string::npos) << note;
    // A stop brings the period back.
    OnMain([] { Module().HeartBeatStop(); });
    EXPECT_TRUE(Waiter::WaitFor([] { return Module().HeartbeatInterval() == 3; }, 5000));
    // A reply without a new period leaves the stopped timer alone: no
    // "interval", or the period in use.
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    ASSERT_TRUE(fake().Script("/large_room/heartbeat", {"{\"code\":0,\"data\":{}}",
                                                        "{\"code\":0,\"data\":{\"interval\":3}}"}));
    for (const char* reply : {"no interval", "the same interval"}) {
        log.Clear();
        Module().HeartBeat();
        ASSERT_TRUE(log.WaitFor("[HeartBeatSuccess:", 10000)) << reply;
        EXPECT_EQ(log.Count("[HeartBeatStart:"), 0) << reply;
    }
    EXPECT_EQ(Module().HeartbeatInterval(), 3u);
}

TEST_F(LargeRoomLoginTest, ReadsFetchWhileTheHeartbeatRunsBeforeStreamData) {
    ASSERT_TRUE(fake().Script("/large_room/get_room_info",
                              {"{\"code\":0,\"data\":{\"room\":{\"room_id\":8,\"seq\":2},"
                               "\"user\":{\"uid\":1234,\"role\":1}}}"}));
    ASSERT_TRUE(
        fake().Script("/large_room/get_attendee_list", {"{\"code\":5,\"message\":\"busy\"}"}));
    OnMain([] { Module().HeartBeatStart(); });
    ASSERT_TRUE(Waiter::WaitFor([] { return Module().IsHeartbeatRunning(); }, 5000));
    EXPECT_NE(Call("/large_room/get_room_info", "").find("\"room_id\":8,"), std::string::npos);
    EXPECT_EQ(SentTo("/large_room/get_room_info").size(), 1u);
    Call("/large_room/get_room_info", "");
    EXPECT_EQ(SentTo("/large_room/get_room_info").size(), 1u);
    EXPECT_EQ(Call("/large_room/get_attendee_list", ""),
              "{\"ret\":{\"code\":5,\"message\":\"busy\"}}");
}

TEST_F(LargeRoomLoginTest, FailedGatewayLoginStopsTheHeartbeat) {
    OnMain([] { Module().login("{\"data\":{\"room\":{\"room_id\":1},\"user\":{}}}"); });
    ASSERT_TRUE(Waiter::WaitFor([] { return Module().IsHeartbeatRunning(); }, 5000));
    EXPECT_EQ(Call("/large_room/set_login_room", "{}"), KIVO::BuildRetJsonStr(0));
    EXPECT_EQ(Module().GetRoomStatus(), KivoHallaLargeRoom::LoginIdle);
    EXPECT_TRUE(Waiter::WaitFor([] { return !Module().IsHeartbeatRunning(); }, 5000));
    // Logout while not logged in keeps the state.
    EXPECT_EQ(Call("/large_room/set_logout_room", ""), KIVO::BuildRetJsonStr(0));
    EXPECT_EQ(Module().GetRoomStatus(), KivoHallaLargeRoom::LoginIdle);
}

// The local user's pushed leave takes the user offline while the heartbeat
// runs, also when the attendee list holds no record of the user (a large
// class lists only some members); with the heartbeat stopped it does not.
TEST_F(LargeRoomLoginTest, OwnUserLeavingWhileTheHeartbeatRunsTakesItOffline) {
    const char kOffline[] = "/large_room/notify_user_offline";
    const struct {
        bool cached;
        bool heartbeat;
        bool offline;
    } cases[] = {{false, true, true}, {true, true, true}, {true, false, false}};
    int seq = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cached " << c.cached << ", heartbeat " << c.heartbeat);
        const bool cached = c.cached;
        OnMain([cached] {
            auto& attendees = Module().GetCache()->m_attendees;
            attendees.erase(1234);
            if (cached) {
                auto self = std::make_shared<KIVO::KivoHallaLargeRoomCache::Attendee>();
                self->uid = 1234;
                attendees[1234] = self;
            }
        });
        if (c.heartbeat) {
            OnMain([] { Module().HeartBeatStart(); });
            ASSERT_TRUE(Waiter::WaitFor([] { return Module().IsHeartbeatRunning(); }, 5000));
        } else {
            ASSERT_FALSE(Module().IsHeartbeatRunning());
        }
        const size_t offline = Notes(kOffline).size();
        const size_t lists = Notes("/large_room/notify_user_list_status").size();
        Execute("/large_room/set_user_list_status",
                "{\"users\":[{\"seq\":" + std::to_string(++seq) +
                    ",\"uid\":1234,\"delta\":-1,\"nick_name\":\"Ann\"}]}");
        ASSERT_TRUE(WaitForNotes("/large_room/notify_user_list_status", lists + 1));
        // The first drain ends behind the delivery, the second behind a
        // time-out it would have posted.
        dc_startup::DrainMainTask();
        dc_startup::DrainMainTask();
        EXPECT_EQ(Notes(kOffline).size(), offline + (c.offline ? 1 : 0));
        // The stop runs on the heartbeat's own thread, after the main task.
        EXPECT_TRUE(Waiter::WaitFor([] { return !Module().IsHeartbeatRunning(); }, 5000));
    }
}

}  // namespace
