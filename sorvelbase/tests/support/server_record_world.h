// The world of the server recording, for the programs under tests/gateway:
// the real record service over the gateway manager (the real gateway and
// data-centre libraries, the room fake behind "/record"), the real stream
// and audio-capture services on an engine of the stand-in logged into room
// "r1" with the local member "u1", doubles of the screen capture and the
// screen share, the real tooltip manager over a hidden window, and a record
// window of 1440x900 whose rectangle the capture double knows.
//
//   class MyTest : public sorvel_test::ServerRecordWorld {};
//   TEST_F(MyTest, X) { ...; ASSERT_TRUE(startRequests(1)); }
// Main thread.
#pragma once

#include <memory>
#include <string>

#include <QWidget>

#include "common/wordings/kivo_wordings.h"
#include "engine/kivo_strata_sdk.h"
#include "services/audio_capture/t_audio_capture_service.h"
#include "services/record/t_record_service.h"
#include "services/stream/t_stream_service.h"
#include "support/gateway_fixture.h"
#include "support/in_room_fixture.h"
#include "support/recording_doubles.h"
#include "support/strata_engine_fixture.h"
#include "support/tooltip_recorder.h"
#include "testing/qt_wait.h"

namespace sorvel_test {

class ServerRecordWorld : public GatewayTest {
  protected:
    static constexpr const char* kStart = "/record/start";
    static constexpr const char* kStop = "/record/stop";
    static constexpr const char* kRecordStream = "mac_record_u1_r1";
    static constexpr const char* kPublish = "kivo_strata_start_publishing_stream";

    // Without a translator every text is its key.
    static void SetUpTestSuite() {
        GatewayTest::SetUpTestSuite();
        KivoWordings::translate();
    }
    void SetUp() override {
        GatewayTest::SetUp();
        world = std::make_unique<InRoomFixture>();
        world->setRoom(RoomConfig::kConferenceTypeMeeting, "r1");
        world->entrance->config.screenShareResolution = QSize(1920, 1080);
        world->entrance->config.maxScreenShareFps = 10;
        streams = std::make_unique<sorvel::services::TStreamService>();
        world->addService("Sorvel.ITStreamService", streams.get());
        world->addService("Sorvel.ITRecordService", &records);
        world->addService("Sorvel.ITScreenCaptureService", &capture);
        world->addService("Sorvel.ITAudioCaptureService", &audio);
        TContextEngine::context(TContextEngine::kContextTypeInMeeting)
            ->addInterface("Sorvel.ITShareScreenMgr", &share);
        world->finishServices();
        tooltips = std::make_unique<TooltipRecorder>();

        KIVO::STRATA::IKivoStrataEngine* engine = KIVO::STRATA::KivoStrataSDK::createEngine(
            1234, std::string(64, 's'), false, KIVO::STRATA::KivoScenarioGeneral,
            world->entrance->eventHandler);
        ASSERT_NE(engine, nullptr);
        engine->setCustomVideoCaptureHandler(world->entrance->captureHandler);
        emit world->entrance->strataEngineEnableChanged(true);
        engine->loginRoom("r1", KIVO::STRATA::KivoUser("u1", "self"));
        InRoomFixture::postRoomEvent(streams.get(), TInRoomEvent::kEnterRoomResult);
        self = world->members->addMember("u1", true, true, true);

        window.resize(1440, 900);
        capture.rects.insert(window.winId(), QRect(0, 0, 1440, 900));
        kivo_strata_fake_clear_call_log();
    }
    // Components under test that use the world go first.
    void TearDown() override {
        destroyCurrentEngine();
        kivo_testing::drainEvents();
        tooltips.reset();
        streams.reset();
        world.reset();
        kivo_strata_fake_reset();
    }

    void largeClass(int playMode) {
        world->entrance->config.conferenceType = RoomConfig::kConferenceTypeLarge;
        world->entrance->config.streamPlayMode = playMode;
    }
    static bool startRequests(size_t count) {
        return kivo_testing::waitUntil([&] { return env().fake().SentTo(kStart).size() >= count; },
                                       20000);
    }
    static bool stopRequests(size_t count) {
        return kivo_testing::waitUntil([&] { return env().fake().SentTo(kStop).size() >= count; },
                                       20000);
    }
    // The engine publishes the record stream on channel 2.
    bool publishing() {
        return kivo_testing::waitUntil([this] {
            return engineArgs(kPublish) == std::string("[\"") + kRecordStream + "\",2]" &&
                   streams->queryStreamPublishState(kRecordStream) ==
                       KIVO::STRATA::KivoPublisherStatePublishing;
        });
    }

    std::unique_ptr<InRoomFixture> world;
    std::unique_ptr<sorvel::services::TStreamService> streams;
    sorvel::services::TRecordService records;
    sorvel::services::TAudioCaptureService audio;
    FakeScreenCaptureService capture;
    FakeShareScreenMgr share;
    std::unique_ptr<TooltipRecorder> tooltips;
    TMemberModelSharedPointer self;
    QWidget window;
};

}  // namespace sorvel_test
