// A class through an outage, end to end on demo clients and the local
// services: services stopped for longer than their heartbeat time-out drop
// nobody, and a member the services dropped while its own link was down
// does not stay in a dead room: it attends again by itself, and while the
// services are down its failure page says so and it keeps the room window
// until they answer; a microphone the teacher switched for everyone before
// a reconnect stays as the services record it.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

#include <signal.h>

#include "fixtures/local_services_calls.h"
#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

using local_services::heldMembers;

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
// Past the services' time-out for a member not heard of (four heartbeat
// periods of 3 s).
constexpr int kStallMs = 15000;

// The microphone switch (SWITCH_OFF 1, SWITCH_ON 2) the services record for
// the member; 0 for a member they do not hold.
int heldMicrophone(kivo::testing::FakeService& services, const QString& roomId,
                   const QString& uid) {
    const QJsonObject room = local_services::heldRoom(services, roomId);
    for (const QJsonValue& member : room.value("members").toArray()) {
        const QJsonObject record = member.toObject();
        if (QString::number(record.value("uid").toVariant().toLongLong()) == uid)
            return record.value("mic").toInt();
    }
    return 0;
}

int count(const demo_test::ScriptedUser& user, const QString& line) {
    return user.count(line);
}

TEST(RoomOutageEndToEnd, ServicesStoppedPastTheirTimeOutDropNobody) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    std::unique_ptr<demo_test::ScriptedUser> third;
    ASSERT_NO_FATAL_FAILURE(clients.joinThird("Cid", &third));
    const QString thirdUid = third->value("user");
    const int logins = local_services::roomRequests(clients.services(), "/room/v2/login").size();

    clients.services().Call(R"({"cmd": "relay.drop_links"})");
    ASSERT_TRUE(local_services::stall(clients.services(), kStallMs));

    // Each is back in the room it was in: a line said after the outage
    // reaches the other two.
    const std::vector<demo_test::ScriptedUser*> members{&host, &student, third.get()};
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            for (demo_test::ScriptedUser* user : members) {
                if (!user->has("room_event 3"))
                    return false;
            }
            return true;
        },
        kDeadlineMs))
        << clients.both() << "\nthird: " << third->report().toStdString();
    host.process->WriteLine("chat after the break");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return student.lastValue("chat_lines").contains("after the break") &&
                   third->lastValue("chat_lines").contains("after the break");
        },
        kDeadlineMs))
        << clients.both() << "\nthird: " << third->report().toStdString();
    QStringList held = heldMembers(clients.services(), clients.roomId());
    held.sort();
    QStringList all{clients.hostUid(), clients.studentUid(), thirdUid};
    all.sort();
    EXPECT_EQ(held, all);
    // Nobody left, was told of a leave or had to attend again.
    EXPECT_EQ(local_services::roomRequests(clients.services(), "/room/v2/login").size(), logins);
    for (const demo_test::ScriptedUser* user : members) {
        EXPECT_TRUE(user->values("join_mask_failure").isEmpty()) << user->report().toStdString();
        for (const QString& uid : all)
            EXPECT_EQ(count(*user, "member_leave " + uid), 0) << user->report().toStdString();
    }
    third->stop();
    clients.stop();
}

// The teacher mutes or unmutes everyone, then both links break and come
// back: after the reconnect the student's own switch, and its row in the
// teacher's list, show what the services recorded for it, not what the
// student had before the teacher's switch.
TEST(RoomOutageEndToEnd, AMicrophoneTheTeacherSwitchedForEveryoneStaysSoAfterAReconnect) {
    const struct {
        const char* label;
        bool studentMutesItselfFirst;
        const char* teacherSwitch;
        const char* after;  // own_mic and member_mic value: "0" off, "1" on
    } cases[] = {
        {"muted by the teacher", false, "mute_all", "0"},
        {"unmuted by the teacher after muting itself", true, "unmute_all", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        demo_test::TwoClients clients;
        ASSERT_NO_FATAL_FAILURE(clients.join());
        demo_test::ScriptedUser& host = clients.host();
        demo_test::ScriptedUser& student = clients.student();
        const QString row = "member_mic " + clients.studentUid() + " ";
        host.process->WriteLine("members");
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return student.lastValue("own_mic") == "1" && host.has(row + "1"); },
            kDeadlineMs))
            << clients.both();
        if (c.studentMutesItselfFirst) {
            student.process->WriteLine("mic_click");
            ASSERT_TRUE(kivo_testing::waitUntil(
                [&] {
                    return student.lastValue("own_mic") == "0" &&
                           heldMicrophone(clients.services(), clients.roomId(),
                                          clients.studentUid()) == 1;
                },
                kDeadlineMs))
                << clients.both();
        }
        host.process->WriteLine(c.teacherSwitch);
        const int held = QString(c.after) == "1" ? 2 : 1;
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] {
                return student.lastValue("own_mic") == c.after &&
                       heldMicrophone(clients.services(), clients.roomId(),
                                      clients.studentUid()) == held;
            },
            kDeadlineMs))
            << clients.both();

        const int reconnects = count(student, "room_event 3");
        const int hostReconnects = count(host, "room_event 3");
        clients.services().Call(R"({"cmd": "relay.drop_links"})");
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] {
                return count(student, "room_event 3") > reconnects &&
                       count(host, "room_event 3") > hostReconnects;
            },
            kDeadlineMs))
            << clients.both();
        // Each re-reads its members on the reconnect before the line said
        // after it comes back to the sayer.
        student.process->WriteLine("chat back after the break");
        host.process->WriteLine("chat host back too");
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] {
                return student.lastValue("chat_lines").contains("host back too") &&
                       host.lastValue("chat_lines").contains("back after the break");
            },
            kDeadlineMs))
            << clients.both();
        EXPECT_EQ(student.lastValue("own_mic").toStdString(), c.after)
            << student.report().toStdString();
        // The reconnect closed the teacher's list: opened again, its rows are
        // read before its picture is saved.
        if (host.lastValue("member_panel") != "1")
            host.process->WriteLine("members");
        host.process->WriteLine("save_member_list after_reconnect");
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return !host.lines().filter("member_list_after_reconnect").isEmpty(); },
            kDeadlineMs))
            << host.report().toStdString();
        EXPECT_EQ(host.values("member_mic").filter(clients.studentUid() + " ").last().toStdString(),
                  (clients.studentUid() + " " + c.after).toStdString())
            << host.report().toStdString();
        EXPECT_EQ(heldMicrophone(clients.services(), clients.roomId(), clients.studentUid()),
                  held);
        clients.stop();
    }
}

// Host and student in a class; then the student's machine stops, its link
// breaks meanwhile, and the services drop it once it was silent past their
// time-out; the host sees it go.
class RoomLostEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(clients.join());
        ASSERT_TRUE(clients.waitPaintingEachOther()) << clients.both();
        demo_test::ScriptedUser& student = clients.student();
        ASSERT_EQ(kill(student.process->pid(), SIGSTOP), 0);
        clients.services().Call(R"({"cmd": "relay.drop_links"})");
        const bool dropped = kivo_testing::waitUntil(
            [&] {
                return !heldMembers(clients.services(), clients.roomId())
                            .contains(clients.studentUid()) &&
                       clients.host().has("member_leave " + clients.studentUid());
            },
            kDeadlineMs + kStallMs);
        if (!dropped)
            kill(student.process->pid(), SIGCONT);
        ASSERT_TRUE(dropped) << clients.both();
    }
    void TearDown() override { clients.stop(); }

    demo_test::TwoClients clients;
};

// The student runs again, finds the room lost and attends again at once:
// no failure page, no press, and no word of the network.
TEST_F(RoomLostEndToEnd, AMemberDroppedWhileItsLinkWasDownComesBackByItself) {
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    ASSERT_EQ(kill(student.process->pid(), SIGCONT), 0);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return count(host, "member_join " + clients.studentUid()) == 2 &&
                   count(student, "join 0") == 2 && student.lastValue("join_mask") == "hidden";
        },
        kDeadlineMs))
        << clients.both();
    EXPECT_TRUE(heldMembers(clients.services(), clients.roomId()).contains(clients.studentUid()));
    student.process->WriteLine("chat back again");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("chat_lines").contains("back again"); }, kDeadlineMs))
        << clients.both();
    EXPECT_TRUE(student.values("join_mask_failure").isEmpty()) << student.report().toStdString();
    for (const QString& notice : student.values("reconnect_notice"))
        EXPECT_FALSE(notice.contains(QString::fromUtf8("网络"))) << notice.toStdString();
}

// The services stop before the student runs again: its room is lost with
// them. The failure page says that the class's services cannot be reached;
// a retry while they are down says it again and leaves the room window as
// it is, no dialog, no join window. Once they answer, the student is back
// by itself and the host lists it.
TEST_F(RoomLostEndToEnd, ARetryWhileTheServicesAreDownKeepsTheRoomUntilTheyAnswer) {
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    ASSERT_EQ(kill(clients.services().pid(), SIGSTOP), 0);
    ASSERT_EQ(kill(student.process->pid(), SIGCONT), 0);
    const QString unreachable = QString::fromUtf8("无法连接课堂服务，正在自动重试。立即重试");
    const bool told = kivo_testing::waitUntil(
        [&] { return student.value("join_mask_failure") == unreachable; }, 2 * kDeadlineMs);
    student.process->WriteLine("join_mask_retry");
    const bool toldAgain = told && kivo_testing::waitUntil(
        [&] {
            return student.has("join_mask_clicked") &&
                   student.values("join_mask_failure").count(unreachable) >= 2;
        },
        2 * kDeadlineMs);
    ASSERT_EQ(kill(clients.services().pid(), SIGCONT), 0);
    ASSERT_TRUE(told && toldAgain) << student.report().toStdString();
    EXPECT_EQ(student.lastValue("room_window"), "1") << student.report().toStdString();
    EXPECT_TRUE(student.values("message_dialog").isEmpty()) << student.report().toStdString();
    EXPECT_EQ(count(student, "join 0"), 1) << student.report().toStdString();

    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return count(student, "join 0") == 2 && student.lastValue("join_mask") == "hidden" &&
                   host.lastMemberLine(clients.studentUid()) ==
                       "member_join " + clients.studentUid() &&
                   heldMembers(clients.services(), clients.roomId())
                       .contains(clients.studentUid());
        },
        kDeadlineMs))
        << clients.both();
}

}  // namespace
