// Generated media: pattern frames whose pixel (0,0) counts, hues by stream,
// the tone and its silence, media players, custom frames, device lists.
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/strata_engine/tests/strata_test_support.h"
#include "testing/fake_service.h"

namespace strata_test {
namespace {

// What the frame callbacks saw, per stream (or "captured/<channel>").
struct Frames {
    // numbers collects one entry per frame and alpha_opaque sums up all frames so far; the other
    // fields describe the latest frame alone.
    struct Seen {
        std::vector<unsigned int> numbers;
        // -1 means that no frame has come yet.
        int hue = -1;
        int width = 0;
        int height = 0;
        int stride = 0;
        int format = 0;
        // Stays -1 for remote streams, whose callback passes no flip mode.
        int flip = -1;
        bool alpha_opaque = true;
    };
    // Guards the map and what is in it: frames arrive on an engine thread while the test polls.
    std::mutex mutex;
    std::map<std::string, Seen> seen;

    void Add(const std::string& key,
             const unsigned char* data,
             unsigned int length,
             const kivo_video_frame_param& param,
             int flip) {
        std::lock_guard<std::mutex> lock(mutex);
        // The first frame of a key creates its entry, so streams need no setup before they play.
        Seen& s = seen[key];
        s.numbers.push_back(kivo_strata_fake_frame_number(data));
        s.hue = kivo_strata_fake_frame_hue(data, param.width, param.height, param.strides[0]);
        s.width = param.width;
        s.height = param.height;
        s.stride = param.strides[0];
        s.format = param.format;
        s.flip = flip;
        // Samples two places, the first pixel's alpha at byte 3 and the last pixel's at the final
        // byte, so it needs at least one whole pixel. Once false it stays false, so a single
        // see-through frame is remembered.
        s.alpha_opaque = s.alpha_opaque && data[length - 1] == 255 && data[3] == 255;
    }
    // Returns a copy that later frames cannot change. An unknown key gives an empty record, so
    // tests wait on Count before they read numbers.front().
    Seen Get(const std::string& key) {
        std::lock_guard<std::mutex> lock(mutex);
        return seen[key];
    }
    // Gives the number of frames since the test began; it does not fall when a stream is muted or
    // stopped, so tests compare it with an earlier count.
    size_t Count(const std::string& key) {
        std::lock_guard<std::mutex> lock(mutex);
        return seen[key].numbers.size();
    }
};

// Registers frame recorders for the local channels and the remote streams in one shared Frames,
// keyed "captured/0", "captured/1" or by stream id, so tests of both kinds read their results the
// same way.
class MediaTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Init();
        kivo_register_custom_video_render_captured_frame_data_callback(
            [](unsigned char** data, unsigned int* length, kivo_video_frame_param param,
               kivo_video_flip_mode flip, kivo_publish_channel channel, void* context) {
                static_cast<Frames*>(context)->Add("captured/" + std::to_string(channel), data[0],
                                                   length[0], param, flip);
            },
            &frames_);
        kivo_register_custom_video_render_remote_frame_data_callback(
            [](unsigned char** data, unsigned int* length, kivo_video_frame_param param,
               const char* stream_id, void* context) {
                // The -1 stands in for the flip mode that this callback does not have.
                static_cast<Frames*>(context)->Add(stream_id, data[0], length[0], param, -1);
            },
            &frames_);
        // Turns on delivery to the two callbacks registered above, so it comes after them.
        kivo_strata_enable_custom_video_render(true, nullptr);
    }

    Frames frames_;
};

// Every frame the video lane had begun has been delivered: a fired frame
// of an unregistered kind goes through the same lane after it.
void DrainVideo() {
    kivo_strata_fake_fire_media_player_video_frame(nullptr, nullptr, kivo_video_frame_param{}, 0);
}

// 1, 2, 3 passes; 1, 3 (a lost frame) and 2, 2 (a repeated one) fail.
bool RisingByOne(const std::vector<unsigned int>& numbers) {
    for (size_t i = 1; i < numbers.size(); ++i) {
        if (numbers[i] != numbers[i - 1] + 1) {
            return false;
        }
    }
    // An empty list fails, so a stream that showed nothing cannot pass as unbroken.
    return !numbers.empty();
}

TEST_F(MediaTest, PreviewFramesCountUpOneByOneAtTheChannelsSize) {
    // Capture and encoding size are both 320x180, at 30 fps and 300 kbps.
    kivo_video_config config{320, 180, 320, 180, 30, 300, 0};
    ASSERT_EQ(kivo_strata_set_video_config(config, KIVO_PUBLISH_CHANNEL_MAIN), 0);
    ASSERT_EQ(kivo_strata_start_preview(nullptr, KIVO_PUBLISH_CHANNEL_MAIN), 0);
    ASSERT_TRUE(WaitUntil([&] { return frames_.Count("captured/0") >= 10; }));
    Frames::Seen seen = frames_.Get("captured/0");
    EXPECT_TRUE(RisingByOne(seen.numbers));
    // RisingByOne accepts any first number; this pins the count to start at 1, so no frame was
    // lost before the first one seen.
    EXPECT_EQ(seen.numbers.front(), 1u);
    EXPECT_EQ(seen.width, 320);
    EXPECT_EQ(seen.height, 180);
    EXPECT_EQ(seen.stride, 320 * 4);
    EXPECT_EQ(seen.format, KIVO_VIDEO_FRAME_FORMAT_BGRA32);
    EXPECT_TRUE(seen.alpha_opaque);
    EXPECT_EQ(seen.flip, KIVO_VIDEO_FLIP_MODE_X);  // the preview mirrors by default

    ASSERT_EQ(kivo_strata_set_video_mirror_mode(KIVO_VIDEO_MIRROR_MODE_NO_MIRROR,
                                                KIVO_PUBLISH_CHANNEL_MAIN),
              0);
    const size_t before = frames_.Count("captured/0");
    // Waits for two more frames: the first may have been under way with the old flip mode when the
    // setting changed.
    ASSERT_TRUE(WaitUntil([&] { return frames_.Count("captured/0") > before + 1; }));
    EXPECT_EQ(frames_.Get("captured/0").flip, KIVO_VIDEO_FLIP_MODE_NONE);

    ASSERT_EQ(kivo_strata_enable_camera(false, KIVO_PUBLISH_CHANNEL_MAIN), 0);
    // A frame begun before the camera went off may still be on its way, so the count is read after
    // it has landed.
    DrainVideo();
    const size_t stopped = frames_.Count("captured/0");
    // With the count settled, a second pass through the lane shows that nothing else was queued
    // behind it.
    DrainVideo();
    EXPECT_EQ(frames_.Count("captured/0"), stopped);
}

TEST_F(MediaTest, PlayedStreamsShowTheirOwnHueAndStopWhenMuted) {
    // The remote pictures' size and rate are set before the streams exist, so they hold from the
    // first frame.
    kivo_strata_fake_set_remote_video(160, 90, 30);
    kivo_strata_fake_add_remote_user("r1", "u2", "two");
    kivo_strata_fake_add_remote_stream("r1", "u2", "stream-a", "");
    kivo_strata_fake_add_remote_stream("r1", "u2", "stream-b", "");
    LoginAndWait("r1");
    ASSERT_EQ(kivo_strata_start_playing_stream("stream-a", nullptr), 0);
    ASSERT_EQ(kivo_strata_start_playing_stream("stream-b", nullptr), 0);
    ASSERT_TRUE(WaitUntil(
        [&] { return frames_.Count("stream-a") >= 5 && frames_.Count("stream-b") >= 5; }));
    const int hue_a = frames_.Get("stream-a").hue;
    const int hue_b = frames_.Get("stream-b").hue;
    EXPECT_NEAR(hue_a, kivo_strata_fake_stream_hue("stream-a"), 1);
    EXPECT_NEAR(hue_b, kivo_strata_fake_stream_hue("stream-b"), 1);
    // Both streams could match their expected hue and still look alike; this makes sure the two
    // can be told apart.
    EXPECT_GT(std::abs(hue_a - hue_b), 10);
    EXPECT_TRUE(RisingByOne(frames_.Get("stream-a").numbers));

    // A stream played before it is in the room starts once it comes.
    ASSERT_EQ(kivo_strata_start_playing_stream("stream-c", nullptr), 0);
    kivo_strata_fake_add_remote_stream("r1", "u2", "stream-c", "");
    EXPECT_TRUE(WaitUntil([&] { return frames_.Count("stream-c") >= 2; }));

    ASSERT_EQ(kivo_strata_mute_play_stream_video("stream-a", true), 0);
    DrainVideo();
    const size_t muted_at = frames_.Count("stream-a");
    const size_t b_at = frames_.Count("stream-b");
    // Five more frames of the other stream show that the lane kept working, so the muted stream's
    // standstill is the mute and not a stall.
    ASSERT_TRUE(WaitUntil([&] { return frames_.Count("stream-b") >= b_at + 5; }));
    EXPECT_EQ(frames_.Count("stream-a"), muted_at);
}

// The level of the latest captured 10 ms block.
struct Captured {
    // Raised last in the callback, so a test that sees a new count also sees the level and size of
    // that block or of a later one.
    std::atomic<int> blocks{0};
    // -1 until a block has come, so it cannot be mistaken for the 0 of silence.
    std::atomic<float> level{-1};
    std::atomic<int> samples{0};
};

TEST_F(MediaTest, CapturedBlocksCarryTheToneAndSilenceWhileMuted) {
    Captured captured;
    kivo_register_captured_audio_data_callback(
        [](const unsigned char* data, unsigned int length, kivo_audio_frame_param param,
           void* context) {
            auto* c = static_cast<Captured*>(context);
            std::vector<short> samples(length / 2);
            // Copied out because the bytes are not known to be aligned for short.
            std::memcpy(samples.data(), data, length);
            // Divided by the channels, so the value is the block's length in time: 160 at 16 kHz
            // is 10 ms.
            c->samples.store(static_cast<int>(samples.size()) / param.channel);
            c->level.store(
                kivo_strata_fake_sound_level(samples.data(), static_cast<int>(samples.size())));
            c->blocks.fetch_add(1);
        },
        &captured);
    ASSERT_EQ(kivo_strata_enable_audio_data_callback(true, KIVO_AUDIO_DATA_CALLBACK_BIT_CAPTURED,
                                                     kivo_audio_frame_param{16000, 1}),
              0);
    ASSERT_TRUE(WaitUntil([&] { return captured.blocks.load() >= 3; }));
    EXPECT_EQ(captured.samples.load(), 160);  // 10 ms at 16 kHz
    EXPECT_GT(captured.level.load(), 5.0f);

    ASSERT_EQ(kivo_strata_mute_microphone(true), 0);
    EXPECT_TRUE(kivo_strata_is_microphone_muted());
    const int at = captured.blocks.load();
    // Three blocks later, a block that was under way when the mute came has been overwritten by a
    // silent one.
    ASSERT_TRUE(WaitUntil([&] { return captured.blocks.load() >= at + 3; }));
    EXPECT_EQ(captured.level.load(), 0.0f);
}

// The generated microphone speaks like a voice: over each 1.6 s its
// loudness rises and falls smoothly between half and all of the tone's.
TEST_F(MediaTest, CapturedToneSwellsSmoothlyBetweenHalfAndFullLoudness) {
    // Local to this test, so its address must not be used by the engine after the test returns.
    struct Peaks {
        std::mutex mutex;
        std::vector<int> peaks;  // one a half block
    } recorded;
    kivo_register_captured_audio_data_callback(
        [](const unsigned char* data, unsigned int length, kivo_audio_frame_param, void* context) {
            auto* self = static_cast<Peaks*>(context);
            std::vector<short> samples(length / 2);
            std::memcpy(samples.data(), data, length);
            // Each half of the block on its own: the swell moves within a
            // block as it does from one to the next.
            std::lock_guard<std::mutex> lock(self->mutex);
            // At 48 kHz a block has 480 samples, so the halves are 0 to 239 and 240 to 479.
            for (size_t half = 0; half < 2; ++half) {
                int peak = 0;
                for (size_t i = half * samples.size() / 2; i < (half + 1) * samples.size() / 2; ++i) {
                    // Widened to int before the sign is dropped, since 32768 does not fit in a
                    // short.
                    peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
                }
                self->peaks.push_back(peak);
            }
        },
        &recorded);
    ASSERT_EQ(kivo_strata_enable_audio_data_callback(true, KIVO_AUDIO_DATA_CALLBACK_BIT_CAPTURED,
                                                     kivo_audio_frame_param{48000, 1}),
              0);
    constexpr size_t kPeriodBlocks = 160;  // 1.6 s of 10 ms blocks
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> lock(recorded.mutex);
        // More than 2 * (160 + 10) = 340 half blocks, 1.7 s: one whole swell and a little over, so
        // both the loudest and the quietest point are in it wherever the recording began.
        return recorded.peaks.size() > 2 * (kPeriodBlocks + 10);
    }));
    // Cleared before the values are judged, which also ends the use of the local recorder before
    // any of the checks below can fail.
    kivo_register_captured_audio_data_callback(nullptr, nullptr);
    std::vector<int> peaks;
    {
        std::lock_guard<std::mutex> lock(recorded.mutex);
        peaks = recorded.peaks;
    }
    const auto [lowest, highest] = std::minmax_element(peaks.begin(), peaks.end());
    // 0.3 of full scale at the loudest.
    EXPECT_NEAR(*highest, 0.3 * 32767, 0.01 * 32767);
    EXPECT_NEAR(static_cast<double>(*lowest) / *highest, 0.5, 0.02);
    // A quarter of the loudness over half a period: about 0.5 % a half
    // block, the same way as the half before except where the swell turns.
    int largest_step = 0;
    int turns = 0;
    // About 19 for a peak of 9830. Smaller steps are left out of the turn count, because peaks
    // taken from single samples waver a little even where the swell is flat.
    const int noise = *highest / 500;
    // Starts at 2 because each turn needs two steps, and so three peaks.
    for (size_t i = 2; i < peaks.size(); ++i) {
        const int step = peaks[i] - peaks[i - 1];
        const int before = peaks[i - 1] - peaks[i - 2];
        largest_step = std::max(largest_step, std::abs(step));
        // Adds 1 when two neighbouring steps are both above the noise and point in opposite
        // directions.
        turns += std::abs(step) > noise && std::abs(before) > noise && (step > 0) != (before > 0);
    }
    // 1 % of the peak, twice the expected step; loudness that jumped from one block to the next
    // would go over it.
    EXPECT_LT(largest_step, *highest / 100);
    // In 1.7 s a smooth swell turns just a few times, while one that moved in a saw-tooth within
    // each block would turn hundreds of times.
    EXPECT_LE(turns, 4);
}

// Names the thread it runs on, so a callback that calls it reports its lane. 16 bytes is the Linux
// limit with the closing null, and the zero fill makes a failed call give an empty name.
std::string ThreadName() {
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    return name;
}

TEST_F(MediaTest, CallbacksRunOnTheLaneOfTheirKind) {
    kivo_register_room_state_update_callback(
        [](const char*, kivo_room_state, int, const char*, void* context) {
            static_cast<Events*>(context)->Add("room_state on " + ThreadName());
        },
        &events_);
    // Takes the place of the recorder that SetUp registered for this callback, so frames_ gets no
    // captured pictures in this test.
    kivo_register_custom_video_render_captured_frame_data_callback(
        [](unsigned char**, unsigned int*, kivo_video_frame_param, kivo_video_flip_mode,
           kivo_publish_channel,
           void* context) { static_cast<Events*>(context)->Add("frame on " + ThreadName()); },
        &events_);
    kivo_register_captured_audio_data_callback(
        [](const unsigned char*, unsigned int, kivo_audio_frame_param, void* context) {
            static_cast<Events*>(context)->Add("audio on " + ThreadName());
        },
        &events_);
    kivo_strata_enable_audio_data_callback(true, KIVO_AUDIO_DATA_CALLBACK_BIT_CAPTURED,
                                           kivo_audio_frame_param{48000, 1});
    kivo_strata_start_preview(nullptr, KIVO_PUBLISH_CHANNEL_MAIN);
    kivo_strata_login_room("r1", User("u1", "a"), nullptr);
    // The three kinds are started together and report into one list; the thread name in each line
    // is what tells the lanes apart.
    EXPECT_TRUE(events_.WaitFor("room_state on strata_cb"));
    EXPECT_TRUE(events_.WaitFor("frame on strata_video"));
    EXPECT_TRUE(events_.WaitFor("audio on strata_audio"));
}

TEST_F(MediaTest, LevelsComeEachIntervalAndQualityEveryTwoSeconds) {
    kivo_register_captured_sound_level_update_callback(
        [](const kivo_sound_level_info* info, void* context) {
            // Silence gets a line of its own, so waiting for "level" proves that the microphone
            // was heard, not merely that the callback ran.
            static_cast<Events*>(context)->Add(info->sound_level > 0 ? "level" : "silent");
        },
        &events_);
    kivo_register_publisher_quality_update_callback(
        [](const char* stream_id, kivo_publish_stream_quality, void* context) {
            static_cast<Events*>(context)->Add(std::string("quality ") + stream_id);
        },
        &events_);
    ASSERT_EQ(kivo_strata_start_sound_level_monitor(100), 0);
    // Three reports show that the monitor repeats and does not stop after its first interval.
    EXPECT_TRUE(events_.WaitFor("level", 3));
    LoginAndWait("r1");
    ASSERT_EQ(kivo_strata_start_publishing_stream("s1", KIVO_PUBLISH_CHANNEL_MAIN), 0);
    // The wait comes after publishing has begun, as this report belongs to a published stream and
    // names it.
    EXPECT_TRUE(events_.WaitFor("quality s1"));
    ASSERT_EQ(kivo_strata_stop_sound_level_monitor(), 0);
}

// The quality reports of one published and one played stream, in arrival order.
struct Qualities {
    // Guards both lists, which callbacks fill while the test thread waits on them.
    std::mutex mutex;
    std::vector<kivo_publish_stream_quality> published;
    std::vector<kivo_play_stream_quality> played;

    // A test that ends early must not leave the engine calling into a gone
    // recorder: clearing waits for a call that runs.
    ~Qualities() {
        kivo_register_publisher_quality_update_callback(nullptr, nullptr);
        kivo_register_player_quality_update_callback(nullptr, nullptr);
    }

    // Hands the engine a pointer to this object, so it has to stay where it is until the
    // destructor clears the callbacks.
    void Record() {
        kivo_register_publisher_quality_update_callback(
            [](const char* stream_id, kivo_publish_stream_quality quality, void* context) {
                auto* self = static_cast<Qualities*>(context);
                std::lock_guard<std::mutex> lock(self->mutex);
                // Other streams may report through the same callback; keeping s1 alone makes an
                // index in the list the number of its report.
                if (std::string(stream_id) == "s1") {
                    self->published.push_back(quality);
                }
            },
            this);
        kivo_register_player_quality_update_callback(
            [](const char* stream_id, kivo_play_stream_quality quality, void* context) {
                auto* self = static_cast<Qualities*>(context);
                std::lock_guard<std::mutex> lock(self->mutex);
                if (std::string(stream_id) == "s2") {
                    self->played.push_back(quality);
                }
            },
            this);
    }
    // Counts the published stream's reports; the played stream's may be one behind or ahead.
    size_t Count() {
        std::lock_guard<std::mutex> lock(mutex);
        return published.size();
    }
    // Numbers start at 1, so Published(2) is the second report. at() throws if that report has not
    // come yet, so callers wait first.
    kivo_publish_stream_quality Published(size_t number) {
        std::lock_guard<std::mutex> lock(mutex);
        return published.at(number - 1);
    }
    // Waits for `count` reports of each stream; the latest of each then.
    bool WaitFor(size_t count, kivo_publish_stream_quality* sent, kivo_play_stream_quality* got) {
        return WaitUntil([&] {
            std::lock_guard<std::mutex> lock(mutex);
            // Both lists have to be long enough before either is read. On a timeout the two
            // outputs keep what the caller put in them.
            if (published.size() < count || played.size() < count) {
                return false;
            }
            *sent = published[count - 1];
            *got = played[count - 1];
            return true;
        });
    }
};

// Figures count what an encoder at the stream's bit rate would have sent for
// each frame the pump moved (600 kbps at 15 fps by default; the in-memory
// member at its own frame rate): a figure over its frame rate is that share
// whatever the machine's speed, and totals only grow. An interval without
// camera moves no video but still the tone.
TEST_F(MediaTest, QualityReportsCarryWhatEachStreamMoved) {
    Qualities reports;
    reports.Record();
    kivo_strata_fake_set_remote_video(160, 90, 30);
    kivo_strata_fake_add_remote_user("r1", "u2", "two");
    kivo_strata_fake_add_remote_stream("r1", "u2", "s2", "");
    LoginAndWait("r1");
    ASSERT_EQ(kivo_strata_start_publishing_stream("s1", KIVO_PUBLISH_CHANNEL_MAIN), 0);
    ASSERT_EQ(kivo_strata_start_playing_stream("s2", nullptr), 0);
    // 600 kbps over 15 frames is 40 kbit a frame, which is 5000 bytes.
    constexpr double kSentFrameKbits = 600 / 15.0;
    // The member sends at 30 fps, so the same 600 kbps leave 20 kbit a frame, 2500 bytes.
    constexpr double kPlayedFrameKbits = 600 / 30.0;
    constexpr double kBlockKbits = 48 / 100.0;  // 10 ms at 48 kbps

    kivo_publish_stream_quality first_sent{};
    kivo_play_stream_quality first_got{};
    ASSERT_TRUE(reports.WaitFor(2, &first_sent, &first_got));  // a whole interval
    EXPECT_GT(first_sent.video_send_fps, 0);
    // 15 * 1.2 = 18: the rate may run a fifth over for an interval that caught extra frames; a
    // slow machine may fall below without failing.
    EXPECT_LE(first_sent.video_send_fps, 15 * 1.2);
    // Compared with the rate measured in the same report: 15 fps must give 600 kbps and 12 fps
    // must give 480.
    EXPECT_NEAR(first_sent.video_kbps, first_sent.video_send_fps * kSentFrameKbits, 1);
    EXPECT_GT(first_sent.audio_send_fps, 0);
    EXPECT_NEAR(first_sent.audio_kbps, first_sent.audio_send_fps * kBlockKbits, 0.01);
    EXPECT_EQ(first_sent.total_send_bytes,
              first_sent.video_send_bytes + first_sent.audio_send_bytes);
    // Bytes grow by whole frames of 5000, so a remainder would mean that a part of a frame was
    // counted.
    EXPECT_EQ(std::fmod(first_sent.video_send_bytes, 5000), 0);
    EXPECT_GT(first_got.video_recv_fps, 0);
    EXPECT_LE(first_got.video_recv_fps, 30 * 1.2);
    EXPECT_NEAR(first_got.video_kbps, first_got.video_recv_fps * kPlayedFrameKbits, 1);
    EXPECT_GT(first_got.audio_recv_fps, 0) << "the member's microphone is on";
    EXPECT_NEAR(first_got.audio_kbps, first_got.audio_recv_fps * kBlockKbits, 0.01);
    // The same check for the played stream, whose frames are 2500 bytes.
    EXPECT_EQ(std::fmod(first_got.video_recv_bytes, 2500), 0);

    ASSERT_EQ(kivo_strata_enable_camera(false, KIVO_PUBLISH_CHANNEL_MAIN), 0);
    // Read after the switch. Report switched + 1 covers the interval that the switch fell in and
    // may hold some video; switched + 2 is the first that is dark throughout.
    const size_t switched = reports.Count();
    // The interval after the one the switch fell in moves no video.
    kivo_publish_stream_quality dark{};
    kivo_play_stream_quality later{};
    ASSERT_TRUE(reports.WaitFor(switched + 2, &dark, &later));
    const kivo_publish_stream_quality before = reports.Published(switched + 1);
    EXPECT_EQ(dark.video_send_fps, 0);
    EXPECT_EQ(dark.video_kbps, 0);
    // Compares the totals of two neighbouring reports, so even one frame sent in the dark interval
    // would show.
    EXPECT_EQ(dark.video_send_bytes, before.video_send_bytes) << "no more video";
    EXPECT_GE(dark.video_send_bytes, first_sent.video_send_bytes);
    EXPECT_GT(dark.audio_send_fps, 0);
    // The remote stream keeps growing, so turning off the local camera touched just what is
    // published.
    EXPECT_GT(later.total_recv_bytes, first_got.total_recv_bytes);
}

// A stream played from the base layer shows the same numbered pattern at half
// width and half height and counts a quarter of the full layer's share; a
// repeated start with a configuration or the layer call switches it, with
// a size change, while its frame numbers run on.
TEST_F(MediaTest, TheBaseLayerPlaysTheSameFramesAtHalfSizeUntilTheLayerChanges) {
    Qualities reports;
    reports.Record();
    kivo_register_player_video_size_changed_callback(
        [](const char* stream_id, int width, int height, void* context) {
            static_cast<Events*>(context)->Add("size " + std::string(stream_id) + " " +
                                               std::to_string(width) + "x" +
                                               std::to_string(height));
        },
        &events_);
    kivo_strata_fake_set_remote_video(160, 90, 30);
    kivo_strata_fake_add_remote_user("r1", "u2", "two");
    kivo_strata_fake_add_remote_stream("r1", "u2", "s2", "");
    kivo_strata_fake_add_remote_stream("r1", "u2", "full", "");
    LoginAndWait("r1");
    ASSERT_EQ(kivo_strata_start_publishing_stream("s1", KIVO_PUBLISH_CHANNEL_MAIN), 0);
    kivo_player_config config{};
    config.video_layer = KIVO_PLAYER_VIDEO_LAYER_BASE;
    ASSERT_EQ(kivo_strata_start_playing_stream_with_config("s2", nullptr, config), 0);
    ASSERT_EQ(kivo_strata_start_playing_stream("full", nullptr), 0);
    ASSERT_TRUE(
        WaitUntil([&] { return frames_.Count("s2") >= 5 && frames_.Count("full") >= 5; }));
    const Frames::Seen base = frames_.Get("s2");
    EXPECT_EQ(base.width, 80);
    EXPECT_EQ(base.height, 45);
    // The stride shrinks with the width, so the half-size rows are packed and not cut out of the
    // full picture.
    EXPECT_EQ(base.stride, 80 * 4);
    EXPECT_TRUE(RisingByOne(base.numbers));
    EXPECT_NEAR(base.hue, kivo_strata_fake_stream_hue("s2"), 1);
    EXPECT_TRUE(base.alpha_opaque);
    // The choice of layer belongs to one stream: the one started without a configuration keeps its
    // full width.
    EXPECT_EQ(frames_.Get("full").width, 160);
    EXPECT_TRUE(events_.WaitFor("size s2 80x45"));

    kivo_publish_stream_quality sent{};
    kivo_play_stream_quality got{};
    ASSERT_TRUE(reports.WaitFor(2, &sent, &got));  // a whole interval
    EXPECT_GT(got.video_recv_bytes, 0);
    // 2500 / 4 = 625 bytes is the base layer's share of a frame, so the total must be a multiple
    // of it.
    EXPECT_EQ(std::fmod(got.video_recv_bytes, 2500 / 4), 0) << got.video_recv_bytes;
    EXPECT_GT(got.video_recv_fps, 0);
    // 600 / 30 / 4 = 5 kbit a frame, so 30 fps would report 150 kbps.
    EXPECT_NEAR(got.video_kbps, got.video_recv_fps * 600 / 30.0 / 4, 1) << "a quarter's rate";

    // The ways a playing stream's layer can be set or left alone; the table below picks one per
    // step.
    enum Call { kConfiguredStart, kLayerCall, kPlainStart };
    // The steps build on each other: each starts from the layer the previous one left, so their
    // order cannot be changed freely.
    const struct {
        int layer;
        Call call;
        int width;
        // A running total, so it stays at 2 in the third step, which keeps the size; the first
        // 80x45 event came from the start of play.
        int size_events;  // of that size so far
    } switches[] = {
        {KIVO_PLAYER_VIDEO_LAYER_AUTO, kConfiguredStart, 160, 1},
        {KIVO_PLAYER_VIDEO_LAYER_BASE, kLayerCall, 80, 2},
        {KIVO_PLAYER_VIDEO_LAYER_BASE, kPlainStart, 80, 2},  // keeps the layer
        {KIVO_PLAYER_VIDEO_LAYER_DEFAULT, kLayerCall, 160, 2},
    };
    for (const auto& change : switches) {
        config.video_layer = static_cast<kivo_player_video_layer>(change.layer);
        const int result =
            change.call == kConfiguredStart
                ? kivo_strata_start_playing_stream_with_config("s2", nullptr, config)
            : change.call == kLayerCall
                ? kivo_strata_set_play_stream_video_layer("s2", config.video_layer)
                : kivo_strata_start_playing_stream("s2", nullptr);
        ASSERT_EQ(result, 0);
        // The next frame has the new layer: a few later, the last shows it.
        const size_t at = frames_.Count("s2");
        EXPECT_TRUE(WaitUntil([&] {
            // Asks for three more frames and the new width together, because a frame already under
            // way can still have the old size.
            return frames_.Count("s2") >= at + 3 && frames_.Get("s2").width == change.width;
        })) << change.layer;
        // The pictures are 16:9, so the height follows from the width: 80 * 9 / 16 = 45 and 160 *
        // 9 / 16 = 90.
        const std::string size =
            "size s2 " + std::to_string(change.width) + "x" + std::to_string(change.width * 9 / 16);
        EXPECT_TRUE(events_.WaitFor(size, change.size_events)) << size;
    }
    // Covers the whole list from the first start on, so a switch that restarted the numbering or
    // lost a frame fails here.
    EXPECT_TRUE(RisingByOne(frames_.Get("s2").numbers));
    // A size is told when it changes, not with every frame.
    DrainVideo();
    // Both lanes are emptied before counting; otherwise a surplus size event still on its way
    // would be missed.
    DrainEvents();
    EXPECT_EQ(events_.Count("size s2 80x45"), 2);
    EXPECT_EQ(events_.Count("size s2 160x90"), 2);
    EXPECT_EQ(events_.Count("size full 160x90"), 1);
}

// The reported send rate follows the quality setting, as an encoder's output
// would: the target's share per frame at the configured frame rate, never
// more than the raw frame; bit rate 0 takes the default target.
TEST_F(MediaTest, ReportedSendRateFollowsTheConfiguredBitrate) {
    // One quality setting with the share per frame and per 10 ms sound block that the reports must
    // show for it.
    struct Case {
        kivo_video_config video;
        int audio_kbps;
        double frame_kbits;
        double block_kbits;
    };
    // 600 / 15 = 40, 1500 / 15 = 100 and 200 / 10 = 20 kbit a frame; sound is the rate over 100
    // blocks, so 48 gives 0.48. The last row asks for 333 kbit a frame and 50 a block and meets
    // the raw sizes instead: 8.192 kbit for 16x16 pixels and 7.68 for 480 samples.
    const Case cases[] = {
        {{640, 360, 640, 360, 15, 600, 0}, 48, 40, 0.48},
        {{1280, 720, 1280, 720, 15, 1500, 0}, 64, 100, 0.64},
        {{640, 360, 640, 360, 10, 200, 0}, 32, 20, 0.32},
        {{640, 360, 640, 360, 15, 0, 0}, 0, 40, 0.48},
        {{16, 16, 16, 16, 15, 5000, 0}, 5000, 16 * 16 * 4 * 8 / 1000.0, 480 * 2 * 8 / 1000.0},
    };
    LoginAndWait("r1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.video.bitrate);
        ASSERT_EQ(kivo_strata_set_video_config(c.video, KIVO_PUBLISH_CHANNEL_MAIN), 0);
        ASSERT_EQ(kivo_strata_set_audio_config_by_channel(kivo_audio_config{c.audio_kbps, 1, 0},
                                                          KIVO_PUBLISH_CHANNEL_MAIN),
                  0);
        // A new recorder for each setting, so its count starts at 0 and no report of the setting
        // before gets in.
        Qualities reports;
        reports.Record();
        ASSERT_EQ(kivo_strata_start_publishing_stream("s1", KIVO_PUBLISH_CHANNEL_MAIN), 0);
        // The second report covers a whole interval of the new setting.
        ASSERT_TRUE(WaitUntil([&] { return reports.Count() >= 2; }));
        const kivo_publish_stream_quality sent = reports.Published(2);
        EXPECT_GT(sent.video_send_fps, 0);
        EXPECT_NEAR(sent.video_kbps, sent.video_send_fps * c.frame_kbits, 0.5);
        EXPECT_NEAR(sent.audio_kbps, sent.audio_send_fps * c.block_kbits, 0.05);
        // Stops the stream so that the next round publishes afresh under its own setting.
        ASSERT_EQ(kivo_strata_stop_publishing_stream(KIVO_PUBLISH_CHANNEL_MAIN), 0);
        kivo_register_publisher_quality_update_callback(nullptr, nullptr);
    }
}

TEST_F(MediaTest, PlayerAudioHasThePublishersPitch) {
    // Joins the blocks of one stream into a single run of samples, long enough for its pitch to be
    // measured.
    struct Heard {
        std::mutex mutex;
        std::vector<short> samples;
    } heard;
    kivo_register_player_audio_data_callback(
        [](const unsigned char* data, unsigned int length, kivo_audio_frame_param,
           const char* stream_id, void* context) {
            auto* h = static_cast<Heard*>(context);
            if (std::string(stream_id) != "s2") {
                return;
            }
            std::lock_guard<std::mutex> lock(h->mutex);
            const size_t at = h->samples.size();
            // Room is made first and the block copied behind what is there; length / 2 turns bytes
            // into 16-bit samples.
            h->samples.resize(at + length / 2);
            std::memcpy(&h->samples[at], data, length);
        },
        &heard);
    kivo_strata_enable_audio_data_callback(true, KIVO_AUDIO_DATA_CALLBACK_BIT_PLAYER,
                                           kivo_audio_frame_param{48000, 1});
    kivo_strata_fake_add_remote_user("r1", "u2", "two");
    kivo_strata_fake_add_remote_stream("r1", "u2", "s2", "");
    LoginAndWait("r1");
    kivo_strata_start_playing_stream("s2", nullptr);
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> lock(heard.mutex);
        // 4800 samples are 100 ms at 48 kHz, ten blocks.
        return heard.samples.size() >= 4800;
    }));
    std::lock_guard<std::mutex> lock(heard.mutex);
    const double pitch = kivo_strata_fake_tone_pitch(
        heard.samples.data(), static_cast<int>(heard.samples.size()), 48000, 1);
    // The tolerance is 2 % of the measured pitch, so a higher tone gets a proportionally wider
    // margin.
    EXPECT_NEAR(pitch, kivo_strata_fake_stream_pitch("s2"), 0.02 * pitch);
}

// The audio lane keeps its list of played streams from block to block: each
// stream's blocks carry its own tone, its level is its own, the speaker's
// block mixes them all, and a stream whose play stopped gets no block while
// the others go on.
TEST_F(MediaTest, PlayerAudioFollowsEachPlayedStreamAndEndsWithItsPlay) {
    // Shared by three callbacks. samples holds the speaker's mix under "playback" next to the
    // streams' own sound under their ids, so no stream here may be called that.
    struct Heard {
        std::mutex mutex;
        std::map<std::string, std::vector<short>> samples;
        std::map<std::string, float> levels;
    } heard;
    kivo_register_playback_audio_data_callback(
        [](const unsigned char* data, unsigned int length, kivo_audio_frame_param, void* context) {
            auto* h = static_cast<Heard*>(context);
            std::lock_guard<std::mutex> lock(h->mutex);
            std::vector<short>& samples = h->samples["playback"];
            const size_t at = samples.size();
            samples.resize(at + length / 2);
            std::memcpy(&samples[at], data, length);
        },
        &heard);
    kivo_register_remote_sound_level_update_callback(
        [](const kivo_sound_level_info* infos, unsigned int count, void* context) {
            auto* h = static_cast<Heard*>(context);
            std::lock_guard<std::mutex> lock(h->mutex);
            for (unsigned int i = 0; i < count; ++i)
                h->levels[infos[i].stream_id] = infos[i].sound_level;
        },
        &heard);
    // Needed for the per-stream levels; without the monitor the wait for them below has nothing to
    // wait for.
    ASSERT_EQ(kivo_strata_start_sound_level_monitor(100), 0);
    kivo_register_player_audio_data_callback(
        [](const unsigned char* data, unsigned int length, kivo_audio_frame_param,
           const char* stream_id, void* context) {
            auto* h = static_cast<Heard*>(context);
            std::lock_guard<std::mutex> lock(h->mutex);
            std::vector<short>& samples = h->samples[stream_id];
            const size_t at = samples.size();
            samples.resize(at + length / 2);
            std::memcpy(&samples[at], data, length);
        },
        &heard);
    // The two bits are joined in one call, so the streams' own blocks and the speaker's mix are
    // both delivered.
    kivo_strata_enable_audio_data_callback(
        true, KIVO_AUDIO_DATA_CALLBACK_BIT_PLAYER | KIVO_AUDIO_DATA_CALLBACK_BIT_PLAYBACK,
        kivo_audio_frame_param{48000, 1});
    const std::vector<std::string> streams = {"s2", "s3", "s4"};
    for (size_t i = 0; i < streams.size(); ++i) {
        // Gives each stream a member of its own: u2 with s2, u3 with s3 and u4 with s4.
        const std::string user = "u" + std::to_string(i + 2);
        kivo_strata_fake_add_remote_user("r1", user.c_str(), user.c_str());
        kivo_strata_fake_add_remote_stream("r1", user.c_str(), streams[i].c_str(), "");
    }
    LoginAndWait("r1");
    for (const std::string& stream : streams)
        kivo_strata_start_playing_stream(stream.c_str(), nullptr);
    // Takes the lock itself, so it must not be called while the caller holds it. A stream that has
    // not been heard counts as 0.
    auto heardOf = [&](const std::string& stream) {
        std::lock_guard<std::mutex> lock(heard.mutex);
        return heard.samples[stream].size();
    };
    ASSERT_TRUE(WaitUntil([&] {
        return std::all_of(streams.begin(), streams.end(),
                           [&](const std::string& stream) { return heardOf(stream) >= 4800; });
    }));
    EXPECT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> lock(heard.mutex);
        return std::all_of(streams.begin(), streams.end(),
                           [&](const std::string& stream) { return heard.levels[stream] > 0; });
    }));
    ASSERT_EQ(kivo_strata_stop_playing_stream("s3"), 0);
    // The stop is taken by the next block: what s3 heard by then is all it hears.
    const size_t s4_at_stop = heardOf("s4");
    // Two further blocks of 480 samples, measured on a stream that goes on: by then the block that
    // was running at the stop has passed.
    ASSERT_TRUE(WaitUntil([&] { return heardOf("s4") >= s4_at_stop + 2 * 480; }));
    const size_t s3_stopped = heardOf("s3");
    const size_t s2_at = heardOf("s2");
    // Ten more blocks of a neighbour give the stopped stream time to be heard again if it had not
    // really ended.
    ASSERT_TRUE(WaitUntil([&] { return heardOf("s2") >= s2_at + 4800; }));
    EXPECT_EQ(heardOf("s3"), s3_stopped);
    ASSERT_EQ(kivo_strata_stop_sound_level_monitor(), 0);
    // Cleared before the lock is taken for good below, and before heard goes out of scope.
    kivo_register_remote_sound_level_update_callback(nullptr, nullptr);
    kivo_register_playback_audio_data_callback(nullptr, nullptr);
    std::lock_guard<std::mutex> lock(heard.mutex);
    // Root mean square of the last 4800 samples. It does not lock, as the caller already holds the
    // mutex, and it needs at least that many samples under the key.
    auto loudness = [&](const std::string& key) {
        const std::vector<short>& samples = heard.samples[key];
        double sum = 0;
        for (auto at = samples.end() - 4800; at != samples.end(); ++at)
            sum += static_cast<double>(*at) * *at;
        return std::sqrt(sum / 4800);
    };
    for (const std::string& stream : {std::string("s2"), std::string("s4")}) {
        const std::vector<short>& samples = heard.samples[stream];
        // The last 100 ms were recorded after s3 had stopped, so this also shows that the
        // remaining tones did not change with it.
        const std::vector<short> last(samples.end() - 4800, samples.end());
        const double pitch =
            kivo_strata_fake_tone_pitch(last.data(), static_cast<int>(last.size()), 48000, 1);
        EXPECT_NEAR(pitch, kivo_strata_fake_stream_pitch(stream.c_str()), 0.02 * pitch) << stream;
    }
    // Two tones of other pitches add up to about 1.4 times either's loudness.
    ASSERT_GE(heard.samples["playback"].size(), 4800u);
    // Unrelated tones of equal strength add to about the square root of 2, 1.41 times one of them.
    // A mix that held just one stream would stay near 1, so 1.2 parts the two cases.
    EXPECT_GT(loudness("playback"), 1.2 * std::max(loudness("s2"), loudness("s4")));
}

// Runs the player pool and one player's life from load to end on generated media. It uses player 1
// and not 0, so a callback that left its index at zero would be noticed.
TEST_F(MediaTest, MediaPlayerLoadsPlaysWithProgressAndFramesAndEnds) {
    const std::string folder = kivo::testing::MakeTempDirectory("strata_media");
    const std::string file = folder + "/clip.mp4";
    std::ofstream(file) << "clip";
    kivo_strata_fake_set_media_duration(700);  // generated media: any file plays
    RecordMediaPlayerLoadsAndStates(&events_);
    kivo_register_media_player_playing_progress_callback(
        [](unsigned long long, int index, void* context) {
            static_cast<Events*>(context)->Add("progress " + std::to_string(index));
        },
        &events_);
    std::atomic<int> frames{0};
    kivo_register_media_player_video_frame_callback(
        [](const unsigned char**, unsigned int*, kivo_video_frame_param, int, void* context) {
            ++*static_cast<std::atomic<int>*>(context);
        },
        &frames);

    std::vector<int> pool;
    for (int i = 0; i < 4; ++i) {
        pool.push_back(kivo_strata_create_media_player());
    }
    // The pool holds four players, numbered from 0; a fifth is refused with -1.
    EXPECT_EQ(pool, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(kivo_strata_create_media_player(), -1);
    ASSERT_EQ(kivo_strata_destroy_media_player(2), 0);
    // The freed index is handed out again, so an index held after destroy may come to mean another
    // player.
    EXPECT_EQ(kivo_strata_create_media_player(), 2);

    // The failed load comes first, so the good one after it also shows that the player can still
    // be used.
    EXPECT_EQ(kivo_strata_media_player_load_resource((folder + "/missing.mp4").c_str(), 1), -1);
    ASSERT_TRUE(events_.WaitFor("load -1 1"));
    ASSERT_EQ(kivo_strata_media_player_load_resource(file.c_str(), 1), 0);
    ASSERT_TRUE(events_.WaitFor("load 0 1"));
    EXPECT_EQ(kivo_strata_media_player_get_total_duration(1), 700u);
    kivo_register_media_player_seek_to_callback(
        [](int seq, int error_code, int index, void* context) {
            static_cast<Events*>(context)->Add("seek " + std::to_string(seq) + " " +
                                               std::to_string(error_code) + " " +
                                               std::to_string(index));
        },
        &events_);
    const int seek = kivo_strata_media_player_seek_to(100, 1);
    ASSERT_GT(seek, 0);
    ASSERT_TRUE(events_.WaitFor("seek " + std::to_string(seek) + " 0 1"));
    // Read before start, so the seek alone has moved the clock.
    EXPECT_EQ(kivo_strata_media_player_get_current_progress(1), 100u);
    // No player has index 7: the call returns -1 instead of a sequence number.
    EXPECT_EQ(kivo_strata_media_player_seek_to(100, 7), -1);
    kivo_strata_media_player_set_progress_interval(100, 1);
    kivo_strata_media_player_enable_video_data(true, KIVO_VIDEO_FRAME_FORMAT_BGRA32, 1);
    ASSERT_EQ(kivo_strata_media_player_start(1), 0);
    ASSERT_TRUE(events_.WaitFor("state 3 0 1"));
    const auto lines = events_.Lines();
    // Just one report of playing is allowed, although progress and frames kept coming in between.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "state 1 0 1"), 1);
    // From 100 to 700 ms at one report each 100 ms there is room for about six; two are enough on
    // a slow machine.
    EXPECT_GE(std::count(lines.begin(), lines.end(), "progress 1"), 2);
    EXPECT_GT(frames.load(), 0);
    EXPECT_EQ(kivo_strata_media_player_get_current_state(1), KIVO_MEDIA_PLAYER_STATE_PLAY_ENDED);
    EXPECT_EQ(kivo_strata_media_player_start(9), KIVO_ERROR_MEDIA_PLAYER_INVALID_INDEX);
    unlink(file.c_str());
    // rmdir removes only an empty directory, so the file has to go first.
    rmdir(folder.c_str());
}

TEST_F(MediaTest, CustomFramesAreCheckedBeforeUse) {
    // Custom capture is turned on for the second channel alone, which the last check of this test
    // relies on.
    ASSERT_EQ(kivo_strata_enable_custom_video_capture(true, nullptr, KIVO_PUBLISH_CHANNEL_AUX), 0);
    ASSERT_EQ(kivo_strata_start_preview(nullptr, KIVO_PUBLISH_CHANNEL_AUX), 0);
    // 64 pixels of 4 bytes in 32 rows make 8192 bytes.
    std::vector<unsigned char> frame(64 * 4 * 32, 200);
    kivo_video_frame_param param{KIVO_VIDEO_FRAME_FORMAT_BGRA32, {64 * 4, 0, 0, 0}, 64, 32, 0};
    struct Case {
        int stride;
        unsigned int length;
        int expected;
    } cases[] = {
        {64 * 4 - 1, static_cast<unsigned int>(frame.size()), KIVO_ERROR_INVALID_PARAMETER},
        {64 * 4, static_cast<unsigned int>(frame.size() - 1), KIVO_ERROR_INVALID_PARAMETER},
        {64 * 4, static_cast<unsigned int>(frame.size()), 0},
    };
    // Stride 255 is one byte short of a row of 256, and length 8191 is one byte short of the
    // picture. The exact fit comes last, so a refusal cannot hide behind an earlier success.
    for (const Case& c : cases) {
        param.strides[0] = c.stride;
        EXPECT_EQ(kivo_strata_send_custom_video_capture_raw_data(frame.data(), c.length, param, 0,
                                                                 1000, KIVO_PUBLISH_CHANNEL_AUX),
                  c.expected)
            << c.stride << " " << c.length;
    }
    EXPECT_EQ(kivo_strata_send_custom_video_capture_raw_data(nullptr, 10, param, 0, 1000,
                                                             KIVO_PUBLISH_CHANNEL_AUX),
              KIVO_ERROR_INVALID_PARAMETER);
    // Equal to 1, not at least 1: the refused frames must not have been delivered, and the preview
    // adds none of its own.
    ASSERT_TRUE(WaitUntil([&] { return frames_.Count("captured/1") == 1; }));
    EXPECT_EQ(frames_.Get("captured/1").width, 64);
    // Not enabled on the main channel.
    param.strides[0] = 64 * 4;
    // The same frame that the second channel accepted, so the channel is what makes the
    // difference.
    EXPECT_EQ(kivo_strata_send_custom_video_capture_raw_data(
                  frame.data(), static_cast<unsigned int>(frame.size()), param, 0, 1000,
                  KIVO_PUBLISH_CHANNEL_MAIN),
              KIVO_ERROR_INVALID_PARAMETER);
}

TEST_F(MediaTest, EveryDeviceListIsHandedOutAndFreed) {
    // Starts at a value that no list can have, so a call that did not fill it in would show.
    int count = -1;
    kivo_device_info* microphones =
        kivo_strata_get_audio_device_list(KIVO_AUDIO_DEVICE_TYPE_INPUT, &count);
    ASSERT_NE(microphones, nullptr);
    EXPECT_EQ(count, 1);
    kivo_strata_fake_set_devices(KIVO_STRATA_FAKE_CAMERAS, nullptr, 0);
    kivo_device_info* cameras = kivo_strata_get_video_device_list(&count);
    // A list without devices is still a real pointer and has to be freed like any other.
    ASSERT_NE(cameras, nullptr);
    EXPECT_EQ(count, 0);
    // The microphone list and the empty camera list both count as handed out.
    EXPECT_EQ(kivo_strata_fake_unfreed_device_lists(), 2);
    kivo_device_info stranger{};
    kivo_strata_free_audio_device_list(&stranger);  // not the engine's: ignored
    kivo_strata_free_audio_device_list(microphones);
    kivo_strata_free_video_device_list(cameras);
    // Back to 0 after two frees and the ignored stranger, so that pointer was not counted as a
    // list given back.
    EXPECT_EQ(kivo_strata_fake_unfreed_device_lists(), 0);
    EXPECT_STREQ(kivo_strata_get_default_audio_device_id(KIVO_AUDIO_DEVICE_TYPE_OUTPUT),
                 "speaker-0");
    // An id that is not among the devices is refused.
    EXPECT_EQ(kivo_strata_use_audio_device(KIVO_AUDIO_DEVICE_TYPE_INPUT, "nope"),
              KIVO_ERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace strata_test
