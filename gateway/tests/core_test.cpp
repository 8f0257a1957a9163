// The gateway frame: sequence numbers, calls before init, API text parsing,
// the module table, init/uninit life cycle and callback delivery. The
// data-centre library runs for real, its hosts on a closed loopback port.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <thread>

#include "datacenter/kernel/exports/halladc_exports_system.h"
#include "gateway/core/gateway_api_parse.h"
#include "gateway/core/kivo_callback_bridge.h"
#include "gateway/tests/gateway_test_support.h"

namespace {

using gateway_test::Event;
using gateway_test::Recorder;

const char kNotSupport[] = "{\"ret\":{\"code\":-1001,\"message\":\"not suport api\"}}";

// The first init of the process, waited for; later calls do nothing.
bool g_initialized = false;

void EnsureInitialized(const std::string& config) {
    if (g_initialized)
        return;
    Recorder recorder;
    const uint32_t seq = kivo_gateway_init(config.c_str());
    ASSERT_TRUE(recorder.WaitForKind(Event::kInit, seq));
    ASSERT_EQ(recorder.Of(Event::kInit, seq).front().code, 0);
    g_initialized = true;
}

// Quiets both libraries before the program's statics go away.
class QuietAtExit : public ::testing::Environment {
  public:
    void TearDown() override {
        if (!g_initialized)
            return;
        Recorder recorder;
        kivo_gateway_uninit();
        recorder.WaitForNamed(Event::kExecute, "/base/uninit");
    }
};
[[maybe_unused]] ::testing::Environment* const g_quiet_at_exit =
    ::testing::AddGlobalTestEnvironment(new QuietAtExit);

class GatewayCoreTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { config_ = gateway_test::PrepareDataCentre(0, "gw_core"); }
    void SetUp() override {
        if (!fresh_process_test_)
            EnsureInitialized(config_);
        recorder_ = std::make_unique<Recorder>();
    }
    static std::string config_;
    bool fresh_process_test_ = false;
    std::unique_ptr<Recorder> recorder_;
};
std::string GatewayCoreTest::config_;

class GatewayFreshProcessTest : public GatewayCoreTest {
  protected:
    GatewayFreshProcessTest() { fresh_process_test_ = true; }
};

// Runs first in this program: nothing has started the gateway task yet.
TEST_F(GatewayFreshProcessTest, CallsBeforeTheFirstInitRunFirstOnceItStartsTheTask) {
    const uint32_t early = kivo_gateway_execute("/nosuch/call", "{}");
    EXPECT_EQ(early, 1u);  // the first number of the process
    EXPECT_TRUE(recorder_->All().empty());

    const uint32_t init = kivo_gateway_init(config_.c_str());
    EXPECT_GT(init, early);
    ASSERT_TRUE(recorder_->WaitForKind(Event::kInit, init));
    const std::vector<Event> events = recorder_->All();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Event::kExecute);
    EXPECT_EQ(events[0].seq, early);
    EXPECT_EQ(events[0].text, kNotSupport);
    EXPECT_EQ(events[0].thread, "gateway_mt");
    const Event done = recorder_->Of(Event::kInit, init).front();
    EXPECT_EQ(done.code, 0) << done.text;
    EXPECT_EQ(done.thread, "gateway_mt");
    EXPECT_TRUE(KIVO::KivoHallaDCImpl::Instance().IsInited());
    g_initialized = done.code == 0;
    // The data-centre version is kept for the room token key.
    std::string kept;
    gateway_test::RunOnMain([&] { kept = KIVO::SVGatewayImpl::Get()->setting().halladcVersion; });
    EXPECT_EQ(kept, KIVO::KivoHallaDCImpl::GetSDKVersion());
}

TEST_F(GatewayCoreTest, MalformedApiTextsGetAnEmptyResult) {
    for (const char* api : {"", "room/attend", "/room", "//attend", "/room/"}) {
        const uint32_t seq = kivo_gateway_execute(api, "{}");
        const Event answer = recorder_->AnswerOf(seq);
        EXPECT_EQ(answer.api, api);
        EXPECT_EQ(answer.text, "") << api;
    }
    const uint32_t null_api = kivo_gateway_execute(nullptr, nullptr);
    EXPECT_EQ(recorder_->AnswerOf(null_api).text, "");
}

TEST(GatewayParseApi, SplitsAtTheFirstTwoSlashesOnly) {
    std::string module, method;
    ASSERT_TRUE(KIVO::ParseApi("/room/a/b", module, method));
    EXPECT_EQ(module, "room");
    EXPECT_EQ(method, "a/b");
    ASSERT_TRUE(KIVO::ParseApi("/Room/ x", module, method));
    EXPECT_EQ(module, "Room");
    EXPECT_EQ(method, " x");
    for (const char* bad : {"", "x/y", "/x", "//y", "/x/"})
        EXPECT_FALSE(KIVO::ParseApi(bad, module, method)) << bad;
}

TEST_F(GatewayCoreTest, ModulesOutsideTheTableAreRefused) {
    for (const char* api : {"/nosuch/x", "/Room/attend", "/p2p/receive", "/base2/init"}) {
        const uint32_t seq = kivo_gateway_execute(api, "{}");
        EXPECT_EQ(recorder_->AnswerOf(seq).text, kNotSupport) << api;
    }
}

TEST_F(GatewayCoreTest, SdkVersionIsAnsweredLocally) {
    const uint32_t seq = kivo_gateway_execute("/base/get_sdk_version", nullptr);
    const Event answer = recorder_->AnswerOf(seq);
    EXPECT_EQ(answer.api, "/base/get_sdk_version");
    EXPECT_EQ(answer.text, std::string("{\"ret\":{\"code\":0,\"message\":\"success\"},\"data\":"
                                       "{\"version\":\"") +
                               kivo_gateway_get_sdk_version() + "\"}}");
}

// A module method without a local method reaches the data-centre library
// unchanged, and its answer comes back under the gateway number.
TEST_F(GatewayCoreTest, OtherMethodsAreForwardedAndAnsweredUnderTheGatewayNumber) {
    for (const char* api : {"/im/no_such_method", "/record/a/b", "/cloud_disk/y"}) {
        const uint32_t seq = kivo_gateway_execute(api, "{\"k\":1}");
        const Event answer = recorder_->AnswerOf(seq);
        EXPECT_EQ(answer.api, api);
        EXPECT_EQ(answer.text, "{\"ret\":{\"code\":-2,\"message\":\"invalid params\"}}") << api;
    }
}

TEST_F(GatewayCoreTest, InitWhileInitialisedIsAnsweredWithAnError) {
    const uint32_t again = kivo_gateway_init(config_.c_str());
    const uint32_t not_json = kivo_gateway_init("not json");
    ASSERT_TRUE(recorder_->WaitForKind(Event::kInit, not_json));
    for (uint32_t seq : {again, not_json}) {
        const std::vector<Event> answers = recorder_->Of(Event::kInit, seq);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].code, -1003);
    }
    EXPECT_LT(again, not_json);
    EXPECT_TRUE(KIVO::KivoHallaDCImpl::Instance().IsInited());
}

TEST_F(GatewayCoreTest, UninitAnswersFirstThenBaseUninitUnderANewNumber) {
    const uint32_t uninit = kivo_gateway_uninit();
    ASSERT_TRUE(recorder_->WaitForNamed(Event::kExecute, "/base/uninit"));
    // Answers only: a notification of the start-up's own work (the failed
    // preference fetch) may still come in between on a busy machine.
    std::vector<Event> events;
    for (const Event& event : recorder_->All()) {
        if (event.kind != Event::kNotify)
            events.push_back(event);
    }
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Event::kUninit);
    EXPECT_EQ(events[0].seq, uninit);
    const Event base_uninit = recorder_->Named(Event::kExecute, "/base/uninit").front();
    EXPECT_GT(base_uninit.seq, uninit);
    EXPECT_NE(base_uninit.text.find("\"code\":0"), std::string::npos) << base_uninit.text;

    // Not initialised now: a second uninit is answered, and sends nothing.
    const uint32_t second = kivo_gateway_uninit();
    ASSERT_TRUE(recorder_->WaitForKind(Event::kUninit, second));
    const uint32_t marker = kivo_gateway_execute("/nosuch/marker", "");
    recorder_->AnswerOf(marker);
    EXPECT_EQ(recorder_->Named(Event::kExecute, "/base/uninit").size(), 1u);

    // Not initialised: a configuration that is not a JSON object is refused
    // with an answer; a failed "/base/init" leaves the gateway uninitialised.
    for (const char* bad : {"not json", "[1]", ""}) {
        const uint32_t init = kivo_gateway_init(bad);
        ASSERT_TRUE(recorder_->WaitForKind(Event::kInit, init)) << bad;
        EXPECT_EQ(recorder_->Of(Event::kInit, init).front().code, -2) << bad;
    }
    const uint32_t failing = kivo_gateway_init("{}");
    ASSERT_TRUE(recorder_->WaitForKind(Event::kInit, failing));
    EXPECT_NE(recorder_->Of(Event::kInit, failing).front().code, 0);
    bool initialized = true;
    gateway_test::RunOnMain([&] { initialized = KIVO::SVGatewayImpl::Get()->initialized(); });
    EXPECT_FALSE(initialized);

    // An init after uninit initialises again, the data-centre library too.
    // Each init sets the log folder from its own configuration (none: empty);
    // the test flag changes only when the configuration has one.
    const std::string folder = kivo::testing::MakeTempDirectory("gw_core_log");
    struct Case {
        const char* name;
        std::string members;  // added to the base configuration
        std::string folder;
        bool is_test;
        std::vector<std::string> senders;  // of service commands
        std::string ca_file;                // the engine's media authorities
    };
    const std::vector<std::string> service = {""};
    const Case cases[] = {
        {"folder and flag",
         ",\"strata_istest\":true,\"media_ca_file\":\"/ca.pem\",\"log\":{\"folder\":\"" +
             folder + "\"}",
         folder, true, service, "/ca.pem"},
        {"no log member", ",\"service_command_senders\":[\"99\",\"\"]", "", true, {"99", ""}, ""},
        {"folder again", ",\"log\":{\"folder\":\"" + folder + "\"}", folder, true, service, ""},
        {"folder not a text",
         ",\"strata_istest\":false,\"media_ca_file\":4,\"log\":{\"folder\":3}", "", false,
         service, ""},
    };
    // The failed init left it uninitialised: the first case needs no uninit.
    initialized = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (initialized) {
            const uint32_t uninit = kivo_gateway_uninit();
            ASSERT_TRUE(recorder_->WaitForKind(Event::kUninit, uninit));
        }
        initialized = true;
        std::string config = config_;
        config.insert(config.size() - 1, c.members);
        const uint32_t init = kivo_gateway_init(config.c_str());
        ASSERT_TRUE(recorder_->WaitForKind(Event::kInit, init));
        EXPECT_EQ(recorder_->Of(Event::kInit, init).front().code, 0);
        EXPECT_TRUE(KIVO::KivoHallaDCImpl::Instance().IsInited());
        std::string kept_folder;
        bool is_test = false;
        std::vector<std::string> senders;
        std::string ca_file;
        gateway_test::RunOnMain([&] {
            ca_file = KIVO::SVGatewayImpl::Get()->setting().mediaCaFile;
            kept_folder = KIVO::SVGatewayImpl::Get()->setting().logFolder;
            is_test = KIVO::SVGatewayImpl::Get()->setting().isTest;
            senders = KIVO::SVGatewayImpl::Get()->setting().serviceCommandSenders;
        });
        EXPECT_EQ(kept_folder, c.folder);
        EXPECT_EQ(is_test, c.is_test);
        EXPECT_EQ(senders, c.senders);
        EXPECT_EQ(ca_file, c.ca_file);
    }
    EXPECT_STREQ(kivo_gateway_get_device_id(), kivo_halladc_systems_get_guid());
}

// An init the data-centre library refuses leaves the gateway uninitialised
// and keeps what the last good init set; a later init still takes effect.
TEST_F(GatewayCoreTest, ARefusedInitKeepsTheSettingsOfTheLastGoodOne) {
    struct Seen {
        std::string folder;
        std::string ca_file;
        bool is_test = false;
        std::vector<std::string> senders;
        bool initialized = false;
    };
    auto seen = [] {
        Seen out;
        gateway_test::RunOnMain([&] {
            KIVO::SVGatewayImpl* gateway = KIVO::SVGatewayImpl::Get();
            out.folder = gateway->setting().logFolder;
            out.ca_file = gateway->setting().mediaCaFile;
            out.is_test = gateway->setting().isTest;
            out.senders = gateway->setting().serviceCommandSenders;
            out.initialized = gateway->initialized();
        });
        return out;
    };
    auto init = [this](const std::string& config) {
        const uint32_t seq = kivo_gateway_init(config.c_str());
        EXPECT_TRUE(recorder_->WaitForKind(Event::kInit, seq));
        const auto inits = recorder_->Of(Event::kInit, seq);
        return inits.empty() ? -1 : inits.front().code;
    };
    auto uninit = [this] {
        const uint32_t seq = kivo_gateway_uninit();
        ASSERT_TRUE(recorder_->WaitForKind(Event::kUninit, seq));
    };
    const std::string folder = kivo::testing::MakeTempDirectory("gw_core_kept_log");
    std::string good = config_;
    good.insert(good.size() - 1, ",\"strata_istest\":true,\"media_ca_file\":\"/good.pem\","
                                 "\"service_command_senders\":[\"7\"],\"log\":{\"folder\":\"" +
                                     folder + "\"}");
    uninit();
    ASSERT_EQ(init(good), 0);
    uninit();

    // Not enough for the data-centre library, with settings of its own.
    EXPECT_NE(init("{\"strata_istest\":false,\"media_ca_file\":\"/bad.pem\","
                   "\"service_command_senders\":[\"8\"],\"log\":{\"folder\":\"/elsewhere\"}}"),
              0);
    const Seen kept = seen();
    EXPECT_FALSE(kept.initialized);
    EXPECT_EQ(kept.folder, folder);
    EXPECT_EQ(kept.ca_file, "/good.pem");
    EXPECT_TRUE(kept.is_test);
    EXPECT_EQ(kept.senders, std::vector<std::string>{"7"});

    std::string plain = config_;
    plain.insert(plain.size() - 1, ",\"strata_istest\":false");
    ASSERT_EQ(init(plain), 0);
    // The version the gateway gives the library on each init is its own
    // call: its answer, which comes before that of a later call, is the
    // caller's no more than the init's inner calls are.
    recorder_->AnswerOf(kivo_gateway_execute("/base/get_local_data", "{\"key\":\"k\"}"));
    EXPECT_TRUE(recorder_->Named(Event::kExecute, "/base/set_gateway_version").empty());
    const Seen after = seen();
    EXPECT_TRUE(after.initialized);
    EXPECT_EQ(after.folder, "");
    EXPECT_EQ(after.ca_file, "");
    EXPECT_FALSE(after.is_test);
    EXPECT_EQ(after.senders, std::vector<std::string>{""});
}

TEST_F(GatewayCoreTest, WithoutAnExecuteCallbackAnswersAreDropped) {
    kivo_gateway_reg_callback(nullptr, nullptr);
    const uint32_t dropped = kivo_gateway_execute("/nosuch/x", "");
    gateway_test::RunOnMain([] {});  // queued behind the call
    Recorder second;                 // registers again
    const uint32_t marker = kivo_gateway_execute("/nosuch/marker", "");
    second.AnswerOf(marker);
    EXPECT_TRUE(second.Of(Event::kExecute, dropped).empty());
    EXPECT_TRUE(recorder_->Of(Event::kExecute, dropped).empty());
}

TEST_F(GatewayCoreTest, NumbersFromManyThreadsAreDistinctAndNeverZero) {
    std::vector<std::vector<uint32_t>> per_thread(4);
    std::vector<std::thread> threads;
    for (auto& out : per_thread) {
        threads.emplace_back([&out] {
            for (int i = 0; i < 200; ++i)
                out.push_back(kivo_gateway_execute("/nosuch/x", ""));
        });
    }
    for (auto& t : threads)
        t.join();
    std::set<uint32_t> all;
    for (const auto& out : per_thread) {
        EXPECT_TRUE(std::is_sorted(out.begin(), out.end()));
        all.insert(out.begin(), out.end());
    }
    EXPECT_EQ(all.size(), 800u);
    EXPECT_EQ(all.count(0), 0u);
    EXPECT_TRUE(gateway_test::WaitFor(
        [&] { return recorder_->Named(Event::kExecute, "/nosuch/x").size() == 800; }));
}

TEST(GatewayCallbackBridge, IndicesOutsideTheTableAreIgnored) {
    KIVO::KivoCallbackBridge bridge;
    int context = 0;
    void* fn = reinterpret_cast<void*>(&gateway_test::ThreadName);
    bridge.RegisterCallback(4, fn, &context);
    bridge.RegisterCallback(-1, fn, &context);
    EXPECT_EQ(bridge.GetCallbackFunc(4), nullptr);
    EXPECT_EQ(bridge.GetUserContext(-1), nullptr);
    bridge.RegisterCallback(3, fn, &context);
    EXPECT_EQ(bridge.GetCallbackFunc(3), fn);
    EXPECT_EQ(bridge.GetUserContext(3), &context);
    bridge.RegisterCallback(3, nullptr, &context);
    EXPECT_EQ(bridge.GetUserContext(3), nullptr);
}

}  // namespace
