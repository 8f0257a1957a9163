// The sharer's media player handler over the engine stand-in's media player:
// when a loaded file is shared and with what, the load failures' tooltips,
// the timed state sends while playing and after a pause (timers fired by the
// test), and the position action that seeks only for the user.
#include <gtest/gtest.h>

#include <QAction>

#include "common/wordings/kivo_wordings.h"
#include "interfaces/services/stream/t_media_player.h"
#include "managers/in_room/logic/share/media/t_share_media_player_handler.h"
#include "support/media_share_world.h"
#include "testing/qt_wait.h"

using sorvel::inroom::mgr::TShareMediaPlayerHandler;
using sorvel_test::engineArgs;
using sorvel_test::engineCalls;
using sorvel_test::ManualStepTimer;
using sorvel_test::TestFrame;

namespace {

// Tests drive the handler from three sides: its load and play methods, setData or setChecked on
// its actions, and callbacks fired as if from the engine. The results are read from the vectors
// that the connected signals fill, from the recorded share calls, tooltips and engine calls, and
// from the state of the three timers. Engine callbacks are handled through the event queue, so a
// wait or a drain stands between firing one and checking its effect. The usual path is a load,
// then a frame for a video, then play and pause, with the vectors cleared between phases so that a
// count belongs to one phase.
class ShareMediaPlayerHandlerTest : public sorvel_test::MediaShareWorld {
  protected:
    void SetUp() override {
        MediaShareWorld::SetUp();
        KivoWordings::translate();
        handler = new TShareMediaPlayerHandler(&owner);
        // Made in this order by the constructor.
        ASSERT_EQ(timers.size(), 3);
        progressTimer = timers[0];
        pauseTimer = timers[1];
        checker = timers[2];
        // One signal fills both vectors, so syncs[i] and positions[i] describe the same send.
        // Clear them together when a test compares the two.
        QObject::connect(handler, &TShareMediaPlayerHandler::syncStateAndProgressRequest, &owner,
                         [this](TShareModel::VideoPlayState state, quint64 position) {
                             syncs << int(state);
                             positions << position;
                         });
        QObject::connect(handler, &TShareMediaPlayerHandler::playStateChanged, &owner,
                         [this](TShareModel::VideoPlayState state) { states << int(state); });
        QObject::connect(handler, &TShareMediaPlayerHandler::videoFrameReady, &owner,
                         [this](std::shared_ptr<TCustomVideoFrame> frame) { frames << frame; });
    }
    void TearDown() override {
        // The owner is a member and outlives TearDown, so the handler is deleted by hand while the
        // base fixture is still up. The drain then lets events left in the queue run before the
        // base goes down.
        delete handler;
        kivo_testing::drainEvents();
        MediaShareWorld::TearDown();
    }

    int index() { return handler->player()->getIndex(); }
    // Loads and waits until the load result was handled.
    void load(const QString& path) {
        // The wait ends on any of three outcomes: a share call (audio), the running first-picture
        // wait (video) or a tooltip (failure). It suits only the first load of a test, since a
        // call left in shares.calls satisfies it at once. It may also take tooltips while polling,
        // so tests that check tooltips call loadResource themselves. A failed ASSERT here leaves
        // this helper, not the calling test.
        handler->loadResource(path);
        ASSERT_TRUE(kivo_testing::waitUntil([&] {
            return !shares.calls.isEmpty() || checker->active || !tooltips->take().isEmpty();
        }));
    }
    void fireFrame(const TestFrame& frame) {
        kivo_strata_fake_fire_media_player_video_frame(const_cast<const unsigned char**>(frame.planes),
                                                      const_cast<unsigned int*>(frame.lengths),
                                                      frame.library(), index());
    }
    // Frames come only from the test: the engine's own while playing would
    // arrive at any time.
    void engineMakesNoFrames() {
        ASSERT_EQ(kivo_strata_media_player_enable_video_data(false, KIVO_VIDEO_FRAME_FORMAT_BGRA32, index()), 0);
    }
    bool waitShared() {
        // Exactly one call is wanted, so a test that loads again must clear shares.calls first, or
        // the wait is already true or can't become true.
        return kivo_testing::waitUntil([&] { return shares.calls.size() == 1; });
    }
    // A tick of the pause's quick repeats; false once they are over.
    bool fireQuickRepeat() {
        // The interval is checked before firing, so a timer that has moved on to the slow repeats
        // is left untouched. A full run gives six true results: five sends, then the tick that
        // only changes the interval.
        return pauseTimer->interval == TShareMediaPlayerHandler::kPauseRepeatMs &&
               pauseTimer->fire();
    }

    QObject owner;
    TShareMediaPlayerHandler* handler = nullptr;
    ManualStepTimer* progressTimer = nullptr;
    ManualStepTimer* pauseTimer = nullptr;
    // Runs while a loaded video waits for its first picture; firing it plays the end of that wait.
    ManualStepTimer* checker = nullptr;
    QVector<int> syncs;
    QVector<quint64> positions;
    QVector<int> states;
    QVector<std::shared_ptr<TCustomVideoFrame>> frames;
};

TEST_F(ShareMediaPlayerHandlerTest, AnAudioFileIsSharedAsSoonAsItLoadsWithItsLength) {
    kivo_strata_fake_set_media_duration(65400);
    // The mixed-case names check that the file type is recognised whatever the case of its
    // extension. One handler serves all four loads, so the records are emptied on each pass.
    for (const char* name : {"song.mp3", "SONG.M4A", "talk.Aac", "tone.wav"}) {
        SCOPED_TRACE(name);
        shares.calls.clear();
        shares.sharedVideos.clear();
        tooltips->take();
        const QString path = mediaFile(name);
        handler->loadResource(path);
        ASSERT_TRUE(waitShared());
        ASSERT_FALSE(shares.calls.isEmpty());
        ASSERT_FALSE(shares.sharedVideos.isEmpty());
        EXPECT_EQ(shares.calls.front(), "shareVideo:" + path);
        const TVideoMetaData meta = shares.sharedVideos.front();
        EXPECT_TRUE(meta.isAudioFile);
        EXPECT_EQ(meta.duration, 65);
        EXPECT_EQ(meta.streamId, "me_media_0");
        EXPECT_EQ(meta.width, 0);
        // Audio has no picture to wait for, so the first-picture wait must not be running.
        EXPECT_FALSE(checker->active);
        EXPECT_EQ(tooltips->take(), QStringList{KivoWordings::m_starting_share});
        // The length action holds seconds, 65400 / 1000 giving 65, while the progress action holds
        // the engine's own milliseconds. Mixing the two would put the position off by a factor of
        // 1000.
        EXPECT_EQ(handler->getProgressMaxAction()->data().toULongLong(), 65u);
        EXPECT_EQ(handler->getVolumeAction()->data().toInt(), 100);
        EXPECT_EQ(handler->getProgressAction()->data().toULongLong(), 0u);
        EXPECT_FALSE(handler->getPlayAction()->isChecked());
    }
    EXPECT_EQ(engineArgs("kivo_strata_media_player_set_play_volume"), "[100," + std::to_string(index()) + "]");
}

// The picture is taken before the share is made, so the share has its size.
TEST_F(ShareMediaPlayerHandlerTest, AVideoIsSharedAtItsFirstFrameWithThatFramesSize) {
    const QString path = mediaFile("clip.mp4");
    load(path);
    engineMakesNoFrames();
    // The load alone only starts the wait. Sharing at this point would send a size of 0 by 0.
    ASSERT_TRUE(checker->active);
    EXPECT_EQ(checker->interval, 2000);
    EXPECT_TRUE(shares.calls.isEmpty());

    fireFrame(TestFrame(64, 36, 10, 20, 30, 255));
    ASSERT_TRUE(waitShared());
    EXPECT_FALSE(checker->active);
    ASSERT_FALSE(shares.sharedVideos.isEmpty());
    const TVideoMetaData meta = shares.sharedVideos.front();
    EXPECT_FALSE(meta.isAudioFile);
    EXPECT_EQ(meta.localFilePath, path);
    EXPECT_EQ(QSize(meta.width, meta.height), QSize(64, 36));
    // The frame's bytes are in blue, green, red, alpha order, so 10, 20, 30, 255 must come out as
    // red 30, green 20, blue 10. Swapped channels would show here.
    EXPECT_EQ(handler->firstFrame().pixel(5, 5), qRgba(30, 20, 10, 255));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return frames.size() == 1; }));

    // Later frames neither share again nor, once play started, change the picture.
    handler->startPlay();
    fireFrame(TestFrame(32, 18, 1, 2, 3, 255));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return frames.size() == 2; }));
    EXPECT_EQ(shares.calls.size(), 1);
    EXPECT_EQ(handler->firstFrame().size(), QSize(64, 36));

    // Another load starts over: it waits for its own picture. A frame of the
    // file before, still queued when the load starts, is not that picture.
    fireFrame(TestFrame(8, 8, 4, 5, 6, 255));
    handler->loadResource(mediaFile("other.mp4"));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return checker->active; }));
    EXPECT_EQ(shares.calls.size(), 1);
    EXPECT_TRUE(handler->firstFrame().isNull());
    // The count stays at 2, so the late 8 by 8 frame was not passed on through videoFrameReady
    // either.
    EXPECT_EQ(frames.size(), 2);
}

TEST_F(ShareMediaPlayerHandlerTest, AVideoWithoutAPictureIsSharedWhenTheWaitEnds) {
    load(mediaFile("clip.mov"));
    // Firing by hand stands for the 2000 ms running out. The share is made within the tick, so no
    // wait follows.
    ASSERT_TRUE(checker->fire());
    ASSERT_EQ(shares.calls.size(), 1);
    ASSERT_FALSE(shares.sharedVideos.isEmpty());
    EXPECT_EQ(QSize(shares.sharedVideos.front().width, shares.sharedVideos.front().height), QSize(0, 0));
    // An empty frame is sent along with the share, so receivers of videoFrameReady get a frame
    // object of length 0 rather than nothing.
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames.front()->length, 0u);
    EXPECT_FALSE(checker->active);
}

// A file that failed to load is never shared: not at once and not after the wait.
TEST_F(ShareMediaPlayerHandlerTest, ALoadFailureShowsItsTipAndSharesNothing) {
    // Codes -1 to -5 have tips of their own, -6 stays silent, and a code outside the list, such as
    // 7, gets the general tip with the number appended.
    const struct {
        int code;
        QString tip;
    } cases[] = {
        {-1, KivoWordings::m_media_play_file_error},
        {-2, KivoWordings::m_media_play_path_error},
        {-3, KivoWordings::m_media_play_codec_error},
        {-4, KivoWordings::m_media_play_stream_not_supported},
        {-5, KivoWordings::m_media_play_demux_error},
        {-6, QString()},
        {7, KivoWordings::m_media_play_failed + ":7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        for (const char* name : {"song.mp3", "clip.mp4"}) {
            // The load call itself reports success, so the failure under test is the one fired two
            // lines below.
            kivo_strata_fake_set_next_result("kivo_strata_media_player_load_resource", 0);
            handler->loadResource(mediaFile(name));
            kivo_strata_fake_fire_media_player_load_resource(c.code, index());
            ASSERT_TRUE(kivo_testing::drainQueued());
            EXPECT_EQ(tooltips->take(), c.tip.isEmpty() ? QStringList() : QStringList{c.tip});
            // This matters for the video name: a running wait would share the broken file when it
            // ended.
            EXPECT_FALSE(checker->active);
        }
    }
    // Checked once after all 14 loads, seven codes with two names each, since shares.calls is not
    // cleared in between.
    EXPECT_TRUE(shares.calls.isEmpty());
}

TEST_F(ShareMediaPlayerHandlerTest, AShareRefusedOrFailedSaysThePlayFailed) {
    // A refused share is still recorded as a call, so waitShared works here too. The refusal has
    // no code, so the tip stands without a number, unlike the later failure with -1000 below.
    shares.accepts = false;
    handler->loadResource(mediaFile("song.mp3"));
    ASSERT_TRUE(waitShared());
    EXPECT_EQ(tooltips->take(), QStringList({KivoWordings::m_starting_share, KivoWordings::m_media_play_failed}));

    shares.accepts = true;
    shares.calls.clear();
    handler->loadResource(mediaFile("song.mp3"));
    ASSERT_TRUE(waitShared());
    shares.failLast(-1000);
    EXPECT_EQ(tooltips->take(),
              QStringList({KivoWordings::m_starting_share, KivoWordings::m_media_play_failed + ":-1000"}));
}

TEST_F(ShareMediaPlayerHandlerTest, PlayingSendsEveryTickAndAPauseSendsFiveTimes) {
    load(mediaFile("clip.mp4"));
    engineMakesNoFrames();
    fireFrame(TestFrame(16, 16, 1, 1, 1, 255));
    ASSERT_TRUE(waitShared());

    // Checking the action is enough to start the player; the timer follows only when the engine's
    // playing state has come back, hence the wait.
    handler->getPlayAction()->setChecked(true);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return progressTimer->active; }));
    EXPECT_EQ(progressTimer->interval, 500);
    // State 2 is playing and 3 is paused. This first send comes with the state change itself,
    // before any tick, so the tick below makes it two.
    EXPECT_EQ(syncs, QVector<int>{2});
    EXPECT_EQ(states, QVector<int>{2});
    ASSERT_TRUE(progressTimer->fire());
    EXPECT_EQ(syncs, QVector<int>({2, 2}));

    // A frame while playing is the one the pause repeats.
    fireFrame(TestFrame(16, 16, 9, 9, 9, 255));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return frames.size() == 2; }));
    // The pointer is kept so that the repeats can be compared by identity: they must resend this
    // very frame, not a copy or the first picture.
    const std::shared_ptr<TCustomVideoFrame> playing = frames.back();

    handler->getPlayAction()->setChecked(false);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return pauseTimer->active; }));
    EXPECT_FALSE(progressTimer->active);
    EXPECT_EQ(pauseTimer->interval, 500);
    EXPECT_EQ(states, QVector<int>({2, 3}));
    // Cleared after the pause has taken effect, so that sends made by the state change are not
    // counted with the ticks.
    syncs.clear();
    positions.clear();
    frames.clear();
    for (int tick = 0; tick < 5; ++tick)
        ASSERT_TRUE(pauseTimer->fire());
    EXPECT_EQ(syncs, QVector<int>(5, 3));
    EXPECT_EQ(positions, QVector<quint64>(5, handler->player()->getCurrentProgress()));
    ASSERT_EQ(frames.size(), 5);
    EXPECT_EQ(frames.front(), playing);
    EXPECT_GT(playing->timestamp, 0);
    // Left paused, the file goes on telling its state, place and picture
    // once a second, for a member who comes in later.
    ASSERT_TRUE(pauseTimer->fire());
    EXPECT_TRUE(pauseTimer->active);
    EXPECT_EQ(pauseTimer->interval, 1000);
    // The sixth tick sends nothing and only slows the timer from 500 to 1000 ms. The two slow
    // ticks that follow bring the count to 5 + 2 = 7.
    EXPECT_EQ(syncs.size(), 5);
    ASSERT_TRUE(pauseTimer->fire());
    ASSERT_TRUE(pauseTimer->fire());
    EXPECT_EQ(syncs, QVector<int>(7, 3));
    EXPECT_EQ(positions, QVector<quint64>(7, handler->player()->getCurrentProgress()));
    EXPECT_EQ(frames, QVector<std::shared_ptr<TCustomVideoFrame>>(7, playing));

    // Playing again ends them, and leaves five quick sends for the next pause.
    handler->resumePlay();
    EXPECT_FALSE(pauseTimer->active);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return progressTimer->active; }));
    handler->pausePlay();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return pauseTimer->active; }));
    syncs.clear();
    // The bound of 10 ends the loop if the timer never leaves the quick interval.
    while (fireQuickRepeat() && syncs.size() < 10) {
    }
    EXPECT_EQ(syncs, QVector<int>(5, 3));
    // Stopped, nothing more goes.
    handler->stopPlay();
    EXPECT_FALSE(pauseTimer->active);
}

// A paused file moved: the picture of its new place is the one the pause's
// repeats send, with the new position, five times again.
TEST_F(ShareMediaPlayerHandlerTest, APausedFileMovedRepeatsThePictureOfItsNewPlace) {
    load(mediaFile("clip.mp4"));
    engineMakesNoFrames();
    fireFrame(TestFrame(16, 16, 1, 1, 1, 255));
    ASSERT_TRUE(waitShared());
    handler->startPlay();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return progressTimer->active; }));
    handler->pausePlay();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return pauseTimer->active; }));
    // Uses up the quick run, and the next line fires one slow repeat, so the move below must bring
    // the timer back from the slow interval to the quick one.
    while (fireQuickRepeat()) {
    }
    ASSERT_TRUE(pauseTimer->fire());
    frames.clear();

    // Setting the data from outside counts as the user's move: it seeks and renews the five sends.
    handler->getProgressAction()->setData(static_cast<qulonglong>(1500));
    EXPECT_TRUE(pauseTimer->active);
    fireFrame(TestFrame(16, 16, 9, 9, 9, 255));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return frames.size() == 1; }));
    const std::shared_ptr<TCustomVideoFrame> moved = frames.back();
    // Only what the ticks send is compared below, not the arrival of the new picture.
    syncs.clear();
    positions.clear();
    frames.clear();
    while (fireQuickRepeat()) {
    }
    EXPECT_EQ(frames, QVector<std::shared_ptr<TCustomVideoFrame>>(5, moved));
    EXPECT_EQ(positions, QVector<quint64>(5, 1500));
    EXPECT_EQ(syncs, QVector<int>(5, 3));
}

// Resuming stops the run and keeps its count: the next pause sends the rest.
TEST_F(ShareMediaPlayerHandlerTest, APauseAfterAnInterruptedRunSendsOnlyTheRest) {
    load(mediaFile("song.mp3"));
    ASSERT_TRUE(waitShared());
    handler->startPlay();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return progressTimer->active; }));
    handler->pausePlay();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return pauseTimer->active; }));
    syncs.clear();
    frames.clear();
    ASSERT_TRUE(pauseTimer->fire());
    ASSERT_TRUE(pauseTimer->fire());
    // An audio file repeats the empty picture.
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames.front()->length, 0u);

    handler->resumePlay();
    EXPECT_FALSE(pauseTimer->active);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return progressTimer->active; }));
    handler->pausePlay();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return pauseTimer->active; }));
    syncs.clear();
    int ticks = 0;
    while (fireQuickRepeat() && ticks < 10)
        ++ticks;
    // Two of the five sends went out before the resume, so 5 - 2 = 3 are left. The fourth tick
    // sends nothing and only changes the interval, hence four ticks but three syncs.
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(syncs, QVector<int>(3, 3));
}

TEST_F(ShareMediaPlayerHandlerTest, OnlyTheUserMovingThePositionSeeks) {
    load(mediaFile("song.mp3"));
    ASSERT_TRUE(waitShared());
    // The later check compares with this count, so a seek made during loading would not disturb
    // it.
    const int seeksAfterLoad = engineCalls("kivo_strata_media_player_seek_to");
    // The engine's report writes the same action that the user moves. If that write also sought,
    // playback would keep seeking to its own position.
    kivo_strata_fake_fire_media_player_playing_progress(1234, index());
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return handler->getProgressAction()->data().toULongLong() == 1234u; }));
    EXPECT_EQ(engineCalls("kivo_strata_media_player_seek_to"), seeksAfterLoad);

    handler->getProgressAction()->setData(static_cast<qulonglong>(3000));
    EXPECT_EQ(engineArgs("kivo_strata_media_player_seek_to"), "[3000," + std::to_string(index()) + "]");
}

// Moving the slider of a media that played to its end starts it again,
// paused, at the chosen place.
TEST_F(ShareMediaPlayerHandlerTest, MovingThePositionOfAnEndedMediaRestartsItPaused) {
    // At 60 ms the file plays to its end by itself during the wait for state 1, which is the ended
    // state.
    kivo_strata_fake_set_media_duration(60);
    load(mediaFile("song.mp3"));
    ASSERT_TRUE(waitShared());
    handler->startPlay();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return states.contains(1); }));
    EXPECT_EQ(handler->player()->getCurrentState(), KIVO::STRATA::KivoMediaPlayerStatePlayEnded);
    // Reaching the end resets the controls: play is unchecked, the timed sends stop and the
    // position goes back to 0.
    EXPECT_FALSE(handler->getPlayAction()->isChecked());
    EXPECT_FALSE(progressTimer->active);
    EXPECT_EQ(handler->getProgressAction()->data().toULongLong(), 0u);

    const int starts = engineCalls("kivo_strata_media_player_start");
    const int pauses = engineCalls("kivo_strata_media_player_pause");
    // The place must lie within the 60 ms length. Start, pause and seek are checked without a
    // wait, so they have to be called within setData.
    handler->getProgressAction()->setData(static_cast<qulonglong>(40));
    EXPECT_GT(engineCalls("kivo_strata_media_player_start"), starts);
    EXPECT_GT(engineCalls("kivo_strata_media_player_pause"), pauses);
    EXPECT_EQ(engineArgs("kivo_strata_media_player_seek_to"), "[40," + std::to_string(index()) + "]");
}

TEST_F(ShareMediaPlayerHandlerTest, ClearingWithThePlayerReleasesIt) {
    load(mediaFile("song.mp3"));
    ASSERT_TRUE(waitShared());
    // Read before the clear, because index() goes through the handler's player, which is released
    // by it.
    const int oldIndex = index();
    QPointer<TMediaPlayer> player = handler->player();
    handler->clear(true);
    EXPECT_FALSE(handler->getPlayAction()->isChecked());
    EXPECT_EQ(engineCalls("kivo_strata_destroy_media_player"), 1);
    // The engine's player is destroyed at once, but the object itself goes only later through the
    // event loop; the QPointer turns null when that happens.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return player.isNull(); }));
    // A state report for the released index can still arrive late. Nothing was played in this
    // test, so a single entry in states would mean the report got through.
    kivo_strata_fake_fire_media_player_state_update(KIVO_MEDIA_PLAYER_STATE_PLAYING, 0, oldIndex);
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_TRUE(states.isEmpty());
}

}  // namespace
