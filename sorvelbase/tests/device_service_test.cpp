// The device service over the engine stand-in: consent checks and the error
// table, the engine calls behind each operation, the engine's device events
// and the speaker-volume poll.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "platform/sdk_engine/kivo_sdk_engine_mac_utils.h"
#include "services/device/t_device_service.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "support/strata_engine_fixture.h"

using sorvel::services::TDeviceService;
using sorvel_test::engineArgs;
using sorvel_test::engineCalls;
using sorvel_test::setEngineDevices;

namespace {

constexpr int kAccessRefused = 1006003;
constexpr int kListEmpty = 1006006;

// (ID, volume, muted) of each speakerVolumeChanged, in order.
QStringList volumeReports(const QSignalSpy& spy) {
    // A speaker "b" at volume 7 while muted becomes "b=7 muted", and "a" at 40 while not muted
    // becomes "a=40", so one list comparison checks order, values and number of reports.
    QStringList reports;
    for (const QList<QVariant>& report : spy)
        reports << QStringLiteral("%1=%2%3")
                       .arg(report.at(0).toString())
                       .arg(report.at(1).toUInt())
                       .arg(report.at(2).toBool() ? " muted" : "");
    return reports;
}

// No engine exists after SetUp; each test decides for itself by calling startEngine.
class DeviceServiceTest : public sorvel_test::StrataEngineTest {
  protected:
    void SetUp() override {
        StrataEngineTest::SetUp();
        world = std::make_unique<sorvel_test::InRoomFixture>();
        service = std::make_unique<TDeviceService>();
        // Only the raw pointer is handed over, and the unique_ptr in this fixture keeps the
        // ownership.
        world->addService(QStringLiteral("Sorvel.ITDeviceService"), service.get());
        // The context announces itself here, so the service has to be registered before this call.
        world->finishServices();
    }
    void TearDown() override {
        // The status is set through a static call and belongs to no fixture object, so a refusal
        // set by one test would still hold in the next without this reset.
        for (auto device : {KivoSDKEngineMacUtils::kAuthorizedDeviceCamera,
                            KivoSDKEngineMacUtils::kAuthorizedDeviceMicrophone})
            KivoSDKEngineMacUtils::setAuthorizedStatusForTesting(device, -1);
        // The service goes before the world it was registered with, the reverse of the order in
        // SetUp.
        service.reset();
        world.reset();
        StrataEngineTest::TearDown();
    }

    // The engine as the room-entrance service creates it, with its handler.
    void startEngine() {
        // A failed ASSERT returns from this helper only; the calling test runs on, with the
        // failure recorded.
        ASSERT_NE(createEngine(world->entrance->eventHandler), nullptr);
        // Calls made while the engine was being created must not count in the tests' checks of the
        // log.
        kivo_strata_fake_clear_call_log();
    }
    // Waits until the poll has read the speakers' volumes `polls` more times
    // (each poll reads every polled speaker once).
    void waitForPolls(int polls, int speakers) {
        // The target is relative to the reads logged so far: with 9 reads in the log, 2 polls of 3
        // speakers give 15. A test that clears the log has to do so before calling this, not
        // during the wait.
        const int target = engineCalls("kivo_strata_get_audio_device_volume") + polls * speakers;
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return engineCalls("kivo_strata_get_audio_device_volume") >= target; }));
        // Events still queued are delivered before the caller looks at its spies.
        kivo_testing::drainEvents();
    }

    // Members are destroyed in reverse order, so the service goes first here too if TearDown has
    // not already released it.
    std::unique_ptr<sorvel_test::InRoomFixture> world;
    std::unique_ptr<TDeviceService> service;
};

TEST_F(DeviceServiceTest, ConsentChecksAndTheErrorTable) {
    startEngine();
    // A spy records only what is emitted after it is made, so both are set up before the first
    // check.
    QSignalSpy errors(service.get(), &TDeviceService::deviceError);
    QSignalSpy resets(service.get(), &TDeviceService::deviceErrorStateReset);

    // Any other device needs no consent.
    EXPECT_TRUE(service->checkDeviceAuthorized(DeviceName::kSpeakerDeviceName, true));
    // An empty device name counts as a device that needs no consent.
    EXPECT_TRUE(service->checkDeviceAuthorized("", true));
    EXPECT_TRUE(service->checkDeviceAuthorized(DeviceName::kCameraDeviceName, true));
    EXPECT_EQ(errors.count(), 0);

    // Statuses that let the device be used, and those that refuse it.
    struct Case {
        int status;
        bool allowed;
    };
    const Case cases[] = {{0, true}, {3, true}, {4, true}, {1, false}, {2, false}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Only the microphone's status changes in this loop. The camera check in each round shows
        // that the two devices' statuses are kept apart.
        KivoSDKEngineMacUtils::setAuthorizedStatusForTesting(
            KivoSDKEngineMacUtils::kAuthorizedDeviceMicrophone, c.status);
        EXPECT_EQ(service->checkDeviceAuthorized(DeviceName::kMicrophoneDeviceName, false),
                  c.allowed);
        EXPECT_TRUE(service->checkDeviceAuthorized(DeviceName::kCameraDeviceName, false));
    }
    // Three of the six statuses were refused, yet no error came out, because those checks passed
    // false for emitError.
    EXPECT_EQ(errors.count(), 0);

    // A refusal with emitError is reported and kept until the camera is
    // enabled or chosen again.
    KivoSDKEngineMacUtils::setAuthorizedStatusForTesting(
        KivoSDKEngineMacUtils::kAuthorizedDeviceCamera, 2);
    EXPECT_FALSE(service->checkDeviceAuthorized(DeviceName::kCameraDeviceName, true));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0), (QList<QVariant>{"camera", kAccessRefused}));
    EXPECT_EQ(service->queryDeviceErrorState("camera"), kAccessRefused);
    // Switching the camera off is no new attempt to use it, so the stored error stays.
    service->enableCamera(false);
    EXPECT_EQ(service->queryDeviceErrorState("camera"), kAccessRefused);
    // The camera's status is still 2, so the 0 that follows shows that enabling drops the old
    // error and records no new one.
    service->enableCamera(true);
    EXPECT_EQ(service->queryDeviceErrorState("camera"), 0);

    // Refused once more, to have a stored error that choosing a camera can clear.
    EXPECT_FALSE(service->checkDeviceAuthorized(DeviceName::kCameraDeviceName, true));
    service->setCurrentCamera("camera-0");
    EXPECT_EQ(service->queryDeviceErrorState("camera"), 0);
    // The state was cleared twice, by enabling and by choosing a camera, but only one reset signal
    // was sent in all.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(resets.at(0).at(0).toString(), "camera");
}

TEST_F(DeviceServiceTest, EnablingTheMicrophoneChecksConsentUnlessTold) {
    startEngine();
    QSignalSpy errors(service.get(), &TDeviceService::deviceError);
    KivoSDKEngineMacUtils::setAuthorizedStatusForTesting(
        KivoSDKEngineMacUtils::kAuthorizedDeviceMicrophone, 2);
    // The second argument skips the consent check, so a refused microphone raises no error here.
    // The next call shows that switching off is not checked either, even with that argument false.
    service->enableMicrophone(true, true);
    service->enableMicrophone(false, false);
    EXPECT_EQ(errors.count(), 0);
    service->enableMicrophone(true, false);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0), (QList<QVariant>{"microphone", kAccessRefused}));
    EXPECT_EQ(service->queryDeviceErrorState("microphone"), kAccessRefused);
    // Enabling clears the old error before the check records the new one.
    KivoSDKEngineMacUtils::setAuthorizedStatusForTesting(
        KivoSDKEngineMacUtils::kAuthorizedDeviceMicrophone, 3);
    // With consent now given, the check adds nothing, and the 0 that follows can only come from
    // clearing the earlier refusal.
    service->enableMicrophone(true, false);
    EXPECT_EQ(service->queryDeviceErrorState("microphone"), 0);

    // No microphones: the check says so and lets it pass.
    setEngineDevices(KIVO_STRATA_FAKE_MICROPHONES, {});
    // The capture has to exist before the call whose notice it counts.
    sorvel_test::LogCapture log;
    service->enableMicrophone(true, false);
    // Consent still stands at 3, so this second error comes from the empty list alone.
    ASSERT_EQ(errors.count(), 2);
    EXPECT_EQ(errors.at(1), (QList<QVariant>{"microphone", kListEmpty}));
    EXPECT_EQ(log.count(sorvel_test::LogChannel::kNotice, "microphone list is empty"), 1);
    // The consent check by itself does not look at the list: it passes and reports nothing.
    EXPECT_TRUE(service->checkDeviceAuthorized(DeviceName::kMicrophoneDeviceName, false));
    EXPECT_EQ(errors.count(), 2);
    // An empty list is reported but does not stop the operation; the engine is still told to
    // unmute.
    EXPECT_EQ(engineArgs("kivo_strata_mute_microphone"), "[false]");
}

TEST_F(DeviceServiceTest, OperationsReachTheEngine) {
    startEngine();
    struct Case {
        std::function<void()> call;
        const char* function;
        std::string args;
    };
    // A negative volume is raised to 0, while 140 goes through unchanged, as there is no upper
    // limit on the speaker side. The first engine argument is 1 for speakers and 0 for
    // microphones. Enabling maps to the opposite mute value: enableSpeaker(false) sends true.
    const Case cases[] = {
        {[&] { service->setSpeakerVolume("speaker-0", -5); }, "kivo_strata_set_audio_device_volume",
         R"([1,"speaker-0",0])"},
        {[&] { service->setSpeakerVolume("speaker-0", 140); },
         "kivo_strata_set_audio_device_volume", R"([1,"speaker-0",140])"},
        {[&] { service->setMicrophoneVolume("ignored", -5); }, "kivo_strata_set_capture_volume",
         "[0]"},
        {[&] { service->setCurrentCamera("camera-0"); }, "kivo_strata_use_video_device",
         R"(["camera-0",0])"},
        {[&] { service->setCurrentMicrophone("microphone-0"); }, "kivo_strata_use_audio_device",
         R"([0,"microphone-0"])"},
        {[&] { service->setCurrentSpeaker("speaker-0"); }, "kivo_strata_use_audio_device",
         R"([1,"speaker-0"])"},
        {[&] { service->enableCamera(true); }, "kivo_strata_enable_camera", "[true,0]"},
        {[&] { service->enableSpeaker(false); }, "kivo_strata_mute_speaker", "[true]"},
        {[&] { service->enableMicrophone(true, true); }, "kivo_strata_mute_microphone", "[false]"},
        {[&] { service->setMicrophoneMute(true); }, "kivo_strata_mute_microphone", "[true]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function + (" " + c.args));
        // Cleared for each row, so the count of 1 below belongs to this call alone, even where
        // rows share an engine function.
        kivo_strata_fake_clear_call_log();
        c.call();
        EXPECT_EQ(engineCalls(c.function), 1);
        EXPECT_EQ(engineArgs(c.function), c.args);
    }
    // These states are left over from the table: its last row muted the microphone and an earlier
    // one disabled the speaker. Reordering the rows can change the answers.
    EXPECT_FALSE(service->isMicrophoneEnabled());
    EXPECT_TRUE(service->isMicrophoneMuted());
    EXPECT_FALSE(service->isSpeakerEnabled());
    service->enableSpeaker(true);
    EXPECT_TRUE(service->isSpeakerEnabled());
    EXPECT_FALSE(service->isSpeakerMuted());

    QSignalSpy mute(service.get(), &TDeviceService::speakerMuteChanged);
    service->setSpeakerMute(true);
    EXPECT_TRUE(service->isSpeakerMuted());
    ASSERT_EQ(mute.count(), 1);
    EXPECT_TRUE(mute.at(0).at(0).toBool());

    // The lists are given out of order on purpose. The default speaker is "a", the first by ID,
    // although the engine lists "b" first.
    setEngineDevices(KIVO_STRATA_FAKE_SPEAKERS, {"b", "a"});
    setEngineDevices(KIVO_STRATA_FAKE_CAMERAS, {"c2", "c1"});
    EXPECT_EQ(service->defaultSpeaker(), "a");
    EXPECT_EQ(service->speakerList().keys(), QStringList({"a", "b"}));
    EXPECT_EQ(service->cameraList().value("c1"), "c1 name");
    EXPECT_EQ(service->defaultMicrophone(), "microphone-0");
    // Every device list the service fetched from the engine during this test has been given back.
    EXPECT_EQ(kivo_strata_fake_unfreed_device_lists(), 0);
}

TEST_F(DeviceServiceTest, WithoutAnEngineTheGettersAnswerNeutrally) {
    // startEngine is not called in this test, so each call below meets a service without an
    // engine.
    QSignalSpy mute(service.get(), &TDeviceService::speakerMuteChanged);
    QSignalSpy errors(service.get(), &TDeviceService::deviceError);
    EXPECT_TRUE(service->cameraList().isEmpty());
    EXPECT_TRUE(service->speakerList().isEmpty());
    EXPECT_EQ(service->defaultSpeaker(), "");
    EXPECT_FALSE(service->isSpeakerEnabled());
    EXPECT_FALSE(service->isMicrophoneMuted());
    EXPECT_EQ(service->speakerVolume("speaker-0"), 0);
    service->setSpeakerMute(false);
    // The signal is sent although no engine took the value.
    EXPECT_EQ(mute.count(), 1);
    // The bookkeeping still runs: no microphone is known, so the check says so.
    service->enableMicrophone(true, false);
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(engineCalls("kivo_strata_mute_microphone"), 0);

    // While signals are blocked the call still runs but the spy sees nothing. After unblocking,
    // the same value is reported, so a repeated value is not filtered out.
    service->blockSignalsQt(true);
    service->setSpeakerMute(true);
    EXPECT_EQ(mute.count(), 1);
    service->blockSignalsQt(false);
    service->setSpeakerMute(true);
    EXPECT_EQ(mute.count(), 2);
}

TEST_F(DeviceServiceTest, EngineDeviceEventsArePassedOnOnce) {
    startEngine();
    // The context announcing itself again connects nothing twice.
    world->finishServices();
    QSignalSpy cameras(service.get(), &TDeviceService::cameraStateChanged);
    QSignalSpy microphones(service.get(), &TDeviceService::microphoneStateChanged);
    QSignalSpy errors(service.get(), &TDeviceService::deviceError);

    // One camera is added to the two already there, which gives one event; emptying the microphone
    // list gives one removal.
    setEngineDevices(KIVO_STRATA_FAKE_CAMERAS, {"camera-0", "camera-1", "camera-2"});
    setEngineDevices(KIVO_STRATA_FAKE_MICROPHONES, {});
    kivo_strata_fake_fire_device_error(1006100, "camera");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return errors.count() == 1; }));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return microphones.count() == 1; }));
    // A duplicate could arrive after the first event, so the loop is drained before the exact
    // counts are checked.
    kivo_testing::drainEvents();
    ASSERT_EQ(cameras.count(), 1);
    // The last value tells the kind of change: 0 for the added camera, 1 for the removed
    // microphone.
    EXPECT_EQ(cameras.at(0), (QList<QVariant>{"camera-2", "camera-2 name", 0}));
    EXPECT_EQ(microphones.at(0), (QList<QVariant>{"microphone-0", "Stand-in Microphone", 1}));
    EXPECT_EQ(service->queryDeviceErrorState("camera"), 1006100);

    // An error without a device name is passed on but kept nowhere.
    kivo_strata_fake_fire_device_error(1006101, "");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return errors.count() == 2; }));
    EXPECT_EQ(service->queryDeviceErrorState(""), 0);
    EXPECT_EQ(service->queryDeviceErrorState("camera"), 1006100);
}

TEST_F(DeviceServiceTest, ThePollReportsChangedSpeakerVolumesAndFollowsPlugging) {
    startEngine();
    QSignalSpy plugged(service.get(), &TDeviceService::speakerStateChanged);
    setEngineDevices(KIVO_STRATA_FAKE_SPEAKERS, {"a", "b", "c"});
    // Four events: speaker-0 goes, and "a", "b" and "c" come.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return plugged.count() == 4; }));
    service->setSpeakerVolume("a", 40);
    service->setSpeakerVolume("b", 0);
    QSignalSpy volumes(service.get(), &TDeviceService::speakerVolumeChanged);
    // Shortened only after the volumes are set and the spy is in place, so the first reports are
    // not missed.
    service->setSpeakerPollInterval(5);

    // The first poll reports only speakers whose volume is not 0; the same
    // volume is not reported again.
    waitForPolls(3, 3);
    EXPECT_EQ(volumeReports(volumes), QStringList({"a=40", "c=100"}));

    // Muting alone brings no report for "a" and "c"; only the changed "b" is reported, and it
    // carries the new mute state.
    service->setSpeakerMute(true);
    service->setSpeakerVolume("b", 7);
    waitForPolls(2, 3);
    EXPECT_EQ(volumeReports(volumes), QStringList({"a=40", "c=100", "b=7 muted"}));
    // Turned down to 0 is a change too.
    service->setSpeakerVolume("a", 0);
    waitForPolls(2, 3);
    EXPECT_EQ(volumeReports(volumes).mid(3), QStringList({"a=0 muted"}));

    // A plugged speaker is polled next time, an unplugged one no more.
    volumes.clear();
    setEngineDevices(KIVO_STRATA_FAKE_SPEAKERS, {"b", "c", "d"});
    // "b" and "c" keep their remembered volumes across the change of list, so the new "d" is the
    // only one reported.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return volumes.count() == 1; }));
    EXPECT_EQ(volumeReports(volumes), QStringList({"d=100 muted"}));
    // Reads of "a" from before it was unplugged would otherwise fail the loop below.
    kivo_strata_fake_clear_call_log();
    waitForPolls(2, 3);
    // The second argument of engineArgs picks which logged call to read, so the loop goes through
    // the whole log. The quotes in the search text keep it to the exact ID.
    for (int back = 0; back < engineCalls("kivo_strata_get_audio_device_volume"); ++back)
        EXPECT_EQ(engineArgs("kivo_strata_get_audio_device_volume", back).find("\"a\""),
                  std::string::npos);
    EXPECT_EQ(volumes.count(), 1);

    // Unplugged and plugged again, a speaker is new: its volume is reported.
    volumes.clear();
    plugged.clear();
    setEngineDevices(KIVO_STRATA_FAKE_SPEAKERS, {"b", "d"});
    // The removal has to reach the service before "c" comes back; otherwise its old volume might
    // still be remembered and no report would follow.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return plugged.count() == 1; }));
    setEngineDevices(KIVO_STRATA_FAKE_SPEAKERS, {"b", "c", "d"});
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return volumes.count() == 1; }));
    EXPECT_EQ(volumeReports(volumes), QStringList({"c=100 muted"}));
}

TEST_F(DeviceServiceTest, EventsForUnknownDevicesChangeNothing) {
    startEngine();
    QSignalSpy speakers(service.get(), &TDeviceService::speakerStateChanged);
    setEngineDevices(KIVO_STRATA_FAKE_SPEAKERS, {"a"});  // speaker-0 goes, a comes
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return speakers.count() == 2; }));
    speakers.clear();
    service->setSpeakerVolume("a", 30);
    QSignalSpy volumes(service.get(), &TDeviceService::speakerVolumeChanged);
    service->setSpeakerPollInterval(5);
    waitForPolls(2, 1);
    ASSERT_EQ(volumeReports(volumes), QStringList({"a=30"}));

    // Added and removed devices the engine does not list: still one speaker
    // polled, and its volume, already reported, is not reported again.
    kivo_device_info ghost{};
    snprintf(ghost.device_id, sizeof(ghost.device_id), "ghost");
    kivo_strata_fake_fire_audio_device_state_changed(KIVO_UPDATE_TYPE_ADD,
                                                     KIVO_AUDIO_DEVICE_TYPE_OUTPUT, ghost);
    kivo_strata_fake_fire_audio_device_state_changed(KIVO_UPDATE_TYPE_DELETE,
                                                     KIVO_AUDIO_DEVICE_TYPE_OUTPUT, ghost);
    // Type 7 is not the output type, so no speaker signal may come of it: three events are fired
    // and two are counted.
    kivo_strata_fake_fire_audio_device_state_changed(KIVO_UPDATE_TYPE_DELETE,
                                                     static_cast<kivo_audio_device_type>(7), ghost);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return speakers.count() == 2; }));
    kivo_strata_fake_clear_call_log();
    waitForPolls(3, 1);
    const std::vector<std::string> reads =
        sorvel_test::allEngineArgs("kivo_strata_get_audio_device_volume");
    // At least three, since further polls may run before the wait ends.
    EXPECT_GE(reads.size(), 3u);
    for (const std::string& read : reads)
        EXPECT_EQ(read, R"([1,"a"])");
    EXPECT_EQ(volumes.count(), 1);
    // Checked again after the polls, when a late third signal would have arrived.
    EXPECT_EQ(speakers.count(), 2);
}

}  // namespace
