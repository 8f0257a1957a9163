// The twin room modules' reads, room login and login state against the fake
// room service: what is answered from the cache and what is fetched, the
// attend's login, the "login_room" request with its retries, and the
// gateway's engine login and logout reports.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/tests/library_log_capture.h"
#include "datacenter/tests/twin_room_test_support.h"

namespace {

using KIVO::TwinRoomModule;
using twin_test::ReceivedRequest;
using twin_test::Waiter;

// Calls the modules' operations by route name and checks the answer, the requests the fake
// received, the stream seqs and the login status. Room data arrives through the attend text, the
// "login_room" reply or a fetch, and ends up in a cache that the reads answer from. A read goes to
// the service only while a heartbeat is asked for and its stream still stands at seq 0. Login
// moves from LoginNone to LoginWaiting, and the engine's report then decides between LoginSuccess
// and LoginNone. Checks that something did not happen first drain the main task, so that pending
// work has had its chance.
const char kDefaultRoom[] =
    "{\"allow_chat\":0,\"allow_turn_on_camera\":0,\"allow_turn_on_mic\":0,\"camera\":0,"
    "\"locked\":0,\"mic\":0,\"room_id\":0,\"room_mode\":1,\"speaker_uid\":0,\"status\":0,"
    "\"sync_video_layout\":0,\"video_layout_type\":0,\"wait\":1}";
// A fragment without outer braces: it follows the "data" member, and the expected texts close the
// object themselves.
const char kSucceed[] = "\"ret\":{\"code\":0,\"message\":\"succeed\"}";

// The attendee list the service sends, out of uid order, with the own user.
const char kAttendeeReply[] =
    "{\"code\":0,\"data\":{\"attendee_list_seq\":3,\"gb_personal_state_seq\":4,"
    "\"attendee_list\":[{\"uid\":1234,\"role\":4,\"nick_name\":\"Ann\",\"camera\":1},"
    "{\"uid\":9223372036854775808,\"role\":1},{\"uid\":77,\"role\":32}]}}";

// The fields of a full request. "/edu_1v1_room" leaves most of them out of its attendee-list and
// login requests.
const std::vector<std::string> kCommonKeys = {"app_id",    "device_id", "meeting_id",
                                              "pid",       "room_id",   "sdk_token",
                                              "secret_id", "uid",       "verify_type"};

// The parameter is the route prefix, so each test body runs once for each module and asks IsEdu
// where the two differ.
class TwinLoginTest : public twin_test::TwinRoomTest,
                      public ::testing::WithParamInterface<const char*> {
  protected:
    std::string Prefix() const { return GetParam(); }
    std::string Api(const char* name) const { return Prefix() + "/" + name; }
    TwinRoomModule& Self() { return Module(Prefix()); }
    bool IsEdu() const { return Prefix() == "/edu_1v1_room"; }
    // Drops the timer-driven heartbeats of the module from a request list.
    static void ExpectCommonFields(const ReceivedRequest& sent, bool slim) {
        for (const std::string& key : kCommonKeys) {
            // A slim request keeps these three keys and must lack the other six; a full one has
            // all nine.
            const bool always = key == "uid" || key == "meeting_id" || key == "room_id";
            EXPECT_EQ(sent.Has(key), always || !slim) << sent.path << " " << key;
        }
        // The ids travel as JSON text and are compared with their quotes, while uid is a plain
        // number.
        EXPECT_EQ(sent.Raw("meeting_id"), "\"98765\"");
        EXPECT_EQ(sent.Raw("room_id"), "\"98765\"");
        EXPECT_EQ(sent.Raw("uid"), "1234");
        EXPECT_TRUE(sent.Has("common_data"));
    }
};

INSTANTIATE_TEST_SUITE_P(BothTwins,
                         TwinLoginTest,
                         ::testing::Values("/meeting_room", "/edu_1v1_room"));

TEST_P(TwinLoginTest, ReadsComeFromTheCacheWhileNoHeartbeatRuns) {
    EXPECT_EQ(Call(Api("get_room_info"), ""),
              std::string("{\"data\":") + kDefaultRoom + "," + kSucceed + "}");
    // The uid is the logged-in user's although nothing has been loaded yet. The can_draw default
    // is 0 for "/edu_1v1_room" and 2 for "/meeting_room".
    EXPECT_EQ(Call(Api("get_user_info"), "{}"),
              std::string("{\"data\":{\"camera\":0,\"can_draw\":") + (IsEdu() ? "0" : "2") +
                  ",\"can_share\":0,\"login_timestamp\":0,\"mic\":0,\"nick_name\":\"\","
                  "\"role\":0,\"uid\":1234,\"wait\":1}," +
                  kSucceed + "}");
    // Reads take any JSON, an array too, as well as no parameters at all.
    EXPECT_EQ(Call(Api("get_attendee_list"), "[]"),
              std::string("{\"data\":{\"attendee_list\":[]},") + kSucceed + "}");
    EXPECT_TRUE(fake().Received().empty());
}

TEST_P(TwinLoginTest, ParametersThatAreNotJsonAreRefused) {
    for (const char* name :
         {"login_room", "set_room_info", "get_room_info", "get_user_info", "get_attendee_list",
          "set_user_info", "set_user_list_status", "set_user_status", "set_room_status",
          "set_login_room", "set_logout_room", "invite_open", "respond_invite"}) {
        EXPECT_EQ(Call(Api(name), "{oops"), KIVO::BuildRetJsonStr(-2)) << name;
    }
    // The requests merge their fields into an object: other JSON is refused too.
    for (const char* name :
         {"login_room", "set_room_info", "set_user_info", "invite_open", "respond_invite"}) {
        EXPECT_EQ(Call(Api(name), "[1]"), KIVO::BuildRetJsonStr(-2)) << name;
    }
    // A request sent by mistake could still be waiting on the main task, so that is emptied before
    // the fake is asked.
    dc_startup::DrainMainTask();
    EXPECT_TRUE(fake().Received().empty());
}

TEST_P(TwinLoginTest, AttendLoginLoadsTheRoomAndAttendeesSilently) {
    ASSERT_TRUE(fake().Script(Api("get_attendee_list"), {kAttendeeReply}));
    // The attend text carries room id 555 and room seq 5; both are looked for below.
    LoginAsAttend(Self(), AttendText(555, 5), 3);
    // The attend's login alone does not complete the login; that takes the engine's report.
    EXPECT_EQ(Self().GetRoomStatus(), TwinRoomModule::LoginWaiting);
    EXPECT_EQ(Self().RoomStatusSerializer().LocalSeq(), 5u);
    // The list reply also moves the user-status stream, through its gb_personal_state_seq of 4.
    EXPECT_EQ(Self().UserStatusSerializer().LocalSeq(), 4u);
    std::vector<ReceivedRequest> sent = SentTo(Api("get_attendee_list"));
    ASSERT_EQ(sent.size(), 1u);
    // The list request is slim for "/edu_1v1_room" and full for "/meeting_room".
    ExpectCommonFields(sent[0], IsEdu());
    // The own record came from the attend text and then from its list entry.
    EXPECT_EQ(Settings()->GetUserRole(), 4);
    // Nothing of a silent load reaches the application.
    for (const char* subject : {"notify_user_list_status", "notify_user_status",
                                "notify_room_status", "get_attendee_list"})
        EXPECT_TRUE(Notes(Api(subject)).empty()) << subject;

    // With the room-status and user-list streams under way the cache answers,
    // attendees in ascending unsigned uid order.
    const std::string room = Call(Api("get_room_info"), "");
    EXPECT_NE(room.find("\"room_id\":555,\"room_mode\":2,"), std::string::npos) << room;
    const std::string list = Call(Api("get_attendee_list"), "");
    const size_t a = list.find("\"uid\":77,");
    const size_t b = list.find("\"uid\":1234,");
    // As a signed number 2^63 would be negative and sort first; unsigned it comes last.
    const size_t c = list.find("\"uid\":9223372036854775808,");
    // Testing c alone is enough. A text not found gives npos, the largest value, so a missing a or
    // b would fail the comparisons below, while a missing c would pass them.
    ASSERT_NE(c, std::string::npos) << list;
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    // The camera value comes from the own entry in the attendee list, so the list updates the own
    // record too.
    EXPECT_NE(Call(Api("get_user_info"), "").find("\"camera\":1,"), std::string::npos);
    // Still the one request made by the login: the reads above added none.
    EXPECT_EQ(SentTo(Api("get_attendee_list")).size(), 1u);
    EXPECT_TRUE(SentTo(Api("get_room_info")).empty());
}

TEST_P(TwinLoginTest, ReadsFetchBetweenHeartbeatStartAndTheFirstStreamData) {
    // An attend text without a room seq leaves the room-status stream at 0.
    ASSERT_TRUE(fake().Script(Api("get_attendee_list"), {kAttendeeReply}));
    LoginAsAttend(Self(), "{\"data\":{\"room\":{\"room_id\":1}, \"user\":{} }}", 3);
    ASSERT_TRUE(
        fake().Script(Api("get_room_info"),
                      {"{\"code\":0,\"data\":{\"room\":{\"room_id\":8,\"seq\":2,\"locked\":1},"
                       "\"user\":{\"uid\":1234,\"role\":1}}}"}));
    const std::string answer = Call(Api("get_room_info"), "");
    EXPECT_NE(answer.find("\"locked\":1,"), std::string::npos) << answer;
    EXPECT_NE(answer.find("\"room_id\":8,"), std::string::npos) << answer;
    EXPECT_EQ(SentTo(Api("get_room_info")).size(), 1u);
    ASSERT_EQ(SentTo(Api("get_room_info")).size(), 1u);
    // This request is checked as full for both modules, unlike the attendee list and the login.
    ExpectCommonFields(SentTo(Api("get_room_info"))[0], false);
    // The fetched user record replaces the role 4 that the attendee list had set.
    EXPECT_EQ(Settings()->GetUserRole(), 1);
    // The caller's read is its answer alone: the room is not announced.
    dc_startup::DrainMainTask();
    EXPECT_TRUE(Notes(Api("notify_room_status")).empty());
    // Now the cache answers.
    Call(Api("get_room_info"), "");
    // The fetch moved the stream to seq 2, so the second read no longer goes to the service.
    EXPECT_EQ(SentTo(Api("get_room_info")).size(), 1u);

    // A fetched room older than the stream leaves the record as it is.
    OnMain([this] { Self().CleanCache(true); });
    // Puts the stream at seq 9 with room 8, ahead of the seq 4 that the next reply carries.
    OnMain([this] {
        Self().RoomStatusSerializer().RemoteFetch("{\"data\":{\"room\":{\"seq\":9,\"room_id\":8}}}",
                                                  false);
    });
    ASSERT_TRUE(fake().Script(Api("get_room_info"),
                              {"{\"code\":0,\"data\":{\"room\":{\"seq\":4,\"room_id\":3}}}"}));
    uint32_t seq = 0;
    // Calls the fetch directly, because the route would answer from the cache now that the stream
    // has data. The seq is drawn by hand so that the answer can be found.
    OnMain([&] {
        seq = KIVO::GetNextSeq();
        Self().GetRoomInfo(seq, false);
    });
    const std::string old = recorder().AnswerOf(seq);
    // The caller is still answered, but with the cached room 8 and not the older room 3 from the
    // reply.
    EXPECT_NE(old.find("\"room_id\":8,"), std::string::npos) << old;
}

TEST_P(TwinLoginTest, FailedSilentFetchIsAnsweredUnderSeqZero) {
    ASSERT_TRUE(fake().Script(Api("get_attendee_list"), {"{\"code\":500,\"message\":\"busy\"}"}));
    // Seq 0 marks a fetch that no caller waits for.
    OnMain([this] { Self().GetAttendeeList(0, false); });
    ASSERT_TRUE(WaitForNotes(Api("get_attendee_list"), 1));
    EXPECT_EQ(Notes(Api("get_attendee_list"))[0], KIVO::BuildRetJsonStr(500, "busy"));
    // A success under seq 0 answers nothing.
    ASSERT_TRUE(fake().Script(Api("get_attendee_list"), {kAttendeeReply}));
    OnMain([this] { Self().GetAttendeeList(0, false); });
    // The list seq of 3 proves that the successful reply was taken in; without this wait the check
    // for silence could run too early.
    ASSERT_TRUE(Waiter::WaitFor([&] { return Self().UserListSerializer().LocalSeq() == 3; }, 5000));
    dc_startup::DrainMainTask();
    // The one message is the earlier failure; the success added none.
    EXPECT_EQ(Notes(Api("get_attendee_list")).size(), 1u);
}

TEST_P(TwinLoginTest, LoginRoomSendsTheReconnectFlag) {
    // A missing member means 1. Text that holds a number counts as that number, true is the wrong
    // kind and reads as 0, and other numbers such as 2 pass through unchanged.
    const struct {
        const char* params;
        const char* reconnect;
    } cases[] = {
        {"", "1"},
        {"{}", "1"},
        {"{\"reconnect\":\"0\"}", "0"},
        {"{\"reconnect\":true}", "0"},
        {"{\"reconnect\":2}", "2"},
    };
    for (const auto& c : cases) {
        // Drops the requests of the case before, so exactly one login is expected each time.
        fake().Reset();
        Call(Api("login_room"), c.params);
        std::vector<ReceivedRequest> sent = SentTo(Api("login_room"));
        ASSERT_EQ(sent.size(), 1u) << c.params;
        EXPECT_EQ(sent[0].Raw("reconnect"), c.reconnect) << c.params;
        EXPECT_EQ(sent[0].Text("nick_name"), "Ann");
        ExpectCommonFields(sent[0], IsEdu());
    }
}

TEST_P(TwinLoginTest, LoginRoomSuccessAnswersTheRoomAndStartsTheRoom) {
    ASSERT_TRUE(fake().Script(
        Api("login_room"),
        {"{\"code\":0,\"data\":{\"room\":{\"room_id\":42,\"seq\":7,\"speaker_uid\":-1},"
         "\"user\":{\"uid\":1234,\"role\":2,\"nick_name\":\"Ann\"}}}"}));
    // A successful room login loads the attendee list as well, so that request needs a reply too.
    ASSERT_TRUE(fake().Script(Api("get_attendee_list"), {kAttendeeReply}));
    const std::string answer = Call(Api("login_room"), "");
    // Position 0 means that the answer starts with this text, not just that it contains it.
    EXPECT_EQ(answer.find("{\"data\":{\"room\":{"), 0u) << answer;
    // The reply has no room_mode, so the default 1 shows, and speaker_uid keeps its sign.
    EXPECT_NE(answer.find("\"room_id\":42,\"room_mode\":1,\"speaker_uid\":-1,"), std::string::npos)
        << answer;
    EXPECT_NE(
        answer.find("\"user\":{\"camera\":0,\"can_draw\":" + std::string(IsEdu() ? "0" : "2") +
                    ",\"can_share\":0,\"login_timestamp\":0,\"mic\":0,\"nick_name\":\"Ann\","
                    "\"role\":2,\"uid\":1234,\"wait\":1}},"),
        std::string::npos)
        << answer;
    EXPECT_NE(answer.find(kSucceed), std::string::npos);
    // The service's success only brings the module to LoginWaiting; LoginSuccess is left to the
    // engine's report.
    EXPECT_EQ(Self().GetRoomStatus(), TwinRoomModule::LoginWaiting);
    // The heartbeat and the attendee list follow the answer in their own time, so both are polled
    // together.
    EXPECT_TRUE(Waiter::WaitFor(
        [&] { return Self().IsHeartbeatStarted() && Self().UserListSerializer().LocalSeq() == 3; },
        5000));
    EXPECT_EQ(Self().RoomStatusSerializer().LocalSeq(), 7u);
    // The answer carries the room: it is not announced besides.
    dc_startup::DrainMainTask();
    EXPECT_TRUE(Notes(Api("notify_room_status")).empty());
}

// While a heartbeat is asked for and the list stream has not begun, a read
// fetches the list and answers with it alone; once the heartbeat is stopped
// the cache answers again.
TEST_P(TwinLoginTest, ReadsFetchOnlyWhileTheHeartbeatIsAskedFor) {
    ASSERT_TRUE(fake().Script(Api("get_attendee_list"), {kAttendeeReply}));
    OnMain([this] { Self().HeartBeatStart(); });
    ASSERT_TRUE(Waiter::WaitFor([&] { return Self().IsHeartbeatStarted(); }, 5000));
    const std::string list = Call(Api("get_attendee_list"), "");
    EXPECT_NE(list.find("\"uid\":77,"), std::string::npos) << list;
    // The read made this one request; starting the heartbeat did not load the list by itself.
    EXPECT_EQ(SentTo(Api("get_attendee_list")).size(), 1u);
    dc_startup::DrainMainTask();
    EXPECT_TRUE(Notes(Api("notify_user_list_status")).empty());

    // The fetch had moved the list stream to 3. Resetting it to 0 leaves the stopped heartbeat as
    // the one reason for the next read to use the cache.
    OnMain([this] {
        Self().HeartBeatStop();
        Self().UserListSerializer().Reset();
    });
    ASSERT_TRUE(Waiter::WaitFor([&] { return !Self().IsHeartbeatStarted(); }, 5000));
    Call(Api("get_attendee_list"), "");
    EXPECT_EQ(SentTo(Api("get_attendee_list")).size(), 1u);
}

TEST_P(TwinLoginTest, LoginRoomRetriesNetworkTimeoutsTwice) {
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    log.Clear();
    auto settings = Settings();
    // Points the service at a loopback port that is expected not to answer, so each try ends in
    // -102.
    settings->SetHostConfig(0, "http://127.0.0.1:9/", "", "", "http://127.0.0.1");
    uint32_t seq = 0;
    EXPECT_EQ(Call(Api("login_room"), "", &seq), KIVO::BuildRetJsonStr(-102));
    const std::string host = "http://127.0.0.1:" + std::to_string(fake().port()) + "/";
    // Back to the fake, so that requests made after this reach it again.
    settings->SetHostConfig(0, host, host + "check_update", host, "http://127.0.0.1");
    const std::string name = IsEdu() ? "Edu1v1Room" : "DezeredIraz";
    // The logged count is the number of tries left: 2 after the first failure, 1 after the second,
    // and 0 when it gives up.
    for (int count : {2, 1, 0}) {
        EXPECT_EQ(log.Count(name + " LoginRoom, error:-102, count:" + std::to_string(count) +
                            " (0 will give up retry)"),
                  1)
            << count;
    }
    // Three tries in all: the last time-out is answered, not tried again.
    EXPECT_EQ(log.Count(name + " LoginRoom, error:-102, count:"), 3);
    dc_startup::DrainMainTask();
    // The caller gets one answer for the three tries, not one for each.
    EXPECT_EQ(recorder().AnswersOf(seq).size(), 1u);
    EXPECT_EQ(Self().GetRoomStatus(), TwinRoomModule::LoginNone);
}

TEST_P(TwinLoginTest, LoginRoomServiceErrorsAreAnsweredOnce) {
    ASSERT_TRUE(fake().Script(Api("login_room"), {"{\"code\":20075,\"message\":\"ended\"}"}));
    // Caches room 31, so that the meeting-end notification below has ids to carry.
    OnMain([this] {
        Self().RoomStatusSerializer().RemoteFetch(
            "{\"data\":{\"room\":{\"seq\":1,\"room_id\":31}}}", false);
    });
    EXPECT_EQ(Call(Api("login_room"), ""), KIVO::BuildRetJsonStr(20075, "ended"));
    ASSERT_TRUE(WaitForNotes("/room/notify_meeting_end", 1));
    EXPECT_EQ(Notes("/room/notify_meeting_end")[0],
              "{\"data\":{\"meeting_id\":31,\"reason\":1,\"room_id\":31}}");
    // An error code from the service is final; only network time-outs are tried again.
    EXPECT_EQ(SentTo(Api("login_room")).size(), 1u);
    // The answer comes before the room's end (the library's own start-up
    // notices may come at any time).
    std::vector<dc_startup::Message> all = recorder().All();
    const auto first = [&](const std::string& api) {
        return std::find_if(all.begin(), all.end(),
                            [&](const dc_startup::Message& m) { return m.api == api; });
    };
    const auto answer = first(Api("login_room"));
    const auto end = first("/room/notify_meeting_end");
    // Both must be found first: an answer that is missing altogether should fail as such and not
    // as a wrong order.
    ASSERT_NE(answer, all.end());
    ASSERT_NE(end, all.end());
    // These are iterators into one vector, so the smaller one was recorded earlier.
    EXPECT_LT(answer, end);
}

// The engine's login takes the attendee list as the room's record: nobody on
// it is announced as come.
TEST_P(TwinLoginTest, TheEnginesLoginTakesTheAttendeesWithoutAnnouncingThem) {
    ASSERT_TRUE(fake().Script(Api("get_attendee_list"),
                              {"{\"code\":0,\"data\":{\"attendee_list_seq\":2,\"attendee_list\":["
                               "{\"uid\":5,\"nick_name\":\"Bo\",\"role\":1},{\"uid\":6,\"role\":1}]}}"}));
    // The engine's report completes a login only from LoginWaiting, so the module is put there
    // first.
    OnMain([this] { Self().SetTrans(TwinRoomModule::LoginNone, TwinRoomModule::LoginWaiting); });
    EXPECT_EQ(Call(Api("set_login_room"), "{\"result\":0}"), KIVO::BuildRetJsonStr(0));
    ASSERT_TRUE(Waiter::WaitFor(
        [&] {
            size_t attendees = 0;
            // The cache is read on the main task, where the module changes it, and not from the
            // test's thread.
            OnMain([&] { attendees = Self().GetRoomCache()->attendees.size(); });
            return attendees == 2;
        },
        10000));
    dc_startup::DrainMainTask();
    EXPECT_TRUE(Notes(Api("notify_user_list_status")).empty());
    // Ends the login and the heartbeat that the report started, so neither runs on past this test.
    OnMain([this] { Self().Reset(); });
}

// (status before, API, parameters) -> status after, heartbeat running after.
TEST_P(TwinLoginTest, EngineLoginAndLogoutReportsMoveTheStatus) {
    using S = TwinRoomModule::RoomStatus;
    // Result 0 keeps the heartbeat going from any of the three states but completes the login only
    // from LoginWaiting. Another result, or none, stops the heartbeat and drops LoginWaiting to
    // LoginNone, while LoginSuccess stays. A logout report always stops the heartbeat, and clears
    // the status only from LoginSuccess.
    const struct {
        S before;
        const char* api;
        const char* params;
        S after;
        bool heartbeat;
    } cases[] = {
        {S::LoginWaiting, "set_login_room", "{\"result\":0}", S::LoginSuccess, true},
        {S::LoginNone, "set_login_room", "{\"result\":0}", S::LoginNone, true},
        {S::LoginSuccess, "set_login_room", "{\"result\":0}", S::LoginSuccess, true},
        {S::LoginWaiting, "set_login_room", "{\"result\":5}", S::LoginNone, false},
        {S::LoginWaiting, "set_login_room", "{}", S::LoginNone, false},
        {S::LoginSuccess, "set_login_room", "{\"result\":1}", S::LoginSuccess, false},
        {S::LoginSuccess, "set_logout_room", "", S::LoginNone, false},
        {S::LoginWaiting, "set_logout_room", "{\"x\":1}", S::LoginWaiting, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.api) + " " + c.params + " from " + std::to_string(c.before));
        // Reach the state through the real transitions.
        OnMain([this] { Self().Reset(); });
        if (c.before != S::LoginNone)
            OnMain([this] { Self().SetTrans(S::LoginNone, S::LoginWaiting); });
        if (c.before == S::LoginSuccess)
            OnMain([this] { Self().SetTrans(S::LoginWaiting, S::LoginSuccess); });
        // The heartbeat runs before every report, so a false in the last column means that the
        // report stopped it.
        OnMain([this] { Self().HeartBeatStart(); });
        ASSERT_TRUE(Waiter::WaitFor([&] { return Self().IsHeartbeatStarted(); }, 5000));
        dc_startup::DrainMainTask();
        // Forgets the requests made so far, so those awaited below come after the report.
        fake().Reset();
        EXPECT_EQ(Call(Api(c.api), c.params), KIVO::BuildRetJsonStr(0));
        EXPECT_EQ(Self().GetRoomStatus(), c.after);
        // The timer starts and stops after the answer, hence the wait instead of a direct check.
        EXPECT_TRUE(
            Waiter::WaitFor([&] { return Self().IsHeartbeatStarted() == c.heartbeat; }, 5000));
        if (c.heartbeat) {
            // The room state is fetched again and one heartbeat goes out at once.
            EXPECT_TRUE(WaitForRequests(Api("get_room_info"), 1));
            EXPECT_TRUE(WaitForRequests(Api("get_attendee_list"), 1));
            EXPECT_TRUE(WaitForRequests(Api("heartbeat"), 1));
        }
    }
    OnMain([this] { Self().Reset(); });
}

TEST_P(TwinLoginTest, AttendLoginWhileLoggedInKeepsTheStatus) {
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    OnMain([this] {
        Self().SetTrans(TwinRoomModule::LoginNone, TwinRoomModule::LoginWaiting);
        Self().SetTrans(TwinRoomModule::LoginWaiting, TwinRoomModule::LoginSuccess);
    });
    // Cleared after the two set-up transitions, so their log lines do not enter the counts below.
    log.Clear();
    ASSERT_TRUE(fake().Script(Api("get_attendee_list"), {kAttendeeReply}));
    LoginAsAttend(Self(), AttendText(9, 2), 3);
    EXPECT_EQ(Self().GetRoomStatus(), TwinRoomModule::LoginSuccess);
    const std::string name = IsEdu() ? "Edu1v1Room" : "DezeredIraz";
    // The login logs one transition line, although the status checked above did not move from
    // LoginSuccess.
    EXPECT_EQ(log.Count(IsEdu() ? "SetEdu1v1RoomTrans" : "SetZizizuvAzerTrans"), 1);
    EXPECT_EQ(log.Count(name + " login room, already LoginSuccess, just get new room info ..."), 1);
    // After a reset the same login waits for the gateway.
    OnMain([this] { Self().Reset(); });
    log.Clear();
    LoginAsAttend(Self(), AttendText(9, 2), 3);
    // The same attend text now leads to LoginWaiting, so the outcome depends on the status before
    // the call and not on the text.
    EXPECT_EQ(Self().GetRoomStatus(), TwinRoomModule::LoginWaiting);
    EXPECT_EQ(log.Count(name + " login room, waiting gateway notify result ..."), 1);
}

}  // namespace
