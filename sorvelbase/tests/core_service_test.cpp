// The core service's owned objects, the room service's feature switches and
// room wiring, and the condition record filled from the room.
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "common/utils/kivo_eval_argument_wrapper.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_client_report.h"
#include "core_service/kivo_core_service.h"
#include "core_service/kivo_preference.h"
#include "core_service/kivo_room_service.h"
#include "support/app_services_fixture.h"
#include "support/log_capture.h"
#include "support/qt_print.h"
#include "testing/qt_wait.h"

namespace {

using sorvel_test::LogCapture;
using sorvel_test::LogChannel;
using sorvel_test::RecordingControllerManager;

class CoreServiceTest : public sorvel_test::AppServicesFixture {
  protected:
    void SetUp() override {
        AppServicesFixture::SetUp();
        KivoRoomService::setControllerManagerFactory([this](QObject* parent) {
            managerCalls.clear();
            manager = new RecordingControllerManager(parent, &managerCalls);
            return manager;
        });
    }
    void TearDown() override {
        KivoRoomService::setFeaturesResource(":/_sorvel_base_internal/config/features");
        AppServicesFixture::TearDown();
    }

    void useFeatures(const QByteArray& json) {
        const QString path = dataDir.filePath("features.json");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
        file.close();
        KivoRoomService::setFeaturesResource(path);
    }

    void enterAs(TMemberRole role) {
        entrance.inRoom = true;
        entrance.attended = true;
        members.member = QSharedPointer<TMemberModel>::create();
        members.member->setRole(role);
    }

    RecordingControllerManager* manager = nullptr;
    QStringList managerCalls;  // of the latest manager
};

TEST_F(CoreServiceTest, RoomServiceExistsOnceAndComesWithTheApplicationService) {
    KivoCoreService* core = KivoCoreService::instance();
    EXPECT_EQ(core->roomService(), nullptr);
    EXPECT_EQ(core->Analytics(), nullptr);
    QSignalSpy available(core, &KivoCoreService::roomServiceAvailableChanged);
    LogCapture capture;
    core->uninitRoomService();
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(available.count(), 0);

    core->initRoomService();
    ASSERT_NE(core->appMiscService(), nullptr);
    KivoRoomService* room = core->roomService();
    ASSERT_NE(room, nullptr);
    core->initRoomService();
    EXPECT_EQ(core->roomService(), room);
    EXPECT_EQ(available.count(), 1);
    EXPECT_EQ(capture.count(LogChannel::kNotice, "[CoreService][void KivoCoreService::initRoomService()] entry"), 2);
    EXPECT_EQ(capture.count(LogChannel::kNotice, "new room service instance"), 1);

    // The preference's update reaches the room controllers, queued.
    core->appMiscService()->initialize();
    core->uninitRoomService();
    core->initRoomService();
    emit core->appMiscService()->preference()->updated(true);
    EXPECT_TRUE(manager->calls.isEmpty());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !manager->calls.isEmpty(); }));
    EXPECT_EQ(manager->calls.last(), "preference:1");

    core->uninitRoomService();
    EXPECT_EQ(core->roomService(), nullptr);
    EXPECT_EQ(available.last().at(0).toBool(), false);
    EXPECT_EQ(capture.count(LogChannel::kNotice, "room service uninit function finish"), 2);
}

TEST_F(CoreServiceTest, SdkCallbackSubscribedBeforeOrAfterReachesTheService) {
    KivoCoreService* core = KivoCoreService::instance();
    int before = 0;
    core->subscribeSdkInitState([&](const sorvel_base::SdkInitStatus&) { ++before; });
    KivoAppMiscService* app = startAppService();
    EXPECT_EQ(before, 1);
    int after = 0;
    core->subscribeSdkInitState([&](const sorvel_base::SdkInitStatus&) { ++after; });
    emit base.initFinished(true);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(app->getSdkInitStatus(), 2);
}

TEST_F(CoreServiceTest, ClientReportIsMadeOnceWithItsKey) {
    KivoCoreService* core = KivoCoreService::instance();
    LogCapture capture;
    core->initClientReport();
    KivoClientReport* report = core->clientReport();
    core->initClientReport();
    EXPECT_EQ(core->clientReport(), report);
    EXPECT_EQ(capture.count(LogChannel::kNotice, "initClientReport()] entry"), 2);
    EXPECT_EQ(report->reportName(KivoClientReport::kRoomEnterWithToken),
              "kivo_room_enter_with_token");
    core->uninitClientReport();
    EXPECT_EQ(core->clientReport(), nullptr);
    core->initAnalytics();
    EXPECT_NE(core->Analytics(), nullptr);
    core->uninitAnalytics();
    EXPECT_EQ(core->Analytics(), nullptr);
}

TEST_F(CoreServiceTest, FeatureSwitchesFollowTheRoom) {
    useFeatures(R"({"chat_visible":"role:host","x":true,"y":false,"bad":"role:"})");
    KivoRoomService room;
    EXPECT_TRUE(room.isFeatureSupported("chat_visible", true));  // not initialised: the default
    room.initialize(0, QByteArray(), 0);

    LogCapture capture;
    EXPECT_FALSE(room.isFeatureSupported("chat_visible", true));  // outside a room
    enterAs(kMemberRoleHost);
    EXPECT_TRUE(room.isFeatureSupported("chat_visible", false));
    members.member->setRole(kMemberRoleAttendee);
    EXPECT_FALSE(room.isFeatureSupported("chat_visible", true));
    EXPECT_TRUE(room.isFeatureSupported("x", false));
    EXPECT_FALSE(room.isFeatureSupported("y", true));
    EXPECT_FALSE(room.isFeatureSupported("bad", true));
    EXPECT_EQ(capture.count(LogChannel::kNotice, "key:chat_visible, args:role: attendee"), 1);
    EXPECT_EQ(capture.count(LogChannel::kNotice, "expr:true, result:1"), 1);
    EXPECT_EQ(capture.count(LogChannel::kNotice, "expr:role:, result:0"), 1);
    capture.clear();
    EXPECT_TRUE(room.isFeatureSupported("absent", true));
    EXPECT_FALSE(room.isFeatureSupported("absent", false));
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(CoreServiceTest, BrokenFeaturesKeepTheMapAndTheShippedOnesLoad) {
    KivoRoomService shipped;
    shipped.initialize(0, QByteArray(), 0);
    EXPECT_EQ(shipped.features().size(), 12);
    EXPECT_EQ(shipped.features().value("joinlive_window_visible").toString(), "false");
    EXPECT_EQ(shipped.features().value("bigroom_message_enable").toString(), "room_type:living");

    useFeatures(R"({"x":"true"})");
    KivoRoomService room;
    room.initialize(0, QByteArray(), 0);
    useFeatures("{not json");
    LogCapture capture;
    room.loadFeaturesConfig();
    EXPECT_EQ(capture.count(LogChannel::kError, "[ERROR][RoomService]"), 1);
    EXPECT_EQ(room.features().value("x").toString(), "true");
    room.initialize(0, QByteArray(), 0);
    EXPECT_EQ(capture.count(LogChannel::kWarn, "already init, no necessary for init"), 1);
}

TEST_F(CoreServiceTest, RoomEntranceSignalsReachTheControllers) {
    KivoRoomService room;
    room.initialize(0, QByteArray(), 0);
    ASSERT_EQ(room.controllerManager(), manager);
    emit entrance.enterRoomResult(0);
    emit entrance.disconnected(7, true);
    emit entrance.reconnected(3);
    emit entrance.waitingStateChanged(true);
    emit entrance.kickOutFromRoom(KivoGateway::RoomKickOutNotify::kKickOutReasonRemoved, "bye");
    EXPECT_EQ(manager->calls, QStringList({"login:0", "disconnect:7:1", "reconnect:3", "waiting:1",
                                           "kickout:301:bye"}));
    entrance.config.roomId = "r-1";
    EXPECT_EQ(room.CurrentRoomId(), "r-1");
    EXPECT_EQ(room.currentSettings(), nullptr);
    EXPECT_EQ(room.sharedFileManager(), nullptr);
}

TEST_F(CoreServiceTest, UninitializeLeavesOnlyAnAttendedRoom) {
    KivoRoomService room;
    room.initialize(0, QByteArray(), 0);
    QPointer<RecordingControllerManager> first = manager;
    entrance.attended = true;
    room.uninitialize();
    EXPECT_EQ(journal.calls().count("leave"), 1);
    EXPECT_TRUE(first.isNull());

    // After that leave a second pass asks nobody to leave, yet the
    // controllers still unload.
    room.initialize(0, QByteArray(), 0);
    room.uninitialize();
    EXPECT_EQ(journal.calls().count("leave"), 1);
    EXPECT_EQ(managerCalls, QStringList({"willLogout"}));
    LogCapture capture;
    room.uninitialize();
    EXPECT_EQ(capture.count(LogChannel::kNotice, "already uninit, no necessary for uninit"), 1);

    // Destroying an initialised service uninitialises it too.
    {
        KivoRoomService other;
        other.initialize(0, QByteArray(), 0);
        entrance.attended = true;
    }
    EXPECT_EQ(journal.calls().count("leave"), 2);
}

TEST_F(CoreServiceTest, WithoutAControllerRegistryNothingIsWired) {
    KivoRoomService::setControllerManagerFactory({});
    LogCapture capture;
    KivoRoomService room;
    room.initialize(0, QByteArray(), 0);
    EXPECT_EQ(room.controllerManager(), nullptr);
    EXPECT_EQ(capture.count(LogChannel::kWarn, "[WARN][RoomService]"), 1);
    room.uninitialize();
}

TEST_F(CoreServiceTest, ConditionRecordOfTheRoom) {
    startAppService();
    EXPECT_EQ(KivoEvalArgumentWrapper::toString(KivoEvalArgumentWrapper::getEvalArguments("s", true)),
              "role: , authorized: , auth_type: , follow_sharing: , is_sharing: , "
              "current_scene: , multi_screen_mode: , sharing_module_count: , join_status: , "
              "is_handup:, is_handup_lock:, live_state:, room_type:, is_enterprise:");

    enterAs(kMemberRoleHost);
    members.member->setShareEnabled(true);
    status.mode = ITRoomStatusService::kRoomModeShare;
    shares.shares = {QSharedPointer<TShareModel>::create()};
    eval_arguments host = KivoEvalArgumentWrapper::getEvalArguments("sharing", false);
    EXPECT_STREQ(host.role, "host");
    EXPECT_STREQ(host.authorized, "true");
    EXPECT_STREQ(host.auth_type, "token");
    EXPECT_STREQ(host.follow_sharing, "true");
    EXPECT_STREQ(host.is_sharing, "true");
    EXPECT_STREQ(host.current_scene, "sharing");
    EXPECT_STREQ(host.multi_screen_mode, "false");
    EXPECT_STREQ(host.sharing_module_count, "true");
    EXPECT_STREQ(host.room_type, "");
    EXPECT_EQ(kivo_edu_interpreter_eval("room_type:living", &host), 0);

    entrance.config.conferenceType = 5;
    members.member->largeAttributesForWrite().setOnStageStatus(kOnStageStatusOn);
    largeStatus.status = ITRoomStatusService::kRoomStatusInProgress;
    const eval_arguments large = KivoEvalArgumentWrapper::getEvalArguments("", false);
    EXPECT_STREQ(large.join_status, "joined");
    EXPECT_STREQ(large.is_handup, "false");
    EXPECT_STREQ(large.is_handup_lock, "true");
    EXPECT_STREQ(large.live_state, "living");
    EXPECT_STREQ(large.room_type, "living");
    EXPECT_STREQ(large.is_enterprise, "");

    members.member->setRole(static_cast<TMemberRole>(3));
    EXPECT_STREQ(KivoEvalArgumentWrapper::getEvalArguments("", false).role, "");
    members.member->setRole(kMemberRoleNone);
    EXPECT_STREQ(KivoEvalArgumentWrapper::getEvalArguments("", false).role, "attendee");
    members.member.reset();
    EXPECT_STREQ(KivoEvalArgumentWrapper::getEvalArguments("", false).authorized, "false");

    // A scene longer than a field is cut on a character boundary.
    const QString scene = QString(126, 'a') + QString::fromUtf8("\xC3\xA9\xC3\xA9");
    const eval_arguments cut = KivoEvalArgumentWrapper::getEvalArguments(scene, false);
    EXPECT_EQ(QByteArray(cut.current_scene), QByteArray(126, 'a'));
}

}  // namespace
