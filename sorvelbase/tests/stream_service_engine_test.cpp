// The stream service's engine side: wiring each new engine, the channels'
// configuration on the attend result, preview, fill modes, custom frames and
// CDN addresses; against the engine stand-in.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/stream_service_fixture.h"

using namespace KIVO::STRATA;
using sorvel::services::TStreamService;
using sorvel_test::allEngineArgs;
using sorvel_test::engineArgs;
using sorvel_test::engineCalls;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;
using sorvel_test::TestFrame;

namespace {

// Calls the stream service or fires engine callbacks, then reads the fake engine's call log, where
// each call's arguments stand as a JSON array. Engines are made and destroyed within a test while
// the service lives on, so what it remembers between engines can be seen. Clearing the log between
// steps makes a count belong to one step. Engine callbacks reach the service through the event
// loop, so tests wait or drain before relying on them. The helper below builds the BGRA frames,
// with a byte length independent of the size so that it can also make frames that do not add up.
TCustomVideoFrameSharedPtr customFrame(int width, int height, int stride, uint32_t length) {
    auto frame = std::make_shared<TCustomVideoFrame>();
    frame->length = length;
    // The trailing parentheses zero the bytes. The loop then sets bytes 3, 7, 11 and so on, the
    // alpha of each pixel, so the frame is opaque black.
    frame->data.reset(new unsigned char[length]());
    for (uint32_t i = 3; i < length; i += 4)
        frame->data[i] = 255;
    frame->param.format = KivoVideoFrameFormatBGRA32;
    frame->param.width = width;
    frame->param.height = height;
    frame->param.strides[0] = stride;
    // A fixed value that can be found again in the arguments of the send call.
    frame->timestamp = 1234;
    return frame;
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class StreamEngineTest : public sorvel_test::StreamServiceTest {};

TEST_F(StreamEngineTest, EachNewEngineIsWiredAndConfiguredForCustomMedia) {
    ASSERT_NE(enableEngine(), nullptr);
    EXPECT_EQ(engineArgs("kivo_strata_enable_custom_video_render"), "[true,1,0]");
    // The whole list of calls is compared, so a further call, for instance one for the main
    // channel, would fail it too.
    EXPECT_EQ(allEngineArgs("kivo_strata_enable_custom_video_capture"),
              (std::vector<std::string>{"[true,1,1]", "[true,1,2]"}));
    EXPECT_EQ(allEngineArgs("kivo_strata_enable_custom_audio_io"),
              (std::vector<std::string>{"[true,2,1]", "[true,1,2]"}));

    // A second enable connects nothing twice.
    emit world->entrance->strataEngineEnableChanged(true);
    QSignalSpy added(service.get(), &TStreamService::streamAdded);
    world->members->addMember("o1", false, false);
    reportStreams({mainId("o1")});
    // One report, one signal: with the handler connected twice it would run twice for the same
    // report.
    EXPECT_EQ(added.count(), 1);
}

TEST_F(StreamEngineTest, PreviewIsStartedAgainOnANewEngine) {
    ASSERT_NE(enableEngine(), nullptr);
    service->startPreview();
    EXPECT_EQ(engineArgs("kivo_strata_start_preview"), "[null,0]");
    // The engine goes away without a stopPreview, so the service still wants the preview and has
    // to start it on the next engine by itself.
    destroyEngine();
    // Drops the first engine's start, so the count of 1 below belongs to the new engine alone.
    kivo_strata_fake_clear_call_log();
    ASSERT_NE(enableEngine(), nullptr);
    EXPECT_EQ(engineCalls("kivo_strata_start_preview"), 1);
    // A stopped preview stays stopped on the next engine.
    service->stopPreview();
    destroyEngine();
    kivo_strata_fake_clear_call_log();
    ASSERT_NE(enableEngine(), nullptr);
    EXPECT_EQ(engineCalls("kivo_strata_start_preview"), 0);
}

TEST_F(StreamEngineTest, StopPreviewLeavesTheEnginePreviewWhileTheCameraIsOn) {
    ASSERT_NE(enableEngine(), nullptr);
    enterRoom();
    const TMemberModelSharedPointer self = world->members->addMember("u1", true, false, true);
    service->startPreview();
    // Ends the service's preview but must not reach the engine while the local member's camera is
    // on.
    service->stopPreview();
    EXPECT_EQ(engineCalls("kivo_strata_stop_preview"), 0);
    world->members->setCamera(self, false);
    // The preview was already stopped above, so it is started again to give the second stop
    // something to end, now with the camera off.
    service->startPreview();
    service->stopPreview();
    EXPECT_EQ(engineArgs("kivo_strata_stop_preview"), "[0]");
}

TEST_F(StreamEngineTest, AttendConfiguresTheThreeChannels) {
    ASSERT_NE(enableEngine(), nullptr);
    // The two choices differ so that a mix-up of the channels shows: true becomes codec 1 on
    // channel 0, false codec 0 on channel 1.
    world->entrance->config.mainStreamCodecChoice = true;
    world->entrance->config.auxStreamCodecChoice = false;
    // From here on the log holds only what the attend result causes.
    kivo_strata_fake_clear_call_log();
    postEvent(TInRoomEvent::kAttendResult);
    const std::vector<std::string> video = allEngineArgs("kivo_strata_set_video_config");
    // Fatal, because the three entries are indexed below.
    ASSERT_EQ(video.size(), 3u);
    // The text runs from the codec to the closing bracket, so it ties the codec to the channel
    // that follows it.
    EXPECT_NE(video[0].find("\"codec_id\":1},0]"), std::string::npos) << video[0];
    EXPECT_NE(video[1].find("\"codec_id\":0},1]"), std::string::npos) << video[1];
    EXPECT_NE(video[2].find("\"codec_id\":0},2]"), std::string::npos) << video[2];
    // Audio is configured for channels 0 and 1; the third channel gets video settings only.
    EXPECT_EQ(allEngineArgs("kivo_strata_set_audio_config_by_channel"),
              (std::vector<std::string>{"[24,1,6,0]", "[24,1,6,1]"}));

    // A failed attend changes nothing.
    kivo_strata_fake_clear_call_log();
    // The last argument is an error code; with anything but success the channels keep their
    // settings.
    postEvent(TInRoomEvent::kAttendResult, TInRoomEvent::kParamWaiting, QVariant(), 1);
    EXPECT_EQ(engineCalls("kivo_strata_set_video_config"), 0);
}

TEST_F(StreamEngineTest, AuxiliaryFillModeWaitsForTheCaptureStart) {
    ASSERT_NE(enableEngine(), nullptr);
    LogCapture log;
    service->setCustomVideoCaptureFillMode(KivoPublishChannelAux, KivoViewModeAspectFill);
    EXPECT_EQ(engineCalls("kivo_strata_set_custom_video_capture_fill_mode"), 0);
    EXPECT_EQ(log.countAnywhere("capture not start, cache config"), 1);
    // The third channel does not wait for a capture start: its mode goes to the engine at once.
    service->setCustomVideoCaptureFillMode(KivoPublishChannelThird, KivoViewModeScaleToFill);
    EXPECT_EQ(engineArgs("kivo_strata_set_custom_video_capture_fill_mode"), "[2,2]");

    kivo_strata_fake_fire_custom_video_capture_start(KIVO_PUBLISH_CHANNEL_AUX);
    // The third channel's call was the first, so a count of 2 means that the kept auxiliary mode
    // has now been sent.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [] { return kivo_strata_fake_call_count("kivo_strata_set_custom_video_capture_fill_mode") == 2; }));
    EXPECT_EQ(engineArgs("kivo_strata_set_custom_video_capture_fill_mode"), "[1,1]");
    kivo_strata_fake_fire_custom_video_capture_stop(KIVO_PUBLISH_CHANNEL_AUX);
    kivo_strata_fake_fire_custom_video_capture_start(KIVO_PUBLISH_CHANNEL_AUX);
    kivo_testing::drainEvents();
    // The kept mode is used up by the first start, so stopping and starting again sends nothing.
    // There is no signal to wait for here, hence the drain.
    EXPECT_EQ(engineCalls("kivo_strata_set_custom_video_capture_fill_mode"), 2);
}

TEST_F(StreamEngineTest, CustomFramesAreShownAndSentOnlyWhileTheEngineTakesThem) {
    ASSERT_NE(enableEngine(), nullptr);
    LogCapture log;
    // Before the local member exists there is no status to show the frame on, so it is dropped
    // with a warning.
    service->sendAuxCustomVideoFrame(customFrame(8, 4, 32, 128), true);
    EXPECT_EQ(log.count(LogChannel::kWarn, "current local main is null"), 1);

    enterRoom();
    world->members->addMember("u1", false, false, true);
    const TStreamStatusSharedPointer aux = service->localAuxStreamStatus();
    ASSERT_TRUE(aux);
    QSignalSpy shown(aux.data(), &TStreamStatus::frameAvailable);
    // The flag decides about sending, not showing: with false the frame is still shown.
    service->sendAuxCustomVideoFrame(customFrame(8, 4, 32, 128), false);
    service->sendAuxCustomVideoFrame(customFrame(8, 4, 32, 128), true);  // capture not started
    // Both frames are shown, though neither is sent: one was not meant to be, the other came
    // before the capture started.
    EXPECT_EQ(shown.count(), 2);
    EXPECT_EQ(aux->currentFrame().size(), QSize(8, 4));
    EXPECT_EQ(engineCalls("kivo_strata_send_custom_video_capture_raw_data"), 0);

    kivo_strata_fake_fire_custom_video_capture_start(KIVO_PUBLISH_CHANNEL_AUX);
    // The start arrives through the event loop; without the drain the next frame would still find
    // the capture stopped.
    kivo_testing::drainEvents();
    service->sendAuxCustomVideoFrame(customFrame(8, 4, 32, 128), true);
    // Length 128 is 4 lines of 32 bytes, and 1234 is the timestamp set by customFrame; the last 1
    // is the auxiliary channel.
    EXPECT_EQ(engineArgs("kivo_strata_send_custom_video_capture_raw_data"),
              "[128,{\"format\":4,\"stride\":32,\"width\":8,\"height\":4},1234,1000,1]");
    service->sendAuxCustomVideoFrame(customFrame(8, 4, 32, 128), false);
    EXPECT_EQ(engineCalls("kivo_strata_send_custom_video_capture_raw_data"), 1);

    // Frames whose bytes do not hold their lines are dropped, not shown.
    shown.clear();
    service->sendAuxCustomVideoFrame(customFrame(8, 4, 16, 128), true);   // stride too small
    // 4 lines of 32 bytes need 128, and only 100 are there.
    service->sendAuxCustomVideoFrame(customFrame(8, 4, 32, 100), true);   // too short
    service->sendAuxCustomVideoFrame(nullptr, true);
    TCustomVideoFrameSharedPtr yuv = customFrame(8, 4, 32, 128);
    yuv->param.format = KivoVideoFrameFormatI420;
    service->sendAuxCustomVideoFrame(yuv, true);
    EXPECT_EQ(shown.count(), 0);
    EXPECT_EQ(engineCalls("kivo_strata_send_custom_video_capture_raw_data"), 1);
    // Four frames are dropped here, but only one line of this warning is logged.
    EXPECT_EQ(log.countAnywhere("Receive empty video data from strata:"), 1);

    // The record channel follows its own capture flag.
    service->sendRecordCustomVideoFrame(customFrame(8, 4, 32, 128), true);
    // The auxiliary capture is running, the record channel's is not, so the count stays at the one
    // frame sent before.
    EXPECT_EQ(engineCalls("kivo_strata_send_custom_video_capture_raw_data"), 1);
    kivo_strata_fake_fire_custom_video_capture_start(KIVO_PUBLISH_CHANNEL_THIRD);
    kivo_testing::drainEvents();
    service->sendRecordCustomVideoFrame(customFrame(8, 4, 32, 128), true);
    EXPECT_NE(engineArgs("kivo_strata_send_custom_video_capture_raw_data").find(",1000,2]"),
              std::string::npos);
    kivo_strata_fake_fire_custom_video_capture_stop(KIVO_PUBLISH_CHANNEL_THIRD);
    kivo_testing::drainEvents();
    service->sendRecordCustomVideoFrame(customFrame(8, 4, 32, 128), true);
    // One auxiliary and one record frame in all; after the stop the record channel sends no more.
    EXPECT_EQ(engineCalls("kivo_strata_send_custom_video_capture_raw_data"), 2);

    auto audio = std::make_shared<TCustomAudioFrame>();
    audio->length = 960;
    audio->data.reset(new unsigned char[960]());
    audio->param.sampleRate = 48000;
    service->sendAuxCustomAudioFrame(audio);
    // The record channel's video capture was stopped above, yet its audio still goes out: sound
    // does not depend on that flag. Two frames are sent and the null one is dropped.
    service->sendRecordCustomAudioFrame(audio);
    service->sendRecordCustomAudioFrame(nullptr);
    EXPECT_EQ(engineCalls("kivo_strata_send_custom_audio_capture_pcm_data"), 2);
}

TEST_F(StreamEngineTest, PreviewFramesAndLevelsReachTheLocalStatuses) {
    ASSERT_NE(enableEngine(), nullptr);
    enterRoom();
    world->members->addMember("u1", true, true, true);
    const TStreamStatusSharedPointer local = service->queryStreamModelWithStreamID("mac_main_u1_r1");
    const TStreamStatusSharedPointer preview = service->previewStreamStatus();
    ASSERT_TRUE(local && preview);
    QSignalSpy localFrames(local.data(), &TStreamStatus::frameAvailable);
    QSignalSpy previewFrames(preview.data(), &TStreamStatus::frameAvailable);
    TestFrame frame(16, 8, 5, 5, 5, 255);
    kivo_strata_fake_fire_custom_video_render_captured_frame_data(frame.planes, frame.lengths,
                                                                 frame.library(), KIVO_VIDEO_FLIP_MODE_NONE,
                                                                 KIVO_PUBLISH_CHANNEL_MAIN);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return localFrames.count() >= 1; }));
    // The local stream has shown the frame, while the preview status takes camera frames only
    // after startPreview.
    EXPECT_EQ(previewFrames.count(), 0);  // not previewing
    service->startPreview();
    kivo_strata_fake_fire_custom_video_render_captured_frame_data(frame.planes, frame.lengths,
                                                                 frame.library(), KIVO_VIDEO_FLIP_MODE_NONE,
                                                                 KIVO_PUBLISH_CHANNEL_MAIN);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return previewFrames.count() >= 1; }));
    EXPECT_EQ(preview->currentFrame().size(), QSize(16, 8));

    // The stream ID stays empty: a captured level is the local member's own and goes to both the
    // stream and the preview status.
    kivo_sound_level_info level{};
    level.sound_level = 12;
    kivo_strata_fake_fire_captured_sound_level_update(&level);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return preview->soundLevel() == 12; }));
    EXPECT_EQ(local->soundLevel(), 12);
}

TEST_F(StreamEngineTest, CdnRequestsLogTheirResults) {
    ASSERT_NE(enableEngine(), nullptr);
    LogCapture log;
    service->addPublishCdnUrl("rtmp://127.0.0.1/live", "mac_main_u1_r1");
    service->removePublishCdnUrl("rtmp://127.0.0.1/live", "mac_main_u1_r1");
    // The engine takes the stream ID first and the address second, the other way round from the
    // service.
    EXPECT_EQ(engineArgs("kivo_strata_add_publish_cdn_url"),
              "[\"mac_main_u1_r1\",\"rtmp://127.0.0.1/live\"]");
    // The results come back later through callbacks, so both log lines are awaited; error 0 is the
    // success code.
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        return log.countAnywhere("addPublishCdnUrl error: 0") == 1 &&
               log.countAnywhere("removePublishCdnUrl error: 0") == 1;
    }));
}

TEST_F(StreamEngineTest, MirrorAndVideoConfigReachTheEngine) {
    ASSERT_NE(enableEngine(), nullptr);
    service->setVideoMirrorMode(KivoPublishChannelMain, KivoVideoMirrorModeBothMirror);
    // The mode stands first and the channel second, the reverse of the service's call.
    EXPECT_EQ(engineArgs("kivo_strata_set_video_mirror_mode"), "[1,0]");
    KivoVideoConfig config(KivoVideoPreset720P);
    service->setVideoConfig(KivoPublishChannelAux, config);
    // Read back from the engine itself, so the values show that the configuration got there and
    // was not just kept in the service.
    const KivoVideoConfig back = KivoStrataSDK::getEngine()->getVideoConfig(KivoPublishChannelAux);
    EXPECT_EQ(back.encodeWidth, 1280);
    EXPECT_EQ(back.bitrate, 1500);
}

}  // namespace
