// The audio capture service on the engine stand-in: which audio data the
// engine is asked for by room type and class status, and the handler that
// receives it.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "interfaces/services/entrance/t_strata_audio_data_handler.h"
#include "services/audio_capture/t_audio_capture_service.h"
#include "support/in_room_fixture.h"
#include "support/strata_engine_fixture.h"

using sorvel::services::TAudioCaptureService;
using sorvel_test::allEngineArgs;
using sorvel_test::engineCalls;

namespace {

const char kCallback[] = "kivo_strata_enable_audio_data_callback";
const char kStartObserver[] = "kivo_strata_start_audio_data_observer";
const char kStopObserver[] = "kivo_strata_stop_audio_data_observer";

class AudioCaptureServiceTest : public sorvel_test::StrataEngineTest {
  protected:
    void SetUp() override {
        StrataEngineTest::SetUp();
        service = std::make_unique<TAudioCaptureService>();
        QObject::connect(
            service->audioDataHandler().get(), &TStrataAudioDataHandler::audioDataCaputred,
            service.get(),
            [this](TStrataAudioDataHandler::AudioDataType, const unsigned char*, uint,
                   KIVO::STRATA::KivoAudioFrameParam) { ++blocks; },
            Qt::DirectConnection);
    }
    void TearDown() override {
        destroyEngine();
        service.reset();
        StrataEngineTest::TearDown();
    }
    // Each callback switch (enable, mask, sample rate, channels), in order.
    static std::vector<std::string> switches() { return allEngineArgs(kCallback); }
    // Whether a block fired at the engine reaches the handler's signal.
    bool handlerInstalled() {
        const int before = blocks;
        const unsigned char samples[4] = {1, 2, 3, 4};
        kivo_strata_fake_fire_mixed_audio_data(samples, 4, kivo_audio_frame_param{44100, 1});
        return blocks > before;
    }
    void enterRoom() {
        sorvel_test::InRoomFixture::postRoomEvent(service.get(), TInRoomEvent::kEnterRoomResult);
    }

    sorvel_test::InRoomFixture world;
    std::unique_ptr<TAudioCaptureService> service;
    std::atomic<int> blocks{0};
};

TEST_F(AudioCaptureServiceTest, MeetingRoomsSwitchMixedAudioWithTheHandler) {
    world.setRoom(1, "r1");
    ASSERT_NE(createEngine(), nullptr);
    service->enableCaptureAudioData(true);
    EXPECT_TRUE(handlerInstalled());
    service->enableCaptureAudioData(false);
    EXPECT_FALSE(handlerInstalled());
    EXPECT_EQ(switches(), (std::vector<std::string>{"[true,4,44100,1]", "[false,4,44100,1]"}));
    EXPECT_EQ(engineCalls(kStartObserver), 0);
}

TEST_F(AudioCaptureServiceTest, LargeClassObservesCapturedAudioUntilTheClassStarts) {
    world.setRoom(5, "r5");
    ASSERT_NE(createEngine(), nullptr);
    enterRoom();
    service->enableCaptureAudioData(true);
    EXPECT_TRUE(handlerInstalled());
    EXPECT_EQ(switches(), (std::vector<std::string>{"[true,1,44100,1]"}));
    EXPECT_EQ(engineCalls(kStartObserver), 1);
    EXPECT_NE(sorvel_test::engineArgs(kStartObserver).find("[1,44100,1]"), std::string::npos);

    world.largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusInProgress);
    EXPECT_EQ(engineCalls(kStopObserver), 1);
    EXPECT_EQ(switches(), (std::vector<std::string>{"[true,1,44100,1]", "[false,1,44100,1]",
                                                    "[true,4,44100,1]"}));
    EXPECT_TRUE(handlerInstalled());

    // Observing no more, a later stop switches mixed audio off only.
    service->enableCaptureAudioData(false);
    EXPECT_EQ(switches().back(), "[false,4,44100,1]");
    EXPECT_EQ(engineCalls(kStopObserver), 1);
}

TEST_F(AudioCaptureServiceTest, LargeClassInProgressGetsMixedAudioWithoutObserver) {
    world.setRoom(5, "r5");
    world.largeRoomStatus->status = ITRoomStatusService::kRoomStatusInProgress;
    ASSERT_NE(createEngine(), nullptr);
    service->enableCaptureAudioData(true);
    EXPECT_EQ(switches(), (std::vector<std::string>{"[true,4,44100,1]"}));
    EXPECT_EQ(engineCalls(kStartObserver), 0);
    EXPECT_EQ(engineCalls(kStopObserver), 0);
}

// Entering twice connects once; a start without an observation leaves the
// mixed audio a recording asked for.
TEST_F(AudioCaptureServiceTest, ClassStartMovesOnlyARunningObservation) {
    world.setRoom(5, "r5");
    ASSERT_NE(createEngine(), nullptr);
    enterRoom();
    enterRoom();
    service->enableCaptureAudioData(true);
    world.largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusInProgress);
    EXPECT_EQ(engineCalls(kCallback), 3);
    world.largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusNotStarted);
    world.largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusInProgress);
    EXPECT_EQ(engineCalls(kCallback), 3);
    EXPECT_TRUE(handlerInstalled());
}

// A capture switched off before the class stays off when it starts: no
// mixed audio, no handler, for a caller who asked for nothing.
TEST_F(AudioCaptureServiceTest, CaptureStoppedBeforeTheClassStaysOffAtItsStart) {
    world.setRoom(5, "r5");
    ASSERT_NE(createEngine(), nullptr);
    enterRoom();
    service->enableCaptureAudioData(true);
    service->enableCaptureAudioData(false);
    EXPECT_EQ(switches(), (std::vector<std::string>{"[true,1,44100,1]", "[false,1,44100,1]"}));
    EXPECT_EQ(engineCalls(kStopObserver), 1);

    world.largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusInProgress);
    EXPECT_EQ(engineCalls(kCallback), 2);
    EXPECT_EQ(engineCalls(kStopObserver), 1);
    EXPECT_FALSE(handlerInstalled());
}

TEST_F(AudioCaptureServiceTest, RoomEnteredInAStartedClassMovesTheObservationAtOnce) {
    world.setRoom(5, "r5");
    ASSERT_NE(createEngine(), nullptr);
    service->enableCaptureAudioData(true);  // observing, from an earlier room
    world.largeRoomStatus->status = ITRoomStatusService::kRoomStatusInProgress;
    enterRoom();
    EXPECT_EQ(engineCalls(kStopObserver), 1);
    EXPECT_EQ(switches().back(), "[true,4,44100,1]");
}

TEST_F(AudioCaptureServiceTest, WithoutEngineOrStatusServiceNothingIsAskedNorRemembered) {
    world.setRoom(1, "r1");
    service->enableCaptureAudioData(true);
    ASSERT_NE(createEngine(), nullptr);
    EXPECT_EQ(engineCalls(kCallback), 0);
    EXPECT_FALSE(handlerInstalled());

    world.setRoom(5, "r5");
    TContextEngine::context(TContextEngine::kContextTypeServices)
        ->removeInterface("Sorvel.IITLargeRoomStatusService");
    service->enableCaptureAudioData(true);
    EXPECT_EQ(engineCalls(kCallback), 0);
    EXPECT_FALSE(handlerInstalled());
}

}  // namespace
