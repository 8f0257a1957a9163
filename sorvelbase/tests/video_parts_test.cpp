#include <gtest/gtest.h>

#include <QPointer>

#include "interfaces/services/stream/t_stream_status.h"
#include "old_controllers/video_player/video_room_lookups.h"
#include "platform/widget_toolkit/kivo_draw_mic_wave_helper.h"
#include "testing/qt_wait.h"
#include "ui/in_room/video_parts/t_microphone_wave_button.h"
#include "ui/in_room/video_parts/t_stream_player.h"

namespace {

class MicrophoneWaveButtonTest : public ::testing::Test {
  protected:
    MicrophoneWaveButtonTest() {
        video_room::setClockForTests([this] { return now; });
    }
    ~MicrophoneWaveButtonTest() override { video_room::setClockForTests(nullptr); }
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
    button.setSoundLevel(2.0f);
    now += 499;
    EXPECT_EQ(bars(), 3);
    EXPECT_TRUE(highlight());
    now += 1;
    EXPECT_EQ(bars(), 0);
    EXPECT_FALSE(highlight());

    // 2.7 draws nothing but counts as speaking.
    button.setSoundLevel(2.7f);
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
    EXPECT_FALSE(button.property("highlight").isValid());
    EXPECT_EQ(button.waveDrawer()->lastRect(), QRectF(4.5, 1, 3, 6.5));
    button.setSoundLevel(0.0f);
    button.grab();
    EXPECT_FALSE(button.property("highlight").isValid());
}

TEST(StreamPlayerTest, FitsThePlayingFrameAndReplacesSurfaces) {
    TStreamPlayer player(nullptr);
    struct Case {
        QSize size;
        QRect expected;
    };
    QImage frame(1280, 720, QImage::Format_RGB32);
    frame.fill(Qt::red);
    for (const Case& c :
         {Case{{640, 480}, {-2, 58, 644, 364}}, Case{{500, 500}, {-2, 107, 504, 285}}}) {
        player.resize(c.size);
        EXPECT_EQ(player.queryVideoFrameRect(frame), c.expected);
    }

    QSharedPointer<TStreamStatus> stream(new TStreamStatus("s1"));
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

    QPointer<QWidget> first = new TPiPStreamSurface(nullptr);
    player.setSurface(first);
    EXPECT_EQ(first->parentWidget(), &player);
    EXPECT_EQ(first->size(), QSize(640, 480));
    player.setSurface(new TVideoSeatStreamSurface(nullptr));
    EXPECT_EQ(first->parentWidget(), nullptr);
    kivo_testing::drainEvents();
    EXPECT_TRUE(first.isNull());
    player.setSurface(nullptr);
    EXPECT_EQ(player.surface(), nullptr);
}

}  // namespace
