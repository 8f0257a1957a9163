// The recorder's command-line pieces: the file name and the screen that
// shows a window, over a test description of the screens.
#include <gtest/gtest.h>

#include "managers/in_room/logic/record/local/recorder_command_line.h"
#include "platform/desktop/screen_info.h"

namespace line = recorder_command_line;

namespace {

TEST(RecorderCommandLineTest, FileNamesCarryTheStartTimeAndTheFormat) {
    const QDateTime time(QDate(2026, 3, 4), QTime(5, 6, 7));
    EXPECT_EQ(line::fileName("Kivo", time, 0), "Kivo_20260304050607.mp4");
    EXPECT_EQ(line::fileName("Kivo", time, 1), "Kivo_20260304050607.flv");
    EXPECT_EQ(line::fileName("Kivo", time, 7), "Kivo_20260304050607.flv");
}

TEST(RecorderCommandLineTest, TheScreenWithTheLargestShareOfTheWindowWins) {
    ScreenInfo::setBackend(std::make_unique<TestScreenBackend>(QList<ScreenDescription>{
        {"left", QRect(0, 0, 1000, 800), QRect(0, 0, 1000, 800), 2.0, true},
        {"right", QRect(1000, 0, 1000, 800), QRect(1000, 0, 1000, 800), 1.0, false}}));
    struct Case {
        QRect rect;
        bool scaled;
        int screen;
    };
    const Case cases[] = {
        {QRect(100, 100, 200, 200), false, 0}, {QRect(1100, 100, 200, 200), false, 1},
        {QRect(900, 0, 300, 100), false, 1},    // more on the right
        {QRect(900, 0, 200, 100), false, 0},    // equal shares: the first stays
        {QRect(5000, 5000, 10, 10), false, 0},  // on no screen
        {QRect(1100, 100, 200, 200), true, 0},  // the left one, doubled, covers it too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.x());
        EXPECT_EQ(line::screenIndexFromRect(c.rect, c.scaled), c.screen);
    }
    ScreenInfo::setBackend(nullptr);
}

}  // namespace
