// Local recording with the fake recorder as the real child process: the
// command line, the recording state and the audio frames, every finish
// code, the leave and the kick-out, the stop time-out, the leftover check,
// the peer check against intruders, and bad messages.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QWebSocket>

#include "common/wordings/kivo_wordings.h"
#include "entry/installed_neighbours.h"
#include "managers/in_room/logic/record/local/local_record_settings.h"
#include "managers/in_room/logic/record/local/record_end_notice.h"
#include "managers/in_room/logic/record/local/recorder_launches.h"
#include "managers/in_room/logic/record/local/t_local_check_app_thread.h"
#include "managers/in_room/logic/record/local/t_local_record_mgr.h"
#include "platform/desktop/storage_info.h"
#include "platform/widget_toolkit/kivo_title_bar.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "services/audio_capture/t_audio_capture_service.h"
#include "support/fake_recorder.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "support/recording_doubles.h"
#include "support/strata_engine_fixture.h"
#include "support/tooltip_recorder.h"
#include "testing/qt_wait.h"

using sorvel::inroom::mgr::TLocalCheckAppThread;
using sorvel::inroom::mgr::TLocalRecordMgr;
using sorvel_test::FakeRecorder;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

namespace {

// A notice's text with the file's path in it, as the user reads it: a
// line may break after each of the path's separators.
QString withFile(const QString& text, const QString& savePath) {
    const QString path = QDir::toNativeSeparators(QFileInfo(savePath).absoluteFilePath());
    return QString(text).replace("%1", QString(path).replace("/", QString("/") + QChar(0x200B)));
}

class RecordNeighbours : public KivoEntryNeighbours {
  public:
    QString appReadableVersion() override { return "5.2.1"; }
    QString deviceId() override { return "device-7"; }
    QString uplogNameList() override { return "a.log|b.log|"; }
    unsigned upLogThreshold() override { return 42; }
    QString uploadZipPath() override { return "/tmp/up.zip"; }
    QWidget* primaryRoomWindow() override { return roomWindow; }
    QString recordPath() override { return folder; }
    int recordFormat() override { return format; }
    int recordArea() override { return 0; }
    bool isOpenFolderEnabled() override { return openFolder; }

    QWidget* roomWindow = nullptr;
    QString folder;
    int format = 0;
    bool openFolder = true;
};

class LocalRecordMgrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        KivoWordings::translate();
        ASSERT_NE(KivoWordings::m_record_error_occured, KivoWordings::m_disk_space_insufficient);
        world.setRoom(1, "room-42");
        world.addService("Sorvel.ITAudioCaptureService", &audio);
        capture.screens = {QVariantMap{{"name", 69733382u}, {"is_primary", true}, {"index", 0}}};
        world.addService("Sorvel.ITScreenCaptureService", &capture);
        TContextEngine::context(TContextEngine::kContextTypeInMeeting)
            ->addInterface("Sorvel.ITShareScreenMgr", &share);
        tooltips = std::make_unique<sorvel_test::TooltipRecorder>();

        roomWindow.setTitleBar(&titleBar);
        titleBar.closeButton()->setEnabled(false);
        neighbours.roomWindow = &roomWindow;
        neighbours.folder = records.path();
        installed_neighbours::install(&neighbours);
        QDesktopServices::setUrlHandler("file", &folders, "open");
        StorageInfo::setBackend(std::make_unique<TestStorageBackend>(qint64(10) << 30));

        // A copy of its own: the leftover check of a test running in
        // parallel must not take this test's recorder for its leftover.
        recorder = programs.filePath("KivoRecord");
        ASSERT_TRUE(QFile::copy(FakeRecorder::program(), recorder));
        LocalRecordSettings& settings = local_record_settings::current();
        settings = LocalRecordSettings();
        settings.recorderPath = recorder;
        settings.stopTimeoutMs = 800;
        recordWindow.setObjectName("record-window");
        recordWindow.resize(400, 300);
        makeManager();
    }
    void TearDown() override {
        manager.reset();
        QDesktopServices::unsetUrlHandler("file");
        StorageInfo::setBackend(nullptr);
        installed_neighbours::uninstall(&neighbours);
        local_record_settings::current() = LocalRecordSettings();
    }
    void makeManager() {
        manager.reset();
        manager = std::make_unique<TLocalRecordMgr>();
        finishes = std::make_unique<QSignalSpy>(manager.get(), &TLocalRecordMgr::recordFinish);
        states = std::make_unique<QSignalSpy>(manager.get(), &TLocalRecordMgr::recordStateChanged);
    }
    bool waitRecording() {
        return kivo_testing::waitUntil(
            [this] { return manager->state() == ITRecordMgr::kRecordStateRecording; });
    }
    bool waitFinishes(int count, int timeoutMs = kivo_testing::kStepDeadlineMs) {
        return kivo_testing::waitUntil([&] { return finishes->count() >= count; }, timeoutMs);
    }
    int finishCode(int index = 0) const { return (*finishes)[index][0].toInt(); }
    // Blocks as the engine delivers them: from a thread of its own.
    void deliverAudio(const QList<TStrataAudioDataHandler::AudioDataType>& types, int bytes = 882) {
        std::thread engine([&] {
            const std::vector<unsigned char> samples(bytes, 0x11);
            for (const auto type : types)
                emit audio.audioDataHandler()->audioDataCaputred(
                    type, samples.data(), uint(samples.size()),
                    KIVO::STRATA::KivoAudioFrameParam{44100, 1});
        });
        engine.join();
        kivo_testing::spinFor(50);
    }
    QStringList arguments() const {
        QStringList args;
        for (const QString& line : fake.linesStarting("arg "))
            args << line.mid(4);
        return args;
    }
    // The engine stand-in, from a clean state; the room's audio comes from it.
    static KIVO::STRATA::IKivoStrataEngine* createEngine() {
        kivo_strata_fake_reset();
        kivo_strata_fake_set_relay("");
        return KIVO::STRATA::KivoStrataSDK::createEngine(
            1234, std::string(64, 's'), false, KIVO::STRATA::KivoScenarioGeneral, nullptr);
    }
    static void destroyEngine() {
        sorvel_test::destroyCurrentEngine();
        kivo_strata_fake_reset();
    }
    // The recorder's end after a stop: its report and the manager's.
    void stopAndWaitForExit() {
        manager->stopRecord(false);
        ASSERT_TRUE(fake.waitForLine("exit 0"));
    }

    sorvel_test::InRoomFixture world;
    sorvel::services::TAudioCaptureService audio;
    sorvel_test::FakeScreenCaptureService capture;
    sorvel_test::FakeShareScreenMgr share;
    std::unique_ptr<sorvel_test::TooltipRecorder> tooltips;
    KivoWindow roomWindow{"room-window"};
    KivoTitleBar titleBar{&roomWindow, &roomWindow, true};
    QWidget recordWindow;
    RecordNeighbours neighbours;
    sorvel_test::FolderSpy folders;
    QTemporaryDir records;
    QTemporaryDir programs;
    QString recorder;
    FakeRecorder fake;
    std::unique_ptr<TLocalRecordMgr> manager;
    std::unique_ptr<QSignalSpy> finishes;
    std::unique_ptr<QSignalSpy> states;
};

TEST_F(LocalRecordMgrTest, TheRecorderGetsTheTwelveArgumentsAndTheFileItsName) {
    for (const int format : {0, 1}) {
        SCOPED_TRACE(format);
        QFile::remove(fake.reportPath());
        neighbours.format = format;
        finishes->clear();
        manager->startRecord(&recordWindow);
        ASSERT_TRUE(waitRecording());
        EXPECT_TRUE(titleBar.closeButton()->isEnabled());

        const QStringList args = arguments();
        ASSERT_EQ(args.size(), 12);
        const QString savePath = manager->currentSavePath();
        const QString name = QFileInfo(savePath).fileName();
        EXPECT_TRUE(QRegularExpression(
                        QString("^%1_\\d{14}\\.%2$")
                            .arg(QCoreApplication::applicationName(), format ? "flv" : "mp4"))
                        .match(name)
                        .hasMatch())
            << name.toStdString();
        EXPECT_EQ(QFileInfo(savePath).absolutePath(), QDir(records.path()).absolutePath());
        EXPECT_EQ(args[0], "--savepath=" + savePath);
        EXPECT_EQ(args[1], "--mode=0");
        EXPECT_EQ(args[2], "--wndhandle=" + QString::number(recordWindow.winId()));
        EXPECT_EQ(args[3], "--ipc=");
        EXPECT_EQ(args[4], "--screenid=69733382");
        EXPECT_TRUE(args[5].startsWith("--port=") && args[5].mid(7).toUInt() > 0)
            << args[5].toStdString();
        EXPECT_EQ(args.mid(6),
                  (QStringList{"--appversion=5.2.1", "--deviceid=device-7",
                               "--uploadfilename=a.log|b.log|", "--zippath=/tmp/up.zip",
                               "--tokenid=room-42", "--thredshold=42"}));

        folders.opened.clear();
        stopAndWaitForExit();
        ASSERT_TRUE(waitFinishes(1));
        kivo_testing::spinFor(100);
        ASSERT_EQ(finishes->count(), 1);
        EXPECT_EQ(finishCode(), 0);
        EXPECT_EQ((*finishes)[0][1].toString(), savePath);
        EXPECT_TRUE(QFileInfo::exists(savePath));
        EXPECT_EQ(folders.opened,
                  QList<QUrl>{QUrl::fromLocalFile(QFileInfo(savePath).absolutePath())});
        EXPECT_EQ(tooltips->take(),
                  QStringList{withFile(KivoWordings::m_record_ended_saved_to_p, savePath)});
    }
    EXPECT_EQ(states->count(), 4);  // 1 and 0, twice
}

TEST_F(LocalRecordMgrTest, AudioGoesOutOnlyWhileRecordingAndOnlyCapturedOrMixed) {
    using Type = TStrataAudioDataHandler::AudioDataType;
    fake.setMode("state0");
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(fake.waitForLine("connected 1"));
    kivo_testing::spinFor(200);
    EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateIdle);
    EXPECT_EQ(states->count(), 0);  // a state 0 from the recorder is not announced
    deliverAudio({Type::kAudioDataCaptured, Type::kAudioDataMixed});
    stopAndWaitForExit();
    EXPECT_TRUE(fake.lines().contains("frames 0 first 0 last 0"));
    ASSERT_TRUE(waitFinishes(1));

    QFile::remove(fake.reportPath());
    states->clear();
    fake.setMode(QString());
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    ASSERT_EQ(states->count(), 1);
    EXPECT_EQ((*states)[0][0].value<ITRecordMgr::RecordState>(),
              ITRecordMgr::kRecordStateRecording);
    deliverAudio({Type::kAudioDataCaptured, Type::kAudioDataPlayback, Type::kAudioDataMixed,
                  Type::kAudioDataPlayback, Type::kAudioDataCaptured});
    stopAndWaitForExit();
    EXPECT_TRUE(fake.lines().contains("frames 3 first 1 last 3"))
        << fake.lines().join("\n").toStdString();
    EXPECT_TRUE(fake.linesStarting("header error").isEmpty());
}

// The engine stand-in's own 10 ms blocks, through the audio capture service.
TEST_F(LocalRecordMgrTest, TheEnginesAudioReachesTheRecorderInOrder) {
    ASSERT_NE(createEngine(), nullptr);
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    kivo_testing::spinFor(300);
    stopAndWaitForExit();
    const QStringList frames = fake.linesStarting("frames ");
    ASSERT_EQ(frames.size(), 1);
    EXPECT_GT(frames[0].section(' ', 1, 1).toInt(), 5) << frames[0].toStdString();
    EXPECT_TRUE(fake.linesStarting("header error").isEmpty());
    destroyEngine();
}

TEST_F(LocalRecordMgrTest, EveryEndGivesOneFinishCodeAndAllowsTheNextStart) {
    struct Case {
        const char* mode;
        int code;
        QString text;
        std::function<void(RecordNeighbours&)> setUp;
    };
    const QString unusable = "/proc/no-such-folder/records";
    const Case cases[] = {
        {"error:42", 42, KivoWordings::m_record_error_occured, nullptr},
        {"crash", 9999, KivoWordings::m_record_error_occured, nullptr},
        {"exit:3", 1003, KivoWordings::m_record_error_occured, nullptr},
        // Without a leftover replaced, exit code 1 is an error like any other.
        {"exit:1", 1001, KivoWordings::m_record_error_occured, nullptr},
        {"missing", 9998, KivoWordings::m_record_error_occured,
         [](RecordNeighbours&) {
             local_record_settings::current().recorderPath = "/no/such/KivoRecord";
         }},
        {"disk", 7, KivoWordings::m_disk_space_insufficient,
         [](RecordNeighbours&) {
             StorageInfo::setBackend(std::make_unique<TestStorageBackend>(499999999));
             local_record_settings::current().diskCheckIntervalMs = 50;
         }},
        {"unusable folder", 7, KivoWordings::m_disk_space_insufficient,
         [unusable](RecordNeighbours& settings) {
             settings.folder = unusable;
             local_record_settings::current().diskCheckIntervalMs = 50;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        local_record_settings::current().recorderPath = recorder;
        neighbours.folder = records.path();
        if (c.setUp)
            c.setUp(neighbours);
        fake.setMode(c.mode);
        makeManager();
        tooltips->take();
        folders.opened.clear();
        manager->startRecord(&recordWindow);
        ASSERT_TRUE(waitFinishes(1));
        kivo_testing::spinFor(300);
        ASSERT_EQ(finishes->count(), 1);
        EXPECT_EQ(finishCode(), c.code);
        const QStringList shown = tooltips->take();
        EXPECT_EQ(shown, QStringList{QString(c.text).replace("%1", QString::number(c.code))})
            << shown.join('|').toStdString();
        EXPECT_TRUE(folders.opened.isEmpty());

        // Start is allowed again.
        StorageInfo::setBackend(std::make_unique<TestStorageBackend>(qint64(10) << 30));
        local_record_settings::current() = LocalRecordSettings();
        local_record_settings::current().recorderPath = recorder;
        neighbours.folder = records.path();
        fake.setMode(QString());
        LogCapture log;
        manager->startRecord(&recordWindow);
        EXPECT_EQ(log.count(LogChannel::kWarn, "record is disabled"), 0);
        ASSERT_TRUE(waitRecording());
        manager->stopRecord(false);
        ASSERT_TRUE(waitFinishes(2));
    }
}

// A recorder that ends by itself while it records (nobody asked it to stop):
// the recording ends with it, its state told, and the user hears once that
// it stopped by itself; its file is kept, its folder opened as after any
// end, and nothing of the run goes on (the disk check included).
TEST_F(LocalRecordMgrTest, ARecorderEndingByItselfEndsTheRecordingAndSaysSo) {
    fake.setMode("ends:300");
    makeManager();
    tooltips->take();
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    const QString savePath = manager->currentSavePath();
    ASSERT_TRUE(waitFinishes(1));
    kivo_testing::drainEvents();
    EXPECT_EQ(finishCode(), 0);
    EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateIdle);
    ASSERT_GE(states->count(), 1);
    EXPECT_EQ(states->last()[0].value<ITRecordMgr::RecordState>(), ITRecordMgr::kRecordStateIdle);
    EXPECT_EQ(tooltips->take(),
              QStringList{withFile(KivoWordings::m_record_ended_by_itself_saved_to_p, savePath)});
    EXPECT_EQ(folders.opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(savePath).absolutePath())});
    EXPECT_TRUE(manager->findChildren<QTimer*>().isEmpty());
    // The next run's end, asked for, is the normal one.
    fake.setMode(QString());
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    stopAndWaitForExit();
    ASSERT_TRUE(waitFinishes(2));
    EXPECT_EQ(tooltips->take(), QStringList{withFile(KivoWordings::m_record_ended_saved_to_p,
                                                     manager->currentSavePath())});
}

// A start right after a report, while the reporting recorder still ends
// (it reads the stop, or ignores it until the stop time-out ends it): it is
// taken, and its recorder is launched once the last one has exited.
TEST_F(LocalRecordMgrTest, AStartWhileTheLastRecorderStillEndsIsTaken) {
    struct Case {
        const char* mode;
        int code;
        bool diskFails;
    };
    const Case cases[] = {
        {"error:42", 42, false},
        {"hang", 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        local_record_settings::current().diskCheckIntervalMs = c.diskFails ? 50 : 1000;
        StorageInfo::setBackend(
            std::make_unique<TestStorageBackend>(c.diskFails ? 499999999 : qint64(10) << 30));
        fake.setMode(c.mode);
        makeManager();
        recorder_launches::clear();
        manager->startRecord(&recordWindow);
        ASSERT_TRUE(waitFinishes(1));
        EXPECT_EQ(finishCode(), c.code);

        StorageInfo::setBackend(std::make_unique<TestStorageBackend>(qint64(10) << 30));
        fake.setMode(QString());
        LogCapture log;
        manager->startRecord(&recordWindow);
        EXPECT_EQ(log.count(LogChannel::kWarn, "record is disabled"), 0);
        ASSERT_TRUE(waitRecording());
        EXPECT_EQ(recorder_launches::programs(), (QStringList{recorder, recorder}));
        manager->stopRecord(false);
        ASSERT_TRUE(waitFinishes(2));
        EXPECT_EQ(finishCode(1), 0);
    }
}

// The user stops while the start still waits for the last recorder: nothing
// is launched after it exits, and the next start is taken.
TEST_F(LocalRecordMgrTest, AStopWhileTheStartWaitsForTheLastRecorderLaunchesNothing) {
    fake.setMode("hang");
    StorageInfo::setBackend(std::make_unique<TestStorageBackend>(499999999));
    local_record_settings::current().diskCheckIntervalMs = 50;
    recorder_launches::clear();
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitFinishes(1));
    StorageInfo::setBackend(std::make_unique<TestStorageBackend>(qint64(10) << 30));
    fake.setMode(QString());
    LogCapture log;
    manager->startRecord(&recordWindow);
    manager->stopRecord(false);
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        return log.count(LogChannel::kNotice, "stopped before the recorder was launched") == 1;
    }));
    EXPECT_EQ(recorder_launches::programs(), QStringList{recorder});
    EXPECT_EQ(finishes->count(), 1);

    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    manager->stopRecord(false);
    ASSERT_TRUE(waitFinishes(2));
    EXPECT_EQ(finishCode(1), 0);
}

// The limit is 500,000,000 bytes (decimal megabytes): exactly that much
// free keeps the recording going, one byte less ends it.
TEST_F(LocalRecordMgrTest, ExactlyFiveHundredMillionFreeBytesAreEnough) {
    StorageInfo::setBackend(std::make_unique<TestStorageBackend>(500000000));
    local_record_settings::current().diskCheckIntervalMs = 50;
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    kivo_testing::spinFor(300);  // a few checks
    EXPECT_EQ(finishes->count(), 0);
    EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateRecording);

    StorageInfo::setBackend(std::make_unique<TestStorageBackend>(499999999));
    ASSERT_TRUE(waitFinishes(1));
    EXPECT_EQ(finishCode(), 7);
    ASSERT_TRUE(fake.waitForLine("exit 0"));
}

TEST_F(LocalRecordMgrTest, StartsAreRefusedWithoutWindowOrWhileOneRuns) {
    recorder_launches::clear();
    LogCapture log;
    manager->startRecord(nullptr);
    EXPECT_EQ(log.count(LogChannel::kWarn, "window is nullptr"), 1);
    manager->startRecord(&recordWindow);
    manager->startRecord(&recordWindow);
    EXPECT_EQ(log.count(LogChannel::kWarn, "record is disabled"), 1);
    ASSERT_TRUE(waitRecording());
    manager->updateRecordWindow(&recordWindow);
    EXPECT_EQ(log.count(LogChannel::kNotice, "screen recording, ignore"), 1);
    manager->stopRecord(false);
    ASSERT_TRUE(waitFinishes(1));
    EXPECT_EQ(recorder_launches::programs(), QStringList{recorder});
}

// A stop while the leftover check still runs: the recorder is not launched
// behind the user's back, and a new start is possible.
TEST_F(LocalRecordMgrTest, AStopBeforeTheLaunchLaunchesNothing) {
    recorder_launches::clear();
    LogCapture log;
    manager->startRecord(&recordWindow);
    manager->stopRecord(false);
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        return log.count(LogChannel::kNotice, "stopped before the recorder was launched") == 1;
    }));
    EXPECT_TRUE(recorder_launches::programs().isEmpty());
    EXPECT_EQ(finishes->count(), 0);
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    manager->stopRecord(false);
    ASSERT_TRUE(waitFinishes(1));
    EXPECT_EQ(recorder_launches::programs(), QStringList{recorder});
}

TEST_F(LocalRecordMgrTest, LeavingWhileRecordingReportsOnceAtOnce) {
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    manager->stopRecord(true);
    ASSERT_EQ(finishes->count(), 1);
    EXPECT_EQ(finishCode(), 0);
    EXPECT_EQ((*finishes)[0][1].toString(), QString());
    ASSERT_TRUE(fake.waitForLine("exit 0"));
    kivo_testing::spinFor(300);
    EXPECT_EQ(finishes->count(), 1);
}

TEST_F(LocalRecordMgrTest, AKickOutStopsWithoutReportAndOpensTheFolder) {
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    const QString savePath = manager->currentSavePath();
    sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kKickedOut);
    EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateIdle);
    EXPECT_EQ(folders.opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(savePath).absolutePath())});
    ASSERT_TRUE(fake.waitForLine("exit 0"));
    // The exit of a run the user stopped is the normal report.
    ASSERT_TRUE(waitFinishes(1));
    EXPECT_EQ(finishCode(), 0);
}

// The room goes right after a kick-out: the recorder still gets the stop
// and finishes its file; it is not killed with the manager.
TEST_F(LocalRecordMgrTest, TheRecorderFinishesItsFileWhenTheManagerGoesAfterAKickOut) {
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    const QString savePath = manager->currentSavePath();
    sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kKickedOut);
    manager.reset();
    ASSERT_TRUE(fake.waitForLine("exit 0"));
    EXPECT_TRUE(fake.lines().contains("control 0 0"));
    EXPECT_TRUE(QFileInfo::exists(savePath));
}

// Destroyed while recording without a stop: the recorder is ended after
// the stop time-out, not left running.
TEST_F(LocalRecordMgrTest, ARecorderLeftBehindIsEndedAfterTheStopTimeOut) {
    fake.setMode("hang");
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    manager->stopRecord(false);
    ASSERT_TRUE(fake.waitForLine("stop ignored"));
    manager.reset();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return !TLocalCheckAppThread::isAppRunning(recorder); }, 10000));
}

TEST_F(LocalRecordMgrTest, ARecorderThatIgnoresTheStopIsEndedAndStartIsAllowedAgain) {
    fake.setMode("hang");
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    manager->stopRecord(false);
    ASSERT_TRUE(fake.waitForLine("stop ignored"));
    ASSERT_TRUE(waitFinishes(1));
    EXPECT_EQ(finishCode(), 9999);

    fake.setMode(QString());
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    manager->stopRecord(false);
    ASSERT_TRUE(waitFinishes(2));
    EXPECT_EQ(finishCode(1), 0);
}

// The leftover fixture: the fake copied as "KivoRecord" into a folder the
// recorder setting names, a copy already running; another copy of that
// name elsewhere.
TEST_F(LocalRecordMgrTest, TheLeftoverIsEndedAndItsCodeOneExitAllowsTheNextStart) {
    QTemporaryDir apps;
    const QString configured = apps.filePath("app/KivoRecord");
    const QString elsewhere = apps.filePath("other/KivoRecord");
    for (const QString& path : {configured, elsewhere}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(QFile::copy(FakeRecorder::program(), path));
    }
    FakeRecorder leftovers("noconnect");
    QProcess* leftover = leftovers.startCopy(1, configured);
    QProcess* unrelated = leftovers.startCopy(1, elsewhere);
    ASSERT_EQ(leftover->state(), QProcess::Running);
    local_record_settings::current().recorderPath = configured;
    recorder_launches::clear();

    fake.setMode("exit:1");
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(fake.waitForLine("exit 1"));
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return leftover->state() == QProcess::NotRunning; }));
    EXPECT_EQ(unrelated->state(), QProcess::Running);
    EXPECT_EQ(recorder_launches::programs(), QStringList{configured});
    kivo_testing::spinFor(300);
    EXPECT_EQ(finishes->count(), 0);

    fake.setMode(QString());
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    manager->stopRecord(false);
    ASSERT_TRUE(waitFinishes(1));
    EXPECT_EQ(finishCode(), 0);
}

TEST_F(LocalRecordMgrTest, IntrudersAreRefusedWhileTheRecorderKeepsItsLink) {
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    const QString portArgument = arguments().value(5);
    const quint16 port = quint16(portArgument.mid(7).toUInt());
    LogCapture log;
    QWebSocket intruder;
    int closeCode = 0;
    QObject::connect(&intruder, &QWebSocket::disconnected,
                     [&] { closeCode = intruder.closeCode(); });
    intruder.open(QUrl(QString("ws://127.0.0.1:%1/").arg(port)));
    FakeRecorder copy;
    copy.startCopy(port);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return closeCode != 0; }));
    EXPECT_EQ(closeCode, 1008);
    ASSERT_TRUE(copy.waitForLine("closed 1 code 1008"));
    EXPECT_EQ(log.count(LogChannel::kWarn, "refused unverified recorder connection"), 2);

    fake.setMode(QString());
    deliverAudio(
        {TStrataAudioDataHandler::kAudioDataMixed, TStrataAudioDataHandler::kAudioDataMixed});
    EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateRecording);
    stopAndWaitForExit();
    const QStringList frames = fake.linesStarting("frames ");
    ASSERT_EQ(frames.size(), 1);
    const QStringList numbers = frames[0].split(' ');  // frames N first F last L
    EXPECT_EQ(numbers.value(1), "2");
    EXPECT_EQ(numbers.value(5).toInt(), numbers.value(3).toInt() + 1);
    // Its one close is the normal one after the stop.
    EXPECT_EQ(fake.linesStarting("closed"), QStringList{"closed 1 code 1000"});
}

TEST_F(LocalRecordMgrTest, BadRecorderMessagesAreIgnored) {
    fake.setMode("short");
    LogCapture log;
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    EXPECT_EQ(log.count(LogChannel::kWarn, "ignored recorder message of 5 bytes"), 1);
    for (const QByteArray& message :
         {QByteArray(11, '\3'), QByteArray::fromHex("090000000100000000000000"), QByteArray()}) {
        manager->onSocketData(message);
        EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateRecording);
    }
    EXPECT_EQ(finishes->count(), 0);
    stopAndWaitForExit();
}

TEST_F(LocalRecordMgrTest, AnEmptyScreenListStillLaunchesOnScreenZero) {
    capture.screens.clear();
    LogCapture log;
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    EXPECT_EQ(arguments().value(4), "--screenid=0");
    EXPECT_EQ(log.count(LogChannel::kWarn, "no captured screen at index"), 1);
    stopAndWaitForExit();
}

// The shipped texts of one language while it lives, then the keys again.
class ShippedTexts {
  public:
    explicit ShippedTexts(const QString& language) {
        m_loaded = m_translator.load(":/_sorvel_base_internal/locale/class/sorvel_" + language);
        QCoreApplication::installTranslator(&m_translator);
        KivoWordings::translate();
    }
    ~ShippedTexts() {
        QCoreApplication::removeTranslator(&m_translator);
        KivoWordings::translate();
    }
    bool loaded() const { return m_loaded; }

  private:
    QTranslator m_translator;
    bool m_loaded = false;
};

// The recorder's errors 100 and 103 keep the file: its folder opens as after
// a normal end, unless the settings say not to. In every language the
// message names the code.
TEST_F(LocalRecordMgrTest, ErrorsOneHundredAndOneHundredThreeOpenTheFolderToo) {
    struct Case {
        int code;
        bool openFolder;
        const char* language;
        bool fileManager = true;
    };
    for (const Case& c : {Case{100, true, "en"}, Case{103, true, "zh_CN"},
                          Case{100, false, "zh_TW"}, Case{103, true, "ja"},
                          Case{100, true, "ko"}, Case{103, true, "en", false}}) {
        SCOPED_TRACE(QString("%1 %2 %3 %4").arg(c.code).arg(c.openFolder).arg(c.language)
                         .arg(c.fileManager).toStdString());
        const ShippedTexts texts(c.language);
        ASSERT_TRUE(texts.loaded());
        neighbours.openFolder = c.openFolder;
        if (c.fileManager)
            QDesktopServices::setUrlHandler("file", &folders, "open");
        else
            QDesktopServices::unsetUrlHandler("file");
        fake.setMode(QString("error:%1").arg(c.code));
        makeManager();
        tooltips->take();
        folders.opened.clear();
        LogCapture log;
        manager->startRecord(&recordWindow);
        ASSERT_TRUE(waitFinishes(1, 30000));
        // The recorder's exit after the stop ends the run.
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return log.count(LogChannel::kNotice, "process thread destoryed") == 1; },
            30000));
        ASSERT_EQ(finishes->count(), 1);
        EXPECT_EQ(finishCode(), c.code);
        const QString folder = QFileInfo(manager->currentSavePath()).absolutePath();
        EXPECT_EQ(folders.opened, c.openFolder && c.fileManager
                                      ? QList<QUrl>{QUrl::fromLocalFile(folder)}
                                      : QList<QUrl>{});
        // A folder that did not open is told, with where the file is.
        const QStringList shown = tooltips->take();
        ASSERT_EQ(shown.size(), c.fileManager ? 1 : 2);
        if (!c.fileManager) {
            EXPECT_EQ(shown[1], withFile(KivoWordings::m_record_folder_not_opened_p,
                                         manager->currentSavePath()));
        }
        EXPECT_TRUE(shown[0].contains(QString::number(c.code))) << shown[0].toStdString();
        EXPECT_FALSE(shown[0].contains("%1")) << shown[0].toStdString();
    }
}

// Whether its folder opens or not, a recording's end tells where the file
// was saved; where the folder was to open and did not, it says so.
TEST_F(LocalRecordMgrTest, TheEndTellsWhereTheFileIsAndAFolderThatDidNotOpen) {
    struct Case {
        const char* what;
        bool openFolder;
        bool fileManager;
        QString* text;
        bool opened;
    };
    const Case cases[] = {
        {"folder opened", true, true, &KivoWordings::m_record_ended_saved_to_p, true},
        {"setting off", false, true, &KivoWordings::m_record_ended_saved_to_p, false},
        {"setting off, no file manager", false, false, &KivoWordings::m_record_ended_saved_to_p, false},
        {"no file manager", true, false, &KivoWordings::m_record_folder_not_opened_p, false},
    };
    for (const char* language : {"en", "zh_CN"}) {
        const ShippedTexts texts(language);
        ASSERT_TRUE(texts.loaded());
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1 %2").arg(language, c.what).toStdString());
            neighbours.openFolder = c.openFolder;
            if (c.fileManager)
                QDesktopServices::setUrlHandler("file", &folders, "open");
            else
                QDesktopServices::unsetUrlHandler("file");
            QFile::remove(fake.reportPath());
            finishes->clear();
            folders.opened.clear();
            tooltips->take();
            manager->startRecord(&recordWindow);
            ASSERT_TRUE(waitRecording());
            const QString savePath = manager->currentSavePath();
            stopAndWaitForExit();
            ASSERT_TRUE(waitFinishes(1));
            EXPECT_EQ(folders.opened.size(), c.opened ? 1 : 0);
            const QStringList shown = tooltips->take();
            EXPECT_EQ(shown, QStringList{withFile(*c.text, savePath)});
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(QString(shown[0]).remove(QChar(0x200B)).contains(savePath));
            EXPECT_FALSE(shown[0].contains("%1"));
        }
    }
}

// A recorder that starts only after its launch was given up (a start wait
// of 0 ms here) is ended, even one that would run on unconnected: the user
// was told it did not start, and its exit reports nothing more. Then a
// start works again.
TEST_F(LocalRecordMgrTest, ARecorderStartingAfterItsLaunchWasGivenUpReportsNothingMore) {
    local_record_settings::current().startTimeoutMs = 0;
    fake.setMode("noconnect");
    const ShippedTexts texts("en");
    ASSERT_TRUE(texts.loaded());
    bool givenUp = false;
    // Now and then the recorder starts within the zero wait: try again.
    for (int attempt = 0; attempt < 5 && !givenUp; ++attempt) {
        makeManager();
        tooltips->take();
        LogCapture log;
        QFile::remove(fake.reportPath());
        manager->startRecord(&recordWindow);
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return finishes->count() > 0 || !fake.linesStarting("pid ").isEmpty(); },
            30000));
        if (finishes->isEmpty()) {  // launched: the stop time-out ends it
            manager->stopRecord(false);
            ASSERT_TRUE(waitFinishes(1, 30000));
            continue;
        }
        givenUp = true;
        EXPECT_EQ(finishCode(), 9998);
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return log.count(LogChannel::kNotice, "process thread destoryed") == 1; },
            30000));
        EXPECT_EQ(log.count(LogChannel::kWarn, "recorder started after its launch was given up"),
                  1);
        EXPECT_EQ(finishes->count(), 1);
        EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateIdle);
        const QStringList shown = tooltips->take();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains("9998")) << shown[0].toStdString();
    }
    ASSERT_TRUE(givenUp);

    local_record_settings::current().startTimeoutMs = LocalRecordSettings().startTimeoutMs;
    fake.setMode(QString());
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    manager->stopRecord(false);
    ASSERT_TRUE(waitFinishes(2, 30000));
    EXPECT_EQ(finishCode(1), 0);
}

// The engine keeps delivering from its thread while the room goes: a block
// under way when the manager is destroyed is dropped, not posted to it (the
// thread sanitizer pass runs this too).
TEST_F(LocalRecordMgrTest, AudioDeliveredWhileTheManagerGoesIsDropped) {
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    std::atomic<bool> stop{false};
    std::atomic<int> delivered{0};
    std::thread engine([&] {
        const std::vector<unsigned char> samples(882, 0x11);
        while (!stop) {
            emit audio.audioDataHandler()->audioDataCaputred(
                TStrataAudioDataHandler::kAudioDataMixed, samples.data(), uint(samples.size()),
                KIVO::STRATA::KivoAudioFrameParam{44100, 1});
            ++delivered;
        }
    });
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return delivered > 200; }, 30000));
    manager.reset();
    const int atDestruction = delivered;
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return delivered > atDestruction + 200; }, 30000));
    stop = true;
    engine.join();
    kivo_testing::drainEvents();
    // Without the stop, the recorder is ended after the stop time-out.
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return !TLocalCheckAppThread::isAppRunning(recorder); }, 30000));
}

// What the recorder says after its run ended changes nothing: a late
// "recording" does not show it recording again, a later error gives no
// second report.
TEST_F(LocalRecordMgrTest, MessagesAfterTheRunEndedChangeNothing) {
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    LogCapture log;
    manager->onSocketData(QByteArray::fromHex("030000002a00000000000000"));  // error 42
    ASSERT_EQ(finishes->count(), 1);
    EXPECT_EQ(finishCode(), 42);
    states->clear();
    manager->onSocketData(QByteArray::fromHex("020000000100000000000000"));  // recording
    manager->onSocketData(QByteArray::fromHex("030000002b00000000000000"));  // error 43
    EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateIdle);
    EXPECT_EQ(states->count(), 0);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return log.count(LogChannel::kNotice, "process thread destoryed") == 1; }, 30000));
    EXPECT_EQ(finishes->count(), 1);
    EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateIdle);
}

// The process object of a recorder that could not start serves the next
// run: that run still reports once.
TEST_F(LocalRecordMgrTest, TheRunAfterARecorderThatCouldNotStartReportsOnce) {
    local_record_settings::current().recorderPath = "/no/such/KivoRecord";
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitFinishes(1, 30000));
    ASSERT_EQ(finishCode(), 9998);
    local_record_settings::current().recorderPath = recorder;
    tooltips->take();
    LogCapture log;
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    manager->stopRecord(false);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return log.count(LogChannel::kNotice, "process thread destoryed") == 1; }, 30000));
    ASSERT_EQ(finishes->count(), 2);
    EXPECT_EQ(finishCode(1), 0);
    EXPECT_EQ(tooltips->take(), QStringList{withFile(KivoWordings::m_record_ended_saved_to_p,
                                                     manager->currentSavePath())});
}

// A stop gives the room's audio back to the engine and leaves the room
// window's close button usable.
TEST_F(LocalRecordMgrTest, AStopEndsTheAudioDataAndFreesTheCloseButton) {
    ASSERT_NE(createEngine(), nullptr);
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    const char kCallback[] = "kivo_strata_enable_audio_data_callback";
    ASSERT_TRUE(sorvel_test::allEngineArgs(kCallback).back().rfind("[true,", 0) == 0);
    titleBar.closeButton()->setEnabled(false);
    manager->stopRecord(false);
    EXPECT_TRUE(titleBar.closeButton()->isEnabled());
    EXPECT_TRUE(sorvel_test::allEngineArgs(kCallback).back().rfind("[false,", 0) == 0)
        << sorvel_test::allEngineArgs(kCallback).back();
    ASSERT_TRUE(fake.waitForLine("exit 0"));
    destroyEngine();
}

// Counts that tell any mix apart: only captured (1) and mixed (4) blocks
// reach the recorder, never playback (2) nor a block without bytes.
TEST_F(LocalRecordMgrTest, OnlyCapturedAndMixedBlocksWithBytesReachTheRecorder) {
    using Type = TStrataAudioDataHandler::AudioDataType;
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    deliverAudio({Type::kAudioDataCaptured, Type::kAudioDataPlayback, Type::kAudioDataPlayback,
                  Type::kAudioDataMixed, Type::kAudioDataMixed, Type::kAudioDataMixed,
                  Type::kAudioDataMixed});
    std::thread engine([&] {
        const std::vector<unsigned char> samples(882, 0x11);
        for (const Type type : {Type::kAudioDataCaptured, Type::kAudioDataMixed})
            emit audio.audioDataHandler()->audioDataCaputred(
                type, samples.data(), 0, KIVO::STRATA::KivoAudioFrameParam{44100, 1});
    });
    engine.join();
    kivo_testing::drainEvents();  // what was handed over goes out before the stop
    stopAndWaitForExit();
    const QStringList frames = fake.linesStarting("frames ");
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0].section(' ', 1, 1), "5") << frames[0].toStdString();
    EXPECT_TRUE(fake.linesStarting("header error").isEmpty());
}

// The plain QThreads of this process (the link's and the process's are the
// only ones here).
int plainQThreads() {
    int found = 0;
    for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QString("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "QThread")
            ++found;
    }
    return found;
}

// Whether a child of this process is still there, exited or not: one that
// has gone was collected by its QProcess, which tells of its exit at once.
bool hasChildProcess() {
    for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(QString("/proc/self/task/%1/children").arg(task));
        if (children.open(QIODevice::ReadOnly) && !children.readAll().trimmed().isEmpty())
            return true;
    }
    return false;
}

// Nothing of a run outlives its recorder's exit: a timer left behind would
// check the disk or end a recorder that is gone, and the link's and the
// process's threads (plain QThreads, the only ones here) would pile up with
// every recording of the room.
TEST_F(LocalRecordMgrTest, ARunLeavesNoTimerNorThreadBehind) {
    LogCapture log;
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    EXPECT_EQ(plainQThreads(), 2);
    manager->stopRecord(false);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return log.count(LogChannel::kNotice, "process thread destoryed") == 1; }, 30000));
    kivo_testing::drainEvents();
    EXPECT_TRUE(manager->findChildren<QTimer*>().isEmpty());
    // An ended thread leaves the task list a moment after its wait.
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return plainQThreads() == 0; }, 30000))
        << plainQThreads() << " left";
}

// The room goes after its recorder exited, before the exit's news reached
// the manager (it waits in the event queue): the recorder's thread ends all
// the same.
TEST_F(LocalRecordMgrTest, AManagerGoneBeforeItHeardOfTheExitLeavesNoThreadBehind) {
    manager->startRecord(&recordWindow);
    ASSERT_TRUE(waitRecording());
    manager->stopRecord(false);
    ASSERT_TRUE(fake.waitForLine("exit 0"));
    // No event loop meanwhile, so that the news stays queued.
    QElapsedTimer waited;
    waited.start();
    while (hasChildProcess() && waited.elapsed() < kivo_testing::kStepDeadlineMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(hasChildProcess());
    manager.reset();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return plainQThreads() == 0; }))
        << plainQThreads() << " left";
}

// The end's notice stays for the room's usual time where it gives no path,
// and for as long as its path takes to read where it gives one, at most 15 s.
TEST(RecordEndNoticeTest, ANoticeThatGivesAPathStaysAsLongAsItTakesToRead) {
    const QString path = QStringLiteral("/home/u/record_files/a.mp4");
    EXPECT_EQ(record_end_notice::shownForMs(QString(), QStringLiteral("Recording ended")), 0);
    EXPECT_EQ(record_end_notice::shownForMs(path, QString(40, QLatin1Char('x'))), 4000);
    EXPECT_EQ(record_end_notice::shownForMs(path, QString(260, QLatin1Char('x'))), 15000);
    EXPECT_EQ(record_end_notice::shownForMs(path, QString(261, QLatin1Char('x'))), 15000);
}

}  // namespace
