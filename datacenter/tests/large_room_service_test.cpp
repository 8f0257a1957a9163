// The "/large_room" module against the fake room service: cache reads and
// refusals, the relayed requests, the attend login with the gateway's
// result and the online-user search, the watchdog, the user reads and the
// pushed room data.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>

#include "datacenter/kernel/core/kivo_room_service_hooks.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/tests/large_room_test_support.h"
#include "datacenter/tests/library_log_capture.h"

namespace {

using KIVO::KivoHallaLargeRoom;
using large_test::kAttendText;
using large_test::kSucceed;
using large_test::ReceivedRequest;
using large_test::Waiter;

const char kDefaultRoom[] =
    "{\"allow_chat\":0,\"allow_raise_hand\":0,\"allow_turn_on_camera\":0,"
    "\"allow_turn_on_mic\":0,\"camera\":0,\"locked\":0,\"mic\":0,\"room_id\":0,\"room_mode\":1,"
    "\"speaker_uid\":0,\"status\":0,\"status_ch_time\":0,\"sync_video_layout\":0,"
    "\"video_layout_type\":0,\"wait\":1}";

class LargeRoomServiceTest : public large_test::LargeRoomTest {
  protected:
    int32_t OnlineState() {
        int32_t state = 0;
        OnMain([&] { state = Module().GetOnlineListState(); });
        return state;
    }
};

// The library log while it lives: the first thread that writes a line holding
// `text` is held there until Open(), so a test can keep that thread's task
// busy. Its own mutex only: every other thread logs on.
class LogGate {
  public:
    explicit LogGate(std::string text)
        : sink_(std::make_shared<Sink>(std::move(text))),
          previous_(KIVO::KivoHallaDCImpl::Instance().GetLogger(KIVO::LoggerType::Library)) {
        auto logger = std::make_shared<spdlog::logger>("gate", sink_);
        logger->set_level(spdlog::level::trace);
        KIVO::KivoHallaDCImpl::Instance().SetLogger(KIVO::LoggerType::Library, logger);
    }
    ~LogGate() {
        Open();
        KIVO::KivoHallaDCImpl::Instance().SetLogger(KIVO::LoggerType::Library, previous_);
    }
    bool WaitHeld(int wait_ms) { return sink_->WaitHeld(wait_ms); }
    void Open() { sink_->Open(); }

  private:
    class Sink : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
      public:
        explicit Sink(std::string text) : text_(std::move(text)) {}
        bool WaitHeld(int wait_ms) {
            std::unique_lock<std::mutex> lock(mutex_);
            return changed_.wait_for(lock, std::chrono::milliseconds(wait_ms),
                                     [this] { return held_; });
        }
        void Open() {
            std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
            changed_.notify_all();
        }

      protected:
        void sink_it_(const spdlog::details::log_msg& msg) override {
            const std::string line(msg.payload.data(), msg.payload.size());
            std::unique_lock<std::mutex> lock(mutex_);
            if (held_ || line.find(text_) == std::string::npos)
                return;
            held_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
        }
        void flush_() override {}

      private:
        const std::string text_;
        std::mutex mutex_;
        std::condition_variable changed_;
        bool held_ = false;
        bool open_ = false;
    };

    std::shared_ptr<Sink> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

TEST_F(LargeRoomServiceTest, ReadsComeFromTheCacheAndBadParametersAreRefused) {
    EXPECT_EQ(Call("/large_room/get_room_info", ""),
              std::string("{\"data\":") + kDefaultRoom + "," + kSucceed + "}");
    EXPECT_EQ(Call("/large_room/get_attendee_list", "{}"),
              std::string("{\"data\":{\"attendee_list\":[],\"online_num\":0},") + kSucceed + "}");
    EXPECT_EQ(Call("/large_room/get_user_info", ""),
              std::string("{\"data\":{\"allow_chat\":1,\"camera\":1,\"can_draw\":1,"
                          "\"can_share\":1,\"login_timestamp\":0,\"mic\":1,\"nick_name\":\"\","
                          "\"onstage_state\":1,\"onstage_timestamp\":0,\"role\":0,\"uid\":1234,"
                          "\"wait\":1},") +
                  kSucceed + "}");
    for (const char* name : {"login_room", "set_room_info", "get_room_info", "kickout",
                             "set_user_list_status", "set_login_room", "get_search_list"}) {
        EXPECT_EQ(Call(std::string("/large_room/") + name, "{"), KIVO::BuildRetJsonStr(-2)) << name;
    }
    // Relayed bodies are built by adding members to an object.
    for (const char* name : {"kickout", "set_room_info", "raise_hand"})
        EXPECT_EQ(Call(std::string("/large_room/") + name, "[1]"), KIVO::BuildRetJsonStr(-2));
    EXPECT_EQ(Call("/large_room/get_user_info", "{\"target_uids\":[]}"), KIVO::BuildRetJsonStr(-2));
    EXPECT_EQ(Call("/large_room/get_user_info", "{\"target_uids\":5}"), KIVO::BuildRetJsonStr(-2));
    dc_startup::DrainMainTask();
    EXPECT_TRUE(fake().Received().empty());
}

TEST_F(LargeRoomServiceTest, RelayedRequestsCarryTheCommonFieldsAfterTheCallers) {
    ASSERT_TRUE(fake().Script("/large_room/kickout", {"{\"code\":0,\"data\":{\"done\":1}}"}));
    const std::string answer = Call("/large_room/kickout", "{\"room_id\":\"x\",\"target\":5}");
    EXPECT_NE(answer.find("\"data\":{\"done\":1}"), std::string::npos) << answer;
    ReceivedRequest sent = fake().LastTo("/large_room/kickout");
    // A key the caller also gave is sent twice, the caller's member first.
    ASSERT_EQ(sent.Count("room_id"), 2u);
    EXPECT_EQ(sent.Raw("room_id", 0), "\"x\"");
    EXPECT_EQ(sent.Raw("room_id", 1), "\"98765\"");
    EXPECT_EQ(sent.Raw("target"), "5");
    EXPECT_EQ(sent.Raw("nick_name"), "\"Ann\"");
    EXPECT_EQ(sent.Raw("sdk_token"), "\"tok-9\"");
    EXPECT_TRUE(sent.Has("common_data"));

    Call("/large_room/set_room_info", "");
    ReceivedRequest info = fake().LastTo("/large_room/set_room_info");
    EXPECT_FALSE(info.Has("nick_name"));
    EXPECT_EQ(info.Raw("uid"), "1234");
}

// Every member of the request family: the path is the API name, the body the
// caller's members and then the common fields in key order, and the reply
// is logged under the member's tag.
TEST_F(LargeRoomServiceTest, PathsFieldsAndReplyTags) {
    const std::vector<std::string> all = {"p",   "app_id",  "common_data", "device_id",
                                          "meeting_id", "nick_name", "pid",  "room_id",
                                          "sdk_token",  "secret_id", "uid",  "verify_type"};
    std::vector<std::string> unnamed = all;
    unnamed.erase(std::find(unnamed.begin(), unnamed.end(), "nick_name"));
    const struct {
        const char* name;
        const std::vector<std::string>& keys;
        const char* tag;
    } cases[] = {
        {"invite_onstage", all, "LargeRoom_invite_onstage"},
        {"response_onstage_invite", all, "LargeRoom_response_onstage_invite"},
        {"ask_leave_stage", all, "LargeRoom_ask_leave_stage"},
        {"get_stateful_list", all, "LargeRoom_get_stateful_list"},
        {"raise_hand", all, "LargeRoom_raise_hand"},
        {"put_hand_down", all, "LargeRoom_put_hand_down"},
        {"update_stream", all, "LargeRoom_update_stream"},
        {"onstage", all, "LargeRoom_onstage"},
        {"disable_chat", all, "LargeRoom_disable_chat"},
        {"enable_chat", all, "LargeRoom_enable_chat"},
        {"withdraw", all, "LargeRoom_withdraw"},
        {"kickout", all, "LargeRoom_kickout"},
        {"set_room_info", unnamed, "SetRoomInfo"},
        {"set_user_info", unnamed, "SetUserInfo"},
    };
    auto& log = dc_test::LibraryLogCapture::Install();
    ASSERT_TRUE(fake().Script("*", {"{\"code\":0,\"data\":{\"v\":1}}"}));
    for (const auto& c : cases) {
        const std::string api = std::string("/large_room/") + c.name;
        uint32_t seq = 0;
        EXPECT_EQ(Call(api, "{\"p\":1}", &seq),
                  std::string("{") + kSucceed + ",\"data\":{\"v\":1}}")
            << api;
        const ReceivedRequest sent = fake().Last();
        EXPECT_EQ(sent.error, "") << api;
        EXPECT_EQ(sent.path, api);
        EXPECT_EQ(sent.keys, c.keys) << api;
        EXPECT_EQ(sent.Raw("meeting_id"), "\"98765\"") << api;
        EXPECT_EQ(sent.Raw("room_id"), "\"98765\"") << api;
        EXPECT_EQ(sent.Raw("uid"), "1234") << api;
        EXPECT_EQ(sent.Raw("sdk_token"), "\"tok-9\"") << api;
        EXPECT_EQ(log.CountAt(2, std::string(c.tag) + ", uSeq: " + std::to_string(seq) +
                                     ", net seq: "),
                  1)
            << api;
    }
}

TEST_F(LargeRoomServiceTest, RoomEndingCodesAreAnsweredThenEndTheRoom) {
    ASSERT_TRUE(fake().Script("/large_room/raise_hand", {"{\"code\":20075,\"message\":\"gone\"}"}));
    EXPECT_EQ(Call("/large_room/raise_hand", "{}"),
              "{\"ret\":{\"code\":20075,\"message\":\"gone\"}}");
    ASSERT_TRUE(WaitForNotes("/room/notify_meeting_end", 1));
    EXPECT_EQ(Notes("/room/notify_meeting_end")[0],
              "{\"data\":{\"meeting_id\":0,\"reason\":1,\"room_id\":0}}");

    ASSERT_TRUE(fake().Script("/large_room/onstage", {"{\"code\":20043,\"message\":\"off\"}"}));
    Call("/large_room/onstage", "");
    ASSERT_TRUE(WaitForNotes("/large_room/notify_user_offline", 1));
    EXPECT_EQ(Notes("/large_room/notify_user_offline")[0],
              "{\"data\":{\"meeting_id\":0,\"room_id\":0}}");
}

// A reply that cannot be decrypted is answered with its own text, quotes
// escaped and line feeds gone, and logged with that text.
TEST_F(LargeRoomServiceTest, AnUndecryptableReplyIsAnsweredWithItsText) {
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    log.Clear();
    ASSERT_TRUE(fake().Script("/large_room/raise_hand", {R"({"raw":"a\"b\nc"})"}));
    EXPECT_EQ(Call("/large_room/raise_hand", "{}"), R"({"ret":{"code":-103,"message":"a\"bc"}})");
    EXPECT_EQ(log.CountAt(4, "failed to decrypted : a\"b"), 1);
}

// The module's own fetches (seq 0) answer nobody, also when they fail: the
// application would take such an answer for a notification.
TEST_F(LargeRoomServiceTest, FailedOwnFetchesAreLoggedButNotAnswered) {
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    const struct {
        const char* api;
        const char* tag;
        std::string entry;
        std::function<void(uint32_t seq)> fetch;
    } cases[] = {
        {"/large_room/get_room_info", "GetRoomInfo", "{\"code\":7,\"message\":\"x\"}",
         [](uint32_t seq) { Module().GetRoomInfo(seq, false); }},
        {"/large_room/get_attendee_list", "GetAttendeeList", "{\"status\":500}",
         [](uint32_t seq) { Module().GetAttendeeList(seq, true); }},
        {"/large_room/get_user_info", "GetUserInfo", "{\"code\":7,\"message\":\"x\"}",
         [](uint32_t seq) { Module().GetUserInfo("", seq, true); }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(fake().Script(c.api, {c.entry}));
        for (uint32_t seq : {0u, 4242u}) {
            log.Clear();
            recorder().Clear();
            OnMain([&] { c.fetch(seq); });
            const std::string line = std::string(c.tag) + ", uSeq: " + std::to_string(seq) + ",";
            ASSERT_TRUE(log.WaitFor(line, 10000)) << c.api;
            dc_startup::DrainMainTask();
            // Seq 0 would show as a notification under the API name.
            EXPECT_EQ(Notes(c.api).size(), 0u) << c.api << " seq " << seq;
            EXPECT_EQ(recorder().AnswersOf(seq, 0).size(), seq == 0 ? 0u : 1u) << c.api;
        }
    }
}

TEST_F(LargeRoomServiceTest, AttendLoginGatewayResultAndOnlineSearch) {
    ASSERT_TRUE(fake().Script(
        "/large_room/get_attendee_list",
        {"{\"code\":0,\"data\":{\"attendee_list_seq\":3,\"online_num\":2,\"attendee_list\":"
         "[{\"uid\":1234,\"role\":1,\"nick_name\":\"Ann\"},{\"uid\":7,\"role\":2}]}}"}));
    ASSERT_TRUE(fake().Script(
        "/large_room/get_online_list",
        {"{\"json\":{\"ret\":{\"code\":0,\"message\":\"succeed\",\"timestamp\":77},"
         "\"data\":{\"online_num\":3,\"online_list\":[{\"uid\":7,\"nick_name\":\"Bob\"},"
         "{\"uid\":8,\"nick_name\":\"bobby\"},{\"uid\":9,\"nick_name\":\"Rob\"}]}}}"}));
    ASSERT_TRUE(fake().Script("/large_room/heartbeat", {"{\"code\":0,\"data\":{}}"}));
    ASSERT_TRUE(fake().Script("/large_room/get_room_info",
                              {"{\"code\":0,\"data\":{\"room\":{\"room_id\":555,\"seq\":6},"
                               "\"user\":{\"uid\":1234,\"role\":1}}}"}));

    OnMain([] { Module().login(kAttendText); });
    EXPECT_EQ(Module().GetRoomStatus(), KivoHallaLargeRoom::LoginWaiting);
    ASSERT_TRUE(Waiter::WaitFor(
        [] {
            return Module().IsHeartbeatRunning() && Module().AttendListSerializer().LocalSeq() == 3;
        },
        10000));
    EXPECT_EQ(Module().RoomStatusSerializer().LocalSeq(), 5u);
    EXPECT_NE(Call("/large_room/get_search_list", "{\"name\":\"bo\"}").find("\"code\":-10802"),
              std::string::npos);

    // A minute's period first, set by a beat's reply: only the beat that the
    // login result sends at once can reach the service next.
    ASSERT_TRUE(
        fake().Script("/large_room/heartbeat", {"{\"code\":0,\"data\":{\"interval\":60}}"}));
    Module().HeartBeat();
    ASSERT_TRUE(Waiter::WaitFor([] { return Module().HeartbeatInterval() == 60; }, 10000));
    const size_t beats = SentTo("/large_room/heartbeat").size();

    EXPECT_EQ(Call("/large_room/set_login_room", "{\"result\":0}"), KIVO::BuildRetJsonStr(0));
    EXPECT_EQ(Module().GetRoomStatus(), KivoHallaLargeRoom::LoginSuccess);
    ASSERT_TRUE(WaitForRequests("/large_room/heartbeat", beats + 1));
    ASSERT_TRUE(Waiter::WaitFor(
        [this] { return OnlineState() == KivoHallaLargeRoom::OnlineCacheFinished; }, 10000));
    ReceivedRequest page = fake().LastTo("/large_room/get_online_list");
    EXPECT_EQ(page.Raw("page_size"), "300");
    EXPECT_EQ(page.Raw("room_id"), "\"98765\"");
    // A page shorter than the page size is the last one.
    EXPECT_EQ(page.Raw("page_start"), "0");
    EXPECT_EQ(SentTo("/large_room/get_online_list").size(), 1u);
    uint64_t stamp = 0;
    OnMain([&] { stamp = Module().GetCache()->m_onlineListTimestamp; });
    EXPECT_EQ(stamp, 77u);

    EXPECT_EQ(Call("/large_room/get_search_list", "{\"name\":\" bO \"}"),
              std::string("{\"data\":{\"list\":[{\"nick_name\":\"Bob\",\"uid\":7},"
                          "{\"nick_name\":\"bobby\",\"uid\":8}]},") +
                  kSucceed + "}");
    EXPECT_EQ(
        Call("/large_room/get_search_list", "{\"name\":\"BOB\",\"type\":7}"),
        std::string("{\"data\":{\"list\":[{\"nick_name\":\"Bob\",\"uid\":7}]},") + kSucceed + "}");
    EXPECT_EQ(
        Call("/large_room/get_search_list", "{\"name\":\"b\",\"maxSize\":0}"),
        std::string("{\"data\":{\"list\":[{\"nick_name\":\"Bob\",\"uid\":7}]},") + kSucceed + "}");
    EXPECT_EQ(Call("/large_room/get_search_list", ""),
              "{\"data\":{\"list\":[]},\"ret\":{\"code\":-10804,\"message\":\"keywords can not "
              "be empty\"}}");

    // The gateway's logout ends the login and clears the cache.
    EXPECT_EQ(Call("/large_room/set_logout_room", ""), KIVO::BuildRetJsonStr(0));
    EXPECT_EQ(Module().GetRoomStatus(), KivoHallaLargeRoom::LoginIdle);
    ASSERT_TRUE(Waiter::WaitFor([] { return !Module().IsHeartbeatRunning(); }, 20000));
}

// {"code":0,"data":{"online_num":n,"online_list":[users first ... first+count-1]}};
// the user `nameless` (if in range) has an empty name and cannot be indexed.
std::string OnlinePage(unsigned online_num, unsigned first, unsigned count, unsigned nameless) {
    std::string list;
    for (unsigned uid = first; uid < first + count; ++uid) {
        const std::string name = uid == nameless ? "" : "u" + std::to_string(uid);
        list += (list.empty() ? "" : ",") + std::string("{\"uid\":") + std::to_string(uid) +
                ",\"nick_name\":\"" + name + "\"}";
    }
    return "{\"code\":0,\"data\":{\"online_num\":" + std::to_string(online_num) +
           ",\"online_list\":[" + list + "]}}";
}

TEST_F(LargeRoomServiceTest, OnlineListPagingEndsAndCountsUsersReceived) {
    const struct {
        const char* name;
        std::vector<std::string> pages;  // the last one repeats
        std::vector<std::string> page_starts;
        uint64_t indexed;
    } cases[] = {
        // A nameless user is never indexed, so "online_num" is never reached:
        // the short page ends it.
        {"short page", {OnlinePage(2, 7, 2, 8)}, {"0"}, 1},
        // Pages go on from the users received: 300, not the 299 indexed.
        {"nameless on a full page",
         {OnlinePage(600, 1, 300, 5), OnlinePage(600, 301, 300, 0)},
         {"0", "300", "600"},
         599},
        // A full page that brings nobody new ends it.
        {"nothing new", {OnlinePage(900, 1, 300, 0)}, {"0", "300"}, 300},
        // "online_num" reached after a full page: the next reply finishes
        // without adding its users.
        {"count reached",
         {OnlinePage(300, 1, 300, 0), OnlinePage(300, 301, 300, 0)},
         {"0", "300"},
         300},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(fake().Reset());
        ASSERT_TRUE(fake().Script("/large_room/get_online_list", c.pages));
        OnMain([] { Module().login(kAttendText); });
        EXPECT_EQ(Call("/large_room/set_login_room", "{\"result\":0}"), KIVO::BuildRetJsonStr(0));
        ASSERT_TRUE(Waiter::WaitFor(
            [this] { return OnlineState() == KivoHallaLargeRoom::OnlineCacheFinished; }, 20000))
            << c.name;
        std::vector<std::string> starts;
        for (const ReceivedRequest& page : SentTo("/large_room/get_online_list"))
            starts.push_back(page.Raw("page_start"));
        EXPECT_EQ(starts, c.page_starts) << c.name;
        uint64_t indexed = 0;
        OnMain([&] { indexed = Module().GetCache()->m_onlineUserCount; });
        EXPECT_EQ(indexed, c.indexed) << c.name;
        EXPECT_EQ(Call("/large_room/set_logout_room", ""), KIVO::BuildRetJsonStr(0));
        ASSERT_TRUE(Waiter::WaitFor([] { return !Module().IsHeartbeatRunning(); }, 20000));
    }
}

TEST_F(LargeRoomServiceTest, ThreeFailedBeatsTakeTheUserOffline) {
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    log.Clear();
    // The first beat's reply sets a minute's period and starts the timer with
    // it, so that only the beats sent here count (a timer started with the
    // default 3 s could beat before that reply under load).
    ASSERT_TRUE(fake().Script("/large_room/heartbeat",
                              {"{\"code\":0,\"data\":{\"interval\":60}}", "{\"status\":500}"}));
    Module().HeartBeat();
    ASSERT_TRUE(Waiter::WaitFor(
        [] { return Module().IsHeartbeatRunning() && Module().HeartbeatInterval() == 60; },
        10000));
    for (int i = 0; i < 2; ++i)
        Module().HeartBeat();
    // Each failed beat is six transport attempts: give them the time.
    ASSERT_TRUE(log.WaitFor("LargeRoom HeartBeat timeout cnt=2(", 30000));
    dc_startup::DrainMainTask();
    EXPECT_TRUE(Notes("/large_room/notify_user_offline").empty());
    EXPECT_TRUE(Module().IsHeartbeatRunning());
    Module().HeartBeat();
    ASSERT_TRUE(WaitForNotes("/large_room/notify_user_offline", 1, 30000));
    ASSERT_TRUE(Waiter::WaitFor([] { return !Module().IsHeartbeatRunning(); }, 20000));
    EXPECT_EQ(Notes("/large_room/notify_user_offline").size(), 1u);
    EXPECT_EQ(Module().HeartbeatInterval(), 3u);
}

// Once a beat's reply has set the period, the timer beats on by itself.
TEST_F(LargeRoomServiceTest, TheTimerBeatsEveryPeriod) {
    ASSERT_TRUE(fake().Script("/large_room/heartbeat", {"{\"code\":0,\"data\":{\"interval\":1}}"}));
    Module().HeartBeat();
    ASSERT_TRUE(Waiter::WaitFor(
        [] { return Module().IsHeartbeatRunning() && Module().HeartbeatInterval() == 1; }, 10000));
    // The one sent here, then the timer's.
    EXPECT_TRUE(WaitForRequests("/large_room/heartbeat", 4, 30000));
}

// A beat that shows one of the room's streams ahead of the client fetches
// that stream's state, each from its own path.
TEST_F(LargeRoomServiceTest, ABeatAheadOfAStreamFetchesThatStream) {
    const struct {
        const char* key;
        const char* fetch;
    } cases[] = {
        {"attendee_list_seq", "/large_room/get_attendee_list"},
        {"room_state_seq", "/large_room/get_room_info"},
        {"gb_personal_state_seq", "/large_room/get_attendee_list"},
        {"share_list_seq", "/large_room/get_share_list"},
        {"room_cur_share_seq", "/large_room/get_current_share"},
    };
    // Far ahead of what the share module may have taken in other tests.
    unsigned remote = 100000;
    for (const auto& c : cases) {
        ASSERT_TRUE(fake().Reset());
        ASSERT_TRUE(fake().Script("/large_room/heartbeat",
                                  {std::string("{\"code\":0,\"data\":{\"") + c.key +
                                   "\":" + std::to_string(++remote) + "}}"}));
        Module().HeartBeat();
        EXPECT_TRUE(WaitForRequests(c.fetch, 1)) << c.key;
        dc_startup::DrainMainTask();
    }
}

// A read asked right after the heartbeat's start fetches from the service,
// even while the heartbeat task has not got to the start yet.
TEST_F(LargeRoomServiceTest, AReadRightAfterTheStartFetchesBeforeTheTaskRuns) {
    ASSERT_TRUE(
        fake().Script("/large_room/get_attendee_list",
                      {"{\"code\":0,\"data\":{\"attendee_list_seq\":4,\"online_num\":1,"
                       "\"attendee_list\":[{\"uid\":7,\"role\":2,\"nick_name\":\"Bob\"}]}}"}));
    LogGate gate("LargeRoom HeartBeat timeout cnt=");
    // A watchdog count, queued behind the start and stop, holds the heartbeat
    // task: nothing posted to it after that runs until the gate opens.
    OnMain([] {
        Module().HeartBeatStart();
        Module().HeartBeatStop();
        Module().HeartbeatWatchDogBark();
    });
    ASSERT_TRUE(gate.WaitHeld(10000));
    ASSERT_FALSE(Module().IsHeartbeatRunning());
    OnMain([] { Module().HeartBeatStart(); });
    const std::string list = Call("/large_room/get_attendee_list", "");
    EXPECT_NE(list.find("\"nick_name\":\"Bob\""), std::string::npos) << list;
    EXPECT_EQ(SentTo("/large_room/get_attendee_list").size(), 1u);
    EXPECT_FALSE(Module().IsHeartbeatRunning());
    gate.Open();
    ASSERT_TRUE(Waiter::WaitFor([] { return Module().IsHeartbeatRunning(); }, 20000));
    // Stopped (and emptied), reads are the cache's again.
    OnMain([] { Module().Reset(); });
    ASSERT_TRUE(Waiter::WaitFor([] { return !Module().IsHeartbeatRunning(); }, 20000));
    EXPECT_EQ(Call("/large_room/get_attendee_list", ""),
              std::string("{\"data\":{\"attendee_list\":[],\"online_num\":0},") + kSucceed + "}");
    EXPECT_EQ(SentTo("/large_room/get_attendee_list").size(), 1u);
}

// Beats the service refuses count like failed ones, but a good beat starts
// the count again; a beat answered with a room-ending code ends at once.
TEST_F(LargeRoomServiceTest, AGoodBeatRestartsTheFailureCountAndRoomCodesEndAtOnce) {
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    const std::string refused = "{\"code\":5,\"message\":\"no\"}";
    const std::string good = "{\"code\":0,\"data\":{}}";
    // The first reply sets a minute's period: only the beats sent here count.
    ASSERT_TRUE(fake().Script("/large_room/heartbeat",
                              {"{\"code\":0,\"data\":{\"interval\":60}}", refused, refused, good,
                               refused, refused, good, "{\"code\":20043,\"message\":\"off\"}"}));
    Module().HeartBeat();
    ASSERT_TRUE(Waiter::WaitFor(
        [] { return Module().IsHeartbeatRunning() && Module().HeartbeatInterval() == 60; }, 10000));
    for (int round = 0; round < 2; ++round) {
        for (const char* count : {"cnt=1(", "cnt=2("}) {
            log.Clear();
            Module().HeartBeat();
            ASSERT_TRUE(log.WaitFor(std::string("LargeRoom HeartBeat timeout ") + count, 10000))
                << round;
        }
        // A good beat of the same period: its reply alone resets the count.
        log.Clear();
        Module().HeartBeat();
        ASSERT_TRUE(log.WaitFor("[HeartBeatSuccess:", 10000)) << round;
        dc_startup::DrainMainTask();
        EXPECT_TRUE(Notes("/large_room/notify_user_offline").empty()) << round;
    }
    log.Clear();
    Module().HeartBeat();
    ASSERT_TRUE(WaitForNotes("/large_room/notify_user_offline", 1, 10000));
    // The count is kept on the beat's own task, the room ended from the main
    // one: either may come first.
    EXPECT_TRUE(log.WaitFor("LargeRoom HeartBeat timeout cnt=1(", 10000));
    ASSERT_TRUE(Waiter::WaitFor([] { return !Module().IsHeartbeatRunning(); }, 20000));
}

TEST_F(LargeRoomServiceTest, UserInfoForSelfAsksTheServiceOnlyWithoutARole) {
    const char reply[] =
        "{\"code\":0,\"data\":{\"attendee_list\":[{\"uid\":1234,\"role\":4,"
        "\"nick_name\":\"Ann\"}]}}";
    ASSERT_TRUE(fake().Script("/large_room/get_user_info", {reply}));
    OnMain([] { Module().HeartBeatStart(); });
    ASSERT_TRUE(Waiter::WaitFor([] { return Module().IsHeartbeatRunning(); }, 20000));

    const std::string self = Call("/large_room/get_user_info", "{\"target_uids\":[\"1234\"]}");
    EXPECT_NE(self.find("\"uid\":1234"), std::string::npos) << self;
    ReceivedRequest sent = fake().LastTo("/large_room/get_user_info");
    EXPECT_EQ(sent.Raw("target_uids"), "[1234]");
    // The common fields without the user's name.
    EXPECT_EQ(sent.keys, (std::vector<std::string>{"target_uids", "app_id", "common_data",
                                                   "device_id", "meeting_id", "pid", "room_id",
                                                   "sdk_token", "secret_id", "uid",
                                                   "verify_type"}));

    // Others: the service's reply is passed through whole.
    const std::string others = Call("/large_room/get_user_info", "{\"target_uids\":[5,6]}");
    EXPECT_NE(others.find("\"attendee_list\""), std::string::npos) << others;
    EXPECT_EQ(fake().LastTo("/large_room/get_user_info").Raw("target_uids"), "[5,6]");

    // With a role the own record is answered from the cache.
    OnMain([] { Module().GetCache()->m_pSelf->role = 2; });
    const size_t sent_before = SentTo("/large_room/get_user_info").size();
    EXPECT_NE(Call("/large_room/get_user_info", "").find("\"role\":2"), std::string::npos);
    EXPECT_EQ(SentTo("/large_room/get_user_info").size(), sent_before);
}

TEST_F(LargeRoomServiceTest, PushedUserListAndRoomStatusBecomeNotifications) {
    EXPECT_EQ(Execute("/large_room/set_user_list_status",
                      "{\"online_num\":3,\"users\":[{\"seq\":1,\"uid\":7,\"delta\":1,"
                      "\"nick_name\":\"Bob\",\"mic\":0}]}") != 0,
              true);
    ASSERT_TRUE(WaitForNotes("/large_room/notify_user_list_status", 1));
    EXPECT_EQ(Notes("/large_room/notify_user_list_status")[0],
              "{\"data\":{\"seq\":1,\"uid\":7,\"delta\":1,\"nick_name\":\"Bob\",\"mic\":0,"
              "\"online_num\":3,\"camera\":1,\"wait\":1,\"can_share\":1,\"can_draw\":1,"
              "\"onstage_state\":1,\"allow_chat\":1,\"onstage_timestamp\":0}}");
    const std::string list = Call("/large_room/get_attendee_list", "");
    EXPECT_NE(list.find("\"uid\":7"), std::string::npos) << list;
    EXPECT_NE(list.find("\"online_num\":3"), std::string::npos) << list;

    EXPECT_EQ(Call("/large_room/set_room_status", "{\"seq\":1,\"type\":2,\"locked\":1}"),
              KIVO::BuildRetJsonStr(0));
    ASSERT_TRUE(WaitForNotes("/large_room/notify_room_status", 1));
    EXPECT_EQ(Notes("/large_room/notify_room_status")[0],
              "{\"data\":{\"seq\":1,\"type\":2,\"locked\":1}}");
    EXPECT_NE(Call("/large_room/get_room_info", "").find("\"locked\":1"), std::string::npos);
}

// The first good beat after the network came back continues the online
// list, unless the network was lost again before its reply.
TEST_F(LargeRoomServiceTest, OnlineListCatchUpFollowsOnlyABeatOfAStillLiveNetwork) {
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    const char kCatchUp[] = "reconnect continue get online user list";
    OnMain([] { Module().SetNetworkTypeChange(0); });
    const struct {
        const char* name;
        bool lost_again;
    } cases[] = {{"lost again", true}, {"still up", false}, {"lost again twice", true}};
    for (const auto& c : cases) {
        log.Clear();
        OnMain([&c] {
            Module().SetNetworkTypeChange(1);
            if (c.lost_again)
                Module().SetNetworkTypeChange(0);
        });
        ASSERT_TRUE(log.WaitFor("[HeartBeatSuccess:", 10000)) << c.name;
        dc_startup::DrainMainTask();
        EXPECT_EQ(log.Contains(kCatchUp), !c.lost_again) << c.name;
        if (!c.lost_again)
            OnMain([] { Module().SetNetworkTypeChange(0); });
    }
}

TEST_F(LargeRoomServiceTest, RoomServiceHooksReachTheModule) {
    ASSERT_TRUE(fake().Script("/large_room/heartbeat", {"{\"code\":0,\"data\":{}}"}));
    OnMain([] { Module().login(kAttendText); });
    ASSERT_EQ(Module().GetRoomStatus(), KivoHallaLargeRoom::LoginWaiting);
    KIVO::RoomModuleReset(KIVO::RoomModule::LargeRoom);
    ASSERT_TRUE(Waiter::WaitFor(
        [] {
            return Module().GetRoomStatus() == KivoHallaLargeRoom::LoginIdle &&
                   !Module().IsHeartbeatRunning();
        },
        5000));

    // The network coming back sends a beat at once.
    KIVO::RoomModuleSetNetworkTypeChange(KIVO::RoomModule::LargeRoom, 0);
    KIVO::RoomModuleSetNetworkTypeChange(KIVO::RoomModule::LargeRoom, 1);
    EXPECT_TRUE(WaitForRequests("/large_room/heartbeat", 1, 5000));
}

}  // namespace
