// Leaving and joining a class over and over, end to end on one demo client
// and the local services: a round leaves nothing behind in the client's
// memory.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <string>

#include "fixtures/lone_host.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
constexpr int kRounds = 20;
// The first rounds fill what is kept for good (caches, pools, the
// allocator's first arenas); the rounds after them are what a user repeats.
constexpr int kWarmRounds = 5;
// What the rounds after those still add as bounded stores fill (the
// reporter's store's write buffer, the stand-ins' call logs) and the heaps
// settle: 0.8 to 1.2 MB measured; 1.5 to 4 MB while each kept connection
// held its own certificate bundle and no report found a taker, 9 to 12 MB
// while glibc kept what each room freed.
constexpr long kGrowthLimitKb = 2 * 1024;
// What the first rounds add on top: 1.6 to 2.1 MB measured; 3.7 to 4.7 MB
// with the bundles and the reports above, 14 to 17 MB while glibc kept what
// each room freed.
constexpr long kWarmUpLimitKb = 3 * 1024;

// Writes out the files the process maps: a library the build has just
// written is dirty in the page cache, counted as the process's until the
// system writes it, which it does at any moment of the rounds.
void writeOutMappedFiles(pid_t pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return;
    QSet<QByteArray> paths;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int slash = line.indexOf('/');
        if (slash > 0)
            paths.insert(line.mid(slash));
    }
    for (const QByteArray& path : paths) {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::fdatasync(fd);
            ::close(fd);
        }
    }
}

// A process's proportional sizes (/proc/PID/smaps_rollup) in kB, by name
// ("Pss", "Pss_Dirty", ...).
QMap<QByteArray, long> rollup(pid_t pid) {
    writeOutMappedFiles(pid);
    QMap<QByteArray, long> sizes;
    QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return sizes;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0)
            sizes.insert(line.left(colon), line.mid(colon + 1).simplified().split(' ')[0].toLong());
    }
    return sizes;
}

int count(const demo_test::ScriptedUser& user, const QString& line) {
    return user.lines().count(line);
}

// The memory the client itself wrote is measured (Pss_Dirty: heaps, stacks,
// the libraries' data): the PSS of the libraries' code moves with whatever
// else on the machine maps the same files, a couple of MB either way.
TEST(RoomRoundsEndToEnd, TwentyLeavesAndJoinsLeaveTheMemoryWhereTheFifthLeftIt) {
    demo_test::LoneHost lone;
    ASSERT_NO_FATAL_FAILURE(lone.start({}, "zh_CN"));
    demo_test::ScriptedUser& host = *lone.host;
    ASSERT_TRUE(lone.waitInRoom()) << lone.report();
    const pid_t pid = host.process->pid();
    const QString joined = "member_join " + host.value("user");
    QMap<QByteArray, long> afterFirst;
    QMap<QByteArray, long> afterWarmRounds;
    QMap<QByteArray, long> afterLast;
    for (int round = 1; round <= kRounds; ++round) {
        if (round > 1) {
            host.process->WriteLine("rejoin");
            ASSERT_TRUE(kivo_testing::waitUntil(
                [&] { return count(host, "join 0") == round && count(host, joined) >= round; },
                kDeadlineMs))
                << "round " << round << ": " << lone.report();
        }
        host.process->WriteLine("leave");
        // Back on the class list, its refresh done.
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return count(host, "leave 0") == round && host.lastValue("list_shown") == "1"; },
            kDeadlineMs))
            << "round " << round << ": " << lone.report();
        // The widgets the client holds: none of a room's may stay.
        host.process->WriteLine("count_widgets");
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return host.values("widgets").size() == round; }, kDeadlineMs));
        afterLast = rollup(pid);
        std::cout << "round " << round << " Pss " << afterLast.value("Pss") << " kB, Pss_Dirty "
                  << afterLast.value("Pss_Dirty") << " kB, widgets "
                  << host.lastValue("widgets").toStdString() << std::endl;
        if (round == 1)
            afterFirst = afterLast;
        if (round == kWarmRounds)
            afterWarmRounds = afterLast;
    }
    ASSERT_GT(afterWarmRounds.value("Pss_Dirty"), 0);
    EXPECT_EQ(host.values("widgets").at(kRounds - 1), host.values("widgets").at(kWarmRounds - 1))
        << lone.report();
    EXPECT_LE(afterLast.value("Pss_Dirty") - afterWarmRounds.value("Pss_Dirty"), kGrowthLimitKb)
        << "after round " << kWarmRounds << ": " << afterWarmRounds.value("Pss_Dirty")
        << " kB, after round " << kRounds << ": " << afterLast.value("Pss_Dirty") << " kB";
    EXPECT_LE(afterLast.value("Pss_Dirty") - afterFirst.value("Pss_Dirty"), kWarmUpLimitKb)
        << "after round 1: " << afterFirst.value("Pss_Dirty") << " kB, after round " << kRounds
        << ": " << afterLast.value("Pss_Dirty") << " kB";
    lone.stop();
}

}  // namespace
