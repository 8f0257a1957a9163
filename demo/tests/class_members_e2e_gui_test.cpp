// A class's members as the other windows show them, end to end on demo
// clients against the local services: the teacher's name (its account's, or
// the one typed in the join window) in every member list, a student that
// ends without leaving (killed) going from the others' rooms once its
// heartbeats stop, as a leave does, and a student who came just before the
// teacher muted everyone.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <signal.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

struct NameCase {
    const char* label;
    std::vector<std::string> hostArgs;
    const char* shown;
};

// The name both member lists show for the teacher.
TEST(ClassMembersEndToEnd, TheTeacherGoesByAReadableNameInEveryMemberList) {
    const NameCase cases[] = {
        {"the account's", {}, "Teacher"},
        {"typed in the join window", {"1", "name:Ann Lee"}, "Ann Lee"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.label);
        demo_test::TwoClients clients({}, {}, c.hostArgs);
        ASSERT_NO_FATAL_FAILURE(clients.join());
        demo_test::ScriptedUser& host = clients.host();
        demo_test::ScriptedUser& student = clients.student();
        host.process->WriteLine("members");
        student.process->WriteLine("members");
        const QString line = "member_name " + clients.hostUid() + ' ' + QString::fromUtf8(c.shown);
        EXPECT_TRUE(kivo_testing::waitUntil(
            [&] { return host.has(line) && student.has(line); }, kDeadlineMs))
            << clients.both();
        // Never the account number, on any row.
        for (const demo_test::ScriptedUser* user : {&host, &student})
            EXPECT_FALSE(user->has("member_name " + clients.hostUid() + ' ' + clients.hostUid()))
                << user->report().toStdString();
        clients.stop();
    }
}

// Muting everyone reloads the attendees: a student who joined the moment
// before, not yet heard of by the teacher, must still reach its list.
TEST(ClassMembersEndToEnd, AStudentWhoCameJustBeforeTheTeacherMutedEveryoneIsInTheTeachersList) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    host.process->WriteLine("members");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("member_row " + clients.studentUid()); }, kDeadlineMs))
        << host.report().toStdString();

    std::unique_ptr<demo_test::ScriptedUser> late = clients.startStudent("late", "Cy");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return late->has("join 0"); }, kDeadlineMs))
        << late->report().toStdString();
    host.process->WriteLine("mute_all");
    const QString lateUid = late->value("user");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("mute_all_confirmed") && host.has("member_join " + lateUid); },
        kDeadlineMs))
        << host.report().toStdString();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("member_row " + lateUid); }, kDeadlineMs))
        << host.report().toStdString();
    late->stop();
    clients.stop();
}

// A client killed in the room (or crashed, or its machine off) sends no
// quit: the services drop it once its heartbeats stopped for their time-out.
TEST(ClassMembersEndToEnd, AStudentKilledInTheRoomLeavesTheTeachersRoomOnceItsHeartbeatsStop) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    host.process->WriteLine("members");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("member_row " + clients.studentUid()); }, kDeadlineMs))
        << host.report().toStdString();
    const QString twoMembers = host.lastValue("member_caption");

    ASSERT_EQ(kill(student.process->pid(), SIGKILL), 0);
    student.process->Stop();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("member_leave " + clients.studentUid()); }, kDeadlineMs))
        << host.report().toStdString();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            const QString caption = host.lastValue("member_caption");
            return !caption.isEmpty() && caption != twoMembers;
        },
        kDeadlineMs))
        << host.report().toStdString();
    EXPECT_TRUE(host.lastValue("member_caption").contains('1')) << host.report().toStdString();
    clients.stop();
}

// Clicks the hover bar's microphone button on the student's row in the
// host's member list; what the button offered ("" past the deadline).
QString clickMicrophone(demo_test::ScriptedUser& host, const QString& studentUid) {
    const int before = host.values("member_button_clicked").size();
    host.process->WriteLine(
        ("member_button " + studentUid + " hover_view_microphone_btn").toStdString());
    if (!kivo_testing::waitUntil(
            [&] { return host.values("member_button_clicked").size() > before; }, kDeadlineMs))
        return QString();
    return host.lastValue("member_button_clicked");
}

// An unmute and a mute a moment apart came between two of the student's
// heartbeats: the student was told of neither and kept its microphone.
TEST(ClassMembersEndToEnd, EveryMicrophoneChangeOfTheTeachersReachesTheStudentWhichFollowsIt) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const QString uid = clients.studentUid();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return student.lastValue("own_mic") == "1"; },
                                        kDeadlineMs))
        << student.report().toStdString();
    host.process->WriteLine("members");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("member_mic " + uid) == "1"; }, kDeadlineMs))
        << host.report().toStdString();

    // A mute first, which the student follows.
    EXPECT_FALSE(clickMicrophone(host, uid).isEmpty()) << host.report().toStdString();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.lastValue("member_mic " + uid) == "0" &&
                   student.lastValue("own_mic") == "0";
        },
        kDeadlineMs))
        << clients.both();
    const int mutedAt = student.values("own_mic").size();

    // Then an unmute and, as soon as the row offers it, a mute again.
    const QString unmute = clickMicrophone(host, uid);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("member_mic " + uid) == "1"; }, kDeadlineMs))
        << host.report().toStdString();
    const QString mute = clickMicrophone(host, uid);
    EXPECT_NE(unmute, mute) << host.report().toStdString();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return student.values("own_mic").mid(mutedAt) == QStringList({"1", "0"}); },
        kDeadlineMs))
        << student.report().toStdString();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("member_mic " + uid) == "0"; }, kDeadlineMs))
        << host.report().toStdString();
    clients.stop();
}

}  // namespace
