// A class through stalls, end to end on demo clients and the local
// services: a student whose own client stalled until the services dropped
// it comes back into the class the teacher had locked meanwhile, and with
// its camera and microphone as it left them; after a stall of the services
// past their time-out every window shows the class as it is, its shared
// document, its cameras and its members, and says the link is back.
#include <gtest/gtest.h>

#include <signal.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/class_files.h"
#include "fixtures/local_services_calls.h"
#include "fixtures/own_stall.h"
#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

using demo_test::writeDeck;
using demo_test::captionCounts;

using local_services::heldMembers;

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
// The services' "on" and "off" of a switch.
constexpr int kSwitchOn = 2;
constexpr int kSwitchOff = 1;
// Past the services' time-out for a silent member (12 s) and, the test
// waits for it too, the clients' own for the room.
constexpr int kLongStallMs = 40000;
// Within the clients' time-out: their links break and come back.
constexpr int kShortStallMs = 8000;

// The teacher locks the class from its member list.
void lockTheClass(demo_test::TwoClients& clients) {
    demo_test::ScriptedUser& host = clients.host();
    host.process->WriteLine("members");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("lock_button") == "lock"; },
                                        kDeadlineMs))
        << host.report().toStdString();
    host.process->WriteLine("lock");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.lastValue("lock_button") == "unlock" &&
                   local_services::heldRoom(clients.services(), clients.roomId())
                           .value("locked")
                           .toInt() == kSwitchOn;
        },
        kDeadlineMs))
        << host.report().toStdString();
}

// The student's own client stops until the services dropped it.
void stallTheStudentUntilDropped(demo_test::TwoClients& clients) {
    demo_test::stallUntilDropped(clients, clients.student(), clients.studentUid(), clients.host());
}

// The student's own client stops (a closed lid, a debugger) in a class the
// teacher locked, and runs again once the services dropped it and the
// teacher saw it go. The lock keeps newcomers out, and the student is none:
// it attends again by itself and is back in the class, listed by the
// teacher, with no failure page and no refusal; the class stays locked.
TEST(RoomStallEndToEnd, AStudentBackFromAStallOfItsOwnComesBackIntoTheLockedClass) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const QString uid = clients.studentUid();
    ASSERT_NO_FATAL_FAILURE(lockTheClass(clients));

    ASSERT_NO_FATAL_FAILURE(stallTheStudentUntilDropped(clients));

    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return student.count("join 0") == 2 && student.lastValue("join_mask") == "hidden" &&
                   host.lastMemberLine(uid) == "member_join " + uid &&
                   heldMembers(clients.services(), clients.roomId()).contains(uid);
        },
        kDeadlineMs))
        << clients.both();
    EXPECT_EQ(student.lastValue("room_window"), "1") << student.report().toStdString();
    EXPECT_TRUE(student.values("join_mask_failure").isEmpty()) << student.report().toStdString();
    EXPECT_TRUE(student.values("tip").isEmpty()) << student.report().toStdString();
    EXPECT_EQ(host.lastValue("lock_button"), "unlock") << host.report().toStdString();
    clients.stop();
}

// A switch of the student's as a person sees it: the driver's line of its
// own tool bar's button, the teacher's member list row, the services' key.
struct Switch {
    const char* own;
    const char* row;
    const char* held;
};
const Switch kCamera{"own_camera", "member_camera ", "camera"};
const Switch kMicrophone{"own_mic", "member_mic ", "mic"};

// Whether the student's own tool bar, the teacher's list and the services
// all have the switch `on`.
bool studentHas(demo_test::TwoClients& clients, const Switch& device, bool on) {
    const QString uid = clients.studentUid();
    int held = 0;
    const QJsonObject room = local_services::heldRoom(clients.services(), clients.roomId());
    for (const QJsonValue& member : room.value("members").toArray()) {
        if (member.toObject().value("uid").toVariant().toString() == uid)
            held = member.toObject().value(device.held).toInt();
    }
    const QString shown = on ? "1" : "0";
    return held == (on ? kSwitchOn : kSwitchOff) &&
           clients.student().lastValue(device.own) == shown &&
           clients.host().lastValue(device.row + uid) == shown;
}

// The uids whose generated pictures the user's windows show now.
QStringList picturesNow(demo_test::ScriptedUser& user) {
    const int asked = user.values("pictures_now").size();
    user.process->WriteLine("tiles_now");
    if (!kivo_testing::waitUntil([&] { return user.values("pictures_now").size() > asked; },
                                 kDeadlineMs))
        return {QStringLiteral("no answer")};
    return user.lastValue("pictures_now").section(' ', 0, 0).split(',');
}

// The student turns its camera off on its tool bar, as a person does, and
// its own client stalls until the services dropped it. Back in the class by
// itself, its camera is still off and its microphone on: on its tool bar
// and its own tile, in the teacher's list and on the teacher's screen, and
// on the services. Then it turns the microphone off and the camera on, and
// stalls again: back, the microphone is off and the camera on, and no
// notice says it was switched on.
TEST(RoomStallEndToEnd, AStudentBackFromAStallOfItsOwnHasItsCameraAndMicrophoneAsItLeftThem) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const QString uid = clients.studentUid();
    const auto backInTheClass = [&](int joins) {
        return student.count("join 0") == joins && student.lastValue("join_mask") == "hidden" &&
               host.lastMemberLine(uid) == "member_join " + uid;
    };
    host.process->WriteLine("members");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return studentHas(clients, kCamera, true) && studentHas(clients, kMicrophone, true);
        },
        kDeadlineMs))
        << clients.both();
    student.process->WriteLine("camera_click");
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return studentHas(clients, kCamera, false); }, kDeadlineMs))
        << clients.both();

    ASSERT_NO_FATAL_FAILURE(stallTheStudentUntilDropped(clients));
    // The services hold the microphone on only once the return opened it,
    // after whatever it did with the camera.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return backInTheClass(2) && studentHas(clients, kMicrophone, true); }, kDeadlineMs))
        << clients.both();
    // The teacher's list hears of the microphone going off after any switch
    // of the return.
    student.process->WriteLine("mic_click");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return studentHas(clients, kMicrophone, false); },
                                        kDeadlineMs))
        << clients.both();
    EXPECT_TRUE(studentHas(clients, kCamera, false)) << clients.both();
    EXPECT_FALSE(picturesNow(student).contains(uid)) << student.report().toStdString();
    EXPECT_FALSE(picturesNow(host).contains(uid)) << host.report().toStdString();

    const QString cameraOn = "room_notice_shown " + QString::fromUtf8("已开启摄像头");
    const int click = student.lines().size();
    student.process->WriteLine("camera_click");
    // Its own switch is told before the stall.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return studentHas(clients, kCamera, true) &&
                   student.lines().mid(click).contains(cameraOn);
        },
        kDeadlineMs))
        << clients.both();
    const int back = student.lines().size();
    ASSERT_NO_FATAL_FAILURE(stallTheStudentUntilDropped(clients));
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return backInTheClass(3) && studentHas(clients, kCamera, true); }, kDeadlineMs))
        << clients.both();
    // Its camera going off again comes after whatever the return switched.
    student.process->WriteLine("camera_click");
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return studentHas(clients, kCamera, false); }, kDeadlineMs))
        << clients.both();
    EXPECT_TRUE(studentHas(clients, kMicrophone, false)) << clients.both();
    EXPECT_FALSE(student.lines().mid(back).contains(cameraOn)) << student.report().toStdString();
    clients.stop();
}

// The notice that the link is back (the clients' own language, zh_CN).
const char kLinkBack[] = "网络已重新连接";

struct Stall {
    const char* name;
    int students;
    int milliseconds;
    // Past the services' and the clients' time-outs: each client gave the
    // room up and attends it again.
    bool attendedAgain;
};

void PrintTo(const Stall& stall, std::ostream* out) {
    *out << stall.name;
}

class ServicesStallEndToEnd : public ::testing::TestWithParam<Stall> {};

// The teacher shares a PDF, every camera on, to one student or two; then
// the services stall, for a short break or for 40 s, long past every
// time-out. Once they answer again, every window is back in the class as
// it is: each student's shows the teacher's document and its moving picture
// again, and its member list counts every member; each member is told once
// that its link is back.
TEST_P(ServicesStallEndToEnd,
       AfterAStallOfTheServicesEveryWindowShowsTheClassAsItIsAndSaysItIsBack) {
    const Stall stall = GetParam();
    QTemporaryDir folder;
    const QString deck = writeDeck(folder);
    ASSERT_FALSE(deck.isEmpty());
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    std::unique_ptr<demo_test::ScriptedUser> third;
    std::vector<demo_test::ScriptedUser*> students{&clients.student()};
    if (stall.students == 2) {
        ASSERT_NO_FATAL_FAILURE(clients.joinThird("Cid", &third));
        students.push_back(third.get());
    }
    std::vector<demo_test::ScriptedUser*> members{&host};
    members.insert(members.end(), students.begin(), students.end());
    const int everyone = static_cast<int>(members.size());
    const auto all = [&] {
        std::string text = clients.both();
        if (third)
            text += "\nthird: " + third->report().toStdString();
        return text;
    };
    const QString hostUid = clients.hostUid();
    ASSERT_TRUE(clients.waitPaintingEachOther()) << all();
    host.process->WriteLine("cloud_disk_upload " + deck.toStdString());
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            for (const demo_test::ScriptedUser* user : members) {
                if (user->lastValue("document_colour") != "green" ||
                    user->lastValue("share_mode") != "2")
                    return false;
            }
            return true;
        },
        2 * kDeadlineMs))
        << all();
    for (demo_test::ScriptedUser* student : students)
        student->process->WriteLine("members");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            for (const demo_test::ScriptedUser* student : students) {
                if (!student->has("paints " + hostUid) || !captionCounts(*student, everyone))
                    return false;
            }
            return true;
        },
        kDeadlineMs))
        << "before the stall: " << all();
    std::vector<int> from;
    for (const demo_test::ScriptedUser* user : members)
        from.push_back(user->lines().size());

    // A long stall lasts until every client gave the room up too, however
    // late a loaded machine lets it see so.
    ASSERT_EQ(kill(clients.services().pid(), SIGSTOP), 0);
    QElapsedTimer clock;
    clock.start();
    const bool stalled = kivo_testing::waitUntil(
        [&] {
            if (clock.elapsed() < stall.milliseconds)
                return false;
            for (std::size_t i = 0; i < members.size() && stall.attendedAgain; ++i) {
                const QRegularExpression failure(QStringLiteral("join_mask_failure .*"));
                if (members[i]->lines().indexOf(failure, from[i]) < 0)
                    return false;
            }
            return true;
        },
        stall.milliseconds + 2 * kDeadlineMs);
    ASSERT_EQ(kill(clients.services().pid(), SIGCONT), 0);
    ASSERT_TRUE(stalled) << all();

    const QString linkBack = QString::fromUtf8(kLinkBack);
    const int joins = stall.attendedAgain ? 2 : 1;
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            if (heldMembers(clients.services(), clients.roomId()).size() != everyone)
                return false;
            for (std::size_t i = 0; i < members.size(); ++i) {
                const demo_test::ScriptedUser& user = *members[i];
                if (user.count("join 0") != joins || user.lastValue("join_mask") != "hidden" ||
                    !user.lines().mid(from[i]).contains("room_tip " + linkBack))
                    return false;
            }
            return true;
        },
        2 * kDeadlineMs))
        << all();
    for (demo_test::ScriptedUser* student : students) {
        student->process->WriteLine("watch_again");
        student->process->WriteLine("members");
    }
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            for (std::size_t i = 1; i < members.size(); ++i) {
                const demo_test::ScriptedUser& student = *members[i];
                if (student.lines().mid(from[i]).count("paints " + hostUid) < 1 ||
                    student.lastValue("document_colour") != "green" ||
                    student.lastValue("share_mode") != "2" || !captionCounts(student, everyone))
                    return false;
            }
            return true;
        },
        kDeadlineMs))
        << all();
    // Told once: a line said now comes after whatever the return brought.
    host.process->WriteLine("chat settled");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            for (const demo_test::ScriptedUser* student : students) {
                if (!student->lastValue("chat_lines").contains("settled"))
                    return false;
            }
            return true;
        },
        kDeadlineMs))
        << all();
    for (std::size_t i = 0; i < members.size(); ++i)
        EXPECT_EQ(members[i]->lines().mid(from[i]).count("room_tip " + linkBack), 1)
            << members[i]->report().toStdString();
    if (third)
        third->stop();
    clients.stop();
}

INSTANTIATE_TEST_SUITE_P(Stalls,
                         ServicesStallEndToEnd,
                         ::testing::Values(Stall{"long_one_student", 1, kLongStallMs, true},
                                           Stall{"long_two_students", 2, kLongStallMs, true},
                                           Stall{"short_one_student", 1, kShortStallMs, false}),
                         [](const ::testing::TestParamInfo<Stall>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
