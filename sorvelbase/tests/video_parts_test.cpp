/*
 * Checks the microphone wave button, the capsule geometry it paints and the stream player by
 * rendering widgets with grab() and reading back pixels, rectangles and draw counts. The button
 * takes a level first and evaluates it while painting, so a test sets a level, moves the fake
 * clock if needed, grabs, and then looks at the drawer or the highlight property. The player tests
 * follow the same pattern: change the stream or the size, grab, then compare the frame rectangle
 * or pixels. Surface replacement also needs the event loop drained, because old surfaces are
 * destroyed later than they are detached.
 */
#include <gtest/gtest.h>

#include <limits>

#include <QPointer>

#include "interfaces/services/stream/t_stream_status.h"
#include "old_controllers/video_player/speaking_wave_rects.h"
#include "old_controllers/video_player/video_room_lookups.h"
#include "platform/widget_toolkit/kivo_draw_mic_wave_helper.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "testing/qt_wait.h"
#include "ui/in_room/video_parts/t_microphone_wave_button.h"
#include "ui/in_room/video_parts/t_stream_player.h"

namespace {

// Runs the button on a fake millisecond clock. A test moves time by changing now, which the
// installed lambda reads at the moment of the call.
class MicrophoneWaveButtonTest : public ::testing::Test {
  protected:
    MicrophoneWaveButtonTest() {
        video_room::setClockForTests([this] { return now; });
    }
    // The installed lambda captures this fixture, so it has to be removed here; left in place it
    // would point at a destroyed object.
    ~MicrophoneWaveButtonTest() override { video_room::setClockForTests(nullptr); }
    // Grabs first because the bar count is worked out during painting. If that paint draws no
    // wave, the drawer still holds the count of an earlier draw, so tests for "nothing drawn"
    // compare draws() instead.
    int bars() {
        button.grab();
        return button.waveDrawer()->lastBarCount();
    }
    int draws() const { return button.waveDrawer()->drawCount(); }
    bool highlight() const { return button.property("highlight").toBool(); }

    qint64 now = 5000000;
    TMicrophoneWaveButton button{nullptr};
};

TEST_F(MicrophoneWaveButtonTest, LevelsAboveTwoDrawAndAZeroHoldsForHalfASecond) {
    button.setWaveLevel(TMicrophoneWaveButton::kWaveLarge);
    EXPECT_EQ(button.objectName(), "mic_wave_button");
    EXPECT_EQ(button.size(), QSize(24, 24));
    button.setSoundLevel(5.0f);
    button.grab();
    EXPECT_EQ(draws(), 0);  // unchecked
    button.setChecked(true);
    button.setSoundLevel(1.9f);
    button.grab();
    EXPECT_EQ(draws(), 0);
    EXPECT_FALSE(highlight());

    button.setSoundLevel(5.0f);
    EXPECT_EQ(bars(), 3);
    EXPECT_TRUE(highlight());
    // The drop to 2.0 does not show at once: 499 ms later the three bars from level 5.0 remain,
    // and at 500 ms they go. No new level arrives in between, so the paint itself has to compare
    // the times.
    button.setSoundLevel(2.0f);
    now += 499;
    EXPECT_EQ(bars(), 3);
    EXPECT_TRUE(highlight());
    now += 1;
    EXPECT_EQ(bars(), 0);
    EXPECT_FALSE(highlight());

    // A clock set back ends the hold too.
    button.setSoundLevel(5.0f);
    EXPECT_EQ(bars(), 3);
    button.setSoundLevel(2.0f);
    now -= 10000;
    EXPECT_EQ(bars(), 0);
    EXPECT_FALSE(highlight());

    // 2.7 draws nothing but counts as speaking.
    button.setSoundLevel(2.7f);
    // The bar count is the whole part of level minus 2, here 0.7 and so 0, while the highlight
    // needs just a level above 2. The two can therefore disagree.
    EXPECT_EQ(bars(), 0);
    EXPECT_TRUE(highlight());
    EXPECT_EQ(button.waveDrawer()->lastRect(), QRectF(9, 2, 6, 13));

    button.setWaveVisible(false);
    const int before = draws();
    button.grab();
    EXPECT_EQ(draws(), before);
}

TEST_F(MicrophoneWaveButtonTest, SeatStyleNeverTouchesTheHighlight) {
    button.setChecked(true);
    button.setSoundLevel(9.0f);
    EXPECT_EQ(bars(), 7);
    // isValid() is stricter than toBool(): it also fails if the property had been written as
    // false, so this shows that the seat style does not write it.
    EXPECT_FALSE(button.property("highlight").isValid());
    EXPECT_EQ(button.waveDrawer()->lastRect(), QRectF(4.5, 1, 3, 6.5));
    button.setSoundLevel(0.0f);
    button.grab();
    EXPECT_FALSE(button.property("highlight").isValid());
}

TEST_F(MicrophoneWaveButtonTest, LevelsAboveTwoLightBarsUpToTheTopAndBadLevelsAreSilence) {
    button.setChecked(true);
    button.grab();
    EXPECT_EQ(draws(), 0);  // no level yet

    // The drawn flag separates a draw with zero bars, as for 2.0, from a paint that skips the
    // wave, as for NaN.
    struct Case {
        float level;
        int bars;
        bool drawn;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Bars are floor(level - 2) capped at 12: 13.9 gives 11.9 and so 11, and 14.0 gives 12. The
    // 1e30 case lies far outside the range of int, so the cap must apply before any conversion to
    // an integer. Infinity counts as a bad level, not as a very loud one.
    for (const Case& c : {Case{2.0f, 0, true}, Case{3.0f, 1, true}, Case{13.9f, 11, true},
                          Case{14.0f, 12, true}, Case{51.0f, 12, true}, Case{502.0f, 12, true},
                          Case{1e30f, 12, true}, Case{nan, 0, false}, Case{inf, 0, false},
                          Case{-inf, 0, false}}) {
        // Without this step the NaN case could still show the 12 bars held from 1e30.
        now += 1000;  // past any hold
        button.setSoundLevel(c.level);
        const int before = draws();
        button.grab();
        EXPECT_EQ(draws(), before + (c.drawn ? 1 : 0)) << c.level;
        if (c.drawn) {
            EXPECT_EQ(button.waveDrawer()->lastBarCount(), c.bars) << c.level;
        }
    }
}

TEST_F(MicrophoneWaveButtonTest, WaveFillsTheCapsuleInTheDominantColour) {
    const QColor dominant(KivoThemer::instance()->themeItem(Theme::Color::kDominant));
    button.setWaveLevel(TMicrophoneWaveButton::kWaveSeat);
    button.setChecked(true);
    // Level 14 lights 12 of 12 bars, so the capsule is filled to its top and pixels near both ends
    // can be tested.
    button.setSoundLevel(14.0f);
    QImage image = button.grab().toImage();
    const QColor background = image.pixelColor(1, 10);
    EXPECT_EQ(image.pixelColor(5, 4), dominant);  // inside (4.5, 1, 3, 6.5)
    EXPECT_EQ(image.pixelColor(6, 6), dominant);
    EXPECT_EQ(image.pixelColor(4, 4), dominant);  // the outline is the wave's colour too
    EXPECT_NE(image.pixelColor(2, 4), dominant);
    EXPECT_NE(image.pixelColor(5, 10), dominant);
    // Antialiased: the top edge at 0.5 blends into the background.
    EXPECT_NE(image.pixelColor(5, 0), dominant);
    EXPECT_NE(image.pixelColor(5, 0), background);

    // Half the bars fill the lower half only.
    button.setSoundLevel(8.0f);
    // Level 8 gives 6 of 12 bars. Half of the 6.5 height is 3.25, so the fill begins near y =
    // 4.25: row 6 is coloured and row 2 is not.
    image = button.grab().toImage();
    EXPECT_EQ(image.pixelColor(5, 6), dominant);
    EXPECT_NE(image.pixelColor(5, 2), dominant);

    // The level is still 8, so the wave disappears here because of the unchecked state alone.
    button.setChecked(false);
    image = button.grab().toImage();
    EXPECT_NE(image.pixelColor(5, 6), dominant);
}

TEST_F(MicrophoneWaveButtonTest, ALevelShowsOnlyAtTheNextRepaint) {
    button.setChecked(true);
    button.setAttribute(Qt::WA_DontShowOnScreen);
    button.show();
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return draws() > 0 || button.isVisible(); }));
    // Lets the paints caused by show() finish, so that they are not counted after the level
    // changes.
    kivo_testing::drainEvents();
    const int before = draws();
    button.setSoundLevel(9.0f);
    kivo_testing::drainEvents();
    // Setting a level schedules no repaint. Whoever feeds levels must also trigger the painting,
    // or the picture stays as it was.
    EXPECT_EQ(draws(), before);
    // repaint() paints synchronously, unlike update(), so the count can be checked right away
    // without running the event loop.
    button.repaint();
    EXPECT_EQ(draws(), before + 1);
    EXPECT_EQ(button.waveDrawer()->lastBarCount(), 7);
}

TEST_F(MicrophoneWaveButtonTest, DisplayLevelsSetNameSizeAndIcon) {
    button.setWaveLevel(TMicrophoneWaveButton::kWaveLargeNamed);
    EXPECT_EQ(button.objectName(), "mic_wave_button");
    EXPECT_EQ(button.size(), QSize(24, 24));
    EXPECT_EQ(button.iconName(), Theme::Icon::kPureVideoModeMicNameWave);
    EXPECT_FALSE(button.property("highlight").toBool());
    button.setChecked(true);
    button.setSoundLevel(4.0f);
    EXPECT_EQ(bars(), 2);
    EXPECT_EQ(button.waveDrawer()->lastRect(), QRectF(6.5, 1, 4, 9));
    EXPECT_TRUE(highlight());

    // Back to the seat style: the highlight is left as it was.
    button.setWaveLevel(TMicrophoneWaveButton::kWaveSeat);
    EXPECT_EQ(button.objectName(), "normal_mic_wave_button");
    EXPECT_EQ(button.size(), QSize(12, 12));
    EXPECT_EQ(button.iconName(), Theme::Icon::kSeatMicWave);
    // The seat style neither sets nor clears the property, so a button switched while highlighted
    // keeps the old value even through later silence.
    EXPECT_TRUE(highlight());
    button.setSoundLevel(0.0f);
    button.grab();
    EXPECT_TRUE(highlight());
    EXPECT_FALSE(button.isEnabled());  // an indicator: it takes no clicks
    EXPECT_TRUE(button.isMaskEnabled());
}

TEST_F(MicrophoneWaveButtonTest, AHighlightChangeRestylesTheButton) {
    button.setWaveLevel(TMicrophoneWaveButton::kWaveLargeNamed);  // a 16 x 16 icon leaves a margin
    // The selectors depend on both the object name and the property. Qt does not re-evaluate
    // property selectors when a dynamic property changes, so the button has to be restyled
    // explicitly.
    button.setStyleSheet(
        "#mic_wave_button[highlight=true] { background-color: #ff0000; border: none; }"
        "#mic_wave_button[highlight=false] { background-color: #00ff00; border: none; }");
    button.setChecked(true);
    EXPECT_EQ(button.grab().toImage().pixelColor(1, 1), QColor(0, 255, 0));
    button.setSoundLevel(5.0f);
    button.grab();  // the paint turns the highlight on and restyles
    // Needs a second grab: the highlight flips in the middle of the previous paint, whose picture
    // may still have the old background.
    EXPECT_EQ(button.grab().toImage().pixelColor(1, 1), QColor(255, 0, 0));
    now += 1000;
    button.setSoundLevel(1.0f);
    button.grab();
    EXPECT_EQ(button.grab().toImage().pixelColor(1, 1), QColor(0, 255, 0));
}

// Fractional ratios move the capsule but keep its size: the seat one goes from (4.5, 1) to (4.7,
// 1.2) and stays 3 x 6.5. Ratios such as 3.0 and 1.1 give an empty rectangle instead of that of
// the nearest ratio.
TEST(SpeakingWaveTest, CapsulesFollowTheDevicePixelRatio) {
    using namespace speaking_wave;
    EXPECT_EQ(capsuleRect(kLargeBadge, 1.25), QRectF(7.28, 1, 4, 9));
    EXPECT_EQ(capsuleRect(kSeat, 1.5), QRectF(4.7, 1.2, 3, 6.5));
    EXPECT_EQ(capsuleRect(kLargeCentred, 2.0), QRectF(9, 2, 6, 13));
    EXPECT_TRUE(capsuleRect(kLargeCentred, 3.0).isEmpty());
    EXPECT_TRUE(capsuleRect(kSeat, 1.1).isEmpty());
}

TEST(StreamPlayerTest, FitsThePlayingFrameAndReplacesSurfaces) {
    TStreamPlayer player(nullptr);
    struct Case {
        QSize size;
        QRect expected;
    };
    QImage frame(1280, 720, QImage::Format_RGB32);
    frame.fill(Qt::red);
    // The frame is scaled to fit, centred, then grown by 2 pixels on each side. In 640 x 480 it
    // becomes 640 x 360 at y = 60, hence (-2, 58, 644, 364). In 500 x 500 the height 281.25
    // becomes 281 and the top 109, hence 107 and 285. An empty player leaves just the margin.
    for (const Case& c :
         {Case{{640, 480}, {-2, 58, 644, 364}}, Case{{500, 500}, {-2, 107, 504, 285}},
          Case{{0, 0}, {-2, -2, 4, 4}}}) {
        player.resize(c.size);
        EXPECT_EQ(player.queryVideoFrameRect(frame), c.expected);
    }

    QSharedPointer<TStreamStatus> stream(new TStreamStatus("s1"));
    // Presented before the stream is attached, so the player must pick up a frame that already
    // exists and not rely on a later change signal.
    stream->presentFrame(frame);
    player.resize(640, 480);
    player.attachStream(stream);
    QImage image = player.grab().toImage();
    EXPECT_NE(image.pixelColor(320, 240), QColor(Qt::red));  // not playing video
    stream->setPlayingVideo(true);
    image = player.grab().toImage();
    EXPECT_EQ(image.pixelColor(320, 240), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(320, 20), QColor(Qt::red));
    player.attachStream(nullptr);
    image = player.grab().toImage();
    EXPECT_NE(image.pixelColor(320, 240), QColor(Qt::red));

    player.resize(400, 300);
    // The QPointer turns null when the widget is deleted, which lets the test observe that the
    // player owns and destroys its surfaces.
    QPointer<QWidget> first = new TPiPStreamSurface(nullptr);
    player.setSurface(first);
    EXPECT_EQ(first->parentWidget(), &player);
    EXPECT_EQ(first->size(), QSize(400, 300));
    player.setSurface(new TVideoSeatStreamSurface(nullptr));
    // The old surface loses its parent immediately but is deleted later through the event loop, so
    // it may still exist until events are drained.
    EXPECT_EQ(first->parentWidget(), nullptr);
    kivo_testing::drainEvents();
    EXPECT_TRUE(first.isNull());
    QPointer<QWidget> second = player.surface();
    // Treating this as a replacement would schedule the current surface for deletion; draining the
    // events would then clear the pointer.
    player.setSurface(second);  // the same one again stays
    kivo_testing::drainEvents();
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(second->parentWidget(), &player);
    player.resize(300, 200);
    player.grab();  // delivers the pending resize
    EXPECT_EQ(second->size(), QSize(300, 200));
    player.setSurface(nullptr);
    EXPECT_EQ(player.surface(), nullptr);
    kivo_testing::drainEvents();
    EXPECT_TRUE(second.isNull());
}

TEST(StreamPlayerTest, FollowsFrameAndSizeChangesAndPaintsNothingWithoutAFrame) {
    TStreamPlayer player(nullptr);
    player.resize(640, 480);
    QSharedPointer<TStreamStatus> stream(new TStreamStatus("s2"));
    stream->setPlayingVideo(true);
    player.attachStream(stream);
    // Taken while the stream is playing but has no frame, this is the reference colour for the
    // later "nothing painted" checks.
    const QColor background = player.grab().toImage().pixelColor(5, 5);

    QImage wide(1280, 720, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    stream->presentFrame(wide);
    player.grab();
    EXPECT_EQ(player.frameRect(), QRect(-2, 58, 644, 364));

    QImage square(400, 400, QImage::Format_RGB32);
    square.fill(Qt::blue);
    stream->presentFrame(square);
    QImage image = player.grab().toImage();
    // A square frame is limited by the height: 480 x 480 centred at x = 80, then the 2 pixel
    // margin gives 78 and 484. Pixel (5, 240) therefore lies in the left band.
    EXPECT_EQ(player.frameRect(), QRect(78, -2, 484, 484));
    EXPECT_EQ(image.pixelColor(320, 5), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(5, 240), background);

    player.resize(480, 640);
    player.grab();
    EXPECT_EQ(player.frameRect(), QRect(-2, 78, 484, 484));

    stream->presentFrame(QImage());
    image = player.grab().toImage();
    EXPECT_EQ(image.pixelColor(240, 320), background);

    // A valid frame is put back first, so that the background seen next results from detaching and
    // not from the null image.
    stream->presentFrame(square);
    player.detachStream();
    image = player.grab().toImage();
    EXPECT_EQ(image.pixelColor(240, 320), background);
}

}  // namespace
