// A share whose client ended without closing it, end to end on demo clients
// and the local services: a student killed while sharing its screen and
// started again comes back into the class without its old share, which
// nobody is left watching frozen.
#include <gtest/gtest.h>

#include <signal.h>

#include <QString>

#include <memory>

#include "fixtures/local_services_calls.h"
#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

using local_services::screenShareHeld;

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

TEST(ShareRestartEndToEnd, AStudentKilledWhileSharingComesBackWithoutItsOldShare) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    student.process->WriteLine("share_screen");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return student.lastValue("screen_sharing") == "1" && host.has("screen_paints") &&
                   screenShareHeld(clients.services(), clients.roomId());
        },
        kDeadlineMs))
        << clients.both();

    ASSERT_EQ(kill(student.process->pid(), SIGKILL), 0);
    student.process->Stop();
    std::unique_ptr<demo_test::ScriptedUser> again = clients.startStudentAgain("student-again");
    ASSERT_TRUE(again->process->started()) << again->process->error();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return again->has("join 0"); }, kDeadlineMs))
        << again->report().toStdString();
    ASSERT_EQ(again->value("user"), clients.studentUid());

    // The services hold no screen share and the teacher's window is back
    // on video.
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return !screenShareHeld(clients.services(), clients.roomId()) &&
                   host.lastValue("share_mode") == "1" &&
                   host.lastValue("sharing_tool") == "hidden";
        },
        kDeadlineMs))
        << clients.both() << "\nagain: " << again->report().toStdString();
    // A line of the teacher's reaching the student marks the end of the
    // student's entry: its window never played a screen share.
    host.process->WriteLine("chat back");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return again->lastValue("chat_lines").contains("back"); }, kDeadlineMs))
        << again->report().toStdString();
    EXPECT_FALSE(again->has("screen_paints")) << again->report().toStdString();
    EXPECT_NE(again->lastValue("share_mode"), "2") << again->report().toStdString();
    EXPECT_NE(again->lastValue("screen_sharing"), "1") << again->report().toStdString();
    again->stop();
    clients.stop();
}

}  // namespace
