// Decoded media players: files the test makes with libavcodec's encoders
// play at their size and on their clock; what is not a playable file of
// the allowed formats and protocols never plays.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

#include "platform/strata_engine/tests/strata_test_support.h"
#include "testing/fake_service.h"
#include "testing/media_fixtures.h"
#include "testing/temp_directory.h"

namespace strata_test {
namespace {

// The first test checks each delivered frame against this size, so it has to agree with the size a
// default Mp4Fixture is written at.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
// One frame lasts 1000 / 25 = 40 ms. It doubles as the tolerance of the clock checks: a duration
// may be 2000 give or take 40, and a blue frame may come from 960 ms on.
constexpr int kFrameMs = 40;  // the fixture's 25 fps

// kOther takes whatever ColourOf cannot place clearly, so a garbled picture fails a colour check
// instead of passing as the nearer colour.
enum Colour { kOther, kRed, kBlue };

// What the player's callbacks delivered.
struct Played {
    // The callback reduces a picture to these facts while it holds the pixels, so no pointer into
    // the player's buffer outlives the call.
    struct Frame {
        Colour colour;
        int width, height, stride;
        // 255 here means that the whole picture is opaque, as one lower pixel would bring it down.
        int least_alpha;
        unsigned long long progress;  // the player's, when the frame came
    };
    // Callbacks append from the engine's threads while the test thread reads, so both sides take
    // this lock.
    std::mutex mutex;
    std::vector<Frame> frames;
    std::vector<short> samples;
    // Rate and channels are those of the latest block and stay 0 until sound has come.
    int sample_rate = 0;
    int channels = 0;

    // Hands out a copy, so a test can walk the frames without holding up the callback that appends
    // to them.
    std::vector<Frame> Frames() {
        std::lock_guard<std::mutex> lock(mutex);
        return frames;
    }
    // Besides polling, tests take this count before an action: frames[count] is then the first
    // picture that came after it.
    size_t FrameCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return frames.size();
    }
    // Counts single 16-bit values over all channels, so stereo sound would count twice per
    // instant.
    size_t SampleCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return samples.size();
    }
};

// Judges the picture by its centre pixel alone. The bytes lie as blue, green, red, alpha, so index
// 2 is red and index 0 is blue. The thresholds leave room for small shifts: red 230, green 20,
// blue 15 still counts as red.
Colour ColourOf(const unsigned char* bgra, int width, int height) {
    // Expects rows of exactly width * 4 bytes. For 320x240 the offset is (120 * 320 + 160) * 4 =
    // 154240. The cast makes the multiplication run in size_t, so a large picture does not
    // overflow int.
    const unsigned char* centre = bgra + (static_cast<size_t>(height / 2) * width + width / 2) * 4;
    if (centre[2] > 200 && centre[1] < 60 && centre[0] < 60) {
        return kRed;
    }
    if (centre[0] > 200 && centre[1] < 60 && centre[2] < 60) {
        return kBlue;
    }
    return kOther;
}

// Steps from row to row by the stride and stops at the width, so padding bytes at the end of a row
// do not count. An empty picture gives 255.
int LeastAlpha(const unsigned char* bgra, int width, int height, int stride) {
    int least = 255;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The alpha byte is the fourth of each pixel. std::min needs its type spelled out
            // because an int and an unsigned char would not deduce to one.
            least = std::min<int>(least, bgra[static_cast<size_t>(y) * stride + x * 4 + 3]);
        }
    }
    return least;
}

// Binary mode and stream buffer iterators keep the bytes as they are, white space included. A file
// that cannot be opened gives an empty string, not an error.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Encodes with the standard alphabet and padding, so a clip's bytes can travel inside a JSON
// string. "Man" becomes "TWFu", "Ma" becomes "TWE=" and "M" becomes "TQ==".
std::string Base64(const std::string& bytes) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size, not i < size - 2, because the unsigned subtraction would wrap for
    // input shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts through unsigned char matter: where char is signed, a byte of 0x80 or more
        // would be sign-extended and overwrite the bits of its neighbours.
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        // Cuts the 24 bits into four groups of six, highest first, with shifts of 18, 12, 6 and 0.
        for (int shift = 18; shift >= 0; shift -= 6) {
            out += kAlphabet[(v >> shift) & 63];
        }
    }
    // One or two bytes are left here; input whose length is a multiple of three skips this and
    // gets no padding.
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        // One left byte is 8 bits and fills two characters; two are 16 bits and reach into a
        // third, so only then is this a letter and not padding.
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Gives each test a fresh two-second clip, one player and recorders for what it does. State
// changes, loads, seeks and progress become text lines in events_, which the helpers build and
// look for; pictures and sound go to played_.
class MediaDecodeTest : public EngineTest {
  protected:
    // Callbacks are registered before the player is created, so nothing it reports can come too
    // early to be recorded.
    void SetUp() override {
        EngineTest::SetUp();
        Init();
        ASSERT_FALSE(folder_.path().empty());
        mp4_ = folder_.path() + "/clip.mp4";
        ASSERT_TRUE(kivo::testing::WriteMp4(mp4_, kivo::testing::Mp4Fixture()));
        RecordMediaPlayerLoadsAndStates(&events_);
        // Progress() parses these lines again, so the order "progress", index, milliseconds has to
        // stay the same in both places.
        kivo_register_media_player_playing_progress_callback(
            [](unsigned long long progress, int index, void* context) {
                static_cast<Events*>(context)->Add("progress " + std::to_string(index) + " " +
                                                   std::to_string(progress));
            },
            &events_);
        // The sequence number is the one seek_to returned, which lets a test wait for its own
        // seek; a trailing 0 is success.
        kivo_register_media_player_seek_to_callback(
            [](int seq, int error_code, int, void* context) {
                static_cast<Events*>(context)->Add("seek " + std::to_string(seq) + " " +
                                                   std::to_string(error_code));
            },
            &events_);
        kivo_register_media_player_video_frame_callback(
            [](const unsigned char** data, unsigned int*, kivo_video_frame_param param, int index,
               void* context) {
                // The clock is read before the lock and before the pixels are scanned, so neither
                // the wait nor the walk over the whole picture makes the frame look later than it
                // was.
                const unsigned long long progress =
                    kivo_strata_media_player_get_current_progress(index);
                auto* played = static_cast<Played*>(context);
                std::lock_guard<std::mutex> lock(played->mutex);
                played->frames.push_back(
                    {ColourOf(data[0], param.width, param.height), param.width, param.height,
                     param.strides[0],
                     LeastAlpha(data[0], param.width, param.height, param.strides[0]), progress});
            },
            &played_);
        kivo_register_media_player_audio_frame_callback(
            [](const unsigned char* data, unsigned int length, kivo_audio_frame_param param, int,
               void* context) {
                auto* played = static_cast<Played*>(context);
                std::lock_guard<std::mutex> lock(played->mutex);
                // The length is in bytes and the samples are 16 bits wide: 960 bytes add 480
                // samples.
                const auto* samples = reinterpret_cast<const short*>(data);
                played->samples.insert(played->samples.end(), samples,
                                       samples + length / sizeof(short));
                played->sample_rate = param.sample_rate;
                played->channels = param.channel;
            },
            &played_);
        player_ = kivo_strata_create_media_player();
        ASSERT_GE(player_, 0);
        // ColourOf and LeastAlpha read bytes in BGRA order, so another format here would break
        // both.
        kivo_strata_media_player_enable_video_data(true, KIVO_VIDEO_FRAME_FORMAT_BGRA32, player_);
        kivo_strata_media_player_enable_audio_data(true, player_);
        // A report each 100 ms gives a two-second play far more than the two reports the first
        // test asks for.
        kivo_strata_media_player_set_progress_interval(100, player_);
    }

    // The load result, checked to be the callback's too.
    int Load(const std::string& path) {
        const int result = kivo_strata_media_player_load_resource(path.c_str(), player_);
        // Uses EXPECT because the ASSERT macros return without a value and so do not compile in a
        // function that returns int.
        EXPECT_TRUE(events_.WaitFor("load " + std::to_string(result) + " " +
                                    std::to_string(player_)));
        return result;
    }
    // Builds the line a state change of this test's player leaves. The 0 in the middle is fixed,
    // so a report with another value there does not match.
    std::string State(int state) {
        return "state " + std::to_string(state) + " 0 " + std::to_string(player_);
    }
    // Returns this player's progress values in the order they came; reports of a second player are
    // left out.
    std::vector<unsigned long long> Progress() {
        std::vector<unsigned long long> values;
        // The closing space keeps player 1 from matching the lines of a player 10, and leaves the
        // bare number for stoull.
        const std::string prefix = "progress " + std::to_string(player_) + " ";
        for (const std::string& line : events_.Lines()) {
            if (line.compare(0, prefix.size(), prefix) == 0) {
                values.push_back(std::stoull(line.substr(prefix.size())));
            }
        }
        return values;
    }
    // The clip loaded, played for two frames and paused.
    void PausedAfterTwoFrames() {
        // A failed ASSERT leaves this helper alone and not the test, which is why callers wrap it
        // in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(Load(mp4_), 0);
        ASSERT_EQ(kivo_strata_media_player_start(player_), 0);
        // Two frames show that the clock is really running; at 40 ms a frame the pause still falls
        // near the start of the clip.
        ASSERT_TRUE(WaitUntil([&] { return played_.FrameCount() >= 2; }));
        ASSERT_EQ(kivo_strata_media_player_pause(player_), 0);
        ASSERT_TRUE(events_.WaitFor(State(KIVO_MEDIA_PLAYER_STATE_PAUSING)));
        // A sound block let through just before the pause reaches its
        // callback on the audio lane, which may come after the pause's event
        // on the events lane: an unwatched kind fired there comes after it.
        kivo_strata_fake_fire_mixed_audio_data(nullptr, 0, kivo_audio_frame_param{});
    }
    void TrustTestAuthority(const std::string& ca_file) {
        kivo_engine_config config{};
        // The setting goes in as key=value text in a fixed array. snprintf keeps within the array
        // and ends the text with a null even when the path is too long, in which case it is cut.
        snprintf(config.advanced_config, sizeof(config.advanced_config), "media_ca_file=%s",
                 ca_file.c_str());
        ASSERT_EQ(kivo_strata_set_engine_config(config), 0);
    }

    kivo::testing::TempDirectory folder_{"strata_decode"};
    std::string mp4_;
    // Stays -1 until SetUp has a player; valid indices start at 0.
    int player_ = -1;
    Played played_;
};

// Follows one player through a whole play, a replay after the end and a load in the middle of
// playing, so the later steps depend on the state the earlier ones left.
TEST_F(MediaDecodeTest, Mp4PlaysRedThenBlueAtItsSizeOnItsClockAndEnds) {
    ASSERT_EQ(Load(mp4_), 0);
    const unsigned long long duration = kivo_strata_media_player_get_total_duration(player_);
    EXPECT_NEAR(static_cast<double>(duration), 2000.0, kFrameMs) << duration;
    ASSERT_EQ(kivo_strata_media_player_start(player_), 0);
    ASSERT_TRUE(events_.WaitFor(State(KIVO_MEDIA_PLAYER_STATE_PLAY_ENDED)));
    const std::vector<std::string> lines = events_.Lines();
    const auto playing = std::find(lines.begin(), lines.end(), State(1));
    const auto ended = std::find(lines.begin(), lines.end(), State(3));
    // A missing state 1 fails here too: find then returns end(), which is not before the line
    // already waited for.
    EXPECT_LT(playing, ended) << "states 1 then 3";

    const std::vector<Played::Frame> frames = played_.Frames();
    // A loaded machine may skip pictures, so a fifth of them is enough; the order and clock checks
    // below carry the weight.
    ASSERT_GE(frames.size(), 10u) << "of the file's 50";
    EXPECT_EQ(frames.front().colour, kRed);
    EXPECT_EQ(frames.back().colour, kBlue);
    // Set by the first blue picture; a red one after it means the pictures came out of order.
    bool blue = false;
    for (const Played::Frame& frame : frames) {
        EXPECT_EQ(frame.width, kWidth);
        EXPECT_EQ(frame.height, kHeight);
        EXPECT_EQ(frame.stride, kWidth * 4);
        EXPECT_NE(frame.colour, kOther);
        // Red belongs to the first second, blue to the second: paced, a
        // frame never comes before the clock reaches it (and a loaded lane
        // may deliver it somewhat late).
        if (frame.colour == kRed) {
            EXPECT_FALSE(blue) << "red after blue";
            // The last red picture belongs at 960 ms, so this allows it to be delivered about half
            // a second late.
            EXPECT_LT(frame.progress, 1500u);
        } else {
            blue = true;
            // 1000 - 40 = 960: a blue picture may come at most one frame before its second begins.
            EXPECT_GE(frame.progress, 1000u - kFrameMs);
        }
    }
    const std::vector<unsigned long long> progress = Progress();
    ASSERT_GE(progress.size(), 2u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // is_sorted accepts equal values, so a clock that stood still would pass it; this check asks
    // for real movement.
    EXPECT_LT(progress.front(), progress.back());
    EXPECT_EQ(kivo_strata_media_player_get_current_state(player_),
              KIVO_MEDIA_PLAYER_STATE_PLAY_ENDED);

    // Played again from the start: red comes first again.
    const size_t before = played_.FrameCount();
    // Drops the first play's lines, so the NO_PLAY count below covers just the replay and the load
    // that cuts it off.
    events_.Clear();
    ASSERT_EQ(kivo_strata_media_player_start(player_), 0);
    ASSERT_TRUE(WaitUntil([&] { return played_.FrameCount() > before; }));
    EXPECT_EQ(played_.Frames()[before].colour, kRed);

    // A new load while it plays ends the play.
    ASSERT_EQ(Load(mp4_), 0);
    EXPECT_EQ(events_.Count(State(KIVO_MEDIA_PLAYER_STATE_NO_PLAY)), 1);
    EXPECT_EQ(kivo_strata_media_player_get_current_state(player_), KIVO_MEDIA_PLAYER_STATE_NO_PLAY);
}

// A clip with its own alpha still gives the players opaque frames: they
// paint them as pictures without alpha.
TEST_F(MediaDecodeTest, TransparentClipPlaysOpaque) {
    kivo::testing::Mp4Fixture fixture;
    fixture.transparent = true;
    // A single colour makes a clip of one second, 25 pictures.
    fixture.colours = {0xff0000};
    fixture.tone_hz = 0;
    const std::string clip = folder_.path() + "/transparent.mov";
    ASSERT_TRUE(kivo::testing::WriteMp4(clip, fixture));
    ASSERT_EQ(Load(clip), 0);
    ASSERT_EQ(kivo_strata_media_player_start(player_), 0);
    ASSERT_TRUE(events_.WaitFor(State(KIVO_MEDIA_PLAYER_STATE_PLAY_ENDED)));
    const std::vector<Played::Frame> frames = played_.Frames();
    ASSERT_GE(frames.size(), 5u) << "of the file's 25";
    for (const Played::Frame& frame : frames) {
        EXPECT_EQ(frame.colour, kRed);
        // The minimum over the whole picture is checked, so one see-through pixel is enough to
        // fail.
        EXPECT_EQ(frame.least_alpha, 255);
    }
}

// Covers the two halves of a pause: the clock stands while real time passes, and a seek made
// meanwhile decides where play resumes.
TEST_F(MediaDecodeTest, PauseHoldsProgressAndSeekGoesOnFromThere) {
    const std::string wav = folder_.path() + "/marker.wav";
    ASSERT_TRUE(kivo::testing::WriteToneWav(wav, 300, 440));
    ASSERT_NO_FATAL_FAILURE(PausedAfterTwoFrames());
    const unsigned long long held = kivo_strata_media_player_get_current_progress(player_);
    EXPECT_LT(held, 1900u) << "paused before the end";

    // A second player's whole play marks time passing.
    const int marker = kivo_strata_create_media_player();
    ASSERT_GE(marker, 0);
    ASSERT_EQ(kivo_strata_media_player_load_resource(wav.c_str(), marker), 0);
    ASSERT_EQ(kivo_strata_media_player_start(marker), 0);
    // Waiting for the 300 ms tone to end proves that time passed without a fixed sleep. A clock
    // that had kept running would now be about 300 ms off.
    ASSERT_TRUE(events_.WaitFor("state 3 0 " + std::to_string(marker)));
    EXPECT_EQ(kivo_strata_media_player_get_current_progress(player_), held);

    const int seq = kivo_strata_media_player_seek_to(1500, player_);
    ASSERT_GT(seq, 0);
    ASSERT_TRUE(events_.WaitFor("seek " + std::to_string(seq) + " 0"));
    // The picture shown for the paused seek may fall on either side of this count. It is blue and
    // stands at 1500 as well, so the checks below hold either way.
    const size_t before = played_.FrameCount();
    ASSERT_EQ(kivo_strata_media_player_resume(player_), 0);
    ASSERT_TRUE(events_.WaitFor(State(KIVO_MEDIA_PLAYER_STATE_PLAY_ENDED)));
    const std::vector<Played::Frame> frames = played_.Frames();
    ASSERT_GT(frames.size(), before);
    for (size_t i = before; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].colour, kBlue) << i;
        EXPECT_GE(frames[i].progress, 1500u) << i;
    }
}

// A paused clip moved shows the picture of its new place at once, one per
// move and no sound, with the clock standing there; play goes on from it.
TEST_F(MediaDecodeTest, ASeekWhilePausedShowsTheFrameOfTheNewPlaceOnce) {
    ASSERT_NO_FATAL_FAILURE(PausedAfterTwoFrames());
    const size_t before = played_.FrameCount();
    const size_t sound = played_.SampleCount();

    // One move forward into the blue second and one back into the red: the second shows that a
    // seek can also return to pictures already passed.
    const struct {
        unsigned long long to;
        Colour colour;
    } moves[] = {{1500, kBlue}, {200, kRed}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(moves[i].to);
        ASSERT_GT(kivo_strata_media_player_seek_to(moves[i].to, player_), 0);
        ASSERT_TRUE(WaitUntil([&] { return played_.FrameCount() > before + i; }));
        const std::vector<Played::Frame> frames = played_.Frames();
        // An exact count: each earlier move added one picture, so a second picture for the same
        // move would show here.
        ASSERT_EQ(frames.size(), before + i + 1) << "one picture for the move";
        EXPECT_EQ(frames.back().colour, moves[i].colour);
        // Equality is possible because the clock stands while paused; during play the value would
        // already have moved on.
        EXPECT_EQ(frames.back().progress, moves[i].to);
    }
    // The helper let the last sound block through before the count was taken, so more samples here
    // would have come from the seeks.
    EXPECT_EQ(played_.SampleCount(), sound);
    EXPECT_EQ(kivo_strata_media_player_get_current_state(player_), KIVO_MEDIA_PLAYER_STATE_PAUSING);

    ASSERT_EQ(kivo_strata_media_player_resume(player_), 0);
    ASSERT_TRUE(events_.WaitFor(State(KIVO_MEDIA_PLAYER_STATE_PLAY_ENDED)));
    const std::vector<Played::Frame> frames = played_.Frames();
    ASSERT_GT(frames.size(), before + 10) << "the clip's frames from 200 ms on";
    // The two moves added the pictures at before and before + 1, so this is the first one of the
    // resumed play.
    EXPECT_EQ(frames[before + 2].colour, kRed);
    EXPECT_GE(frames[before + 2].progress, 200u);
    EXPECT_EQ(frames.back().colour, kBlue);
    EXPECT_GT(played_.SampleCount(), sound) << "its sound from there";
}

// A person who moves a paused clip to its end and presses play sees it
// play again from the start, as after a play that ended.
TEST_F(MediaDecodeTest, APauseMovedToTheEndPlaysAgainFromTheStart) {
    ASSERT_NO_FATAL_FAILURE(PausedAfterTwoFrames());
    const unsigned long long end = kivo_strata_media_player_get_total_duration(player_);
    const int seq = kivo_strata_media_player_seek_to(end, player_);
    ASSERT_GT(seq, 0);
    ASSERT_TRUE(events_.WaitFor("seek " + std::to_string(seq) + " 0"));
    // The seek leaves the clock exactly at the duration and does not wrap by itself; the resume
    // below is what starts over.
    EXPECT_EQ(kivo_strata_media_player_get_current_progress(player_), end);

    const size_t before = played_.FrameCount();
    ASSERT_EQ(kivo_strata_media_player_resume(player_), 0);
    ASSERT_TRUE(events_.WaitFor(State(KIVO_MEDIA_PLAYER_STATE_PLAY_ENDED)));
    const std::vector<Played::Frame> frames = played_.Frames();
    ASSERT_GT(frames.size(), before + 10) << "most of the clip's 50 frames again";
    EXPECT_EQ(frames[before].colour, kRed);
    // Colour alone would accept a late start within the red second's delay, so the clock is
    // checked to be in the first second too.
    EXPECT_LT(frames[before].progress, 1000u);
    EXPECT_EQ(frames.back().colour, kBlue);
}

TEST_F(MediaDecodeTest, WavGivesItsToneAndNoFrames) {
    const std::string wav = folder_.path() + "/tone.wav";
    ASSERT_TRUE(kivo::testing::WriteToneWav(wav, 1000, 440));
    ASSERT_EQ(Load(wav), 0);
    EXPECT_NEAR(static_cast<double>(kivo_strata_media_player_get_total_duration(player_)), 1000.0,
                20.0);
    ASSERT_EQ(kivo_strata_media_player_start(player_), 0);
    ASSERT_TRUE(events_.WaitFor(State(KIVO_MEDIA_PLAYER_STATE_PLAY_ENDED)));
    // Several fields are read together under one lock. The mutex is not recursive, so FrameCount()
    // and its like must not be called from here on.
    std::lock_guard<std::mutex> lock(played_.mutex);
    EXPECT_TRUE(played_.frames.empty());
    EXPECT_EQ(played_.sample_rate, 48000);
    EXPECT_EQ(played_.channels, 1);
    // 48000 * 8 / 10 = 38400 samples, 0.8 s; a little missing sound is accepted, a mostly silent
    // play is not.
    ASSERT_GE(played_.samples.size(), 48000u * 8 / 10) << "most of the second";
    EXPECT_NEAR(kivo_strata_fake_tone_pitch(played_.samples.data(),
                                            static_cast<int>(played_.samples.size()), 48000, 1),
                440.0, 5.0);
}

// Tries files that fail for different reasons on the same player. A refused load must leave no
// duration and nothing to start, and must not spoil the player for the good clip that follows.
TEST_F(MediaDecodeTest, WhatIsNotAPlayableFileNeverPlays) {
    const std::string dir = folder_.path();
    const std::string whole = Slurp(mp4_);
    std::ofstream(dir + "/truncated.mp4", std::ios::binary) << whole.substr(0, whole.size() / 2);
    std::ofstream(dir + "/notes.mp4") << "these are notes, not a film\n";
    // A playlist that names the good clip: if playlists were followed, this one would really play,
    // so its refusal shows that the format itself is shut out.
    std::ofstream(dir + "/list.mp4") << "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\n"
                                     << mp4_ << "\n#EXT-X-ENDLIST\n";
    kivo::testing::Mp4Fixture huge;
    // A clip written by the same encoder, with an extreme width as its odd property; the small
    // height and low rate keep it cheap to make.
    huge.width = 7696;
    huge.height = 16;
    huge.fps = 2;
    huge.colours = {0xff0000};
    huge.tone_hz = 0;
    ASSERT_TRUE(kivo::testing::WriteMp4(dir + "/wide.mp4", huge));
    const struct {
        const char* name;
        bool missing;
    } cases[] = {
        {"missing.mp4", true}, {"truncated.mp4", false}, {"notes.mp4", false},
        {"list.mp4", false},   {"wide.mp4", false},
    };
    for (const auto& c : cases) {
        const int result = Load(dir + "/" + c.name);
        if (c.missing) {
            // A missing file has a fixed result, -1; for the others the test asks just for a
            // failure, so their codes can differ.
            EXPECT_EQ(result, -1) << c.name;
        } else {
            EXPECT_NE(result, 0) << c.name;
        }
        EXPECT_EQ(kivo_strata_media_player_get_total_duration(player_), 0u) << c.name;
        EXPECT_EQ(kivo_strata_media_player_start(player_), KIVO_ERROR_INVALID_PARAMETER)
            << c.name;
    }
    // A good file loads after them: the refusals were the files'.
    ASSERT_EQ(Load(mp4_), 0);
    EXPECT_EQ(played_.FrameCount(), 0u);
    EXPECT_TRUE(played_.samples.empty());
}

// Loads one clip over several routes that differ in a single point, the trusted authority, the
// protocol or the redirect's target, so each refusal can be put down to that point.
TEST_F(MediaDecodeTest, HttpsUrlPlaysOnlyWithTheTrustedAuthority) {
    kivo::testing::TempDirectory tls("strata_decode_tls");
    kivo::testing::FakeService http("http_fake", {"--tls", tls.path()});
    ASSERT_TRUE(http.running()) << http.error();
    // Base64 has no quotes or backslashes, so the clip can be pasted into the JSON text without
    // escaping.
    const std::string route = R"({"cmd":"route","path":"/clip.mp4","behaviour":{"body_b64":")" +
                              Base64(Slurp(mp4_)) + R"("}})";
    ASSERT_NE(http.Call(route), "");
    const std::string url = "https://localhost:" + std::to_string(http.port()) + "/clip.mp4";

    // The same address fails here and loads after the authority is set, which rules out the server
    // and the clip as the cause.
    EXPECT_NE(Load(url), 0) << "an unknown authority";
    TrustTestAuthority(tls.path() + "/ca.pem");
    ASSERT_EQ(Load(url), 0);
    EXPECT_NEAR(static_cast<double>(kivo_strata_media_player_get_total_duration(player_)), 2000.0,
                kFrameMs);
    ASSERT_EQ(kivo_strata_media_player_start(player_), 0);
    ASSERT_TRUE(WaitUntil([&] { return played_.FrameCount() >= 1; }));
    EXPECT_EQ(played_.Frames().front().colour, kRed);
    kivo_strata_media_player_stop(player_);

    // Plain HTTP is no protocol of the players, not even behind a redirect;
    // a redirect that stays on HTTPS is followed.
    kivo::testing::FakeService plain("http_fake");
    ASSERT_TRUE(plain.running()) << plain.error();
    ASSERT_NE(plain.Call(route), "");
    const std::string plain_url = "http://127.0.0.1:" + std::to_string(plain.port()) + "/clip.mp4";
    EXPECT_NE(Load(plain_url), 0);
    // Registers a route that answers 302 with the given target; the captured service is the TLS
    // one, so both redirects start on HTTPS.
    const auto redirect = [&](const std::string& path, const std::string& to) {
        return http.Call(R"({"cmd":"route","path":")" + path +
                         R"(","behaviour":{"status":302,"headers":{"Location":")" + to +
                         R"("}}})");
    };
    ASSERT_NE(redirect("/to-plain.mp4", plain_url), "");
    ASSERT_NE(redirect("/to-tls.mp4", url), "");
    const std::string base = "https://localhost:" + std::to_string(http.port());
    // The authority is already trusted at this point, so the refusal comes from where the redirect
    // leads.
    EXPECT_NE(Load(base + "/to-plain.mp4"), 0);
    EXPECT_EQ(Load(base + "/to-tls.mp4"), 0);
}

}  // namespace
}  // namespace strata_test
