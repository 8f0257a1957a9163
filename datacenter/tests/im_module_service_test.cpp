// The "/im" module against the fake room service: the members of each
// request, the send rate limit, both kinds of reply reading and the
// hand-over of "/im/withdraw" to "/room/withdraw".
#include <atomic>
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datacenter/kernel/core/kivo_room_service_hooks.h"
#include "datacenter/kernel/modules/im/kivo_halla_meeting_im.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/tests/library_log_capture.h"
#include "datacenter/tests/room_fake_support.h"

namespace {

using room_test::ReceivedRequest;

// Tests compare against the text of this path, and the same constant serves as the API to call,
// the key of the scripted reply and the path the fake service should have seen.
const char kSend[] = "/im/send_message";

// Each test routes calls through the real module to the fake service, then checks the caller's
// answer and the request that arrived. The send limit's clock is replaced by a counter that moves
// only through Advance, so the interval tests need no sleeping. Time and the last accepted send
// can carry over between tests, so a test that needs a send to pass goes through SpacedSend or
// advances the clock itself.
class ImModuleTest : public room_test::RoomServiceTest {
  protected:
    // The base set-up runs first, then the identity is laid over it. Its values come back in the
    // expectations: conference "98765" as room_id and meeting_id, role 2, name "Ann", and meeting
    // type 1 as im_type 1.
    void SetUp() override {
        RoomServiceTest::SetUp();
        Identity identity;
        identity.name = "Ann";
        identity.role = 2;
        identity.conference = "98765";
        identity.meeting_type = 1;
        SetIdentity(identity);
        RecordResets();
        KIVO::KivoHallaMeetingIM::SetClockForTesting(&Now);
    }

    // The clock hook is set through a static call, not on an object of this fixture, so it would
    // stay in place after the test if it were not cleared here.
    void TearDown() override {
        KIVO::KivoHallaMeetingIM::SetClockForTesting(nullptr);
        RoomServiceTest::TearDown();
    }

    // The send limit's clock: moved by the tests alone. It starts far from 0
    // (no send yet) and never goes back, so one process may run every test.
    static uint64_t Now() { return now_ms_.load(); }
    // The counter is atomic because the test moves it while send jobs on the main task may be
    // reading it.
    static void Advance(uint64_t ms) { now_ms_ += ms; }

    // A send whose job runs well clear of the previous accepted one.
    std::string SpacedSend(const std::string& params, uint32_t* seq = nullptr) {
        Advance(KIVO::KivoHallaMeetingIM::kMinSendIntervalMs + 100);
        return Call(kSend, params, seq);
    }
    // Keeps the order in which the fake lists its requests; the rate limit test relies on that
    // when it tells the first accepted send from the second.
    std::vector<ReceivedRequest> SentTo(const std::string& path) {
        std::vector<ReceivedRequest> out;
        for (ReceivedRequest& r : fake().Received()) {
            if (r.path == path)
                out.push_back(std::move(r));
        }
        return out;
    }

    // Static because the hook takes the address of Now, a plain function with no fixture object to
    // read from.
    static std::atomic<uint64_t> now_ms_;
};

std::atomic<uint64_t> ImModuleTest::now_ms_{1000000};

TEST_F(ImModuleTest, SendCarriesTheCallersMembersAndItsOwn) {
    Settings()->SetSDKToken("tok-3");
    ASSERT_TRUE(fake().Script(kSend, {"{\"code\":0,\"data\":{\"msg_id\":9}}"}));
    uint32_t seq = 0;
    // The scripted reply has no message, so "succeed" is supplied on the way back; "data" is
    // passed on as it came.
    EXPECT_EQ(SpacedSend("{\"content\":\"hi\",\"type\":1}", &seq),
              "{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"data\":{\"msg_id\":9}}");
    ReceivedRequest sent = fake().Last();
    ASSERT_EQ(sent.error, "");
    EXPECT_EQ(sent.path, kSend);
    // The comparison covers order as well as names: the caller's "content" and "type" come first,
    // then the added members sorted by name. A member added, dropped or moved in the send request
    // fails here.
    EXPECT_EQ(sent.keys, (std::vector<std::string>{
                             "content", "type", "app_id", "appid", "common_data", "device_id",
                             "im_type", "meeting_id", "nick_name", "pid", "role", "room_id",
                             "sdk_token", "secret_id", "uid", "verify_type"}));
    // Raw shows the value as JSON text, so the missing quotes prove that the id went out as a
    // number. A text id would read "\"98765\"".
    EXPECT_EQ(sent.Raw("room_id"), "98765");
    EXPECT_EQ(sent.Raw("meeting_id"), "98765");
    EXPECT_EQ(sent.Raw("app_id"), "11");
    EXPECT_EQ(sent.Raw("appid"), "11");
    EXPECT_EQ(sent.Raw("im_type"), "1");
    EXPECT_EQ(sent.Raw("role"), "2");
    EXPECT_EQ(sent.Raw("uid"), "1234");
    EXPECT_EQ(sent.Text("nick_name"), "Ann");
    EXPECT_EQ(sent.Text("sdk_token"), "tok-3");
    // The number handed to the caller also travels inside the request, which ties a request at the
    // service to its answer.
    EXPECT_EQ(static_cast<unsigned>(sent.Value("common_data")["seq"]), seq);
}

TEST_F(ImModuleTest, ImTypeFollowsTheMeetingTypeWhenTheJobRuns) {
    for (int type : {5, 2, 3, 0}) {
        Settings()->SetCurrentMeetingType(type);
        // The spacing matters: a refused send would leave the previous request as the last one,
        // and after type 5 that stale request would still match what type 2 expects.
        SpacedSend("{}");
        EXPECT_EQ(fake().Last().Raw("im_type"), (type == 5 || type == 2) ? "2" : "1") << type;
    }
}

TEST_F(ImModuleTest, EachOperationCarriesItsOwnMembers) {
    const struct {
        const char* api;
        bool numeric_room;
        bool nick_name;
    } cases[] = {
        {"/im/get_message", true, false},
        {"/im/translate", true, true},
        {"/im/get_history_message", false, false},
        {"/im/get_usersig", false, false},
    };
    Settings()->SetSDKToken("tok-4");
    for (const char* conference : {"98765", ""}) {
        Settings()->SetCurrentConferenceID(conference);
        for (const auto& c : cases) {
            Call(c.api, "{\"limit\":5}");
            ReceivedRequest sent = fake().Last();
            ASSERT_EQ(sent.error, "") << c.api;
            EXPECT_EQ(sent.path, c.api);
            EXPECT_EQ(sent.Raw("limit"), "5") << c.api;
            // For "98765" the numeric calls send 98765 and the others "\"98765\""; for an empty
            // conference id they send 0 and "\"\"".
            const std::string expected_room = c.numeric_room
                                                  ? (*conference ? "98765" : "0")
                                                  : "\"" + std::string(conference) + "\"";
            EXPECT_EQ(sent.Raw("room_id"), expected_room) << c.api << " " << conference;
            EXPECT_EQ(sent.Raw("meeting_id"), expected_room) << c.api << " " << conference;
            EXPECT_EQ(sent.Has("nick_name"), c.nick_name) << c.api;
            for (const char* key : {"uid", "pid", "secret_id", "app_id", "verify_type", "sdk_token",
                                    "device_id", "common_data"})
                EXPECT_TRUE(sent.Has(key)) << c.api << " " << key;
            // These three members belong to the send request alone.
            for (const char* key : {"role", "im_type", "appid"})
                EXPECT_FALSE(sent.Has(key)) << c.api << " " << key;
        }
    }
}

// The interval is measured when the send jobs run on the main task.
TEST_F(ImModuleTest, SendsWithinHalfASecondAreRefused) {
    // Puts the first send clear of whatever an earlier test sent last, so it is sure to be
    // accepted.
    Advance(KIVO::KivoHallaMeetingIM::kMinSendIntervalMs + 100);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Holds the main task so that both send jobs queue up behind this one and run only after the
    // release.
    Impl().PostToMainTask([released] { released.wait(); });
    auto router = Impl().GetRouter();
    const uint32_t first = router->RouteExecute(kSend, "{\"n\":1}");
    // 600 ms lie between the two calls, more than the limit, yet both jobs run after this step and
    // read the same time. The second is therefore refused at a distance of 0; a limit measured at
    // the call would let it pass.
    Advance(600);
    const uint32_t second = router->RouteExecute(kSend, "{\"n\":2}");
    // Must come before the answers are awaited, since neither job can run until the main task is
    // let go.
    release.set_value();
    EXPECT_EQ(recorder().AnswersOf(first, 20000),
              std::vector<std::string>{"{\"ret\":{\"code\":0,\"message\":\"succeed\"}}"});
    EXPECT_EQ(recorder().AnswersOf(second, 20000),
              std::vector<std::string>{
                  "{\"ret\":{\"code\":-10701,\"message\":\"send im message too many\"}}"});
    // Refusals leave the last send time alone: sends a tenth of a second
    // apart are refused only until half a second after the accepted one.
    // Had each refusal counted as a send, none would ever pass.
    int refused = 1;
    std::string answer;
    // Sends 3 to 6 run 100 to 400 ms after the accepted one and are refused; send 7 runs at 500 ms
    // and passes, so exactly half a second is enough. The upper bound only ends the loop if no
    // send ever passes, and the check on the answer then fails.
    for (int n = 3; n < 40; ++n) {
        Advance(100);
        answer = Call(kSend, "{\"n\":" + std::to_string(n) + "}");
        if (answer.find("\"code\":-10701") == std::string::npos)
            break;
        ++refused;
    }
    EXPECT_EQ(answer, "{\"ret\":{\"code\":0,\"message\":\"succeed\"}}");
    // The second and the four a tenth apart; the fifth tenth is the half second.
    EXPECT_EQ(refused, 5);
    std::vector<ReceivedRequest> sent = SentTo(kSend);
    // Refused sends never reach the service, so only two requests exist; the assertion also guards
    // the two index reads below.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Raw("n"), "1");
    // With 5 refusals this is 7: send 1 was accepted, 2 to 6 were refused.
    EXPECT_EQ(sent[1].Raw("n"), std::to_string(refused + 2));
}

TEST_F(ImModuleTest, SendAndGetAnswerEveryFailureWithTheMessageError) {
    // The service's own message is replaced by "error" while its code is kept, even when the code
    // arrives as text ("42" becomes 42). Only a reply with no code keeps its message, and its
    // answer then has no code either.
    const struct {
        const char* entry;
        std::string answer;
    } cases[] = {
        {"{\"code\":17,\"message\":\"muted\"}", KIVO::BuildRetJsonStr(17, "error")},
        {"{\"code\":10010,\"message\":\"x\"}", KIVO::BuildRetJsonStr(10010, "error")},
        {"{\"code\":\"42\",\"message\":\"x\"}", KIVO::BuildRetJsonStr(42, "error")},
        {"{\"omit_code\":true,\"message\":\"hi\"}", "{\"ret\":{\"message\":\"hi\"}}"},
        // The body that does not decrypt is not placed in the answer.
        {"{\"raw\":\"<p class=\\\"e\\\">\\ndown</p>\"}", KIVO::BuildRetJsonStr(-103, "error")},
        {"{\"plain\":true,\"json\":{\"data\":1}}", KIVO::BuildRetJsonStr(-103, "error")},
        {"{\"status\":500,\"raw\":\"oops\"}", KIVO::BuildRetJsonStr(-101, "error")},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(fake().Script("/im/get_message", {c.entry}));
        // No clock step is needed between these calls: the send limit does not apply to reading
        // messages.
        EXPECT_EQ(Call("/im/get_message", "{\"limit\":1,\"message_id\":0}"), c.answer) << c.entry;
    }
    ASSERT_TRUE(fake().Script(kSend, {"{\"code\":17,\"message\":\"muted\"}"}));
    EXPECT_EQ(SpacedSend("{}"), KIVO::BuildRetJsonStr(17, "error"));
    EXPECT_TRUE(resets_.empty());
}

TEST_F(ImModuleTest, OtherRelaysUseTheCommonReplyReading) {
    // Here the service's message survives, and a body that cannot be decrypted is quoted in the
    // answer with its line break removed. A failed HTTP status still gives -101, without the body.
    const struct {
        const char* entry;
        std::string answer;
    } cases[] = {
        {"{\"code\":17,\"message\":\"muted\"}", KIVO::BuildRetJsonStr(17, "muted")},
        {"{\"code\":20075,\"message\":\"ended\"}", KIVO::BuildRetJsonStr(20075, "ended")},
        {"{\"raw\":\"<p class=\\\"e\\\">\\ndown</p>\"}",
         KIVO::BuildRetJsonStr(-103, "<p class=\"e\">down</p>")},
        {"{\"status\":500,\"raw\":\"oops\"}", KIVO::BuildRetJsonStr(-101)},
        {"{\"code\":0,\"data\":{\"text\":\"hallo\"}}",
         "{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"data\":{\"text\":\"hallo\"}}"},
    };
    for (const char* api : {"/im/translate", "/im/get_history_message", "/im/get_usersig"}) {
        for (const auto& c : cases) {
            ASSERT_TRUE(fake().Script(api, {c.entry}));
            EXPECT_EQ(Call(api, "{}"), c.answer) << api << " " << c.entry;
        }
    }
    EXPECT_TRUE(resets_.empty());
}

TEST_F(ImModuleTest, SessionCodes) {
    // Current request: the room service is reset and the error notified;
    // the answer keeps the service's code either way.
    ASSERT_TRUE(fake().Script("/im/get_message", {"{\"code\":20,\"message\":\"x\"}"}));
    EXPECT_EQ(Call("/im/get_message", "{}"), KIVO::BuildRetJsonStr(20, "error"));
    EXPECT_EQ(resets_, (std::vector<KIVO::RoomModule>{KIVO::RoomModule::MeetingRoom}));
    // Waited for, because the notification may arrive after the answer.
    ASSERT_TRUE(recorder().WaitForNotification("/base/notify_error"));

    // Older than the room login: no reset, no notification, still 20.
    recorder().Clear();
    // A login number this high makes the requests that follow count as older than the login.
    Settings()->SetLoginSeq(0xFFFFFFF0u);
    // No new reply is scripted; the fake goes on giving the last one for this path.
    EXPECT_EQ(Call("/im/get_message", "{}"), KIVO::BuildRetJsonStr(20, "error"));
    ASSERT_TRUE(fake().Script("/im/translate", {"{\"code\":20,\"message\":\"x\"}"}));
    // The common reading treats the same stale code differently: it answers -101 and keeps the
    // service's message.
    EXPECT_EQ(Call("/im/translate", "{}"), KIVO::BuildRetJsonStr(-101, "x"));
    // Lets work already posted finish first; otherwise a late reset or notification would slip
    // past the two checks below.
    dc_startup::DrainMainTask();
    // The one entry is from the first half of the test; clearing the recorder does not touch this
    // list.
    EXPECT_EQ(resets_.size(), 1u);
    EXPECT_TRUE(recorder().Notifications("/base/notify_error").empty());
}

TEST_F(ImModuleTest, RequestsThatCannotBeBuiltSendNothing) {
    const std::string invalid = KIVO::BuildRetJsonStr(-2);
    for (const char* api : {kSend, "/im/get_message", "/im/translate", "/im/get_usersig",
                            "/im/get_history_message"}) {
        EXPECT_EQ(Call(api, "{oops"), invalid) << api;
    }
    const std::string lost = "{\"ret\":{\"code\":-100,\"message\":\"respon lost params\"}}";
    // JSON that is not an object cannot carry the members.
    EXPECT_EQ(Call("/im/get_message", "[1]"), lost);
    // The same failure has two codes: sending and getting messages answer -100, the other relays
    // -101.
    EXPECT_EQ(Call("/im/get_history_message", "[1]"), KIVO::BuildRetJsonStr(-101));
    // A conference id that is not a number cannot be sent as one.
    Settings()->SetCurrentConferenceID("r-12");
    EXPECT_EQ(SpacedSend("{}"), lost);
    EXPECT_EQ(Call("/im/get_message", "{}"), lost);
    EXPECT_EQ(Call("/im/translate", "{}"), KIVO::BuildRetJsonStr(-101));
    // Has to stand before the history call, which does reach the service.
    EXPECT_TRUE(fake().Received().empty());
    // The history still goes out: it sends the id as text.
    Call("/im/get_history_message", "{}");
    EXPECT_EQ(fake().Last().Raw("room_id"), "\"r-12\"");
}

TEST_F(ImModuleTest, WithdrawIsAnsweredByTheRoomModule) {
    // Three paths are in play: the caller uses "/im/withdraw", the answer is labelled
    // "/room/withdraw", and the service is asked at "/room/v2/withdraw".
    ASSERT_TRUE(fake().Script("/room/v2/withdraw", {"{\"code\":0,\"data\":{\"w\":1}}"}));
    uint32_t seq = 0;
    EXPECT_EQ(Call("/im/withdraw", "{\"message_id\":\"m-5\"}", &seq),
              "{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"data\":{\"w\":1}}");
    std::vector<dc_startup::Message> all = recorder().All();
    ASSERT_FALSE(all.empty());
    // The sequence number is still the caller's, so it can match the answer although the path
    // differs.
    EXPECT_EQ(all.back().seq, seq);
    EXPECT_EQ(all.back().api, "/room/withdraw");
    ReceivedRequest sent = fake().Last();
    EXPECT_EQ(sent.path, "/room/v2/withdraw");
    EXPECT_EQ(sent.Text("message_id"), "m-5");

    recorder().Clear();
    EXPECT_EQ(Call("/im/withdraw", "{", &seq), KIVO::BuildRetJsonStr(-2));
    EXPECT_EQ(recorder().ApiOf(seq), "/room/withdraw");
    // The one request is the earlier withdraw; the broken one was answered without reaching the
    // service.
    EXPECT_EQ(fake().Received().size(), 1u);
}

TEST_F(ImModuleTest, NeitherTheTokenNorTheCipherTextIsLogged) {
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    log.Clear();
    Settings()->SetSDKToken("secret-tok-9");
    SpacedSend("{\"content\":\"plain words\"}");
    Call("/im/get_usersig", "{}");
    // Shows that the capture is really receiving lines; with an empty log the loop below would
    // pass without checking anything.
    EXPECT_TRUE(log.Contains("SendMessage, seq: "));
    // A refused call is logged under the handler's name.
    uint32_t refused = 0;
    Call("/im/translate", "{oops", &refused);
    EXPECT_TRUE(log.Contains("[translate:"));
    EXPECT_TRUE(log.Contains("API ERROR Invalid Params, seq: " + std::to_string(refused)));
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find("secret-tok-9"), std::string::npos) << line;
        // Looks for the opening of any text member named "s", whatever its value.
        EXPECT_EQ(line.find("\"s\":\""), std::string::npos) << line;
    }
    Impl().SetLogger(KIVO::LoggerType::Library, nullptr);
}

}  // namespace
