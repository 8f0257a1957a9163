// The bridge's report rule: every reporting call gives the API-result
// report; a failure also the debug-error report (which reaches the event
// handler) and, in the test environment, the message box in the language of
// the last setDebugVerbose; frame sends report only failures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/tests/wrapper_test_support.h"

using namespace KIVO::STRATA;
using wrapper_test::Args;
using wrapper_test::Calls;

namespace {

class DebugErrors : public IKivoEventHandler {
  public:
    void onDebugError(int code, const std::string& funcName, const std::string&) override {
        seen.add(std::to_string(code) + " " + funcName);
    }
    wrapper_test::Seen seen;
};

class BridgeTest : public wrapper_test::WrapperTest {
  protected:
    IKivoStrataEngine* start(bool isTestEnv) {
        IKivoStrataEngine* engine = createEngine(handler, isTestEnv);
        kivo_strata_fake_clear_call_log();
        return engine;
    }
    std::shared_ptr<DebugErrors> handler = std::make_shared<DebugErrors>();
};

TEST_F(BridgeTest, SuccessGivesTheApiResultReportOnly) {
    IKivoStrataEngine* engine = start(false);
    ASSERT_NE(engine, nullptr);
    engine->startPreview(nullptr, KivoPublishChannelMain);
    EXPECT_EQ(Calls("kivo_strata_trigger_on_api_called_result"), 1);
    EXPECT_EQ(Args("kivo_strata_trigger_on_api_called_result").rfind("[0,\"startPreview\",", 0), 0u)
        << Args("kivo_strata_trigger_on_api_called_result");
    EXPECT_EQ(Calls("kivo_strata_trigger_on_debug_error"), 0);
    EXPECT_EQ(Calls("kivo_strata_show_debug_message_box"), 0);
}

TEST_F(BridgeTest, FailureAlsoReachesTheDebugErrorListener) {
    IKivoStrataEngine* engine = start(false);
    ASSERT_NE(engine, nullptr);
    kivo_strata_fake_set_next_result("kivo_strata_start_preview", 1003001);
    engine->startPreview(nullptr, KivoPublishChannelAux);
    EXPECT_EQ(Args("kivo_strata_trigger_on_api_called_result").rfind("[1003001,\"startPreview\",", 0),
              0u);
    EXPECT_EQ(Args("kivo_strata_trigger_on_debug_error").rfind("[1003001,\"startPreview\",", 0), 0u);
    EXPECT_EQ(Args("kivo_strata_get_print_debug_info"), "[3,\"startPreview\",1003001]");
    EXPECT_TRUE(handler->seen.waitFor("1003001 startPreview"));
    // Outside the test environment no message box.
    EXPECT_EQ(Calls("kivo_strata_show_debug_message_box"), 0);
}

TEST_F(BridgeTest, TestEnvironmentShowsFailuresInTheChosenLanguage) {
    IKivoStrataEngine* engine = start(true);
    ASSERT_NE(engine, nullptr);
    kivo_strata_fake_set_next_result("kivo_strata_stop_playing_stream", 1004001);
    engine->stopPlayingStream("s1");
    EXPECT_EQ(Args("kivo_strata_show_debug_message_box").rfind("[0,1004001,\"stopPlayingStream\",", 0),
              0u)
        << Args("kivo_strata_show_debug_message_box");

    engine->setDebugVerbose(true, KivoLanguageChinese);
    EXPECT_EQ(Args("kivo_strata_set_debug_verbose"), "[true,1]");
    kivo_strata_fake_set_next_result("kivo_strata_mute_microphone", 1000001);
    engine->muteMicrophone(true);
    EXPECT_EQ(Args("kivo_strata_show_debug_message_box").rfind("[1,1000001,\"muteMicrophone\",", 0), 0u);
    // A success shows nothing.
    engine->muteMicrophone(false);
    EXPECT_EQ(Calls("kivo_strata_show_debug_message_box"), 2);
}

TEST_F(BridgeTest, RefusedInitInTheTestEnvironmentOpensTheMessageBox) {
    kivo_strata_fake_set_next_result("kivo_strata_engine_init", 1000002);
    EXPECT_EQ(createEngine(handler, true), nullptr);
    EXPECT_EQ(Args("kivo_strata_show_debug_message_box").rfind("[0,1000002,\"createEngine\",", 0), 0u)
        << Args("kivo_strata_show_debug_message_box");
    EXPECT_EQ(Args("kivo_strata_set_platform_language"), "[3]");

    kivo_strata_fake_clear_call_log();
    kivo_strata_fake_set_next_result("kivo_strata_engine_init", 1000002);
    EXPECT_EQ(createEngine(handler, false), nullptr);
    EXPECT_EQ(Calls("kivo_strata_show_debug_message_box"), 0);
    EXPECT_EQ(Args("kivo_strata_trigger_on_debug_error").rfind("[1000002,\"createEngine\",", 0), 0u);
}

TEST_F(BridgeTest, FrameSendsReportOnlyFailures) {
    IKivoStrataEngine* engine = start(true);
    ASSERT_NE(engine, nullptr);
    KivoCustomVideoCaptureConfig capture;
    engine->enableCustomVideoCapture(true, &capture, KivoPublishChannelAux);
    kivo_strata_fake_clear_call_log();
    std::vector<unsigned char> pixels(16 * 8 * 4, 0x80);
    KivoVideoFrameParam param;
    param.format = KivoVideoFrameFormatBGRA32;
    param.width = 16;
    param.height = 8;
    param.strides[0] = 64;
    EXPECT_EQ(engine->sendCustomVideoCaptureRawData(pixels.data(), pixels.size(), param, 1,
                                                    KivoPublishChannelAux),
              0);
    // Reference time 1 in milliseconds: scale 1000, then the channel.
    const std::string sent = Args("kivo_strata_send_custom_video_capture_raw_data");
    EXPECT_NE(sent.find(",1,1000,1]"), std::string::npos) << sent;
    EXPECT_EQ(Calls("kivo_strata_get_print_debug_info"), 0);
    EXPECT_EQ(Calls("kivo_strata_trigger_on_api_called_result"), 0);
    EXPECT_EQ(Calls("kivo_strata_trigger_on_debug_error"), 0);

    param.strides[0] = 32;  // shorter than a line
    EXPECT_EQ(engine->sendCustomVideoCaptureRawData(pixels.data(), pixels.size(), param, 2,
                                                    KivoPublishChannelAux),
              1000015);
    EXPECT_EQ(Calls("kivo_strata_trigger_on_debug_error"), 1);
    EXPECT_EQ(Calls("kivo_strata_trigger_on_api_called_result"), 0);
    EXPECT_EQ(Calls("kivo_strata_show_debug_message_box"), 0);
    EXPECT_TRUE(handler->seen.waitFor("1000015 customVideoCaptureSendRawData"));
}

// The debug report names the module of each call by its number.
TEST_F(BridgeTest, EachFailureIsReportedUnderItsModulesNumber) {
    struct Case {
        const char* fake;
        std::function<void(IKivoStrataEngine*)> call;
        const char* report;
    };
    KivoCustomVideoRenderConfig render;
    KivoCustomVideoProcessConfig process;
    const Case cases[] = {
        {"kivo_strata_login_room", [](IKivoStrataEngine* e) { e->loginRoom("r1", KivoUser{}); },
         "[2,\"loginRoom\",1002001]"},
        {"kivo_strata_start_preview",
         [](IKivoStrataEngine* e) { e->startPreview(nullptr, KivoPublishChannelMain); },
         "[3,\"startPreview\",1002001]"},
        {"kivo_strata_start_playing_stream",
         [](IKivoStrataEngine* e) { e->startPlayingStream("s1", nullptr); },
         "[4,\"startPlayingStream\",1002001]"},
        {"kivo_strata_mute_microphone", [](IKivoStrataEngine* e) { e->muteMicrophone(true); },
         "[6,\"muteMicrophone\",1002001]"},
        {"kivo_strata_enable_aec", [](IKivoStrataEngine* e) { e->enableAec(true); },
         "[7,\"enableAEC\",1002001]"},
        {"kivo_strata_start_recording_captured_data",
         [](IKivoStrataEngine* e) {
             e->startRecordingCapturedData(KivoDataRecordConfig{}, KivoPublishChannelMain);
         },
         "[10,\"startRecordingCapturedData\",1002001]"},
        {"kivo_strata_enable_custom_video_render",
         [&render](IKivoStrataEngine* e) { e->enableCustomVideoRender(true, &render); },
         "[11,\"enableCustomVideoRender\",1002001]"},
        {"kivo_strata_enable_custom_video_processing",
         [&process](IKivoStrataEngine* e) {
             e->enableCustomVideoProcessing(true, &process, KivoPublishChannelMain);
         },
         "[12,\"enableCustomVideoProcessing\",1002001]"},
    };
    IKivoStrataEngine* engine = start(false);
    ASSERT_NE(engine, nullptr);
    for (const Case& c : cases) {
        kivo_strata_fake_clear_call_log();
        kivo_strata_fake_set_next_result(c.fake, 1002001);
        c.call(engine);
        EXPECT_EQ(Args("kivo_strata_get_print_debug_info"), c.report) << c.fake;
    }
}

TEST_F(BridgeTest, PlayerCreationRefusalsCarryTheirCodes) {
    kivo_strata_fake_set_player_pool(0, 0);
    IKivoStrataEngine* engine = start(false);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->createMediaPlayer(), nullptr);
    EXPECT_EQ(Args("kivo_strata_trigger_on_api_called_result").rfind("[1008030,\"createMediaPlayer\",", 0),
              0u);
    EXPECT_EQ(engine->createAudioEffectPlayer(), nullptr);
    EXPECT_EQ(Args("kivo_strata_trigger_on_debug_error")
                  .rfind("[1014004,\"createAudioEffectPlayer\",", 0),
              0u);
}

}  // namespace
