// The SDK object's lifecycle against the fake document service over HTTPS:
// init with a sign or a token, the preference fetch and its retry, a stored
// preference, second inits, shutdown from a callback and network changes.
#include <gtest/gtest.h>

#include "connection/monitor/kivo_connection_monitor.h"
#include "docsview/tests/sdk_fixture.h"

namespace {

using sdk_test::Call;
using sdk_test::kAppId;
using transfer_test::Eventually;

// Adds nothing to the fixture, so each test begins with callbacks registered but no Init done. The
// tests judge an init by two things: the answers in slot 0 and the number of requests that reached
// "/pref".
class SdkLifecycleTest : public sdk_test::SdkTest {};

TEST_F(SdkLifecycleTest, InitFetchesThePreferenceAnswersOnceOnTheWorkerAndASecondInitIsRefused) {
    const Call answer = InitAndWait();
    EXPECT_EQ(answer.code, 0);
    EXPECT_EQ(answer.thread, "docs_mt");
    EXPECT_TRUE(sdk_->IsInited());
    EXPECT_EQ(RequestsOf("/pref"), 1);
    KIVO::UTILS::KivoJsonParser reply(fake_->Requests().c_str());
    // Searching backwards from position 0 can match just at the start, so a result of 0 means that
    // the query begins with this text.
    EXPECT_EQ(std::string(reply["requests"][0u]["query"]).rfind("kivotoken=", 0), 0u);

    const uint32_t second = Init();
    EXPECT_NE(second, answer.seq);
    Call refused;
    ASSERT_TRUE(recorder_.WaitFor(0, second, &refused));
    EXPECT_EQ(refused.code, -122);
    EXPECT_EQ(refused.thread, "docs_mt");
    EXPECT_TRUE(sdk_->IsInited());
    // Lets the worker finish what is queued, so that a second answer to the first init would be
    // recorded before the count below.
    OnWorker([] {});
    EXPECT_EQ(recorder_.Of(0, answer.seq).size(), 1u);
    // Still 1: the refused init did not fetch anything.
    EXPECT_EQ(RequestsOf("/pref"), 1);
}

TEST_F(SdkLifecycleTest, AFailedFetchIsTriedOnceMoreThenAnswersMinus116AndStaysUninitialised) {
    // One behaviour serves both tries; the count of 2 below shows that the second one met it too.
    Route("/pref", R"([{"status": 500}])");
    const Call answer = InitAndWait();
    EXPECT_EQ(answer.code, -116);
    EXPECT_EQ(RequestsOf("/pref"), 2);
    // Both tries went to the configured HTTPS address: the fake speaks nothing else.
    EXPECT_EQ(fake_->Url("/pref").rfind("https://", 0), 0u);
    EXPECT_FALSE(sdk_->IsInited());
}

TEST_F(SdkLifecycleTest, ADroppedConnectionCountsAsAFailedTry) {
    // The first try loses its connection and the second gets a valid preference, so init succeeds
    // after two requests.
    Route("/pref", R"([{"drop": true}, )" + Body(PreferenceBody(R"({"host":{}})")) + "]");
    const Call answer = InitAndWait();
    EXPECT_EQ(answer.code, 0);
    EXPECT_EQ(RequestsOf("/pref"), 2);
}

TEST_F(SdkLifecycleTest, AStoredPreferenceAnswersAtOnceAndTheLaterFetchAddsNoSecondAnswer) {
    ASSERT_EQ(InitAndWait().code, 0);
    sdk_->Uninit();
    EXPECT_FALSE(sdk_->IsInited());

    // Offline now: the stored file answers.
    Route("/pref", R"([{"status": 503}])");
    const Call answer = InitAndWait();
    EXPECT_EQ(answer.code, 0);
    // One request came from the first init and two from the failing refresh, its first try and its
    // retry, which makes 3.
    ASSERT_TRUE(Eventually([&] { return RequestsOf("/pref") == 3; }));
    // The failed refresh is answered on the worker without a callback: after
    // a second uninit (which runs behind it) still one answer.
    sdk_->Uninit();
    EXPECT_EQ(recorder_.Of(0, answer.seq).size(), 1u);
}

TEST_F(SdkLifecycleTest, ABadTokenIsRefusedAndInitStillWorksAfterIt) {
    // Read as hex, these are no bytes, no valid digits, 4 bytes and 128 bytes. Each refusal must
    // leave the object in a state from which a normal Init still works.
    for (const std::string& token :
         std::vector<std::string>{"", "zz", "00112233", std::string(256, 'a')}) {
        const uint32_t seq = sdk_->InitWithToken(token, data_->path());
        Call refused;
        ASSERT_TRUE(recorder_.WaitFor(0, seq, &refused)) << token;
        EXPECT_EQ(refused.code, -122);
        EXPECT_EQ(refused.thread, "docs_mt");
        EXPECT_FALSE(sdk_->IsInited());
    }
    EXPECT_EQ(InitAndWait().code, 0);
    EXPECT_TRUE(sdk_->IsInited());
}

TEST_F(SdkLifecycleTest, ASignOverTheBufferIsRefusedWithNothingCopied) {
    const std::string sign(1025, 's');
    const uint32_t seq = sdk_->Init(sdk_test::kAppId, reinterpret_cast<const uint8_t*>(sign.data()),
                                    1025, data_->path());
    Call answer;
    ASSERT_TRUE(recorder_.WaitFor(0, seq, &answer));
    EXPECT_EQ(answer.code, -2);
    EXPECT_FALSE(sdk_->IsInited());
    // The refusal comes before any fetch, so the service sees no request at all.
    EXPECT_EQ(RequestsOf("/pref"), 0);
}

// Uninit from inside a callback runs at once on the worker instead of
// waiting for itself.
struct UninitInCallback {
    KIVO::KivoDocsImpl* sdk = nullptr;
    // Both flags are written on the worker and read by the test thread. The second starts as true
    // so that the test passes only if IsInited really returned false.
    std::atomic<bool> done{false};
    std::atomic<bool> inited_after{true};
    static void OnInit(uint32_t, KivoDocsErrorCode, void* ctx) {
        auto* self = static_cast<UninitInCallback*>(ctx);
        self->sdk->Uninit();
        self->inited_after = self->sdk->IsInited();
        // Set last, so a test that sees it can rely on inited_after.
        self->done = true;
    }
};

TEST_F(SdkLifecycleTest, UninitFromACallbackRunsDirectly) {
    UninitInCallback probe;
    probe.sdk = sdk_.get();
    // Takes slot 0 away from the recorder. The probe lives on this test's stack, so Register
    // further down must give the slot back before the test ends.
    sdk_->RegisterCallback(0, reinterpret_cast<void*>(&UninitInCallback::OnInit), &probe);
    Init();
    ASSERT_TRUE(Eventually([&] { return probe.done.load(); }));
    EXPECT_FALSE(probe.inited_after);
    // The worker still serves: a new init is answered.
    Register();
    EXPECT_EQ(InitAndWait().code, 0);
}

TEST_F(SdkLifecycleTest, UninitBeforeAnyInitDoesNothing) {
    sdk_->Uninit();
    EXPECT_FALSE(sdk_->IsInited());
    EXPECT_TRUE(recorder_.All().empty());
}

TEST_F(SdkLifecycleTest, ANetworkLossHoldsDownloadsUntilTheNetworkReturns) {
    ASSERT_EQ(InitAndWait().code, 0);
    auto monitor = KIVO::CONNECTION::KivoConnectionMonitor::GetInstance();
    // Type 0 stands for no network. A machine that is offline itself reports 0, so type 1 is used
    // there to have something to come back to.
    const auto online = monitor->GetNetType() == 0 ? KIVO::CONNECTION::KivoConnectionNetType(1)
                                                   : monitor->GetNetType();
    monitor->NotifyDelegatesForTest(KIVO::CONNECTION::KivoConnectionNetType(0));
    ASSERT_TRUE(Eventually([&] { return !sdk_->Settings()->GetNetworkConnected(); }));

    fake_->File("/p/held.pdf", 3000);
    // Starts at 1 so that 0 can come only from the completion, which also reports a failure as
    // some other number.
    std::atomic<int> code{1};
    sdk_->GetTaskManager()->Download({fake_->Url("/p/held.pdf")}, "held.pdf", "doc", "file",
                                     [&](const std::string&, uint32_t c) { code = int(c); }, nullptr,
                                     0, false, KIVO::kPriorityTop);
    // After this barrier the worker has gone through the queued work, so a count of 0 means the
    // download is being held and not merely late.
    OnWorker([] {});
    EXPECT_EQ(RequestsOf("/p/held.pdf"), 0);

    // Releases the held download and also leaves the shared monitor with an online type for the
    // tests that follow.
    monitor->NotifyDelegatesForTest(online);
    ASSERT_TRUE(Eventually([&] { return code.load() == 0; }));
    EXPECT_TRUE(sdk_->Settings()->GetNetworkConnected());
    EXPECT_EQ(RequestsOf("/p/held.pdf"), 1);
}

}  // namespace
