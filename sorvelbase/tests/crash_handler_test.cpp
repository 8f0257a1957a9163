/*
 * Checks the crash path of KivoSorvelEntry, from installing the handler to starting the report
 * program with its sixteen arguments. Most tests call the callback or the argument builder
 * directly with recorded neighbours; one forks a child that really crashes. A small shell script
 * takes the place of the report program and writes its arguments to a file, which the tests wait
 * for because it runs as a separate process. The handler and the data path property belong to the
 * whole process, so each test sets the property up and clears both afterwards.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "entry/kivo_sorvel_entry.h"
#include "support/entry_neighbours_recorder.h"
#include "support/log_capture.h"
#include "testing/qt_wait.h"

using sorvel_test::EntryNeighboursRecorder;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

namespace {

// Gives every test its own data folder, published through the application property from which the
// log and dump paths are derived.
class CrashReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dataDir.isValid());
        qApp->setProperty("UserAppDataPathPropertyName", dataDir.path());
    }
    void TearDown() override {
        // The handler is static and would outlive both the entry and the folder it writes to, so
        // it is removed even if the test has already done so or never installed one.
        KivoSorvelEntry::removeCrashHandler();
        qApp->setProperty("UserAppDataPathPropertyName", QVariant());
    }

    // A report program that writes its arguments, one per line, to `out`.
    QString writeRecorder(const QString& out) {
        // The script writes to a ".tmp" name and then renames it. A test waiting for `out` to
        // exist therefore never reads a half-written list. The path stands in single quotes in the
        // script, so it must not contain one itself.
        const QString path = dataDir.filePath("recorder.sh");
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(
            QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                .arg(out)
                .toUtf8());
        // Closing flushes the text and releases the file; a script still open for writing may be
        // refused when it is run.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QTemporaryDir dataDir;
    EntryNeighboursRecorder neighbours;
    // Built with a pointer to `neighbours`, which has to stay declared above it so that it is
    // constructed first and destroyed last.
    KivoSorvelEntry entry{&neighbours};
    LogCapture log;
};

TEST_F(CrashReportTest, ArgumentsAreSixteenInFixedOrder) {
    neighbours.roomServiceRegistered = true;
    neighbours.roomId = QStringLiteral("room-42");
    const QString dump = dataDir.filePath("dump/abc.dmp");
    const QStringList args = entry.errorReportArguments(dump);
    ASSERT_EQ(args.size(), 16);
    const QString logs = QDir::toNativeSeparators(dataDir.path() + "/logs");
    // The order matters as well as the content. The upload path joins the log folder and the dump
    // file with "|", and args[6] is put in as it came because its digits are not fixed; its form
    // is checked after the comparison.
    const QStringList expected = {
        "--productid=10000",
        "--apppath=" + QDir::toNativeSeparators(QCoreApplication::applicationFilePath()),
        "--appversion=1.2.3.4",
        "--removepath=",
        "--uploadpath=" + logs + "|" + QDir::toNativeSeparators(dump),
        "--show=1",
        args[6],
        "--deviceid=device-9",
        "--appsign=sign-123",
        "--language=1",
        "--uploadfilename=a.txt;b.txt",
        "--threshold=4000000000",
        "--title=SorvelErrorReport",
        "--zippath=/tmp/zip",
        "--contokenid=room-42",
        "--qtversion=5.12.10",
    };
    EXPECT_EQ(args, expected);
    EXPECT_TRUE(QRegExp("--appid=\\d{10}").exactMatch(args[6])) << args[6].toStdString();
}

// Tells a missing service from an empty room: unregistered gives "0", registered without an id
// gives an empty value. The language argument is 0 for Chinese and 1 otherwise.
TEST_F(CrashReportTest, RoomIdArgumentFollowsTheRoomEntranceService) {
    struct Case {
        bool registered;
        QString roomId;
        bool chinese;
        QString room;
        QString language;
    };
    const Case cases[] = {
        {false, QString(), false, "--contokenid=0", "--language=1"},
        {true, QString(), true, "--contokenid=", "--language=0"},
        {true, "r1", false, "--contokenid=r1", "--language=1"},
    };
    for (const Case& c : cases) {
        neighbours.roomServiceRegistered = c.registered;
        neighbours.roomId = c.roomId;
        neighbours.chinese = c.chinese;
        const QStringList args = entry.errorReportArguments("x.dmp");
        EXPECT_EQ(args[14], c.room);
        EXPECT_EQ(args[9], c.language);
    }
}

TEST_F(CrashReportTest, FirstCrashStartsTheReportProgramOnceAndKeepsTheSignOutOfTheLog) {
    const QString out = dataDir.filePath("args.txt");
    entry.setReportProgramOverride(writeRecorder(out));
    // The folder and the id are joined into /d/dump/id-1.dmp for the fifth argument. No such file
    // exists, and the callback does not need it to.
    EXPECT_TRUE(KivoSorvelEntry::crashCallback("/d/dump", "id-1", &entry, true));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return QFile::exists(out); }));
    QFile recorded(out);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    // Skipping empty parts drops just the end of the last line; an argument without a value still
    // prints its name, as "--removepath=" does, so the count stays at sixteen.
    const QStringList lines = QString::fromUtf8(recorded.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[3], "--removepath=");
    EXPECT_TRUE(lines[4].endsWith("|/d/dump/id-1.dmp"));
    EXPECT_EQ(log.count(LogChannel::kNotice, "dumpdir: /d/dump, dumpid: id-1"), 1);
    EXPECT_EQ(log.count(LogChannel::kNotice, "arg: --qtversion=5.12.10"), 1);
    // The sign is passed to the program as --appsign, but no log channel may show it, although the
    // other arguments are logged.
    EXPECT_EQ(log.countAnywhere("sign-123"), 0);
    EXPECT_EQ(log.count(LogChannel::kError, "reportPath is not exist"), 0);

    // Removed so that the file could come back only through a second launch.
    QFile::remove(out);
    // The second crash returns before it logs or launches anything.
    EXPECT_TRUE(KivoSorvelEntry::crashCallback("/d/dump", "id-2", &entry, true));
    EXPECT_EQ(log.countAnywhere("id-2"), 0);
    EXPECT_FALSE(QFile::exists(out));

    // Without an entry as context there is nothing to report with, so the callback returns false,
    // whereas the will-crash callback accepts null and lets the handling go on.
    EXPECT_FALSE(KivoSorvelEntry::crashCallback("/d/dump", "id-3", nullptr, true));
    EXPECT_TRUE(KivoSorvelEntry::willCrashCallback(nullptr));
}

TEST_F(CrashReportTest, MissingReportProgramIsAnErrorLineAndTheCallbackStillSucceeds) {
    entry.setReportProgramOverride(dataDir.filePath("no/such/KivoErrorReport"));
    // The last argument says that writing the dump failed; neither that nor the missing program
    // changes the result.
    EXPECT_TRUE(KivoSorvelEntry::crashCallback("/d", "id", &entry, false));
    EXPECT_EQ(log.count(LogChannel::kError, "[ERROR][AppEntry]"), 1);
    EXPECT_EQ(log.count(LogChannel::kError,
                        "reportPath is not exist, path: " +
                            dataDir.filePath("no/such/KivoErrorReport").toStdString() + " "),
              1);
    // The override belongs to the entry; the static default path is not affected by it.
    EXPECT_TRUE(KivoSorvelEntry::reportProgramPath().endsWith("/../Report/KivoErrorReport"));
}

// The crash happens in a forked child, so the test process survives to inspect what the child left
// behind: the dump and the arguments file.
TEST_F(CrashReportTest, ARealCrashWritesADumpAndStartsTheReportProgram) {
    const QString out = dataDir.filePath("crash-args.txt");
    entry.setReportProgramOverride(writeRecorder(out));
    const pid_t child = fork();
    if (child == 0) {
        entry.onInitBreakpad();
        raise(SIGSEGV);
        // Reached only if the signal did not end the child. _exit keeps the child from going on
        // with the test run, and its status 0 would fail the check on the signal.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The handler must not swallow the crash: after the dump is written the child still dies of
    // SIGSEGV.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV);
    // waitpid covers the child alone; the report program it started may still be running.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return QFile::exists(out); }));
    QFile recorded(out);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(recorded.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 16);
    // Takes everything after the first "|", which is the dump path behind the log folder.
    const QString dumpFile = lines[4].section('|', 1);
    EXPECT_TRUE(dumpFile.startsWith(KivoSorvelEntry::dumpFolder() + "/"));
    EXPECT_TRUE(dumpFile.endsWith(".dmp"));
    EXPECT_TRUE(QFile::exists(dumpFile)) << dumpFile.toStdString();
    EXPECT_FALSE(KivoSorvelEntry::crashHandlerInstalled());  // only the child installed one
}

// The signal is handled through a queue, so emitting it installs nothing until events are
// processed. Both requests do run, as the two entry lines in the log show, yet one removal is
// enough to leave no handler.
TEST_F(CrashReportTest, EmittingInitBreakpadTwiceInstallsOneHandler) {
    const QString dump = KivoSorvelEntry::dumpFolder();
    EXPECT_EQ(dump, QDir(dataDir.path()).absolutePath() + "/dump");
    emit entry.initBreakpad();
    EXPECT_FALSE(KivoSorvelEntry::crashHandlerInstalled());  // queued
    emit entry.initBreakpad();
    ASSERT_TRUE(kivo_testing::waitUntil([] { return KivoSorvelEntry::crashHandlerInstalled(); }));
    // The wait above may end after the first request; the second has to run as well before the log
    // lines are counted.
    ASSERT_TRUE(kivo_testing::drainQueued());  // the second request too
    EXPECT_TRUE(QDir(dump).exists());
    EXPECT_EQ(log.count(LogChannel::kNotice, "KivoSorvelEntry::onInitBreakpad()] entry"), 2);
    KivoSorvelEntry::removeCrashHandler();
    EXPECT_FALSE(KivoSorvelEntry::crashHandlerInstalled());
}

}  // namespace
