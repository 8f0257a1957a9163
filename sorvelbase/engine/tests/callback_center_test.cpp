// The callback centre: its registrations, how answers meet their result
// callbacks (also answers that come before the call returned), what clearing
// leaves, and how events are converted and delivered to listeners that may
// be replaced meanwhile.
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/tests/wrapper_test_support.h"
#include "platform/strata_engine/kivo_strata_callback_list.h"

using namespace KIVO::STRATA;
using wrapper_test::CallLinesStartingWith;
using wrapper_test::Seen;
using wrapper_test::WaitUntil;

namespace {

// Checks the callback centre at two levels. The result map is first tested alone, with its early
// answers, repeats and limits; the other tests create an engine and let the fake library fire the
// callbacks that were registered with it. Handlers turn each delivery into a text line, so
// conversion, order and number of calls are compared together. Some deliveries run on other
// threads, so tests either wait for a line or a count, or use atomics and joins before they look.
KivoInternalCallbackCenter* Center() {
    return KivoSingleton<KivoInternalCallbackCenter>::CreateInstance();
}

// Names the thread a callback runs on, so that a test can tell the caller's thread from one of the
// engine's. The zeroed buffer leaves an empty name if nothing is filled in.
std::string ThreadName() {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    return name;
}

// Every callback kind of the library, by name.
std::vector<std::string> AllKinds() {
    std::vector<std::string> kinds;
// The list macro takes two macros for its entries; passing the same one twice gathers all of them
// in one list. Only the first argument is used, turned into text, and the variadic rest swallows
// whatever else an entry carries.
#define KIND(kind, ...) kinds.push_back(#kind);
    KIVO_STRATA_CALLBACK_KINDS(KIND, KIND)
#undef KIND
    return kinds;
}

// Writes one line per event, with texts that may be empty put in brackets so that an empty one is
// still visible as "[]".
class RecordingHandler : public IKivoEventHandler {
  public:
    void onRoomStateUpdate(const std::string& room, KivoRoomState state, int code,
                           const std::string& extended) override {
        seen.add("room " + room + " " + std::to_string(state) + " " + std::to_string(code) + " [" +
                 extended + "]");
    }
    // One stream event of the library reaches both forms of this method. The digit in "streams3"
    // and "streams4" is the parameter count and tells them apart.
    void onRoomStreamUpdate(const std::string& room, KivoUpdateType type,
                            const std::vector<KivoStream>& streams) override {
        seen.add("streams3 " + room + " " + std::to_string(type) + describe(streams));
    }
    void onRoomStreamUpdate(const std::string& room, KivoUpdateType type,
                            const std::vector<KivoStream>& streams,
                            const std::string& extended) override {
        seen.add("streams4 " + room + " " + std::to_string(type) + describe(streams) + " [" +
                 extended + "]");
    }
    void onRemoteSoundLevelUpdate(const std::unordered_map<std::string, float>& levels) override {
        std::string line = "levels";
        for (const char* id : {"s1", "s2"}) {
            auto found = levels.find(id);
            if (found != levels.end())
                line += std::string(" ") + id + "=" + std::to_string(int(found->second));
        }
        // The map size is added because only s1 and s2 are looked up; an entry under another id
        // would still change the count.
        seen.add(line + " n=" + std::to_string(levels.size()));
    }
    void onPlayerRecvSEI(const std::string& stream, const unsigned char* data,
                         unsigned int length) override {
        // Reads exactly as many bytes as the length says, with no terminator needed. It relies on
        // getting length zero when there are no bytes.
        seen.add("sei " + stream + " " + std::string(reinterpret_cast<const char*>(data), length));
    }

    // Each stream starts with a space, so two streams read " u1/s1 u2/s2" and an empty list adds
    // nothing.
    static std::string describe(const std::vector<KivoStream>& streams) {
        std::string out;
        for (const KivoStream& stream : streams)
            out += " " + stream.user.userID + "/" + stream.streamID;
        return out;
    }

    Seen seen;
};

// Zeroes the whole record first, so the fields not set here read as empty; the copies are cut to
// the field size and terminated.
kivo_stream Stream(const char* user, const char* id) {
    kivo_stream stream{};
    snprintf(stream.user.user_id, sizeof(stream.user.user_id), "%s", user);
    snprintf(stream.stream_id, sizeof(stream.stream_id), "%s", id);
    return stream;
}

class CallbackCenterTest : public wrapper_test::WrapperTest {};

// After a clear the numbers start again: an answer that comes before its
// callback is kept also for a number answered before the clear.
TEST(ResultMapTest, AfterAClearANumberAnsweredBeforeKeepsItsEarlyAnswer) {
    // The argument turns on the keeping of early answers; a map made without it keeps none, as the
    // next test shows.
    KivoResultMap<int, int> map(true);
    std::vector<int> seen;
    map.insert(1, [&](int v) { seen.push_back(v); });
    map.answer(1, 5);
    map.clear();
    // Number 1 was answered before the clear. Were that still remembered, this 6 would count as a
    // repeat and be dropped, and the insertion below would wait in vain.
    map.answer(1, 6);
    map.insert(1, [&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int>{5, 6}));
}

// Answers that come before their callback: kept by key, the latest 32 at
// most, delivered at the store, dropped by clear.
TEST(ResultMapTest, EarlyAnswersWaitForTheirCallback) {
    KivoResultMap<int, int, std::string> map(true);
    const int kept = static_cast<int>(KivoResultMap<int, int>::kMaxEarlyAnswers);
    // Answers 1 to 33 with nobody waiting, one more than the limit of 32, each worth ten times its
    // number.
    for (int seq = 1; seq <= kept + 1; ++seq)
        map.answer(seq, seq * 10, "data");
    map.answer(5, 99, "repeat");  // a repeated answer: the first counts
    std::vector<std::string> seen;
    auto record = [&seen](int code, std::string data) {
        seen.push_back(std::to_string(code) + " " + data);
    };
    map.insert(1, record);  // the oldest was pushed out by the 33rd
    EXPECT_TRUE(seen.empty());
    // The size counts waiting callbacks only: it is 1 although the answers 2 to 33 are still kept.
    EXPECT_EQ(map.size(), 1u);
    map.insert(2, record);
    // Gets 50 and not 99, because the repeat did not replace the first answer.
    map.insert(5, record);
    map.insert(kept + 1, record);
    EXPECT_EQ(seen, (std::vector<std::string>{"20 data", "50 data", "330 data"}));
    map.insert(2, record);  // taken once: now it waits
    // Numbers 1 and 2 are waiting now; the kept answer for 2 was used up by the first insertion.
    EXPECT_EQ(map.size(), 2u);

    map.answer(40, 1, "x");
    map.clear();
    // The answer for 40 came before the clear and went with it, so the callback waits and the
    // count of lines stays at 3.
    map.insert(40, record);
    EXPECT_EQ(seen.size(), 3u);

    KivoResultMap<int, int> plain;  // keyed by a channel: nothing is kept
    plain.answer(1, 7);
    // The 7 sent before is lost, so this callback waits and gets the 8 that follows.
    plain.insert(1, [&seen](int code) { seen.push_back(std::to_string(code)); });
    EXPECT_EQ(seen.size(), 3u);
    plain.answer(1, 8);
    EXPECT_EQ(seen.back(), "8");
}

// A number answers once: a repeat of an answer already delivered (early or
// not) reaches neither its callback again nor the next one stored under the
// number.
TEST(ResultMapTest, ARepeatedAnswerIsNotHandedToTheNextCallback) {
    KivoResultMap<int, int> map(true);
    std::vector<std::string> seen;
    // The letter tells which insertion a line belongs to: callback a getting code 1 writes "a1".
    auto record = [&seen](const char* who) {
        return [&seen, who](int code) { seen.push_back(who + std::to_string(code)); };
    };
    map.answer(7, 1);  // early
    map.insert(7, record("a"));
    // Comes after a was served by the early answer, so it counts as a repeat and must not be kept
    // for c, which is stored under the same number below.
    map.answer(7, 2);  // repeat of the early one
    map.insert(8, record("b"));
    map.answer(8, 3);
    map.answer(8, 4);  // repeat of a delivered one
    // Storing under an answered number opens it again: c and d wait here and are served by the new
    // answers 5 and 6.
    map.insert(7, record("c"));
    map.insert(8, record("d"));
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b3"}));
    // The later calls under those numbers get their own answers.
    map.answer(7, 5);
    map.answer(8, 6);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b3", "c5", "d6"}));
    EXPECT_EQ(map.size(), 0u);

    // Only the latest kMaxEarlyAnswers answered numbers are remembered.
    const int kept = static_cast<int>(KivoResultMap<int, int>::kMaxEarlyAnswers);
    // Answers 33 numbers, 100 to 132. With 32 remembered, 100 has dropped out and 101 is the
    // oldest one left.
    for (int seq = 100; seq <= 100 + kept; ++seq) {
        map.insert(seq, [](int) {});
        map.answer(seq, 0);
    }
    seen.clear();
    map.answer(100, 1);  // forgotten: kept as an early answer again
    map.answer(101, 1);  // remembered: dropped
    map.insert(100, record("x"));
    map.insert(101, record("y"));
    EXPECT_EQ(seen, std::vector<std::string>{"x1"});
    // Only y still waits under 101; x was served at once by the answer kept for 100.
    EXPECT_EQ(map.size(), 1u);
}

TEST_F(CallbackCenterTest, EngineRegistersEightySixCallbacksAndTheShutdownLeavesOne) {
    IKivoStrataEngine* engine = createEngine();
    ASSERT_NE(engine, nullptr);
    const std::vector<std::string> registrations = CallLinesStartingWith("kivo_register_");
    // 86 registrations; the mixer's two reach the automatic mixer's twins too.
    ASSERT_EQ(registrations.size(), 88u);
    // The second value shows the context pointer. The uninit registration comes first and passes
    // none, while all the others must pass one.
    EXPECT_EQ(registrations.front(), "kivo_register_engine_uninit_callback [true,null]");
    for (size_t i = 1; i < registrations.size(); ++i)
        EXPECT_NE(registrations[i].find("[true,true]"), std::string::npos) << registrations[i];

    // Kinds the library offers but for which a created engine must leave no registrant behind.
    const std::vector<std::string> neverRegistered = {"api_called_result", "audio_route_change",
                                                      "auto_mixer_sound_level_update"};
    for (const std::string& kind : AllKinds()) {
        const bool never = std::find(neverRegistered.begin(), neverRegistered.end(), kind) !=
                           neverRegistered.end();
        // Asks for exactly one, so a kind registered twice fails as well as one left out.
        EXPECT_EQ(kivo_strata_fake_registrant_count(kind.c_str()), never ? 0 : 1) << kind;
    }

    std::atomic<int> completions{0};
    KivoStrataSDK::destroyEngine(engine, [&] { ++completions; });
    // The completion is reported some time after the destroy call, so the counts below are read
    // only once it has run.
    ASSERT_TRUE(WaitUntil([&] { return completions.load() == 1; }));
    // The uninit callback is the one that stays, since the completion of the destruction is
    // delivered through it.
    for (const std::string& kind : AllKinds())
        EXPECT_EQ(kivo_strata_fake_registrant_count(kind.c_str()), kind == "engine_uninit" ? 1 : 0)
            << kind;
    // 87 removals, the api-result one apart.
    EXPECT_EQ(CallLinesStartingWith("kivo_register_").size() - registrations.size(), 88u + 2u);
}

TEST_F(CallbackCenterTest, AnAnswerBeforeTheCallReturnedStillReachesItsCallback) {
    IKivoStrataEngine* engine = createEngine();
    ASSERT_NE(engine, nullptr);
    // Makes the fake answer while the call is still running, that is before the wrapper has the
    // number under which to store the callback.
    kivo_strata_fake_set_answer_before_return(true);
    Seen seen;
    // The kept answer is delivered where the callback is stored.
    const std::string caller = ThreadName();
    // The thread name goes into the line to show that the kept answer is delivered on the thread
    // that made the call.
    engine->uploadLog([&](int code) { seen.add("upload " + std::to_string(code) + " " + ThreadName()); });
    engine->setStreamExtraInfo("{}", [&](int code) { seen.add("extra " + std::to_string(code)); },
                               KivoPublishChannelMain);
    KivoMixerTask task;
    task.taskID = "t1";
    engine->startMixerTask(task, [&](int code, std::string data) {
        seen.add("mixer " + std::to_string(code) + " " + data);
    });
    EXPECT_TRUE(seen.waitFor("upload 0 " + caller));
    EXPECT_TRUE(seen.waitFor("extra 0"));
    EXPECT_TRUE(seen.waitFor("mixer 0 {}"));
    // Lets outstanding events run out first, so that a second delivery would be seen by the count
    // below.
    wrapper_test::DrainEvents();
    EXPECT_EQ(seen.lines().size(), 3u);
}

TEST_F(CallbackCenterTest, EachResultCallbackIsCalledOnceAndOnlyForItsKey) {
    // The engine is created for its registrations: without them the fake would have no callback of
    // the centre to fire.
    ASSERT_NE(createEngine(), nullptr);
    Seen seen;
    Center()->insertKivoUploadLogResultCallback(77, [&](int code) { seen.add(std::to_string(code)); });
    // A second callback under a waiting key is dropped; the first stays.
    Center()->insertKivoUploadLogResultCallback(77, [&](int) { seen.add("second"); });
    // Nobody waits for 78, and its answer must not go to the callback of 77.
    kivo_strata_fake_fire_upload_log_result(78, 1);
    kivo_strata_fake_fire_upload_log_result(77, 5);
    // The callback was used up by the answer 5, so this 6 leaves no line.
    kivo_strata_fake_fire_upload_log_result(77, 6);
    EXPECT_EQ(seen.lines(), std::vector<std::string>{"5"});

    Center()->insertKivoPlayerTakeSnapshotCallback("s1", [&](int code, void*) {
        seen.add("snapshot " + std::to_string(code));
    });
    kivo_strata_fake_fire_player_take_snapshot_result(3, "s2", nullptr);
    kivo_strata_fake_fire_player_take_snapshot_result(4, "s1", nullptr);
    kivo_strata_fake_fire_player_take_snapshot_result(5, "s1", nullptr);
    EXPECT_EQ(seen.count("snapshot 4"), 1);
    // Two lines in all, "5" and "snapshot 4": neither the answer for s2 nor the second one for s1
    // added anything.
    EXPECT_EQ(seen.lines().size(), 2u);
}

TEST_F(CallbackCenterTest, AfterClearingOnlyTheEngineUninitNotificationActs) {
    ASSERT_NE(createEngine(), nullptr);
    auto handler = std::make_shared<RecordingHandler>();
    Center()->setIKivoEventHandler(handler);
    Seen seen;
    Center()->insertKivoMixerStopCallback(9, [&](int) { seen.add("stop"); });
    std::atomic<int> completions{0};
    // Set before the clearing on purpose, as it is the one callback that has to outlast it.
    Center()->setKivoDestroyCompletionCallback([&] { ++completions; });

    Center()->clearHandlerData();
    kivo_strata_fake_fire_room_state_update("r1", KIVO_ROOM_STATE_CONNECTED, 0, "");
    kivo_strata_fake_fire_mixer_stop_result(0, 9);
    kivo_strata_fake_fire_engine_uninit();
    // The first notification takes the completion out of the centre, so this second one finds
    // nothing and the count stays at 1.
    kivo_strata_fake_fire_engine_uninit();
    EXPECT_EQ(completions.load(), 1);
    // The test still holds the handler, so the missing lines come from the centre having let go of
    // it, not from its destruction.
    EXPECT_TRUE(handler->seen.lines().empty());
    EXPECT_TRUE(seen.lines().empty());
    EXPECT_FALSE(Center()->getKivoDestroyCompletionCallback());
}

TEST_F(CallbackCenterTest, EventsAreConvertedNullsBecomingEmpty) {
    auto handler = std::make_shared<RecordingHandler>();
    ASSERT_NE(createEngine(handler), nullptr);

    kivo_stream streams[2] = {Stream("u1", "s1"), Stream("u2", "s2")};
    kivo_strata_fake_fire_room_stream_update("r1", KIVO_UPDATE_TYPE_ADD, streams, 2, "x");
    kivo_strata_fake_fire_room_stream_update("r1", KIVO_UPDATE_TYPE_DELETE, nullptr, 0, nullptr);
    // The count claims three streams without a list, which must read as no streams. The null room
    // becomes an empty text, hence the two spaces in "streams4  0 []".
    kivo_strata_fake_fire_room_stream_update(nullptr, KIVO_UPDATE_TYPE_ADD, nullptr, 3, nullptr);
    kivo_strata_fake_fire_room_state_update(nullptr, KIVO_ROOM_STATE_CONNECTED, 0, nullptr);
    const unsigned char sei[] = {'h', 'i'};
    kivo_strata_fake_fire_player_recv_sei("s1", sei, 2);
    // A length of 5 without data must arrive as empty content, or the handler would read from a
    // null pointer.
    kivo_strata_fake_fire_player_recv_sei("s1", nullptr, 5);
    // Each stream event gives two lines, the four-parameter form first. The numbers are the enum
    // values as integers: adding is 0, deleting 1, connected 2.
    EXPECT_EQ(handler->seen.lines(),
              (std::vector<std::string>{"streams4 r1 0 u1/s1 u2/s2 [x]", "streams3 r1 0 u1/s1 u2/s2",
                                        "streams4 r1 1 []", "streams3 r1 1",
                                        "streams4  0 []", "streams3  0",
                                        "room  2 0 []", "sei s1 hi", "sei s1 "}));
}

TEST_F(CallbackCenterTest, RepeatedRemoteLevelsKeepTheFirst) {
    auto handler = std::make_shared<RecordingHandler>();
    ASSERT_NE(createEngine(handler), nullptr);
    kivo_sound_level_info levels[3] = {};
    snprintf(levels[0].stream_id, 256, "s1");
    levels[0].sound_level = 10;
    snprintf(levels[1].stream_id, 256, "s1");
    // The second entry repeats s1 with another level. The line expects 10, the first one, and a
    // map of two entries.
    levels[1].sound_level = 20;
    snprintf(levels[2].stream_id, 256, "s2");
    levels[2].sound_level = 5;
    kivo_strata_fake_fire_remote_sound_level_update(levels, 3);
    EXPECT_EQ(handler->seen.lines(), std::vector<std::string>{"levels s1=10 s2=5 n=2"});
}

TEST_F(CallbackCenterTest, AudioProcessingListenerMayChangeTheFrameParameters) {
    class Resampler : public IKivoCustomAudioProcessHandler {
      public:
        void onProcessCapturedAudioData(unsigned char*, unsigned int,
                                        KivoAudioFrameParam* param) override {
            // Writes through the pointer, which must change the parameters the engine goes on with
            // and not a private copy.
            param->sampleRate = 16000;
            param->channel = 2;
        }
    };
    IKivoStrataEngine* engine = createEngine();
    ASSERT_NE(engine, nullptr);
    engine->setCustomAudioProcessHandler(std::make_shared<Resampler>());
    unsigned char samples[4] = {};
    kivo_audio_frame_param param{48000, 1};
    kivo_strata_fake_fire_process_captured_audio_data(samples, 4, &param);
    // Read from the library's own record, which started as 48000 and 1: the listener's changes
    // have been carried back into it.
    EXPECT_EQ(param.sample_rate, 16000);
    EXPECT_EQ(param.channel, 2);
}

// The engine asks on its audio thread for the audio to mix in and the side
// information to send with it, handing its own two buffers; the listener
// fills them and says how much of each it filled, and how its audio is laid.
TEST_F(CallbackCenterTest, TheMixingListenerFillsBothBuffersAndTheEngineGetsTheirLengths) {
    class Mixer : public IKivoAudioMixingHandler {
      public:
        void onAudioMixingCopyData(KivoAudioMixingData* data) override {
            // Writes down what came in before changing anything, so the line shows the lengths and
            // the format as the engine gave them.
            seen.add(ThreadName() + " " + std::to_string(data->audioDataLength) + " " +
                     std::to_string(data->SEIDataLength) + " " +
                     std::to_string(data->param.sampleRate) + "/" +
                     std::to_string(data->param.channel));
            // Three bytes into a buffer of 8 and two into one of 6. The incoming lengths are the
            // room there is, and a listener must not write beyond them.
            memcpy(data->audioData, "abc", 3);
            data->audioDataLength = 3;
            memcpy(data->SEIData, "xy", 2);
            data->SEIDataLength = 2;
            data->param.sampleRate = 16000;
            data->param.channel = 2;
        }
        Seen seen;
    };
    IKivoStrataEngine* engine = createEngine();
    ASSERT_NE(engine, nullptr);
    auto mixer = std::make_shared<Mixer>();
    engine->setAudioMixingHandler(mixer);
    unsigned char audio[8] = {};
    unsigned char sei[6] = {};
    kivo_audio_mixing_data data{};
    data.audio_data = audio;
    // Goes in as the size of the buffer and comes back as the number of bytes filled: 8 becomes 3
    // here, and 6 becomes 2 for the side information.
    data.audio_data_length = sizeof(audio);
    data.param = kivo_audio_frame_param{48000, 1};
    data.sei_data = sei;
    data.sei_data_length = sizeof(sei);
    kivo_strata_fake_fire_copy_audio_mixing_data(&data);
    // Read without waiting, although the listener ran on the audio thread: the firing call has to
    // return only after the listener is done.
    EXPECT_EQ(mixer->seen.lines(), std::vector<std::string>{"strata_audio 8 6 48000/1"});
    EXPECT_EQ(std::string(reinterpret_cast<char*>(audio), data.audio_data_length), "abc");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(sei), data.sei_data_length), "xy");
    // The buffers stay the engine's own; the listener fills them and the pointers come back
    // unchanged.
    EXPECT_EQ(data.audio_data, audio);
    EXPECT_EQ(data.sei_data, sei);
    EXPECT_EQ(data.param.sample_rate, 16000);
    EXPECT_EQ(data.param.channel, 2);
}

TEST_F(CallbackCenterTest, CapturedEncodedFramesReachNoListener) {
    class Render : public IKivoCustomVideoRenderHandler {
      public:
        void onRemoteVideoFrameEncodedData(const unsigned char*, unsigned int,
                                           KivoVideoEncodedFrameParam, unsigned long long,
                                           const std::string& stream) override {
            seen.add("encoded " + stream);
        }
        Seen seen;
    };
    IKivoStrataEngine* engine = createEngine();
    ASSERT_NE(engine, nullptr);
    auto render = std::make_shared<Render>();
    engine->setCustomVideoRenderHandler(render);
    kivo_video_encoded_frame_param param{};
    // Fired with the same listener installed as the remote frame below. That second event shows
    // the listener can be reached, so the one missing line is meaningful.
    kivo_strata_fake_fire_custom_video_render_captured_frame_encoded_data(nullptr, 0, param, 1,
                                                                          KIVO_PUBLISH_CHANNEL_MAIN);
    kivo_strata_fake_fire_custom_video_render_remote_frame_encoded_data(nullptr, 0, param, 1, "s1");
    EXPECT_EQ(render->seen.lines(), std::vector<std::string>{"encoded s1"});
}

// A listener held up inside a call while the main thread replaces it: the
// call finishes on the old listener, later events go to the new one.
TEST_F(CallbackCenterTest, AReplacedListenerFinishesItsRunningCall) {
    // Lets the test hold a listener inside its call. Both flags are read and written under the
    // mutex, and the one condition announces either change.
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool entered = false;
        bool open = false;
    };
    class Slow : public IKivoEventHandler {
      public:
        Slow(Gate* gate, Seen* seen) : m_gate(gate), m_seen(seen) {}
        // Puts the moment of destruction into the same list, so the test can check that it comes
        // after the call has finished.
        ~Slow() override { m_seen->add("slow destroyed"); }
        void onNetworkModeChanged(KivoNetworkMode) override {
            std::unique_lock<std::mutex> lock(m_gate->mutex);
            m_gate->entered = true;
            m_gate->changed.notify_all();
            // Gives the mutex up while waiting, so the test can take it to open the gate; the
            // predicate keeps a spurious wake-up from ending the call early.
            m_gate->changed.wait(lock, [&] { return m_gate->open; });
            m_seen->add("slow finished");
        }

      private:
        Gate* m_gate;
        Seen* m_seen;
    };
    class Fast : public IKivoEventHandler {
      public:
        explicit Fast(Seen* seen) : m_seen(seen) {}
        void onNetworkModeChanged(KivoNetworkMode) override { m_seen->add("fast"); }

      private:
        Seen* m_seen;
    };

    Gate gate;
    Seen seen;
    // The test keeps no pointer of its own, so once the listener is replaced only the running call
    // can keep it alive.
    IKivoStrataEngine* engine = createEngine(std::make_shared<Slow>(&gate, &seen));
    ASSERT_NE(engine, nullptr);
    // Fired on a thread of its own, because the call does not come back until the gate is open.
    std::thread firing([] { kivo_strata_fake_fire_network_mode_changed(KIVO_NETWORK_MODE_WIFI); });
    {
        std::unique_lock<std::mutex> lock(gate.mutex);
        // Replacing the listener before the call has entered it would test nothing, so the test
        // waits for that, for five seconds at most.
        ASSERT_TRUE(gate.changed.wait_for(lock, std::chrono::seconds(5), [&] { return gate.entered; }));
    }
    // Must return while the old listener is still held up; if it waited for the running call, the
    // gate below would never be opened.
    engine->setEventHandler(nullptr);
    engine->setEventHandler(std::make_shared<Fast>(&seen));
    EXPECT_TRUE(seen.lines().empty());  // the running call keeps its listener alive
    {
        std::lock_guard<std::mutex> lock(gate.mutex);
        gate.open = true;
        gate.changed.notify_all();
    }
    // The running call and the destruction of the old listener have to be over before the next
    // event, or the order of the expected lines would be left to chance.
    firing.join();
    kivo_strata_fake_fire_network_mode_changed(KIVO_NETWORK_MODE_WIFI);
    EXPECT_EQ(seen.lines(),
              (std::vector<std::string>{"slow finished", "slow destroyed", "fast"}));
}

// Listeners swapped and maps cleared while the engine's lanes deliver.
TEST_F(CallbackCenterTest, ReplacingAndClearingWhileEventsArriveIsSafe) {
    class Counting : public IKivoEventHandler {
      public:
        // May run on the firing thread while the main thread replaces the listener, so the count
        // is atomic.
        void onCapturedSoundLevelUpdate(float) override { ++count; }
        std::atomic<int> count{0};
    };
    IKivoStrataEngine* engine = createEngine();
    ASSERT_NE(engine, nullptr);
    std::atomic<bool> stop{false};
    std::thread firing([&] {
        kivo_sound_level_info level{};
        level.sound_level = 1;
        while (!stop)
            kivo_strata_fake_fire_captured_sound_level_update(&level);
    });
    // The numbers wrap within 0 to 63, the same range the main thread stores under, so answers
    // meet callbacks in either order while both threads run.
    std::thread answering([&] {
        for (int seq = 1; !stop; ++seq)
            kivo_strata_fake_fire_upload_log_result(seq % 64, 0);
    });
    std::atomic<int> answered{0};
    for (int round = 0; round < 200; ++round) {
        // Between the two calls there is no listener for a moment, so events also arrive while
        // none is set.
        engine->setEventHandler(nullptr);
        engine->setEventHandler(std::make_shared<Counting>());
        Center()->insertKivoUploadLogResultCallback(round % 64, [&](int) { ++answered; });
        // Clears in rounds 0, 50, 100 and 150, with answers and levels still coming in.
        if (round % 50 == 0)
            Center()->clearHandlerData();
    }
    stop = true;
    // Both threads use locals of this test by reference and must have ended before it returns.
    firing.join();
    answering.join();
    // How many answers met a callback depends on timing, so no count is compared; reaching this
    // point is the result.
    SUCCEED();
}

}  // namespace
