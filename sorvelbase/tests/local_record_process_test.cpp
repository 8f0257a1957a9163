// The recorder as a process: its launch and exit reports, the leftover
// check on fixture trees and on real copies of the fake recorder, and the
// launch journal that shows nothing but the recorder is ever started.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>

#include "managers/in_room/logic/record/local/recorder_launches.h"
#include "managers/in_room/logic/record/local/recorder_process_scan.h"
#include "managers/in_room/logic/record/local/t_local_check_app_thread.h"
#include "managers/in_room/logic/record/local/t_local_record_process.h"
#include "support/fake_recorder.h"
#include "testing/qt_wait.h"

using sorvel::inroom::mgr::TLocalCheckAppThread;
using sorvel::inroom::mgr::TLocalRecordProcess;
using sorvel_test::FakeRecorder;

namespace {

// A port nobody listens on.
quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

TEST(LocalRecordProcessTest, LaunchStartAndExitAreReported) {
    FakeRecorder fake;
    recorder_launches::clear();
    TLocalRecordProcess process;
    QSignalSpy started(&process, &TLocalRecordProcess::processStarted);
    QSignalSpy pids(&process, &TLocalRecordProcess::recorderPidKnown);
    QSignalSpy launched(&process, &TLocalRecordProcess::processLanuched);
    QSignalSpy finished(&process, &TLocalRecordProcess::processFinished);
    process.init(fake.folder(), FakeRecorder::program(),
                 FakeRecorder::arguments(closedPort(), fake.folder() + "/a.mp4"));
    process.start();
    ASSERT_EQ(launched.count(), 1);
    EXPECT_TRUE(launched[0][0].toBool());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return finished.count() == 1; }, 10000));
    EXPECT_EQ(started.count(), 1);
    ASSERT_EQ(pids.count(), 1);
    EXPECT_GT(pids[0][0].toLongLong(), 0);
    EXPECT_EQ(finished[0][0].toInt(), 65);  // the fake found no link
    EXPECT_EQ(finished[0][1].value<QProcess::ExitStatus>(), QProcess::NormalExit);
    EXPECT_TRUE(fake.lines().contains("arg --ipc="));
    EXPECT_EQ(recorder_launches::programs(), QStringList{FakeRecorder::program()});
}

TEST(LocalRecordProcessTest, AMissingProgramFailsAtOnceAndTerminateEndsARunningOne) {
    FakeRecorder fake("noconnect");
    TLocalRecordProcess process;
    QSignalSpy launched(&process, &TLocalRecordProcess::processLanuched);
    QSignalSpy finished(&process, &TLocalRecordProcess::processFinished);
    process.init(fake.folder(), fake.folder() + "/missing/KivoRecord", {});
    QElapsedTimer clock;
    clock.start();
    process.start();
    ASSERT_EQ(launched.count(), 1);
    EXPECT_FALSE(launched[0][0].toBool());
    EXPECT_LT(clock.elapsed(), 5000);

    process.init(fake.folder(), FakeRecorder::program(),
                 FakeRecorder::arguments(closedPort(), fake.folder() + "/a.mp4"));
    process.start();
    process.terminate(200);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return finished.count() == 1; }, 10000));
    EXPECT_EQ(finished[0][1].value<QProcess::ExitStatus>(), QProcess::CrashExit);
}

// A recorder let go while it still starts (the launch given up at once):
// destroying its process reports the start, which must reach nobody, and
// ends the recorder.
TEST(LocalRecordProcessTest, ARecorderLetGoWhileStartingReportsNothingAndEnds) {
    FakeRecorder fake("noconnect");
    // A copy of its own, so that only this test's recorders are looked for.
    const QString recorder = fake.folder() + "/KivoRecord";
    ASSERT_TRUE(QFile::copy(FakeRecorder::program(), recorder));
    int letGoStarting = 0;
    for (int attempt = 0; attempt < 20 && letGoStarting < 3; ++attempt) {
        TLocalRecordProcess process;
        QSignalSpy started(&process, &TLocalRecordProcess::processStarted);
        QSignalSpy pids(&process, &TLocalRecordProcess::recorderPidKnown);
        QSignalSpy launched(&process, &TLocalRecordProcess::processLanuched);
        process.setStartTimeout(0);
        process.init(fake.folder(), recorder,
                     FakeRecorder::arguments(closedPort(), fake.folder() + "/a.mp4"));
        process.start();
        ASSERT_EQ(launched.count(), 1);
        if (launched[0][0].toBool())
            continue;  // it started within the call: not the case wanted
        ++letGoStarting;
        process.uninit();
        kivo_testing::drainEvents();
        EXPECT_EQ(started.count() + pids.count(), 0);
        EXPECT_TRUE(recorder_process_scan::findRecorders("/proc", recorder, ::getuid(),
                                                         QCoreApplication::applicationPid())
                        .isEmpty());
    }
    EXPECT_GT(letGoStarting, 0);
}

class RecorderScanFixture : public ::testing::Test {
  protected:
    // A fixture process: its status's real uid and parent, and its
    // executable link.
    void addProcess(int pid, uint uid, const QString& exe, int parent = 0) {
        const QString folder = root.filePath(QString::number(pid));
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile status(folder + "/status");
        ASSERT_TRUE(status.open(QIODevice::WriteOnly));
        status.write(QStringLiteral("Name:\tKivoRecord\nState:\tS (sleeping)\nPPid:\t%2\n"
                                    "Uid:\t%1\t%1\t%1\t%1\n")
                         .arg(uid)
                         .arg(parent)
                         .toUtf8());
        ASSERT_EQ(::symlink(exe.toUtf8().constData(), (folder + "/exe").toUtf8().constData()), 0);
    }
    QTemporaryDir root;
};

TEST_F(RecorderScanFixture, OnlyThisUsersProcessesOfTheRecorderFileAreChosen) {
    const QString recorder = "/opt/kivo/KivoRecord";
    addProcess(100, 1000, recorder);
    addProcess(101, 1001, recorder);                    // another user
    addProcess(102, 1000, "/home/u/other/KivoRecord");  // same name, other file
    addProcess(103, 1000, recorder + " (deleted)");     // replaced since it started
    addProcess(104, 1000, recorder);                    // the own process
    addProcess(105, 1000, "/opt/kivo/KivoRecorder");
    QDir(root.path()).mkpath("self");
    EXPECT_EQ(recorder_process_scan::findRecorders(root.path(), recorder, 1000, 104),
              (QList<qint64>{100, 103}));
    EXPECT_EQ(
        recorder_process_scan::findRecorders(root.path(), "/opt/kivo/../kivo/KivoRecord", 1000, 0),
        (QList<qint64>{100, 103, 104}));
    EXPECT_TRUE(recorder_process_scan::findRecorders(root.path(), QString(), 1000, 0).isEmpty());
    EXPECT_FALSE(recorder_process_scan::isGone(root.path(), 100));
    EXPECT_TRUE(recorder_process_scan::isGone(root.path(), 106));
}

// Another running client of the same program records with its own recorder:
// not a leftover. A recorder whose starter is gone, is this client, or is
// another program still is.
TEST_F(RecorderScanFixture, ARecorderAnotherRunningClientStartedIsNotALeftover) {
    const QString recorder = "/opt/kivo/KivoRecord";
    const QString program = "/opt/kivo/Kivo";
    addProcess(200, 1000, program);             // this client
    addProcess(201, 1000, program);             // another client
    addProcess(202, 1000, "/usr/bin/bash");     // another program
    addProcess(110, 1000, recorder, 201);
    addProcess(111, 1000, recorder, 200);
    addProcess(112, 1000, recorder, 1);
    addProcess(113, 1000, recorder, 202);
    addProcess(114, 1000, recorder, 203);       // its starter is gone
    EXPECT_EQ(recorder_process_scan::findRecorders(root.path(), recorder, 1000, 200),
              (QList<qint64>{111, 112, 113, 114}));
}

// The leftover fixture: copies of the fake named as the recorder in two
// folders; only the one at the configured path is ended.
TEST(LeftoverCheckTest, EndsTheLeftoverAtTheConfiguredPathOnly) {
    QTemporaryDir folders;
    const QString configured = folders.filePath("app/KivoRecord");
    const QString elsewhere = folders.filePath("other/KivoRecord");
    for (const QString& path : {configured, elsewhere}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(QFile::copy(FakeRecorder::program(), path));
    }
    FakeRecorder fakes("noconnect");
    QProcess* leftover = fakes.startCopy(1, configured);
    QProcess* unrelated = fakes.startCopy(1, elsewhere);
    ASSERT_EQ(leftover->state(), QProcess::Running);
    ASSERT_TRUE(TLocalCheckAppThread::isAppRunning(configured));
    recorder_launches::clear();

    TLocalCheckAppThread check;
    check.setRecorderPath(configured);
    QSignalSpy finished(&check, &TLocalCheckAppThread::checkFinished);
    check.start();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return finished.count() == 1; }, 10000));
    EXPECT_TRUE(finished[0][0].toBool());
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return leftover->state() == QProcess::NotRunning; }));
    EXPECT_EQ(unrelated->state(), QProcess::Running);
    EXPECT_FALSE(TLocalCheckAppThread::isAppRunning(configured));
    EXPECT_TRUE(recorder_launches::programs().isEmpty());

    check.wait();
    check.start();  // none left: found nothing, at once
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return finished.count() == 2; }, 2000));
    EXPECT_FALSE(finished[1][0].toBool());
}

}  // namespace
