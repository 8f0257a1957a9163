// The pauses before the automatic attends of a lost room.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <vector>

#include "services/room_entrance/room_rejoin_pause.h"
#include "testing/qt_wait.h"

namespace {

TEST(RoomRejoinPauseTest, EachFailedAttendWaitsTwiceAsLongUpToTheLongestAndAResetStartsAgain) {
    RoomRejoinPause pause(100, 1000);
    std::vector<int> pauses;
    for (int i = 0; i < 6; ++i) {
        pauses.push_back(pause.nextPauseMs());
        pause.arm(false);
        pause.cancel();
    }
    EXPECT_EQ(pauses, (std::vector<int>{100, 200, 400, 800, 1000, 1000}));
    // An attend at once waits no pause and lengthens none.
    pause.arm(true);
    EXPECT_EQ(pause.nextPauseMs(), 1000);
    pause.reset();
    EXPECT_FALSE(pause.isArmed());
    EXPECT_EQ(pause.nextPauseMs(), 100);
}

TEST(RoomRejoinPauseTest, AnArmedAttendComesDueOnceAndACancelledOneNever) {
    RoomRejoinPause pause(20, 20);
    QSignalSpy due(&pause, &RoomRejoinPause::due);
    pause.arm(true);
    EXPECT_TRUE(pause.isArmed());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return due.count() == 1; }));
    EXPECT_FALSE(pause.isArmed());
    pause.arm(false);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return due.count() == 2; }));
    // A cancelled one: the next armed one comes due alone.
    pause.arm(false);
    pause.cancel();
    pause.arm(true);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return due.count() == 3; }));
    EXPECT_FALSE(pause.isArmed());
}

}  // namespace
