// The browser runtime of a demo client starts with its first page: the login
// window and a room where nobody chats show with no browser process beside
// the client and without Qt WebEngine in its memory, and the room's chat
// pages, the first ones, made afterwards, work.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>

#include "fixtures/lone_host.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

// The processes under `root` (at any depth) that run the browser runtime's
// helper, as /proc tells them now.
int browserProcessesUnder(pid_t root) {
    QMap<qint64, qint64> parents;
    QMap<qint64, QString> names;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QFile stat("/proc/" + entry + "/stat");
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and brackets.
        const QString line = QString::fromLocal8Bit(stat.readAll());
        const int open = line.indexOf('(');
        const int close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        names[pid] = line.mid(open + 1, close - open - 1);
        parents[pid] = line.mid(close + 2).section(' ', 1, 1).toLongLong();
    }
    int count = 0;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (!it.value().startsWith("QtWebEngineProc"))
            continue;
        for (qint64 up = parents.value(it.key()); up > 1; up = parents.value(up)) {
            if (up == root) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// Whether the process maps Qt WebEngine's core library, as /proc tells now.
bool mapsTheWebEngine(pid_t pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt5WebEngineCore.so");
}

TEST(BrowserStartEndToEnd, NoBrowserRunsBeforeTheFirstPageWhichThenLoads) {
    demo_test::LoneHost lone;
    ASSERT_NO_FATAL_FAILURE(lone.start({"1", "login_hold"}, "zh_CN"));
    demo_test::ScriptedUser& host = *lone.host;
    const pid_t client = host.process->pid();
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return host.lastValue("login_window") == "1"; }, kDeadlineMs))
        << lone.report();
    EXPECT_EQ(browserProcessesUnder(client), 0) << lone.report();
    EXPECT_FALSE(mapsTheWebEngine(client)) << lone.report();

    host.process->WriteLine("log_in");
    ASSERT_TRUE(lone.waitInRoom()) << lone.report();
    // The send box shows, drawn natively until someone reaches for it.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.lastValue("chat_box").isEmpty(); },
                                        kDeadlineMs))
        << lone.report();
    EXPECT_EQ(browserProcessesUnder(client), 0) << "a room with nobody chatting" << lone.report();
    EXPECT_FALSE(mapsTheWebEngine(client)) << "a room with nobody chatting" << lone.report();
    host.process->WriteLine("chat hello");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("chat_lines").contains("\"hello\""); }, kDeadlineMs))
        << lone.report();
    EXPECT_GT(browserProcessesUnder(client), 0) << lone.report();
    EXPECT_TRUE(mapsTheWebEngine(client)) << lone.report();
    lone.stop();
}

}  // namespace
