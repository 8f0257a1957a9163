#include <gtest/gtest.h>

#include <memory>

#include <QStringList>

#include "common/context/context_helper.h"
#include "core_service/kivo_core_service.h"
#include "entry/modules_entry.h"
#include "export_impl/customized_ui_inner/export_customized_bottom_toolbar_controller.h"
#include "export_impl/customized_ui_inner/export_customized_top_toolbar_controller.h"
#include "interfaces/export/it_export_customized_disk_controller.h"
#include "interfaces/export/it_export_customized_watermark_controller.h"
#include "meeting_service_impl.h"
#include "support/export_layer_world.h"
#include "support/qt_print.h"
#include "support/room_doubles.h"
#include "testing/qt_wait.h"

using kivo_halla::MeetingServiceImpl;
using sorvel_test::CallJournal;
using sorvel_test::FakeInRoomModule;
using sorvel_test::FakePushManager;
using sorvel_test::FakeServicesModule;
using sorvel_test::RecordingModule;
using sorvel_test::SeenEvent;

namespace {

// Every callback as "<kind>:<values>", in order.
class JournalListener : public kivo_halla::KivoInRoomServiceNotify {
  public:
    explicit JournalListener(QStringList* journal) : m_journal(journal) {}
    void onInRoomEventNotify(kivo_halla::KivoRoomEvent event, const KString& roomID) override {
        *m_journal << QStringLiteral("event:%1:%2").arg(event).arg(roomID.constData());
    }
    void onMemberJoinRoom(const KString& roomID, long long userID) override {
        *m_journal << QStringLiteral("member+:%1:%2").arg(roomID.constData()).arg(userID);
    }
    void onMemberLeaveRoom(const KString& roomID, long long userID) override {
        *m_journal << QStringLiteral("member-:%1:%2").arg(roomID.constData()).arg(userID);
    }
    void onJoinRoom(kivo_halla::KivoHallaError error) override {
        *m_journal << QStringLiteral("join:%1").arg(error);
    }
    void onLeaveRoom(kivo_halla::KivoHallaError error) override {
        *m_journal << QStringLiteral("leave:%1").arg(error);
    }

  private:
    QStringList* m_journal;
};

kivo_halla::KivoJoinRoomConfig joinRecord() {
    kivo_halla::KivoJoinRoomConfig config;
    config.productID = "1239";
    config.appID = "1000001";
    config.token = "tok-1";
    config.roomID = "R1";
    config.reserved = "unused";
    config.userID = "9007199254740993";
    config.userName = "安";
    config.role = kivo_halla::kRoleHost;
    config.option = 3;
    return config;
}

// The real export layer between the service double of the room entrance and
// the in-room service under test.
class InRoomServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Created before the export context: it binds on the layer's readiness.
        service = std::make_unique<MeetingServiceImpl>();
        service->installNotify(&listener);
        world.start(1000001);
        services = world.services;
        inRoom = world.inRoom;
    }

    void TearDown() override {
        KivoCoreService::instance()->uninitRoomService();
        world.entry.reset();
        service.reset();
        kivo_testing::drainEvents();
    }

    bool waitForJournal(int count) {
        return kivo_testing::waitUntil([&] { return journal.size() >= count; });
    }

    // Joins and enters room `roomId`; the journal is cleared afterwards.
    void enter(const QString& roomId) {
        journal.clear();
        KivoCoreService::instance()->initRoomService();
        services->entrance->config.roomId = roomId;
        service->joinRoom(joinRecord());
        emit services->entrance->enterRoomResult(0);
        ASSERT_TRUE(waitForJournal(1));
        ASSERT_EQ(service->state(), MeetingServiceImpl::kInRoom);
        journal.clear();
    }

    QStringList journal;
    JournalListener listener{&journal};
    std::unique_ptr<MeetingServiceImpl> service;
    sorvel_test::ExportLayerWorld world;
    CallJournal& calls = world.journal;
    FakePushManager& push = world.push;
    FakeServicesModule* services = nullptr;
    FakeInRoomModule* inRoom = nullptr;
};

TEST_F(InRoomServiceTest, JoinBuildsTheAttendRecordInOrderOnceWhileNotIdle) {
    kivo_halla::KivoRoomParameter parameter;
    parameter.subject = "subject";
    parameter.hostName = "host";
    parameter.beginTimestamp = 13;
    parameter.roomValue = 14;
    parameter.streamKey = "key";
    service->setRoomParameter(parameter);
    service->joinRoom(joinRecord());
    service->joinRoom(joinRecord());  // joining already: nothing
    EXPECT_EQ(calls.calls().count("attend"), 1);
    EXPECT_EQ(service->state(), MeetingServiceImpl::kJoining);
    const auto& sent = services->entrance->lastAttend;
    EXPECT_EQ(sent.roomId, "R1");
    EXPECT_EQ(sent.userId, 9007199254740993ULL);
    EXPECT_EQ(sent.userName, QStringLiteral("安"));
    EXPECT_EQ(sent.role, 1);
    EXPECT_EQ(sent.token, "tok-1");
    EXPECT_EQ(sent.productId, 1239u);
    EXPECT_EQ(sent.appId, 1000001u);
    EXPECT_EQ(sent.attendType, 1);
    EXPECT_EQ(sent.cloudDiskParam, 3);
    EXPECT_EQ(sent.subject, "subject");
    EXPECT_EQ(sent.hostName, "host");
    EXPECT_EQ(sent.startTimestamp, 13);
    EXPECT_EQ(sent.roomParamValue, 14);
    EXPECT_EQ(sent.streamSecretKey, "key");
    kivo_testing::drainEvents();
    EXPECT_TRUE(journal.isEmpty());
}

TEST_F(InRoomServiceTest, AWrongIdentityIsRefusedAndNothingIsSent) {
    for (const char* field : {"userID", "productID", "appID"}) {
        SCOPED_TRACE(field);
        journal.clear();
        kivo_halla::KivoJoinRoomConfig config = joinRecord();
        const KString bad("12ab");
        if (QByteArray(field) == "userID")
            config.userID = bad;
        else if (QByteArray(field) == "productID")
            config.productID = bad;
        else
            config.appID = "";
        service->joinRoom(config);
        EXPECT_EQ(journal, QStringList{"join:4000001"});
        EXPECT_EQ(service->state(), MeetingServiceImpl::kIdle);
    }
    EXPECT_FALSE(calls.calls().contains("attend"));
}

TEST_F(InRoomServiceTest, JoinAndEntryFailuresAreMappedAndReturnToIdle) {
    const QVector<QPair<int, int>> rows = {
        {2, 4000007},        {201, 4000008},      {202, 4000008},      {20002, 4010004},
        {20003, 4020002},    {20010, 4020001},    {20011, 4020003},    {20016, 4000001},
        {20019, 4000001},    {10020001, 4010001}, {10020003, 4020002}, {10020004, 4000001},
        {10020007, 4010003}, {10020008, 4010002}, {52001105, 4020009}, {1002034, 4020009},
        {105, 4010005},      {7, 4000001},        {-102, 4000009},
    };
    QStringList expected;
    for (const auto& row : rows) {
        emit services->entrance->attendResult(row.first, QVariant());
        expected << QStringLiteral("join:%1").arg(row.second);
    }
    emit services->entrance->attendResult(0, QVariant());  // success waits for the entry
    emit services->entrance->enterRoomResult(20002);
    expected << "join:4010004";
    ASSERT_TRUE(waitForJournal(expected.size()));
    kivo_testing::drainEvents();
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(service->state(), MeetingServiceImpl::kIdle);
}

TEST_F(InRoomServiceTest, EntryReportsFirstThenAppliesTheFourteenUiStepsInOrder) {
    using sorvel::export_impl::mgr::TExportCustomizedBottomToolbarController;
    using sorvel::export_impl::mgr::TExportCustomizedTopToolbarController;
    auto* bottom = qobject_cast<TExportCustomizedBottomToolbarController*>(
        dynamic_cast<QObject*>(context_helper::exportImplInstance<ITExportCustomizedBottomToolbarController>()));
    auto* top = qobject_cast<TExportCustomizedTopToolbarController*>(
        dynamic_cast<QObject*>(context_helper::exportImplInstance<ITExportCustomizedTopToolbarController>()));
    auto* disk = context_helper::exportImplInstance<ITExportCustomizedDiskController>();
    ASSERT_TRUE(bottom && top && disk);
    QObject::connect(bottom, &TExportCustomizedBottomToolbarController::chatEditorVisibleChanged,
                     [&](bool v) { journal << QStringLiteral("chat:%1").arg(v); });
    QObject::connect(bottom, &TExportCustomizedBottomToolbarController::setButtonVisibleRequest,
                     [&](int b, bool v) { journal << QStringLiteral("button%1:%2").arg(b).arg(v); });
    QObject::connect(bottom, &TExportCustomizedBottomToolbarController::setHiddenModeRequest,
                     [&](int m) { journal << QStringLiteral("bottomMode:%1").arg(m); });
    QObject::connect(top, &TExportCustomizedTopToolbarController::setHiddenModeRequest,
                     [&](int m) { journal << QStringLiteral("topMode:%1").arg(m); });

    kivo_halla::KivoJoinRoomUIConfig ui;
    ui.isChatBoxHidden = true;
    ui.isRecordButtonHidden = true;
    ui.isInviteButtonVisible = false;
    ui.isCameraButtonHidden = true;
    ui.isSpeakerButtonHidden = true;
    ui.bottomBarHiddenMode = kivo_halla::kToolBarAlwaysShown;
    ui.topBarHiddenMode = kivo_halla::kToolBarAlwaysHidden;
    ui.isUploadFileButtonHidden = true;
    ui.isCompanyFilesDisabled = true;
    ui.watermark = "水印";
    service->setUIConfig(ui);
    enter(QString());
    EXPECT_TRUE(journal.isEmpty());

    // Again, with the journal recording from the start.
    emit services->entrance->leaveResult(0);
    ASSERT_TRUE(waitForJournal(2));
    journal.clear();
    service->joinRoom(joinRecord());
    emit services->entrance->enterRoomResult(0);
    ASSERT_TRUE(waitForJournal(1));
    const QStringList expected = {
        "join:0",     "chat:0",     "button0:1",  "button1:0",  "button2:0",
        "button3:1",  "button4:1",  "button5:0",  "button6:0",  "button7:1",
        "button8:1",  "button9:0",  "button10:0", "bottomMode:2", "topMode:1",
    };
    EXPECT_EQ(journal, expected);
    EXPECT_FALSE(disk->buttonVisible(ITExportCustomizedDiskController::kDiskButtonUpload));
    EXPECT_FALSE(disk->companyFilesEnabled());
    EXPECT_EQ(context_helper::exportImplInstance<ITExportCustomizedWatermarkController>()->watermark(),
              "水印");
}

TEST_F(InRoomServiceTest, RoomCallbacksFollowTheStateTable) {
    enter("R1");
    // Disconnection and reconnection keep the room.
    emit services->entrance->disconnected(5, true);
    emit services->entrance->disconnected(5, false);
    emit services->entrance->reconnected(0);
    ASSERT_TRUE(waitForJournal(3));
    EXPECT_EQ(journal, (QStringList{"event:1:R1", "event:2:R1", "event:3:R1"}));
    EXPECT_EQ(service->state(), MeetingServiceImpl::kReconnected);

    // A failed end keeps the user in the room.
    journal.clear();
    emit services->entrance->endResult(9);
    ASSERT_TRUE(waitForJournal(1));
    EXPECT_EQ(journal, QStringList{"leave:4000001"});
    EXPECT_EQ(service->state(), MeetingServiceImpl::kInRoom);

    // Leaving reports event 0 with the room just left, then clears it.
    journal.clear();
    emit services->entrance->leaveResult(0);
    ASSERT_TRUE(waitForJournal(2));
    EXPECT_EQ(journal, (QStringList{"event:0:R1", "leave:0"}));
    EXPECT_EQ(service->currentRoomId(), QString());

    // Left while idle: nothing.
    journal.clear();
    emit services->entrance->leaveResult(0);
    kivo_testing::drainEvents();
    EXPECT_TRUE(journal.isEmpty());
}

TEST_F(InRoomServiceTest, KickOutReasonsAndRoomEnd) {
    struct Row {
        int reason;
        QStringList expected;
    };
    const QVector<Row> rows = {
        {201, {"event:6:R1", "leave:0"}},
        {101, {"event:4:R1"}},
        {104, {"event:4:R1"}},
        {105, {"event:4:R1"}},
        {106, {"event:5:R1"}},
        {999, {"event:5:R1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reason);
        enter("R1");
        emit push.kickOutFromRoom(
            static_cast<KivoGateway::RoomKickOutNotify::KickOutReason>(row.reason), "bye");
        ASSERT_TRUE(waitForJournal(row.expected.size()));
        kivo_testing::drainEvents();
        EXPECT_EQ(journal, row.expected);
        EXPECT_EQ(service->state(), MeetingServiceImpl::kIdle);
        EXPECT_EQ(service->currentRoomId(), QString());
    }
    enter("R1");
    emit services->entrance->endResult(0);
    ASSERT_TRUE(waitForJournal(2));
    EXPECT_EQ(journal, (QStringList{"event:6:R1", "leave:0"}));
    EXPECT_EQ(service->currentRoomId(), QString());
}

TEST_F(InRoomServiceTest, MemberEventsCarryTheRoomIdReadAtEntry) {
    enter("R7");
    ASSERT_FALSE(inRoom->usersMgr.isNull());
    emit inRoom->usersMgr->userOnline(5);
    emit inRoom->usersMgr->userOffline(6);
    EXPECT_EQ(journal, (QStringList{"member+:R7:5", "member-:R7:6"}));
}

TEST_F(InRoomServiceTest, LeaveAndEndGoToTheLibraryOnlyWithTheRoomService) {
    service->leaveRoom(kivo_halla::KivoLeaveRoomCommand{0});
    EXPECT_EQ(journal, QStringList{"leave:4000001"});  // the host would wait for ever
    EXPECT_FALSE(calls.calls().contains("leave"));

    enter("R1");
    calls.clear();
    service->leaveRoom(kivo_halla::KivoLeaveRoomCommand{0});
    EXPECT_EQ(calls.calls(), QStringList{"leave"});
    // Ending without the right: the export layer answers 2, the user stays.
    service->leaveRoom(kivo_halla::KivoLeaveRoomCommand{1});
    EXPECT_EQ(journal, QStringList{"leave:4000001"});
    EXPECT_EQ(service->state(), MeetingServiceImpl::kInRoom);
}

TEST(InRoomServiceWithoutLibraryTest, JoinReportsFailureAndListenersAreKeptOnce) {
    MeetingServiceImpl service;
    QStringList journal;
    JournalListener listener(&journal);
    service.installNotify(&listener);
    service.installNotify(&listener);
    service.joinRoom(joinRecord());
    EXPECT_EQ(journal, QStringList{"join:4000001"});
    service.removeNotify(&listener);
    service.joinRoom(joinRecord());
    EXPECT_EQ(journal.size(), 1);
    const kivo_halla::KivoJoinRoomUIConfig defaults;
    EXPECT_TRUE(defaults.isInviteButtonVisible);
    EXPECT_FALSE(defaults.isChatBoxHidden || defaults.isMoreButtonHidden);
    EXPECT_EQ(defaults.topBarHiddenMode, 0);
}

}  // namespace
