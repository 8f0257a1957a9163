// The end of a class, end to end on one demo client and the local services:
// nothing of the room keeps running once it has ended.
#include <gtest/gtest.h>

#include <QString>

#include "fixtures/lone_host.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
// Longer than two periods of the room's slowest timer (the settings window's
// statistics, every 3 s).
constexpr int kWatchMs = 7000;

TEST(RoomEndEndToEnd, NothingOfAnEndedRoomKeepsAskingForTheRoomsObjects) {
    demo_test::LoneHost lone;
    ASSERT_NO_FATAL_FAILURE(lone.start({}, "zh_CN"));
    demo_test::ScriptedUser& host = *lone.host;
    ASSERT_TRUE(lone.waitInRoom()) << lone.report();
    // The settings window opened in the room shows its statistics.
    host.process->WriteLine("settings_camera");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("settings_camera_page"); },
                                        kDeadlineMs))
        << lone.report();
    host.process->WriteLine("end_room");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("room_window") == "0"; },
                                        kDeadlineMs))
        << lone.report();
    host.process->WriteLine("log_watch " + std::to_string(kWatchMs) + " not find interfaces");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.value("log_count").isEmpty(); },
                                        kDeadlineMs))
        << lone.report();
    EXPECT_EQ(host.value("log_count"), "0") << lone.report();
    lone.stop();
}

}  // namespace
