// The server recording's size, bitrate and frame-rate tables at their
// bounds, and the plan of a record window.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "managers/in_room/logic/record/server/server_record_video.h"
#include "support/qt_print.h"

namespace video = server_record_video;

namespace {

// A size of exactly `area` pixels.
QSize ofArea(int area) {
    // With a height of 1 the width alone is the area, so any count comes out exactly: 57601
    // becomes 57601x1. This suits functions that look at the area and not at the sides.
    return QSize(area, 1);
}

TEST(ServerRecordVideoTest, CaptureSizeStepsAtEachBound) {
    struct Case {
        int area;
        QSize size;
    };
    // Here a bound belongs to the smaller size: 57600 is 320x180 itself and stays there, and one
    // pixel more moves on to 640x360.
    for (const Case& c : {Case{57600, {320, 180}}, Case{57601, {640, 360}},
                          Case{230400, {640, 360}}, Case{230401, {960, 540}},
                          Case{518401, {1280, 720}}, Case{921600, {1280, 720}},
                          Case{921601, {1920, 1080}}, Case{2073601, {2880, 1800}},
                          Case{5184000, {2880, 1800}}, Case{5184001, {3840, 2160}}}) {
        EXPECT_EQ(video::captureSizeFor(ofArea(c.area)), c.size) << c.area;
    }
}

TEST(ServerRecordVideoTest, BitrateAndFrameRateStepAtEachBound) {
    struct Case {
        int area;
        int kbps;
        int fps;
    };
    // Here a bound already belongs to the larger step: 57599 gives 200 and 57600 gives 300. The
    // frame rate is not monotonic: it rises from 15 to 17 at 518400, then falls back to 15 at
    // 921600.
    for (const Case& c :
         {Case{57599, 200, 15}, Case{57600, 300, 15}, Case{153600, 500, 15},
          Case{230400, 600, 15}, Case{518399, 600, 15}, Case{518400, 1000, 17},
          Case{786432, 1300, 17}, Case{921599, 1300, 17}, Case{921600, 1500, 15},
          Case{2073599, 1500, 15}, Case{2073600, 2000, 13}, Case{3686399, 2000, 13},
          Case{3686400, 2500, 11}, Case{8294400, 3500, 11}}) {
        EXPECT_EQ(video::bitrateFor(ofArea(c.area)), c.kbps) << c.area;
        EXPECT_EQ(video::frameRateFor(ofArea(c.area)), c.fps) << c.area;
    }
}

// Scaled, rounded, then down to even sides.
TEST(ServerRecordVideoTest, AScreensPixelSizeHasEvenSides) {
    EXPECT_EQ(video::evenPixelSize({1365, 767}, 1.0), QSize(1364, 766));
    EXPECT_EQ(video::evenPixelSize({2560, 1600}, 2.0), QSize(5120, 3200));
    EXPECT_EQ(video::evenPixelSize({911, 511}, 1.5), QSize(1366, 766)) << "1366.5 x 766.5";
}

TEST(ServerRecordVideoTest, TheRoomLimitCapsFromItsOwnArea) {
    EXPECT_EQ(video::capped({1280, 720}, {1920, 1080}), QSize(1280, 720));
    EXPECT_EQ(video::capped({1920, 1080}, {1920, 1080}), QSize(1920, 1080));
    EXPECT_EQ(video::capped({2880, 1800}, {1280, 720}), QSize(1280, 720));
    // A room without a limit caps nothing.
    EXPECT_EQ(video::capped({2880, 1800}, QSize()), QSize(2880, 1800));
    // QSize() is -1x-1, whose product is 1, while QSize(0, 0) has the area 0. Both have to count
    // as no limit, so a test for a zero area alone would miss the first.
    EXPECT_EQ(video::capped({2880, 1800}, QSize(0, 0)), QSize(2880, 1800));
}

TEST(ServerRecordVideoTest, ARetinaWindowIsCappedByTheRoom) {
    // 1440x900 points at ratio 2: 2880x1800, then the room's 1920x1080.
    const video::Plan plan = video::planFor({1440, 900}, 2.0, {1920, 1080}, 30);
    EXPECT_EQ(video::captureSizeFor({2880, 1800}), QSize(2880, 1800));
    EXPECT_EQ(plan.size, QSize(1920, 1080));
    // The rates follow the capped size: 1920x1080 is 2073600 pixels, which gives 13 and 2000. The
    // uncapped 2880x1800 would give 11 and 2500.
    EXPECT_EQ(plan.frameRate, 13);
    EXPECT_EQ(plan.config.captureWidth, 1920);
    EXPECT_EQ(plan.config.captureHeight, 1080);
    EXPECT_EQ(plan.config.encodeWidth, 1920);
    EXPECT_EQ(plan.config.encodeHeight, 1080);
    EXPECT_EQ(plan.config.bitrate, 2000);
    EXPECT_EQ(plan.config.fps, 13);
    EXPECT_EQ(plan.config.codecID, 0);
    // The room's maximum bounds the encoder, not the capture.
    const video::Plan bounded = video::planFor({1440, 900}, 2.0, {1920, 1080}, 10);
    // The encoder takes the smaller of 13 and the room's maximum: 30 leaves it at 13, 10 lowers it
    // to 10.
    EXPECT_EQ(bounded.config.fps, 10);
    EXPECT_EQ(bounded.frameRate, 13);
}

TEST(ServerRecordVideoTest, AnUnknownWindowIsFullHd) {
    const video::Plan plan = video::planFor(QSize(), 1.0, QSize(), 0);
    EXPECT_EQ(plan.size, QSize(1920, 1080));
    // A maximum of 0 sets no bound, or the encoder would be given 0 frames.
    EXPECT_EQ(plan.config.fps, 13);
    EXPECT_EQ(plan.config.bitrate, 2000);
    // 640.5 rounds up to 641: past the 640x360 bound.
    EXPECT_EQ(video::planFor({427, 240}, 1.5, QSize(), 0).size, QSize(960, 540));
}

TEST(ServerRecordVideoTest, ARectangleOffEveryScreenFallsToThePrimary) {
    QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(video::screenFromRect(QRect(-100000, -100000, 10, 10)), primary);
    // Pulled in by 10 on each side, the rectangle lies wholly within the primary screen, so this
    // is the ordinary match and not the fallback.
    EXPECT_EQ(video::screenFromRect(primary->geometry().adjusted(10, 10, -10, -10)), primary);
}

}  // namespace
