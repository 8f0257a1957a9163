// A second start of the demo on a home whose client runs (a double-click too
// many), end to end on demo clients and the local services: the running
// client comes to the front and keeps its place in the room; the second
// start ends without a window, a sign-in or a join.
#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

TEST(SecondStartEndToEnd, ASecondStartOfTheSameHomeBringsTheRunningClientForwardAndEnds) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& student = clients.student();
    student.process->WriteLine("minimise");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return student.lastValue("minimised") == "1"; },
                                        kDeadlineMs))
        << student.report().toStdString();

    std::unique_ptr<demo_test::ScriptedUser> again = clients.startStudentAgain("student-again");
    ASSERT_TRUE(again->process->started()) << again->process->error();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return again->has("already_running"); }, kDeadlineMs))
        << again->report().toStdString();
    EXPECT_EQ(again->lines(), QStringList{"already_running"});
    again->stop();

    // The running client came to the front and is still in its room.
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return student.lastValue("minimised") == "0"; },
                                        kDeadlineMs))
        << student.report().toStdString();
    EXPECT_EQ(student.lines().count("join 0"), 1) << student.report().toStdString();
    EXPECT_TRUE(student.values("leave").isEmpty()) << student.report().toStdString();
    EXPECT_FALSE(clients.host().has("member_leave " + clients.studentUid()))
        << clients.both();
    clients.stop();
}

}  // namespace
