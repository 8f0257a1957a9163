// What a reconnect leaves behind, end to end on demo clients and the local
// services: the member list the teacher had open stays open, in the room
// window and over a screen share, its button in step with it, and a member
// who leaves the moment it is back leaves the services' room for good.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <ostream>
#include <string>
#include <vector>

#include "fixtures/local_services_calls.h"
#include "fixtures/class_kinds.h"
#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
// The services stopped for a while, as an outage of theirs.
constexpr int kStallMs = 8000;

int count(const demo_test::ScriptedUser& user, const QString& line) {
    return user.lines().count(line);
}

// Both links break and come back; returns once the user is in again.
void breakTheLinks(demo_test::TwoClients& clients, demo_test::ScriptedUser& user) {
    const int reconnects = count(user, "room_event 3");
    clients.services().Call(R"({"cmd": "relay.drop_links"})");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return count(user, "room_event 3") > reconnects; },
                                        kDeadlineMs))
        << clients.both();
}

// The member list open before a break is open after it, its button checked:
// the list shows till the button's press, which closes it.
void expectTheListKeptAndItsButtonInStep(demo_test::TwoClients& clients) {
    demo_test::ScriptedUser& host = clients.host();
    host.process->WriteLine("member_press");
    int pressed = -1;
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            pressed = host.lines().indexOf(QRegularExpression("member_pressed .*"));
            return pressed >= 0;
        },
        kDeadlineMs))
        << clients.both();
    const QStringList lines = host.lines();
    EXPECT_EQ(lines.at(pressed).toStdString(), "member_pressed 1")
        << "the member button after the break; " << clients.both();
    const QStringList before = lines.mid(0, pressed).filter(QRegularExpression("^member_panel "));
    EXPECT_EQ(before.value(before.size() - 1).toStdString(), "member_panel 1")
        << "the list before its button's press; " << clients.both();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lines().mid(pressed).contains("member_panel 0"); }, kDeadlineMs))
        << clients.both();
}

// The member list the floating bar opened stays open through a break, and
// the bar's member button says so; it opens again from the bar after.
TEST(ReconnectWhileSharingEndToEnd, TheMemberListOpenBeforeABreakIsOpenAfterAndOnePressClosesIt) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    host.process->WriteLine("share_screen");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("screen_sharing") == "1"; },
                                        kDeadlineMs))
        << clients.both();
    host.process->WriteLine("members");
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return host.lastValue("member_panel") == "1"; }, kDeadlineMs))
        << clients.both();

    ASSERT_NO_FATAL_FAILURE(breakTheLinks(clients, host));
    ASSERT_EQ(host.lastValue("screen_sharing"), "1") << clients.both();
    ASSERT_NO_FATAL_FAILURE(expectTheListKeptAndItsButtonInStep(clients));

    host.process->WriteLine("member_press");
    EXPECT_TRUE(
        kivo_testing::waitUntil([&] { return host.lastValue("member_panel") == "1"; }, kDeadlineMs))
        << clients.both();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("member_row " + clients.studentUid()); }, kDeadlineMs))
        << clients.both();
    clients.stop();
}

using demo_test::ClassKind;

class RoomReconnectMemberListEndToEnd : public ::testing::TestWithParam<ClassKind> {};

// The teacher's member list in the room window outlives a stall of the
// services and the reconnect after it, in both kinds of class.
TEST_P(RoomReconnectMemberListEndToEnd, TheMemberListOpenBeforeAStallIsOpenAfterIt) {
    demo_test::TwoClients clients({}, {}, GetParam().hostArgs);
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    if (GetParam().begins) {
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("started"); }, kDeadlineMs))
            << clients.both();
    }
    host.process->WriteLine("members");
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return host.lastValue("member_panel") == "1"; }, kDeadlineMs))
        << clients.both();

    const int reconnects = count(host, "room_event 3");
    clients.services().Call(R"({"cmd": "relay.drop_links"})");
    ASSERT_TRUE(local_services::stall(clients.services(), kStallMs));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return count(host, "room_event 3") > reconnects; },
                                        kDeadlineMs))
        << clients.both();
    expectTheListKeptAndItsButtonInStep(clients);
    clients.stop();
}

INSTANTIATE_TEST_SUITE_P(Classes, RoomReconnectMemberListEndToEnd,
                         demo_test::memberListClassKinds(), demo_test::classKindName);

// A break and its reconnect during the teacher's whiteboard share open no
// window of their own: each client shows the windows it showed before.
TEST(ReconnectWhileSharingEndToEnd, AReconnectDuringAWhiteboardShareOpensNoWindow) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    host.process->WriteLine("share_whiteboard");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("share_mode 2") && student.lastValue("share_mode") == "2"; },
        kDeadlineMs))
        << clients.both();
    const auto shownWindows = [&](demo_test::ScriptedUser& user) {
        const int asked = user.lines().count();
        user.process->WriteLine("windows");
        QString shown;
        kivo_testing::waitUntil(
            [&] {
                const QStringList lines = user.lines().mid(asked);
                for (const QString& line : lines) {
                    if (line.startsWith("windows"))
                        shown = line;
                }
                return !shown.isEmpty();
            },
            kDeadlineMs);
        return shown;
    };
    const QString hostBefore = shownWindows(host);
    const QString studentBefore = shownWindows(student);

    ASSERT_NO_FATAL_FAILURE(breakTheLinks(clients, host));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return count(student, "room_event 3") > 0; },
                                        kDeadlineMs))
        << clients.both();
    // The reconnect's work is done once a line said after it comes round.
    host.process->WriteLine("chat back after the break");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("chat_lines").contains("back after the break"); }, kDeadlineMs))
        << clients.both();
    EXPECT_EQ(shownWindows(host).toStdString(), hostBefore.toStdString()) << clients.both();
    EXPECT_EQ(shownWindows(student).toStdString(), studentBefore.toStdString()) << clients.both();
    clients.stop();
}

// The student presses quit and leave at once as its room comes back: the
// quit reaches the services, which let it go then, not at a heartbeat's
// time-out, and the student is told of a clean leave.
TEST(LeaveAfterReconnectEndToEnd, ALeaveTheMomentTheRoomIsBackReachesTheServices) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& student = clients.student();
    const int quits = local_services::roomRequests(clients.services(), "/room/v2/quit").size();

    const int reconnects = count(student, "room_event 3");
    clients.services().Call(R"({"cmd": "relay.drop_links"})");
    ASSERT_TRUE(local_services::stall(clients.services(), kStallMs));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return count(student, "room_event 3") > reconnects; },
                                        kDeadlineMs))
        << clients.both();
    student.process->WriteLine("leave");
    student.process->WriteLine("confirm");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return student.has("confirmed"); }, kDeadlineMs))
        << clients.both();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return local_services::roomRequests(clients.services(), "/room/v2/quit").size() > quits;
        },
        kDeadlineMs))
        << clients.both();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return !local_services::heldMembers(clients.services(), clients.roomId())
                        .contains(clients.studentUid());
        },
        kDeadlineMs))
        << clients.both();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return clients.host().has("member_leave " + clients.studentUid()); }, kDeadlineMs))
        << clients.both();
    // The host may hear of the leave before the student's own answer comes.
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return !student.lastValue("leave").isEmpty(); },
                                        kDeadlineMs))
        << clients.both();
    EXPECT_EQ(student.lastValue("leave"), "0") << clients.both();
    clients.stop();
}

}  // namespace
