// KivoGatewayManager's start and stop against the gateway and data-centre
// libraries: a failed start, a fresh start after it, and requests around
// uninit. Its own program: these tests start the process-wide libraries
// themselves.
#include <gtest/gtest.h>

#include <QFile>

#include <atomic>
#include <thread>

#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/large_room/kivo_large_room_update_stream_request.h"
#include "platform/sdk_engine/tests/gateway_manager_test_support.h"
#include "testing/qt_wait.h"

namespace {

using KivoGateway::LargeRoom::UpdateStreamRequest;
using sdk_engine_test::GatewayEnvironment;

const UpdateStreamRequest kRequest("s",
                                   UpdateStreamRequest::kStreamTypeCameraAndMicrophone,
                                   UpdateStreamRequest::kOperateTypeStart);

KivoGatewayManager* manager() {
    return KivoGatewayManager::instance();
}

// Sends kRequest; counts the callbacks into `calls`.
quint32 send(int* calls) {
    auto count = [calls](QSharedPointer<KivoGateway::IKivoGatewayResponse>) { ++*calls; };
    return manager()->request(kRequest, count, count);
}

TEST(GatewayManagerInitTest, AFailedStartReportsItsCodeAndLeavesTheGatewayReadyForAnother) {
    room_test::RoomFake fake;
    ASSERT_TRUE(fake.running()) << fake.error();
    const KivoGateway::GatewayInitConfig config =
        GatewayEnvironment::ConfigFor(fake.port(), "sdk_init");
    // A log folder that cannot be made: the data-centre library refuses.
    const QString file =
        QString::fromStdString(kivo::testing::MakeTempDirectory("sdk_init_file")) + "/plain_file";
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    KivoGateway::GatewayInitConfig bad = config;
    bad.logFolder = file + "/logs/";

    QVariant info;
    EXPECT_FALSE(GatewayEnvironment::Init(bad, &info));
    EXPECT_EQ(info.userType(), QMetaType::Int);
    EXPECT_NE(info.toInt(), 0);
    EXPECT_FALSE(manager()->isInitialized());
    int calls = 0;
    EXPECT_EQ(send(&calls), 0u);

    ASSERT_TRUE(GatewayEnvironment::Init(config, &info));
    EXPECT_EQ(info.userType(), QMetaType::QVariantMap);
    ASSERT_NE(send(&calls), 0u);
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return calls == 1; }));

    // After uninit nothing is sent; a new init starts again.
    manager()->uninit();
    EXPECT_FALSE(manager()->isInitialized());
    calls = 0;
    EXPECT_EQ(send(&calls), 0u);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [] { return !KIVO::KivoHallaDCImpl::Instance().IsInited(); }));
    ASSERT_TRUE(GatewayEnvironment::Init(config));
    ASSERT_NE(send(&calls), 0u);
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return calls == 1; }));

    manager()->uninit();
    kivo_testing::waitUntil([] { return !KIVO::KivoHallaDCImpl::Instance().IsInited(); });
}

TEST(GatewayManagerInitTest, InitOffTheMainThreadIsRefused) {
    std::atomic<bool> sent{true};
    std::thread([&] { sent = manager()->init(KivoGateway::GatewayInitConfig()); }).join();
    EXPECT_FALSE(sent.load());
    // Nothing was queued for this thread, and neither library started.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_FALSE(manager()->isInitialized());
    EXPECT_FALSE(KIVO::KivoHallaDCImpl::Instance().IsInited());
}

}  // namespace
