// The meeting history through the library: "/room/get_history",
// "/room/remove_history", the load at "/base/init" and the saves, with the
// library's own local database and every host on a loopback fake.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/task/kivo_queue_runner.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/modules/push/push_settings.h"
#include "datacenter/kernel/modules/room/kivo_halla_conference.h"
#include "datacenter/kernel/modules/room/room_history_store.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/kernel/storage/kivo_halla_dc_data_operation.h"
#include "datacenter/tests/dc_startup_support.h"
#include "datacenter/tests/dc_test_support.h"
#include "datacenter/tests/library_log_capture.h"
#include "testing/fake_service.h"

namespace {

const char kSucceed[] = "{\"ret\":{\"code\":0,\"message\":\"succeed\"}}";
const char kEmpty[] = "{\"ret\":{\"code\":-106,\"message\":\"native buffer empty\"}}";
const char kInvalid[] = "{\"ret\":{\"code\":-2,\"message\":\"invalid params\"}}";

KIVO::KivoHallaDCImpl& Impl() {
    return KIVO::KivoHallaDCImpl::Instance();
}

// The record is itself JSON text inside a JSON string, so its quotes are escaped once:
// Meeting("A", 1) gives "A":"{\"timestamp\":1}". The room name is pasted in as it is, so pass
// names without quotes or backslashes.
std::string Meeting(const std::string& room, uint64_t timestamp) {
    return "\"" + room + "\":\"{\\\"timestamp\\\":" + std::to_string(timestamp) + "}\"";
}

// The library instance, the data directory and the fake service are shared by the suite. SetUp
// resets the user and the stored text but not the module's containers; tests that need known
// containers fill them with a get or a Restart.
class RoomHistoryTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("XDG_CACHE_HOME", kivo::testing::MakeTempDirectory("history_cache").c_str(), 1);
        data_ = kivo::testing::MakeTempDirectory("history_data") + "/";
        fake_ = new kivo::testing::FakeService("http_fake");
        ASSERT_TRUE(fake_->running()) << fake_->error();
        // The fake's port has to be known here, and the redirect must be in place before SetUp
        // makes the first init.
        dc_startup::UseLoopbackBuiltins(fake_->port());
        KIVO::PushSettings push;
        push.port = 9;  // closed: the push channel never gets far
        Impl().SetPushSettings(push);
    }
    static void TearDownTestSuite() {
        // The library goes down first, so it is not left running against a fake that has been
        // deleted.
        Impl().UnInit();
        delete fake_;
        fake_ = nullptr;
    }

    void SetUp() override {
        if (!Impl().IsInited())
            Restart(false);
        // Must come before Store: DbKey() takes the user from the settings, so an ID left by
        // another test would make Store empty the wrong entry.
        Impl().GetSettings()->SetUserID(0);
        Store("");
        // Jobs left over from the init or the previous test run before the log is cleared, so
        // their lines do not count for this test.
        dc_startup::DrainMainTask();
        log_ = &dc_test::LibraryLogCapture::Install();
        log_->Clear();
    }

    // "/base/init" again (after "/base/uninit" when `uninit`). The data task
    // is held until the init answer is in and the log capture replaces the
    // logger init sets up, so the capture sees the history load; returns
    // once the load has filled the containers.
    void Restart(bool uninit) {
        // Shared with the queued job, so the gate outlives whichever of the two finishes last,
        // even if this function returns early.
        auto gate = std::make_shared<Gate>();
        KIVO::UTILS::CKivoQueueRunner runner;
        // Posted before the uninit and the init, which puts it ahead of the history read in the
        // data task's queue.
        runner.post_job([gate] { gate->Wait(); }, Impl().GetDataOperation()->GetTask());
        if (uninit)
            Impl().UnInit();
        const uint32_t seq = Impl().GetRouter()->RouteExecute(
            "/base/init", dc_startup::InitParams(fake_->port(), data_, ""));
        const std::string answer = recorder_.AnswerOf(seq);
        log_ = &dc_test::LibraryLogCapture::Install();
        log_->Clear();
        // Opened before the ASSERT below, because a failed ASSERT returns at once and would leave
        // the data task blocked until the gate's timeout.
        gate->Open();
        ASSERT_NE(answer.find("\"code\":0"), std::string::npos) << answer;
        Stored();  // the load's read, queued before, has run
        // The read hands its result on to the main task, which fills the containers, so waiting
        // for the data task alone would be too early.
        dc_startup::DrainMainTask();
    }

    // Holds a task until opened (at most 10 s, so a mistake cannot hang).
    struct Gate {
        void Wait() {
            std::unique_lock<std::mutex> lock(mutex);
            // The predicate also covers an Open that comes before the Wait: open is already true
            // and the wait returns at once.
            cv.wait_for(lock, std::chrono::seconds(10), [this] { return open; });
        }
        void Open() {
            std::lock_guard<std::mutex> lock(mutex);
            open = true;
            cv.notify_all();
        }
        std::mutex mutex;
        std::condition_variable cv;
        bool open = false;
    };

    // Rebuilds the key of the current user's entry: application name, user, then the history
    // constant. User ID 0 selects the default user ID. As a default argument it is evaluated at
    // each call, so Store and Stored follow a change of user.
    static std::string DbKey() {
        auto settings = Impl().GetSettings();
        const std::string user =
            settings->GetUintUserID() ? settings->GetUserID() : settings->GetDefUserID();
        return settings->GetAppName() + user + KIVO::kConferenceDBHistoryInfoKey;
    }
    static void Store(const std::string& value, const std::string& key = DbKey()) {
        Impl().GetDataOperation()->AddData(key, value, "test");
    }
    // The stored text; "" when missing.
    static std::string Stored(const std::string& key = DbKey()) {
        std::string out;
        // The callback writes to a local by reference, which relies on SyncReadData having run it
        // before returning. The flag is ignored, so a missing entry and an empty one look the same
        // to the tests.
        Impl().GetDataOperation()->SyncReadData(
            [&](bool, const std::string& value) { out = value; }, key);
        return out;
    }

    // Runs fn on "halladc_mt", where the history's containers live.
    static void OnMainTask(const std::function<void()>& fn) {
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_TRUE(dc_startup::RunOnMainTask(fn));
    }

    std::string Execute(const std::string& api, const std::string& params) {
        // RouteExecute returns a sequence number at once, and the recorder uses it to pick out the
        // matching answer.
        return recorder_.AnswerOf(Impl().GetRouter()->RouteExecute(api, params));
    }
    // A get also brings the stored meetings into the module's containers, which is why some tests
    // call this and drop the answer before a remove.
    std::string Get(const std::string& params = "") {
        const std::string answer = Execute("/room/get_history", params);
        dc_startup::DrainMainTask();  // the refresh job has run
        return answer;
    }
    std::string Remove(const std::string& room) {
        return Execute("/room/remove_history", "{\"room_number\":\"" + room + "\"}");
    }

    // Restart passes the same directory to each init, so what was saved is still there after an
    // uninit.
    static std::string data_;
    static kivo::testing::FakeService* fake_;
    dc_startup::RouterRecorder recorder_;
    dc_test::LibraryLogCapture* log_ = nullptr;
};

std::string RoomHistoryTest::data_;
kivo::testing::FakeService* RoomHistoryTest::fake_ = nullptr;

TEST_F(RoomHistoryTest, MeetingsSavedBeforeARestartAreReadBackNewestFirst) {
    auto room = Impl().GetRoomModule();
    room->AddMeetingToHistory("1234", "{\"timestamp\":5}");
    room->AddMeetingToHistory("987", "{\"timestamp\":9}");
    // The save is not finished when AddMeetingToHistory returns, so the store is polled. Timestamp
    // 9 must come before 5 although it was added last.
    ASSERT_TRUE(KIVO::testing::WaitUntil([&] {
        return Stored() == "{" + Meeting("987", 9) + "," + Meeting("1234", 5) + "}";
    })) << Stored();

    Restart(true);
    EXPECT_EQ(Get(),
              "{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"987\":{\"timestamp\":9},"
              "\"1234\":{\"timestamp\":5}}");
}

TEST_F(RoomHistoryTest, AnAddWhileAGetIsInFlightIsKept) {
    Store("{" + Meeting("A", 1) + "}");
    const uint32_t seq = Impl().GetRouter()->RouteExecute("/room/get_history", "");
    // Sent without waiting for the get's answer, so B can reach the containers before the refresh
    // made from the older text.
    Impl().GetRoomModule()->AddMeetingToHistory("B", "{\"timestamp\":2}");
    EXPECT_NE(recorder_.AnswerOf(seq).find("\"A\""), std::string::npos);
    dc_startup::DrainMainTask();
    // The get's refresh carries the older history and must not replace B.
    EXPECT_EQ(Remove("A"), kSucceed);
    // Both halves matter: A could be removed, so the refresh was merged in, and B is still there,
    // so it was not overwritten.
    EXPECT_EQ(Stored(), "{" + Meeting("B", 2) + "}");
}

TEST_F(RoomHistoryTest, OverlappingGetsDoNotDuplicateMeetings) {
    std::string stored = "{";
    for (int ts = 1; ts <= 6; ++ts)
        stored += (ts > 1 ? "," : "") + Meeting("r" + std::to_string(ts), ts);
    Store(stored + "}");
    const uint32_t first = Impl().GetRouter()->RouteExecute("/room/get_history", "");
    const uint32_t second = Impl().GetRouter()->RouteExecute("/room/get_history", "");
    EXPECT_EQ(recorder_.AnswerOf(first), recorder_.AnswerOf(second));
    dc_startup::DrainMainTask();
    // Doubled records would crowd the six kept places.
    EXPECT_EQ(Remove("r6"), kSucceed);
    std::string expected = "{";
    // Five meetings remain, r5 to r1, all within the limit of six. Were each record held twice,
    // r5, r4 and r3 would fill the six places and r2 and r1 would be lost.
    for (int ts = 5; ts >= 1; --ts)
        expected += (ts < 5 ? "," : "") + Meeting("r" + std::to_string(ts), ts);
    EXPECT_EQ(Stored(), expected + "}");
}

TEST_F(RoomHistoryTest, ARemoveSentOnTheGetAnswerFindsTheMeeting) {
    Store("{" + Meeting("A", 1) + "," + Meeting("B", 2) + "}");
    std::mutex mutex;
    uint32_t remove_seq = 0;
    std::string remove_answer;
    Impl().GetRouter()->RegRouteCallbck(
        [&](uint32_t seq, const char* api, const char* json, void*) {
            // Held across the nested RouteExecute, so an answer that comes quickly on another
            // thread waits until remove_seq is set. An answer delivered inside RouteExecute on
            // this same thread would deadlock.
            std::lock_guard<std::mutex> lock(mutex);
            if (std::string(api) == "/room/get_history")
                remove_seq = Impl().GetRouter()->RouteExecute("/room/remove_history",
                                                              "{\"room_number\":\"A\"}");
            else if (seq == remove_seq)
                remove_answer = json;
        },
        nullptr);
    Impl().GetRouter()->RouteExecute("/room/get_history", "");
    EXPECT_TRUE(KIVO::testing::WaitUntil([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return !remove_answer.empty();
    }));
    // The callback refers to locals of this test, so it is taken out before they go away. The wait
    // above is an EXPECT, not an ASSERT, so that this line is reached after a timeout too.
    Impl().GetRouter()->RegRouteCallbck(nullptr, nullptr);
    EXPECT_EQ(remove_answer, kSucceed);
    // The answer alone proves little, since removing an unknown room also succeeds; the stored
    // text shows that A was found.
    EXPECT_EQ(Stored(), "{" + Meeting("B", 2) + "}");
}

TEST_F(RoomHistoryTest, InitLoadsTheStoredOrderForALaterRemove) {
    // Stored order 123, 456, 789: the load keeps it, the save sorts.
    Store(
        "{\"123\":\"{\\\"timestamp\\\":5}\",\"456\":\"{\\\"timestamp\\\":\\\"9\\\"}\","
        "\"789\":\"{}\",\"555\":\"{\\\"timestamp\\\":7}\"}");
    Restart(true);
    EXPECT_TRUE(log_->Contains("LoadConferenceHistory, succeed"));
    // No get_history: the remove works on what the init loaded.
    EXPECT_EQ(Remove("555"), kSucceed);
    // With 555 gone the order is 456 (9), 123 (5), 789 (no timestamp, so 0). The text of 456 is
    // written back as it was, with its timestamp still in quotes.
    EXPECT_EQ(Stored(), "{\"456\":\"{\\\"timestamp\\\":\\\"9\\\"}\"," + Meeting("123", 5) +
                            ",\"789\":\"{}\"}");
}

TEST_F(RoomHistoryTest, InitWithNothingStoredLogsTheFailedRead) {
    Restart(true);
    EXPECT_TRUE(log_->Contains("LoadConferenceHistory, failed to read"));
    EXPECT_EQ(Remove("1"), kSucceed);
    EXPECT_TRUE(Stored().empty());
}

// Empty parameters count like {}, while malformed ones are refused even when a meeting is stored.
// Missing text and text that is not an object give the same answer and differ only in the log.
TEST_F(RoomHistoryTest, GetAnswersByParametersAndStoredText) {
    const struct {
        const char* stored;
        const char* params;
        const char* answer;
    } cases[] = {
        {"", "", kEmpty},
        {"", "{}", kEmpty},
        {"", "abc", kInvalid},
        {"not json", "{}", kEmpty},
        {"[\"1\"]", "", kEmpty},
        {"{\"7\":\"{\\\"timestamp\\\":1}\"}", "{}",
         "{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"7\":{\"timestamp\":1}}"},
        {"{\"7\":\"{\\\"timestamp\\\":1}\"}", "abc", kInvalid},
    };
    for (const auto& c : cases) {
        Store(c.stored);
        EXPECT_EQ(Get(c.params), c.answer) << c.stored << " / " << c.params;
    }
    EXPECT_EQ(Execute("/room/remove_history", "x"), kInvalid);
}

TEST_F(RoomHistoryTest, GetAnswersFromTheDataTaskAndLogsItsFailures) {
    std::mutex mutex;
    std::string thread;
    uint32_t seq = 0;
    Impl().GetRouter()->RegRouteCallbck(
        [&](uint32_t s, const char*, const char*, void*) {
            std::lock_guard<std::mutex> lock(mutex);
            if (s == seq)
                thread = KIVO::testing::CurrentThreadName();
        },
        nullptr);
    {
        // Keeps the callback from comparing its number before seq has been assigned.
        std::lock_guard<std::mutex> lock(mutex);
        seq = Impl().GetRouter()->RouteExecute("/room/get_history", "");
    }
    EXPECT_TRUE(KIVO::testing::WaitUntil([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return !thread.empty();
    }));
    Impl().GetRouter()->RegRouteCallbck(nullptr, nullptr);
    // The answer is delivered on the library's own thread, not on the one that called
    // RouteExecute.
    EXPECT_EQ(thread, "ldc");
    EXPECT_TRUE(log_->Contains("GetHistoryRecord, failed to read"));

    Store("not json");
    log_->Clear();
    // The route callback was replaced and then cleared above, so a new recorder is used for this
    // answer.
    dc_startup::RouterRecorder recorder;
    EXPECT_EQ(recorder.AnswerOf(Impl().GetRouter()->RouteExecute("/room/get_history", "")), kEmpty);
    // Waits, because the line need not be in the log yet when the answer arrives.
    EXPECT_TRUE(log_->WaitFor("GetHistoryRecord, failed to parse"));
}

TEST_F(RoomHistoryTest, RemoveKeepsTheSixNewestOfTheRest) {
    std::string stored = "{";
    for (int ts = 1; ts <= 8; ++ts)
        stored += (ts > 1 ? "," : "") + Meeting("r" + std::to_string(ts), ts);
    Store(stored + "}");
    // Also loads all eight meetings into the containers; the limit of six is applied by the save,
    // not by the get.
    ASSERT_NE(Get().find("\"r8\""), std::string::npos);

    EXPECT_EQ(Remove("r3"), kSucceed);
    std::string expected = "{";
    // Without r3 seven meetings are left: 8, 7, 6, 5, 4, 2, 1. Six are kept, so r1, the oldest, is
    // dropped.
    for (int ts : {8, 7, 6, 5, 4, 2})
        expected += (ts != 8 ? "," : "") + Meeting("r" + std::to_string(ts), ts);
    EXPECT_EQ(Stored(), expected + "}");
    EXPECT_TRUE(log_->Contains("SaveConferenceHistory, remove the record of room number: r1"));

    // r1's text stays in memory but is no longer written.
    EXPECT_EQ(Remove("r2"), kSucceed);
    // Five records are left now, so there is a free place, yet r1 does not come back: its record
    // was trimmed, and text without a record is not stored.
    EXPECT_EQ(Stored().find("r1"), std::string::npos);
    EXPECT_NE(Stored().find("r4"), std::string::npos);
}

TEST_F(RoomHistoryTest, RemovingTheOnlyMeetingEmptiesTheStore) {
    Store("{" + Meeting("42", 3) + "}");
    Get();
    EXPECT_EQ(Remove("42"), kSucceed);
    EXPECT_TRUE(Stored().empty());
    log_->Clear();
    EXPECT_EQ(Get(), kEmpty);
    // An emptied history is reported as a failed read, not as a failed parse, just like one that
    // was never saved.
    EXPECT_TRUE(log_->Contains("GetHistoryRecord, failed to read"));
}

TEST_F(RoomHistoryTest, RemoveOfAnUnknownRoomWritesNothing) {
    const std::string stored = "{" + Meeting("42", 3) + "}";
    Store(stored);
    Get();
    EXPECT_EQ(Remove("7"), kSucceed);
    EXPECT_EQ(Execute("/room/remove_history", "{}"), kSucceed);
    // The number 42 is not converted to the text "42", so the stored meeting of that name stays.
    EXPECT_EQ(Execute("/room/remove_history", "{\"room_number\":42}"), kSucceed);
    EXPECT_EQ(Stored(), stored);
    EXPECT_EQ(log_->Count("RemoveHistoryRecord, key: 095097ace652379c, room number: 7, can NOT "
                          "found, abort"),
              1);
    // Two lines, because a missing room number and one that is not text are both treated as an
    // empty name.
    EXPECT_EQ(log_->Count("RemoveHistoryRecord, key: 095097ace652379c, room number: , can NOT "
                          "found, abort"),
              2);
}

TEST_F(RoomHistoryTest, RemoveAfterAChangeOfUserTouchesNeitherHistory) {
    const std::string local_key = DbKey();
    const std::string stored = "{" + Meeting("42", 3) + "," + Meeting("43", 2) + "}";
    Store(stored);
    Get();
    // The containers still hold the local user's meetings while the settings already name another
    // user.
    Impl().GetSettings()->SetUserID(777001);
    const std::string user_key = DbKey();
    // If both users had the same key, the two checks below would look at one entry and prove
    // nothing.
    ASSERT_NE(user_key, local_key);
    EXPECT_EQ(Remove("42"), kSucceed);
    EXPECT_EQ(Stored(local_key), stored);
    // Text here would mean that the first user's meetings had been saved under the second user's
    // key.
    EXPECT_TRUE(Stored(user_key).empty());
    Impl().GetSettings()->SetUserID(0);
}

TEST_F(RoomHistoryTest, ReadsOutsideTheRouterGoToSlot69) {
    // The slot takes a plain function, which cannot capture, so what it shares with the test has
    // to be static.
    static std::mutex mutex;
    static std::vector<std::pair<unsigned, std::string>> calls;
    struct Slot {
        static void OnHistory(unsigned seq, const char* json, void* context) {
            std::lock_guard<std::mutex> lock(mutex);
            calls.emplace_back(seq, json);
            EXPECT_EQ(context, &calls);
        }
    };
    const std::string stored = "{" + Meeting("5", 1) + "}";
    Store(stored);
    // The cast to void* hides the signature from the compiler; OnHistory has to match what this
    // slot is called with.
    Impl().GetBridge().RegisterCallback(kKivoHallaCallbackGetHistoryRecord,
                                        reinterpret_cast<void*>(&Slot::OnHistory), &calls);
    Impl().GetRoomModule()->GetHistoryRecord(4242);
    EXPECT_TRUE(KIVO::testing::WaitUntil([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return !calls.empty();
    }));
    Impl().GetBridge().RegisterCallback(kKivoHallaCallbackGetHistoryRecord, nullptr, nullptr);
    dc_startup::DrainMainTask();
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, 4242u);
    // The slot gets the stored text unchanged: records are still strings and there is no "ret"
    // member, unlike the router's answer.
    EXPECT_EQ(calls[0].second, stored);
    EXPECT_TRUE(recorder_.AnswersOf(4242, 0).empty());
}

TEST_F(RoomHistoryTest, SaveOfGivenContainersSortsTrimsAndKeepsOrphans) {
    auto room = Impl().GetRoomModule();
    KIVO::KivoHallaConference::HistoryRecords records;
    KIVO::KivoHallaConference::HistoryContents contents;
    OnMainTask([&] {
        // Inserted out of order, so a sorted result can only come from the save.
        for (uint64_t ts : {3, 1, 7, 5, 2, 6, 4}) {
            const std::string name = "m" + std::to_string(ts);
            room->InsertHistoryRecord(records, name, ts);
            contents[name] = "{\"timestamp\":" + std::to_string(ts) + "}";
        }
        // Sets the timestamp of m1 from 1 to 0 in its existing record, so the count stays at seven
        // and m1 is still the oldest.
        room->InsertHistoryRecord(records, "m1", 0);  // refreshes, never duplicates
    });
    ASSERT_EQ(records.size(), 7u);
    // Only the constant is passed, yet the result is read back under DbKey(), so the save itself
    // adds the application name and the user. It also sorts and trims the caller's records: m1
    // goes, while its text stays in contents.
    OnMainTask(
        [&] { room->SaveConferenceHistory(KIVO::kConferenceDBHistoryInfoKey, records, contents); });
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records.front().roomNumber, "m7");
    EXPECT_EQ(records.back().roomNumber, "m2");
    EXPECT_EQ(contents.size(), 7u);
    EXPECT_EQ(Stored().rfind("{\"m7\":", 0), 0u) << Stored();
    EXPECT_EQ(Stored().find("\"m1\""), std::string::npos);

    OnMainTask([&] {
        room->SaveConferenceHistory("", records, contents);
        room->LoadConferenceHistory("", records, contents);
    });
    EXPECT_TRUE(log_->Contains("SaveConferenceHistory, lost key, abort"));
    EXPECT_TRUE(log_->Contains("LoadConferenceHistory, lost key, abort"));
    // With an empty key the load stops before it touches the containers.
    EXPECT_EQ(records.size(), 6u);
}

}  // namespace
