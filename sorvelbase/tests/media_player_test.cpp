// TMediaPlayer against the engine stand-in: loading creates the engine
// player once, results come once, frames are copied, events of other players
// are ignored, and a facade destroyed while its player plays leaves nothing
// behind that an engine event could reach.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "interfaces/services/stream/t_media_player.h"
#include "support/strata_engine_fixture.h"

using namespace KIVO::STRATA;
using sorvel_test::engineArgs;
using sorvel_test::engineCalls;
using sorvel_test::TestFrame;

namespace {

// The fixture writes a small clip file and records the player's signals as text lines in seen and
// as frames in frames. A typical test waits until the first expected entry arrives, then drains
// the queue, so that a list compared afterwards also proves that nothing extra followed.
class MediaPlayerTest : public sorvel_test::StrataEngineTest {
  protected:
    void SetUp() override {
        StrataEngineTest::SetUp();
        kivo_strata_fake_set_media_duration(5000);  // generated media: the file is a name only
        ASSERT_TRUE(folder.isValid());
        file = folder.filePath("clip.mp4");
        QFile clip(file);
        ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
        clip.write("media");
    }
    // The player's signals, recorded on the main thread.
    void record(TMediaPlayer* player) {
        // The queued connections run these lambdas in the receiver's thread when its event loop
        // turns, so seen and frames need no lock even when the engine answers from another thread.
        // The lists therefore stay unchanged until a test waits or drains.
        QObject::connect(player, &TMediaPlayer::loadResourceResult, &receiver,
                         [this](int code) { seen << QString("load %1").arg(code); }, Qt::QueuedConnection);
        QObject::connect(player, &TMediaPlayer::seekToResult, &receiver,
                         [this](int code) { seen << QString("seek %1").arg(code); }, Qt::QueuedConnection);
        // The state is written as its number, which is why the tests look for "state 1" after a
        // playing event and for "state 2" after a pausing one.
        QObject::connect(player, &TMediaPlayer::playStateChanged, &receiver,
                         [this](KivoMediaPlayerState state) { seen << QString("state %1").arg(state); },
                         Qt::QueuedConnection);
        QObject::connect(player, &TMediaPlayer::videoFrameReady, &receiver,
                         [this](TCustomVideoFrameSharedPtr frame) { frames << frame; },
                         Qt::QueuedConnection);
    }

    QTemporaryDir folder;
    QString file;
    QObject receiver;
    QStringList seen;
    QList<TCustomVideoFrameSharedPtr> frames;
};

TEST_F(MediaPlayerTest, WithoutAPlayerNothingHappens) {
    ASSERT_NE(createEngine(), nullptr);
    TMediaPlayer player;
    record(&player);
    // None of these calls follows a loadResource, so there is no engine player to act on; they
    // must neither create one nor queue a result.
    player.start();
    player.seekTo(10);
    player.setVolume(50);
    EXPECT_EQ(player.getTotalDuration(), 0u);
    EXPECT_EQ(player.getCurrentState(), KivoMediaPlayerStateNoPlay);
    EXPECT_EQ(player.getIndex(), 0);
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(engineCalls("kivo_strata_create_media_player"), 0);
}

TEST_F(MediaPlayerTest, NoEnginePlayerGivesOneFailure) {
    // An empty pool makes the creation of the engine player fail, which is an earlier failure than
    // a load the engine itself refuses.
    kivo_strata_fake_set_player_pool(0, 0);
    ASSERT_NE(createEngine(), nullptr);
    TMediaPlayer player;
    record(&player);
    player.loadResource(file);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !seen.isEmpty(); }));
    // waitUntil returns at the first answer; a second one may still be queued, and this drain
    // brings it in before the whole list is compared.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(seen, QStringList({"load 1008001"}));
    // The failure has to be reported before the resource reaches the engine, because there is no
    // player index to load it into.
    EXPECT_EQ(engineCalls("kivo_strata_media_player_load_resource"), 0);

    // Without any engine it is the same answer.
    destroyEngine();
    // Without clearing, the old answer would satisfy the next wait at once and the second load
    // would go unobserved.
    seen.clear();
    player.loadResource(file);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen, QStringList({"load 1008001"}));
}

TEST_F(MediaPlayerTest, ALoadIsAnsweredOnceAndStopReleasesThePlayer) {
    ASSERT_NE(createEngine(), nullptr);
    TMediaPlayer player;
    record(&player);
    player.loadResource(file);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !seen.isEmpty(); }));
    // The index ties engine events to this facade, so the repeated answer below is addressed with
    // it. If that answer were passed on, seen would end with "load 5".
    const int index = player.getIndex();
    kivo_strata_fake_fire_media_player_load_resource(5, index);  // a second answer for the load
    // The fire returns once delivered: what its callback queued comes first.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(seen, QStringList({"load 0"}));
    EXPECT_EQ(player.resourcePath(), file);
    EXPECT_EQ(engineArgs("kivo_strata_media_player_enable_video_data"),
              "[true,4," + std::to_string(index) + "]");
    EXPECT_EQ(player.getTotalDuration(), 5000u);

    player.stop();
    // Call counts run on through the whole test: one destroy here, and after the second load two
    // creates and two enables of video and audio data.
    EXPECT_EQ(engineCalls("kivo_strata_destroy_media_player"), 1);
    EXPECT_EQ(player.getCurrentState(), KivoMediaPlayerStateNoPlay);
    seen.clear();
    // A stopped facade can be used again, but it needs a new engine player, and the data callbacks
    // have to be enabled again for that one.
    player.loadResource(file);
    EXPECT_EQ(engineCalls("kivo_strata_create_media_player"), 2);
    EXPECT_EQ(engineCalls("kivo_strata_media_player_enable_video_data"), 2);
    EXPECT_EQ(engineCalls("kivo_strata_media_player_enable_audio_data"), 2);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen, QStringList({"load 0"}));
}

TEST_F(MediaPlayerTest, FramesAreCopiedAndOtherPlayersEventsIgnored) {
    ASSERT_NE(createEngine(), nullptr);
    TMediaPlayer player;
    record(&player);
    player.loadResource(file);
    const int index = player.getIndex();
    // The first byte of the picture is 9, which the copied frame is checked for further down.
    TestFrame frame(1280, 720, 9, 8, 7, 255);
    kivo_strata_fake_fire_media_player_video_frame(const_cast<const unsigned char**>(frame.planes),
                                                  frame.lengths, frame.library(), index);
    kivo_strata_fake_fire_media_player_state_update(KIVO_MEDIA_PLAYER_STATE_PLAYING, 0, index);
    // The index one higher is not this facade's, so the pausing state must not show up in seen.
    kivo_strata_fake_fire_media_player_state_update(KIVO_MEDIA_PLAYER_STATE_PAUSING, 0, index + 1);
    TestFrame shortFrame(16, 16, 1, 1, 1, 255);
    // A 16 by 16 picture at four bytes a pixel needs 1024 bytes. Announcing 100 makes the frame
    // too short to copy, and it must be dropped.
    shortFrame.lengths[0] = 100;
    kivo_strata_fake_fire_media_player_video_frame(
        const_cast<const unsigned char**>(shortFrame.planes), shortFrame.lengths,
        shortFrame.library(), index);
    // Waiting for the good frame and state first, then draining, gives the foreign state and the
    // short frame their chance to arrive before their absence is checked.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return frames.size() == 1 && seen.contains("state 1"); }));
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(frames.size(), 1);
    EXPECT_FALSE(seen.contains("state 2"));
    const TCustomVideoFrameSharedPtr copied = frames.front();
    // Four bytes a pixel: 1280 * 720 * 4 = 3686400.
    EXPECT_EQ(copied->length, 3686400u);
    EXPECT_EQ(copied->param.width, 1280);
    EXPECT_EQ(copied->param.height, 720);
    // A different address with the same first byte shows a copy, so the receiver may keep the
    // frame after the engine's buffer is gone.
    EXPECT_NE(copied->data.get(), frame.bytes.data());
    EXPECT_EQ(copied->data[0], 9);
    EXPECT_GT(copied->timestamp, 0);
}

TEST_F(MediaPlayerTest, SeeksReportEachResult) {
    ASSERT_NE(createEngine(), nullptr);
    TMediaPlayer player;
    record(&player);
    player.loadResource(file);
    // The seek is sent once the load has been answered, so its result belongs to a loaded
    // resource.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return seen.contains("load 0"); }));
    player.seekTo(1000);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return seen.contains("seek 0"); }));
}

// The facade goes while its player plays: the engine player is stopped and
// destroyed with it, and late events of that index find nobody.
TEST_F(MediaPlayerTest, DestroyingTheFacadeMidPlayLeavesNothingToReach) {
    ASSERT_NE(createEngine(), nullptr);
    kivo_strata_fake_set_remote_video(64, 36, 30);
    auto* player = new TMediaPlayer;
    record(player);
    player->loadResource(file);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return seen.contains("load 0"); }));
    // The index is kept aside because the facade can no longer be asked for it after the delete.
    const int index = player->getIndex();
    player->start();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !frames.isEmpty(); }));
    delete player;
    // Both counts are read right after the delete, without a wait, so the destructor itself has to
    // stop and destroy the engine player.
    EXPECT_EQ(engineCalls("kivo_strata_media_player_stop"), 1);
    EXPECT_EQ(engineCalls("kivo_strata_destroy_media_player"), 1);
    TestFrame frame(64, 36, 1, 2, 3, 255);
    kivo_strata_fake_fire_media_player_video_frame(const_cast<const unsigned char**>(frame.planes),
                                                  frame.lengths, frame.library(), index);
    kivo_strata_fake_fire_media_player_state_update(KIVO_MEDIA_PLAYER_STATE_PLAY_ENDED, 0, index);
    kivo_strata_fake_fire_media_player_load_resource(0, index);
    // There is nothing to compare here: the test passes if the late events and whatever they
    // queued run without touching the deleted facade.
    kivo_testing::drainEvents();
}

// An engine destroyed under the player took the engine player with it: the
// facade forgets it instead of calling into a freed object.
TEST_F(MediaPlayerTest, AnEngineDestroyedUnderThePlayerIsNoLongerUsed) {
    ASSERT_NE(createEngine(), nullptr);
    TMediaPlayer player;
    player.loadResource(file);
    destroyEngine();
    // With a second engine running, a stale player index would have somewhere to go, and start()
    // would show up in the engine's call count.
    ASSERT_NE(createEngine(), nullptr);
    player.start();
    EXPECT_EQ(player.getTotalDuration(), 0u);
    // stop() normally destroys the engine player, as the count of 1 in the earlier stop test
    // shows; here the player went with its engine, so the count must stay 0.
    player.stop();
    EXPECT_EQ(engineCalls("kivo_strata_media_player_start"), 0);
    EXPECT_EQ(engineCalls("kivo_strata_destroy_media_player"), 0);
}

}  // namespace
