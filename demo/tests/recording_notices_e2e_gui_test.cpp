// What the recording's indicator tells the host, end to end on a demo
// client and the local services: the time shown is the recording's own also
// after the client stood still (stopped for some seconds, as a loaded or
// suspended machine stops it).
#include <gtest/gtest.h>

#include <signal.h>

#include <QString>

#include <cstdlib>

#include "fixtures/lone_host.h"
#include "fixtures/shown_time.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
// Long enough to tell a stalled count from a second of difference, short of
// the services' silence limit, so that the host stays in its room.
constexpr int kStallMs = 6000;

using Reading = demo_test::ShownTime;
using demo_test::startShownBy;

// The recording's time as the host's indicator shows it now.
Reading recordTime(demo_test::ScriptedUser& user) {
    return demo_test::shownTime(user, QStringLiteral("record_time"));
}

TEST(RecordingTimeEndToEnd, AClientThatStoodStillShowsTheRecordingsTimeAtTheNextTick) {
    demo_test::LoneHost lone;
    ASSERT_NO_FATAL_FAILURE(lone.start({"1"}, "en"));
    demo_test::ScriptedUser& host = *lone.host;
    ASSERT_TRUE(lone.waitInRoom()) << lone.report();
    host.process->WriteLine("record toolbar");
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return host.lastValue("record_state") == "1"; }, kDeadlineMs))
        << lone.report();
    Reading before;
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            before = recordTime(host);
            return before.seconds >= 1;
        },
        kDeadlineMs))
        << lone.report();

    // The stall's length is the point here.
    ASSERT_TRUE(host.process->Signal(SIGSTOP));
    kivo_testing::spinFor(kStallMs);
    ASSERT_TRUE(host.process->Signal(SIGCONT));

    // Once a tick came after the stall, the time shown places the start
    // where it was before, within a second and a tick's lateness.
    Reading after;
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            after = recordTime(host);
            return after.seconds > before.seconds &&
                   std::llabs(startShownBy(after) - startShownBy(before)) < 1500;
        },
        kivo_testing::kStepDeadlineMs))
        << "before " << before.seconds << " s at " << before.readAtMs << ", now "
        << host.lastValue("record_time").toStdString() << "\n"
        << lone.report();
    EXPECT_GE(after.seconds, before.seconds + kStallMs / 1000);

    host.process->WriteLine("stop_record toolbar");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("record_state") == "0" && host.lastValue("record_timer") == "0"; },
        kDeadlineMs))
        << lone.report();
    EXPECT_EQ(recordTime(host).seconds, -1) << "no time shows once it stopped";
    lone.stop();
}

}  // namespace
