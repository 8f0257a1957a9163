/*
 * Drives the request router of the process-wide singleton from outside: a name and a parameter
 * text go in, a sequence number comes back, and the answer arrives later through a registered
 * callback. The fixture plugs in a recorder for answers and a sink for log lines, and small
 * modules supply known answers. Tests match answers to requests by sequence number, then compare
 * the callback, the log and the reporter. Because the router outlives each test, callbacks, logger
 * and reporter are reset afterwards, and tests remove the modules they added.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_sync_job.h"
#include "datacenter/kernel/route/kivo_api_route.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"
#include "datacenter/tests/api_stub_route.h"
#include "datacenter/tests/dc_test_support.h"
#include "datacenter/tests/fake_reporter.h"

namespace KIVO {
namespace {

using testing::ApiResult;
using testing::KeepingSink;
using testing::RecordingReporter;
using testing::ResultRecorder;
using testing::WaitUntil;

// A module that answers every bound name with a fixed result text.
class EchoModule : public KivoApiRoute {
  public:
    EchoModule(std::vector<std::string> names, std::string answer)
        : names_(std::move(names)), answer_(std::move(answer)) {}
    void RegisterRouterFunctions() override {
        ++registrations;
        for (const std::string& name : names_) {
            RegisterRouterFunction(name, [this](const std::string& api, const std::string& params) {
                // Stored before the answer is posted, so a test that has received the answer can
                // read the parameters of that call.
                last_params = params;
                const uint32_t seq = GetNextSeq();
                // The answer carries the same number that is returned to the caller. It may be
                // delivered before the caller has that number, which is why results are recorded
                // first and looked up by number later.
                PostAnswer(seq, api, answer_);
                return seq;
            });
        }
    }
    int registrations = 0;
    std::string last_params;

  private:
    std::vector<std::string> names_;
    std::string answer_;
};

// Shared set-up for tests on the singleton's router. The recorder is registered by address, so it
// must stay alive for as long as the router can call it.
class ApiRouteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        impl_ = &KivoHallaDCImpl::Instance();
        router_ = impl_->GetRouter();
        sink_ = std::make_shared<KeepingSink>();
        // Library log lines go to a sink in memory, so a test can search them for an exact text.
        impl_->SetLogger(LoggerType::Library, std::make_shared<spdlog::logger>("halladc", sink_));
        router_->RegRouteCallbck(&ResultRecorder::OnResult, &recorder_);
    }
    // The callback goes first, because recorder_ dies with the fixture while the router lives on.
    // The reporter is cleared for every test, whether or not it installed one.
    void TearDown() override {
        router_->RegRouteCallbck(nullptr, nullptr);
        impl_->SetReporter(nullptr);
        impl_->SetLogger(LoggerType::Library, nullptr);
    }

    // Waits for exactly one result of seq and returns it.
    ApiResult OneResult(uint32_t seq) {
        // A timeout is a non-fatal failure here, since a fatal assertion cannot be used in a
        // function that returns a value. The empty check below then keeps front() off an empty
        // vector.
        EXPECT_TRUE(WaitUntil([&] { return !recorder_.ResultsFor(seq).empty(); })) << seq;
        std::vector<ApiResult> results = recorder_.ResultsFor(seq);
        EXPECT_EQ(results.size(), 1u);
        return results.empty() ? ApiResult{} : results.front();
    }

    KivoHallaDCImpl* impl_ = nullptr;
    std::shared_ptr<KivoHallaDCRoute> router_;
    std::shared_ptr<KeepingSink> sink_;
    ResultRecorder recorder_;
};

// Compared as exact text, so member order and spacing count. Unknown names and parameters that are
// not JSON share this answer.
const char kInvalid[] = "{\"ret\":{\"code\":-2,\"message\":\"invalid params\"}}";

TEST_F(ApiRouteTest, PrefixIsTheTextBeforeTheLastSlash) {
    EXPECT_EQ(KivoHallaDCRoute::PrefixOf("/base/init"), "/base");
    // The only slash is at the start, so nothing stands before it. A name with no slash at all, as
    // in the last case, is its own prefix.
    EXPECT_EQ(KivoHallaDCRoute::PrefixOf("/room"), "");
    EXPECT_EQ(KivoHallaDCRoute::PrefixOf("/a/b/c"), "/a/b");
    EXPECT_EQ(KivoHallaDCRoute::PrefixOf("plain"), "plain");
}

TEST_F(ApiRouteTest, NamesNobodyOwnsGetOneInvalidAnswerEach) {
    // The cases differ in shape: an empty name, a name with only the leading slash, an unknown
    // prefix, an unknown operation under "/room", and a name without a slash.
    const std::vector<std::string> names = {"", "/base", "/nope/x", "/room/zzz", "nothing"};
    std::vector<uint32_t> seqs;
    for (const std::string& name : names)
        seqs.push_back(router_->RouteExecute(name, "{}"));
    // All five requests are sent before the first answer is read, so this also shows that answers
    // keep their own number and name while several are pending.
    for (size_t i = 0; i < names.size(); ++i) {
        ASSERT_NE(seqs[i], 0u);
        ApiResult result = OneResult(seqs[i]);
        EXPECT_EQ(result.api, names[i]);
        EXPECT_EQ(result.json, kInvalid);
        EXPECT_EQ(result.thread, "halladc_mt");
    }
    EXPECT_TRUE(sink_->Contains("API ERROR Invalid API, seq: " + std::to_string(seqs[1])));
}

TEST_F(ApiRouteTest, ThreePartNamesRouteUnderTheFirstTwo) {
    auto module = std::make_shared<EchoModule>(std::vector<std::string>{"/a/b/c"}, "{\"x\":1}");
    router_->RegisterRoute("/a/b", module);
    // The prefix of "/a/b/c" is "/a/b", the key the module was registered under; a router that cut
    // at the second slash would look for "/a" and miss it.
    ApiResult result = OneResult(router_->RouteExecute("/a/b/c", "{\"p\":2}"));
    EXPECT_EQ(result.json, "{\"x\":1}");
    EXPECT_EQ(module->last_params, "{\"p\":2}");
    EXPECT_TRUE(router_->DeregisterRoute("/a/b"));
    // The first removal took the entry, so the second finds nothing and returns false. The request
    // after it falls back to the invalid answer.
    EXPECT_FALSE(router_->DeregisterRoute("/a/b"));
    EXPECT_EQ(OneResult(router_->RouteExecute("/a/b/c", "{}")).json, kInvalid);
}

TEST_F(ApiRouteTest, ReRegisteringReplacesTheModuleAndBindingTwiceKeepsTheLast) {
    auto first = std::make_shared<EchoModule>(std::vector<std::string>{"/t/op"}, "{\"n\":1}");
    auto second = std::make_shared<EchoModule>(std::vector<std::string>{"/t/op"}, "{\"n\":2}");
    router_->RegisterRoute("/t", first);
    router_->RegisterRoute("/t", second);
    // Both modules bind the same name, so the number in the answer tells which one was reached: 2
    // means the later registration won.
    EXPECT_EQ(OneResult(router_->RouteExecute("/t/op", "{}")).json, "{\"n\":2}");

    // Binds the name again on a module already in use. The answer changes from 2 to 3 without
    // another RegisterRoute call.
    second->RegisterRouterFunction("/t/op", [](const std::string& api, const std::string&) {
        const uint32_t seq = GetNextSeq();
        PostAnswer(seq, api, "{\"n\":3}");
        return seq;
    });
    EXPECT_EQ(OneResult(router_->RouteExecute("/t/op", "{}")).json, "{\"n\":3}");
    router_->DeregisterRoute("/t");
}

TEST_F(ApiRouteTest, NullModuleIsLoggedAndIgnored) {
    router_->RegisterRoute("/null", nullptr);
    EXPECT_TRUE(sink_->Contains("RegisterRoute,  empty routeObject"));
    // A false result shows that the null module left no entry behind.
    EXPECT_FALSE(router_->DeregisterRoute("/null"));
}

// A module whose requests are not built yet, bound to one name.
class OneNameStub : public dc_test::KivoApiStubRoute {
  public:
    OneNameStub() : KivoApiStubRoute({"/stub_only/op"}) {}
};

TEST_F(ApiRouteTest, StubHandlerRefusesParamsThatAreNotJson) {
    router_->RegisterRoute("/stub_only", std::make_shared<OneNameStub>());
    // Plain words, an empty text and an object cut short: each must be refused with code -2, while
    // the valid "{}" further down gives -6. The two codes tell a refusal before the handler from
    // an answer by the handler.
    for (const char* params : {"not json", "", "{\"a\":"}) {
        const uint32_t seq = router_->RouteExecute("/stub_only/op", params);
        EXPECT_EQ(OneResult(seq).json, kInvalid) << params;
        EXPECT_TRUE(sink_->Contains("API ERROR Invalid Params, seq: " + std::to_string(seq)));
    }
    // Valid JSON reaches the handler, which answers without the service.
    const uint32_t seq = router_->RouteExecute("/stub_only/op", "{}");
    EXPECT_EQ(OneResult(seq).json, "{\"ret\":{\"code\":-6,\"message\":\"execute failed\"}}");
    EXPECT_TRUE(sink_->Contains("RouteExecute, seq: " + std::to_string(seq)));
    router_->DeregisterRoute("/stub_only");
}

TEST_F(ApiRouteTest, EveryModuleNameOfTheSingletonIsRegistered) {
    for (const char* name :
         {"/cloud_disk/bind_file", "/cloud_disk/create_folder", "/cloud_disk/delete",
          "/cloud_disk/get_info", "/cloud_disk/list_folder", "/cloud_disk/move",
          "/cloud_disk/rename", "/cloud_disk/get_folder_content", "/record/start", "/record/stop",
          "/base/test_build_control",
          "/misc/anything", "/plugin/anything"}) {
        const uint32_t seq = router_->RouteExecute(name, "{}");
        // Only the invalid answer is ruled out, as the real one differs from module to module. A
        // missing answer would also differ from kInvalid, but OneResult already fails the test in
        // that case.
        EXPECT_NE(OneResult(seq).json, kInvalid) << name;
    }
}

TEST_F(ApiRouteTest, WithoutACallbackNothingIsDeliveredLoggedOrReported) {
    auto reporter = RecordingReporter::Install();
    router_->RegRouteCallbck(nullptr, nullptr);
    const uint32_t seq = GetNextSeq();
    // Delivery is called directly on this thread, so the log and the reporter can be checked right
    // after it, without waiting.
    router_->RouteCallbck(seq, "/x/y", "{}");
    EXPECT_FALSE(sink_->Contains("RouteCallbck, seq: " + std::to_string(seq)));
    EXPECT_TRUE(reporter->Records().empty());

    // An answer that falls due while no callback is registered is dropped.
    const uint32_t dropped = router_->RouteExecute("/nope/dropped", "{}");
    // The empty job serves as a barrier: waiting for it on the main task lets the answer queued
    // earlier come due while there is still no callback. Registering the recorder sooner could let
    // it catch that answer.
    ASSERT_TRUE(SyncJobOnRunningTask(
        impl_->GetRunner(), [] {}, impl_->GetMainTask()));
    router_->RegRouteCallbck(&ResultRecorder::OnResult, &recorder_);
    // A second request gives the dropped answer time to show up if it had merely been delayed.
    // Once the later one has arrived, the earlier number must still have no result.
    const uint32_t later = router_->RouteExecute("/nope/later", "{}");
    OneResult(later);
    EXPECT_TRUE(recorder_.ResultsFor(dropped).empty());
}

TEST_F(ApiRouteTest, EachCallGivesOneExecuteAndOneCallbackRecord) {
    auto reporter = RecordingReporter::Install();
    const uint32_t seq = router_->RouteExecute("/nope/x", "not json");
    OneResult(seq);
    // The wait is needed because the callback record may be written after the recorder has seen
    // the result.
    ASSERT_TRUE(WaitUntil([&] { return reporter->Records().size() == 2; }));
    std::vector<std::string> records = reporter->Records();
    // Parameters that are not JSON are written as a quoted string, whereas the JSON answer in the
    // next record is embedded as an object. Both forms must leave the whole record parseable,
    // which the loop below checks.
    EXPECT_EQ(records[0],
              "{\"report_type\":\"Execute\", \"api\":\"/nope/x\",\"param\":\"not json\"}");
    EXPECT_EQ(records[1],
              std::string("{\"report_type\":\"Callbck\", \"api\":\"/nope/x\",\"param\":") +
                  kInvalid + "}");
    EXPECT_EQ(reporter->Options(), (std::vector<int>{0, 0}));
    for (const std::string& record : records) {
        rapidjson::Document doc;
        doc.Parse(record.c_str());
        EXPECT_FALSE(doc.HasParseError()) << record;
    }

    // The empty name is answered but never reported.
    reporter->Clear();
    OneResult(router_->RouteExecute("", "{}"));
    // One record instead of two: the execute side is skipped for an empty name, and the remaining
    // record must be the callback one.
    ASSERT_TRUE(WaitUntil([&] { return reporter->Records().size() == 1; }));
    EXPECT_NE(reporter->Records()[0].find("\"report_type\":\"Callbck\""), std::string::npos);
}

TEST_F(ApiRouteTest, NotificationsAreDeliveredLoggedAndReported) {
    auto reporter = RecordingReporter::Install();
    struct Seen {
        std::string api, json;
        void* context = nullptr;
    } seen;
    router_->RegRouteNotify(
        [&seen](const char* api, const char* json, void* context) {
            // The receiver is reached both through the capture and through the context pointer;
            // storing the pointer lets the test check that it is passed on unchanged.
            seen = {api, json, context};
        },
        &seen);
    router_->RouteNotify("/base/notify_error", "{\"room_token\":\"rt\"}");
    EXPECT_EQ(seen.api, "/base/notify_error");
    EXPECT_EQ(seen.json, "{\"room_token\":\"rt\"}");
    EXPECT_EQ(seen.context, &seen);
    // The callback received "rt", but the log line and the record hold an empty token: masking
    // works on the copies and leaves the delivered text alone.
    EXPECT_TRUE(
        sink_->Contains("RouteNotify,  api: /base/notify_error, params: {\"room_token\":\"\"}"));
    ASSERT_EQ(reporter->Records().size(), 1u);
    EXPECT_EQ(reporter->Records()[0],
              "{\"report_type\":\"Notify\", "
              "\"api\":\"/base/notify_error\",\"param\":{\"room_token\":\"\"}}");
    // Must happen before seen goes out of scope, as the router holds its address. The next
    // notification then adds no record, so the count stays at 1.
    router_->RegRouteNotify(nullptr, nullptr);
    router_->RouteNotify("/base/notify_error", "{}");
    EXPECT_EQ(reporter->Records().size(), 1u);
}

TEST_F(ApiRouteTest, SecretsAreBlankedInRecordsAndLogsButNotInTheCallback) {
    auto reporter = RecordingReporter::Install();
    // The secrets sit at three depths: at the top, in a nested object, and in an object inside an
    // array. The "keep" member shows that ordinary values survive the masking.
    const std::string secret_text =
        "{\"sdk_token\":\"S1\",\"a\":{\"app_signature\":\"S2\",\"list\":[{\"room_token\":\"S3\"}]},"
        "\"keep\":\"v\"}";
    auto module = std::make_shared<EchoModule>(std::vector<std::string>{"/sec/op"}, secret_text);
    router_->RegisterRoute("/sec", module);
    const uint32_t seq = router_->RouteExecute("/sec/op", secret_text);
    // The text goes in as parameters and comes back as the answer, so one call checks both
    // directions unmasked and, further down, both records masked.
    EXPECT_EQ(OneResult(seq).json, secret_text);
    EXPECT_EQ(module->last_params, secret_text);
    ASSERT_TRUE(WaitUntil([&] { return reporter->Records().size() == 2; }));
    for (const std::string& record : reporter->Records()) {
        EXPECT_EQ(record.find("S1"), std::string::npos) << record;
        EXPECT_EQ(record.find("S2"), std::string::npos) << record;
        EXPECT_EQ(record.find("S3"), std::string::npos) << record;
        EXPECT_NE(record.find("\"keep\":\"v\""), std::string::npos) << record;
    }
    // The line for this answer must be in the sink before the lines are scanned, or the scan could
    // pass without having seen it.
    ASSERT_TRUE(
        WaitUntil([&] { return sink_->Contains("RouteCallbck, seq: " + std::to_string(seq)); }));
    for (const auto& line : sink_->Lines()) {
        EXPECT_EQ(line.text.find("S1"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("S3"), std::string::npos) << line.text;
    }
    router_->DeregisterRoute("/sec");
}

TEST_F(ApiRouteTest, ReplacingTheCallbackWhileResultsFlowIsSafe) {
    ResultRecorder other;
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        while (!stop) {
            router_->RegRouteCallbck(&ResultRecorder::OnResult, &other);
            // Each round ends with recorder_, so after the join the router no longer points at the
            // local recorder, which is about to be destroyed.
            router_->RegRouteCallbck(&ResultRecorder::OnResult, &recorder_);
        }
    });
    for (int i = 0; i < 2000; ++i)
        router_->RouteCallbck(static_cast<uint32_t>(i + 1), "/x/y", "{}");
    stop = true;
    swapper.join();
    // Each of the 2000 results must land in exactly one of the two recorders. The split varies
    // from run to run; a lost or doubled delivery would change the sum.
    EXPECT_EQ(recorder_.size() + other.size(), 2000u);
}

// A host clears its notification callback and frees the receiver: the clear
// must not return while a notification is still being delivered to it.
TEST_F(ApiRouteTest, ClearingTheNotifyCallbackWaitsForTheDeliveryInProgress) {
    // Three flags order the threads: entered says the callback is running, release lets it finish,
    // and delivered is set as its last act.
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    std::atomic<bool> delivered{false};
    router_->RegRouteNotify(
        [&](const char*, const char*, void*) {
            entered = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            delivered = true;
        },
        nullptr);
    std::thread notifier([&] { router_->RouteNotify("/x/notify_y", "{}"); });
    // The clear may start only once the callback is inside its loop; otherwise there would be no
    // delivery in progress to wait for.
    ASSERT_TRUE(WaitUntil([&] { return entered.load(); }));
    std::atomic<bool> clearing{false};
    std::atomic<bool> delivered_when_cleared{false};
    std::thread clearer([&] {
        clearing = true;
        router_->RegRouteNotify(nullptr, nullptr);
        // Read at once after the clear returns. If the clear did not wait for the running
        // callback, this could still be false.
        delivered_when_cleared = delivered.load();
    });
    ASSERT_TRUE(WaitUntil([&] { return clearing.load(); }));
    // Released only after the clearing thread has announced itself. The release cannot wait for
    // the clear to return, since the clear is itself waiting for the callback and both would hang.
    release = true;
    clearer.join();
    notifier.join();
    EXPECT_TRUE(delivered_when_cleared);
}

}  // namespace
}  // namespace KIVO
