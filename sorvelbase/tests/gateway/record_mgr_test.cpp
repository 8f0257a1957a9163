// The recording manager in the server recording's world
// (support/server_record_world.h), with the primary main window of a
// main-window manager double: the mode per user and room, the start gate,
// automatic recording and the restart after a reconnect.
#include <gtest/gtest.h>

#include <memory>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "entry/installed_neighbours.h"
#include "managers/in_room/logic/record/local/local_record_settings.h"
#include "managers/in_room/logic/record/local/t_local_record_mgr.h"
#include "managers/in_room/logic/record/server/t_cdn_record_mgr.h"
#include "managers/in_room/logic/record/t_record_mgr.h"
#include "platform/desktop/storage_info.h"
#include "support/fake_recorder.h"
#include "support/log_capture.h"
#include "support/server_record_world.h"
#include "support/service_doubles.h"

using namespace KIVO::STRATA;
using sorvel::inroom::mgr::TCdnRecordMgr;
using sorvel::inroom::mgr::TLocalRecordMgr;
using sorvel::inroom::mgr::TRecordMgr;
using sorvel_test::engineCalls;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

namespace {

// The local recording saves under a folder of the test.
class RecordFolder : public KivoEntryNeighbours {
  public:
    QString recordPath() override { return folder; }
    QString folder;
};

class RecordMgrTest : public sorvel_test::ServerRecordWorld {
  protected:
    void SetUp() override {
        sorvel_test::ServerRecordWorld::SetUp();
        windows.primary = &window;
        TContextEngine::context(TContextEngine::kContextTypeGlobal)
            ->addInterface("Sorvel.ITMainWindowUIMgr", &windows);
        world->entrance->config.recordMode = 2;
        world->entrance->config.recordStartType = 0;  // manual
        self->setRole(kMemberRoleHost);
        records.folder = files.path();
        installed_neighbours::install(&records);
        // A recorder that is not there: a local start ends at once.
        local_record_settings::current().recorderPath = files.filePath("missing/KivoRecord");
        manager = std::make_unique<TRecordMgr>();
    }
    void TearDown() override {
        manager.reset();
        local_record_settings::current() = LocalRecordSettings();
        installed_neighbours::uninstall(&records);
        sorvel_test::ServerRecordWorld::TearDown();
    }

    void enter() {
        sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult);
    }
    void memberListReady(bool fromReconnect = false) { emit world->members->initFinished(true, fromReconnect); }
    bool recording() {
        return kivo_testing::waitUntil(
            [&] { return manager->state() == ITRecordMgr::kRecordStateRecording; }, 20000);
    }
    // The host's server recording, its record stream then lost in the network.
    void recordUntilTheStreamDrops() {
        enter();
        memberListReady();
        manager->startRecord(&window);
        ASSERT_TRUE(publishing());
        kivo_strata_fake_fire_publisher_state_update(kRecordStream, KIVO_PUBLISHER_STATE_NO_PUBLISH,
                                                     0, "");
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return serverWorker()->isNeedRestartRecord(); }, 30000));
    }
    TCdnRecordMgr* serverWorker() const { return manager->findChild<TCdnRecordMgr*>(); }
    TLocalRecordMgr* localWorker() const { return manager->findChild<TLocalRecordMgr*>(); }

    sorvel_test::FakeMainWindowUIMgr windows;
    QTemporaryDir files;
    RecordFolder records;
    std::unique_ptr<TRecordMgr> manager;
};

TEST_F(RecordMgrTest, TheModeFollowsTheRecordModeAndTheHostRole) {
    struct Case {
        int recordMode;
        TMemberRole role;
        bool server;
    };
    for (const Case& c : {Case{2, kMemberRoleHost, true}, Case{2, kMemberRoleAttendee, false},
                          Case{1, kMemberRoleHost, false}, Case{3, kMemberRoleAssistantHost, false}}) {
        SCOPED_TRACE(c.recordMode * 100 + c.role);
        manager = std::make_unique<TRecordMgr>();
        world->entrance->config.recordMode = c.recordMode;
        self->setRole(c.role);
        enter();
        // Nothing before the member list is ready.
        EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateIdle);
        EXPECT_EQ(manager->currentSavePath(), QString());
        manager->startRecord(&window);
        EXPECT_EQ(serverWorker(), nullptr);
        EXPECT_EQ(localWorker(), nullptr);

        memberListReady();
        EXPECT_EQ(serverWorker() != nullptr, c.server);
        EXPECT_EQ(localWorker() != nullptr, !c.server);
    }
}

TEST_F(RecordMgrTest, WithoutTheEntranceServiceRecordingIsLocal) {
    TContextEngine::context(TContextEngine::kContextTypeServices)
        ->removeInterface("Sorvel.ITRoomEntranceService");
    enter();
    memberListReady();
    EXPECT_NE(localWorker(), nullptr);
    EXPECT_EQ(serverWorker(), nullptr);
}

// The host role moves to this user: the next reload adds the server worker
// and routes the calls there; the local one stays.
TEST_F(RecordMgrTest, ANewHostGetsTheServerWorkerAtTheNextReload) {
    self->setRole(kMemberRoleAttendee);
    enter();
    memberListReady();
    ASSERT_NE(localWorker(), nullptr);
    self->setRole(kMemberRoleHost);
    memberListReady(true);
    ASSERT_NE(serverWorker(), nullptr);
    EXPECT_NE(localWorker(), nullptr);
    QSignalSpy states(manager.get(), &TRecordMgr::recordStateChanged);
    manager->startRecord(&window);
    EXPECT_TRUE(recording());
    EXPECT_EQ(states.count(), 2);
    EXPECT_TRUE(publishing());
    manager->stopRecord();
    EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateIdle);
}

TEST_F(RecordMgrTest, ARoomClosedForTheHostRefusesOnlyTheHost) {
    world->entrance->config.recordStartType = 1;
    enter();
    memberListReady();
    LogCapture log;
    manager->startRecord(&window);
    EXPECT_EQ(log.count(LogChannel::kWarn, "current startType is:closed"), 1);
    EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateIdle);
    EXPECT_EQ(engineCalls(kPublish), 0);
    EXPECT_EQ(log.countAnywhere("not auto record"), 0);  // no reload yet
    memberListReady(true);
    EXPECT_EQ(log.countAnywhere("not auto record"), 1);
}

// The host's refusal leaves the others alone: a member's start reaches the
// local worker, whose finish comes out of the manager.
TEST_F(RecordMgrTest, AMembersCallsReachTheLocalWorker) {
    world->entrance->config.recordStartType = 1;
    self->setRole(kMemberRoleAttendee);
    enter();
    memberListReady();
    QSignalSpy finishes(manager.get(), &TRecordMgr::recordFinish);
    manager->startRecord(&window);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return finishes.count() == 1; }, 10000));
    EXPECT_EQ(finishes.at(0).at(0).toInt(), 9998);
    EXPECT_TRUE(manager->currentSavePath().startsWith(QDir::toNativeSeparators(files.path())));
    EXPECT_EQ(engineCalls(kPublish), 0);
    EXPECT_TRUE(env().fake().SentTo(kStart).empty());
    // Leaving with nothing recorded reports nothing more.
    sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kLeaveRoom);
    kivo_testing::spinFor(100);
    EXPECT_EQ(finishes.count(), 1);
}

// A member's running local recording with the fake recorder, for the room
// events the manager hands on.
class LocalRecordMgrRouteTest : public RecordMgrTest {
  protected:
    void SetUp() override {
        RecordMgrTest::SetUp();
        // A copy of its own, so no other test's leftover check takes it.
        const QString recorder = programs.filePath("KivoRecord");
        ASSERT_TRUE(QFile::copy(sorvel_test::FakeRecorder::program(), recorder));
        local_record_settings::current().recorderPath = recorder;
        capture.screens = {QVariantMap{{"name", 7u}, {"is_primary", true}, {"index", 0}}};
        QDesktopServices::setUrlHandler("file", &folders, "open");
        StorageInfo::setBackend(std::make_unique<TestStorageBackend>(qint64(10) << 30));
        self->setRole(kMemberRoleAttendee);
        enter();
        memberListReady();
        finishes = std::make_unique<QSignalSpy>(manager.get(), &TRecordMgr::recordFinish);
        manager->startRecord(&window);
    }
    void TearDown() override {
        manager.reset();
        StorageInfo::setBackend(nullptr);
        QDesktopServices::unsetUrlHandler("file");
        RecordMgrTest::TearDown();
    }

    sorvel_test::FakeRecorder fake;
    QTemporaryDir programs;
    sorvel_test::FolderSpy folders;
    std::unique_ptr<QSignalSpy> finishes;
};

TEST_F(LocalRecordMgrRouteTest, LeavingReportsTheRecordingOnceAtOnce) {
    ASSERT_TRUE(recording());
    sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kLeaveRoom);
    ASSERT_EQ(finishes->count(), 1);
    EXPECT_EQ(finishes->at(0).at(0).toInt(), 0);
    EXPECT_EQ(finishes->at(0).at(1).toString(), QString());
    ASSERT_TRUE(fake.waitForLine("exit 0"));
    kivo_testing::spinFor(300);
    EXPECT_EQ(finishes->count(), 1);
}

TEST_F(LocalRecordMgrRouteTest, AKickOutInterruptsTheLocalRecording) {
    ASSERT_TRUE(recording());
    sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kKickedOut);
    EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateIdle);
    ASSERT_TRUE(fake.waitForLine("exit 0"));
}

TEST_F(RecordMgrTest, AMeetingRoomRecordsByItselfOnceTheListIsReady) {
    world->entrance->config.recordStartType = 2;
    enter();
    EXPECT_EQ(engineCalls(kPublish), 0);
    memberListReady();
    ASSERT_TRUE(recording());
    ASSERT_TRUE(publishing());
    // A reconnect with the recording running changes nothing.
    LogCapture log;
    memberListReady(true);
    EXPECT_EQ(log.countAnywhere("record has working"), 1);
    EXPECT_EQ(engineCalls(kPublish), 1);
}

TEST_F(RecordMgrTest, ALargeClassRecordsByItselfWhenTheClassBegins) {
    largeClass(1);
    world->entrance->config.recordStartType = 2;
    LogCapture log;
    enter();
    memberListReady();
    EXPECT_EQ(log.countAnywhere("class not begin"), 1);
    EXPECT_TRUE(env().fake().SentTo(kStart).empty());
    world->largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusInProgress);
    ASSERT_TRUE(startRequests(1));
    EXPECT_EQ(env().fake().LastTo(kStart).Raw("streams"), std::string("\"") + kRecordStream + "\"");
    EXPECT_TRUE(recording());
}

TEST_F(RecordMgrTest, ALargeClassAlreadyBegunRecordsWhenTheListIsReady) {
    largeClass(2);
    world->entrance->config.recordStartType = 2;
    world->largeRoomStatus->status = ITRoomStatusService::kRoomStatusInProgress;
    enter();
    EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateIdle);  // no worker yet
    memberListReady();
    EXPECT_TRUE(recording());
}

// The record stream dropped (network): the reload after the reconnect starts
// it again, with the primary main window.
TEST_F(RecordMgrTest, AServerRecordingLostInTheNetworkRestartsAfterTheReconnect) {
    ASSERT_NO_FATAL_FAILURE(recordUntilTheStreamDrops());
    EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateIdle);
    capture.calls.clear();
    memberListReady(true);
    EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateRecording);
    EXPECT_EQ(capture.calls.value(0), "window:" + QString::number(window.winId()));
}

TEST_F(RecordMgrTest, LeavingStopsAServerRecordingAndAKickOutLeavesIt) {
    enter();
    memberListReady();
    manager->startRecord(&window);
    sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kKickedOut);
    EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateRecording);
    sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kLeaveRoom);
    EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateIdle);
}

// A member who recorded locally and then became the host records on the
// server, where this computer keeps no file: the caller gets no path then,
// and the local one again once the role is gone.
TEST_F(RecordMgrTest, TheSavePathIsTheLocalWorkersOnlyWhileRecordingIsLocal) {
    self->setRole(kMemberRoleAttendee);
    enter();
    memberListReady();
    QSignalSpy finishes(manager.get(), &TRecordMgr::recordFinish);
    manager->startRecord(&window);  // the missing recorder still names its file
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return finishes.count() == 1; }, 30000));
    const QString localPath = manager->currentSavePath();
    ASSERT_FALSE(localPath.isEmpty());
    self->setRole(kMemberRoleHost);
    EXPECT_EQ(manager->currentSavePath(), QString());
    self->setRole(kMemberRoleAttendee);
    EXPECT_EQ(manager->currentSavePath(), localPath);
}

// The restart after a reconnect is the server recording's: a host whose
// record stream dropped and who then lost the role starts nothing by itself.
TEST_F(RecordMgrTest, ALostServerRecordingIsNotRestartedForAFormerHost) {
    ASSERT_NO_FATAL_FAILURE(recordUntilTheStreamDrops());
    self->setRole(kMemberRoleAttendee);
    LogCapture log;
    memberListReady(true);
    ASSERT_NE(localWorker(), nullptr);
    EXPECT_EQ(log.countAnywhere("record window object name"), 0);  // no local start
    EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateIdle);
}

// The user's stop: the report comes with the recorder's exit, naming the
// file it finished.
TEST_F(LocalRecordMgrRouteTest, AStopReportsTheFileOnceTheRecorderHasFinishedIt) {
    ASSERT_TRUE(recording());
    manager->stopRecord();
    EXPECT_EQ(finishes->count(), 0);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return finishes->count() == 1; }, 30000));
    EXPECT_EQ(finishes->at(0).at(0).toInt(), 0);
    EXPECT_EQ(finishes->at(0).at(1).toString(), manager->currentSavePath());
    EXPECT_TRUE(QFileInfo::exists(manager->currentSavePath()));
}

}  // namespace
