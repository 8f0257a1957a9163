// The mixed stream service against the gateway manager with the real gateway
// and data-centre libraries and the room fake on loopback.
#include <gtest/gtest.h>

#include "platform/sdk_engine/tests/gateway_manager_test_support.h"
#include "services/stream/t_mix_stream_service.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "testing/qt_wait.h"

using KivoGateway::LargeRoom::UpdateStreamRequest;
using sorvel::services::TMixStreamService;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

namespace {

// The path is used in three ways: as the key of a scripted reply, as the key for what the fake
// received, and after "api: " as the text looked for in the gateway log.
const char kUpdateStream[] = "/large_room/update_stream";

// The gateway environment is started once and shared by the suite, so whatever a test changes in
// it or in the manager singleton has to be put back, by SetUp() or by the test itself.
class MixStreamServiceTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        env_ = new sdk_engine_test::GatewayEnvironment();
        ASSERT_TRUE(env_->start("sorvel_mix_stream")) << env_->fake().error();
    }
    static void TearDownTestSuite() {
        env_->stop();
        delete env_;
        env_ = nullptr;
    }
    void SetUp() override {
        // Scripts and received requests sit in the shared fake, and the checks for no request or
        // exactly one request count from this reset.
        ASSERT_TRUE(env_->fake().Reset());
        KivoGatewayManager::instance()->setConferenceType(KivoGateway::kConferenceTypeLargeClass);
        world.setRoom(RoomConfig::kConferenceTypeLarge, "r1");
    }

    static sdk_engine_test::GatewayEnvironment* env_;
    sorvel_test::InRoomFixture world;
    TMixStreamService service;
};

sdk_engine_test::GatewayEnvironment* MixStreamServiceTest::env_ = nullptr;

TEST_F(MixStreamServiceTest, BeforeTheClassBeginsNothingIsSent) {
    LogCapture log;
    sdk_engine_test::GatewayLogCapture gatewayLog;
    // The user holds this authority and the request is still held back, so the authority alone
    // does not let it through.
    world.grant({ITAuthorityMgr::kAuthorityEndUpRoom});
    service.updateLargeStream("mac_main_u1_r1", UpdateStreamRequest::kStreamTypeCameraAndMicrophone,
                              UpdateStreamRequest::kOperateTypeStart);
    // The manager logs each request as it sends it.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_FALSE(gatewayLog.contains(QString("api: ") + kUpdateStream));
    EXPECT_EQ(log.countAnywhere("not support update stream"), 1);
    // The gateway log shows that nothing was sent, the fake that nothing arrived.
    EXPECT_TRUE(env_->fake().SentTo(kUpdateStream).empty());
}

TEST_F(MixStreamServiceTest, AfterTheClassBeginsOneRequestCarriesTheThreeValues) {
    LogCapture log;
    sdk_engine_test::GatewayLogCapture gatewayLog;
    ASSERT_TRUE(env_->fake().Script(kUpdateStream, {"{\"code\":0}"}));
    service.updateLargeStream("mac_main_u1_r1", UpdateStreamRequest::kStreamTypeCameraAndMicrophone,
                              UpdateStreamRequest::kOperateTypeStart);
    ASSERT_TRUE(kivo_testing::waitUntil([] { return !env_->fake().SentTo(kUpdateStream).empty(); }));
    // Its reply was read and handled: a second request would have left by now.
    ASSERT_TRUE(gatewayLog.waitFor("reply of request"));
    ASSERT_TRUE(kivo_testing::drainQueued());
    // Log lines count what was sent and the fake's list counts what arrived, so a duplicate on
    // either side fails.
    EXPECT_EQ(gatewayLog.lines().filter(QString("api: ") + kUpdateStream).size(), 1);
    const std::vector<room_test::ReceivedRequest> sent = env_->fake().SentTo(kUpdateStream);
    ASSERT_EQ(sent.size(), 1u);
    // Raw() is compared with the JSON text, so the string keeps its quotes while the two numbers
    // have none.
    EXPECT_EQ(sent[0].Raw("stream_id"), "\"mac_main_u1_r1\"");
    EXPECT_EQ(sent[0].Raw("stream_type"), "1");
    EXPECT_EQ(sent[0].Raw("operate_type"), "1");
    EXPECT_EQ(log.count(LogChannel::kWarn, "fail to update stream"), 0);
}

TEST_F(MixStreamServiceTest, ARefusalIsLoggedWithItsCode) {
    LogCapture log;
    ASSERT_TRUE(env_->fake().Script(kUpdateStream, {"{\"code\":1000,\"message\":\"no\"}"}));
    service.updateLargeStream("mac_aux_u1_r1", UpdateStreamRequest::kStreamTypeScreenShare,
                              UpdateStreamRequest::kOperateTypeStop);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return log.count(LogChannel::kWarn, "fail to update stream: ") > 0; }));
    // The wait above ends on a warning with any code. This text, with its two spaces, pins the
    // code to 1000 and the count to one.
    EXPECT_EQ(log.count(LogChannel::kWarn, "fail to update stream:  1000"), 1);
}

// The answer may come after the service is gone: it only logs.
TEST_F(MixStreamServiceTest, AnAnswerAfterTheServiceIsGoneReachesNothing) {
    LogCapture log;
    sdk_engine_test::GatewayLogCapture gatewayLog;
    ASSERT_TRUE(env_->fake().Script(kUpdateStream, {"{\"code\":1000}"}));
    auto* shortLived = new TMixStreamService;
    shortLived->updateLargeStream("mac_main_u1_r1", UpdateStreamRequest::kStreamTypeMicrophoneOnly,
                                  UpdateStreamRequest::kOperateTypeChange);
    // The service goes before this test has waited for anything, so the reply is handled without
    // its caller.
    delete shortLived;
    ASSERT_TRUE(kivo_testing::waitUntil([] { return !env_->fake().SentTo(kUpdateStream).empty(); }));
    // Without this wait, a count of zero warnings could just mean that the reply had not come yet.
    ASSERT_TRUE(gatewayLog.waitFor("dropped: the caller is gone"));
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(log.count(LogChannel::kWarn, "fail to update stream: "), 0);
}

TEST_F(MixStreamServiceTest, AManagerThatIsNotUpRefusesTheRequest) {
    // The manager is a singleton, so the test brings it up again at its end for the tests that
    // follow.
    KivoGatewayManager::instance()->uninit();
    kivo_testing::waitUntil([] { return !KivoGatewayManager::instance()->isInitialized(); });
    LogCapture log;
    service.updateLargeStream("mac_main_u1_r1", UpdateStreamRequest::kStreamTypeCameraOnly,
                              UpdateStreamRequest::kOperateTypeStart);
    EXPECT_EQ(log.count(LogChannel::kWarn, "fail to update stream"), 1);
    // The text with the colon comes with a reply's code. Its absence, next to one match without
    // it, shows a refusal that had no reply.
    EXPECT_EQ(log.count(LogChannel::kWarn, "fail to update stream: "), 0);
    ASSERT_TRUE(sdk_engine_test::GatewayEnvironment::Init(env_->config));
}

}  // namespace
