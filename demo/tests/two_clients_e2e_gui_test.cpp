// Two demo clients end to end: the local services and two processes of the
// scripted user (the program's start-up, each with a home of its own). A
// schedules and joins; B quick-joins that room as a student. Each host
// listener sees the other join, each member list shows the other's row, and
// each room window paints the other's generated video, through the media
// relay. A line typed in the host's send box shows once in the student's
// message list (and once in the host's). The room starts each one's
// whiteboard library with its join's token; the host makes a whiteboard and shows it,
// the student shows it once it is added, and a stroke dragged in the host's
// view shows in the student's. The host then shares a whiteboard from the
// share menu: both rooms enter share mode with it current in the sharing
// tool page, each courseware page showing it and its page tools counting
// its pages; once the host closes it, the student's window paints the
// host's video again. Nothing either wrote holds a secret of the run. With a
// third member the grids hold three cells, and when it quits they go back to
// two cells filling the page at once; after the real-time links break and
// come back with nothing changed, neither member is told of a share right.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/secrets_scan.h"
#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

// How often `text` is among the chat lines a user's message list shows.
int shownTimes(const demo_test::ScriptedUser& user, const QString& text) {
    const QJsonArray lines =
        QJsonDocument::fromJson(user.lastValue("chat_lines").toUtf8()).array();
    return static_cast<int>(std::count(lines.begin(), lines.end(), QJsonValue(text)));
}

// The HTTP traces too, for the secrets scan.
const std::vector<std::string> kTraces = {
    "QT_LOGGING_RULES=halla.*.debug=true;kivo.*.debug=true"};

TEST(TwoClientsEndToEnd, AHostAndAStudentSeeEachOtherJoinAndPaintEachOthersVideo) {
    demo_test::TwoClients clients(kTraces);
    // The clients inherit this standard error.
    secrets_scan::StreamTap stderrTap(STDERR_FILENO);
    // Within the deadline each sees the other join the room.
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const QString hostUid = clients.hostUid();
    const QString studentUid = clients.studentUid();
    // Each member list, opened from the bottom toolbar, shows the other's row
    // under a caption that counts both.
    ASSERT_TRUE(host.process->WriteLine("members"));
    ASSERT_TRUE(student.process->WriteLine("members"));
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.has("member_row " + studentUid) && student.has("member_row " + hostUid);
        },
        kDeadlineMs))
        << clients.both();
    for (demo_test::ScriptedUser* user : {&host, &student}) {
        EXPECT_TRUE(kivo_testing::waitUntil(
            [&] {
                for (const QString& line : user->lines()) {
                    if (line.startsWith("member_caption ") && line.contains('2') &&
                        !line.contains("%1"))
                        return true;
                }
                return false;
            },
            kDeadlineMs))
            << user->report().toStdString();
    }
    // Within the deadline each room window paints the other's moving picture,
    // carried by the media relay; then both saved their windows.
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("paints " + studentUid) && student.has("paints " + hostUid); },
        kDeadlineMs))
        << clients.both();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return !host.value("shot").isEmpty() && !student.value("shot").isEmpty(); },
        kDeadlineMs))
        << clients.both();

    // A line typed in the host's send box reaches the student's message list
    // over the room service and the relay; a second line marks the end.
    host.process->WriteLine("chat hello from the host");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return shownTimes(student, "hello from the host") > 0; }, kDeadlineMs))
        << clients.both();
    // The chat refuses a member's line within half a second of the last one:
    // the two sends are set apart.
    kivo_testing::spinFor(600);
    host.process->WriteLine("chat and a second line");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return shownTimes(student, "and a second line") == 1 &&
                   shownTimes(host, "and a second line") == 1;
        },
        kDeadlineMs))
        << clients.both();
    EXPECT_EQ(shownTimes(student, "hello from the host"), 1) << student.report().toStdString();
    EXPECT_EQ(shownTimes(host, "hello from the host"), 1) << host.report().toStdString();

    // The room starts each one's whiteboard library with its join's token,
    // the services' document service its host; the host makes its
    // whiteboard once the student's library is up, so that it arrives there
    // as added.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return student.has("whiteboard_init 0"); },
                                        kDeadlineMs))
        << student.report().toStdString();
    host.process->WriteLine("whiteboard");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.has("whiteboard_init 0") && !host.value("whiteboard_shown").isEmpty() &&
                   !student.value("whiteboard_shown").isEmpty();
        },
        kDeadlineMs))
        << clients.both();
    EXPECT_NE(host.value("whiteboard_shown"), "0");
    EXPECT_EQ(student.value("whiteboard_shown"), host.value("whiteboard_shown"));
    // A stroke dragged across the host's view shows in the student's, its
    // colour along the whole path and not beside it.
    host.process->WriteLine("whiteboard_stroke");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.value("whiteboard_stroke").isEmpty(); },
                                        kDeadlineMs))
        << host.report().toStdString();
    EXPECT_NE(host.value("whiteboard_stroke"), "0") << host.report().toStdString();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return student.lastValue("whiteboard_ink") == "0 0"; },
                                        kDeadlineMs))
        << student.report().toStdString();

    // The host shares a whiteboard from the bottom toolbar's share menu: the
    // share reaches both rooms over the room service, which enter share mode
    // with it current in the top toolbar's sharing tool page.
    ASSERT_TRUE(host.has("share_mode 1") && student.has("share_mode 1"))
        << clients.both();
    host.process->WriteLine("share_whiteboard");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.lastValue("share_mode") == "2" && student.lastValue("share_mode") == "2" &&
                   host.lastValue("sharing_tool") != "hidden" &&
                   !student.value("share_shot").isEmpty();
        },
        kDeadlineMs))
        << clients.both();
    EXPECT_TRUE(host.has("share_clicked")) << host.report().toStdString();
    // The same whiteboard share (content type 1) current on both.
    const QString current = student.lastValue("sharing_tool");
    EXPECT_TRUE(current.startsWith("1 ")) << student.report().toStdString();
    EXPECT_EQ(host.lastValue("sharing_tool"), current) << host.report().toStdString();
    // Each courseware page shows the shared whiteboard, its page tools on
    // the first of its five pages.
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.lastValue("page_tools") == "1/5" &&
                   student.lastValue("page_tools") == "1/5";
        },
        kDeadlineMs))
        << clients.both();
    // Each client reports its courseware when its own page loads: wait for both.
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            const QString shown = student.lastValue("courseware");
            return !shown.isEmpty() && shown != "none" &&
                   host.lastValue("courseware") == shown;
        },
        kDeadlineMs))
        << clients.both();
    // The host closes it through the share manager and confirms; both rooms
    // go back to video mode and the student's window paints the host's
    // picture again.
    host.process->WriteLine("share_close");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return student.lastValue("share_mode") == "1" &&
                   student.lines().count("paints " + hostUid) == 2 &&
                   host.lastValue("share_mode") == "1";
        },
        kDeadlineMs))
        << clients.both();
    EXPECT_TRUE(host.has("share_close_confirmed")) << host.report().toStdString();
    EXPECT_EQ(student.lastValue("sharing_tool"), "hidden") << student.report().toStdString();

    // No secret in what either wrote: standard output and error, and the
    // files of their homes (the settings file holds the secret by design).
    const QList<secrets_scan::Secret> secrets =
        secrets_scan::runSecrets(clients.services(), clients.settings());
    EXPECT_GE(secrets.size(), 6);
    QStringList found = secrets_scan::findIn(host.output(), secrets, "host output");
    found << secrets_scan::findIn(student.output(), secrets, "student output");
    // Each leaves while in the room, publishing, and must exit cleanly.
    clients.stop();
    stderrTap.stop();
    found << secrets_scan::findIn(stderrTap.text(), secrets, "standard error");
    found << secrets_scan::findInFiles(clients.root().path(), secrets,
                                       {clients.settings(), clients.root().filePath("tls")});
    EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
}

// Whether every shown seat page of the user shows `cells` cells over at
// least `coverPercent` of the page.
bool seatsShow(const demo_test::ScriptedUser& user, int cells, int coverPercent) {
    const QString pages = user.lastValue("seat_cells");
    if (pages.isEmpty())
        return false;
    for (const QString& page : pages.split(',')) {
        const int shown = page.section('/', 0, 0).toInt();
        const int covered = page.section(':', 1).toInt();
        if (shown != cells || covered < coverPercent)
            return false;
    }
    return true;
}

TEST(TwoClientsEndToEnd, TheGridsFollowAThirdMemberInAndOut) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return seatsShow(host, 2, 90) && seatsShow(student, 2, 90); }, kDeadlineMs))
        << clients.both();

    std::unique_ptr<demo_test::ScriptedUser> third = clients.startStudent("third", "Cid");
    ASSERT_TRUE(third->process->started()) << third->process->error();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return third->has("join 0"); }, kDeadlineMs))
        << third->report().toStdString();
    const QString thirdUid = third->value("user");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return seatsShow(host, 3, 70) && seatsShow(student, 3, 70) && seatsShow(*third, 3, 70);
        },
        kDeadlineMs))
        << clients.both() << "\nthird: " << third->report().toStdString();

    // The third quits in the room: both grids drop its cell with its leave,
    // no later, and the two left fill the page again (two cells side by
    // side; three take three quarters of a 2 x 2 grid).
    third->stop();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.has("member_leave " + thirdUid) && student.has("member_leave " + thirdUid);
        },
        kDeadlineMs))
        << clients.both();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return seatsShow(host, 2, 90) && seatsShow(student, 2, 90); }, kDeadlineMs))
        << clients.both();
    host.process->WriteLine("save third_left");
    clients.stop();
}

TEST(TwoClientsEndToEnd, AReconnectInWhichNothingChangedTellsNothing) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.has("paints " + clients.studentUid()) &&
                   student.has("paints " + clients.hostUid());
        },
        kDeadlineMs))
        << clients.both();
    // The real-time links break; both clients connect again.
    clients.services().Call(R"({"cmd": "relay.drop_links"})");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("room_event 3") && student.has("room_event 3"); }, kDeadlineMs))
        << clients.both();
    host.process->WriteLine("save reconnected");
    student.process->WriteLine("save reconnected");
    // Their windows saved after the reconnect: any notice of it came first.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return !host.lines().filter("_reconnected_").isEmpty() &&
                   !student.lines().filter("_reconnected_").isEmpty();
        },
        kDeadlineMs))
        << clients.both();
    // No notice of a share right that stayed as it was (by key, or by its
    // simplified-Chinese text where no key names it).
    for (const demo_test::ScriptedUser* user : {&host, &student}) {
        for (const QString& tip : user->values("room_tip"))
            EXPECT_FALSE(tip.contains("authori") || tip.contains(QString::fromUtf8("共享权限")))
                << user->report().toStdString();
    }
    clients.stop();
}

}  // namespace
