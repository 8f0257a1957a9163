// Record conversion: texts into the library's fixed fields (always
// terminated, cut at a character boundary), rectangles, flags, the
// configuration records, and the engine operations that build records
// (mixer task, recording path, watermark).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/kivo_strata_convert.h"
#include "engine/tests/wrapper_test_support.h"

using namespace KIVO::STRATA;
using wrapper_test::Args;
using wrapper_test::Calls;

namespace {

// Bytes of `field` from `from` on are all zero.
template <size_t N>
bool ZeroFrom(const char (&field)[N], size_t from) {
    for (size_t i = from; i < N; ++i) {
        if (field[i] != '\0')
            return false;
    }
    return true;
}

TEST(ConvertTextTest, UserFieldsAreZeroPaddedAndAlwaysTerminated) {
    const kivo_user shortUser = KivoStrataConvert::O2IUser(KivoUser("0123456789", "ann"));
    EXPECT_EQ(std::memcmp(shortUser.user_id, "0123456789", 10), 0);
    EXPECT_TRUE(ZeroFrom(shortUser.user_id, 10));
    EXPECT_TRUE(ZeroFrom(shortUser.user_name, 3));

    // A text of the field's width keeps the terminating zero: one byte less.
    const std::string id64(64, 'x');
    const kivo_user full = KivoStrataConvert::O2IUser(KivoUser(id64, std::string(300, 'n')));
    EXPECT_EQ(std::string(full.user_id), std::string(63, 'x'));
    EXPECT_EQ(full.user_id[63], '\0');
    EXPECT_EQ(std::string(full.user_name).size(), 255u);
    EXPECT_EQ(KivoStrataConvert::I2OUser(full).userID, std::string(63, 'x'));
}

TEST(ConvertTextTest, CutNeverSplitsACharacter) {
    // 'a' then two-byte characters: the 255-byte limit falls inside one.
    std::string name = "a";
    for (int i = 0; i < 200; ++i)
        name += "\xC3\xA9";
    const kivo_user user = KivoStrataConvert::O2IUser(KivoUser("u", name));
    const std::string kept(user.user_name);
    EXPECT_EQ(kept.size(), 255u);  // 'a' and 127 whole characters
    EXPECT_EQ(kept, name.substr(0, 255));
    EXPECT_NE(static_cast<unsigned char>(kept.back()), 0xC3);

    // Bytes that are all continuations have no boundary: nothing is kept.
    const kivo_user broken = KivoStrataConvert::O2IUser(KivoUser(std::string(100, '\x80'), ""));
    EXPECT_EQ(broken.user_id[0], '\0');

    // Three-byte characters: 63 is a boundary only after 21 of them.
    std::string id;
    for (int i = 0; i < 30; ++i)
        id += "\xE2\x82\xAC";
    const kivo_user euro = KivoStrataConvert::O2IUser(KivoUser(id, ""));
    EXPECT_EQ(std::string(euro.user_id), id.substr(0, 63));
}

TEST(ConvertTextTest, LibraryTextsStopAtTheirZeroOrTheFieldEnd) {
    kivo_stream stream;
    std::memset(&stream, 'z', sizeof(stream));  // no zero byte anywhere
    std::memcpy(stream.stream_id, "s1\0junk", 7);
    const KivoStream out = KivoStrataConvert::I2OStream(stream);
    EXPECT_EQ(out.streamID, "s1");
    EXPECT_EQ(out.user.userID, std::string(64, 'z'));
    EXPECT_EQ(out.extraInfo, std::string(1024, 'z'));
    EXPECT_EQ(text::fromLibrary(nullptr), "");
}

TEST(ConvertRecordTest, WatermarkLayoutBecomesEdges) {
    KivoWatermark watermark;
    watermark.imageURL = "file:///w.png";
    watermark.layout = {10, 20, 100, 50};
    const kivo_watermark out = KivoStrataConvert::O2IWatermark(watermark);
    EXPECT_EQ(out.left, 10);
    EXPECT_EQ(out.top, 20);
    EXPECT_EQ(out.right, 110);
    EXPECT_EQ(out.bottom, 70);
    EXPECT_STREQ(out.image_url, "file:///w.png");

    KivoMixerInput input;
    input.streamID = "s";
    input.layout = {5, 6, 7, 8};
    input.isAudioFocus = true;
    const kivo_mixer_input mixer = KivoStrataConvert::O2IMixerInput(input);
    EXPECT_EQ(mixer.right, 12);
    EXPECT_EQ(mixer.bottom, 14);
    EXPECT_EQ(mixer.is_audio_focus, 1);
}

TEST(ConvertRecordTest, OnlyTheLowestBitOfALibraryFlagCounts) {
    struct Case {
        unsigned char byte;
        bool expected;
    };
    for (const Case& c : {Case{3, true}, Case{2, false}, Case{1, true}, Case{0, false}}) {
        kivo_publish_stream_quality publish{};
        publish.is_hardware_encode = c.byte;
        kivo_play_stream_quality play{};
        play.is_hardware_decode = c.byte;
        EXPECT_EQ(KivoStrataConvert::I2OPushlishQuality(publish).isHardwareEncode, c.expected)
            << int(c.byte);
        EXPECT_EQ(KivoStrataConvert::I2OPlayQuality(play).isHardwareDecode, c.expected);
    }
}

TEST(ConvertRecordTest, QualityFieldsKeepTheirPlaces) {
    kivo_publish_stream_quality publish{};
    publish.video_send_fps = 15;
    publish.video_kbps = 600;
    publish.audio_send_fps = 50;
    publish.audio_kbps = 24;
    publish.rtt = 7;
    publish.packet_lost_rate = 0.97;
    publish.level = 2;
    const KivoPublishStreamQuality p = KivoStrataConvert::I2OPushlishQuality(publish);
    EXPECT_EQ(p.videoSendFPS, 15);
    EXPECT_EQ(p.videoKBPS, 600);
    EXPECT_EQ(p.audioSendFPS, 50);
    EXPECT_EQ(p.audioKBPS, 24);
    EXPECT_EQ(p.rtt, 7);
    EXPECT_DOUBLE_EQ(p.packetLostRate, 0.97);
    EXPECT_EQ(p.level, 2);

    kivo_play_stream_quality play{};
    play.video_recv_fps = 14;
    play.audio_recv_fps = 49;
    play.peer_to_peer_delay = 30;
    play.delay = 80;
    play.level = 1;
    const KivoPlayStreamQuality q = KivoStrataConvert::I2OPlayQuality(play);
    EXPECT_EQ(q.videoRecvFPS, 14);
    EXPECT_EQ(q.audioRecvFPS, 49);
    EXPECT_EQ(q.peerToPeerDelay, 30);
    EXPECT_EQ(q.delay, 80);
    EXPECT_EQ(q.level, 1);
}

TEST(ConvertRecordTest, VideoConfigFromTheLibraryKeepsEveryValue) {
    const kivo_video_config library{1280, 720, 640, 360, 30, 1000, 1};
    const KivoVideoConfig out = KivoStrataConvert::I2OVideoConfig(library);
    EXPECT_EQ(out.captureWidth, 1280);
    EXPECT_EQ(out.captureHeight, 720);
    EXPECT_EQ(out.encodeWidth, 640);
    EXPECT_EQ(out.encodeHeight, 360);
    EXPECT_EQ(out.fps, 30);
    EXPECT_EQ(out.bitrate, 1000);
    EXPECT_EQ(out.codecID, 1);
    const kivo_video_config back = KivoStrataConvert::O2IVideoConfig(out);
    EXPECT_EQ(std::memcmp(&back, &library, sizeof(back)), 0);

    KivoVideoEncodedFrameParam encoded;
    encoded.isKeyFrame = true;
    EXPECT_EQ(KivoStrataConvert::O2IVideoEncodedFrameParam(encoded).is_key_frame, 1);

    const KivoAudioConfig audio = KivoStrataConvert::I2OAudioConfig(kivo_audio_config{24, 1, 6});
    EXPECT_EQ(audio.bitrate, 24);
    EXPECT_EQ(audio.channel, 1);
    EXPECT_EQ(audio.codecID, 6);
}

TEST(ConvertRecordTest, CdnAddressAndFrameLayoutKeepEveryValue) {
    KivoCDNConfig cdn;
    cdn.url = "rtmp://cdn.local/live/s1";
    cdn.authParam = "k=1";
    const kivo_cdn_config library = KivoStrataConvert::O2ICDNConfig(cdn);
    EXPECT_STREQ(library.url, "rtmp://cdn.local/live/s1");
    EXPECT_STREQ(library.auth_param, "k=1");

    kivo_video_frame_param frame{};
    frame.format = static_cast<kivo_video_frame_format>(1);
    const int strides[4] = {640, 320, 320, 8};
    std::memcpy(frame.strides, strides, sizeof(strides));
    frame.width = 640;
    frame.height = 360;
    frame.rotation = 90;
    const KivoVideoFrameParam out = KivoStrataConvert::I2OVideoFrameParam(frame);
    EXPECT_EQ(static_cast<int>(out.format), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out.strides[i], strides[i]) << i;
    EXPECT_EQ(out.width, 640);
    EXPECT_EQ(out.height, 360);
    EXPECT_EQ(out.rotation, 90);
}

// Each view mode reaches the library as its own mode; a frame record is no
// key frame until the caller says so.
TEST(ConvertRecordTest, ViewModesAndFrameDefaultsReachTheLibraryAsTheyAre) {
    const struct {
        KivoViewMode mode;
        kivo_view_mode library;
    } modes[] = {{KivoViewModeAspectFit, KIVO_VIEW_MODE_ASPECT_FIT},
                 {KivoViewModeAspectFill, KIVO_VIEW_MODE_ASPECT_FILL},
                 {KivoViewModeScaleToFill, KIVO_VIEW_MODE_SCALE_TO_FILL}};
    for (const auto& m : modes) {
        KivoCanvas canvas;
        canvas.viewMode = m.mode;
        EXPECT_EQ(KivoStrataConvert::O2ICanvas(canvas).view_mode, m.library) << int(m.mode);
    }
    EXPECT_EQ(KivoStrataConvert::O2ICanvas(KivoCanvas()).view_mode, KIVO_VIEW_MODE_ASPECT_FIT);
    EXPECT_EQ(KivoStrataConvert::O2IVideoEncodedFrameParam(KivoVideoEncodedFrameParam()).is_key_frame, 0);
}

TEST(ConvertRecordTest, PresetsFillTheConfigurations) {
    struct Case {
        KivoVideoPreset preset;
        int width, height, bitrate;
    };
    for (const Case& c : {Case{KivoVideoPreset180P, 320, 180, 300}, Case{KivoVideoPreset270P, 480, 270, 400},
                          Case{KivoVideoPreset360P, 640, 360, 600}, Case{KivoVideoPreset540P, 960, 540, 1200},
                          Case{KivoVideoPreset720P, 1280, 720, 1500},
                          Case{KivoVideoPreset1080P, 1920, 1080, 3000}}) {
        const KivoVideoConfig config(c.preset);
        EXPECT_EQ(config.captureWidth, c.width);
        EXPECT_EQ(config.encodeHeight, c.height);
        EXPECT_EQ(config.bitrate, c.bitrate);
        EXPECT_EQ(config.fps, 15);
        EXPECT_EQ(config.codecID, 0);
    }
    const KivoVideoConfig unknown(static_cast<KivoVideoPreset>(9));
    EXPECT_EQ(unknown.captureWidth, 0);
    const KivoAudioConfig stereo(KivoAudioPresetStandardQualityStereo);
    EXPECT_EQ(stereo.bitrate, 56);
    EXPECT_EQ(stereo.channel, 2);
    EXPECT_EQ(KivoAudioFrameParam().channel, 1);
}

TEST(ConvertRecordTest, AdvancedMixerTextJoinsEntries) {
    EXPECT_EQ(KivoStrataEngineImp::advancedConfigText({}), "");
    EXPECT_EQ(KivoStrataEngineImp::advancedConfigText({{"a", "1"}}), "a=1");
    const std::string two = KivoStrataEngineImp::advancedConfigText({{"a", "1"}, {"b", "2"}});
    EXPECT_TRUE(two == "a=1;b=2" || two == "b=2;a=1") << two;
}

class ConvertEngineTest : public wrapper_test::WrapperTest {};

TEST_F(ConvertEngineTest, MixerTaskCarriesItsTextsAndNoWatermark) {
    IKivoStrataEngine* engine = createEngine();
    ASSERT_NE(engine, nullptr);
    KivoMixerTask task;
    task.taskID = "task-1";
    task.backgroundImageURL = std::string(1500, 'b');
    task.advancedConfig = {{"a", "1"}};
    engine->startMixerTask(task, nullptr);
    const std::string args = Args("kivo_strata_start_mixer_task");
    EXPECT_NE(args.find("\"task_id\":\"task-1\""), std::string::npos) << args;
    EXPECT_NE(args.find("\"input_list_count\":0"), std::string::npos);
    EXPECT_NE(args.find("\"watermark\":null"), std::string::npos);
    EXPECT_NE(args.find("\"advanced_config\":\"a=1\""), std::string::npos);
    EXPECT_NE(args.find("\"background_image_url\":\"" + std::string(1023, 'b') + "\""),
              std::string::npos);

    KivoWatermark watermark;
    task.watermark = &watermark;
    task.advancedConfig.clear();
    engine->stopMixerTask(task, nullptr);
    const std::string stop = Args("kivo_strata_stop_mixer_task");
    EXPECT_NE(stop.find("\"watermark\":true"), std::string::npos) << stop;
    EXPECT_NE(stop.find("\"advanced_config\":\"\""), std::string::npos);
}

TEST_F(ConvertEngineTest, ARecordingPathTooLongForItsFieldIsRefused) {
    IKivoStrataEngine* engine = createEngine();
    ASSERT_NE(engine, nullptr);
    KivoDataRecordConfig config;
    config.filePath = "/tmp/" + std::string(595, 'p');  // 600 bytes
    EXPECT_EQ(engine->startRecordingCapturedData(config, KivoPublishChannelMain),
              kWrapperErrorInvalidParameter);
    EXPECT_EQ(Calls("kivo_strata_start_recording_captured_data"), 0);
    EXPECT_NE(Args("kivo_strata_trigger_on_debug_error")
                  .find("\"startRecordingCapturedData\""),
              std::string::npos);

    config.filePath = std::string(512, 'p');  // no room left for the terminating zero
    EXPECT_EQ(engine->startRecordingCapturedData(config, KivoPublishChannelMain),
              kWrapperErrorInvalidParameter);
    config.filePath = std::string(511, 'p');
    EXPECT_EQ(engine->startRecordingCapturedData(config, KivoPublishChannelMain), 0);
    EXPECT_EQ(Calls("kivo_strata_start_recording_captured_data"), 1);
    EXPECT_NE(Args("kivo_strata_start_recording_captured_data").find(std::string(511, 'p')),
              std::string::npos);
}

TEST_F(ConvertEngineTest, DeviceListsAreConvertedAndAlwaysFreed) {
    IKivoStrataEngine* engine = createEngine();
    ASSERT_NE(engine, nullptr);
    kivo_strata_fake_set_devices(KIVO_STRATA_FAKE_MICROPHONES, nullptr, 0);
    EXPECT_TRUE(engine->getAudioDeviceList(KivoAudioDeviceTypeInput).empty());
    kivo_device_info cameras[2] = {};
    snprintf(cameras[0].device_id, 512, "c0");
    snprintf(cameras[1].device_id, 512, "c1");
    snprintf(cameras[1].device_name, 512, "Second");
    kivo_strata_fake_set_devices(KIVO_STRATA_FAKE_CAMERAS, cameras, 2);
    const std::vector<KivoDeviceInfo> list = engine->getVideoDeviceList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].deviceID, "c1");
    EXPECT_EQ(list[1].deviceName, "Second");
    EXPECT_EQ(kivo_strata_fake_unfreed_device_lists(), 0);
}

TEST_F(ConvertEngineTest, NullRecordsStayNull) {
    IKivoStrataEngine* engine = createEngine();
    ASSERT_NE(engine, nullptr);
    engine->setPublishWatermark(nullptr, true, KivoPublishChannelMain);
    EXPECT_NE(Args("kivo_strata_set_publish_watermark").find("[null"), std::string::npos)
        << Args("kivo_strata_set_publish_watermark");
    KivoPlayerConfig config;
    config.videoLayer = KivoPlayerVideoLayerBase;
    engine->startPlayingStreamWithConfig("s1", nullptr, config);
    const std::string play = Args("kivo_strata_start_playing_stream_with_config");
    EXPECT_EQ(play.rfind("[\"s1\",null,", 0), 0u) << play;
    EXPECT_NE(play.find("\"cdn_config\":null"), std::string::npos) << play;
    EXPECT_NE(play.find("\"video_layer\":1"), std::string::npos) << play;
}

}  // namespace
