// The server recording in its world (support/server_record_world.h): the
// real record service and gateway libraries with the room fake behind
// "/record", the real stream and audio-capture services on the engine
// stand-in, doubles of the screen capture and the screen share.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QSignalSpy>
#include <QThread>

#include "managers/in_room/logic/record/server/t_cdn_record_mgr.h"
#include "support/log_capture.h"
#include "support/qt_print.h"
#include "support/server_record_world.h"

using namespace KIVO::STRATA;
using sorvel::inroom::mgr::TCdnRecordMgr;
using sorvel_test::engineArgs;
using sorvel_test::engineCalls;

namespace {

// Drives one TCdnRecordMgr through startRecord and stopRecord and reads the outcome from its
// state, the engine's call log, the capture double's call list and the requests that reached the
// room fake. A room left as SetUp makes it takes the direct path, where startRecord is already
// recording when it returns. After largeClass(1) the manager stays in starting until the server's
// reply is handled, then records and publishes after the publish delay. Replies, timers and
// worker-thread signals arrive later, so tests wait for what must happen and spin for a while
// before checking that something did not.
class ServerRecordTest : public sorvel_test::ServerRecordWorld {
  protected:
    void SetUp() override {
        sorvel_test::ServerRecordWorld::SetUp();
        manager = std::make_unique<TCdnRecordMgr>();
        manager->setPublishDelay(100);
    }
    // The manager goes first because it still works with the world's capture, share and services,
    // which the base TearDown takes down.
    void TearDown() override {
        manager.reset();
        sorvel_test::ServerRecordWorld::TearDown();
    }

    // Returns false when the wait of 20000 runs out, so callers wrap it in ASSERT_TRUE. It
    // compares for equality, so use it for a state the manager settles in, not one it only passes
    // through.
    bool reachesState(ITRecordMgr::RecordState state) {
        return kivo_testing::waitUntil([&] { return manager->state() == state; }, 20000);
    }

    std::unique_ptr<TCdnRecordMgr> manager;
};

// The server is asked only when both conditions hold: changing just the type, or just the play
// mode from 1 to 2, gives the direct path. One manager serves all the cases, so each pass has to
// end idle or the next start would be refused.
TEST_F(ServerRecordTest, OnlyALargeClassOfAnotherPlayModeAsksTheServer) {
    struct Case {
        int type;
        int playMode;
        bool asks;
    };
    for (const Case& c : {Case{RoomConfig::kConferenceTypeMeeting, 1, false},
                          Case{RoomConfig::kConferenceTypeLarge, 2, false},
                          Case{RoomConfig::kConferenceTypeLarge, 1, true}}) {
        // Labels a failure with type times ten plus play mode, so the last digit is the play mode.
        SCOPED_TRACE(c.type * 10 + c.playMode);
        // The request, engine and capture records outlive a pass. They are cleared here so that
        // the exact counts below belong to this case alone.
        ASSERT_TRUE(env().fake().Reset());
        world->entrance->config.conferenceType = c.type;
        world->entrance->config.streamPlayMode = c.playMode;
        kivo_strata_fake_clear_call_log();
        capture.calls.clear();
        manager->startRecord(&window);
        if (c.asks) {
            EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateStarting);
            // Nothing may be published before the server has accepted the start.
            EXPECT_EQ(engineCalls(kPublish), 0);
            ASSERT_TRUE(startRequests(1));
            EXPECT_EQ(env().fake().SentTo(kStart).size(), 1u);
            // Raw gives the field as it stands in the JSON, so the expected stream name carries
            // its quotes.
            EXPECT_EQ(env().fake().LastTo(kStart).Raw("streams"),
                      std::string("\"") + kRecordStream + "\"");
            ASSERT_TRUE(reachesState(ITRecordMgr::kRecordStateRecording));
        } else {
            EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateRecording);
            // Read without waiting: the direct path publishes inside startRecord, and the publish
            // delay plays no part.
            EXPECT_EQ(engineArgs(kPublish), std::string("[\"") + kRecordStream + "\",2]");
        }
        ASSERT_TRUE(publishing());
        // Published once, relayed only on the direct path.
        kivo_testing::spinFor(300);
        // The spin of 300 outlasts the publish delay of 100, so a second publish from a late timer
        // would be counted here.
        EXPECT_EQ(engineCalls(kPublish), 1);
        EXPECT_EQ(capture.calls.filter("start:").size(), 1);
        EXPECT_EQ(engineCalls("kivo_strata_add_publish_cdn_url"), c.asks ? 0 : 1);
        manager->stopRecord();
        EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateIdle);
        if (c.asks) {
            ASSERT_TRUE(stopRequests(1));
            EXPECT_EQ(env().fake().LastTo(kStop).Raw("streams"),
                      std::string("\"") + kRecordStream + "\"");
        }
        kivo_testing::spinFor(100);
        // After the stop no further start has gone out on the server path, and the direct path has
        // sent nothing to "/record" at all.
        EXPECT_TRUE(env().fake().SentTo(c.asks ? kStart : "/record").size() == (c.asks ? 1u : 0u));
    }
}

TEST_F(ServerRecordTest, TheRecordChannelTakesTheWindowsPlan) {
    manager->startRecord(&window);
    // 1440x900 at ratio 1 maps to 1920x1080, which the room's limit keeps.
    const KivoVideoConfig config = KivoStrataSDK::getEngine()->getVideoConfig(KivoPublishChannelThird);
    EXPECT_EQ(config.captureWidth, 1920);
    EXPECT_EQ(config.encodeHeight, 1080);
    EXPECT_EQ(config.bitrate, 2000);
    EXPECT_EQ(config.fps, 10);  // the room's maximum
    const QString id = QString::number(window.winId());
    // The list is compared in order: window, black bar, rate and ready flag are all set before the
    // capture starts. The capture is asked for 13 while the channel encodes at 10, so the two
    // rates are separate values.
    EXPECT_EQ(capture.calls, QStringList({"window:" + id, "blackBar:1", "fps:13", "ready:1",
                                          "start:13"}));
    capture.calls.clear();
    manager->stopRecord();
    // Stopping runs the other way round: the ready flag is dropped before the capture stops.
    EXPECT_EQ(capture.calls, QStringList({"ready:0", "stop"}));
}

TEST_F(ServerRecordTest, TheDirectPathRelaysAndALostStreamMarksARestart) {
    // The spy has to exist before the start, because both state changes are emitted inside
    // startRecord.
    QSignalSpy states(manager.get(), &TCdnRecordMgr::recordStateChanged);
    manager->startRecord(&window);
    EXPECT_EQ(states.count(), 2);  // starting, then recording
    ASSERT_TRUE(publishing());
    const std::string url = (TCdnRecordMgr::rtmpPublishBase() + kRecordStream).toStdString();
    EXPECT_EQ(url, "rtmp://push.halla.kivo.local/halla/mac_record_u1_r1");
    // The relay is waited for, as it is not added within startRecord but follows once the stream
    // is publishing.
    ASSERT_TRUE(kivo_testing::waitUntil([] { return engineCalls("kivo_strata_add_publish_cdn_url") == 1; }));
    EXPECT_EQ(engineArgs("kivo_strata_add_publish_cdn_url"),
              std::string("[\"") + kRecordStream + "\",\"" + url + "\"]");
    EXPECT_FALSE(manager->isNeedRestartRecord());

    // Another channel changes nothing.
    kivo_strata_fake_fire_publisher_state_update("mac_main_u1_r1", KIVO_PUBLISHER_STATE_NO_PUBLISH, 0, "");
    // The error code is 0, yet losing the stream still ends the recording: the manager goes idle,
    // sets the restart mark, removes the relay and stops the capture.
    kivo_strata_fake_fire_publisher_state_update(kRecordStream, KIVO_PUBLISHER_STATE_NO_PUBLISH, 0, "");
    ASSERT_TRUE(reachesState(ITRecordMgr::kRecordStateIdle));
    EXPECT_TRUE(manager->isNeedRestartRecord());
    // The relay is removed with the same stream and URL pair it was added with.
    EXPECT_EQ(engineArgs("kivo_strata_remove_publish_cdn_url"),
              std::string("[\"") + kRecordStream + "\",\"" + url + "\"]");
    EXPECT_TRUE(capture.calls.endsWith("stop"));

    // Any later report of the record channel clears the mark.
    kivo_strata_fake_fire_publisher_state_update(kRecordStream, KIVO_PUBLISHER_STATE_PUBLISH_REQUESTING, 0, "");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !manager->isNeedRestartRecord(); }));
}

TEST_F(ServerRecordTest, ARefusedStartTellsTheUser) {
    largeClass(1);
    // Scripted before the start so that the reply is in place when the request arrives. A code
    // other than 0 is a refusal.
    ASSERT_TRUE(env().fake().Script(kStart, {"{\"code\":30001,\"message\":\"no\"}"}));
    manager->startRecord(&window);
    ASSERT_TRUE(reachesState(ITRecordMgr::kRecordStateIdle));
    EXPECT_EQ(tooltips->take(), QStringList{KivoWordings::m_tool_record_start_failed_retry});
    // Longer than the publish delay of 100, so a publish still scheduled after the refusal would
    // show up.
    kivo_testing::spinFor(200);
    EXPECT_EQ(engineCalls(kPublish), 0);
    EXPECT_TRUE(capture.calls.isEmpty());
}

// Only the end of a recording that ran is told, and told once: a stop
// before the server accepted and a lost stream (restarted after the
// reconnect) say nothing, nor does a second stop.
TEST_F(ServerRecordTest, TheEndOfARecordingThatRanIsTold) {
    manager->startRecord(&window);
    ASSERT_TRUE(publishing());
    EXPECT_EQ(tooltips->take(), QStringList{});
    manager->stopRecord();
    manager->stopRecord();
    // take also empties the list, so each check sees only the tooltips since the one before.
    EXPECT_EQ(tooltips->take(), QStringList{KivoWordings::m_end_record});

    manager->startRecord(&window);
    ASSERT_TRUE(publishing());
    kivo_strata_fake_fire_publisher_state_update(kRecordStream, KIVO_PUBLISHER_STATE_NO_PUBLISH, 0, "");
    ASSERT_TRUE(reachesState(ITRecordMgr::kRecordStateIdle));
    EXPECT_EQ(tooltips->take(), QStringList{});

    // The room changes while the manager lives on, and the next start follows the new type: the
    // path is chosen per start, not when the manager is built.
    largeClass(1);
    manager->startRecord(&window);
    EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateStarting);
    manager->stopRecord();
    // One stop request comes from stopRecord, the other undoes the late acceptance. Waiting for
    // both means the start reply has been handled before the tooltips are read.
    ASSERT_TRUE(stopRequests(2));
    EXPECT_EQ(tooltips->take(), QStringList{});
}

// A start request that cannot be sent answers -1: the recording does not
// stay starting, and the next start goes to the server.
TEST_F(ServerRecordTest, AnUnsentStartEndsIdleAndTheNextStartIsSent) {
    largeClass(1);
    {
        // Holds only for this block. The wait for idle stays inside it, and the start below finds
        // the request sendable again.
        sorvel_test::WithoutRow notSent(KivoGateway::kRequestRecordStart);
        manager->startRecord(&window);
        // The failure is not reported inside startRecord; the state is starting first and turns
        // idle once the answer is delivered.
        EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateStarting);
        ASSERT_TRUE(reachesState(ITRecordMgr::kRecordStateIdle));
    }
    EXPECT_EQ(tooltips->take(), QStringList{KivoWordings::m_tool_record_start_failed_retry});
    EXPECT_TRUE(env().fake().SentTo(kStart).empty());
    EXPECT_EQ(engineCalls(kPublish), 0);

    manager->startRecord(&window);
    ASSERT_TRUE(startRequests(1));
    ASSERT_TRUE(reachesState(ITRecordMgr::kRecordStateRecording));
    ASSERT_TRUE(publishing());
}

// The user stopped before the server accepted: the acceptance is undone on
// the server and recording stays off.
TEST_F(ServerRecordTest, AStartAcceptedAfterAStopIsUndone) {
    largeClass(1);
    manager->startRecord(&window);
    // No events run between the two calls, so the stop is certain to come before the start's reply
    // is handled.
    manager->stopRecord();
    ASSERT_TRUE(stopRequests(2));
    kivo_testing::spinFor(300);
    EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateIdle);
    EXPECT_EQ(engineCalls(kPublish), 0);
    EXPECT_EQ(env().fake().SentTo(kStart).size(), 1u);
    EXPECT_EQ(env().fake().SentTo(kStop).size(), 2u);
}

TEST_F(ServerRecordTest, APublishTimerAfterAStopDoesNothing) {
    largeClass(1);
    // Raised from 100 to leave room for the stop to fall between the recording state and the
    // publish. The spin of 400 then runs well past the moment the timer was due.
    manager->setPublishDelay(200);
    manager->startRecord(&window);
    ASSERT_TRUE(reachesState(ITRecordMgr::kRecordStateRecording));
    manager->stopRecord();
    kivo_testing::spinFor(400);
    EXPECT_EQ(engineCalls(kPublish), 0);
    EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateIdle);
}

TEST_F(ServerRecordTest, AScreenShareKeepsItsCaptureAndLendsItsPicture) {
    share.sharing = true;
    capture.capturing = true;
    share.playParam = KivoVideoConfig(KivoVideoPreset720P);
    manager->startRecord(&window);
    // The running capture belongs to the share, so starting a recording must not choose a window,
    // change the rate or restart it.
    EXPECT_TRUE(capture.calls.isEmpty());
    // The size comes from the share's 720P setting, not from the record window, which would give
    // 1920.
    EXPECT_EQ(KivoStrataSDK::getEngine()->getVideoConfig(KivoPublishChannelThird).encodeWidth, 1280);

    share.playParam = KivoVideoConfig(KivoVideoPreset540P);
    emit share.playParamChanged();
    EXPECT_EQ(KivoStrataSDK::getEngine()->getVideoConfig(KivoPublishChannelThird).encodeWidth, 960);

    // The share ends: the capture goes back to the record window.
    share.sharing = false;
    emit share.stopScreenShare();
    // value(0) gives an empty string on an empty list, so a missing call fails the comparison
    // instead of crashing.
    EXPECT_EQ(capture.calls.value(0), "window:" + QString::number(window.winId()));
    EXPECT_EQ(KivoStrataSDK::getEngine()->getVideoConfig(KivoPublishChannelThird).encodeWidth, 1920);

    // Stopping while sharing leaves the capture running.
    share.sharing = true;
    capture.calls.clear();
    manager->stopRecord();
    EXPECT_TRUE(capture.calls.isEmpty());
    // After the stop the share's signals reach nothing.
    emit share.stopScreenShare();
    EXPECT_TRUE(capture.calls.isEmpty());
}

// A captured 16x8 frame, as the capture library hands it on.
TCustomVideoFrameSharedPtr capturedFrame() {
    sorvel_test::TestFrame picture(16, 8, 1, 2, 3, 255);
    auto frame = std::make_shared<TCustomVideoFrame>();
    frame->length = static_cast<uint32_t>(picture.bytes.size());
    frame->data.reset(new unsigned char[frame->length]);
    std::copy(picture.bytes.begin(), picture.bytes.end(), frame->data.get());
    frame->param = picture.param;
    return frame;
}

// Frames from the capture library's thread reach the engine only while
// recording.
TEST_F(ServerRecordTest, CapturedFramesGoOutOnlyWhileRecording) {
    const char kSend[] = "kivo_strata_send_custom_video_capture_raw_data";
    largeClass(1);
    manager->setPublishDelay(0);
    manager->startRecord(&window);
    ASSERT_TRUE(publishing());
    // Emitted from a worker thread, so the send is waited for rather than read at once.
    capture.emitFrameFromWorker(capturedFrame());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return engineCalls(kSend) == 1; }));
    manager->stopRecord();
    capture.emitFrameFromWorker(capturedFrame());
    kivo_testing::spinFor(100);
    // Still 1: the first frame went out, the one emitted after the stop was dropped.
    EXPECT_EQ(engineCalls(kSend), 1);
}

// Record-channel audio blocks of `length` bytes handed to the engine.
int recordAudioOf(unsigned length) {
    int count = 0;
    for (const std::string& args : sorvel_test::allEngineArgs("kivo_strata_send_custom_audio_capture_pcm_data"))
        count += args == "[" + std::to_string(length) + ",44100,1,2]" ? 1 : 0;
    return count;
}

// A block from an engine thread, its bytes gone when the signal returns.
void emitAudioFromEngineThread(TStrataAudioDataHandler* handler,
                               TStrataAudioDataHandler::AudioDataType type,
                               unsigned length) {
    QThread* thread = QThread::create([=] {
        std::vector<unsigned char> bytes(length, 0x5a);
        emit handler->audioDataCaputred(type, bytes.data(), length, KivoAudioFrameParam{44100, 1});
    });
    thread->start();
    thread->wait();
    delete thread;
}

TEST_F(ServerRecordTest, CapturedAndMixedAudioGoOutOnlyWhileRecording) {
    TStrataAudioDataHandler* handler = audio.audioDataHandler().get();
    // Sent before the recording starts; the check for 1111 further down proves it was dropped and
    // not kept for later.
    emitAudioFromEngineThread(handler, TStrataAudioDataHandler::kAudioDataMixed, 1111);
    manager->startRecord(&window);
    EXPECT_EQ(engineArgs("kivo_strata_enable_audio_data_callback"), "[true,4,44100,1]");
    // The engine's own mixed blocks reach the record channel.
    ASSERT_TRUE(kivo_testing::waitUntil([] { return recordAudioOf(882) > 0; }));
    emitAudioFromEngineThread(handler, TStrataAudioDataHandler::kAudioDataCaptured, 1001);
    emitAudioFromEngineThread(handler, TStrataAudioDataHandler::kAudioDataPlayback, 1002);
    emitAudioFromEngineThread(handler, TStrataAudioDataHandler::kAudioDataMixed, 1003);
    // The 1003 block was emitted last, so once it has arrived the playback block of 1002 had its
    // chance too, and its count of 0 means it was filtered out.
    ASSERT_TRUE(kivo_testing::waitUntil([] { return recordAudioOf(1003) == 1; }));
    EXPECT_EQ(recordAudioOf(1001), 1);
    EXPECT_EQ(recordAudioOf(1002), 0);
    EXPECT_EQ(recordAudioOf(1111), 0);

    manager->stopRecord();
    // The callback is switched off with the same mask, rate and channel values it was switched on
    // with.
    EXPECT_EQ(engineArgs("kivo_strata_enable_audio_data_callback"), "[false,4,44100,1]");
    emitAudioFromEngineThread(handler, TStrataAudioDataHandler::kAudioDataCaptured, 1004);
    kivo_testing::spinFor(100);
    EXPECT_EQ(recordAudioOf(1004), 0);
}

TEST_F(ServerRecordTest, AStartReplyAfterTheManagerIsGoneReachesNothing) {
    largeClass(1);
    manager->startRecord(&window);
    // Destroyed before any event runs, so the reply finds no manager. The request itself still
    // goes out, and the spin leaves time for the reply and the publish delay.
    manager.reset();
    ASSERT_TRUE(startRequests(1));
    kivo_testing::spinFor(300);
    EXPECT_TRUE(tooltips->take().isEmpty());
    EXPECT_EQ(engineCalls(kPublish), 0);
}

// Nothing would answer a start without the record service: it does not
// stay pending.
TEST_F(ServerRecordTest, WithoutTheRecordServiceAStartEndsAtOnce) {
    largeClass(1);
    // Removed after the manager was built, so the start has to cope with a service that was there
    // earlier.
    TContextEngine::context(TContextEngine::kContextTypeServices)
        ->removeInterface("Sorvel.ITRecordService");
    sorvel_test::LogCapture log;
    QSignalSpy states(manager.get(), &TCdnRecordMgr::recordStateChanged);
    manager->startRecord(&window);
    EXPECT_EQ(manager->state(), ITRecordMgr::kRecordStateIdle);
    // Starting and back to idle, both emitted before startRecord returns.
    EXPECT_EQ(states.count(), 2);
    EXPECT_EQ(log.count(sorvel_test::LogChannel::kWarn, "record service not run"), 1);
    manager->startRecord(&window);
    // The second start makes the same two changes, which shows that the first left nothing pending
    // to refuse it.
    EXPECT_EQ(states.count(), 4);
}

TEST_F(ServerRecordTest, RefusedStartsAndStopsChangeNothing) {
    sorvel_test::LogCapture log;
    QSignalSpy states(manager.get(), &TCdnRecordMgr::recordStateChanged);
    // A null window is refused with a warning, and a stop while idle is ignored; neither emits a
    // state change.
    manager->startRecord(nullptr);
    manager->stopRecord();
    EXPECT_EQ(log.count(sorvel_test::LogChannel::kWarn, "window is nullptr"), 1);
    manager->startRecord(&window);
    manager->startRecord(&window);
    EXPECT_EQ(log.count(sorvel_test::LogChannel::kWarn, "record is not idle: "), 1);
    // Both changes come from the one accepted start, starting and then recording. The repeated
    // start only logs a warning and does not publish again.
    EXPECT_EQ(states.count(), 2);
    EXPECT_EQ(engineCalls(kPublish), 1);
}

}  // namespace
