// The device half of the settings model writes its shared steps' lines under
// the slot that ran them, as a reader of the log looks them up.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/context/application_context.h"
#include "common/context/context_engine.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_model_p.h"
#include "support/log_capture.h"
#include "support/service_doubles.h"
#include "support/settings_fixture.h"

namespace {

using sorvel_test::FakeDeviceService;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

// Builds a settings model over a device double holding two cameras, two microphones and two
// speakers, with the device signals connected, so that a test can trigger a slot either through
// the model or by emitting from the double.
class SettingsDeviceLogTest : public sorvel_test::SettingsFixture {
  protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        KivoWordings::translate();
        // The contexts are filled and registered before makeModel(), so the model finds both
        // services from the start.
        services.addInterface("Sorvel.ITDeviceService", &devices);
        global.addInterface("Sorvel.ITSettingsMgr", &settingsMgr);
        ASSERT_TRUE(TContextEngine::addContext(TContextEngine::kContextTypeServices, &services));
        ASSERT_TRUE(TContextEngine::addContext(TContextEngine::kContextTypeGlobal, &global));
        model = makeModel();
        d = model->findChild<KivoSettingsModelPrivate*>();
        // The returned lists are not used; the calls are made so that the three lists exist before
        // updateDeviceList() runs.
        model->cameraListModel();
        model->microphoneListModel();
        model->speakerListModel();
        // Two of each: the default entry stays offered.
        devices.cameras = {{"A", "Cam A"}, {"B", "Cam B"}};
        devices.microphones = {{"M", "Mic"}, {"N", "Mic 2"}};
        devices.speakers = {{"S", "Speaker"}, {"T", "Speaker 2"}};
        d->updateDeviceList();
        d->connectDeviceSignals(true);
    }
    void TearDown() override {
        // The model goes first, while the contexts it may look services up in are still
        // registered. The contexts are then removed because they are members of this fixture and
        // would otherwise stay registered after their destruction.
        model.reset();
        TContextEngine::removeContext(TContextEngine::kContextTypeServices);
        TContextEngine::removeContext(TContextEngine::kContextTypeGlobal);
    }

    FakeDeviceService devices;
    sorvel_test::FakeSettingsMgr settingsMgr;
    TApplicationContext services;
    TApplicationContext global;
    std::unique_ptr<KivoSettingsModel> model;
    KivoSettingsModelPrivate* d = nullptr;
};

TEST_F(SettingsDeviceLogTest, SharedStepsLogUnderTheSlotThatRanThem) {
    const struct {
        const char* name;
        std::function<void()> act;
        std::string function;  // in the line's second bracket
        std::string text;
    } cases[] = {
        {"stored speaker present", [&] { model->setCurrentSpeaker_fromui(-10); },
         "void KivoSettingsModel::setCurrentSpeaker_fromui(int)", "default speaker exists, id: "},
        {"stored camera gone",
         [&] {
             // No camera of the double has this id (they are "A" and "B"), which forces the
             // fallback to the system default.
             d->setValue(kCameraGroup, kDefaultDevice, QStringLiteral("gone"));
             model->setCurrentCamera_fromui(-10);
         },
         "void KivoSettingsModel::setCurrentCamera_fromui(int)",
         "default camera NOT exists, use system default"},
        {"default microphone kept",
         [&] { emit devices.microphoneStateChanged("O", "Mic 3", 0); },
         "KivoSettingsModelPrivate::onMicrophoneStateChanged_fromext(",
         "selected item not changed, force to set mic"},
        {"speaker silent", [&] { emit devices.speakerVolumeChanged("S", 0, false); },
         "KivoSettingsModelPrivate::onSpeakerVolumeChanged_fromext(",
         "device id: S, volume: 0, muted: false"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case keeps an earlier case's lines from matching.
        LogCapture capture;
        c.act();
        bool found = false;
        // The loop does not stop at the first match: each line with the text has to carry the
        // right function.
        for (const std::string& line : capture.lines(LogChannel::kNotice)) {
            if (line.find(c.text) == std::string::npos)
                continue;
            found = true;
            const std::string prefix = "[Settings][";
            ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
            // In "[Settings][void A::b(int)] text" the prefix is 11 characters long and "] " is
            // found at 25, so 25 - 11 = 14 characters are cut out: "void A::b(int)".
            const std::string function = line.substr(prefix.size(), line.find("] ") - prefix.size());
            EXPECT_NE(function.find(c.function), std::string::npos) << c.name << ": " << line;
        }
        // Without this, a case that logged nothing at all would pass.
        EXPECT_TRUE(found) << c.name;
    }
}

}  // namespace
