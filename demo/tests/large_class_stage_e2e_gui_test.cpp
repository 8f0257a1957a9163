// A large class's teacher brings a student on stage from the member list
// and ends the student's time there from the same list, end to end on two
// demo clients and the local services, over a shared whiteboard as a class
// has one. The scripted teacher works the member menu as a person does: a
// menu that closes before its entry is picked is opened again. Each is told
// of the student's stage changes, the student in its own words.
#include <gtest/gtest.h>

#include <QString>

#include <cstring>
#include <string>

#include "fixtures/two_clients.h"
#include "fixtures/whiteboard_share.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

// The student's own stage changes are told to it in its own words, the
// teacher is told them by the student's name; in each language.
TEST(LargeClassStageEndToEnd, AMenuClosedBeforeItsPickIsOpenedAgainAndEndsTheStudentsStage) {
  for (const std::string language : {"zh_CN", "en"}) {
    SCOPED_TRACE(language);
    demo_test::TwoClients clients({"DEMO_E2E_LANGUAGE=" + language}, {}, {"5", "start"});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const QString uid = clients.studentUid();
    ASSERT_TRUE(demo_test::shareWhiteboard(host)) << host.report().toStdString();
    host.process->WriteLine("members");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("member_row " + uid); }, kDeadlineMs))
        << host.report().toStdString();
    host.process->WriteLine(("member_menu " + uid + " invite_to_stage").toStdString());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("member_picked invite_to_stage"); },
                                        kDeadlineMs))
        << host.report().toStdString();
    student.process->WriteLine("accept_stage");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return student.has("offstage_shown 1"); }, kDeadlineMs))
        << student.report().toStdString();

    // The menu goes before it is read, as a refresh of the list closes it:
    // the teacher opens it again and ends the stage from it.
    host.process->WriteLine("close_next_menu");
    host.process->WriteLine(("member_menu " + uid + " invite_to_stage_leave").toStdString());
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("member_picked invite_to_stage_leave"); }, kDeadlineMs))
        << host.report().toStdString();
    EXPECT_TRUE(host.has("menu_closed_aside")) << host.report().toStdString();
    EXPECT_TRUE(host.has("member_menu_gone " + uid)) << host.report().toStdString();
    // Off the stage: the student's own leave button goes.
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return student.lastValue("offstage_shown") == "0"; }, kDeadlineMs))
        << student.report().toStdString();

    const auto namesOne = [&](const char* key) {
        for (const QString& tip : host.values("room_tip")) {
            if (tip.startsWith(QLatin1String(key) + '|') && tip.size() > int(strlen(key)) + 1)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return student.has("room_tip invite_to_stage_onstage") &&
                   student.has("room_tip invite_to_stage_left") &&
                   namesOne("invite_to_stage_attendee_accept_placeholder_p") &&
                   namesOne("invite_to_stage_leave_placeholder_p");
        },
        kDeadlineMs))
        << clients.both();
    for (const QString& tip : student.values("room_tip"))
        EXPECT_FALSE(tip.startsWith("invite_to_stage_") && tip.contains('|')) << tip.toStdString();
    clients.stop();
  }
}

}  // namespace
