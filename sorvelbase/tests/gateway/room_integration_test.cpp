// The room services end to end: the real gateway and data-centre libraries
// with their own room modules, the fake room service and the fake push
// service on loopback, and the engine stand-in. Nothing is scripted inside
// the libraries; the fakes answer as the services would.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QSysInfo>
#include <QThread>

#include <memory>
#include <string>

#include "common/context/application_context.h"
#include "common/context/context_engine.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/tests/room_fake_support.h"
#include "entry/modules_entry.h"
#include "gateway/engine/gateway_calls.h"
#include "gateway/tests/gateway_log_capture.h"
#include "gateway/modules/sv_gateway_meeting.h"
#include "gateway/tests/gateway_test_support.h"
#include "old_controllers/push/kivo_push_manager.h"
#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/kivo_gateway_settings.h"
#include "platform/sdk_engine/room/kivo_room_attend_response.h"
#include "platform/sdk_engine/tests/gateway_manager_test_support.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "services/base/t_base_service.h"
#include "services/room_entrance/t_room_entrance_service.h"
#include "services/room_status/meeting/t_zizizuv_azer_status_service.h"
#include "support/in_room_fixture.h"
#include "support/program_world.h"
#include "support/room_doubles.h"
#include "support/room_services_world.h"
#include "support/strata_engine_fixture.h"
#include "testing/fake_service.h"
#include "testing/qt_wait.h"

using sorvel::services::TRoomEntranceService;
using sorvel::services::TZizizuvAzerStatusService;

namespace {

// The engine wrapper's registrations with the stand-in count apart from
// the gateway's engine room: the program links both.
int g_wrapperOwner;

struct World : sorvel_test::RoomServicesWorld {
    bool start() { return RoomServicesWorld::start("sorvel_integration"); }
};

World& world() {
    return sorvel_test::programWorld<World>();
}

class RoomIntegrationTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_FALSE(world().initResults.isEmpty()); }
    void SetUp() override {
        ASSERT_TRUE(world().room->Reset());
        // The gateway's room and the engine stand-in as before any attend.
        gateway_test::RunOnMain([] {
            KIVO::SVGatewayImpl::Get()->meeting().SetMeetingStatus(KIVO::kMeetingNotJoined);
            KIVO::SVGatewayImpl::Get()->roomImpl().UnInit();
        });
        kivo_strata_fake_reset();
        KivoGatewayManager* manager = KivoGatewayManager::instance();
        manager->setConferenceType(KivoGateway::kConferenceTypeMeeting);
        manager->setRequestTimeout(KivoGateway::kDefaultRequestTimeoutMs);
    }
    static room_test::RoomFake& room() { return *world().room; }
};

TEST_F(RoomIntegrationTest, InitReachesTheDataCentreAndFinishes) {
    EXPECT_TRUE(world().initSent);
    EXPECT_EQ(world().initResults, QList<bool>({true}));
    KIVO::KivoHallaDCImpl& dc = KIVO::KivoHallaDCImpl::Instance();
    ASSERT_TRUE(dc.IsInited());
    // The init record's values, as the library keeps them.
    EXPECT_EQ(dc.GetSettings()->GetAppVersionString(), "3.2.1.0");
    EXPECT_EQ(dc.GetSettings()->GetClientMode(), 2);
    EXPECT_EQ(
        dc.GetSettings()->GetAppDataFolder().rfind(world().config.dataFolder.toStdString(), 0), 0u);
    // Then this computer's information.
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return !dc.GetSettings()->GetAppInfo("device_name").empty(); }));
    EXPECT_EQ(dc.GetSettings()->GetAppInfo("device_name"),
              QSysInfo::machineHostName().toStdString());
    EXPECT_EQ(dc.GetSettings()->GetAppInfo("language"), "zh_CN");
}

// The room service's attend reply, as the fake sends it.
std::string attendReply() {
    return "{\"json\":{\"ret\":{\"code\":0,\"message\":\"succeed\",\"timestamp\":0},"
           "\"data\":{\"app_info\":{\"app_id\":778,\"app_signature\":\"the-sig\"},"
           "\"room\":{\"room_id\":\"r1\",\"room_type\":1,\"subject\":\"Weekly\","
           "\"room_token\":\"rt\",\"max_attendee_count\":9},"
           "\"user\":{\"uid\":4321,\"nick_name\":\"Ann\",\"role\":1},"
           "\"configs\":{\"camera_resolution_level\":4,\"max_seat_columns\":5}}}}";
}

// Attends room "r1" through the room entrance service and the fakes, with
// the engine room held at connecting; the room login's second call waits
// for the test's room state.
class AttendedRoom {
  public:
    AttendedRoom() {
        kivo_strata_fake_register_as(&g_wrapperOwner);
        entrance.setInitConfig(778);
        param.roomId = "r1";
        param.userId = 4321;
        param.userName = "Ann";
        param.role = 1;
        param.token = "sdk-token-e2e";
        param.productId = 11;
        param.appId = 778;
    }
    ~AttendedRoom() {
        world().services->removeInterface("Sorvel.ITRoomEntranceService");
        entrance.leave();
        sorvel_test::destroyCurrentEngine();
        kivo_strata_fake_register_as(nullptr);
    }
    void attend() {
        ASSERT_TRUE(world().room->Script("/room/v2/login", {attendReply()}));
        const kivo_strata_fake_room_state connecting{1, 0, "", 0};
        kivo_strata_fake_script_room_states("r1", &connecting, 1);
        entrance.attend(param);
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return attended.count() > 0; }));
        ASSERT_EQ(attended.at(0).at(0).toInt(), 0);
    }
    // The engine room reports the room as logged in.
    void enter() {
        ASSERT_TRUE(kivo_testing::waitUntil(
            [] { return kivo_strata_fake_call_count("kivo_strata_login_room") == 1; }));
        kivo_strata_fake_fire_room_state_update("r1", static_cast<kivo_room_state>(2), 0, "");
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return entered.count() > 0; }));
        ASSERT_EQ(entered.at(0).at(0).toInt(), 0);
    }
    QVariant attendResponse() const { return attended.at(0).at(1); }

    TRoomEntranceService entrance;
    ITRoomEntranceService::EnterRoomParam param;
    QSignalSpy attended{&entrance, &TRoomEntranceService::attendResult};
    QSignalSpy entered{&entrance, &TRoomEntranceService::enterRoomResult};
};

TEST_F(RoomIntegrationTest, AnAttendFillsTheConfigurationAndBothLoginsEnterTheRoom) {
    gateway_test::GatewayLogCapture& gatewayLog = gateway_test::GatewayLogCapture::Install();
    gatewayLog.Clear();
    AttendedRoom visit;
    visit.attend();
    const auto response =
        visit.attendResponse().value<QSharedPointer<KivoGateway::IKivoGatewayResponse>>();
    ASSERT_TRUE(response);
    EXPECT_NE(response->convert<KivoGateway::RoomAttendResponse>(), nullptr);
    const RoomConfig& config = visit.entrance.roomConfig();
    EXPECT_EQ(config.roomId, "r1");
    EXPECT_EQ(config.conferenceType, 1);
    EXPECT_EQ(config.subject, "Weekly");
    EXPECT_EQ(config.cameraResolution, QSize(640, 480));
    EXPECT_EQ(config.maxSeatColumns, 5);
    const std::vector<room_test::ReceivedRequest> logins = room().SentTo("/room/v2/login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].Text("room_id"), "r1");

    // The library's push channel logged in at the push fake.
    EXPECT_TRUE(kivo_testing::waitUntil([] { return world().pushLogins() > 0; }));

    // 504: the family's login at the room service, then the engine room's,
    // which answers once the engine reports the room state.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [] { return kivo_strata_fake_call_count("kivo_strata_login_room") == 1; }));
    EXPECT_EQ(room().SentTo("/meeting_room/login_room").size(), 1u);
    // The engine room's "connecting" reached the gateway, which went on
    // waiting; whatever it handed over before is delivered.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return gatewayLog.Contains("unhandled ! state: 1, error_code: 0"); }));
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(visit.entered.count(), 0);
    visit.enter();
    EXPECT_TRUE(visit.entrance.isInRoom());
}

// The meeting room status service over the real meeting-room module: the
// room information fetched from the room service, then a room-status
// broadcast handed to the module.
TEST_F(RoomIntegrationTest, TheRoomStatusFollowsTheRoomModule) {
    AttendedRoom visit;
    visit.attend();
    visit.enter();
    world().services->addInterface("Sorvel.ITRoomEntranceService", &visit.entrance);
    TZizizuvAzerStatusService status;
    QStringList seen;
    QObject::connect(
        &status, &TZizizuvAzerStatusService::roomLockStatusChanged,
        [&](bool on, bool remote) { seen << QString("lock(%1%2)").arg(on).arg(remote); });
    QObject::connect(&status, &TZizizuvAzerStatusService::roomModeChanged,
                     [&](ITRoomStatusService::RoomMode mode, bool remote) {
                         seen << QString("mode(%1%2)").arg(mode).arg(remote);
                     });
    QObject::connect(&status, &TZizizuvAzerStatusService::micrphoneStatusChanged,
                     [&](bool on, bool remote, QString by, bool all) {
                         seen << QString("mic(%1%2,%3,%4)").arg(on).arg(remote).arg(by).arg(all);
                     });
    sorvel_test::InRoomFixture::postRoomEvent(&status, TInRoomEvent::kAttendResult, 0,
                                              TInRoomEvent::kParamAttendResponse,
                                              visit.attendResponse());
    seen.clear();

    ASSERT_TRUE(room().Script("/meeting_room/get_room_info",
                              {"{\"data\":{\"seq\":1,\"locked\":2,\"room_mode\":2}}"}));
    sorvel_test::InRoomFixture::postRoomEvent(&status, TInRoomEvent::kEnterRoomResult);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return status.isLocked(); }));
    EXPECT_EQ(seen, QStringList({"mic(01,,0)", "lock(11)", "mode(21)"}));
    seen.clear();

    const std::string close =
        "{\"seq\":2,\"type\":5,\"operator_uid\":42,\"mic\":1,\"allow_turn_on_mic\":2}";
    gateway_test::RunOnMain(
        [close] { KIVO::GATEWAY::RunInternally("/meeting_room/set_room_status", close); });
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen, QStringList({"mic(01,42,1)"}));
    EXPECT_TRUE(status.isAllowControlMicrophone());
}

// The gateway hands a room's user-status broadcast to the meeting-room
// module, whose notification reaches the manager's signal on this thread.
TEST_F(RoomIntegrationTest, AUserStatusChangeArrivesAsItsNotificationOnTheMainThread) {
    int received = 0;
    QString json;
    bool onMainThread = false;
    QMetaObject::Connection connection =
        QObject::connect(KivoGatewayManager::instance(), &KivoGatewayManager::notify,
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
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return received > 0; }));
    QObject::disconnect(connection);
    EXPECT_EQ(received, 1);
    EXPECT_TRUE(onMainThread);
    EXPECT_TRUE(json.contains("\"operator_uid\":42")) << json.toStdString();
    EXPECT_TRUE(json.contains("\"uid\":4321")) << json.toStdString();
}

TEST_F(RoomIntegrationTest, ARequestTheServiceNeverAnswersFailsAfterTheTimeOut) {
    ASSERT_TRUE(room().Script("/meeting_room/set_room_info", {"{\"delay_ms\":4000}"}));
    KivoGatewayManager::instance()->setRequestTimeout(300);
    TZizizuvAzerStatusService status;
    QObject caller;
    QList<int> failures;
    bool confirmed = false;
    status.updateRoomStatus(
        ITRoomStatusService::kStatusRoomLock, ITRoomStatusService::kRoomLocked, &caller,
        [&] { confirmed = true; }, [&](int code) { failures << code; });
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !failures.isEmpty(); }));
    EXPECT_EQ(failures, QList<int>({KivoGateway::kErrorRequestTimeout}));
    EXPECT_FALSE(status.isLocked());
    EXPECT_FALSE(confirmed);
    // It reaches the service (a busy machine may time it out first), which
    // is still thinking.
    EXPECT_TRUE(kivo_testing::waitUntil(
        [] { return !room().SentTo("/meeting_room/set_room_info").empty(); }));
    EXPECT_EQ(room().SentTo("/meeting_room/set_room_info").size(), 1u);
}

// A push for the current room, sent by the push fake to the library's push
// channel, reaches the five top modules as the kick-out event through the
// push manager and the module entry; a push about another room does not.
TEST_F(RoomIntegrationTest, APushedKickOutForThisRoomReachesTheModules) {
    AttendedRoom visit;
    visit.attend();
    visit.enter();
    world().services->addInterface("Sorvel.ITRoomEntranceService", &visit.entrance);
    ASSERT_TRUE(kivo_testing::waitUntil([] { return world().pushLogins() > 0; }));

    QVector<sorvel_test::SeenEvent> seen;
    QStringList destroyed;
    auto recording = [&](const char* name) {
        return [&, name] { return new sorvel_test::RecordingModule(name, &seen, &destroyed); };
    };
    TModulesEntry::InitConfig config;
    config.appId = 778;
    TModulesEntry::ModuleFactories factories{recording("global"), recording("services"),
                                             recording("pre-room"), recording("export"),
                                             recording("in-room")};
    auto entry = std::make_unique<TModulesEntry>(config, factories, KivoPushManager::instance());
    KivoPushManager::instance()->initialize();
    auto kickOuts = [&seen] {
        QVector<sorvel_test::SeenEvent> found;
        for (const sorvel_test::SeenEvent& event : seen) {
            if (event.type == TInRoomEvent::kKickedOut)
                found << event;
        }
        return found;
    };

    auto push = [](const std::string& id, const std::string& room) {
        const std::string reply = world().push->Call(
            R"({"cmd":"push","message":{"MessageID":")" + id +
            R"(","ContentType":10006,"Content":"{\"conference_id\":\")" + room + R"(\"}"}})");
        return reply.find("error") == std::string::npos;
    };
    // Pushes arrive in the order they were sent: once the manager took the
    // third, what the first two brought has come (the modules hear it
    // through one more queued hop).
    int pushes = 0;
    const QMetaObject::Connection counting =
        QObject::connect(KivoPushManager::instance(), &KivoPushManager::pushEvent,
                         KivoPushManager::instance(), [&] { ++pushes; });
    ASSERT_TRUE(push("p0", "r0"));
    ASSERT_TRUE(push("p1", "r1"));
    ASSERT_TRUE(push("p2", "r0"));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return pushes >= 3; }));
    QObject::disconnect(counting);
    ASSERT_TRUE(kivo_testing::drainQueued());
    ASSERT_TRUE(kivo_testing::drainQueued());
    const QVector<sorvel_test::SeenEvent> events = kickOuts();
    ASSERT_EQ(events.size(), 5) << "one push, five modules";
    EXPECT_EQ(events.first().module, "in-room");
    EXPECT_EQ(int(events.first()
                      .event.queryParam(TInRoomEvent::kParamKickOutReason)
                      .value<KivoGateway::RoomKickOutNotify::KickOutReason>()),
              301);
    EXPECT_EQ(events.first().event.queryParam(TInRoomEvent::kParamKickOutText).toString(),
              R"({"conference_id":"r1"})");

    KivoPushManager::instance()->uninitialize();
    entry.reset();
}

}  // namespace
