/*
 * Runs the settings controller, its model and the window's pages together on top of the service
 * doubles of AppServicesFixture. Each test starts the application service and takes the controller
 * from its settings(); tests that need the window initialise the controller first, then build the
 * window with mainView() or show it with showMainView(). Changes are made through the model, a
 * page's button or an emitted preference signal, and are read back from widgets, captured log
 * lines, recorded indicator calls or the stream double. A preference update is not expected to
 * have been handled when emit returns, so the tests wait for its log line before they look at the
 * results.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>

#include "common/utils/kivo_cache_manager.h"
#include "common/wordings/kivo_wordings.h"
#include "common/wordings/path_in_text.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_preference.h"
#include "old_controllers/settings/kivo_settings_about_page.h"
#include "old_controllers/settings/kivo_settings_accessibility_page.h"
#include "old_controllers/settings/kivo_settings_container.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_security_info_model.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_model_p.h"
#include "old_controllers/settings/kivo_settings_page.h"
#include "platform/widget_toolkit/kivo_indicator_wrapper.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "support/app_services_fixture.h"
#include "support/log_capture.h"
#include "support/qt_print.h"
#include "testing/qt_wait.h"

namespace {

using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

class SettingsControllerTest : public sorvel_test::AppServicesFixture {};

TEST_F(SettingsControllerTest, TheModelTakesTheShippedPresetsOnceLoaded) {
    KivoAppMiscService* app = startAppService();
    KivoSettingsController* controller = app->settings();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->parent(), app);
    controller->initialize();
    ASSERT_EQ(controller->configuration().size(), 1);
    KivoSettingsModel* model = controller->model();
    // The model is made once and kept: a second call has to return the same object, or settings
    // changed through one pointer would be missed by holders of the other.
    EXPECT_EQ(controller->model(), model);
    EXPECT_EQ(model->supportedResolution().size(), 4);
    EXPECT_EQ(model->supportedVideoQualityLevel(), QVector<int>({0, 1, 2}));
    EXPECT_FALSE(model->isScreenAutoDetected());  // multi-screen is not allowed

    // Capturing starts after initialize(), so the counts below cover only the updates emitted by
    // the test itself.
    LogCapture capture;
    emit app->preference()->updated(true);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return capture.count(LogChannel::kNotice, "onPreferenceUpdated(bool)] entry") == 1; }));
    // Called twice on purpose: a second uninitialize() has to be harmless, and the update emitted
    // afterwards must no longer reach the slot.
    controller->uninitialize();
    controller->uninitialize();
    emit app->preference()->updated(true);
    // Something that must not happen cannot be waited for, so the queue is run empty first.
    // Without this the count could still be 1 merely because the slot had not run yet.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(capture.count(LogChannel::kNotice, "onPreferenceUpdated(bool)] entry"), 1);
}

// The security page marks the row of this machine: the device the
// application runs on, and no other.
TEST_F(SettingsControllerTest, OnlyTheApplicationsOwnDeviceIsTheLocalOne) {
    // Set before the application service starts, so that whatever reads the id during the start
    // already finds it.
    dc.setGuid("machine-7f3a");
    KivoAppMiscService* app = startAppService();
    auto* d = app->settings()->model()->findChild<KivoSettingsModelPrivate*>();
    ASSERT_NE(d, nullptr);
    const QString own = QStringLiteral("machine-7f3a");
    EXPECT_TRUE(d->securityInfoModel()->isLocalDevice(own));
    // The longer id "machine-7f3a0" begins with the own one, so a comparison by prefix would
    // wrongly accept it. The empty id below stands for a device that reports none.
    EXPECT_FALSE(d->securityInfoModel()->isLocalDevice(own + QLatin1Char('0')));
    EXPECT_FALSE(d->securityInfoModel()->isLocalDevice(QString()));
}

// The entry reads the UI language (and so makes the model) before it
// initialises the controller: the presets must not be lost that way.
TEST_F(SettingsControllerTest, AModelMadeBeforeInitializeStillGetsThePresets) {
    KivoAppMiscService* app = startAppService();
    // This first call to model() is what creates the model, ahead of initialize(), and the four
    // resolutions have to be there already.
    EXPECT_EQ(app->settings()->model()->supportedResolution().size(), 4);
    app->settings()->initialize();
    EXPECT_EQ(app->settings()->configuration().size(), 1);
}

// A preference update fills the window's about page where it has one; the
// configuration never lists it, so the shipped window has none.
TEST_F(SettingsControllerTest, APreferenceUpdateFillsTheAboutPageWhereThereIsOne) {
    KivoAppMiscService* app = startAppService();
    KivoSettingsController* controller = app->settings();
    controller->initialize();
    // Called for its effect, not its result: it builds the window without showing it, so the first
    // update meets a window that has no about page.
    controller->mainView();
    // Both lines come from the same slot. The entry line is written at each update, the other only
    // when there is an about page to fill, so comparing their counts shows which way the slot
    // went.
    const char* entry = "onPreferenceUpdated(bool)] entry";
    const char* filled = "onPreferenceUpdated(bool)] connect information page";
    LogCapture capture;
    emit app->preference()->updated(true);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return capture.count(LogChannel::kNotice, entry) == 1; }));
    EXPECT_EQ(capture.count(LogChannel::kNotice, filled), 0);

    // The cast yields null for a page of another class, so the assertion below checks the page's
    // type as well as its presence.
    auto* about = qobject_cast<KivoSettingsAboutPage*>(
        controller->pageContainer()->addPage(kSettingsItemKeyAbout));
    ASSERT_NE(about, nullptr);
    auto* version = about->findChild<QLabel*>("version_label");
    // Emptied so that the text compared below can only come from the update, not from the page's
    // own setup.
    version->clear();
    emit app->preference()->updated(true);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return capture.count(LogChannel::kNotice, entry) == 2; }));
    // One fill after two updates: the first had no page to fill.
    EXPECT_EQ(capture.count(LogChannel::kNotice, filled), 1);
    EXPECT_EQ(version->text(),
              KivoWordings::m_caption_value_p.arg(KivoWordings::m_toolbar_version,
                                                  app->appReadableVersionString()));
}

TEST_F(SettingsControllerTest, MirrorModeOfTheMainChannel) {
    KivoAppMiscService* app = startAppService();
    KivoSettingsController* controller = app->settings();
    KivoSettingsModel* model = controller->model();
    controller->onRoomLogin();
    controller->onRoomLogin();  // the mirror signals are connected once
    // Drops what the logins themselves recorded, so that only the changes below are looked at.
    stream.mirrorModes.clear();
    // The number after the colon is 2 when the preview is off, plus 1 when the published picture
    // is mirrored: preview off and published on gives 2 + 1 = 3, preview on and published off
    // gives 0.
    const struct {
        bool preview;
        bool published;
        const char* mode;
    } cases[] = {{true, true, "0:1"}, {true, false, "0:0"}, {false, true, "0:3"},
                 {false, false, "0:2"}};
    for (const auto& c : cases) {
        model->enableVideoMirror_fromui(c.preview);
        model->syncCameraPushMirror(c.published);
        // Only the last mode is compared, because the two switches are set one after the other and
        // the first may record a mode that mixes the new preview value with the previous round's
        // published one.
        EXPECT_EQ(stream.mirrorModes.last(), c.mode) << c.preview << c.published;
    }
    const int calls = stream.mirrorModes.size();
    // The last round already left this value at false, yet one more call is expected: a repeated
    // value is sent again, and sent once although onRoomLogin() ran twice. Signals connected twice
    // would add two.
    model->syncCameraPushMirror(false);
    EXPECT_EQ(stream.mirrorModes.size(), calls + 1);
    // With the stream service gone, the check has to return quietly and record nothing more.
    services.removeInterface("Sorvel.ITStreamService");
    controller->checkCameraMirrorMode();
    EXPECT_EQ(stream.mirrorModes.size(), calls + 1);
}

// The lines that tell how the window was built and what it was asked.
TEST_F(SettingsControllerTest, TheWindowsPagesAreWiredOnceEachAndTheRequestsAreLogged) {
    KivoAppMiscService* app = startAppService();
    KivoSettingsController* controller = app->settings();
    controller->initialize();
    // Started before the window is shown, because the pages are wired, and their lines written,
    // while it is being built.
    LogCapture capture;
    controller->showMainView(true);
    std::vector<std::string> wired;
    for (const std::string& line : capture.lines(LogChannel::kNotice)) {
        // The search finds the bracket that closes the function name, and adding 2 skips it and
        // the space: "...] connect camera page" is kept as "connect camera page".
        const size_t at = line.find("] connect ");
        if (at != std::string::npos)
            wired.push_back(line.substr(at + 2));
    }
    // The shipped window's pages, in its list's order.
    const std::vector<std::string> pages{"connect camera page",  "connect microphone page",
                                         "connect quality page", "connect record page",
                                         "connect accessibility page", "connect statistics page"};
    // Comparing the whole list catches a page wired twice, left out or out of order.
    EXPECT_EQ(wired, pages);

    capture.clear();
    controller->onDeviceError(QStringLiteral("camera"), 3);
    controller->onResetRequested();
    const std::vector<std::string> notices = capture.lines(LogChannel::kNotice);
    ASSERT_FALSE(notices.empty());
    // The second bracket holds the slot's full signature, so renaming the slot or changing its
    // parameters changes this expected text too.
    EXPECT_EQ(notices.front(),
              "[Settings][void KivoSettingsController::onDeviceError(const QString&, int)] "
              "name:camera, error code:3");
    EXPECT_EQ(capture.count(LogChannel::kNotice,
                            "[Settings][void KivoSettingsController::onResetRequested()] entry"),
              1);
    controller->closeMainView();
}

// The window's camera and audio pages as the controller sets them up: the
// camera picture's mirror switch follows the setting wherever it changes,
// and both volume sliders run from 0 to 100 in steps of 1.
TEST_F(SettingsControllerTest, TheCameraAndAudioPagesFollowTheModel) {
    KivoAppMiscService* app = startAppService();
    KivoSettingsController* controller = app->settings();
    controller->initialize();
    controller->showMainView(true);
    KivoSettingsModel* model = controller->model();
    KivoSettingsPage* camera = controller->pageContainer()->pageOf(kSettingsItemKeyCamera);
    ASSERT_NE(camera, nullptr);
    auto* mirror = camera->findChild<QAbstractButton*>("btn_mirror");
    ASSERT_NE(mirror, nullptr);
    // Both values are taken before the loop starts, so the first round always flips the switch and
    // the second puts it back: from off, it goes on and then off.
    for (bool enabled : {!mirror->isChecked(), mirror->isChecked()}) {
        model->enableVideoMirror_fromui(enabled);
        EXPECT_EQ(mirror->isChecked(), enabled);
    }

    KivoSettingsPage* audio = controller->pageContainer()->pageOf(kSettingsItemKeyAudio);
    ASSERT_NE(audio, nullptr);
    // Looked up by type alone, so nothing tells which slider belongs to the microphone. That is
    // why the gain check further down counts disabled sliders instead of naming one.
    const QList<QSlider*> sliders = audio->findChildren<QSlider*>();
    ASSERT_EQ(sliders.size(), 2);
    for (QSlider* slider : sliders) {
        EXPECT_EQ(slider->minimum(), 0);
        EXPECT_EQ(slider->maximum(), 100);
        EXPECT_EQ(slider->singleStep(), 1);
    }
    // With automatic gain the microphone's slider rests; the speaker's never does.
    auto resting = [&sliders] {
        int count = 0;
        for (QSlider* slider : sliders)
            count += slider->isEnabled() ? 0 : 1;
        return count;
    };
    // Off, on and off again, so that the slider is seen to come back as well as to rest.
    for (bool agc : {false, true, false}) {
        model->enableMicrophoneAGC(agc);
        EXPECT_EQ(resting(), agc ? 1 : 0) << agc;
    }
    controller->closeMainView();
}

// The accessibility page's clear-cache button empties the cache folder.
TEST_F(SettingsControllerTest, TheClearCacheButtonClearsTheCache) {
    KivoAppMiscService* app = startAppService();
    KivoSettingsController* controller = app->settings();
    controller->initialize();
    controller->showMainView(true);
    KivoSettingsPage* page = controller->pageContainer()->pageOf(kSettingsItemKeyAccessibility);
    ASSERT_NE(page, nullptr);
    auto* button = page->findChild<QAbstractButton*>("button_clear_cache");
    ASSERT_NE(button, nullptr);
    // Set up before the click, as the signal might be emitted while the click is still being
    // handled; waiting afterwards also covers a clearing that ends later.
    QSignalSpy cleared(KivoCacheManager::instance(), &KivoCacheManager::clearFinished);
    button->click();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return cleared.count() == 1; }));
    controller->closeMainView();
}

// A folder that no file manager opens is told over the window, from the
// log folder's button as from the recording folder's.
TEST_F(SettingsControllerTest, AFolderThatDoesNotOpenIsToldOverTheWindowFromEitherPage) {
    KivoAppMiscService* app = startAppService();
    KivoSettingsController* controller = app->settings();
    controller->initialize();
    controller->showMainView(true);
    // A handler registered in this process for file links would take the folder in place of the
    // platform. With it removed, the test relies on the platform failing to open the folder.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    const struct {
        QString key;
        const char* button;
        QString folder;
    } cases[] = {
        {kSettingsItemKeyAccessibility, "button_open_log_folder", KivoAccessibilityPage::logFolder()},
        {kSettingsItemKeyRecord, "btn_record_save_path_open", controller->model()->recordPath()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        KivoSettingsPage* page = controller->pageContainer()->pageOf(c.key);
        // The page is added if the window does not have it, so a case does not depend on the
        // shipped page list.
        if (page == nullptr)
            page = controller->pageContainer()->addPage(c.key);
        ASSERT_NE(page, nullptr);
        auto* button = page->findChild<QAbstractButton*>(c.button);
        ASSERT_NE(button, nullptr);
        // Without clearing, the second case would also count the first one's tip.
        KivoIndicatorWrapper::clearRecorded();
        button->click();
        QList<KivoIndicatorWrapper::RecordedCall> tips;
        // Other kinds of indicator call may be recorded during the click, so only the tips are
        // collected and counted.
        for (const auto& call : KivoIndicatorWrapper::recordedCalls()) {
            if (call.what == "top_tip")
                tips << call;
        }
        ASSERT_EQ(tips.size(), 1);
        EXPECT_EQ(tips.first().target, controller->mainView());
        EXPECT_EQ(tips.first().kind, 3);
        // The path is shown with the platform's separators: on Windows "C:/logs" is told as
        // "C:\logs", elsewhere it stays as it is.
        EXPECT_EQ(tips.first().text, path_in_text::fill(KivoWordings::m_folder_not_opened_p,
                                                         QDir::toNativeSeparators(c.folder)));
    }
    controller->closeMainView();
}

// An about page, once filled, carries the preference's copyright line.
TEST_F(SettingsControllerTest, TheAboutPageShowsTheCopyright) {
    KivoAppMiscService* app = startAppService();
    KivoSettingsController* controller = app->settings();
    controller->initialize();
    controller->mainView();
    // Added before the update is emitted, since a page is filled by the update that finds it.
    KivoSettingsPage* about = controller->pageContainer()->addPage(kSettingsItemKeyAbout);
    ASSERT_NE(about, nullptr);
    LogCapture capture;
    emit app->preference()->updated(true);
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        return capture.count(LogChannel::kNotice, "connect information page") == 1;
    }));
    auto* copyright = about->findChild<QLabel*>("copyright_label");
    ASSERT_NE(copyright, nullptr);
    // Checked separately, because two empty texts would also pass the comparison below.
    EXPECT_FALSE(copyright->text().isEmpty());
    EXPECT_EQ(copyright->text(), app->preference()->appCopyright());
}

// What a user typed as feedback stays while the window is shown and goes
// when it is hidden.
TEST_F(SettingsControllerTest, TheFeedbackIsClearedWhenTheWindowHidesAndOnlyThen) {
    KivoAppMiscService* app = startAppService();
    KivoSettingsController* controller = app->settings();
    controller->initialize();
    QWidget* window = controller->mainView();
    KivoSettingsPage* feedback = controller->pageContainer()->addPage(kSettingsItemFeedBack);
    ASSERT_NE(feedback, nullptr);
    controller->showMainView(true);
    auto* contact = feedback->findChild<QLineEdit*>();
    ASSERT_NE(contact, nullptr);
    contact->setText("ann@example.org");
    // Resizing and activation are events that a window in use receives as well; neither may count
    // as hiding. The queue is drained before the text is read, so late handlers have had their
    // turn.
    window->resize(window->size() + QSize(1, 1));
    QEvent activate(QEvent::WindowActivate);
    // Sent, not posted: a posted event would be deleted by the queue, and this one lives on the
    // stack.
    QCoreApplication::sendEvent(window, &activate);
    kivo_testing::drainEvents();
    EXPECT_EQ(contact->text(), "ann@example.org") << "kept while shown";
    window->hide();
    // Read straight after hide() with no waiting, so the clearing has to happen within that call.
    EXPECT_TRUE(contact->text().isEmpty()) << "cleared on hiding";
    controller->closeMainView();
}

}  // namespace
