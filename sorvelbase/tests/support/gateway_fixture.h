// Services against the gateway manager over the real gateway and data-centre
// libraries on loopback, with the data-centre modules scripted by the test.
//
// GatewayTest starts the libraries once per test program (the first suite
// that needs them; they stop when the program's tests end) and covers the
// room-service prefixes with scripted modules (platform/sdk_engine/tests/
// scripted_modules.h): unscripted names still reach the real modules and the
// fake room service behind them. Before each test it forgets scripts and
// records, resets the fake, leaves any engine room, resets the engine
// stand-in, sets conference type 1 and the default request time-out. After
// each test (TearDown, before the fixture's members go) it forgets the
// scripts, waiting for an answer the gateway's thread is computing: a
// script may read the fixture. A fixture's own TearDown calls
// GatewayTest::TearDown() last.
//
//   class MyServiceTest : public sorvel_test::GatewayTest {};
//   TEST_F(MyServiceTest, X) {
//       modules().script("/base/set_app_info", reply(0));
//       service.doSomething();
//       ASSERT_TRUE(waitForCalls("/base/set_app_info", 1));
//       notify("/base/notify_error", "{...}");  // then wait for its signal
//   }
// Only for the programs under tests/gateway (they link the libraries as
// static code). Main thread.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gateway/core/sv_gateway_impl.h"
#include "gateway/engine/sv_gateway_room_impl.h"
#include "gateway/modules/sv_gateway_meeting.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/kivo_gateway_settings.h"
#include "platform/sdk_engine/tests/gateway_manager_test_support.h"
#include "platform/sdk_engine/tests/scripted_modules.h"
#include "testing/qt_wait.h"

namespace sorvel_test {

class GatewayTest : public ::testing::Test {
  public:
    // The prefixes scripted modules cover.
    static std::vector<std::string> coveredPrefixes() {
        std::vector<std::string> prefixes = {"/base",       "/room",       "/meeting_room",
                                             "/edu_1v1_room", "/large_room", "/live_room"};
        // Chat.
        prefixes.push_back("/im");
        // Cloud disk.
        prefixes.push_back("/cloud_disk");
        // Shares.
        prefixes.push_back("/share");
        return prefixes;
    }

  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(world().started) << world().env.fake().error(); }

    void SetUp() override {
        ASSERT_TRUE(world().started);
        modules().reset();
        ASSERT_TRUE(env().fake().Reset());
        gateway_test::RunOnMain([] {
            KIVO::SVGatewayImpl::Get()->meeting().SetMeetingStatus(KIVO::kMeetingNotJoined);
            KIVO::SVGatewayImpl::Get()->roomImpl().UnInit();
        });
        kivo_strata_fake_reset();
        kivo_strata_fake_set_relay("");
        KivoGatewayManager* manager = KivoGatewayManager::instance();
        manager->setConferenceType(KivoGateway::kConferenceTypeMeeting);
        manager->setRequestTimeout(KivoGateway::kDefaultRequestTimeoutMs);
    }
    void TearDown() override { modules().reset(); }

    static sdk_engine_test::ScriptedModules& modules() { return world().modules; }
    static sdk_engine_test::GatewayEnvironment& env() { return world().env; }
    static std::string reply(int code, const std::string& data = "{}") {
        return sdk_engine_test::ScriptedModules::reply(code, data);
    }

    // Spins the event loop until api was called count times.
    static bool waitForCalls(const std::string& api,
                             size_t count = 1,
                             int wait_ms = kivo_testing::kStepDeadlineMs) {
        return kivo_testing::waitUntil([&] { return modules().calls(api).size() >= count; },
                                       wait_ms);
    }
    // The one call of api (waiting for it); "" and a failure when there is
    // not exactly one.
    static std::string onlyCall(const std::string& api) {
        waitForCalls(api);
        const std::vector<std::string> calls = modules().calls(api);
        if (calls.size() != 1) {
            ADD_FAILURE() << api << " called " << calls.size() << " times";
            return std::string();
        }
        return calls.front();
    }
    // Shows that nothing more comes of what went before: the scripted
    // modules answer at once on the data centre's main task, so after a
    // round trip (sdk_engine_test::RoundTrip) every call sent before was
    // recorded and every scripted answer and notification was delivered.
    static bool roundTrip() { return sdk_engine_test::RoundTrip(); }
    // A data-centre notification; the manager's signal follows on this
    // thread's event loop.
    static void notify(const std::string& name, const std::string& json) {
        sdk_engine_test::ScriptedModules::notify(name, json);
    }

  private:
    struct World {
        sdk_engine_test::GatewayEnvironment env;
        sdk_engine_test::ScriptedModules modules;
        bool started = false;
    };
    // Stops the libraries after the program's last test.
    class Stopper : public ::testing::Environment {
      public:
        void TearDown() override {
            World& w = world();
            if (!w.started)
                return;
            w.modules.restore();
            gateway_test::RunOnMain([] { KIVO::SVGatewayImpl::Get()->roomImpl().UnInit(); });
            kivo_strata_fake_reset();
            w.env.stop();
            w.started = false;
        }
    };
    static World& world() {
        static World* const w = [] {
            auto* created = new World();
            created->started = created->env.start("sorvel_gateway_fixture");
            if (created->started)
                created->modules.cover(coveredPrefixes());
            ::testing::AddGlobalTestEnvironment(new Stopper());
            return created;
        }();
        return *w;
    }
};

// The gateway manager without a row for `key` while it lives: its requests
// are not sent (requestWithCaller answers 0).
class WithoutRow {
  public:
    explicit WithoutRow(KivoGateway::RequestCommandKey key) : m_key(key) {
        KivoGateway::CommandTable& table = KivoGatewayManager::instance()->commandTable();
        m_saved = *table.find(key);
        table.add(key, {"/{family}/none", {}});
        KivoGatewayManager::instance()->setConferenceType(KivoGateway::kConferenceTypeNone);
    }
    ~WithoutRow() {
        KivoGatewayManager::instance()->commandTable().add(m_key, m_saved);
        KivoGatewayManager::instance()->setConferenceType(KivoGateway::kConferenceTypeMeeting);
    }
    WithoutRow(const WithoutRow&) = delete;
    WithoutRow& operator=(const WithoutRow&) = delete;

  private:
    KivoGateway::RequestCommandKey m_key;
    KivoGateway::CommandRoute m_saved;
};

}  // namespace sorvel_test
