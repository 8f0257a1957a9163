// The host's cloud-disk window across a break of the services, end to end
// on one demo client and the local services: a large class's teacher opens
// the window, the services stop for ten seconds and come back, and the
// window still shows once the room is back.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/local_services_calls.h"
#include "fixtures/lone_host.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
// The stall users met: past the engine's and the heartbeat's first retries.
constexpr int kStallMs = 10000;

TEST(CloudDiskReconnectEndToEnd, AWindowOpenBeforeAReconnectIsOpenAfterIt) {
    demo_test::LoneHost lone;
    ASSERT_NO_FATAL_FAILURE(lone.start({"5", "start"}, "zh_CN"));
    ASSERT_TRUE(lone.waitInRoom()) << lone.report();
    demo_test::ScriptedUser& host = *lone.host;
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("class begun"); }, kDeadlineMs))
        << lone.report();
    host.process->WriteLine("disk_open");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("disk_window") == "1"; },
                                        kDeadlineMs))
        << lone.report();

    const int reconnects = host.lines().count("room_event 3");
    ASSERT_TRUE(local_services::stall(*lone.services, kStallMs));
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lines().count("room_event 3") > reconnects; }, kDeadlineMs))
        << lone.report();
    // The room re-read after the break: a line said now comes back to it.
    host.process->WriteLine("chat back after the break");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("chat_lines").contains("back after the break"); },
        kDeadlineMs))
        << lone.report();
    EXPECT_EQ(host.lastValue("disk_window"), "1") << lone.report();
    EXPECT_EQ(host.lines().filter("disk_window").last(), "disk_window 1") << lone.report();
    lone.stop();
}

}  // namespace
