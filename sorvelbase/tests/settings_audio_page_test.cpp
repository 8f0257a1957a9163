// The audio page, alone and wired by the controller over the real settings
// model: pushed values never come back as requests, meters, gain control
// and the test buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSlider>

#include "core_service/kivo_app_misc_service.h"
#include "old_controllers/settings/kivo_device_model.h"
#include "old_controllers/settings/kivo_settings_audio_page.h"
#include "old_controllers/settings/kivo_settings_container.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "support/app_services_fixture.h"
#include "support/english_wordings.h"
#include "support/kept_shots.h"
#include "support/qt_print.h"
#include "support/service_doubles.h"
#include "testing/qt_wait.h"

namespace {

// Checks the audio page in two set-ups: plain tests build a page on the stack and hand it small
// device models, while the window fixture uses the page held by the settings container, over fake
// devices. In both, values pushed in from below must show without coming back as requests, and
// changes made on a widget must reach the model or the device. Sliders, meters and test buttons
// are found by type and position in the object tree, microphone first and speaker second, so
// creating the page's widgets in another order breaks these lookups.
QList<QSlider*> sliders(QWidget* page) {
    return page->findChildren<QSlider*>();
}

// Counts just the bars whose "foreground" property reads as "true", so other progress bars on the
// page do not shift the numbering. An index past the end gives null.
QProgressBar* meter(QWidget* page, int which) {
    QList<QProgressBar*> meters;
    for (QProgressBar* bar : page->findChildren<QProgressBar*>()) {
        if (bar->property("foreground").toString() == "true")
            meters << bar;
    }
    return meters.value(which);
}

TEST(SettingsAudioPageTest, PushedValuesAreShownWithoutRequests) {
    KivoSettingsAudioPage unbuilt(nullptr);
    unbuilt.setMicrophoneDeviceVolume(40);
    unbuilt.setMicrophoneCaptureVolumeWave(50);
    unbuilt.setMicrophoneIndex(1);  // nothing before setupUi, and no crash

    KivoSettingsAudioPage page(nullptr);
    page.setupUi();
    page.retranslateUi();
    page.initMicrophoneVolumeSlider(0, 100, 1);
    page.initSpeakerVolumeSilder(0, 100, 1);
    QSignalSpy micRequests(&page, &KivoSettingsAudioPage::microphoneVolumeChangedRequested);
    QSignalSpy speakerRequests(&page, &KivoSettingsAudioPage::speakerVolumeChangedRequested);
    QSlider* mic = sliders(&page).value(0);
    QSlider* speaker = sliders(&page).value(1);
    ASSERT_NE(speaker, nullptr);
    page.setMicrophoneDeviceVolume(40);
    EXPECT_EQ(mic->value(), 40);
    // One past the range set above. QSlider alone would clamp 101 to 100, so a value still at 40
    // shows that the page dropped the push before it reached the slider.
    page.setMicrophoneDeviceVolume(101);
    EXPECT_EQ(mic->value(), 40) << "out of range: ignored";
    EXPECT_EQ(micRequests.count(), 0);
    speaker->setValue(55);  // as a drag does
    ASSERT_EQ(speakerRequests.count(), 1);
    EXPECT_EQ(speakerRequests.at(0).at(0).toInt(), 55);

    KivoDeviceStringListModel microphones(QStringList{"a", "b", "c"});
    QSignalSpy choices(&microphones, &KivoDeviceStringListModel::selectedIndexChanged_fromUI);
    page.setMicrophoneListModel(&microphones);
    // Binding the same model again must not add a second connection, or the single pick below
    // would be reported twice.
    page.setMicrophoneListModel(&microphones);
    emit microphones.updateIndex_toUI(2);
    QComboBox* list = page.findChildren<QComboBox*>().value(0);
    EXPECT_EQ(list->currentIndex(), 2);
    EXPECT_EQ(choices.count(), 0) << "a pushed row is no user's choice";
    list->setCurrentIndex(1);
    EXPECT_EQ(choices.count(), 1) << "connected once";
}

TEST(SettingsAudioPageTest, MetersShowSixteenSteps) {
    KivoSettingsAudioPage page(nullptr);
    page.setupUi();
    // The steps are level × 16 / 100 rounded to the nearest whole: 3 gives 0.48 and no step, 4
    // gives 0.64 and one, 96 gives 15.36 and 15 steps, 97 gives 15.52 and the full 16.
    const struct {
        int level;
        int steps;
    } cases[] = {{3, 0}, {4, 1}, {50, 8}, {96, 15}, {97, 16}, {100, 16}};
    for (const auto& c : cases) {
        page.setMicrophoneCaptureVolumeWave(c.level);
        page.setSpeakerCaptureVolumeWave(c.level);
        EXPECT_EQ(meter(&page, 0)->value(), c.steps) << c.level;
        EXPECT_EQ(meter(&page, 1)->value(), c.steps) << c.level;
    }
    // The loop ended on level 100, so the meter already stands at 16 and the push of 110 must
    // leave it there.
    page.setMicrophoneCaptureVolumeWave(110);
    EXPECT_EQ(meter(&page, 0)->value(), 16) << "beyond the range the meter stays";
}

TEST(SettingsAudioPageTest, GainControlDisablesTheSliderAndClicksReachTheModel) {
    sorvel_test::EnglishWordings english;
    KivoSettingsAudioPage page(nullptr);
    page.setupUi();
    page.retranslateUi();
    KivoDeviceStringListModel microphones(QStringList{"a"});
    page.setMicrophoneListModel(&microphones);
    QSignalSpy agc(&microphones, &KivoDeviceStringListModel::enableMicrophoneAGC_fromui);
    // Set by code, so the box is ticked and the microphone slider locked while the model's spy
    // stays at 0. The click further down undoes both and is the one change reported, as false.
    page.enableMicrophoneAGC(true);
    QCheckBox* box = nullptr;
    for (QCheckBox* candidate : page.findChildren<QCheckBox*>()) {
        if (candidate->text() == KivoWordings::m_microphone_autovolume)
            box = candidate;
    }
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(sliders(&page).value(0)->isEnabled());
    EXPECT_EQ(agc.count(), 0);
    box->click();
    EXPECT_TRUE(sliders(&page).value(0)->isEnabled());
    ASSERT_EQ(agc.count(), 1);
    EXPECT_FALSE(agc.at(0).at(0).toBool());
    emit microphones.microphoneAGCEnableStateChanged_toui(true);
    EXPECT_TRUE(box->isChecked());
}

TEST(SettingsAudioPageTest, TheMuteOnJoiningBoxAndItsActionFollowEachOther) {
    sorvel_test::EnglishWordings english;
    KivoSettingsAudioPage page(nullptr);
    page.setupUi();
    page.retranslateUi();
    page.attachAutoMutedEnterRoomAction(nullptr);  // ignored
    QAction action(nullptr);
    action.setCheckable(true);
    // Checked before it is attached, so the box has to take over the action's state at once and
    // not wait for its next change.
    action.setChecked(true);
    page.attachAutoMutedEnterRoomAction(&action);
    QCheckBox* box = nullptr;
    for (QCheckBox* candidate : page.findChildren<QCheckBox*>()) {
        if (candidate->text() == KivoWordings::m_system_settings_mute_mic_joining)
            box = candidate;
    }
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    action.setChecked(false);
    EXPECT_FALSE(box->isChecked());
    box->click();
    EXPECT_TRUE(action.isChecked());
}

class SettingsAudioWindowTest : public sorvel_test::AppServicesFixture {
  protected:
    // The fake devices are filled in and registered before the app service starts, so the
    // controller finds them when it initializes. The page is borrowed from the container, so there
    // is no TearDown here to delete it.
    void SetUp() override {
        AppServicesFixture::SetUp();
        devices.microphones = {{"mic-a", "Microphone A"}, {"mic-b", "Microphone B"}};
        devices.speakers = {{"spk-a", "Speaker A"}};
        devices.cameras = {{"cam-a", "Camera A"}};
        services.addInterface("Sorvel.ITDeviceService", &devices);
        controller = startAppService()->settings();
        controller->initialize();
        controller->mainView();
        controller->pageContainer()->setCurrentPage(kSettingsItemKeyAudio);
        controller->showMainView(true);
        page = controller->pageContainer()->pageAs<KivoSettingsAudioPage>(kSettingsItemKeyAudio);
    }
    // Both test buttons share one object name, so they are told apart by position: 0 for the
    // microphone, 1 for the speaker.
    KivoToolButton* testButton(int which) {
        return page->findChildren<KivoToolButton*>("testVolume").value(which);
    }
    sorvel_test::FakeDeviceService devices;
    KivoSettingsController* controller = nullptr;
    KivoSettingsAudioPage* page = nullptr;
};

TEST_F(SettingsAudioWindowTest, TheTestButtonsFollowTheirTests) {
    sorvel_test::EnglishWordings english;
    ASSERT_NE(page, nullptr);
    // The page was built in SetUp, before the English wordings were installed, so its texts are
    // set again before they are compared.
    page->retranslateUi();
    KivoSettingsModel* model = controller->model();
    EXPECT_EQ(testButton(0)->text(), KivoWordings::m_mictest_start);
    EXPECT_EQ(testButton(1)->text(), KivoWordings::m_speaker_test);
    testButton(0)->click();
    EXPECT_TRUE(model->microphoneTestAction()->isChecked());
    EXPECT_EQ(testButton(0)->text(), KivoWordings::m_test_stop);
    // The speaker test stops the microphone test; both buttons follow.
    testButton(1)->click();
    EXPECT_FALSE(model->microphoneTestAction()->isChecked());
    EXPECT_EQ(testButton(0)->text(), KivoWordings::m_mictest_start);
    EXPECT_EQ(testButton(1)->text(), KivoWordings::m_test_stop);
    // Closing the window also ends the running speaker test, which shows in the button's text
    // going back.
    controller->closeMainView();
    EXPECT_EQ(testButton(1)->text(), KivoWordings::m_speaker_test);
}

TEST_F(SettingsAudioWindowTest, GainControlFromTheModelDisablesTheSlider) {
    ASSERT_NE(page, nullptr);
    controller->model()->microphoneAGCAction()->setChecked(true);
    // Goes through the model and not the check box, so it is the model's state that locks and
    // frees the slider here.
    controller->model()->enableMicrophoneAGC_fromui(true);
    EXPECT_FALSE(sliders(page).value(0)->isEnabled());
    controller->model()->enableMicrophoneAGC_fromui(false);
    EXPECT_TRUE(sliders(page).value(0)->isEnabled());
}

// A drag of either slider in the window reaches its own device's volume,
// with the device's signals held meanwhile so that the slider is not set back.
TEST_F(SettingsAudioWindowTest, DraggingEitherSliderSetsItsDevicesVolume) {
    ASSERT_NE(page, nullptr);
    const struct {
        int slider;
        int value;
        QString call;
    } cases[] = {{0, 37, QStringLiteral("micVolume:mic-a:37")},
                 {1, 64, QStringLiteral("speakerVolume:spk-a:64")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call.toStdString());
        // Starting up may already have recorded calls. The comparison below covers the whole list,
        // so an extra call, a missing one or a changed order fails the test. The first microphone,
        // mic-a, is the current one, hence its id in the expected call.
        devices.calls.clear();
        sliders(page).value(c.slider)->setValue(c.value);  // as a drag does
        EXPECT_EQ(devices.calls, (QStringList{QStringLiteral("block:1"), c.call, QStringLiteral("block:0")}));
    }
}

TEST_F(SettingsAudioWindowTest, Pictures) {
    for (const char* language : {"en", "zh_CN"}) {
        sorvel_test::LanguageWordings wordings(language);
        controller->uninitialize();
        controller->mainView();
        controller->pageContainer()->setCurrentPage(kSettingsItemKeyAudio);
        controller->showMainView(true);
        // Gives the picture something to show: the slider at 60, and a level of 45, which by the
        // sixteen-step rule is 7.2 and so lights 7 steps.
        controller->model()->setCurrentMicrophoneVolume_fromui(60);
        emit controller->model()->microphoneListModel()->microphoneVolumeWave_toui(45);
        sorvel_test::keepShot(controller->mainView()->grab().toImage(),
                              QStringLiteral("settings_audio_%1.png").arg(language));
        controller->closeMainView();
    }
}

}  // namespace
