// The engine's life cycle through KivoStrataSDK: one engine, a refused
// start, destruction with the caller's pointer, the completion on the
// engine's thread, and the gateway's registrations beside the wrapper's.
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <functional>
#include <string>

#include "engine/tests/wrapper_test_support.h"

using namespace KIVO::STRATA;
using wrapper_test::Args;
using wrapper_test::Calls;
using wrapper_test::Seen;
using wrapper_test::WaitUntil;

namespace {

// Reads the name of the thread it runs on, so it has to be called inside the callback under test.
// Linux thread names take at most 16 bytes with the terminator, and the zeroed buffer gives an
// empty string if the lookup fails.
std::string ThreadName() {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    return name;
}

// Tests may end with an engine still up: the inherited TearDown finds it through getEngine(),
// destroys it and waits for its completion.
class SdkTest : public wrapper_test::WrapperTest {};

// Each publisher switch reaches the engine for the channel it names, and the
// spectrum monitor with its period.
TEST_F(SdkTest, PublisherSwitchesAndMonitorsReachTheEngine) {
    IKivoStrataEngine* engine = createEngine();
    ASSERT_NE(engine, nullptr);
    // Each row pairs a wrapper call with the engine function it must reach and the exact JSON
    // arguments. Channels appear as numbers (Main 0, Aux 1), and an audio parameter struct is
    // flattened into its two fields, so (5, {48000, 2}) becomes [5,48000,2].
    const struct {
        std::function<void()> call;
        const char* function;
        const char* args;
    } cases[] = {
        {[&] { engine->mutePublishStreamAudio(true, KivoPublishChannelMain); },
         "kivo_strata_mute_publish_stream_audio", "[true,0]"},
        {[&] { engine->mutePublishStreamAudio(false, KivoPublishChannelAux); },
         "kivo_strata_mute_publish_stream_audio", "[false,1]"},
        {[&] { engine->mutePublishStreamVideo(true, KivoPublishChannelAux); },
         "kivo_strata_mute_publish_stream_video", "[true,1]"},
        {[&] { engine->mutePublishStreamVideo(false, KivoPublishChannelMain); },
         "kivo_strata_mute_publish_stream_video", "[false,0]"},
        {[&] { engine->startAudioSpectrumMonitor(250); }, "kivo_strata_start_audio_spectrum_monitor",
         "[250]"},
        {[&] { engine->startAudioDataObserver(5, KivoAudioFrameParam{48000, 2}); },
         "kivo_strata_start_audio_data_observer", "[5,48000,2]"},
        {[&] { engine->enableAudioDataCallback(true, 3, KivoAudioFrameParam{16000, 1}); },
         "kivo_strata_enable_audio_data_callback", "[true,3,16000,1]"},
        {[&] { engine->stopAudioDataObserver(); }, "kivo_strata_stop_audio_data_observer", "[]"},
    };
    for (const auto& c : cases) {
        // Functions recur across rows with different arguments; without clearing, the second mute
        // row would count 2 calls instead of 1.
        kivo_strata_fake_clear_call_log();
        c.call();
        EXPECT_EQ(Calls(c.function), 1) << c.function << c.args;
        EXPECT_EQ(Args(c.function), c.args) << c.function;
    }
}

TEST_F(SdkTest, OneEngineUntilDestroyed) {
    EXPECT_EQ(KivoStrataSDK::getEngine(), nullptr);
    IKivoStrataEngine* first = createEngine();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(KivoStrataSDK::getEngine(), first);
    // Drops the first start's init from the log, so the zero count below speaks for the second
    // createEngine alone.
    kivo_strata_fake_clear_call_log();
    IKivoStrataEngine* second = KivoStrataSDK::createEngine(99, "other", true, KivoScenarioLive, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(Calls("kivo_strata_engine_init"), 0);
    // rfind(prefix, 0) == 0 is a starts-with test: it pins the leading 0 and the API name and
    // leaves the remaining arguments open.
    EXPECT_EQ(Args("kivo_strata_trigger_on_api_called_result").rfind("[0,\"createEngine\",", 0), 0u);
}

TEST_F(SdkTest, ARefusedStartLeavesOnlyTheUninitNotification) {
    // The forced result covers one call only, which is why the second createEngine below succeeds
    // without a reset.
    kivo_strata_fake_set_next_result("kivo_strata_engine_init", 1000002);
    EXPECT_EQ(createEngine(), nullptr);
    EXPECT_EQ(KivoStrataSDK::getEngine(), nullptr);
    EXPECT_EQ(kivo_strata_fake_registrant_count("engine_uninit"), 1);
    EXPECT_EQ(kivo_strata_fake_registrant_count("room_state_update"), 0);
    EXPECT_EQ(kivo_strata_fake_registrant_count("mixer_start_result"), 0);
    // A later start tries again.
    EXPECT_NE(createEngine(), nullptr);
    // The log is not cleared in between, so the refused init and the successful one both count.
    EXPECT_EQ(Calls("kivo_strata_engine_init"), 2);
}

TEST_F(SdkTest, DestroyNeedsTheCurrentEngine) {
    std::atomic<int> completions{0};
    IKivoStrataEngine* none = nullptr;
    // A null engine must not run its completion; the shared counter would then pass the 1 expected
    // at the end.
    KivoStrataSDK::destroyEngine(none, [&] { ++completions; });

    IKivoStrataEngine* first = createEngine();
    // destroyEngine nulls the pointer it is given, so this copy keeps the old address. It is only
    // compared and passed on, never dereferenced.
    IKivoStrataEngine* stale = first;
    KivoStrataSDK::destroyEngine(first, [&] { ++completions; });
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(KivoStrataSDK::getEngine(), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return completions.load() == 1; }));

    // Keep the freed block taken, so the new engine cannot reuse its address.
    auto placeholder = std::make_shared<KivoStrataEngineImp>();
    IKivoStrataEngine* current = createEngine();
    ASSERT_NE(current, nullptr);
    // With a reused address, stale would equal the current engine and the refusal below would test
    // nothing.
    ASSERT_NE(current, stale);
    KivoStrataSDK::destroyEngine(stale, [&] { ++completions; });
    // A refused destroy leaves the caller's pointer as it was, unlike the accepted one above.
    EXPECT_NE(stale, nullptr);
    EXPECT_EQ(KivoStrataSDK::getEngine(), current);
    // Lets a wrongly queued completion arrive before the counter is read.
    wrapper_test::DrainEvents();
    EXPECT_EQ(completions.load(), 1);
    EXPECT_EQ(Calls("kivo_strata_engine_uninit_async"), 1);
}

TEST_F(SdkTest, CompletionRunsOnceOnTheEngineThreadAfterTheShutdown) {
    IKivoStrataEngine* engine = createEngine();
    ASSERT_NE(engine, nullptr);
    Seen seen;
    // The name is taken when the completion runs, so the recorded line shows which thread ran it.
    KivoStrataSDK::destroyEngine(engine, [&] { seen.add("done on " + ThreadName()); });
    EXPECT_EQ(engine, nullptr);
    EXPECT_EQ(KivoStrataSDK::getEngine(), nullptr);
    ASSERT_TRUE(seen.waitFor("done on strata_cb"));
    EXPECT_FALSE(kivo_strata_fake_is_running());
    // A repeated uninit event must find no completion left to run; a second run would add a second
    // line.
    kivo_strata_fake_fire_engine_uninit();
    EXPECT_EQ(seen.lines().size(), 1u);
    EXPECT_EQ(Args("kivo_strata_trigger_on_api_called_result").rfind("[0,\"destroyEngine\",", 0), 0u);
}

// The gateway starts the engine first and registers from its own shared
// object; the wrapper's start keeps the gateway's credentials, both hear the
// engine, and the wrapper's shutdown leaves the gateway's slots.
TEST_F(SdkTest, TheGatewaysRegistrationsSurviveTheWrapper) {
    // Static because a lambda passed as a plain C callback cannot capture; static objects need no
    // capture.
    static Seen gateway;
    static int gatewayObject;
    // Registrations up to the matching nullptr call are booked under this object's address, apart
    // from the wrapper's.
    kivo_strata_fake_register_as(&gatewayObject);
    kivo_register_room_state_update_callback(
        [](const char* room, kivo_room_state state, int, const char*, void*) {
            gateway.add(std::string("gateway ") + room + " " + std::to_string(state));
        },
        nullptr);
    kivo_register_debug_error_callback([](int, const char*, const char*, void*) {}, nullptr);
    kivo_strata_fake_register_as(nullptr);
    // The static recorder outlives the test body, so a repeated run would otherwise start with old
    // lines.
    gateway.clear();
    ASSERT_EQ(kivo_strata_engine_init(7, "gateway-signature", false, KIVO_SCENARIO_COMMUNICATION), 0);

    class Rooms : public IKivoEventHandler {
      public:
        void onRoomStateUpdate(const std::string& room, KivoRoomState state, int,
                               const std::string&) override {
            seen.add("wrapper " + room + " " + std::to_string(state));
        }
        Seen seen;
    };
    // The test keeps its own reference, so the recorded lines stay readable after the engine is
    // destroyed.
    auto rooms = std::make_shared<Rooms>();
    IKivoStrataEngine* engine = createEngine(rooms);
    ASSERT_NE(engine, nullptr);
    unsigned int appID = 0;
    char signature[128] = {};
    bool isTest = true;
    int scenario = -1;
    ASSERT_TRUE(kivo_strata_fake_credentials(&appID, signature, sizeof(signature), &isTest, &scenario));
    EXPECT_EQ(appID, 7u);
    EXPECT_EQ(scenario, KIVO_SCENARIO_COMMUNICATION);

    kivo_strata_fake_fire_room_state_update("r1", KIVO_ROOM_STATE_CONNECTED, 0, "");
    EXPECT_EQ(gateway.lines(), std::vector<std::string>{"gateway r1 2"});
    EXPECT_EQ(rooms->seen.lines(), std::vector<std::string>{"wrapper r1 2"});
    EXPECT_EQ(kivo_strata_fake_registrant_count("room_state_update"), 2);

    std::atomic<bool> done{false};
    KivoStrataSDK::destroyEngine(engine, [&] { done = true; });
    ASSERT_TRUE(WaitUntil([&] { return done.load(); }));
    // Falls from 2 to 1: the wrapper's slot is gone and the gateway's remains.
    EXPECT_EQ(kivo_strata_fake_registrant_count("room_state_update"), 1);
    EXPECT_EQ(kivo_strata_fake_registrant_count("debug_error"), 1);
    kivo_strata_fake_fire_room_state_update("r2", KIVO_ROOM_STATE_CONNECTED, 0, "");
    EXPECT_EQ(gateway.count("gateway r2 2"), 1);
    // Still just the r1 line, so the r2 event did not reach the wrapper's handler.
    EXPECT_EQ(rooms->seen.lines().size(), 1u);
    // The shutdown ended the engine for both; the next start begins afresh.
    EXPECT_FALSE(kivo_strata_fake_is_running());
    EXPECT_NE(createEngine(), nullptr);
}

}  // namespace
