// The twin room modules' heartbeat against the fake room service: request
// fields, the period the reply sets, the watchdog and the room-ending codes,
// and the heartbeat a returning network sends.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datacenter/kernel/core/kivo_room_service_hooks.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/tests/library_log_capture.h"
#include "datacenter/tests/twin_room_test_support.h"

namespace {

using KIVO::TwinRoomModule;
using twin_test::ReceivedRequest;
using twin_test::Waiter;

// Drives the heartbeat of both modules with scripted replies and watches the requests, log lines,
// notifications and login status that follow. Most tests first call RunTaskWithoutTimer, so that
// heartbeats come from Beat alone and can be counted exactly. Beat sends one heartbeat and uses
// the library log to tell when its reply has been handled. Module methods run on the main task
// through OnMain, while timer state is polled because it settles later.
class TwinHeartbeatTest : public twin_test::TwinRoomTest,
                          public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        TwinRoomTest::SetUp();
        log_ = &dc_test::LibraryLogCapture::Install();
        // The tests count log lines, so lines written during start-up must not be in the capture.
        log_->Clear();
    }
    std::string Prefix() const { return GetParam(); }
    std::string Api(const char* name) const { return Prefix() + "/" + name; }
    TwinRoomModule& Self() { return Module(Prefix()); }
    bool IsEdu() const { return Prefix() == "/edu_1v1_room"; }
    // The name each module puts in its log lines; the counts below are built on it.
    std::string Name() const { return IsEdu() ? "Edu1v1Room" : "DezeredIraz"; }

    // The heartbeat task runs, without a timer of its own.
    void RunTaskWithoutTimer() {
        OnMain([this] {
            Self().HeartBeatStart();
            Self().HeartBeatStop();
        });
        // The stop takes effect after the call, so the flag is polled before the test goes on.
        ASSERT_TRUE(Waiter::WaitFor([&] { return !Self().IsHeartbeatStarted(); }, 5000));
    }
    // Lines that end with `text`.
    int Ending(const std::string& text) {
        int n = 0;
        for (const std::string& line : log_->Lines()) {
            // The length is tested first: for a shorter line the unsigned subtraction would wrap
            // and compare would throw out_of_range.
            if (line.size() >= text.size() &&
                line.compare(line.size() - text.size(), text.size(), text) == 0)
                ++n;
        }
        return n;
    }
    // One heartbeat, handled to the end (a feed or a bark).
    void Beat() {
        // A handled heartbeat logs one of two lines: one that ends with "<name> HeartBeat", or a
        // time-out line. The first is matched at the line's end because the time-out line contains
        // the same words further forward.
        const int before = Ending(Name() + " HeartBeat") + log_->Count("HeartBeat timeout cnt=");
        OnMain([this] { Self().HeartBeat(); });
        ASSERT_TRUE(Waiter::WaitFor(
            [&] {
                return Ending(Name() + " HeartBeat") + log_->Count("HeartBeat timeout cnt=") >
                       before;
            },
            10000));
        // The log line may come before the last work of the reply; draining lets that finish
        // before the caller checks anything.
        dc_startup::DrainMainTask();
    }
    // Puts a room in the cache by way of the room-status stream, so that later notifications carry
    // its id. Without this call they carry 0.
    void CacheRoom(unsigned long long room_id) {
        OnMain([this, room_id] {
            Self().RoomStatusSerializer().RemoteFetch(
                "{\"data\":{\"room\":{\"seq\":1,\"room_id\":" + std::to_string(room_id) + "}}}",
                false);
        });
    }

    dc_test::LibraryLogCapture* log_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(BothTwins,
                         TwinHeartbeatTest,
                         ::testing::Values("/meeting_room", "/edu_1v1_room"));

TEST_P(TwinHeartbeatTest, HeartbeatCarriesTheRoomAndIsNeverAnswered) {
    RunTaskWithoutTimer();
    Beat();
    std::vector<ReceivedRequest> sent = SentTo(Api("heartbeat"));
    ASSERT_EQ(sent.size(), 1u);
    // Sorted because the order of the request's fields does not matter, only which ones are there.
    std::vector<std::string> keys = sent[0].keys;
    std::sort(keys.begin(), keys.end());
    if (IsEdu()) {
        EXPECT_EQ(keys, (std::vector<std::string>{"common_data", "meeting_id", "room_id", "uid"}));
    } else {
        EXPECT_EQ(keys, (std::vector<std::string>{"app_id", "common_data", "device_id",
                                                  "meeting_id", "pid", "room_id", "sdk_token",
                                                  "secret_id", "uid", "verify_type"}));
    }
    // The quotes belong to the value: the room id travels as text, not as a number.
    EXPECT_EQ(sent[0].Raw("room_id"), "\"98765\"");
    EXPECT_TRUE(recorder().All().empty());
}

// The room ends with the library: no heartbeat of it runs on after uninit.
TEST_P(TwinHeartbeatTest, UninitDisarmsTheHeartbeat) {
    OnMain([this] { Self().HeartBeatStart(); });
    ASSERT_TRUE(Waiter::WaitFor([&] { return Self().IsHeartbeatStarted(); }, 5000));
    Impl().UnInit();
    EXPECT_TRUE(Waiter::WaitFor([&] { return !Self().IsHeartbeatStarted(); }, 5000));
    EXPECT_EQ(Self().GetRoomStatus(), TwinRoomModule::LoginNone);
    // Leaves the library initialised again after this test has shut it down.
    room_test::StartLibraryAgainst(fake(), "twin_heartbeat_again", &recorder());
    ASSERT_TRUE(Impl().IsInited());
}

TEST_P(TwinHeartbeatTest, ReplyIntervalSetsThePeriod) {
    RunTaskWithoutTimer();
    // No data: the period stays; zero is not a period.
    ASSERT_TRUE(
        fake().Script(Api("heartbeat"), {"{\"code\":0}", "{\"code\":0,\"data\":{\"interval\":0}}",
                                         "{\"code\":0,\"data\":{\"interval\":1}}"}));
    Beat();
    Beat();
    // The first two replies, one without data and one with interval 0, leave the period at 3 and
    // start no timer.
    EXPECT_EQ(Self().HeartbeatInterval(), 3u);
    EXPECT_FALSE(Self().IsHeartbeatStarted());
    // A new period starts the timer, also after a stop.
    Beat();
    EXPECT_EQ(log_->Count("heartbeat timer has changer, the new timer: 1"), 1);
    EXPECT_EQ(Self().HeartbeatInterval(), 1u);
    ASSERT_TRUE(Waiter::WaitFor([&] { return Self().IsHeartbeatStarted(); }, 5000));
    // Three requests came from Beat, so reaching five takes two more from the one-second timer.
    EXPECT_TRUE(WaitForRequests(Api("heartbeat"), 5, 10000));
    // The same period again does not restart it.
    EXPECT_EQ(log_->Count("heartbeat timer has changer"), 1);
    // A reply still in flight after the stop would start the timer again.
    ASSERT_TRUE(fake().Script(Api("heartbeat"), {"{\"code\":0}"}));
    // Counted after the new script is in place, so the extra request waited for is one that
    // arrives under the reply without an interval.
    const size_t sent = SentTo(Api("heartbeat")).size();
    EXPECT_TRUE(WaitForRequests(Api("heartbeat"), sent + 1, 10000));
    OnMain([this] { Self().HeartBeatStop(); });
    ASSERT_TRUE(Waiter::WaitFor([&] { return !Self().IsHeartbeatStarted(); }, 5000));
    // Stopping also puts the period back from 1 to 3. That is why a late reply with interval 1
    // would count as a new period.
    EXPECT_EQ(Self().HeartbeatInterval(), 3u);
}

TEST_P(TwinHeartbeatTest, ThirdFailureInARowTakesTheUserOffline) {
    RunTaskWithoutTimer();
    CacheRoom(31);
    // Each transition names the state it leaves and the one it enters, so LoginSuccess is reached
    // by way of LoginWaiting.
    OnMain([this] {
        Self().SetTrans(TwinRoomModule::LoginNone, TwinRoomModule::LoginWaiting);
        Self().SetTrans(TwinRoomModule::LoginWaiting, TwinRoomModule::LoginSuccess);
    });
    const std::string fail = "{\"code\":500,\"message\":\"no\"}";
    // The success in the middle clears the count: the failures run 1, 2, then 1, 2 again. Without
    // that, the fourth beat would already be the third failure and take the user offline.
    ASSERT_TRUE(fake().Script(Api("heartbeat"), {fail, fail, "{\"code\":0}", fail, fail}));
    for (int i = 0; i < 5; ++i)
        Beat();
    // Count 2 is reached once on each side of the success, and the four failed replies each log
    // their error.
    EXPECT_EQ(log_->Count(Name() + " HeartBeat timeout cnt=2(max retry times 3)"), 2);
    EXPECT_EQ(
        log_->Count(Name() + " HeartBeat HTTP Faild with " + KIVO::BuildRetJsonStr(500, "no")), 4);
    dc_startup::DrainMainTask();
    EXPECT_TRUE(Notes(Api("notify_user_offline")).empty());
    // The sixth beat brings the second run of failures from 2 to 3. The script lists five replies,
    // so the test relies on the fake failing this one as well.
    Beat();
    ASSERT_TRUE(WaitForNotes(Api("notify_user_offline"), 1));
    EXPECT_EQ(Notes(Api("notify_user_offline"))[0],
              "{\"data\":{\"meeting_id\":31,\"room_id\":31}}");
    EXPECT_EQ(Self().GetRoomStatus(), TwinRoomModule::LoginNone);
    // Going offline is the user's own state; the meeting itself is not reported as ended.
    EXPECT_TRUE(Notes("/room/notify_meeting_end").empty());
}

TEST_P(TwinHeartbeatTest, RoomEndingCodesEndTheRoomAtOnce) {
    // No room is cached in this test, hence the ids of 0 in both texts. 20075 ends the meeting
    // with a reason, 20043 only takes the user offline.
    const struct {
        int code;
        std::string notification;
        std::string text;
    } cases[] = {
        {20075, "/room/notify_meeting_end",
         "{\"data\":{\"meeting_id\":0,\"reason\":1,\"room_id\":0}}"},
        {20043, Api("notify_user_offline"), "{\"data\":{\"meeting_id\":0,\"room_id\":0}}"},
    };
    RunTaskWithoutTimer();
    for (const auto& c : cases) {
        recorder().Clear();
        log_->Clear();
        ASSERT_TRUE(fake().Script(Api("heartbeat"), {"{\"code\":" + std::to_string(c.code) + "}"}));
        Beat();
        // Counted by the watchdog too.
        EXPECT_EQ(log_->Count("HeartBeat timeout cnt="), 1) << c.code;
        ASSERT_TRUE(WaitForNotes(c.notification, 1)) << c.code;
        EXPECT_EQ(Notes(c.notification), std::vector<std::string>{c.text});
        // Clears the failure count, so the next case starts at zero and its one failure stays
        // below the limit of three.
        OnMain([this] { Self().HeartbeatWatchDogFeed(); });
    }
}

TEST_P(TwinHeartbeatTest, ReturningNetworkSendsOneHeartbeatInItsMeetingType) {
    RunTaskWithoutTimer();
    const KIVO::RoomModule module =
        IsEdu() ? KIVO::RoomModule::Edu1v1Room : KIVO::RoomModule::MeetingRoom;
    std::vector<int> seen;
    KIVO::RoomServiceHooks hooks;
    // Counts calls for the module under test only. The lambda holds references to locals, so the
    // hooks have to be replaced before this test returns.
    hooks.set_network_type_change = [&](KIVO::RoomModule m, int type) {
        if (m == module)
            seen.push_back(type);
    };
    KIVO::SetRoomServiceHooks(hooks);
    // A heartbeat is due when the type goes from 0 to another value while the current meeting type
    // is the module's own: 3 for "/edu_1v1_room", 1 for "/meeting_room". Moving from 1 to 2 to 5
    // never passes 0, so it sends none, and neither does a return under another meeting type.
    const struct {
        int meeting_type;
        std::vector<int> types;
        size_t heartbeats;
    } cases[] = {
        {IsEdu() ? 3 : 1, {0, 2}, 1},
        {IsEdu() ? 3 : 1, {2, 5, 5}, 0},
        {IsEdu() ? 1 : 4, {0, 2}, 0},
        {IsEdu() ? 1 : 3, {0, 1}, 0},
    };
    for (const auto& c : cases) {
        // Each case starts from a network that is up, so the 0 in its list is a real loss.
        KIVO::RoomModuleSetNetworkTypeChange(module, 1);
        dc_startup::DrainMainTask();
        Settings()->SetCurrentMeetingType(c.meeting_type);
        // Comes after the starting type has been handled, so requests left from the case before
        // are not counted.
        fake().Reset();
        for (int type : c.types)
            KIVO::RoomModuleSetNetworkTypeChange(module, type);
        dc_startup::DrainMainTask();
        if (c.heartbeats > 0) {
            EXPECT_TRUE(WaitForRequests(Api("heartbeat"), c.heartbeats));
        }
        dc_startup::DrainMainTask();
        // An exact count, so a second heartbeat for the same return would fail here.
        EXPECT_EQ(SentTo(Api("heartbeat")).size(), c.heartbeats) << c.meeting_type;
    }
    // The hook still sees every call.
    KIVO::SetRoomServiceHooks({});
    // The starting call of each of the four cases, then the lengths of their type lists: 4 + 2 + 3
    // + 2 + 2 = 13.
    EXPECT_EQ(seen.size(), 4u + 2 + 3 + 2 + 2);
    Settings()->SetCurrentMeetingType(1);
}

}  // namespace
