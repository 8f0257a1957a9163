// The room device manager: the current member's camera and microphone flags,
// as the member list reports them, reach the engine through the real device
// service (engine stand-in).
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "managers/in_room/logic/room_device/t_room_device_mgr.h"
#include "platform/sdk_engine/kivo_sdk_engine_mac_utils.h"
#include "services/device/t_device_service.h"
#include "support/in_room_fixture.h"
#include "support/service_doubles.h"
#include "support/strata_engine_fixture.h"

using sorvel::inroom::mgr::TRoomDeviceMgr;
using sorvel::services::TDeviceService;
using sorvel_test::allEngineArgs;
using sorvel_test::InRoomFixture;

namespace {

using Calls = std::vector<std::string>;

// A stream service whose preview state the test switches by hand; the rest comes from the stub.
class PreviewingStream : public sorvel_test::StreamServiceStub {
    Q_OBJECT
  public:
    bool isPreviewing() const override { return previewing; }
    bool previewing = false;
};

class RoomDeviceMgrTest : public sorvel_test::StrataEngineTest {
  protected:
    // The device service must be registered before finishServices(), and the engine must exist
    // before the manager is created. The call log is cleared last, so the tests see only the calls
    // they cause themselves.
    void SetUp() override {
        StrataEngineTest::SetUp();
        world = std::make_unique<InRoomFixture>();
        devices = std::make_unique<TDeviceService>();
        world->addService(QStringLiteral("Sorvel.ITDeviceService"), devices.get());
        world->finishServices();
        ASSERT_NE(createEngine(world->entrance->eventHandler), nullptr);
        manager = std::make_unique<TRoomDeviceMgr>();
        kivo_strata_fake_clear_call_log();
    }
    // The microphone status is set through a static function and would carry over into the next
    // test, so it is set to -1 here. The objects then go in the reverse of their creation:
    // manager, device service, world and last the engine.
    void TearDown() override {
        KivoSDKEngineMacUtils::setAuthorizedStatusForTesting(
            KivoSDKEngineMacUtils::kAuthorizedDeviceMicrophone, -1);
        manager.reset();
        devices.reset();
        world.reset();
        StrataEngineTest::TearDown();
    }

    // Posts the enter result straight to the manager. Code 0 means the room was entered, any other
    // value a failure.
    void enter(int code = 0) {
        InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult, code);
    }
    // Each entry holds the arguments of one engine call, with the on flag first: "[true,0]"
    // switches the camera on.
    static Calls cameraCalls() { return allEngineArgs("kivo_strata_enable_camera"); }
    // The engine call is a mute, so the flag is inverted: a microphone switched on shows as
    // "[false]", one switched off as "[true]".
    static Calls microphoneCalls() { return allEngineArgs("kivo_strata_mute_microphone"); }

    std::unique_ptr<InRoomFixture> world;
    std::unique_ptr<TDeviceService> devices;
    std::unique_ptr<TRoomDeviceMgr> manager;
};

TEST_F(RoomDeviceMgrTest, TheCurrentMembersFlagsReachTheDevices) {
    // The arguments after the name are the camera flag, the microphone flag and whether this is
    // the current member. Only "u1" is current here.
    const TMemberModelSharedPointer self = world->members->addMember("u1", false, false, true);
    const TMemberModelSharedPointer other = world->members->addMember("u2", false, false);
    enter();
    // A second connection would forward every change twice, and the two calls per device expected
    // below would become four.
    enter();  // connected once

    world->members->setCamera(self, true);
    world->members->setMicrophone(self, true);
    world->members->setCamera(self, false);
    world->members->setMicrophone(self, false);
    // The lists are compared whole, so they also prove that entering the room made no engine call
    // by itself.
    EXPECT_EQ(cameraCalls(), (Calls{"[true,0]", "[false,0]"}));
    EXPECT_EQ(microphoneCalls(), (Calls{"[false]", "[true]"}));

    // Another member's flags and other attributes touch no device.
    world->members->setCamera(other, true);
    // Both counts stay at two after this, since neither the other member's changes nor the speaker
    // flag may be forwarded.
    world->members->setMicrophone(other, true);
    world->members->setSpeakerMute(self, true);
    EXPECT_EQ(cameraCalls().size(), 2u);
    EXPECT_EQ(microphoneCalls().size(), 2u);

    // Turning the microphone on checks the system's consent.
    KivoSDKEngineMacUtils::setAuthorizedStatusForTesting(
        KivoSDKEngineMacUtils::kAuthorizedDeviceMicrophone, 2);
    QSignalSpy errors(devices.get(), &TDeviceService::deviceError);
    world->members->setMicrophone(self, true);
    // Fatal, because the next line reads the first error. With status 2, switching the microphone
    // on must report exactly one error, naming the device and the code 1006003.
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0), (QList<QVariant>{"microphone", 1006003}));
}

TEST_F(RoomDeviceMgrTest, EveryLoadOfTheListAppliesBothFlags) {
    enter();
    // No current member yet: nothing.
    world->members->member.clear();
    emit world->members->initFinished(true, false);
    EXPECT_TRUE(cameraCalls().empty());
    EXPECT_TRUE(microphoneCalls().empty());

    world->members->addMember("u1", true, false, true);
    emit world->members->initFinished(true, false);
    emit world->members->initFinished(false, true);  // a reconnect, whatever its result
    // Two loads give two calls per device although no flag changed between them. The camera is on,
    // so it shows "[true,0]"; the microphone is off, so it is muted with "[true]".
    EXPECT_EQ(cameraCalls(), (Calls{"[true,0]", "[true,0]"}));
    EXPECT_EQ(microphoneCalls(), (Calls{"[true]", "[true]"}));

    // A microphone that is on is enabled with the consent check.
    world->members->member->setMicrophoneEnabled(true);
    KivoSDKEngineMacUtils::setAuthorizedStatusForTesting(
        KivoSDKEngineMacUtils::kAuthorizedDeviceMicrophone, 1);
    QSignalSpy errors(devices.get(), &TDeviceService::deviceError);
    emit world->members->initFinished(true, true);
    // The failed consent check does not stop the engine call: the microphone is still unmuted, and
    // one error is reported beside it.
    EXPECT_EQ(microphoneCalls().back(), "[false]");
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(1).toInt(), 1006003);
}

// The camera menu's or settings page's preview shows the camera with the
// member's camera off: the member's camera going off leaves it running.
TEST_F(RoomDeviceMgrTest, APreviewKeepsTheCameraRunningWhileTheMembersIsOff) {
    PreviewingStream streams;
    world->addService(QStringLiteral("Sorvel.ITStreamService"), &streams);
    const TMemberModelSharedPointer self = world->members->addMember("u1", true, false, true);
    enter();
    // From here on the member's camera flag alone no longer decides. The preview state is asked
    // again at each change and each load, so clearing it below takes effect at the next change.
    streams.previewing = true;
    world->members->setCamera(self, false);
    emit world->members->initFinished(true, false);
    streams.previewing = false;
    world->members->setCamera(self, true);
    world->members->setCamera(self, false);
    // In order: off during the preview keeps "[true,0]", the load during the preview gives it
    // again, switching on after the preview gives the third, and only the last off reaches the
    // engine as "[false,0]".
    EXPECT_EQ(cameraCalls(), (Calls{"[true,0]", "[true,0]", "[true,0]", "[false,0]"}));
}

TEST_F(RoomDeviceMgrTest, AFailedEnterConnectsNothing) {
    const TMemberModelSharedPointer self = world->members->addMember("u1", false, false, true);
    // The member and the services are all in place, so the failure code is the only thing that
    // keeps the manager from forwarding.
    enter(5);
    world->members->setCamera(self, true);
    emit world->members->initFinished(true, false);
    EXPECT_TRUE(cameraCalls().empty());
    EXPECT_TRUE(microphoneCalls().empty());
}

TEST_F(RoomDeviceMgrTest, WithoutTheDeviceServiceNothingChanges) {
    const TMemberModelSharedPointer self = world->members->addMember("u1", false, false, true);
    enter();
    // The service goes after the manager has connected, so the changes below still arrive but find
    // no service to act on. The second reset in TearDown does nothing on an empty pointer.
    devices.reset();
    world->members->setCamera(self, true);
    emit world->members->initFinished(true, false);
    EXPECT_TRUE(cameraCalls().empty());
}

}  // namespace

#include "room_device_mgr_test.moc"
