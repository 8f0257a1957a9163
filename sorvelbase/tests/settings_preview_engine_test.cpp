// The camera page's preview over the real stream service and the engine
// stand-in: entering the page starts the preview, the camera's frames reach
// the page's tile, and hiding the window stops the preview again.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProgressBar>
#include <QAction>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "old_controllers/settings/kivo_settings_audio_page.h"
#include "old_controllers/settings/kivo_settings_camera_page.h"
#include "old_controllers/settings/kivo_settings_container.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_device_model.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "services/stream/t_stream_settings_service.h"
#include "support/colour_near.h"
#include "support/english_wordings.h"
#include "support/kept_shots.h"
#include "support/service_doubles.h"
#include "support/stream_service_fixture.h"
#include "testing/pattern_probe.h"
#include "testing/qt_wait.h"

namespace {

using sorvel_test::engineCalls;
using sorvel_test::TestFrame;

class SettingsPreviewEngineTest : public sorvel_test::StreamServiceTest {
  protected:
    void SetUp() override {
        StreamServiceTest::SetUp();
        ASSERT_TRUE(settingsDir.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    }
    // The tile's middle pixel once the window shows it.
    QColor middleOf(KivoSettingsCameraPage* page) {
        KivoVideoSourcePlayer* player = page->player();
        const QImage shot = player->grab().toImage();
        return shot.pixelColor(shot.width() / 2, shot.height() / 2);
    }
    void sendFrame(unsigned char b, unsigned char g, unsigned char r) {
        TestFrame frame(64, 36, b, g, r, 255);
        kivo_strata_fake_fire_custom_video_render_captured_frame_data(
            frame.planes, frame.lengths, frame.library(), KIVO_VIDEO_FLIP_MODE_NONE,
            KIVO_PUBLISH_CHANNEL_MAIN);
    }
    QTemporaryDir settingsDir;
};

TEST_F(SettingsPreviewEngineTest, TheCameraPageShowsThePreviewFramesUntilTheWindowHides) {
    ASSERT_NE(enableEngine(), nullptr);
    enterRoom();
    world->members->addMember("u1", true, true, true);
    KivoSettingsController controller(nullptr);
    controller.initialize();
    controller.mainView();
    controller.pageContainer()->setCurrentPage(kSettingsItemKeyCamera);
    controller.showMainView(true);
    auto* page = controller.pageContainer()->pageAs<KivoSettingsCameraPage>(kSettingsItemKeyCamera);
    ASSERT_NE(page, nullptr);

    // Frames of two colours in turn: the tile follows each.
    for (const QColor& colour : {QColor(255, 0, 0), QColor(0, 0, 255)}) {
        ASSERT_TRUE(kivo_testing::waitUntil([&] {
            sendFrame(colour.blue(), colour.green(), colour.red());
            kivo_testing::drainEvents();
            return bool(kivo_testing::colourNear(middleOf(page), colour));
        })) << colour.name().toStdString();
    }
    EXPECT_GE(engineCalls("kivo_strata_start_preview"), 1);
    // Hidden, the page's source presents no new frame.
    controller.closeMainView();
    sendFrame(0, 255, 0);
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_NE(middleOf(page), QColor(0, 255, 0));
}

// With no frames of the test's own, the stand-in's camera reaches the tile:
// its pattern in the hue of the own stream's picture, moving from frame to
// frame. (The preview's picture exists once the local member is in the room.)
TEST_F(SettingsPreviewEngineTest, TheCameraPageShowsTheStandInsMovingPattern) {
    ASSERT_NE(enableEngine(), nullptr);
    enterRoom();
    world->members->addMember("u1", true, true, true);
    for (const char* language : {"en", "zh_CN"}) {
        sorvel_test::LanguageWordings wordings(language);
        KivoSettingsController controller(nullptr);
        controller.initialize();
        controller.mainView();
        controller.pageContainer()->setCurrentPage(kSettingsItemKeyCamera);
        controller.showMainView(true);
        auto* page =
            controller.pageContainer()->pageAs<KivoSettingsCameraPage>(kSettingsItemKeyCamera);
        ASSERT_NE(page, nullptr);
        const QString own = pattern_probe::mainStreamOf(
            pattern_probe::calledStreams("kivo_strata_start_publishing_stream"), "u1");
        ASSERT_FALSE(own.isEmpty());
        QImage first;
        QRect area;
        ASSERT_TRUE(kivo_testing::waitUntil([&] {
            kivo_testing::drainEvents();
            first = page->player()->grab().toImage();
            area = pattern_probe::patternArea(first, own);
            return !area.isEmpty();
        })) << language;
        EXPECT_GE(area.width() * 2, first.width()) << "the pattern fills the tile";
        ASSERT_TRUE(kivo_testing::waitUntil([&] {
            kivo_testing::drainEvents();
            return pattern_probe::changedWithin(first, page->player()->grab().toImage(), area);
        })) << language;
        sorvel_test::keepShot(controller.mainView()->grab().toImage(),
                              QStringLiteral("settings_camera_pattern_%1.png").arg(language));
        controller.closeMainView();
    }
}

// The speaker test plays the sound written beside the program once and
// ends by itself; starting it stopped the microphone test.
TEST_F(SettingsPreviewEngineTest, TheSpeakerTestEndsWhenItsSoundHasPlayed) {
    ASSERT_TRUE(QFile::exists(QCoreApplication::applicationDirPath() + "/speaker_test.wav"));
    ASSERT_NE(enableEngine(), nullptr);
    sorvel_test::FakeDeviceService devices;
    devices.microphones = {{"mic-a", "Microphone A"}};
    devices.speakers = {{"spk-a", "Speaker A"}};
    world->addService("Sorvel.ITDeviceService", &devices);
    KivoSettingsController controller(nullptr);
    controller.initialize();
    controller.showMainView(true);
    KivoSettingsModel* model = controller.model();
    model->microphoneTestAction()->trigger();
    ASSERT_TRUE(model->microphoneTestAction()->isChecked());
    QElapsedTimer clock;
    clock.start();
    model->speakerTestAction()->trigger();
    EXPECT_TRUE(model->speakerTestAction()->isChecked());
    EXPECT_FALSE(model->microphoneTestAction()->isChecked());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !model->speakerTestAction()->isChecked(); },
                                        30000));
    EXPECT_GE(clock.elapsed(), 900) << "the sound lasts a second";
    controller.closeMainView();
}

// The audio page's meter of the microphone test, on the audio page of a
// shown settings window over the stand-in's tone microphone. (In a room: the
// stream service starts the engine's level reports on entering it.)
class SettingsMicrophoneMeterTest : public SettingsPreviewEngineTest {
  protected:
    void SetUp() override {
        SettingsPreviewEngineTest::SetUp();
        // Made once the room's world exists: its constructor looks for it.
        levels = std::make_unique<sorvel::services::TStreamSettingsService>();
        world->addService("Sorvel.ITStreamSettingsService", levels.get());
        world->finishServices();
        ASSERT_NE(enableEngine(), nullptr);
        enterRoom();
        devices.microphones = {{"mic-a", "Microphone A"}};
        devices.speakers = {{"spk-a", "Speaker A"}};
        world->addService("Sorvel.ITDeviceService", &devices);
        controller = std::make_unique<KivoSettingsController>(nullptr);
        controller->initialize();
        controller->mainView();
        controller->pageContainer()->setCurrentPage(kSettingsItemKeyAudio);
        controller->showMainView(true);
        auto* page =
            controller->pageContainer()->pageAs<KivoSettingsAudioPage>(kSettingsItemKeyAudio);
        ASSERT_NE(page, nullptr);
        for (QProgressBar* bar : page->findChildren<QProgressBar*>()) {
            if (meter == nullptr && bar->property("foreground").toString() == "true")
                meter = bar;
        }
        ASSERT_NE(meter, nullptr);
        QObject::connect(meter, &QProgressBar::valueChanged,
                         [this](int value) { highest = qMax(highest, value); });
    }
    void TearDown() override {
        if (controller)
            controller->closeMainView();
        controller.reset();
        levels.reset();
        SettingsPreviewEngineTest::TearDown();
    }
    QAction* testAction() const { return controller->model()->microphoneTestAction(); }

    std::unique_ptr<sorvel::services::TStreamSettingsService> levels;
    sorvel_test::FakeDeviceService devices;
    std::unique_ptr<KivoSettingsController> controller;
    QProgressBar* meter = nullptr;
    int highest = 0;
};

// The engine reports the level every 100 ms and the meter moves every
// 100 ms: the first report after the start carries the tone, and the first
// move of the meter after that report lifts it, so the meter is up within
// two intervals of each (the events are counted, not timed).
TEST_F(SettingsMicrophoneMeterTest, TheFirstReportAfterTheStartLiftsTheNextMeterMove) {
    // Reports ('r') and meter moves ('m') in the order the main thread saw them.
    QVector<QPair<char, double>> seen;
    QObject scope;  // the connections end with the test's records
    QObject::connect(levels.get(), &sorvel::services::TStreamSettingsService::microphoneSoundLevelUpdate,
                     &scope, [&seen](float level) { seen.append({'r', level}); });
    QObject::connect(controller->model()->microphoneListModel(),
                     &KivoDeviceStringListModel::microphoneVolumeWave_toui, &scope,
                     [&seen](int level) { seen.append({'m', static_cast<double>(level)}); });
    testAction()->trigger();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return meter->value() > 0; }));
    int firstReport = -1;
    for (int i = 0; i < seen.size() && firstReport < 0; ++i) {
        if (seen[i].first == 'r')
            firstReport = i;
    }
    ASSERT_GE(firstReport, 0);
    EXPECT_GT(seen[firstReport].second, 0) << "the first report carries the tone";
    int nextMove = firstReport + 1;
    while (nextMove < seen.size() && seen[nextMove].first != 'm')
        ++nextMove;
    ASSERT_LT(nextMove, seen.size());
    EXPECT_GT(seen[nextMove].second, 0) << "the meter's first move after the report lifts it";
    testAction()->trigger();
}

TEST_F(SettingsMicrophoneMeterTest, TheToneLiftsTheMeterAndStoppingDropsItTo0) {
    testAction()->trigger();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return meter->value() > 0; }));
    testAction()->trigger();
    EXPECT_FALSE(testAction()->isChecked());
    EXPECT_EQ(meter->value(), 0);
}

// Muted, the engine hears silence: the meter stays at 0 for the whole test,
// which ends by itself.
TEST_F(SettingsMicrophoneMeterTest, AMutedMicrophoneKeepsTheMeterAt0) {
    ASSERT_EQ(kivo_strata_mute_microphone(true), 0);
    int reports = 0;
    QObject scope;
    QObject::connect(levels.get(), &sorvel::services::TStreamSettingsService::microphoneSoundLevelUpdate,
                     &scope, [&reports](float) { ++reports; });
    testAction()->trigger();
    ASSERT_TRUE(testAction()->isChecked());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !testAction()->isChecked(); }, 60000));
    EXPECT_EQ(highest, 0);
    EXPECT_EQ(meter->value(), 0);
    EXPECT_GT(reports, 0) << "the engine reported, and reported silence";
    // Unmuted, the same test lifts it: the silence was the mute's.
    ASSERT_EQ(kivo_strata_mute_microphone(false), 0);
    testAction()->trigger();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return meter->value() > 0; }));
}

// The speaker test's meter (the page's second one) follows the sound as it
// plays and drops to 0 when it has played.
TEST_F(SettingsMicrophoneMeterTest, TheSpeakerMeterFollowsTheTestSound) {
    auto* page = controller->pageContainer()->pageAs<KivoSettingsAudioPage>(kSettingsItemKeyAudio);
    QProgressBar* speakerMeter = nullptr;
    for (QProgressBar* bar : page->findChildren<QProgressBar*>()) {
        if (bar != meter && bar->property("foreground").toString() == "true")
            speakerMeter = bar;
    }
    ASSERT_NE(speakerMeter, nullptr);
    // The meter after each level the page was given (the page sets it
    // before this hears of it): on a loaded machine the second of sound may
    // play out between two looks at the meter.
    QVector<int> shown;
    QObject scope;
    QObject::connect(controller->model()->speakerListModel(),
                     &KivoDeviceStringListModel::speakerVolumeWave_toui, &scope,
                     [&shown, speakerMeter] { shown.append(speakerMeter->value()); });
    QAction* speakerTest = controller->model()->speakerTestAction();
    speakerTest->trigger();
    ASSERT_TRUE(speakerTest->isChecked());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !speakerTest->isChecked(); },
                                        kivo_testing::kPhaseDeadlineMs));
    // The sound is a tone at 0.3 of full scale.
    EXPECT_TRUE(shown.contains(KivoSettingsAudioPage::meterLevel(30))) << shown.size();
    EXPECT_EQ(speakerMeter->value(), 0);
    EXPECT_EQ(highest, 0) << "the microphone's meter stays down";
}

}  // namespace
