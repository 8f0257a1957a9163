// The stream settings service: gain control and the microphone test on the
// engine stand-in, and the captured level handed to the main thread.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QThread>

#include "services/stream/t_stream_settings_service.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "support/strata_engine_fixture.h"

using namespace KIVO::STRATA;
using sorvel::services::TStreamSettingsService;
using sorvel_test::engineArgs;
using sorvel_test::engineCalls;

namespace {

class StreamSettingsTest : public sorvel_test::StrataEngineTest {
  protected:
    void SetUp() override {
        StrataEngineTest::SetUp();
        service = std::make_unique<TStreamSettingsService>();
        world.finishServices();
    }
    void TearDown() override {
        // Reset by hand so that the service is gone before the base TearDown runs; left to the
        // member's destructor it would go only afterwards.
        service.reset();
        StrataEngineTest::TearDown();
    }
    sorvel_test::InRoomFixture world;
    std::unique_ptr<TStreamSettingsService> service;
};

TEST_F(StreamSettingsTest, StoppingTheTestReportsSilenceAfterStoppingThePreview) {
    ASSERT_NE(createEngine(), nullptr);
    // -1 is no possible call count, so a signal that never arrives cannot pass for a count of 0 or
    // 1.
    int stopsWhenReported = -1;
    QObject::connect(service.get(), &TStreamSettingsService::microphoneSoundLevelUpdate,
                     [&](float level) {
                         EXPECT_EQ(level, 0);
                         stopsWhenReported = engineCalls("kivo_strata_stop_preview");
                     });
    QSignalSpy levels(service.get(), &TStreamSettingsService::microphoneSoundLevelUpdate);
    service->startMicrophoneTest();
    EXPECT_EQ(engineArgs("kivo_strata_start_preview"), "[null,1]");
    service->stopMicrophoneTest();
    EXPECT_EQ(levels.count(), 1);
    EXPECT_EQ(stopsWhenReported, 1);
    EXPECT_EQ(engineArgs("kivo_strata_stop_preview"), "[1]");

    service->enableAGC(false);
    EXPECT_EQ(engineArgs("kivo_strata_enable_agc"), "[false]");
}

// No engine is created in this test, so each call must return quietly: the stop does not even send
// the level 0 that it reports when an engine exists.
TEST_F(StreamSettingsTest, WithoutAnEngineNothingHappens) {
    sorvel_test::LogCapture log;
    QSignalSpy levels(service.get(), &TStreamSettingsService::microphoneSoundLevelUpdate);
    service->startMicrophoneTest();
    service->stopMicrophoneTest();
    service->enableAGC(true);
    EXPECT_EQ(levels.count(), 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StreamSettingsTest, CapturedLevelsReachTheMainThread) {
    ASSERT_NE(createEngine(world.entrance->eventHandler), nullptr);
    emit world.entrance->strataEngineEnableChanged(false);  // the value does not matter
    emit world.entrance->strataEngineEnableChanged(true);   // nor a repeat
    QList<float> seen;
    bool onMain = true;
    QObject::connect(service.get(), &TStreamSettingsService::microphoneSoundLevelUpdate,
                     [&](float level) {
                         seen << level;
                         // The flag can only go from true to false, so one delivery on another
                         // thread is remembered even when later ones arrive on the main thread.
                         onMain = onMain && QThread::currentThread() == qApp->thread();
                     });
    kivo_sound_level_info level{};
    level.sound_level = 37;
    kivo_strata_fake_fire_captured_sound_level_update(&level);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !seen.isEmpty(); }));
    // The fire returned once delivered: all it queued is queued already.
    ASSERT_TRUE(kivo_testing::drainQueued());
    // The whole list is compared, so a second subscription caused by the two enable signals above
    // would show as 37 twice and fail.
    EXPECT_EQ(seen, QList<float>({37}));
    EXPECT_TRUE(onMain);
}

}  // namespace
