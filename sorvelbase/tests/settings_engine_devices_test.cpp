// The device half of the settings model over the real device service and
// the engine stand-in: the engine's devices, its plug events and the model's
// choices meet end to end.
#include <gtest/gtest.h>

#include <atomic>

#include <QSignalSpy>

#include "common/wordings/kivo_wordings.h"
#include "engine/kivo_strata_sdk.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_model_p.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "services/device/t_device_service.h"
#include "support/in_room_fixture.h"
#include "support/service_doubles.h"
#include "support/settings_fixture.h"
#include "support/strata_engine_fixture.h"

namespace {

// Shows the empty ID as "<default>", which keeps the system default apart from the engine's own
// camera IDs in the comparisons.
QStringList ids(const QVector<KivoDeviceModel>& list) {
    QStringList result;
    for (const KivoDeviceModel& entry : list)
        result << (entry.id.isEmpty() ? QStringLiteral("<default>") : entry.id);
    return result;
}

class SettingsEngineDevicesTest : public sorvel_test::SettingsFixture {
  protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        kivo_strata_fake_reset();
        kivo_strata_fake_set_relay("");
        KivoWordings::translate();
        world = std::make_unique<sorvel_test::InRoomFixture>();
        // This context comes from `world` and exists only once that is made. The manager has to be
        // in it before the model is built.
        TContextEngine::context(TContextEngine::kContextTypeGlobal)
            ->addInterface("Sorvel.ITSettingsMgr", &settingsMgr);
        devices = std::make_unique<sorvel::services::TDeviceService>();
        world->addService("Sorvel.ITDeviceService", devices.get());
        world->finishServices();
        // The engine gets the event handler of `world`, so its device events arrive the way they
        // do in a room.
        ASSERT_NE(KIVO::STRATA::KivoStrataSDK::createEngine(1, std::string(64, 's'), false,
                                                            KIVO::STRATA::KivoScenarioGeneral,
                                                            world->entrance->eventHandler),
                  nullptr);
        model = makeModel();
        d = model->findChild<KivoSettingsModelPrivate*>();
        model->cameraListModel();
    }
    void TearDown() override {
        // Taken down from the top: first the model that uses the service, then the engine, and
        // only then the service and the world. The engine holds the world's event handler, so the
        // world has to stay until the engine is gone.
        model.reset();
        KIVO::STRATA::IKivoStrataEngine* engine = KIVO::STRATA::KivoStrataSDK::getEngine();
        // The flag is shared because the callback may run late: if the wait below gives up first,
        // the callback still writes to memory that its own copy keeps alive.
        auto done = std::make_shared<std::atomic<bool>>(false);
        KIVO::STRATA::KivoStrataSDK::destroyEngine(engine, [done] { *done = true; });
        EXPECT_TRUE(kivo_testing::waitUntil([done] { return done->load(); }));
        // Handles events that are still queued while the objects they may be meant for exist.
        kivo_testing::drainEvents();
        kivo_strata_fake_reset();
        devices.reset();
        world.reset();
    }

    std::unique_ptr<sorvel_test::InRoomFixture> world;
    sorvel_test::FakeSettingsMgr settingsMgr;
    std::unique_ptr<sorvel::services::TDeviceService> devices;
    std::unique_ptr<KivoSettingsModel> model;
    KivoSettingsModelPrivate* d = nullptr;
};

TEST_F(SettingsEngineDevicesTest, EngineCamerasArePlugChoiceAndUnplugOfTheModel) {
    d->updateDeviceList();
    // The stand-in's two cameras: the system default comes first and is current.
    EXPECT_EQ(ids(model->availableCameras()), QStringList({"<default>", "camera-0", "camera-1"}));
    EXPECT_EQ(model->currentCamera(), "");
    d->connectDeviceSignals(true);

    // Plugged in the engine, offered by the model, chosen in the engine.
    QSignalSpy plugged(devices.get(), &sorvel::services::TDeviceService::cameraStateChanged);
    // The call sets the whole list, not a difference: naming three cameras where there were two
    // amounts to plugging in "camera-2".
    sorvel_test::setEngineDevices(KIVO_STRATA_FAKE_CAMERAS, {"camera-0", "camera-1", "camera-2"});
    // The event does not arrive within the call, so the test waits for the service's signal. The
    // model was connected before this spy, and Qt calls directly connected slots in the order of
    // connection, so the model has already handled the event when the count changes.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return plugged.count() == 1; }));
    EXPECT_EQ(ids(model->availableCameras()),
              QStringList({"<default>", "camera-0", "camera-1", "camera-2"}));
    kivo_strata_fake_clear_call_log();
    EXPECT_TRUE(model->setCurrentCamera("camera-2"));
    EXPECT_EQ(sorvel_test::engineArgs("kivo_strata_use_video_device"), R"(["camera-2",0])");

    // The chosen camera unplugged: the model falls back to the system
    // default, and the engine is told so.
    sorvel_test::setEngineDevices(KIVO_STRATA_FAKE_CAMERAS, {"camera-0", "camera-1"});
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return plugged.count() == 2; }));
    // Two cameras remain, so the default entry is still offered and the model can fall back to it.
    // With a single camera left there would be no such entry.
    EXPECT_EQ(model->currentCamera(), "");
    // The log was not cleared after the choice of "camera-2", so this also relies on `engineArgs`
    // giving the arguments of the latest call.
    EXPECT_EQ(sorvel_test::engineArgs("kivo_strata_use_video_device"), R"(["",0])");
}

}  // namespace
