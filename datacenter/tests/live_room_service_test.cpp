// The live-room module of the library singleton against the fake room
// service: the relayed requests, the current user, the gateway-fed login and
// logout, the room-status request, the heartbeat evaluation and the meeting
// status query after the network came back.
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/task/kivo_queue_runner.h"
#include "datacenter/kernel/core/kivo_room_service_hooks.h"
#include "datacenter/kernel/modules/live_room/kivo_halla_live.h"
#include "datacenter/tests/library_log_capture.h"
#include "datacenter/tests/room_module_test_support.h"

namespace {

using KIVO::KivoHallaLive;
using room_test::ReceivedRequest;
using Waiter = dc_startup::RouterRecorder;

// Drives the live-room module of the singleton and checks both of its ends: the requests the fake
// room service receives, and the answers, notifications and log lines that come back. A test
// enters as a user with a role, scripts replies by path, then calls the module through the router
// or directly. Module state is kept on the main task, so tests reach it through OnMain, which
// returns after its function has run. Replies arrive later and are awaited by request,
// notification or log line; a drain of the main task precedes most checks that nothing more came.
// The module outlives each test, hence the resets around it.
class LiveRoomTest : public room_test::RoomModuleTest {
  protected:
    // The order matters: the identity is stored, the module reset, its timer awaited and the main
    // task drained, and the fake and the recorder are emptied last. Clearing them earlier would
    // let requests or notifications from the previous test's tail count in this one.
    void SetUp() override {
        RoomModuleTest::SetUp();
        Identity identity;
        identity.uid = 1234;
        identity.name = "Ann";
        // Role 0 is just the starting identity. SetCurrentUserInfo() later writes the room role
        // over it in the settings, which is why tests enter through EnterAs() before they depend
        // on a role.
        identity.role = 0;
        identity.conference = "98765";
        identity.meeting_type = 2;
        SetIdentity(identity);
        OnMain([] { Live().Reset(); });
        // The timer is not taken as stopped when Reset() returns, so its flag is polled for up to
        // 5 s. A beat still running would show up as an extra request in tests that count them.
        ASSERT_TRUE(Waiter::WaitFor([] { return !Live().HeartbeatTimerStarted(); }, 5000));
        OnMain([] {
            // Both values decide what later calls do, so they get a known start. Type 1 is a
            // connected network: setting 0 and then a non-zero type afterwards counts as regaining
            // it. With no current user after the reset, this call sends nothing itself, even if an
            // earlier test left the type at 0.
            Live().SetLastHeartbeatTime(0);
            Live().SetNetworkTypeChange(1);
        });
        dc_startup::DrainMainTask();
        ASSERT_TRUE(fake().Reset());
        recorder().Clear();
    }
    void TearDown() override {
        OnMain([] { Live().Reset(); });
        // Unlike in SetUp, the result of the wait is not asserted, so the base TearDown runs even
        // if the timer is slow to end.
        Waiter::WaitFor([] { return !Live().HeartbeatTimerStarted(); }, 5000);
        RoomModuleTest::TearDown();
    }

    // Reads and changes of the module's state go through OnMain in these tests.
    // HeartbeatTimerStarted() is also polled from the test thread, and the relay handlers are
    // called from it too.
    static KivoHallaLive& Live() { return *Impl().GetLiveRoomModule(); }
    // Sets the current user and forgets its notification.
    void EnterAs(int role) {
        // The module keeps the first user it is given. Entering again in another role therefore
        // needs CleanCache() or a reset before it; without one, the old role stays and the test
        // runs under it.
        OnMain([role] { Live().SetCurrentUserInfo(1234, role, "Ann"); });
        recorder().Clear();
    }
};

TEST_F(LiveRoomTest, RelaySendsCallerParametersWithTheRoomIdentity) {
    EnterAs(1);
    // The service's "code" does not reach the caller in place: the module builds a "ret" object
    // from it, puts that first and passes "data" on. So {"code":0,"data":{"k":5}} becomes
    // {"ret":{...},"data":{"k":5}}.
    fake().Script("/live_room/raise_hand", {"{\"code\":0,\"data\":{\"k\":5}}"});
    const std::string answer = Call("/live_room/raise_hand", "{\"reason\":\"q\"}");
    EXPECT_EQ(answer, "{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"data\":{\"k\":5}}");
    ReceivedRequest sent = fake().LastTo("/live_room/raise_hand");
    EXPECT_EQ(sent.Text("reason"), "q");
    // Raw() keeps the JSON quotes, which shows that the numeric uid 1234 travels as a string.
    EXPECT_EQ(sent.Raw("tmp_uid"), "\"1234\"");
    EXPECT_EQ(sent.Text("room_id"), "98765");
    EXPECT_EQ(sent.Text("meeting_id"), "98765");
    EXPECT_EQ(sent.Text("nick_name"), "Ann");
    EXPECT_TRUE(sent.Has("common_data"));

    // Empty parameter text is accepted and stands for no caller members. The two calls differ in
    // what is added: raising a hand carries the nick name, starting the live does not.
    Call("/live_room/start_live", "");
    sent = fake().LastTo("/live_room/start_live");
    EXPECT_FALSE(sent.Has("nick_name"));
    EXPECT_FALSE(sent.Has("request_join_live_list_seq"));
    EXPECT_EQ(sent.Text("room_id"), "98765");
}

// Every request the module sends when called through the router: the REST
// path is the API name, and the body is the caller's members first, then the
// module's fields and "common_data" in key order, each once.
TEST_F(LiveRoomTest, PathsAndFields) {
    EnterAs(1);
    // Stored without a fetch of the list.
    OnMain([] { Live().UpdateRequestJoinLiveListSeq(41, false, false); });
    // These lists are compared with the received keys in order, so they must stay sorted by key. A
    // field added to a request has to be put at its sorted place here, not at the end.
    const std::vector<std::string> common = {"common_data", "meeting_id", "room_id", "tmp_uid"};
    const std::vector<std::string> named = {"common_data", "meeting_id", "nick_name", "room_id",
                                            "tmp_uid"};
    const std::vector<std::string> listed = {"common_data", "meeting_id",
                                             "request_join_live_list_seq", "room_id", "tmp_uid"};
    // The rows hold references to the three vectors above, which have to live as long as the table
    // does.
    const struct {
        const char* api;
        const std::vector<std::string>& fields;
    } cases[] = {
        {"/live_room/start_live", common},
        {"/live_room/pause_live", common},
        {"/live_room/resume_live", common},
        {"/live_room/raise_hand", named},
        {"/live_room/lower_hand", common},
        {"/live_room/set_guest", common},
        {"/live_room/cancel_guest", common},
        {"/live_room/request_join_live", common},
        {"/live_room/cancel_request_join_live", listed},
        {"/live_room/respond_request_join_live", listed},
        {"/live_room/invite_join_live", common},
        {"/live_room/respond_invite_join_live", common},
        {"/live_room/admin_join_live", common},
        {"/live_room/cancel_join_live", common},
        {"/live_room/start_share", common},
        {"/live_room/stop_share", common},
        {"/live_room/set_user_info", common},
        {"/live_room/set_room_mode", named},
        {"/live_room/get_room_info", named},
        {"/live_room/enable_chat", common},
        {"/live_room/disable_chat", common},
        {"/live_room/enable_raise_hand", common},
        {"/live_room/disable_raise_hand", common},
    };
    // One script serves whichever path is asked for, so the loop looks at the last request and
    // then checks its path against the API name.
    fake().Script("*", {"{\"code\":0,\"data\":{\"v\":2}}"});
    for (const auto& c : cases) {
        EXPECT_EQ(Call(c.api, "{\"p\":1}"),
                  "{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"data\":{\"v\":2}}")
            << c.api;
        const ReceivedRequest sent = fake().Last();
        EXPECT_EQ(sent.error, "") << c.api;
        EXPECT_EQ(sent.path, c.api);
        // For raise_hand the expected order is p, common_data, meeting_id, nick_name, room_id,
        // tmp_uid: the caller's member first, then the module's sorted fields. An exact comparison
        // also catches a field sent twice or one too many.
        std::vector<std::string> keys = {"p"};
        keys.insert(keys.end(), c.fields.begin(), c.fields.end());
        EXPECT_EQ(sent.keys, keys) << c.api;
        EXPECT_EQ(sent.Raw("tmp_uid"), "\"1234\"") << c.api;
        EXPECT_EQ(sent.Raw("room_id"), "\"98765\"") << c.api;
        EXPECT_EQ(sent.Raw("meeting_id"), "\"98765\"") << c.api;
        if (sent.Has("nick_name")) {
            EXPECT_EQ(sent.Raw("nick_name"), "\"Ann\"") << c.api;
        }
        // The list number goes out as a bare 41, unlike the three ids above, which are quoted.
        if (sent.Has("request_join_live_list_seq")) {
            EXPECT_EQ(sent.Raw("request_join_live_list_seq"), "41") << c.api;
        }
    }
    // The user's information asks for its target only, never the caller's text.
    Call("/live_room/get_user_info", "{\"target_uid\":77,\"p\":1}");
    const ReceivedRequest user = fake().LastTo("/live_room/get_user_info");
    // Here "target_uid" stands at its sorted place among the module's fields, not in front, and
    // "p" is gone: the body is built anew and does not start from the caller's text. User 77 is no
    // listed key role, otherwise the answer would come from the module's record without a request.
    EXPECT_EQ(user.keys, (std::vector<std::string>{"common_data", "meeting_id", "room_id",
                                                   "target_uid", "tmp_uid"}));
    EXPECT_EQ(user.Raw("target_uid"), "77");
}

// The reply classes, by what the service sent.
struct LiveReplyCase {
    // What the fake is told to do. Some members are the reply's own, such as "code", "message" and
    // "data"; others steer the fake, such as "raw" for a body sent as it stands, "omit_code" for a
    // reply without a code and "drop" for a connection closed without one.
    std::string entry;
    int code;  // of the answer; 0: the service's reply
    // An spdlog level number: 2 is info, 4 is error.
    int level;
    // A fragment that must occur in one line at that level. It leaves out what changes from run to
    // run, such as the sequence numbers.
    std::string line;
    bool reported;  // to the application as "/base/notify_error"
};

// Shared by the test of the answers and the test of the log lines, so a code that changes its
// class has to be changed here once for both. The reported codes come last.
std::vector<LiveReplyCase> LiveReplyCases() {
    const int kInfo = 2;
    const int kError = 4;
    const char kAccepted[] = ", receive content: ";
    const char kRefused[] = ", json ret code != 0, ";
    // Being accepted and being successful are two things. Codes 17, 22, 10010 and 10013 are logged
    // as received content at info level, yet the caller still gets them as failures. The negative
    // codes -103 and -101 are the library's own, for a reply it cannot read and for a lost
    // connection.
    std::vector<LiveReplyCase> cases = {
        {"{\"code\":0}", 0, kInfo, kAccepted, false},
        {"{\"omit_code\":true}", 0, kInfo, kAccepted, false},
        {"{\"code\":17}", 17, kInfo, kAccepted, false},
        {"{\"code\":22}", 22, kInfo, kAccepted, false},
        {"{\"code\":10010}", 10010, kInfo, kAccepted, false},
        {"{\"code\":10013}", 10013, kInfo, kAccepted, false},
        {"{\"code\":16}", 16, kError, kRefused, false},
        {"{\"code\":-1}", -1, kError, kRefused, false},
        {"{\"raw\":\"<html>\"}", -103, kError, ", failed to decrypted", false},
        {"{\"json\":{\"data\":1}}", -103, kError, ", json result invalid: ", false},
        {"{\"drop\":true}", -101, kError, " or lost buffer", false},
    };
    // For 13 this adds the entry {"code":13}, the expected answer code 13 and the fragment ", json
    // ret code = 13 , receive content: ". The space before the comma belongs to the library's
    // text.
    for (int code : {1, 13, 14, 15, 19, 20, 21}) {
        cases.push_back({"{\"code\":" + std::to_string(code) + "}", code, kError,
                         ", json ret code = " + std::to_string(code) + " , receive content: ",
                         true});
    }
    return cases;
}

TEST_F(LiveRoomTest, ReplyCodesAnswerAndReport) {
    for (const LiveReplyCase& c : LiveReplyCases()) {
        // A reported code resets the room service and with it the current user.
        EnterAs(1);
        fake().Script("/live_room/set_guest", {c.entry});
        const std::string answer = Call("/live_room/set_guest", "");
        if (c.code == 0) {
            // A reply without a code passes as success, but no code is made up for it: the
            // answer's "code" then reads as empty text, where a sent 0 reads as "0".
            EXPECT_EQ(KIVO::UTILS::KivoJsonParser(answer.c_str())["ret"]["code"].GetContent(),
                      c.entry == "{\"code\":0}" ? "0" : "")
                << c.entry;
        } else {
            // The message is the fixed word "error" for each failure, whether the service or the
            // library produced the code.
            EXPECT_EQ(answer,
                      "{\"ret\":{\"code\":" + std::to_string(c.code) + ",\"message\":\"error\"}}")
                << c.entry;
        }
        // The notification may still be queued when the answer arrives. EnterAs() has emptied the
        // recorder at the start of the turn, so the count covers this case alone.
        dc_startup::DrainMainTask();
        EXPECT_EQ(recorder().Notifications("/base/notify_error").size(), c.reported ? 1u : 0u)
            << c.entry;
    }
}

// Each reply class's one line for the reply, at its level, saying what it was.
TEST_F(LiveRoomTest, ReplyCodesLogLineAndLevel) {
    auto& log = dc_test::LibraryLogCapture::Install();
    for (const LiveReplyCase& c : LiveReplyCases()) {
        EnterAs(1);
        fake().Script("/live_room/set_guest", {c.entry});
        log.Clear();
        uint32_t seq = 0;
        // The third argument receives the call's sequence number, which ties the log lines below
        // to this one call.
        Call("/live_room/set_guest", "", &seq);
        const std::string head = "\"SetGuest\", uSeq: " + std::to_string(seq) + ", net seq: ";
        // The three counts work together: one line for this reply at any level, that line at the
        // expected level, and one line with the text of its class. A second line for the same
        // reply fails the first count even when it has another level.
        EXPECT_EQ(log.Count(head), 1) << c.entry;
        EXPECT_EQ(log.CountAt(c.level, head), 1) << c.entry;
        EXPECT_EQ(log.CountAt(c.level, c.line), 1) << c.entry;
    }
}

// Every relay is a handler of its own name, reached by the router under each
// API name it serves and posting to exactly that path.
TEST_F(LiveRoomTest, RelayHandlersSendUnderTheNameTheyAreCalledWith) {
    EnterAs(1);
    // Both flags are set, so storing 41 may also fetch the list. That does no harm here, as the
    // checks below look up requests by their own path.
    OnMain([] { Live().UpdateRequestJoinLiveListSeq(41, true, true); });
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    using Handler = uint32_t (KivoHallaLive::*)(const std::string&, const std::string&);
    // The log name belongs to the handler and the path to the call. SetChatPermisson serves
    // enable_chat and disable_chat alike, so the path it posts to must come from its first
    // argument. The two flags say which extra field the request carries.
    const struct {
        Handler handler;
        const char* api;
        const char* log_name;
        bool nick_name;
        bool request_list_seq;
    } cases[] = {
        {&KivoHallaLive::GetRoomInfo, "/live_room/get_room_info", "GetRoomInfo", true, false},
        {&KivoHallaLive::SetRoomMode, "/live_room/set_room_mode", "SetRoomMode", true, false},
        {&KivoHallaLive::SetChatPermisson, "/live_room/enable_chat", "SetChatPermisson", false,
         false},
        {&KivoHallaLive::SetChatPermisson, "/live_room/disable_chat", "SetChatPermisson", false,
         false},
        {&KivoHallaLive::SetRaiseHandPermisson, "/live_room/enable_raise_hand",
         "SetRaiseHandPermisson", false, false},
        {&KivoHallaLive::SetRaiseHandPermisson, "/live_room/disable_raise_hand",
         "SetRaiseHandPermisson", false, false},
        {&KivoHallaLive::StartLive, "/live_room/start_live", "StartLive", false, false},
        {&KivoHallaLive::PauseLive, "/live_room/pause_live", "PauseLive", false, false},
        {&KivoHallaLive::ResumeLive, "/live_room/resume_live", "ResumeLive", false, false},
        {&KivoHallaLive::RaiseHand, "/live_room/raise_hand", "RaiseHand", true, false},
        {&KivoHallaLive::LowerHand, "/live_room/lower_hand", "LowerHand", false, false},
        {&KivoHallaLive::SetGuest, "/live_room/set_guest", "SetGuest", false, false},
        {&KivoHallaLive::CancelGuest, "/live_room/cancel_guest", "CancelGuest", false, false},
        {&KivoHallaLive::RequestJoinLive, "/live_room/request_join_live", "RequestJoinLive", false,
         false},
        {&KivoHallaLive::CancelRequestJoinLive, "/live_room/cancel_request_join_live",
         "CancelRequestJoinLive", false, true},
        {&KivoHallaLive::RespondRequestJoinLive, "/live_room/respond_request_join_live",
         "RespondRequestJoinLive", false, true},
        {&KivoHallaLive::InviteJoinLive, "/live_room/invite_join_live", "InviteJoinLive", false,
         false},
        {&KivoHallaLive::RespondInviteJoinLive, "/live_room/respond_invite_join_live",
         "RespondInviteJoinLive", false, false},
        {&KivoHallaLive::AdminJoinLive, "/live_room/admin_join_live", "AdminJoinLive", false,
         false},
        {&KivoHallaLive::CancelJoinLive, "/live_room/cancel_join_live", "CancelJoinLive", false,
         false},
        {&KivoHallaLive::StartShare, "/live_room/start_share", "StartShare", false, false},
        {&KivoHallaLive::StopShare, "/live_room/stop_share", "StopShare", false, false},
        {&KivoHallaLive::SetUserInfo, "/live_room/set_user_info", "SetUserInfo", false, false},
    };
    for (const auto& c : cases) {
        fake().Script(c.api, {"{\"code\":0,\"data\":{\"v\":2}}"});
        // The handler is called straight from the test thread, past the router. It returns the
        // sequence number at once, and the answer is recorded under that number later.
        const uint32_t seq = (Live().*c.handler)(c.api, "{\"target\":3}");
        const std::vector<std::string> answers = recorder().AnswersOf(seq, 20000);
        ASSERT_EQ(answers.size(), 1u) << c.api;
        EXPECT_EQ(answers[0], "{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"data\":{\"v\":2}}");
        ReceivedRequest sent = fake().LastTo(c.api);
        EXPECT_EQ(sent.path, c.api);
        EXPECT_EQ(sent.keys.front(), "target") << c.api;
        EXPECT_EQ(sent.Has("nick_name"), c.nick_name) << c.api;
        EXPECT_EQ(sent.Has("request_join_live_list_seq"), c.request_list_seq) << c.api;
        const std::string seq_text = std::to_string(seq);
        // A call leaves two lines: one with the bare name and "seq" for the request, one with the
        // quoted name and "uSeq" for the reply. The separator after the number keeps 12 from
        // matching 123.
        EXPECT_TRUE(log.Contains(std::string(c.log_name) + ", seq: " + seq_text + ", content: "))
            << c.api;
        EXPECT_TRUE(log.Contains("\"" + std::string(c.log_name) + "\", uSeq: " + seq_text + ","))
            << c.api;
        // The router table leads to the same handler.
        Call(c.api, "{}");
        // One request came from the direct call and one from the router. The fake is not reset
        // between rows, so two rows with the same path would break this count.
        EXPECT_EQ(SentTo(c.api).size(), 2u) << c.api;
    }
}

TEST_F(LiveRoomTest, PendingRequestOperationsCarryTheRequestListSeq) {
    EnterAs(1);
    OnMain([] { Live().UpdateRequestJoinLiveListSeq(41, true, true); });
    for (const char* api :
         {"/live_room/cancel_request_join_live", "/live_room/respond_request_join_live"}) {
        // An empty object is enough from the caller: the stored 41 is filled in by the module.
        Call(api, "{}");
        EXPECT_EQ(fake().LastTo(api).Raw("request_join_live_list_seq"), "41") << api;
    }
    // An invitation does not refer to a pending request, and the list number is left out even
    // though the module has one stored.
    Call("/live_room/invite_join_live", "{}");
    EXPECT_FALSE(fake().LastTo("/live_room/invite_join_live").Has("request_join_live_list_seq"));
}

TEST_F(LiveRoomTest, FailuresAreAnsweredWithTheWordError) {
    EnterAs(1);
    const struct {
        std::string entry;
        int code;
    } cases[] = {
        {"{\"code\":17,\"message\":\"busy\"}", 17},
        {"{\"code\":20001,\"message\":\"no\"}", 20001},
        {"{\"raw\":\"<html>\"}", -103},
        {"{\"omit_code\":true}", 0},
    };
    for (const auto& c : cases) {
        fake().Script("/live_room/stop_share", {c.entry});
        const std::string answer = Call("/live_room/stop_share", "");
        KIVO::UTILS::KivoJsonParser json(answer.c_str());
        // The cast turns a missing code into 0, so the reply without a code passes as 0 here,
        // while the text read in ReplyCodesAnswerAndReport tells it apart from a sent 0.
        EXPECT_EQ(static_cast<int>(json["ret"]["code"]), c.code) << c.entry;
        if (c.code != 0) {
            // The service's own "busy" and "no" do not reach the caller.
            EXPECT_EQ(static_cast<std::string>(json["ret"]["message"]), "error") << c.entry;
        }
    }
}

// The live room's own log texts and levels for what a reply carries.
TEST_F(LiveRoomTest, ReplyOutcomesAreLoggedWithTheLiveRoomsTextsAndLevels) {
    // Entered once for the whole table, not per case. A session code ends the current user, so a
    // case placed after the last row would run without one.
    EnterAs(1);
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    const int kInfo = 2;
    const int kError = 4;
    // Each with a line of the large room's form that must not come.
    const struct {
        std::string entry;
        int level;
        // The first text must appear somewhere in the log of this case and the second nowhere. For
        // code 20001 the reply's text follows "!= 0, " directly, where the large room's form would
        // write the code and a bracket.
        std::string line;
        std::string not_line;
    } cases[] = {
        {"{\"code\":0}", kInfo, "receive content: {", "json ret code"},
        {"{\"code\":17,\"message\":\"busy\"}", kInfo, "receive content: {",
         "json ret code != 0,17("},
        {"{\"code\":22}", kInfo, "receive content: {", "json ret code != 0,22("},
        {"{\"code\":10010}", kInfo, "receive content: {", "json ret code != 0,10010("},
        {"{\"code\":10013}", kInfo, "receive content: {", "json ret code != 0,10013("},
        {"{\"code\":20001,\"message\":\"no\"}", kError, "json ret code != 0, {",
         "json ret code != 0,20001("},
        {"{\"raw\":\"<html>\"}", kError, "failed to decrypted", "failed to decrypted :"},
        // A session code: the application-error line alone. Last, as it
        // resets the room service.
        {"{\"code\":13,\"message\":\"m\"}", kError, "json ret code = 13 , receive content: ",
         "json ret code != 0"},
    };
    for (const auto& c : cases) {
        log.Clear();
        fake().Script("/live_room/stop_share", {c.entry});
        uint32_t seq = 0;
        Call("/live_room/stop_share", "", &seq);
        const std::string tag = "\"StopShare\", uSeq: " + std::to_string(seq) + ", net seq: ";
        EXPECT_EQ(log.CountAt(c.level, tag), 1) << c.entry;
        // Together with the two counts around it this pins the reply to a single line: one at the
        // expected level, none at the opposite one, one in all.
        EXPECT_EQ(log.CountAt(c.level == kInfo ? kError : kInfo, tag), 0) << c.entry;
        EXPECT_EQ(log.Count(tag), 1) << c.entry;
        EXPECT_TRUE(log.Contains(c.line)) << c.entry;
        EXPECT_FALSE(log.Contains(c.not_line)) << c.entry;
    }
}

// The key-role change handling asks for a user's information on the main
// task: the request is under way when the call returns.
TEST_F(LiveRoomTest, AnInternalUserInfoCallOnTheMainTaskSendsBeforeItReturns) {
    EnterAs(1);
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    log.Clear();
    uint32_t seq = 0;
    bool under_way = false;
    OnMain([&] {
        // The log is read inside the same main-task function, right after the call. Nothing else
        // queued for that task can run in between, so the line can only be there if the call
        // itself began the request.
        seq = Live().GetUserInfo("/live_room/get_user_info", "{\"target_uid\":5}", false, true,
                                 KIVO::VariantMap());
        under_way = log.Contains("GetUserInfo, seq: " + std::to_string(seq) + ", content: ");
    });
    EXPECT_TRUE(under_way);
    ASSERT_TRUE(WaitForRequests("/live_room/get_user_info", 1));
    // Other handlers called on the main task still only queue their request.
    bool relay_under_way = true;
    // The flag above starts as true, so the EXPECT_FALSE passes only if the function ran and found
    // no line yet.
    uint32_t relay = 0;
    OnMain([&] {
        relay = Live().StartLive("/live_room/start_live", "");
        relay_under_way = log.Contains("StartLive, seq: " + std::to_string(relay) + ", content: ");
    });
    EXPECT_FALSE(relay_under_way);
    // The queued relay is still carried out after the main task is free again, and answered once.
    EXPECT_EQ(recorder().AnswersOf(relay).size(), 1u);
    EXPECT_EQ(fake().LastTo("/live_room/get_user_info").Raw("target_uid"), "5");
    // A router call from another thread is still only queued and answered.
    const std::string answer = Call("/live_room/get_user_info", "{\"target_uid\":6}");
    // No reply is scripted for this path, so the fake's default reply supplies the code 0.
    EXPECT_NE(answer.find("\"code\":0"), std::string::npos) << answer;
}

TEST_F(LiveRoomTest, RefusedParametersAndNamesWithoutHandler) {
    EnterAs(1);
    // Text that does not parse is refused before a body is built: the caller gets -2 and the
    // service hears nothing.
    EXPECT_EQ(Call("/live_room/start_share", "{"),
              "{\"ret\":{\"code\":-2,\"message\":\"invalid params\"}}");
    EXPECT_TRUE(SentTo("/live_room/start_share").empty());
    // JSON that is no object passes the check but builds no body.
    EXPECT_EQ(Call("/live_room/start_share", "[1]"),
              "{\"ret\":{\"code\":-100,\"message\":\"respon lost params\"}}");
    EXPECT_TRUE(SentTo("/live_room/start_share").empty());
    // The module sends these itself; they are not routed.
    const std::string answer = Call("/live_room/get_join_live_list", "");
    // An API name that the router has no handler for gets -2 as well, the same code as unreadable
    // parameters.
    EXPECT_EQ(static_cast<int>(KIVO::UTILS::KivoJsonParser(answer.c_str())["ret"]["code"]), -2);
}

TEST_F(LiveRoomTest, ReplyAfterTheRoomWasLeftIsAnsweredStale) {
    EnterAs(1);
    // The delay of 500 ms leaves a gap between the arrival of the request and its reply, in which
    // the room can be left.
    fake().Script("/live_room/admin_join_live", {"{\"code\":0,\"delay_ms\":500}"});
    const uint32_t seq = Impl().GetRouter()->RouteExecute("/live_room/admin_join_live", "{}");
    // The request has to be at the service before the cache is cleaned. Cleaning earlier would
    // test a request that was still queued, not a late reply.
    ASSERT_TRUE(WaitForRequests("/live_room/admin_join_live", 1));
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    OnMain([] { Live().CleanCache(); });
    // Cleared after the cleaning, so that the count at the end covers just what the late reply
    // writes.
    log.Clear();
    const std::vector<std::string> answers = recorder().AnswersOf(seq, 10000);
    ASSERT_EQ(answers.size(), 1u);
    // The service answered with code 0, but the room it belonged to is gone, so the caller gets
    // -101, the same code as for a lost connection. The call is still answered once and not left
    // open.
    EXPECT_EQ(answers[0], "{\"ret\":{\"code\":-101,\"message\":\"error\"}}");
    // The dropped reply writes nothing of its own.
    EXPECT_EQ(log.Count("uSeq: " + std::to_string(seq) + ","), 0);
}

TEST_F(LiveRoomTest, CurrentUserIsSetOnceAndNotified) {
    auto& log = dc_test::LibraryLogCapture::Install();
    log.Clear();
    OnMain([] { Live().SetCurrentUserInfo(1234, 32, "Ann"); });
    ASSERT_TRUE(recorder().WaitForNotification("/live_room/notify_current_user_info"));
    EXPECT_EQ(Notes("/live_room/notify_current_user_info")[0],
              "{\"data\":{\"nick_name\":\"Ann\",\"role\":32,\"uid\":1234}}");
    // The role is copied to the settings too, where code outside the module reads it. Both places
    // have to agree.
    EXPECT_EQ(Settings()->GetUserRole(), 32);
    // The same uid with another role and name: the kept user wins, no second notification goes out
    // and the role stays 32. Draining first gives a wrongly queued notification the chance to show
    // up.
    OnMain([] { Live().SetCurrentUserInfo(1234, 2, "Bob"); });
    dc_startup::DrainMainTask();
    EXPECT_EQ(Notes("/live_room/notify_current_user_info").size(), 1u);
    int role = 0;
    OnMain([&] { role = Live().CurrentUser()->role(); });
    EXPECT_EQ(role, 32);
    // The room service hears of every call, the refused one as well.
    EXPECT_EQ(log.Count("LiveRoomSetCurrentUser, uid: 1234, role: 32, name: Ann"), 1);
    EXPECT_EQ(log.Count("LiveRoomSetCurrentUser, uid: 1234, role: 2, name: Bob"), 1);
}

TEST_F(LiveRoomTest, LoginStartsHeartbeatAndStatusRequestLogoutCleans) {
    EnterAs(1);
    // The login sends this request on its own. Its "data" is passed on in the notification and its
    // "live_state" is stored in the module, which the read of 3 below confirms.
    fake().Script("/live_room/get_room_info",
                  {"{\"code\":0,\"data\":{\"live_state\":3,\"title\":\"t\"}}"});
    EXPECT_EQ(Call("/live_room/set_login_room", "{\"result\":0}"),
              "{\"ret\":{\"code\":0,\"message\":\"succeed\"}}");
    ASSERT_TRUE(recorder().WaitForNotification("/live_room/notify_live_room_status"));
    EXPECT_EQ(Notes("/live_room/notify_live_room_status")[0],
              "{\"data\":{\"live_state\":3,\"title\":\"t\"}}");
    const ReceivedRequest status = fake().LastTo("/live_room/get_room_info");
    EXPECT_EQ(status.Text("nick_name"), "Ann");
    EXPECT_EQ(status.Text("meeting_id"), "98765");
    int state = 0;
    OnMain([&] { state = Live().LiveState(); });
    EXPECT_EQ(state, 3);
    // Starting the timer is not finished when the call is answered, so the flag is polled and not
    // read once.
    ASSERT_TRUE(Waiter::WaitFor([] { return Live().HeartbeatTimerStarted(); }, 5000));
    // The first heartbeat comes one period after the start; key roles use their path.
    ASSERT_TRUE(WaitForRequests("/live_room/key_role_heartbeat", 1, 10000));
    // Role 1 beats on the key-role path; the audience has a path of its own, which
    // RegainedNetworkSendsHeartbeatAndQuery sees for role 2.
    EXPECT_EQ(fake().LastTo("/live_room/key_role_heartbeat").Text("room_id"), "98765");

    EXPECT_EQ(Call("/live_room/set_logout_room", "{\"result\":0}"),
              "{\"ret\":{\"code\":0,\"message\":\"succeed\"}}");
    // A logout ends the timer and drops the user. A new user can be set only after that, because a
    // kept one is not replaced.
    ASSERT_TRUE(Waiter::WaitFor([] { return !Live().HeartbeatTimerStarted(); }, 5000));
    bool has_user = true;
    OnMain([&] { has_user = Live().CurrentUser() != nullptr; });
    EXPECT_FALSE(has_user);
}

// A login reported before the room's user is known starts no heartbeat.
TEST_F(LiveRoomTest, ALoginWithoutCurrentUserStartsNoHeartbeat) {
    auto& log = dc_test::LibraryLogCapture::Install();
    log.Clear();
    EXPECT_EQ(Call("/live_room/set_login_room", "{\"result\":0}"),
              "{\"ret\":{\"code\":0,\"message\":\"succeed\"}}");
    // The answer alone does not show that the login work is over. The drain lets queued work run
    // before the log and the timer are checked for the absence of a heartbeat.
    dc_startup::DrainMainTask();
    EXPECT_EQ(log.Count("startHeartbeat"), 0);
    EXPECT_FALSE(Live().HeartbeatTimerStarted());
}

TEST_F(LiveRoomTest, FailedLoginOnlyAnswers) {
    EnterAs(1);
    // The "succeed" confirms that the notice was taken, not that the login worked: result 5 gets
    // the same answer as result 0. The difference shows in what follows, neither a timer nor a
    // status request.
    EXPECT_EQ(Call("/live_room/set_login_room", "{\"result\":5}"),
              "{\"ret\":{\"code\":0,\"message\":\"succeed\"}}");
    dc_startup::DrainMainTask();
    EXPECT_FALSE(Live().HeartbeatTimerStarted());
    EXPECT_TRUE(SentTo("/live_room/get_room_info").empty());
}

// Only a network time-out is tried again; a connection closed without an
// answer ends the chain at once.
TEST_F(LiveRoomTest, StatusRequestIsNotRetriedAfterOtherTransportErrors) {
    auto& log = dc_test::LibraryLogCapture::Install();
    log.Clear();
    EnterAs(2);
    fake().Script("/live_room/get_room_info", {"{\"drop\":true}"});
    // The 3 is the number of requests allowed in all. The log prints the error as an unsigned
    // 32-bit number, so -101 appears as 4294967296 - 101 = 4294967195, which is the text waited
    // for below.
    OnMain([] { Live().LiveRoomStatusChange(false, 3); });
    // The transport itself tries six times, each a round trip to the fake on
    // the thread the library's background fetches share: give it the time.
    const bool ended = Waiter::WaitFor(
        [&] { return log.Count("LiveRoomStatusChange, error:4294967195") == 1; }, 30000);
    // Collected for the failure message alone: if the expected end does not come, the module's
    // lines about this chain show how far it got.
    std::string seen;
    for (const std::string& line : log.Lines()) {
        if (line.find("LiveRoomStatusChange") != std::string::npos)
            seen += line + "\n";
    }
    ASSERT_TRUE(ended) << seen;
    dc_startup::DrainMainTask();
    // One request line and no line with a remaining count: the two spare attempts were not used,
    // and the application is told no status.
    EXPECT_EQ(log.Count("LiveRoomStatusChange, seq:"), 1);
    EXPECT_EQ(log.Count(", count:"), 0);
    EXPECT_TRUE(Notes("/live_room/notify_live_room_status").empty());
}

// The room-information refresh is tried again after time-outs, three
// requests in all, whether the module asks for it or the login does.
TEST_F(LiveRoomTest, StatusRequestRetriesNetworkTimeouts) {
    const struct {
        // Names the way the chain is started, for the trace of a failing turn. Both ways must end
        // in the same three requests.
        const char* trigger;
        std::function<void()> start;
    } cases[] = {
        {"status change", [] { OnMain([] { Live().LiveRoomStatusChange(false, 3); }); }},
        {"login", [this] { Call("/live_room/set_login_room", "{\"result\":0}"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger);
        auto& log = dc_test::LibraryLogCapture::Install();
        log.Clear();
        EnterAs(2);
        auto settings = Settings();
        // A closed port fails the transfer the way a lost network does.
        settings->SetHostConfig(0, "http://127.0.0.1:9/", "", "", "http://127.0.0.1");
        c.start();
        // Three requests of six transport attempts each: give them the time.
        const bool ended = Waiter::WaitFor(
            [&] { return log.Count("LiveRoomStatusChange, error:4294967194, count:0") == 1; },
            30000);
        // The fake's address is put back before the outcome is asserted, because a failed ASSERT
        // leaves the test at once and later tests would otherwise keep talking to the closed port.
        const std::string host = "http://127.0.0.1:" + std::to_string(fake().port()) + "/";
        settings->SetHostConfig(0, host, host + "check_update", host, "http://127.0.0.1");
        // The login turn also starts the heartbeat. It is stopped here so that no beats run into
        // the next turn or the checks below.
        OnMain([] { Live().StopHeartbeat(); });
        ASSERT_TRUE(ended);
        dc_startup::DrainMainTask();
        EXPECT_EQ(log.Count("LiveRoomStatusChange, seq:"), 3);
        // The count is what remains after the failure: the first of three requests logs 2, the
        // second 1, the third 0, and 0 ends the chain. The error is -102 as an unsigned number,
        // 4294967296 - 102 = 4294967194.
        for (int count : {2, 1, 0}) {
            EXPECT_EQ(
                log.Count("LiveRoomStatusChange, error:4294967194, count:" + std::to_string(count)),
                1)
                << count;
        }
    }
}

// The state is stored and said in a line; cleaning the cache forgets it
// with the user, the counts and every list.
TEST_F(LiveRoomTest, SetLiveStateStoresTheStateAndCleaningForgetsTheRoom) {
    auto& log = dc_test::LibraryLogCapture::Install();
    log.Clear();
    EXPECT_EQ(Call("/live_room/set_live_state", "{\"live_state\":4}"),
              "{\"ret\":{\"code\":0,\"message\":\"succeed\"}}");
    // The caller's text is logged as it was given, after the fixed words.
    EXPECT_EQ(log.Count("LiveStateChange {\"live_state\":4}"), 1);
    int state = 0;
    OnMain([&] { state = Live().LiveState(); });
    EXPECT_EQ(state, 4);

    EnterAs(1);
    // The raised hand belongs to user 6 and the guest is user 5 on purpose of the check: making a
    // user a guest takes that user's hand down, so with one user for both the hand list would be
    // empty again.
    Call("/live_room/set_raised_hand_list", "{\"delta\":1,\"target_uid\":6,\"target_name\":\"Cy\"}");
    Call("/live_room/set_guest_added", "{\"target_uid\":5,\"target_name\":\"Bo\"}");
    size_t key_roles = 0, hands = 0;
    OnMain([&] {
        key_roles = Live().KeyRoleList().size();
        hands = Live().RaiseHandList().size();
    });
    // Without members to begin with, the empty lists after the cleaning would prove nothing.
    ASSERT_GT(key_roles, 0u);
    ASSERT_GT(hands, 0u);
    OnMain([] { Live().CleanCache(); });
    OnMain([&] {
        // The state falls back to 1, not 0, so a comparison with 0 does not detect a cleaned room.
        EXPECT_EQ(Live().LiveState(), 1);
        EXPECT_EQ(Live().CurrentUser(), nullptr);
        EXPECT_EQ(Live().OnlineCount(), 0u);
        EXPECT_TRUE(Live().KeyRoleList().empty());
        EXPECT_TRUE(Live().RaiseHandList().empty());
        EXPECT_TRUE(Live().JoinLiveList().empty());
        EXPECT_TRUE(Live().RequestJoinLiveList().empty());
        EXPECT_EQ(Live().KeyRoleListSeq(), 0u);
        EXPECT_EQ(Live().RaisedHandListSeq(), 0u);
        EXPECT_TRUE(Live().HeartbeatNeverStarted());
    });
}

TEST_F(LiveRoomTest, HeartbeatReplySetsPeriodCountAndSeqs) {
    EnterAs(1);
    // This is the form a reply has after the library has read it, with the code inside "ret",
    // since it is handed to the reply handler directly and does not come over the transport.
    const std::string reply =
        "{\"ret\":{\"code\":0},\"data\":{\"interval\":5,\"online_count\":7,"
        "\"key_role_list_seq\":0,\"raised_hand_list_seq\":3,\"join_live_list_seq\":4,"
        "\"request_join_live_list_seq\":6}}";
    // The arguments are the transport error, the reply text and the role the beat was sent for.
    // The same reply is given twice, and the single notification below shows that the online count
    // is told only when it changes.
    OnMain([&] { Live().OnUserHeartbeatDetection(0, reply, 1); });
    OnMain([&] { Live().OnUserHeartbeatDetection(0, reply, 1); });
    EXPECT_EQ(Notes("/live_room/notify_live_user_count"),
              std::vector<std::string>{"{\"data\":{\"online_count\":7}}"});
    uint32_t next = 0, raised = 0, join = 0, request = 0;
    uint64_t last = 0;
    OnMain([&] {
        next = Live().NextHeartbeatInterval();
        raised = Live().RaisedHandListSeq();
        join = Live().JoinLiveListSeq();
        request = Live().RequestJoinLiveListSeq();
        last = Live().LastHeartbeatTime();
    });
    // The service gives the interval in seconds and the module keeps milliseconds: 5 becomes 5000.
    EXPECT_EQ(next, 5000u);
    EXPECT_EQ(raised, 3u);
    EXPECT_EQ(join, 4u);
    EXPECT_EQ(request, 6u);
    EXPECT_NE(last, 0u);
    // While the key roles stay, a join or request number one higher fetches
    // its list again.
    ASSERT_TRUE(WaitForRequests("/live_room/get_join_live_list", 1));
    ASSERT_TRUE(WaitForRequests("/live_room/get_request_join_live_list", 1));
    const std::string higher =
        "{\"ret\":{\"code\":0},\"data\":{\"interval\":5,\"online_count\":7,"
        "\"key_role_list_seq\":0,\"raised_hand_list_seq\":3,\"join_live_list_seq\":5,"
        "\"request_join_live_list_seq\":7}}";
    // The numbers go from 4 to 5 and from 6 to 7. Being newer is enough for a fetch here; a missed
    // number in between is not needed. The wait below is for 2 because the fake counts since the
    // start of the test.
    OnMain([&] { Live().OnUserHeartbeatDetection(0, higher, 1); });
    EXPECT_TRUE(WaitForRequests("/live_room/get_join_live_list", 2));
    EXPECT_TRUE(WaitForRequests("/live_room/get_request_join_live_list", 2));

    // The guest role does not read the raised-hand and request numbers.
    OnMain([] { Live().CleanCache(); });
    // The role is taken from the argument, not from a current user, which the cleaning has just
    // removed. Cleaning also set the stored numbers to 0, so the zeros below mean the guest's
    // reply was not read for them.
    OnMain([&] { Live().OnUserHeartbeatDetection(0, reply, 8); });
    OnMain([&] {
        raised = Live().RaisedHandListSeq();
        request = Live().RequestJoinLiveListSeq();
        join = Live().JoinLiveListSeq();
    });
    EXPECT_EQ(raised, 0u);
    EXPECT_EQ(request, 0u);
    EXPECT_EQ(join, 4u);
    // A zero period keeps the last one.
    OnMain([] {
        Live().OnUserHeartbeatDetection(0, "{\"ret\":{\"code\":0},\"data\":{\"interval\":0}}", 1);
    });
    OnMain([&] { next = Live().NextHeartbeatInterval(); });
    EXPECT_EQ(next, 5000u);
    // Puts the period back to 3000 ms. The module is shared with the other tests, and
    // ThreeLateHeartbeatsTakeTheUserOffline calculates with that period.
    OnMain([] {
        Live().OnUserHeartbeatDetection(0, "{\"ret\":{\"code\":0},\"data\":{\"interval\":3}}", 1);
    });
}

TEST_F(LiveRoomTest, ThreeLateHeartbeatsTakeTheUserOffline) {
    EnterAs(2);
    // Code 9 is a failure, but no time-out, so the status request is not repeated. That keeps the
    // count of three below equal to the three late beats.
    fake().Script("/live_room/get_room_info", {"{\"code\":9}"});
    const uint64_t now = static_cast<uint64_t>(time(nullptr));
    // Period 3000 ms: 6 s after the last good reply is in time, 10 s is late.
    OnMain([&] {
        // A beat that failed with -101 does no harm by itself: what decides is the time since the
        // last good one, and 6 s is still in time.
        Live().SetLastHeartbeatTime(now - 6);
        Live().OnUserHeartbeatDetection(-101, "", 2);
    });
    dc_startup::DrainMainTask();
    EXPECT_TRUE(SentTo("/live_room/get_room_info").empty());
    for (int i = 0; i < 3; ++i) {
        OnMain([&] {
            // The time is set back before each beat so that all three are judged late. The reply
            // itself is good, which shows that lateness counts even when the service answers.
            Live().SetLastHeartbeatTime(now - 10);
            Live().OnUserHeartbeatDetection(0, "{\"ret\":{\"code\":0}}", 2);
        });
    }
    ASSERT_TRUE(recorder().WaitForNotification("/live_room/notify_user_offline"));
    // Three late beats give one notification with an empty text, not one per beat. The request for
    // the room's information does go out for each of them.
    EXPECT_EQ(Notes("/live_room/notify_user_offline"), std::vector<std::string>{""});
    ASSERT_TRUE(WaitForRequests("/live_room/get_room_info", 3));
    // A late good reply does not count as good.
    uint64_t last = 0;
    OnMain([&] { last = Live().LastHeartbeatTime(); });
    // Had the late reply been stored as good, the time would be close to now, and the next beat
    // would have started the count from a healthy state.
    EXPECT_EQ(last, now - 10);
}

TEST_F(LiveRoomTest, RegainedNetworkSendsHeartbeatAndQuery) {
    EnterAs(2);
    // Two replies served in order: the first regain gets a running live, the second gets data
    // without "live_info".
    fake().Script("/meeting/query_status",
                  {"{\"code\":0,\"data\":{\"live_info\":{\"live_state\":2,\"cid\":9,"
                   "\"host_uid\":77,\"live_start_time\":100,\"live_duration\":5,"
                   "\"attendee_count\":3}}}",
                   "{\"code\":0,\"data\":{}}"});
    // Type 0 is no network. Losing it, and being told so twice, sends nothing; the work begins
    // when a non-zero type follows a 0.
    OnMain([] { Live().SetNetworkTypeChange(0); });
    OnMain([] { Live().SetNetworkTypeChange(0); });
    dc_startup::DrainMainTask();
    EXPECT_TRUE(fake().Received().empty());

    OnMain([] { Live().SetNetworkTypeChange(2); });
    ASSERT_TRUE(recorder().WaitForNotification("/live_room/notify_live_state"));
    // The module rearranges the reply: "live_state" moves out of "live_info" to stand beside it,
    // the members are in key order, and "host_nick_name" is there with empty text although the
    // reply did not have it.
    EXPECT_EQ(Notes("/live_room/notify_live_state")[0],
              "{\"data\":{\"live_info\":{\"attendee_count\":3,\"cid\":9,\"host_nick_name\":\"\","
              "\"host_uid\":77,\"live_duration\":5,\"live_start_time\":100},\"live_state\":2}}");
    // The regained network sends a heartbeat at once, without a started timer; role 2 uses the
    // audience path.
    ASSERT_TRUE(WaitForRequests("/live_room/audience_heartbeat", 1));
    const ReceivedRequest query = fake().LastTo("/meeting/query_status");
    EXPECT_EQ(query.Text("room_id"), "98765");
    // This request is built differently from the relays, which carry the same id as "meeting_id"
    // as well.
    EXPECT_FALSE(query.Has("meeting_id"));
    EXPECT_EQ(query.Value("common_data")["seq"].GetContent(), "0");

    // One network to another sends nothing; the next regain without live_info
    // notifies the empty text.
    OnMain([] { Live().SetNetworkTypeChange(1); });
    // The type went from 2 to 1, both connected. The drain comes before the count so that a
    // wrongly sent second query would be included.
    dc_startup::DrainMainTask();
    EXPECT_EQ(SentTo("/meeting/query_status").size(), 1u);
    OnMain([] { Live().SetNetworkTypeChange(0); });
    OnMain([] { Live().SetNetworkTypeChange(1); });
    ASSERT_TRUE(recorder().WaitForNotification("/live_room/notify_live_state", 2));
    EXPECT_EQ(Notes("/live_room/notify_live_state")[1], "");
}

TEST_F(LiveRoomTest, WithoutCurrentUserRegainedNetworkOnlyStoresTheType) {
    OnMain([] { Live().SetNetworkTypeChange(0); });
    OnMain([] { Live().SetNetworkTypeChange(1); });
    dc_startup::DrainMainTask();
    EXPECT_TRUE(fake().Received().empty());
    // Starts at a value that is no network type used here, so the 1 below must have come from the
    // module.
    int type = -1;
    OnMain([&] { type = Live().NetworkType(); });
    EXPECT_EQ(type, 1);
}

// A reset of the room service also stops a running heartbeat.
TEST_F(LiveRoomTest, AResetAfterTheLoginStopsTheHeartbeat) {
    EnterAs(1);
    // The login's own start, without its status request and list fetches.
    OnMain([] { Live().StartHeartbeat(); });
    // The timer has to be running before the reset is sent. Otherwise the wait at the end could
    // succeed just because the start had not happened yet.
    ASSERT_TRUE(Waiter::WaitFor([] { return Live().HeartbeatTimerStarted(); }, 10000));
    KIVO::RoomModuleReset(KIVO::RoomModule::Live);
    EXPECT_TRUE(Waiter::WaitFor([] { return !Live().HeartbeatTimerStarted(); }, 10000));
}

TEST_F(LiveRoomTest, RoomServiceResetReachesTheModule) {
    EnterAs(1);
    KIVO::RoomModuleReset(KIVO::RoomModule::Live);
    // The reset is requested from the test thread and carried out on the main task, so that task
    // is drained before the user is looked up.
    dc_startup::DrainMainTask();
    bool has_user = true;
    OnMain([&] { has_user = Live().CurrentUser() != nullptr; });
    EXPECT_FALSE(has_user);
}

TEST_F(LiveRoomTest, ListSeqDecidesWhenToFetch) {
    EnterAs(1);
    const struct {
        // "stored" is the number the module holds and "given" the one that arrives. With
        // when_newer a higher number fetches, 5 to 6. With on_gap the direct successor does not,
        // while a jump (5 to 7), or a step back (7 to 5), does; an equal number is no gap. With
        // neither flag, 5 to 9 is just stored.
        uint32_t stored, given;
        bool when_newer, on_gap, fetch;
    } cases[] = {
        {5, 6, true, false, true},   {6, 5, true, false, false}, {5, 6, false, true, false},
        {5, 7, false, true, true},   {7, 5, false, true, true},  {5, 5, false, true, false},
        {5, 9, false, false, false},
    };
    for (const auto& c : cases) {
        bool fetched = false;
        uint32_t stored = 0;
        OnMain([&] {
            // Sets the starting number with both flags off, so that this step cannot fetch
            // anything itself.
            Live().UpdateJoinLiveListSeq(c.stored, false, false);
            fetched = Live().UpdateJoinLiveListSeq(c.given, c.when_newer, c.on_gap);
            stored = Live().JoinLiveListSeq();
        });
        EXPECT_EQ(fetched, c.fetch) << c.stored << "->" << c.given;
        // The new number is kept in each case, even a lower one and even when nothing is fetched:
        // the flags decide about the fetch alone.
        EXPECT_EQ(stored, c.given) << c.stored << "->" << c.given;
    }
}

TEST_F(LiveRoomTest, KeyRoleFetchMergesAndNotifiesChanges) {
    EnterAs(1);
    // The first list names Bo, the local user with role 32 and an entry with uid 0. The second
    // leaves the local user out and turns Bo's camera to 2, so one fetch has to produce both a
    // removal and a status change.
    fake().Script(
        "/live_room/get_key_role_list",
        {"{\"code\":0,\"data\":{\"seq\":9,\"key_role_list\":[{\"uid\":5,\"nick_name\":\"Bo\","
         "\"role\":1},{\"uid\":1234,\"nick_name\":\"Ann\",\"role\":32},{\"uid\":0}]}}",
         "{\"code\":0,\"data\":{\"seq\":10,\"key_role_list\":[{\"uid\":5,\"nick_name\":\"Bo\","
         "\"role\":1,\"camera\":2}]}}"});
    const std::string answer = Call("/live_room/get_key_role_list", "");
    EXPECT_NE(answer.find("\"seq\":9"), std::string::npos) << answer;
    ASSERT_TRUE(recorder().WaitForNotification("/live_room/notify_key_role_list"));
    const std::string added = Notes("/live_room/notify_key_role_list")[0];
    EXPECT_NE(added.find("\"type\":1"), std::string::npos) << added;
    EXPECT_NE(added.find("\"target_uid\":5"), std::string::npos) << added;
    EXPECT_NE(added.find("\"target_uid\":1234"), std::string::npos) << added;
    uint32_t seq = 0;
    size_t size = 0;
    OnMain([&] {
        seq = Live().KeyRoleListSeq();
        size = Live().KeyRoleList().size();
    });
    EXPECT_EQ(seq, 9u);
    // Two, not three: the entry with uid 0 is skipped.
    EXPECT_EQ(size, 2u);
    // The user entered with role 1, and the list says 32. The list's word is taken over for the
    // local user and written to the settings as well.
    EXPECT_EQ(Settings()->GetUserRole(), 32);

    // The local user left the list: back to the audience; Bo's camera changed.
    Call("/live_room/get_key_role_list", "");
    ASSERT_TRUE(recorder().WaitForNotification("/live_room/notify_key_role_list", 2));
    // Type 2 marks a removal, where type 1 above marked an addition. Members that merely changed
    // are told through the separate status notification.
    const std::string removed = Notes("/live_room/notify_key_role_list")[1];
    EXPECT_NE(removed.find("\"type\":2"), std::string::npos) << removed;
    EXPECT_NE(removed.find("\"target_uid\":1234"), std::string::npos) << removed;
    ASSERT_TRUE(recorder().WaitForNotification("/live_room/notify_key_role_status"));
    EXPECT_NE(Notes("/live_room/notify_key_role_status")[0].find("\"camera\":2"),
              std::string::npos);
    EXPECT_EQ(Settings()->GetUserRole(), 2);
}

// The application's own key-role call fetches that list only: the follow-up
// fetches belong to the module's sequence checks.
TEST_F(LiveRoomTest, TheRoutersKeyRoleCallFetchesNoOtherList) {
    auto& log = dc_test::LibraryLogCapture::Install();
    EnterAs(1);
    fake().Script("/live_room/get_key_role_list",
                  {"{\"code\":0,\"data\":{\"seq\":3,\"key_role_list\":[]}}"});
    log.Clear();
    Call("/live_room/get_key_role_list", "");
    dc_startup::DrainMainTask();
    // Follow-up fetches name their origin in the log, so this text would show one that was begun
    // even if its request had not reached the service yet.
    EXPECT_EQ(log.Count("from GetKeyRoleList"), 0);
    EXPECT_TRUE(SentTo("/live_room/get_join_live_list").empty());
    EXPECT_TRUE(SentTo("/live_room/get_request_join_live_list").empty());

    // The other lists' calls fetch their own list alone as well.
    using Fetch = uint32_t (KivoHallaLive::*)(const std::string&, const std::string&, bool);
    const struct {
        const char* api;
        Fetch fetch;
    } fetches[] = {{"/live_room/get_raised_hand_list", &KivoHallaLive::GetRaisedHandList},
                   {"/live_room/get_join_live_list", &KivoHallaLive::GetJoinLiveList},
                   {"/live_room/get_request_join_live_list", &KivoHallaLive::GetRequestJoinLiveList}};
    // The inner loop goes through the same three names for each fetch, to see the fetched list
    // once and the other two not at all.
    const char* lists[] = {fetches[0].api, fetches[1].api, fetches[2].api};
    for (const auto& f : fetches) {
        const char* api = f.api;
        // The fake is emptied for each list so that the counts below start from zero.
        ASSERT_TRUE(fake().Reset());
        uint32_t seq = 0;
        // The last argument asks for the answer to be delivered under the returned number. Other
        // tests pass false and wait for a notification or a request instead.
        OnMain([&] { seq = (Live().*f.fetch)(api, "", true); });
        // Follow-up fetches would leave with the answer.
        ASSERT_EQ(recorder().AnswersOf(seq).size(), 1u) << api;
        dc_startup::DrainMainTask();
        for (const char* other : lists)
            EXPECT_EQ(SentTo(other).size(), std::string(other) == api ? 1u : 0u) << api << " " << other;
        EXPECT_TRUE(SentTo("/live_room/get_key_role_list").empty()) << api;
    }
}

TEST_F(LiveRoomTest, KeyRoleFetchFollowUpsRunAfterAFailure) {
    EnterAs(1);
    fake().Script("/live_room/get_key_role_list", {"{\"code\":30}"});
    // The last two arguments ask for the join-live and the join-request list afterwards. The reply
    // is a failure with code 30, and both are fetched all the same, so a failed key-role fetch
    // does not leave the other lists outdated.
    OnMain([] { Live().GetKeyRoleList("/live_room/get_key_role_list", "", false, true, true); });
    ASSERT_TRUE(WaitForRequests("/live_room/get_join_live_list", 1));
    ASSERT_TRUE(WaitForRequests("/live_room/get_request_join_live_list", 1));
    dc_startup::DrainMainTask();
    EXPECT_TRUE(Notes("/live_room/notify_key_role_list").empty());
}

TEST_F(LiveRoomTest, RequestListSharesKeyRoleRecords) {
    EnterAs(1);
    fake().Script("/live_room/get_key_role_list",
                  {"{\"code\":0,\"data\":{\"seq\":3,\"key_role_list\":[{\"uid\":5,"
                   "\"nick_name\":\"Bo\",\"role\":1}]}}"});
    // This list holds bare user ids, not objects, so names and roles have to come from records the
    // module has or makes.
    fake().Script("/live_room/get_request_join_live_list",
                  {"{\"code\":0,\"data\":{\"seq\":4,\"request_join_live_list\":[5,77]}}"});
    // The key roles are fetched first, so that a record for user 5 exists when the request list
    // refers to it.
    Call("/live_room/get_key_role_list", "");
    OnMain(
        [] { Live().GetRequestJoinLiveList("/live_room/get_request_join_live_list", "", false); });
    ASSERT_TRUE(recorder().WaitForNotification("/live_room/notify_request_join_live_list"));
    const std::string added = Notes("/live_room/notify_request_join_live_list")[0];
    EXPECT_NE(added.find("\"target_name\":\"Bo\""), std::string::npos) << added;
    EXPECT_NE(added.find("\"target_uid\":77"), std::string::npos) << added;
    bool shared = false;
    size_t key_roles = 0;
    OnMain([&] {
        // The lists hold pointers, and this compares the pointers, not the contents: a change made
        // through one list is seen in the other.
        shared = Live().KeyRoleList().at(5) == Live().RequestJoinLiveList().at(5);
        key_roles = Live().KeyRoleList().size();
    });
    EXPECT_TRUE(shared);
    // The key-role reply named user 5 alone. The second record is user 77, which came in with the
    // request list.
    EXPECT_EQ(key_roles, 2u);
}

// The whole answer to the notices the gateway feeds in: it has no "data", since their results are
// told by notification.
const char kSucceed[] = "{\"ret\":{\"code\":0,\"message\":\"succeed\"}}";

TEST_F(LiveRoomTest, RaisedHandChangesAndOwnHandDown) {
    EnterAs(2);
    EXPECT_EQ(Call("/live_room/set_raised_hand_list",
                   "{\"delta\":1,\"type\":3,\"uid\":1,\"nick_name\":\"T\",\"target_uid\":1234,"
                   "\"target_name\":\"Ann\",\"raise_hand_time\":50,\"raised_hand_list_seq\":1}"),
              kSucceed);
    // The notice's "delta" 1 becomes the notification's "type" 1 for an addition, and the notice's
    // "type" 3 becomes the entry's "reason" 3. The names do not match across the two forms, which
    // is easy to confuse when either is changed.
    ASSERT_EQ(Notes("/live_room/notify_raised_hand_list").size(), 1u);
    EXPECT_EQ(Notes("/live_room/notify_raised_hand_list")[0],
              "{\"data\":{\"raised_hand_list\":[{\"nick_name\":\"T\",\"raise_hand_time\":50,"
              "\"reason\":3,\"target_name\":\"Ann\",\"target_uid\":1234,\"uid\":1}],\"type\":1}}");
    // The audience's own hand going down is told apart.
    EXPECT_EQ(Call("/live_room/set_raised_hand_list",
                   "{\"delta\":2,\"uid\":1,\"nick_name\":\"T\",\"target_uid\":1234}"),
              kSucceed);
    // Target 1234 is the local user and the role is audience, so this removal goes to a
    // notification of its own that names just who did it. The list notification stays at one.
    EXPECT_EQ(Notes("/live_room/notify_hand_down"),
              std::vector<std::string>{"{\"data\":{\"nick_name\":\"T\",\"uid\":1}}"});
    EXPECT_EQ(Notes("/live_room/notify_raised_hand_list").size(), 1u);
    // Starts at 1 so that the 0 below has to come from the module.
    size_t hands = 1;
    OnMain([&] { hands = Live().RaiseHandList().size(); });
    EXPECT_EQ(hands, 0u);
}

TEST_F(LiveRoomTest, AddedGuestLeavesHandsAndBecomesKeyRole) {
    EnterAs(1);
    Call("/live_room/set_raised_hand_list",
         "{\"delta\":1,\"target_uid\":5,\"target_name\":\"Bo\"}");
    // Drops the notification of the raised hand, so that the comparison below sees the removal
    // alone.
    recorder().Clear();
    EXPECT_EQ(Call("/live_room/set_guest_added",
                   "{\"target_uid\":5,\"target_name\":\"Bo\",\"upgrade_to_guest_time\":70}"),
              kSucceed);
    // Making user 5 a guest takes the hand down as a side effect and announces it as type 2. The
    // entry has no actor because the notice named none.
    EXPECT_EQ(Notes("/live_room/notify_raised_hand_list"),
              std::vector<std::string>{
                  "{\"data\":{\"raised_hand_list\":[{\"target_name\":\"Bo\",\"target_uid\":5}],"
                  "\"type\":2}}"});
    const std::vector<std::string> added = Notes("/live_room/notify_key_role_list");
    ASSERT_EQ(added.size(), 1u);
    // The notice gave neither a reason nor a role: 101 and the guest role 8 are filled in by the
    // module.
    EXPECT_NE(added[0].find("\"reason\":101"), std::string::npos) << added[0];
    EXPECT_NE(added[0].find("\"role\":8"), std::string::npos) << added[0];
    EXPECT_NE(added[0].find("\"upgrade_to_guest_time\":70"), std::string::npos) << added[0];

    // The guest's notice carries the lists' numbers: only a gap fetches.
    Call("/live_room/set_guest_added",
         "{\"target_uid\":7,\"target_name\":\"Di\",\"key_role_list_seq\":1,\"raise_hand_list_seq\":1}");
    Call("/live_room/set_guest_added",
         "{\"target_uid\":8,\"target_name\":\"Ed\",\"key_role_list_seq\":3,\"raise_hand_list_seq\":3}");
    // The stored numbers were 0. The notice for user 7 brings 1, the direct successor, and fetches
    // nothing; the one for user 8 brings 3, so 2 was missed and each list is fetched once.
    ASSERT_TRUE(WaitForRequests("/live_room/get_key_role_list", 1));
    ASSERT_TRUE(WaitForRequests("/live_room/get_raised_hand_list", 1));
    EXPECT_EQ(SentTo("/live_room/get_key_role_list").size(), 1u);
    EXPECT_EQ(SentTo("/live_room/get_raised_hand_list").size(), 1u);
}

TEST_F(LiveRoomTest, JoinLiveChangeGivesANewMemberItsRole) {
    EnterAs(1);
    EXPECT_EQ(Call("/live_room/set_join_live_list",
                   "{\"delta\":1,\"type\":2,\"target_uid\":5,\"target_name\":\"Bo\",\"camera\":2,"
                   "\"join_live_time\":80}"),
              kSucceed);
    const std::vector<std::string> notes = Notes("/live_room/notify_join_live_list");
    ASSERT_EQ(notes.size(), 1u);
    // The notice has no role, and user 5 was unknown: the module makes the record with role 32 and
    // live state 2, and takes the joining time from the notice.
    EXPECT_NE(notes[0].find("\"role\":32"), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find("\"join_live_state\":2"), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find("\"join_live_time\":80"), std::string::npos) << notes[0];
    bool shared = false;
    OnMain([&] { shared = Live().KeyRoleList().at(5) == Live().JoinLiveList().at(5); });
    EXPECT_TRUE(shared);
    // Removing user 6, who is not on the live, is answered as a success but tells the application
    // nothing.
    EXPECT_EQ(Call("/live_room/set_join_live_list", "{\"delta\":2,\"target_uid\":6}"), kSucceed);
    EXPECT_EQ(Notes("/live_room/notify_join_live_list").size(), 1u);
}

TEST_F(LiveRoomTest, AudienceJoinLiveBroadcast) {
    EnterAs(2);
    // The user is nested here, with "uid" and "nick_name", where the other list notices use
    // "target_uid" and "target_name" at the top level.
    const std::string user = "\"user\":{\"uid\":5,\"nick_name\":\"Bo\",\"role\":2}";
    EXPECT_EQ(Call("/live_room/set_join_live_list_audience", "{\"type\":1," + user + "}"),
              kSucceed);
    EXPECT_EQ(Call("/live_room/set_join_live_list_audience", "{\"type\":2," + user + "}"),
              kSucceed);
    const std::vector<std::string> notes = Notes("/live_room/notify_join_live_list");
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(notes[0].find("\"type\":1"), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find("\"join_live_state\":2"), std::string::npos) << notes[0];
    EXPECT_NE(notes[1].find("\"type\":2"), std::string::npos) << notes[1];
    // A zero user ID changes nothing but is still answered.
    EXPECT_EQ(Call("/live_room/set_join_live_list_audience", "{\"type\":1,\"user\":{}}"), kSucceed);
    // Key roles learn of the live through their own lists.
    OnMain([] { Live().CleanCache(); });
    // The cache was cleaned just before, since the audience user would otherwise stay and this
    // entry in role 1 would have no effect.
    EnterAs(1);
    EXPECT_EQ(Call("/live_room/set_join_live_list_audience", "{\"type\":1," + user + "}"),
              kSucceed);
    EXPECT_TRUE(Notes("/live_room/notify_join_live_list").empty());
}

TEST_F(LiveRoomTest, AgreedRequestMovesTheMemberToTheLive) {
    EnterAs(1);
    Call("/live_room/set_request_join_live_list",
         "{\"delta\":1,\"target_uid\":5,\"target_name\":\"Bo\",\"request_join_live_list_seq\":1}");
    recorder().Clear();
    // One notice does two list changes: the member leaves the requests and joins the live. The
    // request number goes from 1 to 2 and the join number from 0 to 1, each by one, so there is no
    // gap to close with a fetch.
    EXPECT_EQ(Call("/live_room/set_agree_request_join_live",
                   "{\"target_uid\":5,\"uid\":1,\"nick_name\":\"Admin\",\"mic\":2,"
                   "\"join_live_list_seq\":1,\"request_join_live_list_seq\":2}"),
              kSucceed);
    ASSERT_EQ(Notes("/live_room/notify_request_join_live_list").size(), 1u);
    EXPECT_NE(Notes("/live_room/notify_request_join_live_list")[0].find("\"type\":2"),
              std::string::npos);
    ASSERT_EQ(Notes("/live_room/notify_join_live_list").size(), 1u);
    const std::vector<std::string> agreed = Notes("/live_room/notify_respond_request_join_live");
    ASSERT_EQ(agreed.size(), 1u);
    EXPECT_NE(agreed[0].find("\"nick_name\":\"Admin\""), std::string::npos) << agreed[0];
    EXPECT_NE(agreed[0].find("\"mic\":2"), std::string::npos) << agreed[0];
    EXPECT_EQ(Call("/live_room/set_key_role_status", "{\"uid\":99}"), kSucceed);
    // User 99 is in no list, yet the status is passed on to the application.
    EXPECT_TRUE(Notes("/live_room/notify_key_role_status").size() == 1u);
    size_t requests = 1;
    OnMain([&] { requests = Live().RequestJoinLiveList().count(5); });
    EXPECT_EQ(requests, 0u);
    // A status change renames the kept record: later reads see the new name.
    EXPECT_EQ(Call("/live_room/set_key_role_status", "{\"uid\":5,\"nick_name\":\"Bob\"}"), kSucceed);
    const std::string info = Call("/live_room/get_user_info", "{\"target_uid\":5}");
    EXPECT_NE(info.find("\"nick_name\":\"Bob\""), std::string::npos) << info;
    // The reply with the new name came from the module's record: user 5 is listed, so the service
    // is not asked.
    EXPECT_TRUE(SentTo("/live_room/get_user_info").empty());
}

TEST_F(LiveRoomTest, RoomModeNoticeAndPermissionPaths) {
    // The space after the colon is there to be found again in the notification: the caller's text
    // is put into it as it stands, not parsed and written anew. No user has been entered, so the
    // notice does not depend on one.
    EXPECT_EQ(Call("/live_room/noti_room_mode", "{\"mode\": 2}"), kSucceed);
    EXPECT_EQ(Notes("/live_room/notify_room_mode"),
              std::vector<std::string>{"{\"data\":{\"mode\": 2}}"});
    EXPECT_EQ(Call("/live_room/noti_room_mode", "{"),
              "{\"ret\":{\"code\":-2,\"message\":\"invalid params\"}}");
    // Still one: the text that does not parse is refused before it is passed on.
    EXPECT_EQ(Notes("/live_room/notify_room_mode").size(), 1u);

    EnterAs(1);
    for (const char* api : {"/live_room/enable_chat", "/live_room/disable_chat",
                            "/live_room/enable_raise_hand", "/live_room/disable_raise_hand"}) {
        Call(api, "{\"target\":1}");
        EXPECT_EQ(fake().LastTo(api).Raw("target"), "1") << api;
    }
    // The share module's room-mode operation enters here.
    uint32_t seq = 0;
    // Called as a method on the main task, not through the router, but the request gets the same
    // room fields and is answered under the returned number.
    OnMain([&] { seq = Live().SetRoomMode("/live_room/set_room_mode", "{\"room_mode\":3}"); });
    ASSERT_EQ(recorder().AnswersOf(seq).size(), 1u);
    const ReceivedRequest sent = fake().LastTo("/live_room/set_room_mode");
    EXPECT_EQ(sent.Raw("room_mode"), "3");
    EXPECT_EQ(sent.Text("nick_name"), "Ann");
}

TEST_F(LiveRoomTest, UserInfoOfAListedKeyRoleNeedsNoRequest) {
    EnterAs(1);
    Call("/live_room/set_guest_added", "{\"target_uid\":5,\"target_name\":\"Bo\"}");
    const std::string answer = Call("/live_room/get_user_info", "{\"target_uid\":5}");
    // A locally built answer is in key order, with "data" before "ret", while a relayed one starts
    // with "ret". The values the notice did not give are defaults: 1 for camera, mic and share, 0
    // for the live state and the guest time.
    EXPECT_EQ(answer,
              "{\"data\":{\"camera\":1,\"enable_share\":1,\"join_live_state\":0,\"mic\":1,"
              "\"nick_name\":\"Bo\",\"role\":8,\"uid\":5,\"upgrade_to_guest_time\":0},"
              "\"ret\":{\"code\":0,\"message\":\"succeed\"}}");
    EXPECT_TRUE(SentTo("/live_room/get_user_info").empty());
}

TEST_F(LiveRoomTest, NewKeyRoleIsLearntFromTheService) {
    EnterAs(1);
    // The gateway's notice names just the uid of the new member. Name and role have to be asked
    // for, so the notification can come only after this reply.
    fake().Script("/live_room/get_user_info",
                  {"{\"code\":0,\"data\":{\"uid\":5,\"nick_name\":\"Bo\",\"role\":32}}"});
    EXPECT_EQ(Call("/live_room/set_key_role_list",
                   "{\"delta\":1,\"type\":7,\"uid\":1,\"nick_name\":\"Admin\",\"target_uid\":5}"),
              kSucceed);
    ASSERT_TRUE(recorder().WaitForNotification("/live_room/notify_key_role_list"));
    const std::string note = Notes("/live_room/notify_key_role_list")[0];
    // The notification joins two sources: the actor Admin and reason 7 come from the notice, the
    // target's name and role 32 from the service's reply.
    EXPECT_NE(note.find("\"nick_name\":\"Admin\""), std::string::npos) << note;
    EXPECT_NE(note.find("\"reason\":7"), std::string::npos) << note;
    EXPECT_NE(note.find("\"target_name\":\"Bo\""), std::string::npos) << note;
    EXPECT_NE(note.find("\"role\":32"), std::string::npos) << note;
    const ReceivedRequest sent = fake().LastTo("/live_room/get_user_info");
    EXPECT_EQ(sent.Raw("target_uid"), "5");
    // The notice's own members stay out of the inner request, which carries the target and the
    // module's fields.
    EXPECT_FALSE(sent.Has("delta"));

    // Removed: back to the audience, announced as removed.
    EXPECT_EQ(Call("/live_room/set_key_role_list", "{\"delta\":2,\"target_uid\":5}"), kSucceed);
    // The removal needs nothing from the service, so its notification is there as soon as the call
    // is answered. The role it tells is 2, the one after the removal.
    ASSERT_EQ(Notes("/live_room/notify_key_role_list").size(), 2u);
    EXPECT_NE(Notes("/live_room/notify_key_role_list")[1].find("\"role\":2"), std::string::npos);
}

TEST_F(LiveRoomTest, OwnAudienceRecordAnswersAnUnknownUser) {
    EnterAs(2);
    // With 31061 for the user's own query, the module answers from its local record as a success.
    // The same code for another user, below, reaches the caller as a failure, since there is no
    // record to fall back on.
    fake().Script("/live_room/get_user_info", {"{\"code\":31061}"});
    const std::string answer = Call("/live_room/get_user_info", "");
    EXPECT_NE(answer.find("\"uid\":1234"), std::string::npos) << answer;
    EXPECT_NE(answer.find("\"code\":0"), std::string::npos) << answer;
    fake().Script("/live_room/get_user_info", {"{\"code\":31061}"});
    EXPECT_EQ(Call("/live_room/get_user_info", "{\"target_uid\":8}"),
              "{\"ret\":{\"code\":31061,\"message\":\"error\"}}");
}

// What the service says of a user reaches the caller as it said it; only the
// gateway's key-role changes keep a record, and each change is told once.
TEST_F(LiveRoomTest, UserInformationSequenceKeepsOnlyKeyRoleChanges) {
    EnterAs(2);
    // The own audience user the service knows: its reply, not the local record.
    fake().Script("/live_room/get_user_info",
                  {"{\"code\":0,\"data\":{\"uid\":1234,\"nick_name\":\"Srv\",\"role\":2}}"});
    EXPECT_EQ(Call("/live_room/get_user_info", ""),
              "{\"ret\":{\"code\":0,\"message\":\"succeed\"},"
              "\"data\":{\"uid\":1234,\"nick_name\":\"Srv\",\"role\":2}}");
    // Another user the service names without an uid: its reply as well.
    fake().Script("/live_room/get_user_info", {"{\"code\":0,\"data\":{\"role\":32}}"});
    EXPECT_EQ(Call("/live_room/get_user_info", "{\"target_uid\":5}"),
              "{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"data\":{\"role\":32}}");
    // A caller's read keeps nothing: the next read asks again, and no key role
    // is announced.
    fake().Script("/live_room/get_user_info",
                  {"{\"code\":0,\"data\":{\"uid\":5,\"nick_name\":\"Bo\",\"role\":32}}"});
    Call("/live_room/get_user_info", "{\"target_uid\":5}");
    Call("/live_room/get_user_info", "{\"target_uid\":5}");
    // One request for the own user, one for user 5 without an uid, and two for the repeated reads.
    // If a read kept a record, the last one would have been answered without a request.
    EXPECT_EQ(SentTo("/live_room/get_user_info").size(), 4u);
    dc_startup::DrainMainTask();
    EXPECT_TRUE(Notes("/live_room/notify_key_role_list").empty());

    // Removing a user that is no key role asks nothing and tells nothing.
    EXPECT_EQ(Call("/live_room/set_key_role_list", "{\"delta\":2,\"target_uid\":9}"), kSucceed);
    dc_startup::DrainMainTask();
    // Still four: a removal of an unlisted user does not look that user up first.
    EXPECT_EQ(SentTo("/live_room/get_user_info").size(), 4u);
    EXPECT_TRUE(Notes("/live_room/notify_key_role_list").empty());

    // A new key role is learnt from the service: the gateway's call gets one
    // answer, the inner read none.
    fake().Script("/live_room/get_user_info",
                  {"{\"code\":0,\"data\":{\"uid\":5,\"nick_name\":\"Bo\",\"role\":32,"
                   "\"camera\":2,\"mic\":2,\"enable_share\":2,\"join_live_state\":1}}"});
    // Empties the recorder of the answers to the earlier reads, so that an answer to get_user_info
    // found below could come only from the module's inner read.
    recorder().Clear();
    EXPECT_EQ(Call("/live_room/set_key_role_list",
                   "{\"delta\":1,\"type\":7,\"uid\":1,\"nick_name\":\"Admin\",\"target_uid\":5}"),
              kSucceed);
    ASSERT_TRUE(recorder().WaitForNotification("/live_room/notify_key_role_list"));
    dc_startup::DrainMainTask();
    for (const dc_startup::Message& m : recorder().All())
        EXPECT_NE(m.api, "/live_room/get_user_info") << m.json;

    // Its removal names the member as the target, with the gateway's actor.
    EXPECT_EQ(Call("/live_room/set_key_role_list",
                   "{\"delta\":2,\"type\":3,\"uid\":1,\"nick_name\":\"Admin\",\"target_uid\":5}"),
              kSucceed);
    ASSERT_EQ(Notes("/live_room/notify_key_role_list").size(), 2u);
    const std::string removed = Notes("/live_room/notify_key_role_list")[1];
    EXPECT_NE(removed.find("\"target_uid\":5"), std::string::npos) << removed;
    EXPECT_NE(removed.find("\"target_name\":\"Bo\""), std::string::npos) << removed;
    // The comma after the 1 belongs to the search, so that the actor's uid 1 is not confused with
    // an id that merely begins with 1.
    EXPECT_NE(removed.find("\"uid\":1,"), std::string::npos) << removed;
    EXPECT_NE(removed.find("\"reason\":3"), std::string::npos) << removed;
    // Back in the audience with the audience's devices and no live part.
    for (const char* field : {"\"role\":2,", "\"camera\":1,", "\"mic\":1,",
                              "\"enable_share\":1,", "\"join_live_state\":0,"}) {
        EXPECT_NE(removed.find(field), std::string::npos) << field << " " << removed;
    }
}

// A member missing from a fetched list leaves it once, announced once.
TEST_F(LiveRoomTest, FetchedListsDropTheMembersTheyNoLongerName) {
    EnterAs(1);
    fake().Script("/live_room/get_raised_hand_list",
                  {"{\"code\":0,\"data\":{\"seq\":1,\"raised_hand_list\":[{\"uid\":5,\"nick_name\":\"Bo\"},"
                   "{\"uid\":6,\"nick_name\":\"Cy\"}]}}",
                   "{\"code\":0,\"data\":{\"seq\":2,\"raised_hand_list\":[{\"uid\":5,\"nick_name\":\"Bo\"}]}}",
                   "{\"code\":0,\"data\":{\"seq\":3,\"raised_hand_list\":[{\"uid\":5,\"nick_name\":\"Bo\"}]}}"});
    // The first fetch adds users 5 and 6, the second lacks 6 and removes it, and the third repeats
    // the second and must stay silent.
    for (int i = 0; i < 3; ++i)
        Call("/live_room/get_raised_hand_list", "");
    dc_startup::DrainMainTask();
    EXPECT_EQ(Notes("/live_room/notify_raised_hand_list"),
              (std::vector<std::string>{
                  "{\"data\":{\"raised_hand_list\":[{\"target_name\":\"Bo\",\"target_uid\":5},"
                  "{\"target_name\":\"Cy\",\"target_uid\":6}],\"type\":1}}",
                  "{\"data\":{\"raised_hand_list\":[{\"target_name\":\"Cy\",\"target_uid\":6}],"
                  "\"type\":2}}"}));
    size_t hands = 0;
    OnMain([&] { hands = Live().RaiseHandList().size(); });
    EXPECT_EQ(hands, 1u);

    fake().Script("/live_room/get_join_live_list",
                  {"{\"code\":0,\"data\":{\"seq\":1,\"join_live_list\":[{\"uid\":5,\"nick_name\":\"Bo\"},"
                   "{\"uid\":6,\"nick_name\":\"Cy\"}]}}",
                   "{\"code\":0,\"data\":{\"seq\":2,\"join_live_list\":[{\"uid\":5,\"nick_name\":\"Bo\"}]}}"});
    // These fetches are made without an answer, so the i-th notification is what shows that the
    // i-th list has been merged. Starting the second fetch earlier could mix the two.
    for (size_t i = 1; i <= 2; ++i) {
        OnMain([] { Live().GetJoinLiveList("/live_room/get_join_live_list", "", false); });
        ASSERT_TRUE(WaitForNotes("/live_room/notify_join_live_list", i));
    }
    dc_startup::DrainMainTask();
    const std::vector<std::string> live = Notes("/live_room/notify_join_live_list");
    ASSERT_EQ(live.size(), 2u);
    EXPECT_NE(live[1].find("\"type\":2"), std::string::npos) << live[1];
    EXPECT_NE(live[1].find("\"target_uid\":6"), std::string::npos) << live[1];
    EXPECT_NE(live[1].find("\"join_live_state\":0"), std::string::npos) << live[1];
    // User 5 is still on the live and must not be named in the removal.
    EXPECT_EQ(live[1].find("\"target_uid\":5"), std::string::npos) << live[1];
    size_t on_live = 0;
    OnMain([&] { on_live = Live().JoinLiveList().size(); });
    EXPECT_EQ(on_live, 1u);

    // A member still on the live whose record changed is told as a key
    // role's status, under the target's keys; a list without its number is
    // logged as wrong.
    auto& log = dc_test::LibraryLogCapture::Install();
    log.Clear();
    fake().Script("/live_room/get_join_live_list",
                  {"{\"code\":0,\"data\":{\"seq\":0,\"join_live_list\":[{\"uid\":5,\"nick_name\":\"Bob\"}]}}"});
    OnMain([] { Live().GetJoinLiveList("/live_room/get_join_live_list", "", false); });
    ASSERT_TRUE(WaitForNotes("/live_room/notify_key_role_status", 1));
    const std::string changed = Notes("/live_room/notify_key_role_status")[0];
    EXPECT_NE(changed.find("\"target_name\":\"Bob\",\"target_uid\":5"), std::string::npos) << changed;
    // The quote before uid makes this match a bare "uid" key, not "target_uid": the status carries
    // no actor here.
    EXPECT_EQ(changed.find("\"uid\":"), std::string::npos) << changed;
    // The reply's "seq" of 0 is logged as wrong, but its members are merged all the same, as the
    // changed name above shows.
    EXPECT_EQ(log.Count("[UpdateJoinLiveList] wrong joinLiveListSeq"), 1);
}

// A new period from the service takes over at the next tick: the timer is
// set again with it, and beats keep coming at the new pace.
TEST_F(LiveRoomTest, ANewHeartbeatPeriodKeepsTheBeatsComing) {
    EnterAs(1);
    // An interval of 1 s replaces the start period. Four beats within 30 s show that the timer
    // goes on after it has been set again, and does not stop at the change.
    fake().Script("/live_room/key_role_heartbeat", {"{\"code\":0,\"data\":{\"interval\":1}}"});
    OnMain([] { Live().StartHeartbeat(); });
    // The start period, then one tick that changes to 1 s, then beats each second.
    ASSERT_TRUE(WaitForRequests("/live_room/key_role_heartbeat", 4, 30000))
        << SentTo("/live_room/key_role_heartbeat").size();
}

// The meeting-status reply is read for success and the service's kept codes.
TEST_F(LiveRoomTest, TheStatusQueryReadsTheLiveOfItsReadableCodesOnly) {
    // The readable codes are the same five that the relayed requests log as received content. For
    // the others the reply is ignored even though it holds a complete "live_info".
    const struct {
        int code;
        bool read;
    } cases[] = {{0, true},  {17, true}, {22, true},     {10010, true}, {10013, true},
                 {1, false}, {2, false}, {10009, false}, {31061, false}};
    for (const auto& c : cases) {
        // A failure may end the room's user: each case enters afresh.
        OnMain([] { Live().CleanCache(); });
        EnterAs(2);
        fake().Script("/meeting/query_status",
                      {"{\"code\":" + std::to_string(c.code) +
                       ",\"data\":{\"live_info\":{\"live_state\":2,\"cid\":9}}}"});
        OnMain([] { Live().SetNetworkTypeChange(0); });
        OnMain([] { Live().SetNetworkTypeChange(1); });
        // A notification comes for every code in the table, so it can be awaited in both kinds of
        // case; whether the live was read shows in its text.
        ASSERT_TRUE(recorder().WaitForNotification("/live_room/notify_live_state")) << c.code;
        const std::string note = Notes("/live_room/notify_live_state").back();
        EXPECT_EQ(note.find("\"cid\":9") != std::string::npos, c.read) << c.code << " " << note;
    }
}

// After the room's status, each role fetches the lists it sees: key roles
// their list and the join-live list, all but the guest the raised hands and
// the join requests, the audience the join-live list alone.
TEST_F(LiveRoomTest, TheStatusReplyFetchesTheListsOfTheUsersRole) {
    // The order fixes the meaning of the four flags in each row below: key roles, join-live, join
    // requests, raised hands.
    const char* lists[] = {"/live_room/get_key_role_list", "/live_room/get_join_live_list",
                           "/live_room/get_request_join_live_list", "/live_room/get_raised_hand_list"};
    const struct {
        int role;
        bool fetched[4];
    } cases[] = {
        {1, {true, true, true, true}},
        {8, {true, true, false, false}},
        {2, {false, true, false, false}},
    };
    for (const auto& c : cases) {
        OnMain([] { Live().CleanCache(); });
        // A reset also takes the scripted replies away with the received requests, so the room
        // information has to be scripted after it in each turn.
        ASSERT_TRUE(fake().Reset());
        EnterAs(c.role);
        fake().Script("/live_room/get_room_info", {"{\"code\":0,\"data\":{\"live_state\":1}}"});
        OnMain([] { Live().LiveRoomStatusChange(false, 1); });
        ASSERT_TRUE(recorder().WaitForNotification("/live_room/notify_live_room_status")) << c.role;
        for (int i = 0; i < 4; ++i) {
            if (c.fetched[i]) {
                // The expected fetches are awaited first, and the exact counts are taken after the
                // drain. In the other order, a list that is merely slow would look like one that
                // was not fetched.
                ASSERT_TRUE(WaitForRequests(lists[i], 1)) << c.role << " " << lists[i];
            }
        }
        dc_startup::DrainMainTask();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(SentTo(lists[i]).size(), c.fetched[i] ? 1u : 0u) << c.role << " " << lists[i];
    }
}

}  // namespace
