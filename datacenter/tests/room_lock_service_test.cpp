// Locking and unlocking a room through the module's two entry points and
// its request operations, against the fake room service.
#include <atomic>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/modules/room/kivo_halla_conference.h"
#include "datacenter/tests/library_log_capture.h"
#include "datacenter/tests/room_fake_support.h"

namespace {

using room_test::ReceivedRequest;

// OnCode is a plain function without captures, so it reports through globals. They are atomic
// because the test thread polls them while the callback may run on another thread.
std::atomic<unsigned> g_seq{0};
std::atomic<int> g_code{1};
std::atomic<void*> g_context{nullptr};

void OnCode(unsigned seq, int code, void* context) {
    g_code = code;
    g_context = context;
    // Written last on purpose: the test waits for this number and then reads the code and the
    // context, which must be in place by then.
    g_seq = seq;
}

class RoomLockTest : public room_test::RoomServiceTest {
  protected:
    void SetUp() override {
        RoomServiceTest::SetUp();
        // The request tests expect this ID back as tmp_uid.
        Settings()->SetUserID(4321);
        // Empties the callback slots, so an answer cannot reach a callback registered by another
        // test.
        Impl().GetBridge().Clear();
        g_seq = 0;
    }
    void TearDown() override { Impl().GetBridge().Clear(); }

    KIVO::KivoHallaConference& Room() { return *Impl().GetRoomModule(); }
    // Runs one lock or unlock to its end and returns the answer. It also checks that there was
    // exactly one answer, that it carries the given api name, and that the request is no longer
    // pending.
    std::string Lock(const std::string& api, const std::string& params, bool unlock = false) {
        const uint32_t seq = unlock ? Room().UnlockConference_Execute(api, params)
                                    : Room().LockConference_Execute(api, params);
        std::vector<std::string> answers = recorder().AnswersOf(seq, 20000);
        EXPECT_EQ(answers.size(), 1u);
        for (const dc_startup::Message& m : recorder().All()) {
            if (m.seq == seq) {
                EXPECT_EQ(m.api, api);
            }
        }
        EXPECT_FALSE(Room().IsPendingRequest(seq));
        // Without an answer this gives an empty string, so the caller's comparison fails instead
        // of reading an empty vector.
        return answers.empty() ? std::string() : answers.front();
    }
};

TEST_F(RoomLockTest, LockSendsTheRoomAndTheUser) {
    EXPECT_EQ(Lock("/room/lock", "{\"id\":\"r1\"}"),
              "{\"ret\":{\"code\":0,\"message\":\"succeed\"}}");
    ReceivedRequest sent = fake().LastTo("/conference/");
    ASSERT_EQ(sent.error, "");
    EXPECT_EQ(sent.path, "/conference/lock");
    EXPECT_EQ(sent.keys, (std::vector<std::string>{"common_data", "room_id", "tmp_uid"}));
    EXPECT_EQ(sent.Text("room_id"), "r1");
    // Raw shows the JSON as sent: the user ID is set as a number but travels as a quoted string.
    EXPECT_EQ(sent.Raw("tmp_uid"), "\"4321\"");
}

TEST_F(RoomLockTest, RoomIdThatIsNoTextIsSentEmpty) {
    // The number 5 is not turned into "5". A missing id and wholly empty parameters are accepted
    // too, and the request still goes out.
    for (const char* params : {"{\"id\":5}", "{}", ""}) {
        Lock("/room/unlock", params, true);
        ReceivedRequest sent = fake().LastTo("/conference/");
        EXPECT_EQ(sent.path, "/conference/unlock");
        EXPECT_EQ(sent.Raw("room_id"), "\"\"") << params;
    }
}

TEST_F(RoomLockTest, MalformedParametersSendNothing) {
    EXPECT_EQ(Lock("/room/lock", "abc"), "{\"ret\":{\"code\":-2,\"message\":\"invalid params\"}}");
    // The parameters are refused before a request is made, so the service sees nothing.
    EXPECT_TRUE(fake().SentTo("/conference/").empty());
}

TEST_F(RoomLockTest, ServiceCodesAndTheirLogLines) {
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    const struct {
        bool unlock;
        const char* entry;
        const char* answer;
        int level;  // of the line that tells the outcome
        const char* line;
    } cases[] = {
        // The codes that carry a payload are received content, even when not 0.
        {false, "{\"code\":17,\"message\":\"busy\"}",
         "{\"ret\":{\"code\":17,\"message\":\"error\"}}", 2, ", receive content: "},
        {true, "{\"code\":22}", "{\"ret\":{\"code\":22,\"message\":\"error\"}}", 2,
         ", receive content: "},
        {false, "{\"code\":10010}", "{\"ret\":{\"code\":10010,\"message\":\"error\"}}", 2,
         ", receive content: "},
        {true, "{\"code\":10013}", "{\"ret\":{\"code\":10013,\"message\":\"error\"}}", 2,
         ", receive content: "},
        {true, "{\"code\":5,\"message\":\"no\"}", "{\"ret\":{\"code\":5,\"message\":\"error\"}}", 4,
         ", json ret code != 0, {"},
        {false, "{\"raw\":\"<html>down</html>\"}",
         "{\"ret\":{\"code\":-103,\"message\":\"respond parse failed\"}}", 4,
         ", failed to decrypted"},
    };
    for (const auto& c : cases) {
        const char* name = c.unlock ? "UnlockConference" : "LockConference";
        ASSERT_TRUE(fake().Script(c.unlock ? "/conference/unlock" : "/conference/lock", {c.entry}));
        log.Clear();
        // The name "/any/name" shows that the method called picks the operation; the api string is
        // just handed back with the answer.
        EXPECT_EQ(Lock(c.unlock ? "/any/name" : "/room/lock", "{\"id\":\"r\"}", c.unlock), c.answer)
            << c.entry;
        const std::string head = std::string(name) + ", uSeq: ";
        EXPECT_EQ(log.CountAt(c.level, c.line), 1) << c.entry;
        // Exactly one line begins this way, so an outcome is not logged twice.
        EXPECT_EQ(log.Count(head), 1) << c.entry;
        // Not the lines of the "/room" request pipeline.
        EXPECT_FALSE(log.Contains("failed to decrypted : ")) << c.entry;
        EXPECT_FALSE(log.Contains("json ret code != 0,5(")) << c.entry;
    }
}

TEST_F(RoomLockTest, DirectCallsGoToTheirSlot) {
    int context = 0;
    Impl().GetBridge().RegisterCallback(kKivoHallaCallbackLockConference,
                                        reinterpret_cast<void*>(&OnCode), &context);
    ASSERT_TRUE(fake().Script("/conference/lock", {"{\"code\":22}"}));
    const unsigned seq = KIVO::GetNextSeq();
    // The caller brings its own sequence number and gets the same one back. The result then goes
    // to the registered slot, not to the router.
    EXPECT_EQ(Room().LockConference("r9", seq), seq);
    ASSERT_TRUE(dc_startup::RouterRecorder::WaitFor([&] { return g_seq.load() == seq; }, 20000));
    // The slot receives the service's code as a plain number, not as JSON text.
    EXPECT_EQ(g_code.load(), 22);
    EXPECT_EQ(g_context.load(), &context);
    EXPECT_TRUE(recorder().AnswersOf(seq, 10).empty());

    // Unlock's slot is empty: nothing arrives anywhere.
    const unsigned other = KIVO::GetNextSeq();
    Room().UnlockConference("r9", other);
    // Waits for the second request to arrive at the fake, so the checks below do not pass merely
    // because the unlock was never sent.
    ASSERT_TRUE(dc_startup::RouterRecorder::WaitFor(
        [&] { return fake().SentTo("/conference/").size() == 2; }, 20000));
    dc_startup::DrainMainTask();
    // Still the lock's number: an unlock does not fall back to the slot registered for locking.
    EXPECT_EQ(g_seq.load(), seq);
    EXPECT_TRUE(recorder().AnswersOf(other, 200).empty());
}

}  // namespace
