// A student who joins a large class before its teacher starts it, end to end
// on two demo clients and the local services: the waiting view says only
// that the class has not begun (the class was scheduled to start now, so
// there is nothing to count down), entering shows no tooltip of the stage
// rules until the student works the microphone, and nothing offers leaving
// the stage; once the teacher starts the class and brings the student on
// stage, the student's own tile offers it. The student's window is saved
// (e2e/student_<step>_...png) in the language of KIVO_E2E_LANGUAGE (zh_CN
// when unset).
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

std::vector<std::string> languageEnvironment() {
    const QString language = qEnvironmentVariable("KIVO_E2E_LANGUAGE", "zh_CN");
    return {"DEMO_E2E_LANGUAGE=" + language.toStdString()};
}

// The lines a user wrote before the first that starts with `marker`.
QStringList linesBefore(const demo_test::ScriptedUser& user, const QString& marker) {
    QStringList before;
    for (const QString& line : user.lines()) {
        if (line.startsWith(marker))
            break;
        before << line;
    }
    return before;
}

int countStarting(const demo_test::ScriptedUser& user, const QString& prefix) {
    int count = 0;
    for (const QString& line : user.lines())
        count += line.startsWith(prefix) ? 1 : 0;
    return count;
}

// Asks for the own tile's menu and returns what it offered ("" past the
// deadline).
QString ownTileMenu(demo_test::ScriptedUser& user) {
    const int before = countStarting(user, "own_tile_menu ");
    user.process->WriteLine("own_tile_menu");
    if (!kivo_testing::waitUntil([&] { return countStarting(user, "own_tile_menu ") > before; },
                                 kDeadlineMs))
        return QString();
    return user.lastValue("own_tile_menu");
}

// Saves the user's windows as e2e/<role>_<name>_...png and waits for it.
bool save(demo_test::ScriptedUser& user, const QString& name) {
    const int before = countStarting(user, "shot ");
    user.process->WriteLine(("save " + name).toStdString());
    return kivo_testing::waitUntil([&] { return countStarting(user, "shot ") > before; },
                                   kDeadlineMs);
}

// Opens the member list where it has not shown the student yet and picks
// the student's stage invitation entry; false past the deadline.
bool pickStageInvitation(demo_test::ScriptedUser& host, const QString& studentUid) {
    const int picked = countStarting(host, "member_picked invite_to_stage");
    if (!host.has("member_row " + studentUid))
        host.process->WriteLine("members");
    if (!kivo_testing::waitUntil([&] { return host.has("member_row " + studentUid); }, kDeadlineMs))
        return false;
    host.process->WriteLine(("member_menu " + studentUid + " invite_to_stage").toStdString());
    return kivo_testing::waitUntil(
        [&] { return countStarting(host, "member_picked invite_to_stage") > picked; }, kDeadlineMs);
}

// Both in the class, the student shown that it has not begun.
void joinBeforeTheStart(demo_test::TwoClients& clients) {
    ASSERT_NO_FATAL_FAILURE(clients.join());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return clients.student().has("class not_begun"); },
                                        kDeadlineMs))
        << clients.student().report().toStdString();
}

TEST(LargeClassWaitEndToEnd, AnEarlyStudentWaitsWithoutCountOrStageControlsUntilBroughtOnStage) {
    demo_test::TwoClients clients(languageEnvironment(), {}, {"5"});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();

    // Scheduled for now: the waiting line alone, no time line.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return student.has("class not_begun") &&
                   student.has("wait_view large_room_tips_not_start_attendee|-");
        },
        kDeadlineMs))
        << student.report().toStdString();
    // The own tile offers nothing about the stage.
    const QString waitingMenu = ownTileMenu(student);
    EXPECT_FALSE(waitingMenu.isEmpty()) << student.report().toStdString();
    EXPECT_FALSE(waitingMenu.contains("invite_to_stage_leave")) << student.report().toStdString();
    ASSERT_TRUE(save(student, "waiting")) << student.report().toStdString();
    // Entering said nothing of the stage rules; the user's own switch does.
    EXPECT_FALSE(student.has("room_tip live_open_mic_not_joined")) << student.report().toStdString();
    EXPECT_FALSE(student.has("room_tip live_open_camera_not_joined"))
        << student.report().toStdString();
    student.process->WriteLine("mic_click");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return student.has("mic_clicked") && student.has("room_tip live_open_mic_not_joined");
        },
        kDeadlineMs))
        << student.report().toStdString();

    // The teacher starts the class and invites the student on stage.
    host.process->WriteLine("start");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("started") && student.has("class begun"); }, kDeadlineMs))
        << clients.both();
    ASSERT_TRUE(pickStageInvitation(host, clients.studentUid())) << host.report().toStdString();
    student.process->WriteLine("accept_stage");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return student.has("stage_accepted"); }, kDeadlineMs))
        << student.report().toStdString();

    // On stage: the own tile's menu offers leaving it.
    // The stage reaches the student's own model with the next heartbeat.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            if (student.lastValue("own_tile_menu") == "invite_to_stage_leave")
                return true;
            student.process->WriteLine("close_tile_menu");
            ownTileMenu(student);
            return false;
        },
        kDeadlineMs))
        << student.report().toStdString();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return student.has("offstage_shown 1"); },
                                        kDeadlineMs))
        << student.report().toStdString();
    EXPECT_TRUE(save(student, "on_stage")) << student.report().toStdString();
    // Nothing offered leaving the stage before the student was on it.
    EXPECT_FALSE(linesBefore(student, "stage_accepted").contains("offstage_shown 1"))
        << student.report().toStdString();
    student.process->WriteLine("close_tile_menu");
    clients.stop();
}

// The teacher's stage invitation before the class begins says why it goes
// nowhere; once the class has begun the same entry invites.
TEST(LargeClassWaitEndToEnd, AStageInvitationBeforeTheClassBeginsToldWhyAndSentOnceBegun) {
    demo_test::TwoClients clients(languageEnvironment(), {}, {"5"});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    ASSERT_TRUE(pickStageInvitation(host, clients.studentUid())) << host.report().toStdString();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("room_tip invite_to_stage_failed_room_not_start"); }, kDeadlineMs))
        << host.report().toStdString();
    ASSERT_TRUE(save(host, "stage_refused")) << host.report().toStdString();

    host.process->WriteLine("start");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("started") && student.has("class begun"); }, kDeadlineMs))
        << clients.both();
    ASSERT_TRUE(pickStageInvitation(host, clients.studentUid())) << host.report().toStdString();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("room_tip invite_to_stage_sent"); },
                                        kDeadlineMs))
        << host.report().toStdString();
    student.process->WriteLine("accept_stage");
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return student.has("stage_accepted"); }, kDeadlineMs))
        << student.report().toStdString();
    // The refusal before the class began sent the student nothing.
    EXPECT_FALSE(linesBefore(host, "started").contains("room_tip invite_to_stage_sent"))
        << host.report().toStdString();
    clients.stop();
}

// One start, one notice each: the teacher who started the class is told its
// start went through, the student that the class has begun, and neither is
// told the other's. The stage invitation's notice marks the end: it waits
// behind any notice of the start.
TEST(LargeClassWaitEndToEnd, TheTeacherWhoStartsIsToldOnceAndTheStudentThatItBegan) {
    demo_test::TwoClients clients(languageEnvironment(), {}, {"5"});
    ASSERT_NO_FATAL_FAILURE(joinBeforeTheStart(clients));
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    host.process->WriteLine("start");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.has("class begun") && student.has("class begun") &&
                   host.has("room_tip large_room_tips_start_succeeded") &&
                   student.has("room_tip large_room_tips_room_is_start");
        },
        kDeadlineMs))
        << clients.both();
    ASSERT_TRUE(pickStageInvitation(host, clients.studentUid())) << host.report().toStdString();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("room_tip invite_to_stage_sent"); },
                                        kDeadlineMs))
        << host.report().toStdString();
    for (demo_test::ScriptedUser* user : {&host, &student})
        EXPECT_TRUE(save(*user, "class_start_notices")) << user->report().toStdString();
    EXPECT_EQ(countStarting(host, "room_tip large_room_tips_start_succeeded"), 1)
        << host.report().toStdString();
    EXPECT_EQ(countStarting(host, "room_tip large_room_tips_room_is_start"), 0)
        << host.report().toStdString();
    EXPECT_EQ(countStarting(student, "room_tip large_room_tips_room_is_start"), 1)
        << student.report().toStdString();
    EXPECT_EQ(countStarting(student, "room_tip large_room_tips_start_succeeded"), 0)
        << student.report().toStdString();
    clients.stop();
}

// The notices that the class has begun, the teacher's and the student's,
// lie clear of the strip of tiles above the class's board, in a window
// large enough for the strip's tiles to be taller than a notice.
TEST(LargeClassWaitEndToEnd, TheClassBegunNoticesLieClearOfTheStripOfTiles) {
    demo_test::TwoClients clients(languageEnvironment(), {}, {"5"});
    ASSERT_NO_FATAL_FAILURE(joinBeforeTheStart(clients));
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    for (demo_test::ScriptedUser* user : {&host, &student})
        user->process->WriteLine("room_size 1500 950");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("room_size 1500x950") && student.has("room_size 1500x950"); },
        kDeadlineMs))
        << clients.both();
    host.process->WriteLine("start");
    // Each notice is placed as it lay when it went.
    // In another language than Chinese, any notice placed.
    const auto placed = [](const demo_test::ScriptedUser& user, const QString& text) {
        return user.values("room_notice").filter(text).value(0);
    };
    const bool chinese = qEnvironmentVariable("KIVO_E2E_LANGUAGE", "zh_CN") == "zh_CN";
    const QString begun = chinese ? QString::fromUtf8("已开始上课") : QString();
    const QString started = chinese ? QString::fromUtf8("课堂已开始") : QString();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.has("started") && student.has("class begun") &&
                   !placed(host, begun).isEmpty() && !placed(student, started).isEmpty();
        },
        kDeadlineMs))
        << clients.both();
    for (const demo_test::ScriptedUser* user : {&host, &student}) {
        for (const QString& placement : user->values("room_notice"))
            EXPECT_TRUE(placement.startsWith("clear ")) << placement.toStdString();
    }
    for (demo_test::ScriptedUser* user : {&host, &student})
        EXPECT_TRUE(save(*user, "class_begun")) << user->report().toStdString();
    clients.stop();
}

}  // namespace
