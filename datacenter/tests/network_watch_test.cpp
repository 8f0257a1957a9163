// The network watch: the real network monitor's delegates are driven by its
// test hook while the library is initialised (every host on a closed
// loopback port, so nothing leaves the machine).
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "connection/monitor/kivo_connection_monitor.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_room_service_hooks.h"
#include "datacenter/kernel/modules/push/push_log.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/tests/dc_startup_support.h"
#include "testing/fake_service.h"

namespace {

using KIVO::RoomModule;

KIVO::KivoHallaDCImpl& Impl() {
    return KIVO::KivoHallaDCImpl::Instance();
}

// What the three observers recorded since the last Clear. Callbacks write it and tests read it,
// both under the mutex.
struct Seen {
    std::mutex mutex;
    std::vector<std::pair<RoomModule, int>> modules;
    std::vector<int> app_types;
    int reconnects = 0;

    void Clear() {
        std::lock_guard<std::mutex> lock(mutex);
        modules.clear();
        app_types.clear();
        reconnects = 0;
    }
};

// The object is never deleted, so a callback that comes late during program exit still finds it.
Seen& TheSeen() {
    static Seen* seen = new Seen();
    return *seen;
}

// A reconnect is recognised by this exact log text. If the push code words it differently, the
// count stays 0 and the tests that expect 1 fail.
void OnPushLog(int, const char*, int, const char* text) {
    if (std::string(text) == "ReConnect") {
        std::lock_guard<std::mutex> lock(TheSeen().mutex);
        ++TheSeen().reconnects;
    }
}

void OnNetworkChanged(int type, void* context) {
    // The pointer given at registration has to come back unchanged.
    EXPECT_EQ(context, &TheSeen());
    std::lock_guard<std::mutex> lock(TheSeen().mutex);
    TheSeen().app_types.push_back(type);
}

class NetworkWatchTest : public ::testing::Test {
  protected:
    // The library is initialised once for the whole suite, so state passes from test to test;
    // SetUp brings the network type back to 0 each time.
    static void SetUpTestSuite() {
        setenv("XDG_CACHE_HOME", kivo::testing::MakeTempDirectory("netwatch_cache").c_str(), 1);
        dc_startup::UseLoopbackBuiltins(0);
        KIVO::PushSettings push;
        // The tests count reconnect log lines, not logins, so no push server is needed.
        push.port = 9;
        Impl().SetPushSettings(push);
        dc_startup::RouterRecorder recorder;
        const std::string data = kivo::testing::MakeTempDirectory("netwatch_data") + "/";
        uint32_t seq =
            Impl().GetRouter()->RouteExecute("/base/init", dc_startup::InitParams(0, data, ""));
        recorder.AnswerOf(seq);
        ASSERT_TRUE(Impl().IsInited());
    }
    static void TearDownTestSuite() { Impl().UnInit(); }

    void SetUp() override {
        KIVO::RoomServiceHooks hooks;
        hooks.set_network_type_change = [](RoomModule module, int type) {
            std::lock_guard<std::mutex> lock(TheSeen().mutex);
            TheSeen().modules.emplace_back(module, type);
        };
        KIVO::SetRoomServiceHooks(hooks);
        KIVO::PUSH::SetPushLogObserver(&OnPushLog);
        Impl().GetBridge().RegisterCallback(kKivoHallaCallbackNetworkChanged,
                                            reinterpret_cast<void*>(&OnNetworkChanged), &TheSeen());
        // With the type at 0, a test's Report(2) is a real change. Clear has to follow, or the
        // effects of this report would be counted in the test.
        Report(0);
        TheSeen().Clear();
    }
    void TearDown() override {
        Impl().GetBridge().RegisterCallback(kKivoHallaCallbackNetworkChanged, nullptr, nullptr);
        KIVO::PUSH::SetPushLogObserver(nullptr);
        KIVO::SetRoomServiceHooks({});
    }

    // A monitor report, then every job it caused on the main task.
    static void Report(int type) {
        KIVO::CONNECTION::KivoConnectionMonitor::GetInstance()->NotifyDelegatesForTest(type);
        dc_startup::DrainMainTask();
        // A job run by the first drain may queue another; the second drain gives that one its
        // turn.
        dc_startup::DrainMainTask();
    }
    // The lists are compared as vectors, so this is also the order in which the modules must be
    // told, once each.
    static std::vector<std::pair<RoomModule, int>> AllModulesTold(int type) {
        return {{RoomModule::Live, type},
                {RoomModule::MeetingRoom, type},
                {RoomModule::Edu1v1Room, type},
                {RoomModule::LargeRoom, type}};
    }
};

TEST_F(NetworkWatchTest, ChangeReachesModulesPushAndApplication) {
    Report(2);
    auto settings = Impl().GetSettings();
    EXPECT_TRUE(settings->IsNetworkConnected());
    EXPECT_EQ(settings->GetNetworkType(), 2);
    // Take this lock only after Report has returned. The callbacks need the same mutex, so holding
    // it during the report would block them.
    std::lock_guard<std::mutex> lock(TheSeen().mutex);
    EXPECT_EQ(TheSeen().modules, AllModulesTold(2));
    EXPECT_EQ(TheSeen().reconnects, 1);
    EXPECT_EQ(TheSeen().app_types, std::vector<int>{2});
}

// The modules hear of every report, but push and the application only of a changed type.
TEST_F(NetworkWatchTest, RepeatedTypeOnlyReachesTheModules) {
    Report(2);
    // Drops the records of the first change, leaving only what the repeat causes.
    TheSeen().Clear();
    Report(2);
    std::lock_guard<std::mutex> lock(TheSeen().mutex);
    EXPECT_EQ(TheSeen().modules, AllModulesTold(2));
    EXPECT_EQ(TheSeen().reconnects, 0);
    EXPECT_TRUE(TheSeen().app_types.empty());
}

TEST_F(NetworkWatchTest, LosingTheNetworkIsReportedToo) {
    Report(2);
    TheSeen().Clear();
    Report(0);
    EXPECT_FALSE(Impl().GetSettings()->IsNetworkConnected());
    std::lock_guard<std::mutex> lock(TheSeen().mutex);
    EXPECT_EQ(TheSeen().app_types, std::vector<int>{0});
    EXPECT_EQ(TheSeen().modules, AllModulesTold(0));
}

TEST_F(NetworkWatchTest, WithoutAnApplicationCallbackNothingIsCalled) {
    // Removes what SetUp registered. The reconnect further down shows that the empty slot does not
    // stop the other steps.
    Impl().GetBridge().RegisterCallback(kKivoHallaCallbackNetworkChanged, nullptr, nullptr);
    Report(2);
    std::lock_guard<std::mutex> lock(TheSeen().mutex);
    EXPECT_TRUE(TheSeen().app_types.empty());
    EXPECT_EQ(TheSeen().reconnects, 1);
}

TEST_F(NetworkWatchTest, AfterUnInitReportsAreNotFollowed) {
    Impl().UnInit();
    Report(2);
    {
        std::lock_guard<std::mutex> lock(TheSeen().mutex);
        // The hooks from SetUp are still in place, so an empty list means that the report was not
        // followed, not that nobody listened.
        EXPECT_TRUE(TheSeen().modules.empty());
        EXPECT_TRUE(TheSeen().app_types.empty());
    }
    // The library is started again because the other tests and TearDownTestSuite expect it to be
    // initialised.
    dc_startup::RouterRecorder recorder;
    const std::string data = kivo::testing::MakeTempDirectory("netwatch_again") + "/";
    uint32_t seq =
        Impl().GetRouter()->RouteExecute("/base/init", dc_startup::InitParams(0, data, ""));
    recorder.AnswerOf(seq);
    EXPECT_TRUE(Impl().IsInited());
}

}  // namespace
