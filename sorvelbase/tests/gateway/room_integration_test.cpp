// The room services end to end: the real gateway and data-centre libraries
// with their own room modules, the fake room service and the fake push
// service on loopback, and the engine stand-in. Nothing is scripted inside
// the libraries; the fakes answer as the services would.
#include <gtest/gtest.h>

#include <QThread>

#include <memory>
#include <string>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/tests/room_fake_support.h"
#include "gateway/engine/gateway_calls.h"
#include "gateway/tests/gateway_test_support.h"
#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/kivo_gateway_settings.h"
#include "platform/sdk_engine/tests/gateway_manager_test_support.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "services/room_status/meeting/t_zizizuv_azer_status_service.h"
#include "support/in_room_fixture.h"
#include "testing/fake_service.h"
#include "testing/qt_wait.h"

using sorvel::services::TZizizuvAzerStatusService;

namespace {

// The libraries, the two fakes and the manager's init, once per program.
struct World {
    std::unique_ptr<room_test::RoomFake> room;
    std::unique_ptr<kivo::testing::FakeService> push;
    KivoGateway::GatewayInitConfig config;
    bool initSent = false;
    int initResults = 0;
    bool initOk = false;

    bool start() {
        room = std::make_unique<room_test::RoomFake>();
        push = std::make_unique<kivo::testing::FakeService>("push_fake");
        if (!room->running() || !push->running())
            return false;
        config = sdk_engine_test::GatewayEnvironment::ConfigFor(room->port(), "sorvel_integration");
        KIVO::PushSettings settings;
        settings.port = static_cast<unsigned>(push->port());
        KIVO::KivoHallaDCImpl::Instance().SetPushSettings(settings);
        KivoGatewayManager* manager = KivoGatewayManager::instance();
        QObject::connect(manager, &KivoGatewayManager::initFinished, [this](bool ok, QVariant) {
            ++initResults;
            initOk = ok;
        });
        initSent = manager->init(config);
        return initSent && kivo_testing::waitUntil([this] { return initResults > 0; }, 20000);
    }
    void stop() {
        gateway_test::RunOnMain([] { KIVO::SVGatewayImpl::Get()->roomImpl().UnInit(); });
        kivo_strata_fake_reset();
        KivoGatewayManager::instance()->uninit();
        kivo_testing::waitUntil([] { return !KIVO::KivoHallaDCImpl::Instance().IsInited(); },
                                10000);
        room.reset();
        push.reset();
    }
};

World& world() {
    static World* const w = [] {
        auto* created = new World();
        const bool started = created->start();
        class Stopper : public ::testing::Environment {
          public:
            explicit Stopper(World* w) : w_(w) {}
            void TearDown() override { w_->stop(); }

          private:
            World* w_;
        };
        if (started)
            ::testing::AddGlobalTestEnvironment(new Stopper(created));
        return created;
    }();
    return *w;
}

class RoomIntegrationTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(world().initResults > 0); }
    void SetUp() override {
        ASSERT_TRUE(world().room->Reset());
        KivoGatewayManager* manager = KivoGatewayManager::instance();
        manager->setConferenceType(KivoGateway::kConferenceTypeMeeting);
        manager->setRequestTimeout(KivoGateway::kDefaultRequestTimeoutMs);
    }
    static room_test::RoomFake& room() { return *world().room; }
};

TEST_F(RoomIntegrationTest, InitReachesTheDataCentreAndFinishes) {
    EXPECT_TRUE(world().initSent);
    EXPECT_EQ(world().initResults, 1);
    EXPECT_TRUE(world().initOk);
    KIVO::KivoHallaDCImpl& dc = KIVO::KivoHallaDCImpl::Instance();
    ASSERT_TRUE(dc.IsInited());
    // The init record's values, as the library keeps them.
    EXPECT_EQ(dc.GetSettings()->GetAppVersionString(), "3.2.1.0");
    EXPECT_EQ(dc.GetSettings()->GetClientMode(), 2);
    EXPECT_EQ(dc.GetSettings()->GetAppDataFolder().rfind(world().config.dataFolder.toStdString(), 0),
              0u);
}

// The gateway hands a room's user-status broadcast to the meeting-room
// module, whose notification reaches the manager's signal on this thread.
TEST_F(RoomIntegrationTest, AUserStatusChangeArrivesAsItsNotificationOnTheMainThread) {
    int received = 0;
    QString json;
    bool onMainThread = false;
    QMetaObject::Connection connection = QObject::connect(
        KivoGatewayManager::instance(), &KivoGatewayManager::notify,
        [&](KivoGateway::NotifyCommandKey key, const QString& text) {
            if (key != KivoGateway::kNotifyUserStatus)
                return;
            ++received;
            json = text;
            onMainThread = QThread::currentThread() == qApp->thread();
        });
    const std::string change =
        "{\"gb_personal_state_seq\":1,\"type\":3,\"operator_uid\":42,"
        "\"users\":[{\"uid\":4321,\"mic\":2}]}";
    gateway_test::RunOnMain(
        [change] { KIVO::GATEWAY::RunInternally("/meeting_room/set_user_status", change); });
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return received > 0; }, 10000));
    QObject::disconnect(connection);
    EXPECT_EQ(received, 1);
    EXPECT_TRUE(onMainThread);
    EXPECT_TRUE(json.contains("\"operator_uid\":42")) << json.toStdString();
    EXPECT_TRUE(json.contains("\"uid\":4321")) << json.toStdString();
}

TEST_F(RoomIntegrationTest, ARequestTheServiceNeverAnswersFailsAfterTheTimeOut) {
    ASSERT_TRUE(room().Script("/meeting_room/set_room_info", {"{\"delay_ms\":4000}"}));
    KivoGatewayManager::instance()->setRequestTimeout(300);
    sorvel_test::InRoomFixture contexts;
    TZizizuvAzerStatusService status;
    QObject caller;
    QList<int> failures;
    bool confirmed = false;
    status.updateRoomStatus(ITRoomStatusService::kStatusRoomLock, ITRoomStatusService::kRoomLocked,
                            &caller, [&] { confirmed = true; },
                            [&](int code) { failures << code; });
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !failures.isEmpty(); }, 10000));
    EXPECT_EQ(failures, QList<int>({KivoGateway::kErrorRequestTimeout}));
    EXPECT_FALSE(status.isLocked());
    EXPECT_FALSE(confirmed);
    // It reached the service, which was still thinking.
    EXPECT_EQ(room().SentTo("/meeting_room/set_room_info").size(), 1u);
}

}  // namespace
