// Device lists through the engine: the generated devices, the machine's own
// from recorded system answers with their device events, the current device
// when its entry goes, the second camera's hue, a machine device that does
// not open, and the speaker test's sound beside the program.
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <linux/videodev2.h>

#include "platform/strata_engine/tests/strata_test_support.h"

namespace strata_test {
namespace {

// One "id | name" line for each device, so a failed comparison prints both texts. With a count of
// 0 the list pointer is not touched.
std::vector<std::string> Ids(kivo_device_info* list, int count) {
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) {
        ids.push_back(std::string(list[i].device_id) + " | " + list[i].device_name);
    }
    return ids;
}

// The texts are copied into strings before the list goes back to the engine, which frees it with
// the function that belongs to video lists.
std::vector<std::string> Cameras() {
    int count = 0;
    kivo_device_info* list = kivo_strata_get_video_device_list(&count);
    std::vector<std::string> ids = Ids(list, count);
    kivo_strata_free_video_device_list(list);
    return ids;
}

// Works as Cameras does, but audio lists have their own free function and must go back through
// that one.
std::vector<std::string> AudioDevices(kivo_audio_device_type type) {
    int count = 0;
    kivo_device_info* list = kivo_strata_get_audio_device_list(type, &count);
    std::vector<std::string> ids = Ids(list, count);
    kivo_strata_free_audio_device_list(list);
    return ids;
}

// Builds the answer of one node. The memset leaves the unused bytes zero, and snprintf cuts a long
// text to its field and still ends it with a zero. The capabilities word is the same for both
// nodes of a device; device_caps is what tells one node from the other.
v4l2_capability Capability(const char* card, const char* bus, __u32 device_caps) {
    v4l2_capability capability;
    std::memset(&capability, 0, sizeof(capability));
    std::snprintf(reinterpret_cast<char*>(capability.card), sizeof(capability.card), "%s", card);
    std::snprintf(reinterpret_cast<char*>(capability.bus_info), sizeof(capability.bus_info), "%s",
                  bus);
    capability.capabilities = 0x84a00001;
    capability.device_caps = device_caps;
    return capability;
}

// Recorded answers of a machine with one webcam (its capture and metadata
// nodes) and one sound card. The nodes' paths do not exist, so choosing
// them shows what a device that does not open does.
struct RecordedMachine {
    // Both nodes give the same card and bus and differ in device_caps alone. The capture node
    // becomes a camera and the metadata node does not, so the lists gain one entry and not two.
    v4l2_capability capture = Capability("USB Camera: HD Webcam", "usb-0000:00:14.0-3", 0x04200001);
    v4l2_capability metadata = Capability("USB Camera: HD Webcam", "usb-0000:00:14.0-3", 0x04a00000);
    // The arrays stay the same and the counts choose what the machine has: 2 or 0 nodes, and 2 or
    // 1 hints. Without the card, the "null" hint is still there, which yields no device, so that
    // case also covers a record that must be skipped.
    void Install(bool with_camera, bool with_card) {
        const kivo_strata_fake_video_node nodes[] = {
            {"/nonexistent/video0", &capture},
            {"/nonexistent/video1", &metadata},
        };
        const kivo_strata_fake_pcm_hint hints[] = {
            {"null", "Discard all samples", nullptr},
            {"plughw:CARD=Recorded,DEV=0", "Recorded Card, Analog\nHardware device", nullptr},
        };
        kivo_strata_fake_set_machine_records(nodes, with_camera ? 2 : 0, hints, with_card ? 2 : 1);
        // The new records reach the lists through this scan, and the tests read the lists right
        // after it without waiting.
        kivo_strata_fake_scan_machine_devices();
    }
};

class DevicesTest : public EngineTest {
  protected:
    // The three callbacks write their lines into the same events_, so a test can compare the order
    // across cameras, microphones and speakers as well as the texts. They are registered after
    // Init and before any machine records are installed, so the devices of a first Install are
    // reported too.
    void SetUp() override {
        EngineTest::SetUp();
        Init();
        kivo_register_video_device_state_changed_callback(
            [](kivo_update_type type, kivo_device_info device, void* context) {
                static_cast<Events*>(context)->Add(std::string(type == 0 ? "add" : "remove") +
                                                   " camera " + device.device_id);
            },
            &events_);
        kivo_register_audio_device_state_changed_callback(
            [](kivo_update_type type, kivo_audio_device_type kind, kivo_device_info device,
               void* context) {
                // A card that records and plays gives two lines, one for each direction, with the
                // same device ID.
                static_cast<Events*>(context)->Add(
                    std::string(type == 0 ? "add" : "remove") +
                    (kind == KIVO_AUDIO_DEVICE_TYPE_INPUT ? " microphone " : " speaker ") +
                    device.device_id);
            },
            &events_);
        // A line reads like "error 1006101 camera": the code, then the kind of device the engine
        // names, not its ID.
        kivo_register_device_error_callback(
            [](int code, const char* name, void* context) {
                static_cast<Events*>(context)->Add("error " + std::to_string(code) + " " + name);
            },
            &events_);
    }

    RecordedMachine machine_;
};

// Follows one webcam and one card from their arrival to the card's removal, checking the lists
// first and the events afterwards.
TEST_F(DevicesTest, RecordedNodesAndHintsJoinTheListsAfterTheGeneratedOnesWithEvents) {
    EXPECT_EQ(Cameras(), (std::vector<std::string>{"camera-0 | Stand-in Camera",
                                                   "camera-1 | Stand-in Camera 2"}));
    machine_.Install(true, true);
    EXPECT_EQ(Cameras(), (std::vector<std::string>{"camera-0 | Stand-in Camera",
                                                   "camera-1 | Stand-in Camera 2",
                                                   "usb-0000:00:14.0-3 | USB Camera: HD Webcam"}));
    // The name is the first line of the hint's description: "Recorded Card, Analog\nHardware
    // device" is listed as "Recorded Card, Analog". The "null" hint is in neither audio list.
    EXPECT_EQ(AudioDevices(KIVO_AUDIO_DEVICE_TYPE_INPUT),
              (std::vector<std::string>{"microphone-0 | Stand-in Microphone",
                                        "plughw:CARD=Recorded,DEV=0 | Recorded Card, Analog"}));
    // The hint has no direction (its third field is null), so the card is an output as well as an
    // input.
    EXPECT_EQ(AudioDevices(KIVO_AUDIO_DEVICE_TYPE_OUTPUT).back(),
              "plughw:CARD=Recorded,DEV=0 | Recorded Card, Analog");
    // Waits for the last of the three expected lines, then drains, so that a surplus event would
    // also be in the comparison below.
    ASSERT_TRUE(events_.WaitFor("add camera usb-0000:00:14.0-3"));
    DrainEvents();
    EXPECT_EQ(events_.Lines(),
              (std::vector<std::string>{"add microphone plughw:CARD=Recorded,DEV=0",
                                        "add speaker plughw:CARD=Recorded,DEV=0",
                                        "add camera usb-0000:00:14.0-3"}));

    // The same answers again change nothing; the card unplugged is removed.
    events_.Clear();
    // The first call repeats the records and must add no line; the second leaves out the card
    // alone. An event caused by the repetition would show up in the exact comparison that follows.
    machine_.Install(true, true);
    machine_.Install(true, false);
    ASSERT_TRUE(events_.WaitFor("remove speaker plughw:CARD=Recorded,DEV=0"));
    DrainEvents();
    EXPECT_EQ(events_.Lines(),
              (std::vector<std::string>{"remove microphone plughw:CARD=Recorded,DEV=0",
                                        "remove speaker plughw:CARD=Recorded,DEV=0"}));
    // Two generated cameras and the webcam: removing the card does not touch the video list.
    EXPECT_EQ(Cameras().size(), 3u);
}

// Checks that a device list set by the test and the devices found by a scan survive each other's
// updates, including an ID that both of them have.
TEST_F(DevicesTest, TestControlDevicesAndMachineDevicesKeepEachOther) {
    machine_.Install(true, false);
    // The array is zeroed and the names stay empty, hence "camera-0 | " below. The third entry
    // takes the webcam's ID on purpose: it must be listed once, with the test's empty name in
    // place of the machine's.
    kivo_device_info added[3] = {};
    std::snprintf(added[0].device_id, sizeof(added[0].device_id), "camera-0");
    std::snprintf(added[1].device_id, sizeof(added[1].device_id), "camera-9");
    std::snprintf(added[2].device_id, sizeof(added[2].device_id), "usb-0000:00:14.0-3");
    kivo_strata_fake_set_devices(KIVO_STRATA_FAKE_CAMERAS, added, 3);
    ASSERT_TRUE(events_.WaitFor("add camera camera-9"));
    EXPECT_EQ(Cameras(), (std::vector<std::string>{"camera-0 | ", "camera-9 | ",
                                                   "usb-0000:00:14.0-3 | "}));
    // The machine's camera stays when the test's list no longer has it.
    kivo_strata_fake_set_devices(KIVO_STRATA_FAKE_CAMERAS, added, 2);
    // With the test's entry gone the same ID is still there, now with the name from the machine's
    // record.
    EXPECT_EQ(Cameras().back(), "usb-0000:00:14.0-3 | USB Camera: HD Webcam");
    events_.Clear();
    // A scan with unchanged records must neither announce the webcam again nor drop camera-9,
    // which no machine record knows.
    kivo_strata_fake_scan_machine_devices();
    DrainEvents();
    EXPECT_EQ(events_.Count("add camera usb-0000:00:14.0-3"), 0);
    EXPECT_EQ(events_.Count("remove camera camera-9"), 0);
}

// The hue of captured frames as the render callback saw them.
struct CapturedHue {
    // The render callback adds hues while the test's thread polls, so each access to the vector
    // takes this lock.
    std::mutex mutex;
    std::vector<int> hues;
    void Add(int hue) {
        std::lock_guard<std::mutex> lock(mutex);
        hues.push_back(hue);
    }
    size_t Count() {
        std::lock_guard<std::mutex> lock(mutex);
        return hues.size();
    }
    // Gives -1, which is no hue, as long as no frame has arrived.
    int Last() {
        std::lock_guard<std::mutex> lock(mutex);
        return hues.empty() ? -1 : hues.back();
    }
};

class CapturedFramesTest : public DevicesTest {
  protected:
    // The callback and custom rendering are set up before the preview starts, so the first frames
    // are recorded too. A failed ASSERT in SetUp makes GoogleTest skip the test's body.
    void SetUp() override {
        DevicesTest::SetUp();
        kivo_register_custom_video_render_captured_frame_data_callback(
            [](unsigned char** data, unsigned int*, kivo_video_frame_param param,
               kivo_video_flip_mode, kivo_publish_channel, void* context) {
                // Reads the picture from the first plane with that plane's stride, which may be
                // wider than the visible line.
                static_cast<CapturedHue*>(context)->Add(kivo_strata_fake_frame_hue(
                    data[0], param.width, param.height, param.strides[0]));
            },
            &hues_);
        kivo_strata_enable_custom_video_render(true, nullptr);
        ASSERT_EQ(kivo_strata_start_preview(nullptr, KIVO_PUBLISH_CHANNEL_MAIN), 0);
    }
    // The hue of a frame that came after everything before this call.
    int NextHue() {
        // Waits for two more frames than were seen, for example 7 after 5. The first new frame may
        // have been under way when the call was made; the second was begun after it and shows the
        // current device. On a timeout the EXPECT fails and the last hue is still returned.
        const size_t seen = hues_.Count();
        EXPECT_TRUE(WaitUntil([&] { return hues_.Count() > seen + 1; }));
        return hues_.Last();
    }

    CapturedHue hues_;
};

// Hues lie on a circle, so the shorter way round counts: 350 and 10 differ by 340, and min(340,
// 20) gives 20. The remainder lets callers pass sums above 360: with first = 200, the hue 20
// compared with 380 has distance 0.
int HueDistance(int a, int b) {
    const int d = std::abs(a - b) % 360;
    return std::min(d, 360 - d);
}

// Switches cameras while the preview runs, telling them apart by the hue of their frames: camera-1
// must be 180 degrees away from the first one.
TEST_F(CapturedFramesTest, TheSecondGeneratedCameraShowsTheOppositeHue) {
    const int first = NextHue();
    EXPECT_NEAR(first, kivo_strata_fake_stream_hue("preview/0"), 1);
    ASSERT_EQ(kivo_strata_use_video_device("camera-1", KIVO_PUBLISH_CHANNEL_MAIN), 0);
    EXPECT_LE(HueDistance(NextHue(), first + 180), 1);
    // The settings' "default" choice is the empty ID: the list's first.
    ASSERT_EQ(kivo_strata_use_video_device("", KIVO_PUBLISH_CHANNEL_MAIN), 0);
    EXPECT_LE(HueDistance(NextHue(), first), 1);
}

// The first camera's hue is taken before any switch, as the reference for the fallback at the end.
TEST_F(CapturedFramesTest, TheCurrentCameraUnpluggedFallsBackToTheFirstThatRemains) {
    const int first = NextHue();
    // With the preview stopped, choosing the webcam does not open its nonexistent node. That keeps
    // the device error out of this test, which the last line confirms.
    ASSERT_EQ(kivo_strata_stop_preview(KIVO_PUBLISH_CHANNEL_MAIN), 0);
    machine_.Install(true, false);
    // camera-1 is chosen in between so that the two possible fallbacks look different: the
    // previous choice would show the opposite hue, the list's first shows the original one.
    ASSERT_EQ(kivo_strata_use_video_device("camera-1", KIVO_PUBLISH_CHANNEL_MAIN), 0);
    ASSERT_EQ(kivo_strata_use_video_device("usb-0000:00:14.0-3", KIVO_PUBLISH_CHANNEL_MAIN), 0);
    machine_.Install(false, false);
    ASSERT_TRUE(events_.WaitFor("remove camera usb-0000:00:14.0-3"));
    // An ID that has left the list is refused like an unknown one, and the preview below still
    // starts with the fallback.
    EXPECT_EQ(kivo_strata_use_video_device("usb-0000:00:14.0-3", KIVO_PUBLISH_CHANNEL_MAIN),
              KIVO_ERROR_INVALID_PARAMETER);
    // Not the camera chosen before it: the list's first.
    ASSERT_EQ(kivo_strata_start_preview(nullptr, KIVO_PUBLISH_CHANNEL_MAIN), 0);
    EXPECT_LE(HueDistance(NextHue(), first), 1);
    EXPECT_EQ(events_.Count("error 1006101 camera"), 0);
}

// Here the preview keeps running, so choosing the webcam makes the engine try to open its node at
// once.
TEST_F(CapturedFramesTest, AMachineCameraThatDoesNotOpenGivesTheDeviceErrorThenTheFirstGenerated) {
    const int pattern = NextHue();
    machine_.Install(true, false);
    // Makes the previous camera differ from the first, so the hue shows which of them the engine
    // falls back to.
    ASSERT_EQ(kivo_strata_use_video_device("camera-1", KIVO_PUBLISH_CHANNEL_MAIN), 0);
    ASSERT_EQ(kivo_strata_use_video_device("usb-0000:00:14.0-3", KIVO_PUBLISH_CHANNEL_MAIN), 0);
    ASSERT_TRUE(events_.WaitFor("error 1006101 camera"));
    // Frames go on, the first generated camera's, and the error is not repeated.
    EXPECT_LE(HueDistance(NextHue(), pattern), 1);
    // Two further frames give a repeated attempt time to report itself before the counts are
    // checked.
    NextHue();
    EXPECT_EQ(events_.Count("error 1006101 camera"), 1);
    // The log names the capture node once, so the engine did not go on trying to open it with each
    // frame.
    EXPECT_EQ(kivo_strata_fake_log_count("/nonexistent/video0 does not open"), 1);
}

TEST_F(DevicesTest, AMachineMicrophoneOrSpeakerThatDoesNotOpenGivesWayToTheGeneratedOne) {
#if defined(__SANITIZE_THREAD__)
    // The microphone's and the speaker's threads open ALSA at once; the
    // uninstrumented libasound's own locks abort under the thread sanitizer.
    GTEST_SKIP() << "opens ALSA devices, which the thread sanitizer cannot follow";
#endif
    // Shared between the audio callback and the polling test, hence the mutex. The callback works
    // out the pitch before it takes the lock, so the lock is held just for the assignment.
    struct Pitch {
        std::mutex mutex;
        double last = 0;
    } pitch;
    kivo_register_captured_audio_data_callback(
        [](const unsigned char* data, unsigned int length, kivo_audio_frame_param param,
           void* context) {
            auto* seen = static_cast<Pitch*>(context);
            // The length is in bytes and a sample has 16 bits, so length / 2 is the number of
            // samples; with the one channel requested below that is also the number of frames.
            const double hz = kivo_strata_fake_tone_pitch(
                reinterpret_cast<const short*>(data), static_cast<int>(length / 2),
                param.sample_rate, param.channel);
            std::lock_guard<std::mutex> lock(seen->mutex);
            seen->last = hz;
        },
        &pitch);
    // Asks for captured blocks at 48000 Hz in mono, before the card's microphone is chosen.
    ASSERT_EQ(kivo_strata_enable_audio_data_callback(true, KIVO_AUDIO_DATA_CALLBACK_BIT_CAPTURED,
                                                     kivo_audio_frame_param{48000, 1}),
              0);
    machine_.Install(false, true);
    ASSERT_EQ(kivo_strata_use_audio_device(KIVO_AUDIO_DEVICE_TYPE_INPUT,
                                           "plughw:CARD=Recorded,DEV=0"),
              0);
    ASSERT_EQ(kivo_strata_use_audio_device(KIVO_AUDIO_DEVICE_TYPE_OUTPUT,
                                           "plughw:CARD=Recorded,DEV=0"),
              0);
    // The two devices fail independently, so both errors are awaited and no order between them is
    // assumed.
    ASSERT_TRUE(events_.WaitFor("error 1006101 microphone"));
    ASSERT_TRUE(events_.WaitFor("error 1006101 speaker"));
    // The microphone's blocks are the stand-in's tone again.
    const double tone = kivo_strata_fake_stream_pitch("microphone");
    // Polls until the latest block is within 5 Hz of the generated tone, since blocks from around
    // the switch may still measure differently.
    EXPECT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> lock(pitch.mutex);
        return std::abs(pitch.last - tone) < 5;
    }));
    // The default names the generated microphone, although the card's was the one chosen above.
    EXPECT_STREQ(kivo_strata_get_default_audio_device_id(KIVO_AUDIO_DEVICE_TYPE_INPUT),
                 "microphone-0");
    DrainEvents();
    EXPECT_EQ(events_.Count("error 1006101 microphone"), 1);
    EXPECT_EQ(events_.Count("error 1006101 speaker"), 1);
}

// The folder of this test program.
std::string ProgramFolder() {
    // readlink writes no closing zero, so its return value sets the string's length. If it fails,
    // the program path is empty, rfind finds nothing and the folder comes out empty as well.
    char path[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    std::string program(path, length > 0 ? static_cast<size_t>(length) : 0);
    return program.substr(0, program.rfind('/'));
}

// Reads a little-endian number of up to 4 bytes, starting with the highest one: 80 BB 00 00 gives
// 0xBB80, which is 48000. The cast to unsigned char keeps bytes from 0x80 up from being
// sign-extended. The caller must make sure that at + size is within the string.
uint32_t Le(const std::string& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// Checks the sound file byte by byte at the fixed offsets of a plain 44-byte WAV header, then
// measures the samples themselves.
TEST(SpeakerTestSoundTest, OneSecondOf440HzSixteenBitMonoAt48kHzBesideTheProgram) {
    std::ifstream file(ProgramFolder() + "/speaker_test.wav", std::ios::binary);
    ASSERT_TRUE(file.good());
    const std::string wav((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // 48000 samples of 2 bytes make 96000, after a header of 44. This has to be an ASSERT: the
    // reads below use fixed offsets and would pass the end of a shorter file.
    ASSERT_EQ(wav.size(), 44u + 96000u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes, so it is 96036 in a file of 96044.
    EXPECT_EQ(Le(wav, 4, 4), wav.size() - 8);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le(wav, 16, 4), 16u);     // format chunk
    EXPECT_EQ(Le(wav, 20, 2), 1u);      // PCM
    EXPECT_EQ(Le(wav, 22, 2), 1u);      // mono
    EXPECT_EQ(Le(wav, 24, 4), 48000u);  // rate
    EXPECT_EQ(Le(wav, 28, 4), 96000u);  // bytes a second
    EXPECT_EQ(Le(wav, 32, 2), 2u);      // bytes a frame
    EXPECT_EQ(Le(wav, 34, 2), 16u);     // bits
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(Le(wav, 40, 4), 96000u);
    std::vector<short> samples(48000);
    // Copied into real shorts instead of casting the string's bytes, which need not be aligned for
    // them. The file's little-endian samples are taken as they are, which fits a little-endian
    // machine.
    std::memcpy(samples.data(), wav.data() + 44, 96000);
    EXPECT_NEAR(kivo_strata_fake_tone_pitch(samples.data(), 48000, 48000, 1), 440.0, 1.0);
    // Audible, and the same loudness to the end.
    EXPECT_GT(kivo_strata_fake_sound_level(samples.data(), 4800), 20.0f);
    // Compares the first tenth of a second with the last: 4800 samples from 0 and 4800 from 43200,
    // ending at 48000. A fade-out or a silent tail would fail here.
    EXPECT_NEAR(kivo_strata_fake_sound_level(samples.data() + 43200, 4800),
                kivo_strata_fake_sound_level(samples.data(), 4800), 1.0f);
}

}  // namespace
}  // namespace strata_test
