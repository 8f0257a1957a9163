// Media and audio-effect players: creation from the library's pool, result
// callbacks by sequence number, handlers held weakly or strongly, and
// listeners that call their player back.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

#include "engine/tests/wrapper_test_support.h"

using namespace KIVO::STRATA;
using wrapper_test::Args;
using wrapper_test::Calls;
using wrapper_test::Seen;

namespace {

class PlayersTest : public wrapper_test::WrapperTest {
  protected:
    void SetUp() override {
        WrapperTest::SetUp();
        engine = createEngine();
        ASSERT_NE(engine, nullptr);
        player = engine->createMediaPlayer();
        ASSERT_NE(player, nullptr);
    }
    IKivoStrataEngine* engine = nullptr;
    IKivoMediaPlayer* player = nullptr;
};

// Each setting reaches the engine for this player, and the volumes set are
// read back.
TEST_F(PlayersTest, SettingsReachTheEngineForThisPlayer) {
    const std::string index = std::to_string(player->getIndex());
    const struct {
        std::function<void()> call;
        const char* function;
        std::string args;
    } cases[] = {
        {[&] { player->setVolume(40); }, "kivo_strata_media_player_set_volume", "[40," + index + "]"},
        {[&] { player->setPlayVolume(30); }, "kivo_strata_media_player_set_play_volume",
         "[30," + index + "]"},
        {[&] { player->setPublishVolume(20); }, "kivo_strata_media_player_set_publish_volume",
         "[20," + index + "]"},
        {[&] { player->setProgressInterval(500); }, "kivo_strata_media_player_set_progress_interval",
         "[500," + index + "]"},
        {[&] { player->enableRepeat(true); }, "kivo_strata_media_player_enable_repeat",
         "[true," + index + "]"},
        {[&] { player->enableAux(true); }, "kivo_strata_media_player_enable_aux",
         "[true," + index + "]"},
        {[&] { player->muteLocalAudio(true); }, "kivo_strata_media_player_mute_local_audio",
         "[true," + index + "]"},
        {[&] { player->setAudioTrackIndex(2); }, "kivo_strata_media_player_set_audio_track_index",
         "[2," + index + "]"},
        {[&] { player->setNetworkResourceMaxCache(7, 4096); },
         "kivo_strata_media_player_set_network_resource_max_cache", "[7,4096," + index + "]"},
    };
    for (const auto& c : cases) {
        kivo_strata_fake_clear_call_log();
        c.call();
        EXPECT_EQ(Calls(c.function), 1) << c.function;
        EXPECT_EQ(Args(c.function), c.args) << c.function;
    }
    EXPECT_EQ(player->getPlayVolume(), 30);
    EXPECT_EQ(player->getPublishVolume(), 20);
}

TEST_F(PlayersTest, AnEmptyPoolGivesNoPlayer) {
    KivoStrataSDK::destroyEngine(engine, nullptr);
    kivo_strata_fake_reset();
    kivo_strata_fake_set_player_pool(0, 0);
    engine = createEngine();
    ASSERT_NE(engine, nullptr);
    kivo_strata_fake_clear_call_log();
    EXPECT_EQ(engine->createMediaPlayer(), nullptr);
    EXPECT_EQ(Args("kivo_strata_trigger_on_api_called_result").rfind("[1008030,\"createMediaPlayer\",", 0),
              0u);
    EXPECT_EQ(engine->createAudioEffectPlayer(), nullptr);
    // Nothing was stored: a notification for index -1 finds no player.
    kivo_strata_fake_fire_media_player_state_update(KIVO_MEDIA_PLAYER_STATE_PLAYING, 0, -1);
}

TEST_F(PlayersTest, SeeksAnsweredInReverseOrderEachCallTheirOwnCallbackOnce) {
    kivo_strata_fake_set_next_result("kivo_strata_media_player_seek_to", 501);
    kivo_strata_fake_set_next_result("kivo_strata_media_player_seek_to", 502);
    Seen seen;
    player->seekTo(1000, [&](int code) { seen.add("first " + std::to_string(code)); });
    player->seekTo(2000, [&](int code) { seen.add("second " + std::to_string(code)); });
    const int index = player->getIndex();
    kivo_strata_fake_fire_media_player_seek_to(502, 2, index);
    kivo_strata_fake_fire_media_player_seek_to(501, 1, index);
    kivo_strata_fake_fire_media_player_seek_to(501, 1, index);
    kivo_strata_fake_fire_media_player_seek_to(502, 9, index + 1);  // another player's
    EXPECT_EQ(seen.lines(), (std::vector<std::string>{"second 2", "first 1"}));
}

TEST_F(PlayersTest, LoadCallbackStaysForLaterResultsUntilReplaced) {
    Seen seen;
    player->loadResource("/nowhere/a.mp4", [&](int code) { seen.add("a " + std::to_string(code)); });
    ASSERT_TRUE(seen.waitFor("a -1"));  // the stand-in answers a missing file itself
    player->loadResource("/nowhere/b.mp4", nullptr);
    ASSERT_TRUE(seen.waitFor("a -1", 2));
    player->loadResource("/nowhere/c.mp4", [&](int code) { seen.add("c " + std::to_string(code)); });
    ASSERT_TRUE(seen.waitFor("c -1"));
    EXPECT_EQ(seen.count("a -1"), 2);
}

TEST_F(PlayersTest, AccurateSeekWithoutConfigurationWaitsFiveSeconds) {
    const std::string index = std::to_string(player->getIndex());
    player->enableAccurateSeek(true, nullptr);
    EXPECT_EQ(Args("kivo_strata_media_player_enable_accurate_seek"), "[true,5000," + index + "]");
    KivoAccurateSeekConfig config;
    config.timeout = 1234;
    player->enableAccurateSeek(false, &config);
    EXPECT_EQ(Args("kivo_strata_media_player_enable_accurate_seek"), "[false,1234," + index + "]");
    KivoAccurateSeekConfig defaults;
    player->enableAccurateSeek(true, &defaults);
    EXPECT_EQ(Args("kivo_strata_media_player_enable_accurate_seek"), "[true,5000," + index + "]");
}

TEST_F(PlayersTest, VideoDataFollowsTheVideoHandler) {
    const std::string index = std::to_string(player->getIndex());
    player->setVideoHandler(std::make_shared<IKivoMediaPlayerVideoHandler>(),
                            KivoVideoFrameFormatBGRA32);
    EXPECT_EQ(Args("kivo_strata_media_player_enable_video_data"), "[true,4," + index + "]");
    player->setVideoHandler(nullptr, KivoVideoFrameFormatBGRA32);
    EXPECT_EQ(Args("kivo_strata_media_player_enable_video_data"), "[false,4," + index + "]");
}

class StateRecorder : public IKivoMediaPlayerEventHandler {
  public:
    void onMediaPlayerStateUpdate(IKivoMediaPlayer* player, KivoMediaPlayerState state,
                                  int code) override {
        seen.add("state " + std::to_string(state) + " " + std::to_string(code));
        // Calling the player back from its own notification must not block.
        if (callBack)
            player->setEventHandler(nullptr);
    }
    bool callBack = false;
    Seen seen;
};

TEST_F(PlayersTest, EventHandlerIsHeldWeakly) {
    auto recorder = std::make_shared<StateRecorder>();
    player->setEventHandler(recorder);
    kivo_strata_fake_fire_media_player_state_update(KIVO_MEDIA_PLAYER_STATE_PLAYING, 0,
                                                   player->getIndex());
    EXPECT_EQ(recorder->seen.lines(), std::vector<std::string>{"state 1 0"});
    std::weak_ptr<StateRecorder> weak = recorder;
    recorder.reset();
    EXPECT_TRUE(weak.expired());
    kivo_strata_fake_fire_media_player_state_update(KIVO_MEDIA_PLAYER_STATE_PAUSING, 0,
                                                   player->getIndex());
}

TEST_F(PlayersTest, AListenerMayCallItsPlayerBack) {
    auto recorder = std::make_shared<StateRecorder>();
    recorder->callBack = true;
    player->setEventHandler(recorder);
    kivo_strata_fake_fire_media_player_state_update(KIVO_MEDIA_PLAYER_STATE_PLAYING, 0,
                                                   player->getIndex());
    kivo_strata_fake_fire_media_player_state_update(KIVO_MEDIA_PLAYER_STATE_PAUSING, 0,
                                                   player->getIndex());
    EXPECT_EQ(recorder->seen.lines(), std::vector<std::string>{"state 1 0"});
}

TEST_F(PlayersTest, DestroyOnlyWhatTheCentreHolds) {
    IKivoMediaPlayer* none = nullptr;
    kivo_strata_fake_clear_call_log();
    engine->destroyMediaPlayer(none);
    EXPECT_EQ(Calls("kivo_strata_destroy_media_player"), 0);
    EXPECT_EQ(Calls("kivo_strata_trigger_on_api_called_result"), 0);

    IKivoMediaPlayer* copy = player;
    engine->destroyMediaPlayer(player);
    EXPECT_EQ(Calls("kivo_strata_destroy_media_player"), 1);
    // The object is gone; a second destroy of a fresh player at another index
    // leaves the library alone for indexes the centre no longer holds.
    IKivoMediaPlayer* other = engine->createMediaPlayer();
    ASSERT_NE(other, nullptr);
    (void)copy;
    engine->destroyMediaPlayer(other);
    EXPECT_EQ(Calls("kivo_strata_destroy_media_player"), 2);
}

// An empty path goes as null; loads and seeks answer once; an unload names
// its effect.
TEST_F(PlayersTest, EffectPlayerPassesAnEmptyPathAsNull) {
    IKivoAudioEffectPlayer* effects = engine->createAudioEffectPlayer();
    ASSERT_NE(effects, nullptr);
    const std::string index = std::to_string(effects->getIndex());
    effects->start(7, "", nullptr);
    EXPECT_EQ(Args("kivo_strata_audio_effect_player_start").rfind("[7,null,null," + index, 0), 0u)
        << Args("kivo_strata_audio_effect_player_start");
    kivo_strata_fake_set_next_result("kivo_strata_audio_effect_player_load_resource", 601);
    Seen seen;
    effects->loadResource(7, "/x.wav", [&](int code) { seen.add(std::to_string(code)); });
    kivo_strata_fake_fire_audio_effect_player_load_resource(601, 3, effects->getIndex());
    kivo_strata_fake_fire_audio_effect_player_load_resource(601, 4, effects->getIndex());
    EXPECT_EQ(seen.lines(), std::vector<std::string>{"3"});
    kivo_strata_fake_set_next_result("kivo_strata_audio_effect_player_seek_to", 602);
    effects->seekTo(7, 1500, [&](int code) { seen.add("seek " + std::to_string(code)); });
    kivo_strata_fake_fire_audio_effect_player_seek_to(602, 5, effects->getIndex());
    ASSERT_TRUE(wrapper_test::WaitUntil([&] { return seen.lines().size() == 2; }));
    EXPECT_EQ(seen.lines().back(), "seek 5");
    effects->unloadResource(7);
    EXPECT_EQ(Args("kivo_strata_audio_effect_player_unload_resource"), "[7," + index + "]");
}

// The engine may answer on its own thread before its call has returned the
// number: the answer waits for the caller's callback.
TEST_F(PlayersTest, AnEffectPlayersAnswerBeforeItsCallReturnedReachesTheCaller) {
    IKivoAudioEffectPlayer* effects = engine->createAudioEffectPlayer();
    ASSERT_NE(effects, nullptr);
    Seen seen;
    kivo_strata_fake_fire_audio_effect_player_load_resource(611, 8, effects->getIndex());
    kivo_strata_fake_set_next_result("kivo_strata_audio_effect_player_load_resource", 611);
    effects->loadResource(7, "/x.wav", [&](int code) { seen.add("load " + std::to_string(code)); });
    kivo_strata_fake_fire_audio_effect_player_seek_to(612, 9, effects->getIndex());
    kivo_strata_fake_set_next_result("kivo_strata_audio_effect_player_seek_to", 612);
    effects->seekTo(7, 10, [&](int code) { seen.add("seek " + std::to_string(code)); });
    ASSERT_TRUE(wrapper_test::WaitUntil([&] { return seen.lines().size() == 2; }));
    EXPECT_EQ(seen.lines(), (std::vector<std::string>{"load 8", "seek 9"}));
}

}  // namespace
