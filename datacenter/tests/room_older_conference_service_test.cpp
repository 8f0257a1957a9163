// The conference requests of the "/room" module's class interface against the
// fake room service: request bodies, payloads, reply classes and both ways
// a result leaves (router when pending, bridge slot otherwise).
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_room_service_hooks.h"
#include "datacenter/kernel/modules/room/kivo_halla_conference.h"
#include "datacenter/tests/room_fake_support.h"

namespace {

using room_test::KivoJsonParser;
using room_test::ReceivedRequest;


// Holds what the slot function received. The result may arrive on another thread than the test's,
// so both sides take the mutex; since OnText fills the fields under one lock, calls above 0 means
// the others are complete. The mutex also makes the struct impossible to reset by assigning a
// fresh one.
struct TextCall {
    std::mutex mutex;
    int calls = 0;
    unsigned seq = 0;
    int code = 0;
    std::string text;
};
// A global, because the slot takes a plain function that cannot capture, and it is registered here
// with a null context.
TextCall g_text;

// The parameters must match what the bridge calls for this slot: registration goes through void*,
// so the compiler cannot notice a difference. The text is copied into a string, so nothing depends
// on the pointer after the return.
void OnText(unsigned seq, int code, const char* text, void*) {
    std::lock_guard<std::mutex> lock(g_text.mutex);
    ++g_text.calls;
    g_text.seq = seq;
    g_text.code = code;
    g_text.text = text;
}

// Puts every test into the same starting state: user 1234, no login seq, meeting type 0 and no
// slot registered. Requests then go to the fake service, and results are read from the recorder or
// from a slot.
class RoomConferenceTest : public room_test::RoomServiceTest {
  protected:
    void SetUp() override {
        // The base set-up goes first so that the settings written below are the ones in force when
        // the test body starts.
        RoomServiceTest::SetUp();
        // This number comes back in request bodies as tmp_uid, written as the text 1234.
        Settings()->SetUserID(1234);
        Settings()->SetLoginSeq(0);
        Settings()->SetCurrentMeetingType(0);
        Impl().GetBridge().Clear();
    }
    void TearDown() override {
        Impl().GetBridge().Clear();
        // SessionCodesPassTheApplicationErrorRule installs a hook that refers to a local counter,
        // so the hooks must not outlive that test.
        KIVO::SetRoomServiceHooks({});
    }

    KIVO::KivoHallaConference& Room() { return *Impl().GetRoomModule(); }
    // Runs `send` (which starts a request for the seq) with seq pending and
    // returns the one routed result.
    std::string Routed(const std::function<void(unsigned seq)>& send) {
        const uint32_t seq = KIVO::GetNextSeq();
        // Must come before the send, since the answer may arrive at once. The pending entry is
        // what directs the result to the router; without it the result goes to the bridge slot.
        Room().AddPendingRequest(seq, "/room/older_call");
        send(seq);
        std::vector<std::string> answers = recorder().AnswersOf(seq, 20000);
        EXPECT_EQ(answers.size(), 1u);
        // Delivery has to use up the entry, or a later result with this seq would be routed as
        // well.
        EXPECT_FALSE(Room().IsPendingRequest(seq));
        // The size check above does not leave the function when it fails, and front() on an empty
        // vector is undefined.
        return answers.empty() ? std::string() : answers.front();
    }
    std::string QueryStatusWith(const std::string& entry) {
        // EXPECT rather than ASSERT, because a fatal check can stand only in a function that
        // returns void.
        EXPECT_TRUE(fake().Script("/conference/query_status", {entry}));
        return Routed([this](unsigned seq) { Room().QueryStatus("c-9", seq); });
    }
};

TEST_F(RoomConferenceTest, QueryStatusBodyAndPayload) {
    EXPECT_EQ(QueryStatusWith("{\"code\":0,\"data\":{\"status\":3,\"lock_status\":1}}"),
              "{\"conStatus\":3,\"lockStatus\":1,\"ret\":{\"code\":0,\"message\":\"succeed\"}}");
    ReceivedRequest sent = fake().LastTo("/conference/");
    ASSERT_EQ(sent.error, "");
    EXPECT_EQ(sent.path, "/conference/query_status");
    EXPECT_EQ(sent.keys, (std::vector<std::string>{"common_data", "con_id", "tmp_uid"}));
    // Raw keeps the JSON spelling, so the inner quotes prove that the ID is sent as text and not
    // as a number.
    EXPECT_EQ(sent.Raw("tmp_uid"), "\"1234\"");
    EXPECT_EQ(sent.Raw("con_id"), "\"c-9\"");
}

TEST_F(RoomConferenceTest, QueryStatusReplyClasses) {
    // The answer depends on the kind of reply. A left-out code counts as 0; code 17 is passed on
    // with its values, while code 5 is passed on with zeros. A reply that is no JSON, or has no
    // ret object, becomes -103, and HTTP status 503 becomes -101. Missing values read as 0, and
    // lock_status may be text.
    struct {
        std::string entry;
        std::string answer;
    } cases[] = {
        {"{\"omit_code\":true,\"data\":{\"status\":2,\"lock_status\":\"4\"}}",
         "{\"conStatus\":2,\"lockStatus\":4,\"ret\":{\"code\":0,\"message\":\"succeed\"}}"},
        {"{\"code\":17,\"data\":{\"status\":5}}",
         "{\"conStatus\":5,\"lockStatus\":0,\"ret\":{\"code\":17,\"message\":\"error\"}}"},
        {"{\"code\":0}",
         "{\"conStatus\":0,\"lockStatus\":0,\"ret\":{\"code\":0,\"message\":\"succeed\"}}"},
        // A code without payload: the values are not read.
        {"{\"code\":5,\"data\":{\"status\":5}}",
         "{\"conStatus\":0,\"lockStatus\":0,\"ret\":{\"code\":5,\"message\":\"error\"}}"},
        {"{\"code\":0,\"plain\":true,\"data\":{\"status\":1}}",
         "{\"conStatus\":1,\"lockStatus\":0,\"ret\":{\"code\":0,\"message\":\"succeed\"}}"},
        {"{\"raw\":\"<html>\\n\\\"x\\\"</html>\"}",
         "{\"conStatus\":0,\"lockStatus\":0,"
         "\"ret\":{\"code\":-103,\"message\":\"respond parse failed\"}}"},
        {"{\"json\":{\"data\":{\"status\":1}}}",
         "{\"conStatus\":0,\"lockStatus\":0,"
         "\"ret\":{\"code\":-103,\"message\":\"respond parse failed\"}}"},
        {"{\"raw\":\"gone\",\"status\":503}",
         "{\"conStatus\":0,\"lockStatus\":0,\"ret\":{\"code\":-101,\"message\":\"respond "
         "failed\"}}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QueryStatusWith(c.entry), c.answer) << c.entry;
}

TEST_F(RoomConferenceTest, SessionCodesPassTheApplicationErrorRule) {
    KIVO::RoomServiceHooks hooks;
    std::atomic<int> resets{0};
    // The counter is atomic because the hook may run on another thread than the one reading it.
    hooks.reset = [&](KIVO::RoomModule) { ++resets; };
    KIVO::SetRoomServiceHooks(hooks);
    Settings()->SetCurrentMeetingType(1);
    // No room login recorded: a stale session error.
    ASSERT_TRUE(fake().Script("/conference/end", {"{\"code\":20}"}));
    EXPECT_EQ(Routed([this](unsigned seq) { Room().EndConference("r-1", seq); }),
              "{\"ret\":{\"code\":-101,\"message\":\"respond failed\"}}");
    // Checked between the two requests, so that the 1 expected below is due to code 13 alone.
    EXPECT_EQ(resets.load(), 0);

    ASSERT_TRUE(fake().Script("/conference/end", {"{\"code\":13}"}));
    EXPECT_EQ(Routed([this](unsigned seq) { Room().EndConference("r-1", seq); }),
              "{\"ret\":{\"code\":13,\"message\":\"error\"}}");
    // Read without waiting, so the reset has to happen before the answer is delivered. The
    // notification may come later and is waited for.
    EXPECT_EQ(resets.load(), 1);
    EXPECT_TRUE(recorder().WaitForNotification("/base/notify_error"));

    ReceivedRequest sent = fake().LastTo("/conference/");
    EXPECT_EQ(sent.path, "/conference/end");
    EXPECT_EQ(sent.keys, (std::vector<std::string>{"common_data", "room_id", "tmp_uid"}));
    EXPECT_EQ(sent.Text("room_id"), "r-1");
}

TEST_F(RoomConferenceTest, ScheduleTimestamps) {
    // The stamps are read beside ret at the top level of the reply, so the same array under data
    // yields an empty list. An element may be decimal text, as "6" becomes 6, and a value that is
    // no array counts as empty without turning the result into an error.
    struct {
        std::string entry;
        std::string stamps;
    } cases[] = {
        {"{\"json\":{\"ret\":{\"code\":0},\"conference_day_timestamps\":[5,\"6\","
         "18446744073709551615]}}",
         "[5,6,18446744073709551615]"},
        {"{\"code\":0,\"data\":{\"conference_day_timestamps\":[5]}}", "[]"},
        {"{\"json\":{\"ret\":{\"code\":0},\"conference_day_timestamps\":[]}}", "[]"},
        {"{\"json\":{\"ret\":{\"code\":0},\"conference_day_timestamps\":7}}", "[]"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(fake().Script("/conference/schedule", {c.entry}));
        EXPECT_EQ(
            Routed([this](unsigned seq) { Room().GetSchedule(100, 18446744073709551615ull, seq); }),
            "{\"conference_day_timestamps\":" + c.stamps +
                ",\"ret\":{\"code\":0,\"message\":\"succeed\"}}")
            << c.entry;
    }
    ReceivedRequest sent = fake().LastTo("/conference/");
    EXPECT_EQ(sent.keys, (std::vector<std::string>{"begin_timestamp", "common_data",
                                                   "end_timestamp", "tmp_uid"}));
    EXPECT_EQ(sent.Raw("begin_timestamp"), "100");
    // The bounds are sent as plain unsigned numbers; a signed path would have sent -1 here.
    EXPECT_EQ(sent.Raw("end_timestamp"), "18446744073709551615");
}

TEST_F(RoomConferenceTest, AttendStatusText) {
    // Only known keys of data are passed on, so other is dropped, and absent ones are not filled
    // in: empty data stays empty. A con_id of the wrong type becomes an empty text, while the text
    // 99 becomes the number 99. Without data in the reply the answer has no data key either.
    struct {
        std::string entry;
        std::string answer;
    } cases[] = {
        {"{\"code\":0,\"data\":{\"platform\":2,\"other\":1}}",
         "{\"data\":{\"platform\":2},\"ret\":{\"code\":0,\"message\":\"succeed\"}}"},
        {"{\"code\":0,\"data\":{\"con_id\":5,\"con_token_id\":\"t\",\"last_attend_time\":"
         "\"99\"}}",
         "{\"data\":{\"con_id\":\"\",\"con_token_id\":\"t\",\"last_attend_time\":99},"
         "\"ret\":{\"code\":0,\"message\":\"succeed\"}}"},
        {"{\"code\":0,\"data\":{}}", "{\"data\":{},\"ret\":{\"code\":0,\"message\":\"succeed\"}}"},
        {"{\"code\":22}", "{\"ret\":{\"code\":22,\"message\":\"error\"}}"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(fake().Script("/conference/get_user_attend_status", {c.entry}));
        EXPECT_EQ(Routed([this](unsigned seq) { Room().GetAttendStatus(seq); }), c.answer)
            << c.entry;
    }
    EXPECT_EQ(fake().LastTo("/conference/").keys,
              (std::vector<std::string>{"common_data", "tmp_uid"}));

    // Not pending: the slot receives the service's code with the text.
    Impl().GetBridge().RegisterCallback(kKivoHallaCallbackGetAttendStatus,
                                        reinterpret_cast<void*>(&OnText), nullptr);
    ASSERT_TRUE(fake().Script("/conference/get_user_attend_status",
                              {"{\"code\":22,\"data\":{\"platform\":1}}"}));
    const unsigned seq = KIVO::GetNextSeq();
    // No AddPendingRequest for this seq, so the result takes the slot path to OnText.
    Room().GetAttendStatus(seq);
    ASSERT_TRUE(dc_startup::RouterRecorder::WaitFor(
        [] {
            std::lock_guard<std::mutex> lock(g_text.mutex);
            return g_text.calls > 0;
        },
        20000));
    std::lock_guard<std::mutex> lock(g_text.mutex);
    EXPECT_EQ(g_text.seq, seq);
    // The code travels as its own argument: it is 22 here while the ret inside the text says 0, so
    // a slot function has to go by the argument.
    EXPECT_EQ(g_text.code, 22);
    EXPECT_EQ(g_text.text,
              "{\"data\":{\"platform\":1},\"ret\":{\"code\":0,\"message\":\"succeed\"}}");
    // A result leaves one way only; what the slot received must not be routed too.
    EXPECT_TRUE(recorder().AnswersOf(seq, 10).empty());
}

TEST_F(RoomConferenceTest, AssistantsRequests) {
    ASSERT_TRUE(
        fake().Script("/conference/get_assistants", {"{\"code\":0,\"data\":{\"list\":[1,2]}}"}));
    // Here ret stands before data, unlike in the attend-status answer, and the content of data is
    // handed on as the service sent it.
    EXPECT_EQ(Routed([this](unsigned seq) { Room().GetAssistants("abc", seq); }),
              "{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"data\":{\"list\":[1,2]}}");
    ReceivedRequest sent = fake().LastTo("/conference/");
    EXPECT_EQ(sent.keys, (std::vector<std::string>{"common_data", "con_id"}));
    // The ID text is read as a leading number: "abc" has no digits and gives 0. "-5x" below gives
    // -5 wrapped to unsigned, 2^64 - 5 = 18446744073709551611.
    EXPECT_EQ(sent.Raw("con_id"), "0");
    Routed([this](unsigned seq) { Room().GetAssistants("-5x", seq); });
    EXPECT_EQ(fake().LastTo("/conference/").Raw("con_id"), "18446744073709551611");

    // Nothing is scripted for this path, and the fake then replies with code 0.
    EXPECT_EQ(Routed([this](unsigned seq) {
                  Room().SetAssistant(-3, 18446744073709551615ull, "Al", 2, seq, true);
              }),
              "{\"ret\":{\"code\":0,\"message\":\"succeed\"}}");
    sent = fake().LastTo("/conference/");
    EXPECT_EQ(sent.path, "/conference/set_assistant");
    EXPECT_EQ(sent.keys, (std::vector<std::string>{"assistant_id", "assistant_nickname",
                                                   "common_data", "con_id", "tmp_uid", "type"}));
    EXPECT_EQ(sent.Raw("assistant_id"), "\"18446744073709551615\"");
    EXPECT_EQ(sent.Text("assistant_nickname"), "Al");
    // This request carries the conference ID as a signed number, unlike the look-up above, while
    // the assistant's ID goes out as text.
    EXPECT_EQ(sent.Raw("con_id"), "-3");
    EXPECT_EQ(sent.Raw("type"), "2");
}

TEST_F(RoomConferenceTest, QuitSendsTheCurrentConference) {
    // Quit takes no conference from its caller but reads both values from the settings: the
    // conference ID is sent as room_id, the token ID as room_number.
    Settings()->SetCurrentConferenceID("room-5");
    Settings()->SetCurrentConferenceTokenID("tok-id-5");
    ASSERT_TRUE(fake().Script("/conference/quit", {"{\"code\":0}"}));
    EXPECT_EQ(Routed([this](unsigned seq) { Room().QuitConference(seq); }),
              "{\"ret\":{\"code\":0,\"message\":\"succeed\"}}");
    ReceivedRequest sent = fake().LastTo("/conference/");
    EXPECT_EQ(sent.keys,
              (std::vector<std::string>{"common_data", "room_id", "room_number", "tmp_uid"}));
    EXPECT_EQ(sent.Text("room_id"), "room-5");
    EXPECT_EQ(sent.Text("room_number"), "tok-id-5");
    // Quit leaves the settings as they are.
    EXPECT_EQ(Settings()->GetCurrentConferenceID(), "room-5");
}

TEST_F(RoomConferenceTest, UnregisteredSeqWithEmptySlotIsDropped) {
    ASSERT_TRUE(fake().Script("/conference/quit", {"{\"code\":0}"}));
    const unsigned seq = KIVO::GetNextSeq();
    Room().QuitConference(seq);
    ASSERT_TRUE(dc_startup::RouterRecorder::WaitFor(
        [&] { return fake().SentTo("/conference/").size() == 1; }, 20000));
    // No answer is due, so there is none to wait for. The request's arrival, a drained main task
    // and the short wait in the next line give a wrongly routed answer the time to show up.
    dc_startup::DrainMainTask();
    EXPECT_TRUE(recorder().AnswersOf(seq, 200).empty());
}

}  // namespace
