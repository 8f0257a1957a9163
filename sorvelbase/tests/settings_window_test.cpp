// The settings window over the real application service: its page entries
// from the configuration, the window's building, placing and page changes,
// and the controller's actions. Pages of every key are stand-ins that
// record what the controller asks of them.
#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include "common/context/application_context.h"
#include "common/context/context_engine.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "interfaces/export/it_export_customized_recording_controller.h"
#include "old_controllers/settings/kivo_settings_container.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_device_model.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_model_p.h"
#include "old_controllers/settings/kivo_settings_page.h"
#include "platform/widget_toolkit/kivo_indicator_wrapper.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "support/app_services_fixture.h"
#include "support/english_wordings.h"
#include "support/kept_shots.h"
#include "support/log_capture.h"
#include "support/service_doubles.h"
#include "testing/qt_wait.h"

namespace {

const QStringList kAllKeys{kSettingsItemKeyCamera,     kSettingsItemKeyAudio,
                           kSettingsItemKeyVideoQuality, kSettingsItemKeyNetwork,
                           kSettingsItemKeyRecord,     kSettingsItemKeyAccessibility,
                           kSettingsItemKeyStatistics, kSettingsItemKeyWatermark,
                           kSettingsItemFeedBack,      kSettingsItemSecurity,
                           kSettingsItemKeyAbout};

// Entries stand in the order of the calls, from all the pages together. The list is global because
// the container makes the pages through builders and a test holds no pointer to them. A test that
// compares the whole list has to clear it just before the step it looks at.
QStringList g_pageCalls;

// A page of any key that records what the controller calls.
class StandInPage : public KivoSettingsPage {
    Q_OBJECT
  public:
    // The key is set at construction, so that a page can already be told from the others when its
    // first call is recorded.
    StandInPage(const QString& key, QWidget* parent) : KivoSettingsPage(parent) { m_pageKey = key; }
    // The title is the key itself, so it stays the same whatever wordings a test has loaded.
    void retranslateUi() override { m_pageTitle = m_pageKey; }

  public slots:
    // As slots these functions are known to the meta-object and can be called by name and argument
    // types. Renaming one, or changing its parameters, would break such a call without any compile
    // error.
    void updateTestButtonText() { g_pageCalls << m_pageKey + ":buttons"; }
    // The entry leaves out the page's key. A test that expects exactly one "language:2" therefore
    // also proves that a single page was told.
    void setLanguageListIndex(int index) { g_pageCalls << QStringLiteral("language:%1").arg(index); }
    // The four figures are dropped: what counts is that the call came, not what it carried.
    void updateDeviceDynamicInfo(double, double, int, int) { g_pageCalls << m_pageKey + ":figures"; }
    void enableMicrophoneVolumeSlider(bool on) {
        // The bool is written as a number, so the entry reads "micSlider:1" or "micSlider:0".
        g_pageCalls << QStringLiteral("micSlider:%1").arg(on);
    }
};

// QObject has to be the first base, as moc requires. Q_INTERFACES makes the second base reachable
// through qobject_cast, which a plain QObject pointer to this double would need.
class FakeRecordingController : public QObject, public ITExportCustomizedRecordingController {
    Q_OBJECT
    Q_INTERFACES(ITExportCustomizedRecordingController)
  public:
    // Left empty on purpose for the tests: "stored" changes through
    // setStorageLocationFromSetting() alone, so a path found there must have come by that way.
    void setStorageLocation(const QString&) override {}
    QString getStorageLocation() override { return stored; }
    void startRecord() override {}
    void stopRecord() override {}
    RecordStatus getRecordStatus() override { return kRecordStatusIdle; }
    void setStorageLocationFromSetting(const QString& path) override { stored = path; }
    void setRecordErrorFromInner(const RecordError&) override {}
    void setRecordStatusFromInner(const RecordStatus&) override {}
    QString stored;

  signals:
    // This signal is the double's own and overrides nothing. The two below it implement virtual
    // functions of the interface, with bodies written by moc.
    void setStorageLocationRequest(const QString& path);
    void recordError(int error) override;
    void recordStatusChanged(int status) override;
};

// Preview starts and stops recorded.
class PreviewStreamService : public sorvel_test::FakeStreamService {
    Q_OBJECT
  public:
    // Starts and stops go into one list, so a test sees their order as well as their number. The
    // list is empty until the first call, and last() may not be used on an empty list.
    void startPreview() override { previews << "start"; }
    void stopPreview() override { previews << "stop"; }
    QStringList previews;
};

class SettingsWindowTest : public sorvel_test::AppServicesFixture {
  protected:
    // The base fixture goes first, because the lines below change the service context it provides.
    void SetUp() override {
        AppServicesFixture::SetUp();
        // The key is captured by value: the builder is called long after this loop has ended, when
        // a reference to the loop variable would dangle. The parent passed to the page makes Qt
        // delete it with the widget it sits in.
        for (const QString& key : kAllKeys)
            KivoSettingsContainer::registerPage(
                key, [key](QWidget* parent) { return new StandInPage(key, parent); });
        // This list and the wrapper's recorded calls belong to the process, not to the fixture, so
        // what an earlier test left has to go.
        g_pageCalls.clear();
        KivoIndicatorWrapper::clearRecorded();
        // The stream interface is taken out before the recording one is put in under the same
        // name, so that a lookup finds previewStream.
        services.removeInterface("Sorvel.ITStreamService");
        services.addInterface("Sorvel.ITStreamService", &previewStream);
        // The numbers of devices matter to the tests that count rows. The default entry is row 0,
        // so "cam-a" is row 1 and "cam-b" row 2. There is a single microphone, and
        // StoredDevicesTest replaces that list before start().
        devices.cameras = {{"cam-a", "Camera A"}, {"cam-b", "Camera B"}};
        devices.microphones = {{"mic-a", "Microphone A"}};
        devices.speakers = {{"spk-a", "Speaker A"}, {"spk-b", "Speaker B"}};
        services.addInterface("Sorvel.ITDeviceService", &devices);
        exports.addInterface("Sorvel.ITExportCustomizedRecordingController", &recording);
        // A fatal failure here makes gtest skip the test's body, which would otherwise run without
        // the recording controller. The recording interface is added to the context before the
        // context is made known.
        ASSERT_TRUE(TContextEngine::addContext(TContextEngine::kContextTypeExportImpl, &exports));
    }
    // Undoes what outlives the fixture object: the configuration path, the page builders and the
    // export context are all held in static state.
    void TearDown() override {
        KivoSettingsController::setConfigResource(":/_sorvel_base_internal/config/settings");
        for (const QString& key : kAllKeys)
            KivoSettingsContainer::registerPage(key, {});
        // "exports" is a member of this fixture, so it has to be taken out of the engine before
        // the fixture is destroyed; otherwise the engine would keep the address of a dead object.
        TContextEngine::removeContext(TContextEngine::kContextTypeExportImpl);
        AppServicesFixture::TearDown();
    }

    // Gives the application service's own controller, set up with the given configuration. The
    // path is set before initialize(), which reads it. The window is not built yet: that happens
    // on the first mainView() or showMainView().
    KivoSettingsController* start(const QString& config) {
        KivoSettingsController::setConfigResource(config);
        KivoAppMiscService* app = startAppService();
        KivoSettingsController* controller = app->settings();
        controller->initialize();
        // Counts the requests to quit in place of ending the test process.
        controller->setQuitFunction([this] { ++quits; });
        return controller;
    }

    static QStringList keysOf(const KivoSettingsController* controller) {
        QStringList keys;
        for (const auto& entry : controller->pageConfigs())
            keys << entry.key;
        return keys;
    }

    // Hidden rows remain in the list widget and keep their row numbers, so pageList()->count()
    // alone does not tell what the user sees. The page's key is kept in each item's Qt::UserRole.
    static QStringList visibleRows(KivoSettingsContainer* container) {
        QStringList rows;
        for (int row = 0; row < container->pageList()->count(); ++row) {
            if (!container->pageList()->item(row)->isHidden())
                rows << container->pageList()->item(row)->data(Qt::UserRole).toString();
        }
        return rows;
    }

    // Gives the tips recorded since the last clearRecorded(), oldest first, leaving out the
    // wrapper's other kinds of calls.
    QList<KivoIndicatorWrapper::RecordedCall> tips() const {
        QList<KivoIndicatorWrapper::RecordedCall> found;
        for (const auto& call : KivoIndicatorWrapper::recordedCalls()) {
            if (call.what == "top_tip")
                found << call;
        }
        return found;
    }

    // Gives the first visible dialog below the main window, or null. Visibility is tested because
    // a closed dialog can remain a child of the window until Qt deletes it.
    QDialog* shownDialog(KivoSettingsController* controller) {
        for (QDialog* dialog : controller->mainView()->findChildren<QDialog*>()) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    // The doubles are members so that they last through TearDown(): the two contexts were given
    // their addresses.
    PreviewStreamService previewStream;
    sorvel_test::FakeDeviceService devices;
    FakeRecordingController recording;
    TApplicationContext exports;
    // Raised by the function that start() hands to the controller.
    int quits = 0;
};

TEST_F(SettingsWindowTest, PageEntriesFromTheConfiguration) {
    KivoSettingsController* controller = start(":/settings_test/members.json");
    // The entries come out as audio, then camera, and the check is on the order as well as on the
    // keys.
    EXPECT_EQ(keysOf(controller), QStringList({"audio", "camera"}))
        << "about, feedback and a member that is no object are dropped";

    // Equal indexes keep the configuration's (ascending key) order; no index sorts last.
    KivoSettingsController other(nullptr);
    // The path may be changed after the controller was constructed, because it is read in
    // initialize() and not in the constructor.
    KivoSettingsController::setConfigResource(":/settings_test/equal_indexes.json");
    other.initialize();
    // The expected list has 42 keys: audio, then 40 with the same index, then camera, which has no
    // index.
    QStringList expected{"audio"};
    // Forty equal entries are enough to show up a sort that is not stable. Common std::sort
    // implementations leave equal elements in order in short ranges, so a handful would prove
    // little. The number is padded to two digits, k00 to k39, so that key order is number order;
    // unpadded, "k10" would come before "k2".
    for (int i = 0; i < 40; ++i)
        expected << QStringLiteral("k%1").arg(i, 2, 10, QLatin1Char('0'));
    expected << "camera";
    EXPECT_EQ(keysOf(&other), expected);
}

TEST_F(SettingsWindowTest, VisibleTextsDecideTheRows) {
    KivoSettingsController* controller = start(":/settings_test/visibility.json");
    QStringList visible;
    for (const auto& entry : controller->pageConfigs())
        visible << entry.key + "=" + entry.visible;
    // The text is kept as the configuration gives it, not turned into a bool. Of these six entries
    // "false" and "True" end up without a visible row below, while "1", "true" and the empty text
    // have one.
    EXPECT_EQ(visible, QStringList({"camera=false", "audio=True", "record=1", "network=",
                                    "accessibility=true", "statistics="}));
    // Called for its effect: it builds the window and with it the container. The window is not
    // shown, so the rows are those of the building, before showMainView() sorts out what belongs
    // to a room.
    controller->mainView();
    // Statistics shows only in a room, security never: the container lists what was built.
    EXPECT_EQ(visibleRows(controller->pageContainer()),
              QStringList({"record", "network", "accessibility", "statistics"}));
    EXPECT_EQ(controller->pageContainer()->currentPage(), "record") << "the first built page";
}

TEST_F(SettingsWindowTest, ARootArrayUsesItsFirstObject) {
    KivoSettingsController* controller = start(":/settings_test/array.json");
    // The chosen object has two members but gives one page entry, so the raw configuration is
    // compared apart from the pages made from it.
    EXPECT_EQ(controller->configuration().size(), 2);
    EXPECT_EQ(keysOf(controller), QStringList({"audio"}));
}

TEST_F(SettingsWindowTest, ABadOrMissingConfigurationGivesAnEmptyWindowAndIsReadAgainLater) {
    // Three ways to have no usable configuration: no such resource, text that cannot be parsed,
    // and an array without a first object.
    for (const char* config : {":/settings_test/absent.json", ":/settings_test/broken.json",
                               ":/settings_test/empty_array.json"}) {
        // A new controller for each resource, so that no entries read in an earlier round can hide
        // a failure in this one.
        KivoSettingsController controller(nullptr);
        KivoSettingsController::setConfigResource(config);
        controller.initialize();
        EXPECT_TRUE(controller.pageConfigs().isEmpty()) << config;
        // Even without entries the window has to be built, as callers use the pointer directly.
        KivoWindow* window = controller.mainView();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(controller.pageContainer()->pageList()->count(), 0) << config;
        // The same controller is initialized a second time, now with good data. An empty result
        // must therefore not count as a finished reading.
        KivoSettingsController::setConfigResource(":/settings_test/members.json");
        controller.initialize();
        EXPECT_EQ(keysOf(&controller), QStringList({"audio", "camera"})) << config;
    }
}

TEST_F(SettingsWindowTest, TheExportLayersRecordingFolderIsStoredAndHandedBack) {
    KivoSettingsController* controller = start(":/settings_test/members.json");
    QTemporaryDir folder;
    // The file "x" is never created: the path is just passed on and needs no existing target.
    const QString path = folder.filePath("x");
    // The path goes from the signal to the model and back through setStorageLocationFromSetting().
    // Both ends are checked straight after the emit, without running the event loop, so the whole
    // way has to be direct.
    emit recording.setStorageLocationRequest(path);
    EXPECT_EQ(controller->model()->recordPath(), path);
    EXPECT_EQ(recording.stored, path);
}

TEST_F(SettingsWindowTest, ShownCentredOnTopOrWhereTheHintSays) {
    KivoSettingsController* controller = start(":/settings_test/rows.json");
    controller->showMainView(true);
    KivoWindow* window = controller->mainView();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(502, 409));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Half of the width 502 is 251, and half of the height 409 is 204.5, taken as 205. The middle
    // of the screen is rounded before that is taken off. On a screen of 800 by 800 at the origin
    // this gives x = 400 - 251 = 149 and y = 400 - 205 = 195.
    const QPoint centred(screen.x() + screen.width() / 2 - 251,
                         qRound(screen.y() + screen.height() / 2.0) - 205);
    EXPECT_EQ(window->pos(), centred);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);

    // Hidden first, so that the next call places the window again as a newly opened one.
    window->hide();
    QPoint hint(300, 200);
    // The hint is asked with the window's size, so that a caller can reckon a corner from it. The
    // lambda holds "hint" by reference, and changing that variable below is enough to change the
    // answer.
    controller->registerPosHint([&](QSize size) {
        EXPECT_EQ(size, QSize(502, 409));
        return hint;
    });
    controller->showMainView(false);
    EXPECT_EQ(window->pos(), QPoint(300, 200));
    // The flag follows the argument of each call: the true of the first showing does not stick.
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    window->hide();
    // QPoint() is the point (0, 0) and counts as no hint, so the window is centred again. It
    // follows that a hint function cannot ask for exactly that corner.
    hint = QPoint();
    controller->showMainView(false);
    EXPECT_EQ(window->pos(), centred);
}

TEST_F(SettingsWindowTest, OutsideARoomSecurityAndStatisticsAreHidden) {
    KivoSettingsController* controller = start(":/settings_test/rows.json");
    KivoSettingsContainer* container = controller->pageContainer();
    ASSERT_EQ(container, nullptr) << "not built before it is asked for";
    controller->mainView();
    container = controller->pageContainer();
    EXPECT_EQ(container->currentPage(), "audio") << "an unknown key never becomes the first page";
    // Statistics is made the current page before the window is shown, so that showing it has to
    // hide the very row that is selected.
    container->setCurrentPage(kSettingsItemKeyStatistics);
    controller->showMainView(true);
    EXPECT_EQ(visibleRows(container), QStringList({"audio", "camera"}));
    // The selection moves off the hidden row to the camera, the last row still visible, and does
    // not fall back to the first.
    EXPECT_EQ(container->currentPage(), "camera");
}

// With rows 0 to 3 and row 1 hidden, the bar of row 2 is drawn at its visual place.
TEST_F(SettingsWindowTest, TheCurrentRowBarSkipsHiddenRows) {
    // English texts are loaded before the window is built, so that its rows are laid out with
    // known wordings.
    sorvel_test::EnglishWordings english;
    KivoSettingsController* controller = start(":/settings_test/rows.json");
    controller->mainView();
    KivoSettingsContainer* container = controller->pageContainer();
    // The camera is row 1 and security row 2, so security now stands second in the visible list.
    container->enablePage(kSettingsItemKeyCamera, false);
    container->setCurrentPage(kSettingsItemSecurity);
    // The window is shown directly, not through showMainView(): outside a room that call would
    // hide the security row this test has selected.
    controller->mainView()->show();
    const QImage list = container->pageList()->grab().toImage();
    // Looks for the exact colour of the bar in one pixel column of the list. A pixel blended with
    // the background at the bar's ends would not match, so the height 68 between the inner and the
    // outer checks is left untested.
    auto isBar = [&](int y) { return list.pixelColor(108, y) == QColor("#2953ff"); };
    // The bar begins at 50 and reaches at least to 67. Reckoned from the row number 2, without
    // leaving out the hidden row, it would lie one row further down and all these heights would
    // miss it.
    EXPECT_FALSE(isBar(49));
    EXPECT_TRUE(isBar(50));
    EXPECT_TRUE(isBar(67));
    EXPECT_FALSE(isBar(69));
    EXPECT_FALSE(isBar(20)) << "no bar at the first row";
    // Where the item of the visual second row really lies.
    const QRect item = container->pageList()->visualItemRect(container->pageList()->item(2));
    EXPECT_LE(item.top(), 50);
    EXPECT_GE(item.bottom(), 60);
}

TEST_F(SettingsWindowTest, PageChangesAndHidingStopThePreviewAndTheTests) {
    KivoSettingsController* controller = start(":/settings_test/rows.json");
    controller->mainView();
    KivoSettingsContainer* container = controller->pageContainer();
    // The camera page is chosen while the window is still hidden, so that the showing itself has
    // to start the preview.
    container->setCurrentPage(kSettingsItemKeyCamera);
    controller->showMainView(true);
    EXPECT_EQ(previewStream.previews.last(), "start");
    container->setCurrentPage(kSettingsItemKeyAudio);
    EXPECT_EQ(previewStream.previews.last(), "stop");
    container->setCurrentPage(kSettingsItemKeyCamera);
    EXPECT_EQ(previewStream.previews.last(), "start");

    container->setCurrentPage(kSettingsItemKeyAudio);
    KivoSettingsModel* model = controller->model();
    // trigger() switches a checkable action over, and its checked state tells whether the test is
    // running.
    model->microphoneTestAction()->trigger();
    EXPECT_TRUE(model->microphoneTestAction()->isChecked());
    container->setCurrentPage(kSettingsItemKeyCamera);
    EXPECT_FALSE(model->microphoneTestAction()->isChecked()) << "leaving audio stops the test";

    // The test is started again while the camera page is up, so closing finds both a preview and a
    // microphone test to stop.
    model->microphoneTestAction()->trigger();
    previewStream.previews.clear();
    controller->closeMainView();
    // The list was cleared just before, so this asks for exactly one stop and no restart on
    // closing.
    EXPECT_EQ(previewStream.previews, QStringList({"stop"}));
    EXPECT_FALSE(model->microphoneTestAction()->isChecked());
    EXPECT_FALSE(model->speakerTestAction()->isChecked());
}

TEST_F(SettingsWindowTest, AMicrophoneTestStopsItselfOnTheSeventiethTick) {
    KivoSettingsController* controller = start(":/settings_test/rows.json");
    controller->mainView();
    controller->pageContainer()->setCurrentPage(kSettingsItemKeyAudio);
    controller->showMainView(true);
    KivoSettingsModel* model = controller->model();
    QVector<int> waves;
    // Connected before the test starts, so that the first tick is counted too. There is no
    // receiver object, so the lambda stays connected for as long as the list model lives.
    QObject::connect(model->microphoneListModel(), &KivoDeviceStringListModel::microphoneVolumeWave_toui,
                     [&](int level) { waves << level; });
    g_pageCalls.clear();
    QElapsedTimer clock;
    clock.start();
    model->microphoneTestAction()->trigger();
    // The event loop runs inside this wait and drives the ticks. The 60 seconds are a generous
    // limit for a slow machine, not the expected time.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !model->microphoneTestAction()->isChecked(); },
                                        60000));
    // Seventy ticks in no less than 6900 ms make about 100 ms each, with a little room for timers
    // that fire early.
    EXPECT_GE(clock.elapsed(), 6900);
    // 69 ticks show the level, the 70th stops the test (0) and shows 0 again.
    EXPECT_EQ(waves.size(), 71);
    EXPECT_EQ(waves.last(), 0);
    // Stopping by itself also has to refresh the button texts, or the page would go on offering to
    // stop a test that is over.
    EXPECT_EQ(g_pageCalls.last(), "audio:buttons");
}

TEST_F(SettingsWindowTest, TheSpeakerTestStopsTheMicrophoneTest) {
    KivoSettingsController* controller = start(":/settings_test/rows.json");
    KivoSettingsModel* model = controller->model();
    controller->showMainView(true);
    // Triggered without choosing the audio page first: the two actions exclude each other in the
    // model, whichever page is up.
    model->microphoneTestAction()->trigger();
    ASSERT_TRUE(model->microphoneTestAction()->isChecked());
    model->speakerTestAction()->trigger();
    EXPECT_TRUE(model->speakerTestAction()->isChecked());
    EXPECT_FALSE(model->microphoneTestAction()->isChecked());
    // And back: the microphone test unchecks the speaker action.
    model->microphoneTestAction()->trigger();
    EXPECT_FALSE(model->speakerTestAction()->isChecked());
}

TEST_F(SettingsWindowTest, DeviceErrorsWhileTheWindowIsShown) {
    sorvel_test::EnglishWordings english;
    KivoSettingsController* controller = start(":/settings_test/rows.json");
    // Called straight on the controller before the window exists. It has to return without
    // starting a preview.
    controller->onDeviceError("camera", 7);
    EXPECT_TRUE(previewStream.previews.isEmpty()) << "the window was never shown";
    controller->mainView();
    KivoSettingsContainer* container = controller->pageContainer();
    container->setCurrentPage(kSettingsItemKeyCamera);
    controller->showMainView(true);
    // Removes the start that came from showing the camera page, leaving just what the errors
    // cause.
    previewStream.previews.clear();

    emit devices.deviceError("camera", 1006003);
    emit devices.deviceError("camera", 1006003);
    EXPECT_EQ(previewStream.previews, QStringList({"start"})) << "the first error restarts once";
    int dialogs = 0;
    // Counts the visible dialogs, because shownDialog() stops at the first and would not notice a
    // second one for the repeated error.
    for (QDialog* dialog : controller->mainView()->findChildren<QDialog*>())
        dialogs += dialog->isVisible() ? 1 : 0;
    EXPECT_EQ(dialogs, 1);
    QDialog* privacy = shownDialog(controller);
    ASSERT_NE(privacy, nullptr);
    // The style name travels as a dynamic property of the dialog.
    EXPECT_EQ(privacy->property("dialog_style").toString(), "dialog_common");
    EXPECT_EQ(privacy->windowModality(), Qt::WindowModal);
    // In these dialogs button 0 cancels and button 1 confirms; the tests find them by object name,
    // so the wording does not matter.
    privacy->findChild<QPushButton*>("indicator_dialog_button_1")->click();  // confirm
    EXPECT_FALSE(KivoIndicatorWrapper::hasDialog(controller->mainView(),
                                                 "setting_dialog_camera_privacy"));

    container->setCurrentPage(kSettingsItemKeyAudio);
    KivoIndicatorWrapper::clearRecorded();
    // The same kind of error that counted on the camera page is dropped here, while speaker and
    // microphone errors give a tip.
    emit devices.deviceError("camera", 5);
    EXPECT_TRUE(tips().isEmpty()) << "a camera error on the audio page";
    // The speaker code has a wording of its own, without a number. The microphone code 9 gets the
    // general wording with the number filled in, so both ways to a text are covered.
    emit devices.deviceError("speaker", 1006006);
    emit devices.deviceError("microphone", 9);
    ASSERT_EQ(tips().size(), 2);
    EXPECT_EQ(tips().at(0).kind, 3);
    EXPECT_EQ(tips().at(0).text, KivoWordings::m_device_speaker_empty_tip);
    EXPECT_EQ(tips().at(0).target, controller->mainView());
    EXPECT_EQ(tips().at(0).durationMs, 3000);
    EXPECT_EQ(tips().at(1).text, KivoWordings::m_mic_open_close_failed_p.arg(9));

    controller->closeMainView();
    // Cleared after the closing, so that nothing the closing itself may record is taken for an
    // answer to the error.
    KivoIndicatorWrapper::clearRecorded();
    emit devices.deviceError("speaker", 1006006);
    EXPECT_TRUE(tips().isEmpty()) << "hidden: no longer connected";
}

TEST_F(SettingsWindowTest, LogUploadResults) {
    sorvel_test::EnglishWordings english;
    KivoSettingsController* controller = start(":/settings_test/rows.json");
    controller->showMainView(true);
    // Kind 2 goes with success and kind 3 with both failures. The code -10601 has its own text,
    // and another code such as 5 is put into the general one.
    const struct {
        int code;
        int kind;
        QString text;
    } cases[] = {{0, 2, KivoWordings::m_log_uploaded},
                 {-10601, 3, KivoWordings::m_log_upload_limited},
                 {5, 3, KivoWordings::m_log_upload_fail_p.arg(5)}};
    // Raised before each upload, so the rounds use 101, 102 and 103 and the last part 104. No
    // result can then be taken for that of an earlier upload.
    unsigned seq = 100;
    for (const auto& c : cases) {
        KivoIndicatorWrapper::clearRecorded();
        // The number has to be set before the request, since the result is matched to the request
        // by it.
        dc.setNextSeq(++seq);
        controller->onUploadLogRequested();
        // The pages are disabled while the result is awaited; each of the three outcomes, failures
        // included, has to enable them again.
        EXPECT_FALSE(controller->pageContainer()->isEnabled());
        dc.finishUpload(seq, c.code);
        // The result comes through the event loop, not within finishUpload(), so the tip has to be
        // waited for.
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return !tips().isEmpty(); })) << c.code;
        EXPECT_EQ(tips().first().kind, c.kind);
        EXPECT_EQ(tips().first().text, c.text);
        EXPECT_TRUE(controller->pageContainer()->isEnabled());
    }
    // A result after the window was torn down reaches nothing.
    KivoIndicatorWrapper::clearRecorded();
    dc.setNextSeq(++seq);
    controller->onUploadLogRequested();
    controller->uninitialize();
    dc.finishUpload(seq, 0);
    // Delivers whatever is still queued. Without this the list would be empty merely because the
    // late result had not arrived yet.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_TRUE(tips().isEmpty());
}

// Feedback without a question is answered with the hint and the window
// stays; a question is written to the log and the window goes.
TEST_F(SettingsWindowTest, FeedbackIsTakenOnlyWithAQuestion) {
    sorvel_test::EnglishWordings english;
    KivoSettingsController* controller = start(":/settings_test/rows.json");
    const struct {
        QString content;
        bool hint;
        bool shownAfter;
    } cases[] = {{QString(), true, true}, {QStringLiteral("the picture freezes"), false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        // Asked for in each round, because the question in the second one hides the window.
        controller->showMainView(true);
        ASSERT_TRUE(controller->mainView()->isVisible());
        KivoIndicatorWrapper::clearRecorded();
        // Made anew in each round, so that the count below covers this commit alone.
        sorvel_test::LogCapture log;
        controller->onCommitFeedback(3, QStringLiteral("ann@example.org"), c.content);
        // A fatal check, because first() below may not be called on an empty list.
        ASSERT_EQ(tips().size(), c.hint ? 1 : 0);
        if (c.hint) {
            EXPECT_EQ(tips().first().kind, KivoIndicatorWrapper::kTipWarning);
            EXPECT_EQ(tips().first().text, KivoWordings::m_feedback_question_hint);
            EXPECT_EQ(tips().first().target, controller->mainView());
        }
        EXPECT_EQ(controller->mainView()->isVisible(), c.shownAfter);
        // The comma and the colon around "client" are full-width characters and have to match the
        // log byte for byte. The expected text ends there, so what the log says about the client
        // is left open.
        const std::string sent = "category: 3, contact: ann@example.org, content: " +
                                 c.content.toStdString() + "， client：";
        EXPECT_EQ(log.countAnywhere(sent), c.hint ? 0 : 1);
    }
}

TEST_F(SettingsWindowTest, ChangingTheLanguage) {
    sorvel_test::EnglishWordings english;
    KivoSettingsController* controller = start(":/settings_test/visibility.json");
    KivoSettingsModel* model = controller->model();
    // Sets a known language in the model directly, without going through the question this test is
    // about.
    model->setCurrentLanguage(KivoSettingsModel::kLanguageEnglish);
    controller->showMainView(true);
    controller->onCurrentLanguageChanged(KivoSettingsModel::kLanguageEnglish);
    EXPECT_EQ(shownDialog(controller), nullptr) << "the language already set";

    g_pageCalls.clear();
    controller->onCurrentLanguageChanged(KivoSettingsModel::kLanguageJapanese);
    QDialog* dialog = shownDialog(controller);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint) << "drawn like the other questions";
    dialog->findChild<QPushButton*>("indicator_dialog_button_0")->click();  // cancel
    // The page had already moved to the chosen language, so a cancel has to put its list back to
    // index 2, the entry for English here.
    EXPECT_EQ(g_pageCalls, QStringList({"language:2"}));
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(model->currentLanguage(), KivoSettingsModel::kLanguageEnglish);

    // Escape cancels as the button does: the list shows the language in use.
    g_pageCalls.clear();
    controller->onCurrentLanguageChanged(KivoSettingsModel::kLanguageJapanese);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shownDialog(controller) != nullptr; }));
    // A QPointer turns null when the dialog is deleted, which the wait below relies on; a plain
    // pointer would dangle.
    QPointer<QDialog> escaped = shownDialog(controller);
    escaped->activateWindow();
    // The dialog must be active first, as Qt handles focus and the keys of default buttons by the
    // active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(escaped));
    QTest::keyClick(escaped, Qt::Key_Escape);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return escaped.isNull(); })) << "closed and deleted";
    EXPECT_EQ(g_pageCalls, QStringList({"language:2"}));
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(model->currentLanguage(), KivoSettingsModel::kLanguageEnglish);

    controller->onCurrentLanguageChanged(KivoSettingsModel::kLanguageJapanese);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shownDialog(controller) != nullptr; }));
    // Return confirms, wherever the focus is; nothing cancels after.
    g_pageCalls.clear();
    QPointer<QDialog> confirmed = shownDialog(controller);
    confirmed->activateWindow();
    // setFocus() takes effect at once only in the active window, so the activation is waited for
    // before the focus is moved.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return QApplication::activeWindow() == confirmed; }));
    // Puts the focus on the cancel button, the harder case: Return must confirm even so.
    confirmed->findChild<QPushButton*>("indicator_dialog_button_0")->setFocus();
    QTest::keyClick(confirmed, Qt::Key_Return);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(model->currentLanguage(), KivoSettingsModel::kLanguageJapanese);
    // The dialog may be gone or just hidden, and reading isVisible() is allowed only while the
    // pointer is not null.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return confirmed.isNull() || !confirmed->isVisible(); }));
    // Checked after the dialog has closed, because the closing itself could still report a cancel
    // and set the list back.
    EXPECT_EQ(g_pageCalls, QStringList());
}

// The restart question reads as the room's questions do: its title above
// the text, both and the buttons centred, in the window's own font and
// edged as the window is, in every language.
TEST_F(SettingsWindowTest, TheLanguageQuestionShowsItsTitleCentredInTheWindowsLook) {
    KivoSettingsController* controller = start(":/settings_test/visibility.json");
    for (const char* language : {"en", "zh_CN", "ja"}) {
        SCOPED_TRACE(language);
        sorvel_test::LanguageWordings wordings(language);
        // The current language is put back to English in each round, so that choosing Korean is a
        // change and raises the question.
        controller->model()->setCurrentLanguage(KivoSettingsModel::kLanguageEnglish);
        controller->showMainView(true);
        controller->onCurrentLanguageChanged(KivoSettingsModel::kLanguageKorean);
        QDialog* dialog = nullptr;
        // The single "=" is meant: the lambda stores the dialog it found, and the wait ends once
        // that pointer is not null.
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return (dialog = shownDialog(controller)); }));
        auto* title = dialog->findChild<QLabel*>("indicator_dialog_title");
        auto* text = dialog->findChild<QLabel*>("indicator_dialog_text");
        ASSERT_NE(title, nullptr);
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(title->isVisible());
        EXPECT_EQ(title->text(), KivoWordings::m_settings_lang_switch_dlg_title);
        EXPECT_LT(title->geometry().bottom(), text->geometry().top());
        EXPECT_TRUE(title->font().bold());
        EXPECT_GT(title->font().pixelSize(), text->font().pixelSize());
        for (QLabel* label : {title, text})
            EXPECT_TRUE(label->alignment() & Qt::AlignHCenter) << label->objectName().toStdString();
        auto* cancel = dialog->findChild<QPushButton*>("indicator_dialog_button_0");
        auto* confirm = dialog->findChild<QPushButton*>("indicator_dialog_button_1");
        // QRect::right() is left + width - 1, so the middle can come out a pixel short. Buttons
        // from 60 to 339 in a dialog 400 wide give 399 / 2 = 199 against 200, within the 2 pixels
        // allowed.
        const int buttonsMiddle = (cancel->geometry().left() + confirm->geometry().right()) / 2;
        EXPECT_NEAR(buttonsMiddle, dialog->width() / 2, 2);
        const QWidget* panel = controller->mainView()->findChild<QWidget*>("settings_content");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(text->font().family(), panel->font().family());
        const QImage picture = dialog->grab().toImage();
        // The pixel in the middle of the top row belongs to the edge line, away from the corners.
        EXPECT_EQ(picture.pixelColor(dialog->width() / 2, 0), QColor("#dbdbdb"));
        // Cancelled and closed, so that the next language starts without a dialog left over for
        // shownDialog() to find.
        dialog->findChild<QPushButton*>("indicator_dialog_button_0")->click();
        controller->closeMainView();
    }
}

TEST_F(SettingsWindowTest, ResetClearsTheFileAndTakesTheFirstDevices) {
    KivoSettingsController* controller = start(":/settings_test/rows.json");
    KivoSettingsModel* model = controller->model();
    // Path, gain control and devices are all moved off their defaults first; a reset that did
    // nothing would otherwise pass.
    model->setRecordPath("/tmp/somewhere");
    model->enableMicrophoneAGC(false);
    controller->showMainView(true);
    // Chosen after the window was shown, because the first showing takes over the stored devices
    // and could replace an earlier choice.
    model->setCurrentCamera("cam-b");
    ASSERT_EQ(model->currentCamera(), "cam-b");
    model->setCurrentSpeaker("spk-b");
    controller->onResetRequested();
    // Opened after the reset, to read what is stored and not what the model remembers. The
    // application's name serves as both organization and application here, and these four
    // arguments together decide which file is read.
    const QSettings file(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::applicationName(),
                         QCoreApplication::applicationName());
    EXPECT_FALSE(file.contains("record/path"));
    EXPECT_NE(model->recordPath(), "/tmp/somewhere");
    EXPECT_TRUE(model->isMicrophoneAGCEnabled());
    // The first entry of the offered list (the system's default entry).
    EXPECT_EQ(model->currentCamera(), model->availableCameras().first().id);
    EXPECT_EQ(model->currentSpeaker(), devices.defaultSpeaker());
}

// After a restart the room takes the stored choices at once, and every
// list's chosen row is theirs, before the window was ever shown.
// After a restart the stored choices are taken at once, by whichever comes
// first, entering a room or showing the window; then every list's chosen
// row is theirs.
class StoredDevicesTest : public SettingsWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StoredDevicesTest, AreChosenOnEnteringARoomOrShowingTheWindow) {
    const bool room = GetParam();
    // Set before start(), so that the second microphone can be found when the stored choice is
    // applied.
    devices.microphones = {{"mic-a", "Microphone A"}, {"mic-b", "Microphone B"}};
    KivoSettingsController* controller = start(":/settings_test/rows.json");
    {
        // Written after start(), so that whatever start() read could not hold these choices. They
        // have to be read on the room's login or on the showing of the window. The block ends the
        // object's life before either happens.
        QSettings file(QSettings::IniFormat, QSettings::UserScope,
                       QCoreApplication::applicationName(), QCoreApplication::applicationName());
        file.setValue("camera/default_device", "cam-b");
        file.setValue("microphone/default_device", "mic-b");
        file.setValue("speaker/default_device", "spk-b");
        file.sync();
    }
    KivoSettingsModel* model = controller->model();
    // Leaves out the calls made during start(), so that the last call of each kind below belongs
    // to the step under test.
    devices.calls.clear();
    if (room)
        controller->onRoomLogin();
    else
        controller->showMainView(true);
    EXPECT_EQ(model->currentCamera(), "cam-b");
    EXPECT_EQ(model->currentMicrophone(), "mic-b");
    EXPECT_EQ(model->currentSpeaker(), "spk-b");
    // The model's value alone is not enough: the device service must have been told as well. The
    // last call counts, since a default may be set before the stored device.
    EXPECT_EQ(devices.calls.filter("camera:").last(), "camera:cam-b");
    EXPECT_EQ(devices.calls.filter("mic:").last(), "mic:mic-b");
    EXPECT_EQ(devices.calls.filter("speaker:").last(), "speaker:spk-b");
    // The default entry heads each list of two devices.
    for (KivoDeviceStringListModel* list :
         {model->cameraListModel(), model->microphoneListModel(), model->speakerListModel()})
        EXPECT_EQ(list->chosenRow(), 2);
    // mainView() builds the window if need be but does not show it, so after entering a room it is
    // still hidden.
    EXPECT_EQ(controller->mainView()->isVisible(), !room);

    // A later choice is not undone by entering a room again.
    model->setCurrentCamera_fromui(1);
    controller->onRoomLogin();
    EXPECT_EQ(model->currentCamera(), "cam-a");
}

INSTANTIATE_TEST_SUITE_P(FirstOf,
                         StoredDevicesTest,
                         ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // gtest appends this to the test's name, where only letters, digits
                             // and underscores are allowed. The first case ends in
                             // "/EnteringARoom".
                             return std::string(info.param ? "EnteringARoom" : "ShowingTheWindow");
                         });

// Asked for while it shows, the window comes to the front again.
TEST_F(SettingsWindowTest, OpeningTheShownWindowBringsItToTheFront) {
    KivoSettingsController* controller = start(":/settings_test/rows.json");
    controller->showMainView(true);
    KivoWindow* window = controller->mainView();
    // The window has to be active before another one takes over; a late activation of its own
    // could otherwise pass for the result of the second showMainView().
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return QApplication::activeWindow() == window; }));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return QApplication::activeWindow() == &other; }));
    controller->showMainView(true);
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return QApplication::activeWindow() == window; }));
}

// Entering a room ties the device service's five signals to the model
// anew: each reaches it once, after the window was shown outside a room and
// the room entered twice.
TEST_F(SettingsWindowTest, EnteringARoomFollowsEveryDeviceSignalOnce) {
    KivoSettingsController* controller = start(":/settings_test/rows.json");
    KivoSettingsModel* model = controller->model();
    // Showing, closing and two logins give several chances to connect twice or to stay
    // disconnected. The checks below look for exactly one delivery.
    controller->showMainView(true);
    controller->closeMainView();
    controller->onRoomLogin();
    controller->onRoomLogin();

    // The wording of the default entry, which heads each of the lists.
    const QString any = KivoWordings::m_default_device;
    const struct {
        const char* kind;
        KivoDeviceStringListModel* list;
        std::function<void()> plugIn;
        QStringList rows;
    } plugged[] = {
        {"camera", model->cameraListModel(),
         [&] { emit devices.cameraStateChanged("cam-c", "Camera C", 0); },
         {any, "Camera A", "Camera B", "Camera C"}},
        {"microphone", model->microphoneListModel(),
         [&] { emit devices.microphoneStateChanged("mic-b", "Microphone B", 0); },
         {any, "Microphone A", "Microphone B"}},
        {"speaker", model->speakerListModel(),
         [&] { emit devices.speakerStateChanged("spk-c", "Speaker C", 0); },
         {any, "Speaker A", "Speaker B", "Speaker C"}},
    };
    for (const auto& device : plugged) {
        // The rows could look right even if the signal had been handled twice, so the
        // announcements are counted as well.
        QSignalSpy announced(device.list, &KivoDeviceStringListModel::updateIndex_toUI);
        device.plugIn();
        EXPECT_EQ(device.list->stringList(), device.rows) << device.kind;
        EXPECT_EQ(announced.count(), 1) << device.kind;
    }

    const struct {
        const char* kind;
        QAction* action;
        std::function<void(unsigned int, bool)> report;
        std::function<int()> volume;
    } volumes[] = {
        {"microphone", model->microphoneEnableAction(),
         [&](unsigned int volume, bool muted) {
             // The id is asked for at the moment of the report, so it is that of the device the
             // model uses then.
             emit devices.microphoneVolumeChanged(model->currentMicrophone(), volume, muted);
         },
         [&] { return model->currentMicrophoneVolume(); }},
        {"speaker", model->speakerEnableAction(),
         [&](unsigned int volume, bool muted) {
             emit devices.speakerVolumeChanged(model->currentSpeaker(), volume, muted);
         },
         [&] { return model->currentSpeakerVolume(); }},
    };
    for (const auto& device : volumes) {
        device.report(40, false);
        EXPECT_EQ(device.volume(), 40) << device.kind;
        // Made after the first report, so that it counts the muting alone. The volume stays 40 in
        // both reports, which leaves the muted flag as the one difference.
        QSignalSpy told(device.action, &QAction::changed);
        device.report(40, true);
        EXPECT_EQ(told.count(), 1) << device.kind;
        EXPECT_FALSE(device.action->isChecked()) << device.kind;
    }
}

// A screen added or removed rebuilds the screen names; a hidden window stays
// hidden.
TEST_F(SettingsWindowTest, AScreenCountChangeRebuildsTheScreenNames) {
    KivoSettingsController* controller = start(":/settings_test/rows.json");
    KivoSettingsModel* model = controller->model();
    controller->mainView();
    // The private part is a QObject child of the model and can be found by its type.
    auto* d = model->findChild<KivoSettingsModelPrivate*>();
    // With one screen the entry is the wording for a single screen followed by the screen's name
    // in brackets.
    const QString single = QStringLiteral("%1(%2)").arg(
        KivoWordings::m_screen_single, QGuiApplication::primaryScreen()->name());
    // A list that is plainly wrong, so that the check below cannot pass on names left from the
    // building.
    model->setScreenNames({"stale"});
    controller->onScreenCountChanged(1);
    EXPECT_EQ(d->screenListModel()->stringList(), QStringList{single});
    EXPECT_FALSE(controller->mainView()->isVisible());
}

TEST_F(SettingsWindowTest, AConfirmedKickOutSaysItFailedAndKeepsTheWindowUsable) {
    sorvel_test::EnglishWordings english;
    KivoSettingsController* controller = start(":/settings_test/rows.json");
    controller->showMainView(true);
    controller->onKickOutDevice("other-device");
    QDialog* dialog = shownDialog(controller);
    ASSERT_NE(dialog, nullptr);
    // Both are top-level windows, so both rectangles are in screen coordinates. manhattanLength()
    // adds the horizontal and the vertical distance, so 2 is the limit for the two together.
    const QPoint off = dialog->geometry().center() - controller->mainView()->geometry().center();
    EXPECT_LE(off.manhattanLength(), 2) << "centred on the settings window";
    dialog->findChild<QPushButton*>("indicator_dialog_button_1")->click();
    ASSERT_EQ(tips().size(), 1);
    EXPECT_EQ(tips().first().kind, 3);
    EXPECT_EQ(tips().first().text, KivoWordings::m_device_manager_kickout_failed);
    // A failed request must not leave the pages disabled.
    EXPECT_TRUE(controller->pageContainer()->isEnabled());

    // A language where both buttons read the same: cancel is still cancel.
    const QString cancel = KivoWordings::m_cancel;
    // With equal labels, code that told the buttons apart by their text would take this cancel for
    // a confirmation.
    KivoWordings::m_cancel = KivoWordings::m_confirm;
    controller->onKickOutDevice("other-device");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shownDialog(controller) != nullptr; }));
    shownDialog(controller)->findChild<QPushButton*>("indicator_dialog_button_0")->click();
    KivoWordings::m_cancel = cancel;
    // Still the one tip from the confirmed request above, as the record was not cleared in
    // between.
    EXPECT_EQ(tips().size(), 1);
}

TEST_F(SettingsWindowTest, StreamRows) {
    KivoSettingsController* controller = start(":/settings_test/rows.json");
    EXPECT_EQ(KivoSettingsController::resolutionLabel(3840, 2160), "4K");
    EXPECT_EQ(KivoSettingsController::resolutionLabel(2560, 1440), "2K");
    EXPECT_EQ(KivoSettingsController::resolutionLabel(1080, 1920), "2K");
    EXPECT_EQ(KivoSettingsController::resolutionLabel(1280, 720), "720P");
    EXPECT_EQ(KivoSettingsController::resolutionLabel(0, 0), "-");
    // Keys of fewer than three parts give no row; a user who is no member neither.
    TStreamQuality quality;
    // These figures stay in "quality" for the rows further down: 14.96 is shown there as "15.0"
    // and 512.04 as "512.0".
    quality.videoFps = 14.96;
    quality.videoKbps = 512.04;
    quality.rtt = 35;
    TStreamQualityHash hash;
    // The parts of a key are separated by underscores and the third is the user. The first key has
    // two parts and the second one; the last is complete but names a user who is not a member.
    hash.insert("mac_main", quality);
    hash.insert("main", quality);
    hash.insert("mac_main_nobody_room", quality);
    EXPECT_TRUE(controller->createStreamInfosStringData(hash).isEmpty());

    sorvel_test::EnglishWordings english;
    members.addMember("me", true, true, true);
    // The third argument is the microphone, off here, which leaves this member with a video row
    // alone.
    auto remote = members.addMember("u2", true, false);
    quality.width = 1280;
    quality.height = 720;
    quality.audioFps = 50;
    quality.audioKbps = 32.25;
    quality.packetLostRate = 0;
    TStreamQualityHash published;
    // Put in with "main" before "aux", the opposite of the order expected below, so the rows must
    // be sorted by key.
    published.insert("mac_main_me_room", quality);
    published.insert("mac_aux_me_room", quality);
    const QVector<QStringList> rows = controller->createStreamInfosStringData(published);
    // The screen share gives one row, the local member's own stream two, audio before video.
    ASSERT_EQ(rows.size(), 3);
    // The screen share ("aux") first by key order: one video row.
    EXPECT_EQ(rows[0], QStringList({KivoWordings::m_share_screen, KivoWordings::m_video_sending,
                                    "720P", "15.0", "512.0", "0.0", "35"}));
    // An audio row has a dash for the resolution and takes the audio figures: 50 becomes "50.0"
    // and 32.25 becomes "32.3". Loss and round trip are the same as in the video rows.
    EXPECT_EQ(rows[1], QStringList({KivoWordings::m_local, KivoWordings::m_audio_sending, "-",
                                    "50.0", "32.3", "0.0", "35"}));
    EXPECT_EQ(rows[2][1], KivoWordings::m_video_sending);
    TStreamQualityHash played;
    played.insert("mac_main_u2_room", quality);
    const QVector<QStringList> remoteRows = controller->createStreamInfosStringData(played);
    ASSERT_EQ(remoteRows.size(), 1) << "microphone off: the video row only";
    EXPECT_EQ(remoteRows[0][0], remote->name());
    EXPECT_EQ(remoteRows[0][1], KivoWordings::m_video_recving);
}

TEST_F(SettingsWindowTest, TheHotKeyWindowIsMadeOnceAndAgainAfterItsEnd) {
    KivoSettingsController* controller = start(":/settings_test/rows.json");
    // An empty maker is allowed, and showHotKeyWindow() then has to do nothing.
    controller->setHotKeyWindowFactory(nullptr);
    controller->showHotKeyWindow();
    EXPECT_EQ(controller->hotKeyWindow(), nullptr) << "no window without a maker";
    int made = 0;
    controller->setHotKeyWindowFactory([&](QObject*) {
        ++made;
        return new QWidget;
    });
    controller->showHotKeyWindow();
    // The second call has to reuse the window, which the count of 1 proves.
    controller->showHotKeyWindow();
    ASSERT_NE(controller->hotKeyWindow(), nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(controller->hotKeyWindow()->isVisible());
    // Deleted from outside, behind the controller's back. The controller has to notice, since the
    // next line would otherwise get a dangling pointer.
    delete controller->hotKeyWindow();
    EXPECT_EQ(controller->hotKeyWindow(), nullptr);
    controller->showHotKeyWindow();
    EXPECT_EQ(made, 2);
    // The maker gave the window no parent, so the test deletes it.
    delete controller->hotKeyWindow();
}

// The shortcuts window opens over the settings window it was asked from, in
// its middle (give or take the 2-pixel frame the offscreen platform adds).
TEST_F(SettingsWindowTest, TheHotKeyWindowOpensInTheMiddleOfTheSettingsWindow) {
    KivoSettingsController* controller = start(":/settings_test/rows.json");
    controller->showMainView(true);
    QWidget* settings = controller->mainView();
    // Moved away from the middle of the screen, so that a shortcuts window centred on the screen
    // would not pass.
    settings->move(60, 40);
    // Lets the move take effect before the other window is placed by it.
    kivo_testing::drainEvents();
    controller->setHotKeyWindowFactory([](QObject*) {
        auto* window = new QWidget;
        window->resize(200, 120);
        return window;
    });
    controller->showHotKeyWindow();
    QWidget* keys = controller->hotKeyWindow();
    ASSERT_NE(keys, nullptr);
    const QPoint off = keys->frameGeometry().center() - settings->frameGeometry().center();
    // The limit of 4 covers 2 pixels in each direction, as manhattanLength() adds the two.
    EXPECT_LE(off.manhattanLength(), 4) << off.x() << "," << off.y();
    delete keys;
}

TEST_F(SettingsWindowTest, InARoomTheStatisticsRowShowsAndItsPageIsFedEveryThreeSeconds) {
    KivoSettingsController* controller = start(":/settings_test/rows.json");
    // Having a room service is what counts as being in a room here, and it makes the statistics
    // row appear.
    KivoCoreService::instance()->initRoomService();
    ASSERT_NE(KivoCoreService::instance()->roomService(), nullptr);
    controller->showMainView(true);
    EXPECT_EQ(visibleRows(controller->pageContainer()), QStringList({"audio", "camera", "statistics"}));
    controller->closeMainView();
    controller->showMainView(true);  // a second start keeps the running timer
    g_pageCalls.clear();
    // The limit of 20 seconds is well above the three-second step, so a slow machine does not fail
    // the test.
    ASSERT_TRUE(kivo_testing::waitUntil([] { return g_pageCalls.contains("statistics:figures"); },
                                        20000));
    // The row can be hidden even while the room service still exists.
    controller->enableStatisticsPage(false);
    EXPECT_EQ(visibleRows(controller->pageContainer()), QStringList({"audio", "camera"}));
    // The core service is reached through instance() and shared by the process, so a room left
    // open would change the rows in later tests.
    KivoCoreService::instance()->uninitRoomService();
}

// Pictures of the window and its language question for a look, in English
// and Chinese.
TEST_F(SettingsWindowTest, Pictures) {
    for (const char* language : {"en", "zh_CN"}) {
        sorvel_test::LanguageWordings wordings(language);
        // A controller of its own for each language, made after the wordings are loaded, so that
        // the window is built with them.
        KivoSettingsController controller(nullptr);
        KivoSettingsController::setConfigResource(":/settings_test/visibility.json");
        controller.initialize();
        controller.showMainView(true);
        ASSERT_TRUE(controller.mainView()->isVisible());
        sorvel_test::keepShot(controller.mainView()->grab().toImage(),
                              QStringLiteral("settings_window_%1.png").arg(language));
        controller.model()->setCurrentLanguage(KivoSettingsModel::kLanguageEnglish);
        controller.onCurrentLanguageChanged(KivoSettingsModel::kLanguageJapanese);
        QDialog* question = nullptr;
        ASSERT_TRUE(kivo_testing::waitUntil([&] {
            // Keeps the last visible dialog found. The value is carried over from one try to the
            // next, so the wait ends as soon as one has been seen.
            for (QDialog* dialog : controller.mainView()->findChildren<QDialog*>())
                question = dialog->isVisible() ? dialog : question;
            return question != nullptr;
        }));
        sorvel_test::keepShot(question->grab().toImage(),
                              QStringLiteral("settings_language_question_%1.png").arg(language));
        // The question is closed before its window, and the controller is taken down before it
        // goes out of scope and the next language is loaded.
        question->close();
        controller.closeMainView();
        controller.uninitialize();
    }
}

// Leaving the audio page stops a running speaker test as it stops the
// microphone's; the title bar stands above the pages.
TEST_F(SettingsWindowTest, LeavingTheAudioPageStopsTheSpeakerTestAndTheTitleBarStandsAbove) {
    KivoSettingsController* controller = start(":/settings_test/rows.json");
    controller->mainView();
    KivoSettingsContainer* container = controller->pageContainer();
    container->setCurrentPage(kSettingsItemKeyAudio);
    controller->showMainView(true);
    KivoSettingsModel* model = controller->model();
    model->speakerTestAction()->trigger();
    ASSERT_TRUE(model->speakerTestAction()->isChecked());
    container->setCurrentPage(kSettingsItemKeyCamera);
    EXPECT_FALSE(model->speakerTestAction()->isChecked()) << "leaving audio stops the test";
    EXPECT_FALSE(model->microphoneTestAction()->isChecked());

    QWidget* window = controller->mainView();
    QLabel* title = window->findChild<QLabel*>("title_label");
    ASSERT_NE(title, nullptr);
    QWidget* bar = title->parentWidget();
    // Both boxes are mapped to the window's coordinates, because the bar and the container need
    // not share a parent.
    const QRect barBox(bar->mapTo(window, QPoint()), bar->size());
    const QRect pagesBox(container->mapTo(window, QPoint()), container->size());
    // QRect::bottom() is the last row inside the bar. With a bar of height 40 at the top it is 39,
    // and the pages have to begin at 40, without gap or overlap.
    EXPECT_EQ(pagesBox.top(), barBox.bottom() + 1) << "the pages start below the title bar";
    EXPECT_EQ(pagesBox.left(), barBox.left());
    controller->closeMainView();
}

// Each time the audio page comes up its test buttons are given their texts.
TEST_F(SettingsWindowTest, EnteringTheAudioPageRefreshesItsTestButtons) {
    KivoSettingsController* controller = start(":/settings_test/rows.json");
    controller->mainView();
    KivoSettingsContainer* container = controller->pageContainer();
    // Starts on the camera page, so that the first visit to the audio page is a real change.
    container->setCurrentPage(kSettingsItemKeyCamera);
    controller->showMainView(true);
    // Two visits, because a refresh done just once, when the page is first built, would pass the
    // first.
    for (int visit = 1; visit <= 2; ++visit) {
        // Cleared in each round, so that the count of 1 means one refresh per visit, neither none
        // nor two.
        g_pageCalls.clear();
        container->setCurrentPage(kSettingsItemKeyAudio);
        EXPECT_EQ(g_pageCalls.count(kSettingsItemKeyAudio + ":buttons"), 1) << visit;
        container->setCurrentPage(kSettingsItemKeyCamera);
    }
    controller->closeMainView();
}

}  // namespace

#include "settings_window_test.moc"
