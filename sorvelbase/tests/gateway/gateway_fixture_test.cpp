// The shared gateway fixture itself: scripted answers reach the manager's
// callbacks, unscripted names reach the real module, held calls time out.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "platform/sdk_engine/large_room/kivo_large_room_update_stream_request.h"
#include "support/gateway_fixture.h"

using KivoGateway::IKivoGatewayResponse;
using KivoGateway::LargeRoom::UpdateStreamRequest;

namespace {

const char kUpdateStream[] = "/large_room/update_stream";

class GatewayFixtureTest : public sorvel_test::GatewayTest {
  protected:
    // Sends one request and waits for its one callback; the code it gave.
    int roundTrip(int wait_ms = 20000) {
        int code = 1;
        int callbacks = 0;
        auto record = [&](QSharedPointer<IKivoGatewayResponse> response) {
            code = response->errorCode();
            ++callbacks;
        };
        const quint32 seq = KivoGatewayManager::instance()->request(
            UpdateStreamRequest("s1", UpdateStreamRequest::kStreamTypeScreenShare,
                                UpdateStreamRequest::kOperateTypeStop),
            record, record);
        EXPECT_NE(seq, 0u);
        kivo_testing::waitUntil([&] { return callbacks > 0; }, wait_ms);
        EXPECT_EQ(callbacks, 1);
        return code;
    }
};

TEST_F(GatewayFixtureTest, AScriptedAnswerIsTheCallbacksAndTheCallIsRecorded) {
    modules().scriptSequence(kUpdateStream, {reply(7)});
    modules().script(kUpdateStream, reply(0));
    EXPECT_EQ(roundTrip(), 7);
    EXPECT_EQ(roundTrip(), 0);
    const std::vector<std::string> calls = modules().calls(kUpdateStream);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].find("\"stream_id\":\"s1\""), std::string::npos) << calls[0];
    EXPECT_TRUE(env().fake().SentTo(kUpdateStream).empty());
}

TEST_F(GatewayFixtureTest, AnUnscriptedNameReachesTheRealModule) {
    ASSERT_TRUE(env().fake().Script(kUpdateStream, {"{\"code\":1000,\"message\":\"no\"}"}));
    EXPECT_EQ(roundTrip(), 1000);
    EXPECT_EQ(modules().calls(kUpdateStream).size(), 1u);
    EXPECT_EQ(env().fake().SentTo(kUpdateStream).size(), 1u);
}

// The test's end forgets its scripts before the fixture's members go: an
// answer that reads them never runs after it.
TEST_F(GatewayFixtureTest, AfterTheTestItsScriptsNoLongerAnswer) {
    std::atomic<int> runs{0};
    modules().scriptWith(kUpdateStream, [&runs](const std::string&) {
        ++runs;
        return reply(0);
    });
    EXPECT_EQ(roundTrip(), 0);
    sorvel_test::GatewayTest::TearDown();
    ASSERT_TRUE(env().fake().Script(kUpdateStream, {"{\"code\":1000,\"message\":\"no\"}"}));
    EXPECT_EQ(roundTrip(), 1000) << "the real module answers";
    EXPECT_EQ(runs, 1);
}

TEST_F(GatewayFixtureTest, AHeldCallFailsAfterTheTimeOut) {
    modules().hold(kUpdateStream);
    KivoGatewayManager::instance()->setRequestTimeout(300);
    EXPECT_EQ(roundTrip(), KivoGateway::kErrorRequestTimeout);
}

}  // namespace
