// A class through an outage, end to end on demo clients and the local
// services: services stopped for longer than their heartbeat time-out drop
// nobody, and a member the services dropped while its own link was down
// does not stay in a dead room: the join mask says so and its retry brings
// the member back; a microphone the teacher switched for everyone before a
// reconnect stays as the services record it.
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
    const QJsonArray rooms =
        local_services::call(services, QJsonObject{{"cmd", "room.rooms"}}).value("rooms").toArray();
    for (const QJsonValue& room : rooms) {
        if (room.toObject().value("room_id").toString() != roomId)
            continue;
        for (const QJsonValue& member : room.toObject().value("members").toArray()) {
            const QJsonObject record = member.toObject();
            if (QString::number(record.value("uid").toVariant().toLongLong()) == uid)
                return record.value("mic").toInt();
        }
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
// time-out. The student runs again and is told that the room is lost.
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
                            .contains(clients.studentUid());
            },
            kDeadlineMs + kStallMs);
        ASSERT_EQ(kill(student.process->pid(), SIGCONT), 0);
        ASSERT_TRUE(dropped) << clients.both();
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return clients.host().has("member_leave " + clients.studentUid()); },
            kDeadlineMs))
            << clients.both();
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return !student.value("join_mask_failure").isEmpty(); }, kDeadlineMs))
            << student.report().toStdString();
    }
    void TearDown() override { clients.stop(); }

    demo_test::TwoClients clients;
};

TEST_F(RoomLostEndToEnd, AMemberDroppedWhileItsLinkWasDownIsToldAndItsRetryBringsItBack) {
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    student.process->WriteLine("join_mask_retry");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return count(host, "member_join " + clients.studentUid()) == 2 &&
                   student.lastValue("join_mask") == "hidden";
        },
        kDeadlineMs))
        << clients.both();
    EXPECT_TRUE(heldMembers(clients.services(), clients.roomId()).contains(clients.studentUid()));
    student.process->WriteLine("chat back again");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("chat_lines").contains("back again"); }, kDeadlineMs))
        << clients.both();
    student.process->WriteLine("save back");
}

TEST_F(RoomLostEndToEnd, ARetryWhileTheServicesAreDownSaysSoCentredAndLeavesNoFrozenRoom) {
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    // The services stop; the student retries, and the attend gets no answer.
    ASSERT_EQ(kill(clients.services().pid(), SIGSTOP), 0);
    student.process->WriteLine("join_mask_retry");
    const QString unreachable = QStringLiteral("tip room_join_network_failed");
    const bool told = kivo_testing::waitUntil(
        [&] { return student.has(unreachable); }, 2 * kDeadlineMs);
    student.process->WriteLine("save retried");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return !student.lines().filter("_retried_").isEmpty(); }, kDeadlineMs));
    ASSERT_EQ(kill(clients.services().pid(), SIGCONT), 0);
    ASSERT_TRUE(told) << student.report().toStdString();
    // Said as a sentence in the middle of the window that shows; no room
    // window is left behind, and no dialog with a code.
    EXPECT_EQ(student.lastValue("room_window"), "0") << student.report().toStdString();
    EXPECT_TRUE(student.values("message_dialog").isEmpty()) << student.report().toStdString();
    const QStringList tips = student.values("tip_centred");
    ASSERT_FALSE(tips.isEmpty());
    EXPECT_EQ(tips.last(), QString::fromUtf8("1 无法连接网络，请稍后再试"));

    // Nothing of the lost room is in the way of joining again: the student
    // is in, and the host lists it. The attend the student gave up on still
    // reaches the services as they resume, with the quit the student sent
    // on giving up; so the host may see it come and go once more before
    // the join, and only its last word on the student counts.
    student.process->WriteLine("rejoin");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return count(student, "join 0") == 2 &&
                   host.lastMemberLine(clients.studentUid()) ==
                       "member_join " + clients.studentUid() &&
                   heldMembers(clients.services(), clients.roomId())
                       .contains(clients.studentUid());
        },
        kDeadlineMs))
        << clients.both();
}

}  // namespace
