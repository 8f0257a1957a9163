// The callback centre called as the engine library calls it: every numbered
// answer meets its result callback whichever comes first, nothing held acts
// after clearing, level and spectrum lists are read for their count only,
// missing information is harmless, and a probe answer arrives whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tests/wrapper_test_support.h"

using namespace KIVO::STRATA;
using wrapper_test::Seen;
using C = KivoInternalCallbackCenter;

namespace {

// Calls the library-facing static functions of the callback centre directly, without creating an
// engine, and compares the text lines that callbacks and listeners write into a Seen. Numbered
// results are driven by a table whose rows pair the storing of a callback with the library's
// answer to it; listeners are installed together and then reached by one round of events. The
// tests share one centre, so the fixture clears it before and after each of them. What the tests
// store points at their own local objects, so a held callback must not be called once its test is
// over. The tests also keep to separate number ranges, starting above 1000, 2000 and 3000.
KivoInternalCallbackCenter* Center() {
    return KivoSingleton<KivoInternalCallbackCenter>::CreateInstance();
}

// One numbered result of the library: how a callback is stored for a number
// and how the library answers it (code 7 and, where the answer has one, its
// extra value), and the line the stored callback writes.
struct NumberedResult {
    // Goes into SCOPED_TRACE, so a failed check inside the loop tells which row it belongs to.
    const char* name;
    // The stored callback keeps the bare Seen pointer, so the Seen must live until the last answer
    // that can reach that callback.
    std::function<void(int seq, Seen* seen)> store;
    std::function<void(int seq)> answer;
    // Compared as the only element of a vector, so a second delivery fails the check just as a
    // wrong text does.
    const char* line;
};

// Builds a new table at each call. The rows capture the two helpers by value, so they stay usable
// after this function's locals are gone. A row's answer and its expected line belong together:
// changing the 88 of the broadcast row, for example, means changing "7 88" too.
std::vector<NumberedResult> NumberedResults() {
    // Works in two steps: given a Seen it returns the callback proper, which holds only the
    // pointer. It fits the kinds whose callback takes a code alone.
    auto code = [](Seen* seen) { return [seen](int c) { seen->add(std::to_string(c)); }; };
    // The same for callbacks that also get a text; code 7 with text m9 is written as "7 m9".
    auto codeText = [](Seen* seen) {
        return [seen](int c, std::string text) { seen->add(std::to_string(c) + " " + text); };
    };
    // The library functions differ in where the number stands: the upload log takes it before the
    // code, the mixer stop after it. Both are plain integers, so swapped arguments would still
    // compile, and the answer would then go to number 7 with the sequence number as its code.
    return {
        {"upload log", [=](int seq, Seen* s) { Center()->insertKivoUploadLogResultCallback(seq, code(s)); },
         [](int seq) { C::kivo_on_upload_log_result(seq, 7, nullptr); }, "7"},
        {"room extra info",
         [=](int seq, Seen* s) { Center()->insertKivoRoomSetRoomExtraInfoCallback(seq, code(s)); },
         [](int seq) { C::kivo_on_room_set_room_extra_info_result(7, "r1", "k", seq, nullptr); },
         "7"},
        {"stream extra info",
         [=](int seq, Seen* s) {
             Center()->insertKivoPublisherSetStreamExtraInfoCallback(seq, code(s));
         },
         [](int seq) { C::kivo_on_publisher_update_stream_extra_info_result(7, seq, nullptr); }, "7"},
        {"CDN address",
         [=](int seq, Seen* s) { Center()->insertKivoPublisherUpdateCdnUrlCallback(seq, code(s)); },
         [](int seq) { C::kivo_on_publisher_update_cdn_url_result("rtmp://a", 7, seq, nullptr); },
         "7"},
        {"broadcast message",
         [](int seq, Seen* s) {
             // The extra value here is a 64-bit message id and not a text, so the text helper does
             // not fit and the row writes its own callback.
             Center()->insertKivoIMSendBroadcastMessageCallback(
                 seq, [s](int c, unsigned long long id) {
                     s->add(std::to_string(c) + " " + std::to_string(id));
                 });
         },
         [](int seq) { C::kivo_on_im_send_broadcast_message_result("r1", 88, 7, seq, nullptr); },
         "7 88"},
        {"bullet comment",
         [=](int seq, Seen* s) {
             Center()->insertKivoIMSendBarrageMessageCallback(seq, codeText(s));
         },
         [](int seq) { C::kivo_on_im_send_barrage_message_result("r1", "m9", 7, seq, nullptr); },
         "7 m9"},
        {"custom command",
         [=](int seq, Seen* s) { Center()->insertKivoIMSendCustomCommandCallback(seq, code(s)); },
         [](int seq) { C::kivo_on_im_send_custom_command_result("r1", 7, seq, nullptr); }, "7"},
        {"mixer start",
         [=](int seq, Seen* s) { Center()->insertKivoMixerStartCallback(seq, codeText(s)); },
         [](int seq) { C::kivo_on_mixer_start_result(7, seq, "{\"x\":1}", nullptr); },
         "7 {\"x\":1}"},
        {"mixer stop", [=](int seq, Seen* s) { Center()->insertKivoMixerStopCallback(seq, code(s)); },
         [](int seq) { C::kivo_on_mixer_stop_result(7, seq, nullptr); }, "7"},
        {"network probe",
         [](int seq, Seen* s) {
             // Writes only whether the HTTP part is there; the values of all four parts are
             // checked by the last test.
             Center()->insertKivoNetworkProbeResultCallback(
                 seq, [s](int c, const KivoNetworkProbeResult& result) {
                     s->add(std::to_string(c) + (result.httpProbeResult ? " http" : " none"));
                 });
         },
         [](int seq) {
             // Both records are locals of this lambda. When the answer comes before the callback,
             // they are gone by the time the callback runs, so the line "7 http" then has to come
             // from what the centre kept.
             kivo_network_probe_http_result http{0, 5};
             kivo_network_probe_result result{&http, nullptr, nullptr, nullptr};
             C::kivo_on_network_probe_result(seq, 7, result, nullptr);
         },
         "7 http"},
    };
}

// Gives the tests an empty centre to start from and leaves an empty one behind.
class CallbackCenterAnswersTest : public ::testing::Test {
  protected:
    void SetUp() override { Center()->clearHandlerData(); }
    // Runs when the locals of the test body are already destroyed, so clearing has to drop the
    // held callbacks and listeners without calling them.
    void TearDown() override { Center()->clearHandlerData(); }
};

// Each numbered answer reaches its callback once, also when the engine
// answered before the callback was stored.
TEST_F(CallbackCenterAnswersTest, EveryNumberedAnswerReachesItsCallbackOnceWhicheverComesFirst) {
    // A row uses up three numbers: the first row takes 1001 to 1003, the second 1004 to 1006, and
    // the tenth ends at 1030. The number only rises, because the last callback of a round stays
    // waiting while the Seen it points at ends with that round; reusing its number would reach it.
    int seq = 1000;
    for (const NumberedResult& result : NumberedResults()) {
        SCOPED_TRACE(result.name);
        // New for each row, so lines of one kind cannot be mistaken for those of the next.
        Seen seen;
        // Stored first.
        result.store(++seq, &seen);
        result.answer(seq);
        // The repeat finds its number already answered. If it were delivered, the line would stand
        // there twice.
        result.answer(seq);
        EXPECT_EQ(seen.lines(), std::vector<std::string>{result.line});
        // Answered first.
        seen.clear();
        // Needs a new number, since the one above has been answered already.
        result.answer(++seq);
        EXPECT_TRUE(seen.lines().empty());
        // Storing delivers the kept answer before it returns, which is why the next line can check
        // without waiting.
        result.store(seq, &seen);
        EXPECT_EQ(seen.lines(), std::vector<std::string>{result.line});
        // Another number's answer is not this one's.
        seen.clear();
        result.store(++seq, &seen);
        // For the first row this is 1003 + 50 = 1053. All such numbers lie above 1030, the last
        // number stored here, so the stray answer meets no callback of a later round either.
        result.answer(seq + 50);
        EXPECT_TRUE(seen.lines().empty());
    }
}

// Snapshots are keyed by channel and stream, not by a number: an answer that
// nobody waits for is not kept for a later one.
TEST_F(CallbackCenterAnswersTest, SnapshotAnswersAreNotKeptForALaterCallback) {
    Seen seen;
    // Codes 3 and 4 arrive with nobody waiting. Nothing may remember them, or the callbacks stored
    // next under the same keys would get them at once.
    C::kivo_on_publisher_take_snapshot_result(3, KIVO_PUBLISH_CHANNEL_AUX, nullptr, nullptr);
    C::kivo_on_player_take_snapshot_result(4, "s1", nullptr, nullptr);
    Center()->insertKivoPublisherTakeSnapshotCallback(
        KIVO_PUBLISH_CHANNEL_AUX, [&](int code, void*) { seen.add("aux " + std::to_string(code)); });
    Center()->insertKivoPlayerTakeSnapshotCallback(
        "s1", [&](int code, void*) { seen.add("s1 " + std::to_string(code)); });
    EXPECT_TRUE(seen.lines().empty());
    // The waiting callback belongs to the auxiliary channel, so code 5 for the main channel must
    // not appear in the lines.
    C::kivo_on_publisher_take_snapshot_result(5, KIVO_PUBLISH_CHANNEL_MAIN, nullptr, nullptr);
    C::kivo_on_publisher_take_snapshot_result(6, KIVO_PUBLISH_CHANNEL_AUX, nullptr, nullptr);
    C::kivo_on_player_take_snapshot_result(8, "s1", nullptr, nullptr);
    // Only the answers that came after the storing and under the right key are left: 6 for the
    // auxiliary channel and 8 for s1.
    EXPECT_EQ(seen.lines(), (std::vector<std::string>{"aux 6", "s1 8"}));
}

// Listeners of every kind, each writing one line per call it gets.
class EventListener : public IKivoEventHandler {
  public:
    // The listener does not own the Seen; the test must keep it alive while the centre can still
    // deliver events.
    explicit EventListener(Seen* seen) : m_seen(seen) {}
    void onIMRecvBarrageMessage(const std::string& room,
                                std::vector<KivoBarrageMessageInfo> messages) override {
        m_seen->add("bullet comments " + room + " " + std::to_string(messages.size()));
    }
    void onIMRecvBroadcastMessage(const std::string& room,
                                  std::vector<KivoBroadcastMessageInfo> messages) override {
        m_seen->add("broadcast " + room + " " + std::to_string(messages.size()));
    }
    void onCapturedSoundLevelUpdate(float level) override {
        // The cast drops the six decimals std::to_string would write for a float, so a level of 3
        // reads as "level 3".
        m_seen->add("level " + std::to_string(int(level)));
    }
    void onRemoteSoundLevelUpdate(const std::unordered_map<std::string, float>& levels) override {
        std::string line = "levels";
        // Looks up fixed ids instead of walking the map, whose order is unspecified, so the line
        // can be compared as text. An id outside this list would go unnoticed.
        for (const char* id : {"s1", "s2", "s3"}) {
            auto found = levels.find(id);
            if (found != levels.end())
                line += std::string(" ") + id + "=" + std::to_string(int(found->second));
        }
        m_seen->add(line);
    }
    void onCapturedAudioSpectrumUpdate(const std::vector<float>& spectrum) override {
        // Bands puts a space before each value, so bands 5 and 6 give "spectrum 5 6" and an empty
        // list gives the bare word.
        m_seen->add("spectrum" + Bands(spectrum));
    }
    void onRemoteAudioSpectrumUpdate(
        const std::unordered_map<std::string, std::vector<float>>& spectrums) override {
        // The colon separates the id from its bands: s1 with bands 1 and 2 becomes " s1: 1 2", and
        // a stream without bands would still show as " s1:".
        std::string line = "spectrums";
        for (const char* id : {"s1", "s2", "s3"}) {
            auto found = spectrums.find(id);
            if (found != spectrums.end())
                line += std::string(" ") + id + ":" + Bands(found->second);
        }
        m_seen->add(line);
    }
    void onMixerSoundLevelUpdate(const std::unordered_map<unsigned int, float>& levels) override {
        std::string line = "mixer levels";
        // Mixer levels are keyed by number instead of stream name; the unsigned literals match the
        // key type of the map.
        for (unsigned int id : {1u, 2u, 3u}) {
            auto found = levels.find(id);
            if (found != levels.end())
                line += " " + std::to_string(id) + "=" + std::to_string(int(found->second));
        }
        m_seen->add(line);
    }

  private:
    static std::string Bands(const std::vector<float>& bands) {
        std::string out;
        for (float band : bands)
            out += " " + std::to_string(int(band));
        return out;
    }
    Seen* m_seen;
};

// Ignores the samples and parameters and writes only that it was reached, with the stream name
// where there is one, so the test may pass dummy buffers.
class AudioProcessListener : public IKivoCustomAudioProcessHandler {
  public:
    explicit AudioProcessListener(Seen* seen) : m_seen(seen) {}
    void onProcessCapturedAudioData(unsigned char*, unsigned int, KivoAudioFrameParam*) override {
        m_seen->add("process captured");
    }
    void onProcessRemoteAudioData(unsigned char*, unsigned int, KivoAudioFrameParam*,
                                  const std::string& stream) override {
        m_seen->add("process remote " + stream);
    }

  private:
    Seen* m_seen;
};

class AudioDataListener : public IKivoAudioDataHandler {
  public:
    explicit AudioDataListener(Seen* seen) : m_seen(seen) {}
    void onCapturedAudioData(const unsigned char*, unsigned int, KivoAudioFrameParam) override {
        m_seen->add("captured audio");
    }

  private:
    Seen* m_seen;
};

class MixingListener : public IKivoAudioMixingHandler {
  public:
    explicit MixingListener(Seen* seen) : m_seen(seen) {}
    void onAudioMixingCopyData(KivoAudioMixingData*) override { m_seen->add("mixing"); }

  private:
    Seen* m_seen;
};

// Besides the start event this writes out the whole traffic information, because that event
// carries a record whose fields could be mixed up on the way.
class CaptureListener : public IKivoCustomVideoCaptureHandler {
  public:
    explicit CaptureListener(Seen* seen) : m_seen(seen) {}
    void onStart(KivoPublishChannel) override { m_seen->add("capture start"); }
    void onEncodedDataTrafficControl(KivoTrafficControlInfo info,
                                     KivoPublishChannel channel) override {
        // The last number is the channel as an integer; the auxiliary channel reads as 1 in
        // "traffic 15/800/640x360 1".
        m_seen->add("traffic " + std::to_string(info.fps) + "/" + std::to_string(info.bitrate) +
                    "/" + std::to_string(info.width) + "x" + std::to_string(info.height) + " " +
                    std::to_string(channel));
    }

  private:
    Seen* m_seen;
};

class RenderListener : public IKivoCustomVideoRenderHandler {
  public:
    explicit RenderListener(Seen* seen) : m_seen(seen) {}
    // Leaves the frame pointers alone, which lets the test fire this event with null data and null
    // lengths.
    void onRemoteVideoFrameRawData(unsigned char**, unsigned int*, KivoVideoFrameParam,
                                   const std::string& stream) override {
        m_seen->add("render " + stream);
    }

  private:
    Seen* m_seen;
};

class ProcessListener : public IKivoCustomVideoProcessHandler {
  public:
    explicit ProcessListener(Seen* seen) : m_seen(seen) {}
    void onCapturedUnprocessedCVPixelBuffer(void*, unsigned long long, KivoPublishChannel) override {
        m_seen->add("video process");
    }

  private:
    Seen* m_seen;
};

class RecordListener : public IKivoDataRecordEventHandler {
  public:
    explicit RecordListener(Seen* seen) : m_seen(seen) {}
    void onCapturedDataRecordStateUpdate(KivoDataRecordState, int, KivoDataRecordConfig,
                                         KivoPublishChannel) override {
        m_seen->add("record state");
    }

  private:
    Seen* m_seen;
};

// The shared pointers made here are temporaries, so from the return of this function on the
// listeners live only through the centre. The Seen is shared by all of them, which makes the order
// of delivery visible in one list.
void InstallEveryListener(Seen* seen) {
    Center()->setIKivoEventHandler(std::make_shared<EventListener>(seen));
    Center()->setIKivoCustomAudioProcessHandler(std::make_shared<AudioProcessListener>(seen));
    Center()->setIKivoAudioDataHandler(std::make_shared<AudioDataListener>(seen));
    Center()->setIKivoAudioMixingHandler(std::make_shared<MixingListener>(seen));
    Center()->setIKivoCustomVideoCaptureHandler(std::make_shared<CaptureListener>(seen));
    Center()->setIKivoCustomVideoRenderHandler(std::make_shared<RenderListener>(seen));
    Center()->setIKivoCustomVideoProcessHandler(std::make_shared<ProcessListener>(seen));
    Center()->setIKivoDataRecordEventHandler(std::make_shared<RecordListener>(seen));
}

// One call of each listener's event, as the library makes it.
void FireOneOfEachEvent() {
    // The records are zeroed, and only fields that show up in an expected line are filled in. The
    // order of the calls below is the order of the expected lines in the clearing test, so a new
    // call needs its line at the same place there.
    kivo_barrage_message_info barrage{};
    C::kivo_on_im_recv_barrage_message("r1", &barrage, 1, nullptr);
    kivo_broadcast_message_info broadcast{};
    C::kivo_on_im_recv_broadcast_message("r1", &broadcast, 1, nullptr);
    kivo_sound_level_info level{};
    level.sound_level = 3;
    C::kivo_on_captured_sound_level_update(&level, nullptr);
    unsigned char samples[4] = {};
    // The processing events get the parameters by pointer, as a listener may change them, while
    // the captured audio event gets a copy.
    kivo_audio_frame_param param{48000, 1};
    C::kivo_on_process_captured_audio_data(samples, 4, &param, nullptr);
    C::kivo_on_process_remote_audio_data(samples, 4, &param, "s1", nullptr);
    C::kivo_on_captured_audio_data(samples, 4, param, nullptr);
    kivo_audio_mixing_data mixing{};
    C::kivo_on_audio_mixing_copy_data(&mixing, nullptr);
    C::kivo_on_custom_video_capture_start(KIVO_PUBLISH_CHANNEL_MAIN, nullptr);
    // Four different values, so that two swapped fields would change the written line.
    kivo_traffic_control_info traffic{};
    traffic.fps = 15;
    traffic.bitrate = 800;
    traffic.width = 640;
    traffic.height = 360;
    C::kivo_on_custom_video_capture_encoded_data_traffic_control(traffic,
                                                                 KIVO_PUBLISH_CHANNEL_AUX, nullptr);
    kivo_video_frame_param frame{};
    C::kivo_on_custom_video_render_remote_frame_data(nullptr, nullptr, frame, "s1", nullptr);
    C::kivo_on_custom_video_process_captured_unprocessed_cvpixelbuffer(
        nullptr, 1, KIVO_PUBLISH_CHANNEL_MAIN, nullptr);
    kivo_data_record_config config{};
    C::kivo_on_captured_data_record_state_update(KIVO_DATA_RECORD_STATE_NO_RECORD, 0, config,
                                                 KIVO_PUBLISH_CHANNEL_MAIN, nullptr);
}

// After clearing, no listener hears an event and no stored result callback
// is called, also when its answer comes.
TEST_F(CallbackCenterAnswersTest, NothingHeldActsAfterClearing) {
    Seen seen;
    InstallEveryListener(&seen);
    // A first round while everything is installed. Without it, silence after the clearing could
    // just as well mean that a listener was never reached.
    FireOneOfEachEvent();
    const std::vector<std::string> heard = {
        "bullet comments r1 1", "broadcast r1 1", "level 3",   "process captured",
        "process remote s1",    "captured audio", "mixing",    "capture start",
        "traffic 15/800/640x360 1", "render s1",  "video process", "record state"};
    EXPECT_EQ(seen.lines(), heard) << "every listener is reached before the clearing";

    seen.clear();
    // One table serves both the storing and the answering loop, so row and number stay paired: the
    // ten rows use 2001 to 2010 both times.
    const std::vector<NumberedResult> results = NumberedResults();
    int seq = 2000;
    for (const NumberedResult& result : results)
        result.store(++seq, &seen);
    // Snapshots have no number and are not in the table, so their two callbacks are stored and
    // answered by hand.
    Center()->insertKivoPublisherTakeSnapshotCallback(
        KIVO_PUBLISH_CHANNEL_MAIN, [&](int, void*) { seen.add("own snapshot"); });
    Center()->insertKivoPlayerTakeSnapshotCallback("s1",
                                                   [&](int, void*) { seen.add("snapshot s1"); });
    Center()->clearHandlerData();
    FireOneOfEachEvent();
    // Starts again from the same base so that each answer carries the number its callback was
    // stored under; with other numbers the silence would prove nothing.
    seq = 2000;
    for (const NumberedResult& result : results)
        result.answer(++seq);
    C::kivo_on_publisher_take_snapshot_result(0, KIVO_PUBLISH_CHANNEL_MAIN, nullptr, nullptr);
    C::kivo_on_player_take_snapshot_result(0, "s1", nullptr, nullptr);
    EXPECT_TRUE(seen.lines().empty());
}

class PlayerListener : public IKivoMediaPlayerEventHandler {
  public:
    explicit PlayerListener(Seen* seen) : m_seen(seen) {}
    void onMediaPlayerStateUpdate(IKivoMediaPlayer*, KivoMediaPlayerState state, int) override {
        m_seen->add("player state " + std::to_string(state));
    }

  private:
    Seen* m_seen;
};

class EffectListener : public IKivoAudioEffectPlayerEventHandler {
  public:
    explicit EffectListener(Seen* seen) : m_seen(seen) {}
    // The id names the sound effect and not the player: the test fires effect 5 at the player with
    // index 42 and expects "effect 5".
    void onAudioEffectPlayStateUpdate(IKivoAudioEffectPlayer*, unsigned int id,
                                      KivoAudioEffectPlayState, int) override {
        m_seen->add("effect " + std::to_string(id));
    }

  private:
    Seen* m_seen;
};

// A player hears the library's events for its own index until it is taken
// out of the centre or the centre is cleared.
TEST_F(CallbackCenterAnswersTest, PlayersHearTheirIndexUntilTakenOutOrCleared) {
    Seen seen;
    // Players may hold their listeners weakly: the test keeps them.
    auto playerListener = std::make_shared<PlayerListener>(&seen);
    auto effectListener = std::make_shared<EffectListener>(&seen);
    // The index given to the constructor is the same one the player is stored under below. The two
    // players have different indexes, so an event sent to the wrong one would be missed.
    auto player = std::make_shared<KivoStrataMediaPlayerImp>(41);
    player->setEventHandler(playerListener);
    auto effect = std::make_shared<KivoStrataAudioEffectPlayerImp>(42);
    effect->setEventHandler(effectListener);
    // Fires one event for each player. The index is the last value before the context pointer and
    // alone decides which player is meant.
    auto fire = [] {
        C::kivo_on_media_player_state_update(KIVO_MEDIA_PLAYER_STATE_PLAYING, 0, 41, nullptr);
        C::kivo_on_audio_effect_play_state_update(5, KIVO_AUDIO_EFFECT_PLAY_STATE_PLAYING, 0, 42,
                                                  nullptr);
    };
    // Both rounds use the same two player objects, so the second one also shows that a player
    // taken out can be put back and hears its events again.
    for (bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "cleared" : "taken out");
        seen.clear();
        Center()->insertKivoStrataMediaPlayerImp(41, player);
        Center()->insertKivoStrataAudioEffectPlayerImp(42, effect);
        // Another player's index reaches neither.
        C::kivo_on_media_player_state_update(KIVO_MEDIA_PLAYER_STATE_PLAYING, 0, 43, nullptr);
        fire();
        EXPECT_EQ(seen.lines(), (std::vector<std::string>{
                                    "player state " + std::to_string(KivoMediaPlayerStatePlaying),
                                    "effect 5"}));
        if (clear) {
            Center()->clearHandlerData();
        } else {
            // Taking out hands back the very pointer that was stored, so the caller goes on
            // holding the player after the centre has let go.
            EXPECT_EQ(Center()->eraseKivoStrataMediaPlayerImp(41), player);
            EXPECT_EQ(Center()->eraseKivoStrataAudioEffectPlayerImp(42), effect);
        }
        EXPECT_EQ(Center()->getKivoStrataMediaPlayerImp(41), nullptr);
        EXPECT_EQ(Center()->getKivoStrataAudioEffectPlayerImp(42), nullptr);
        seen.clear();
        // Players and listeners are still alive here because the test holds them, so the silence
        // comes from the centre no longer finding the index and not from an expired listener.
        fire();
        EXPECT_TRUE(seen.lines().empty());
    }
}

// Level and spectrum lists are read for the count the library gives, and a
// spectrum for its own band count.
TEST_F(CallbackCenterAnswersTest, LevelAndSpectrumListsAreReadForTheirCountOnly) {
    Seen seen;
    Center()->setIKivoEventHandler(std::make_shared<EventListener>(&seen));
    // Three records are filled but the calls below give a count of 2. The third holds proper
    // values, so reading too far shows up as an extra "s3=30" in the line.
    kivo_sound_level_info levels[3] = {};
    // The 9 at the end of each row lies beyond the band count of 2 and must not turn up in a line.
    float bands[3][3] = {{1, 2, 9}, {3, 4, 9}, {5, 6, 9}};
    kivo_audio_spectrum_info spectrums[3] = {};
    kivo_mixer_sound_level_info mixer[3] = {};
    for (int i = 0; i < 3; ++i) {
        std::snprintf(levels[i].stream_id, sizeof(levels[i].stream_id), "s%d", i + 1);
        // Gives 10, 20 and 30 for s1, s2 and s3; whole numbers survive the listener's cast to int
        // unchanged.
        levels[i].sound_level = float(10 * (i + 1));
        std::snprintf(spectrums[i].stream_id, sizeof(spectrums[i].stream_id), "s%d", i + 1);
        // The record only points at the row, so the bands have to stay in place until the last
        // call that reads them.
        spectrums[i].spectrum_list = bands[i];
        spectrums[i].spectrum_count = 2;
        mixer[i].sound_level_id = unsigned(i + 1);
        mixer[i].sound_level = float(i + 1);
    }
    C::kivo_on_remote_sound_level_update(levels, 2, nullptr);
    C::kivo_on_remote_audio_spectrum_update(spectrums, 2, nullptr);
    // The captured spectrum is a single record without a count of records; the third one is used
    // so that its bands 5 and 6 differ from the remote ones.
    C::kivo_on_captured_audio_spectrum_update(&spectrums[2], nullptr);
    C::kivo_on_mixer_sound_level_update(mixer, 2, nullptr);
    // A list the library did not give reads as empty, whatever its count.
    C::kivo_on_remote_sound_level_update(nullptr, 3, nullptr);
    // The listener is still called, with an empty map, hence the bare "spectrums" in the expected
    // lines.
    C::kivo_on_remote_audio_spectrum_update(nullptr, 3, nullptr);
    kivo_audio_spectrum_info silent{};
    // The list pointer stays null from the zeroing while the count says 4, so the count alone must
    // not lead to a read.
    silent.spectrum_count = 4;
    C::kivo_on_captured_audio_spectrum_update(&silent, nullptr);
    EXPECT_EQ(seen.lines(),
              (std::vector<std::string>{"levels s1=10 s2=20", "spectrums s1: 1 2 s2: 3 4",
                                        "spectrum 5 6", "mixer levels 1=1 2=2", "levels",
                                        "spectrums", "spectrum"}));
}

// A captured level or spectrum without its record reaches no listener, and
// without a listener an event goes nowhere.
TEST_F(CallbackCenterAnswersTest, MissingInformationOrListenerIsHarmless) {
    // No listener is installed yet, as the setup cleared the centre. These four calls have nothing
    // to compare; getting past them is the check.
    kivo_sound_level_info level{};
    kivo_audio_spectrum_info spectrum{};
    C::kivo_on_captured_sound_level_update(&level, nullptr);
    C::kivo_on_captured_audio_spectrum_update(&spectrum, nullptr);
    C::kivo_on_remote_sound_level_update(&level, 1, nullptr);
    C::kivo_on_remote_audio_spectrum_update(&spectrum, 1, nullptr);

    Seen seen;
    Center()->setIKivoEventHandler(std::make_shared<EventListener>(&seen));
    // Unlike the remote lists, where null reads as empty and the listener is called, a single
    // missing record leads to no call at all.
    C::kivo_on_captured_sound_level_update(nullptr, nullptr);
    C::kivo_on_captured_audio_spectrum_update(nullptr, nullptr);
    EXPECT_TRUE(seen.lines().empty());
}

// Every part of a probe answer reaches the callback with all its values;
// parts the probe did not give stay absent.
TEST_F(CallbackCenterAnswersTest, AProbeAnswerReachesItsCallbackWhole) {
    std::vector<std::string> seen;
    // Each insertion gets a copy of this callback, but all copies write to the same vector, so the
    // expected list also fixes the order of delivery.
    auto record = [&seen](int code, const KivoNetworkProbeResult& result) {
        std::string line = std::to_string(code);
        // A null pointer marks a part the probe did not give, and such a part adds nothing to the
        // line.
        if (const KivoNetworkProbeHttpResult* http = result.httpProbeResult)
            line += " http " + std::to_string(http->errorCode) + "/" +
                    std::to_string(http->requestCostTime);
        if (const KivoNetworkProbeTcpResult* tcp = result.tcpProbeResult)
            line += " tcp " + std::to_string(tcp->errorCode) + "/" + std::to_string(tcp->rtt) +
                    "/" + std::to_string(tcp->connectCost);
        if (const KivoNetworkProbeUdpResult* udp = result.udpProbeResult)
            line += " udp " + std::to_string(udp->errorCode) + "/" + std::to_string(udp->rtt);
        if (const KivoNetworkProbeTracerouteResult* trace = result.tracerouteResult)
            line += " traceroute " + std::to_string(trace->errorCode) + "/" +
                    std::to_string(trace->tracerouteCost);
        seen.push_back(line);
    };
    // The values differ between all fields and parts, so a swapped or forgotten field changes the
    // line.
    kivo_network_probe_http_result http{-1, 11};
    kivo_network_probe_tcp_result tcp{-2, 21, 22};
    kivo_network_probe_udp_result udp{-3, 31};
    kivo_network_probe_traceroute_result trace{-4, 41};
    // Stored first, then answered; and answered before it was stored.
    Center()->insertKivoNetworkProbeResultCallback(3001, record);
    C::kivo_on_network_probe_result(3001, 5, {&http, &tcp, &udp, &trace}, nullptr);
    // Number 3002 has no callback yet, so the centre has to keep the answer with the values the
    // records hold now.
    C::kivo_on_network_probe_result(3002, 6, {&http, &tcp, &udp, &trace}, nullptr);
    // The library's records are its own once the call is over.
    http = {}, tcp = {}, udp = {}, trace = {};
    // Delivers the kept answer. The records have been zeroed in between, so the original values
    // can only come from a copy of the parts themselves, not of the pointers to them.
    Center()->insertKivoNetworkProbeResultCallback(3002, record);
    // Only the TCP pointer is given, and its record was zeroed above, which is why the expected
    // line reads "7 tcp 0/0/0": present, with zeros.
    C::kivo_on_network_probe_result(3003, 7, {nullptr, &tcp, nullptr, nullptr}, nullptr);
    Center()->insertKivoNetworkProbeResultCallback(3003, record);
    // All four pointers are null here, so only the code 8 is left in the line.
    C::kivo_on_network_probe_result(3004, 8, {}, nullptr);
    Center()->insertKivoNetworkProbeResultCallback(3004, record);
    const std::string whole = " http -1/11 tcp -2/21/22 udp -3/31 traceroute -4/41";
    EXPECT_EQ(seen, (std::vector<std::string>{"5" + whole, "6" + whole, "7 tcp 0/0/0", "8"}));

    // A callback taken out of the centre reads the same answer.
    Center()->insertKivoNetworkProbeResultCallback(3005, record);
    // Hands the callback out instead of calling it; the test then calls it itself with code 9.
    C::ProbeCallback taken = Center()->eraseKivoNetworkProbeResultCallback(3005);
    // Stops the test before an empty callback could be called.
    ASSERT_TRUE(taken);
    KivoNetworkProbeUdpResult own{-9, 99};
    KivoNetworkProbeResult result;
    result.udpProbeResult = &own;
    taken(9, result);
    EXPECT_EQ(seen.back(), "9 udp -9/99");
    // Taking the callback out has also emptied its place, so a lookup under the number finds
    // nothing to call.
    EXPECT_FALSE(Center()->getKivoNetworkProbeResultCallback(3005));
}

}  // namespace
