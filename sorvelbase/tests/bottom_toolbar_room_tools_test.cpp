// The bottom toolbar's device, recording and sharing tools over the real
// dialog manager and settings model: device errors and their privacy
// dialogs, volumes and mute, the record tool's disk check and stop
// confirmation, the record button, and the sharing tools' refusals.
#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "entry/installed_neighbours.h"
#include "export_impl/customized_ui_inner/export_customized_recording_controller.h"
#include "interfaces/managers/it_share_media_mgr.h"
#include "managers/global/ui/dialog/t_dialog_ui_mgr.h"
#include "managers/in_room/logic/share/media/t_share_media_mgr.h"
#include "managers/in_room/logic/share/screen/t_share_screen_mgr.h"
#include "old_controllers/camera_menu/kivo_camera_menu_controller.h"
#include "old_controllers/room_controller/kivo_room_controller_manager.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "platform/desktop/storage_info.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "support/bottom_toolbar_world.h"
#include "support/courseware_doubles.h"
#include "support/log_capture.h"
#include "support/recording_doubles.h"
#include "support/screen_share_doubles.h"
#include "support/share_media_double.h"
#include "support/shown_dialog.h"
#include "support/video_tile_doubles.h"
#include "testing/qt_wait.h"
#include "ui/in_room/bottom_toolbar/t_room_bottom_central_page.h"

namespace {

using sorvel::export_impl::mgr::TExportCustomizedRecordingController;
using sorvel::global::mgr::TDialogUIMgr;
using sorvel::inroom::mgr::TBottomToolbarUIMgr;
using Type = ITBottomToolbarUIMgr::BottomToolbarType;
// The toolbar type handed to the helpers and the page lookups throughout these tests.
constexpr Type kVideo = ITBottomToolbarUIMgr::kBottomToolbarVideo;

// Stands in for the application's entry while it is in scope: the constructor installs it and the
// destructor uninstalls it, so a test declares one at the point from which the settings window
// counts as open.
class SettingsWindowShown : public KivoEntryNeighbours {
  public:
    SettingsWindowShown() { installed_neighbours::install(this); }
    ~SettingsWindowShown() override { installed_neighbours::uninstall(this); }
    bool isSettingsViewVisible() override { return true; }
};

// Puts the real toolbar manager and dialog manager over fakes for recording, devices, self audio
// and video, and sharing. The fakes are members registered by address, so a test sets their
// answers and reads their call records directly.
class BottomToolbarRoomToolsTest : public sorvel_test::BottomToolbarWorld {
  protected:
    void SetUp() override {
        KivoWordings::translate();
        BottomToolbarWorld::SetUp();
        TContextEngine::context(TContextEngine::kContextTypeGlobal)
            ->addInterface("Sorvel.ITDialogUIMgr", &dialogs);
        // The dialog manager learns of the main window here. The same window is later expected as
        // the one a recording starts with and as the parent of the camera drop-down.
        dialogs.addWindow(&mainWindow, ITDialogUIMgr::kWindowPrimaryMain);
        auto* meeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
        meeting->addInterface("Sorvel.ITRecordMgr", &record);
        meeting->addInterface("Sorvel.ITSelfAVMgr", &selfAv);
        meeting->addInterface("Sorvel.ITShareMediaMgr", &media);
        meeting->addInterface("Sorvel.ITShareScreenMgr", &screen);
        meeting->addInterface("Sorvel.ITShareCoursewareMgr", &courseware);
        TContextEngine::context(TContextEngine::kContextTypeExportImpl)
            ->addInterface("Sorvel.ITExportCustomizedRecordingController", &exportedRecording);
        world.addService("Sorvel.ITDeviceService", &devices);
    }
    void TearDown() override {
        // The manager goes first, while the services and fakes it works with still exist. The base
        // tear-down comes last for the same reason.
        manager.reset();
        KivoCoreService::instance()->uninitRoomService();
        KivoCoreService::instance()->uninitAppMiscService();
        // The backend is set through a static call and would outlast the test, so it is dropped
        // here whether or not the test installed one.
        StorageInfo::setBackend(nullptr);
        BottomToolbarWorld::TearDown();
    }

    // The application's settings model in a private settings folder; made
    // before the toolbar so that the toolbar binds to it.
    KivoSettingsModel* startSettings() {
        // Each call takes a new application name, toolbar_case_1, then toolbar_case_2 and so on.
        // QSettings derives its default file from that name, so values saved by one test are not
        // read by the next in the same process.
        static int counter = 0;
        QCoreApplication::setApplicationName(QStringLiteral("toolbar_case_%1").arg(++counter));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        KivoCoreService* core = KivoCoreService::instance();
        core->initAppMiscService();
        core->appMiscService()->initialize();
        return core->appMiscService()->settings()->model();
    }
    // Returns the toolbar's container as a raw pointer that the caller must own. The tests keep it
    // in a local unique_ptr, so it is destroyed before TearDown resets the manager. The enter
    // event is posted after the toolbar is made, so that there is a toolbar to receive its
    // effects.
    QWidget* enterWithToolbar() {
        QWidget* container = manager->createToolbar(kVideo);
        sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult);
        return container;
    }
    // Emits the tool list's signal directly instead of pressing the action, so the action's
    // checked state is not toggled on the way. Tests that care about that state trigger the
    // QAction itself.
    void trigger(const QString& tool, bool checked = false) {
        emit centralList(kVideo)->triggered(tool, checked);
    }

    // Null when no dialog is showing, which is how the tests tell that one was refused or has
    // closed.
    TMessageDialog* shown() const { return dialog.get(); }
    QString shownMessage() const { return dialog.message(); }
    // Presses the button and waits until the dialog is gone.
    void press(const QString& text) {
        // Taken before the press, because afterwards shown() may be null or another dialog. A
        // QPointer turns null when its object is destroyed, so the wait ends on deletion and not
        // on mere hiding. A failed assertion here returns from this helper alone, and the test
        // body carries on.
        QPointer<TMessageDialog> pressed = shown();
        ASSERT_TRUE(dialog.press(text)) << "no button " << text.toStdString();
        ASSERT_TRUE(kivo_testing::waitUntil([&pressed] { return pressed.isNull(); }));
        // Lets work queued by the closing dialog run, so that a follow-up dialog or call is
        // already visible to the caller's next check.
        kivo_testing::drainEvents();
    }

    QTemporaryDir settingsDir;
    TDialogUIMgr dialogs;
    // Holds on to the dialog manager above, so it must be declared after it: members are built in
    // this order and destroyed in reverse.
    sorvel_test::ShownDialog dialog{dialogs};
    sorvel_test::FakeRecordMgr record;
    sorvel_test::FakeSelfAVMgr selfAv;
    sorvel_test::FakeDeviceService devices;
    sorvel_test::FakeShareScreenMgr screen;
    sorvel_test::FakeShareCoursewareMgr courseware;
    sorvel_test::FakeShareMediaMgr media;
    // The real controller, not a fake, so its status shows whether a recording change travels
    // through the toolbar's world to the exported interface.
    TExportCustomizedRecordingController exportedRecording;
};

// Sends a series of errors through one toolbar. The badges carry over from row to row, so the
// order of the rows matters for the checks after the loop.
TEST_F(BottomToolbarRoomToolsTest, DeviceErrorsShowTheirTextAndBadge) {
    std::unique_ptr<QWidget> container(enterWithToolbar());
    // Tips shown as errors are recorded with this prefix. Ordinary tips, such as the one for a
    // full disk, are recorded as bare text.
    const QString error = QStringLiteral("error(1):");
    // Code 1006006 selects a "no device" text, while other nonzero codes are written into the open
    // or close failure text. While the entrance is waiting, that text is held back for the camera
    // but still shown for the microphone and speaker. Code 0 shows nothing.
    const struct {
        const char* device;
        int code;
        bool waiting;
        QStringList tips;
    } cases[] = {
        {"speaker", 77, false, {error + KivoWordings::m_speaker_open_close_failed_p.arg("77")}},
        {"camera", 5, false, {error + KivoWordings::m_camera_open_close_failed_p.arg("5")}},
        {"microphone",
         1006005,
         false,
         {error + KivoWordings::m_mic_open_close_failed_p.arg("1006005")}},
        {"camera", 1006006, true, {}},
        {"camera", 1006006, false, {error + KivoWordings::m_device_camera_empty_tip}},
        {"microphone", 1006006, true, {error + KivoWordings::m_device_microphone_empty_tip}},
        {"speaker", 1006006, true, {error + KivoWordings::m_device_speaker_empty_tip}},
        {"camera", 0, false, {}},
    };
    for (const auto& c : cases) {
        tooltips.shown.clear();
        // Set before the signal, since the handler's choice of tip depends on it.
        world.entrance->waiting = c.waiting;
        emit devices.deviceError(c.device, c.code);
        EXPECT_EQ(tooltips.shown, c.tips) << c.device << " " << c.code;
        // The badge follows the code and not the tip: camera 1006006 while waiting shows no text
        // yet still sets the badge, and the last row's code 0 clears it.
        if (QString(c.device) == "camera") {
            EXPECT_EQ(central(kVideo)->cameraError(), c.code != 0) << c.code;
        }
    }
    // The microphone's last row was 1006006, and the speaker and camera rows after it left its
    // badge standing.
    EXPECT_TRUE(central(kVideo)->microphoneError());
    EXPECT_FALSE(central(kVideo)->speakerError()) << "a speaker error leaves its badge alone";
    // Besides an error with code 0, a reset signal naming the device also takes the badge away.
    emit devices.deviceErrorStateReset("microphone");
    EXPECT_FALSE(central(kVideo)->microphoneError());
}

TEST_F(BottomToolbarRoomToolsTest, APrivacyDialogShowsOnceUntilItIsAnswered) {
    std::unique_ptr<QWidget> container(enterWithToolbar());
    // The camera starts on so that answering the dialog has something to switch off. Further down
    // the same error comes with the camera off, and the number of updates stays at one.
    world.members->setCamera(self, true);
    emit devices.deviceError("camera", 1006003);
    emit devices.deviceError("camera", 1006003);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shownMessage(), KivoWordings::m_device_camera_privacy_title);
    EXPECT_EQ(dialog.buttonTexts().size(), 2);
    press(KivoWordings::m_cancel);
    // The press drained the event queue, so a second dialog waiting its turn would be showing by
    // now.
    EXPECT_EQ(shown(), nullptr) << "the second error was not queued behind the first";
    ASSERT_EQ(world.members->updates.size(), 1) << "cancel still turns the camera off";
    EXPECT_EQ(world.members->updates.at(0).userId, "7");
    // The attribute is a variant. std::get throws if it holds another kind of attribute, which
    // would fail the test as well.
    EXPECT_EQ(
        std::get<ITMemberListService::MemberBaseAttribute>(world.members->updates.at(0).attribute),
        ITMemberListService::kAttributeCameraEnabled);
    EXPECT_EQ(world.members->updates.at(0).value, QVariant(false));

    // Answered, it shows again; the microphone has its own.
    world.members->setCamera(self, false);
    // The same code is accepted again because the earlier dialog has been answered; the block
    // lasts only as long as the dialog is open.
    emit devices.deviceError("camera", 1006003);
    ASSERT_NE(shown(), nullptr);
    press(KivoWordings::m_device_privacy_setting_button);
    EXPECT_EQ(world.members->updates.size(), 1) << "a camera already off is left alone";
    emit devices.deviceError("microphone", 1006003);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shownMessage(), KivoWordings::m_device_microphone_privacy_title);
    press(KivoWordings::m_cancel);

    // While the settings window shows, none.
    SettingsWindowShown settingsWindow;
    emit devices.deviceError("camera", 1006003);
    manager->onScreenSharingPrivacyRequest(true);
    // A dialog might be opened by a queued call, so the queue is emptied before its absence is
    // checked. Without this the check could pass too early.
    kivo_testing::drainEvents();
    EXPECT_EQ(shown(), nullptr);
}

TEST_F(BottomToolbarRoomToolsTest, ARefusedDeviceRequestPutsTheButtonBack) {
    // With both rights granted the presses get as far as the self AV manager, as its call record
    // shows, so the refusal under test is the manager's own.
    world.grant(
        {ITAuthorityMgr::kAuthorityOpenSelfCamera, ITAuthorityMgr::kAuthorityOpenSelfMicrophone});
    std::unique_ptr<QWidget> container(enterWithToolbar());
    selfAv.accept = false;
    QAction* camera = centralList(kVideo)->action("camera_device");
    QAction* microphone = centralList(kVideo)->action("microphone_device");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(microphone, nullptr);
    // Sets a known starting state. QAction::setChecked does not emit triggered, so no device
    // request comes from these two lines.
    camera->setChecked(false);
    microphone->setChecked(false);
    // Triggering a checkable action flips it to checked before the signal goes out. The request
    // therefore asks for "on" (camera:1), and after a refusal the toolbar has to take the check
    // mark back.
    camera->trigger();
    microphone->trigger();
    EXPECT_EQ(selfAv.calls, QStringList({"camera:1", "microphone:1"}));
    EXPECT_FALSE(camera->isChecked());
    EXPECT_FALSE(microphone->isChecked());
    // The same press with an accepting manager keeps its check mark, which shows that the button
    // is put back because of the refusal and not after every press.
    selfAv.accept = true;
    camera->trigger();
    EXPECT_TRUE(camera->isChecked());
}

// A meeting room's toolbar and a large class's (the teacher's and an on-stage
// student's camera) alike.
class CameraDropDownTest : public BottomToolbarRoomToolsTest,
                           public ::testing::WithParamInterface<int> {};

// Runs once for each room type listed below and opens the drop-down twice, first by a click and
// then by the list's signal.
TEST_P(CameraDropDownTest, OpensAboveItsArrowWhichFollowsIt) {
    world.setRoom(GetParam(), "r1");
    // The factory is installed before the room service is initialised, and the room controller
    // manager that the toolbar needs must exist before the toolbar is entered.
    KivoRoomControllerManager::installFactory();
    KivoCoreService::instance()->initRoomService();
    ASSERT_NE(KivoRoomControllerManager::current(), nullptr);
    std::unique_ptr<QWidget> container(enterWithToolbar());
    auto* arrow =
        qobject_cast<KivoToolButton*>(central(kVideo)->toCentralToolButton("camera_device_extern"));
    ASSERT_NE(arrow, nullptr);
    const QPoint arrowPos = central(kVideo)->getCentralToolButtonPos("camera_device_extern");
    arrow->click();
    auto* menu = KivoRoomControllerManager::current()->query<KivoCameraMenuController>(false);
    ASSERT_NE(menu, nullptr) << "the toolbar made the drop-down's controller";
    QWidget* view = menu->mainView(false);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    // Placed by the size it has once laid out.
    view->hide();
    // The second opening finds a view that already has its laid-out size, so the position below
    // can be computed from its width and height.
    trigger("camera_device_extern");
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(view->parentWidget(), &mainWindow);
    EXPECT_TRUE(view->windowFlags().testFlag(Qt::Popup));
    // A popup is a top-level window, so its position is in global coordinates. For an arrow at x
    // 400 and a view 200 wide and 300 high, the point inside the main window is x = 400 - 100 - 68
    // = 232 and y = 720 - 66 - 4 - 300 = 350. The height is subtracted so that the view grows
    // upwards from the toolbar.
    EXPECT_EQ(view->pos(), mainWindow.mapToGlobal(QPoint(arrowPos.x() - view->width() / 2 - 68,
                                                         720 - 66 - 4 - view->height())));
    EXPECT_TRUE(arrow->attachedAction()->isChecked());
    EXPECT_EQ(arrow->iconName(), Theme::Icon::kDownArrow);
    // Hidden directly and not through the arrow, as a popup is when the user clicks elsewhere. The
    // arrow must follow the view's visibility, or it would stay checked and pointing down.
    view->hide();
    EXPECT_FALSE(arrow->attachedAction()->isChecked());
    EXPECT_EQ(arrow->iconName(), Theme::Icon::kUpArrow);
}

// One meeting and one large class, each as a separate test with its own fixture.
INSTANTIATE_TEST_SUITE_P(RoomTypes,
                         CameraDropDownTest,
                         ::testing::Values(RoomConfig::kConferenceTypeMeeting,
                                           RoomConfig::kConferenceTypeLarge));

// The limit is in decimal bytes and inclusive: 499999999 is refused and 500000000 is enough. A
// limit of 500 * 1024 * 1024 = 524288000 would refuse the second press too.
TEST_F(BottomToolbarRoomToolsTest, RecordingNeedsFiveHundredMegabytesFree) {
    KivoSettingsModel* settings = startSettings();
    QTemporaryDir folder;
    // The free space is asked for the record path, so it has to name a folder that exists.
    settings->setRecordPath(folder.path());
    std::unique_ptr<QWidget> container(enterWithToolbar());
    StorageInfo::setBackend(std::make_unique<TestStorageBackend>(499999999));
    trigger("record");
    EXPECT_TRUE(record.startWindows.isEmpty());
    EXPECT_EQ(tooltips.shown, QStringList({KivoWordings::m_disk_space_shortage}));

    StorageInfo::setBackend(std::make_unique<TestStorageBackend>(500000000));
    trigger("record");
    EXPECT_EQ(record.startWindows, QList<QWidget*>({&mainWindow}));

    // This folder was never made. The backend is still the one that just allowed a start, so the
    // path alone makes the difference, and the size of one comes from that earlier start.
    settings->setRecordPath(folder.filePath("gone"));
    trigger("record");
    EXPECT_EQ(record.startWindows.size(), 1) << "a volume that cannot be read counts as full";
}

TEST_F(BottomToolbarRoomToolsTest, ARunningRecordingIsStoppedOnlyOnConfirmation) {
    std::unique_ptr<QWidget> container(enterWithToolbar());
    // A recording that is still starting already counts as running: a press asks to stop it and
    // does not begin another.
    record.recordState = ITRecordMgr::kRecordStateStarting;
    trigger("record");
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(dialog.title(), KivoWordings::m_end_record_alert_title);
    EXPECT_EQ(shownMessage(), KivoWordings::m_close_record);
    EXPECT_EQ(shown()->windowTitle(), KivoWordings::m_toolbar_stop_record);
    press(KivoWordings::m_cancel);
    EXPECT_EQ(record.stops, 0);
    EXPECT_TRUE(record.startWindows.isEmpty());
    // Cancelling leaves the recording as it was, so the next press has to ask again.
    trigger("record");
    ASSERT_NE(shown(), nullptr);
    press(KivoWordings::m_confirm);
    EXPECT_EQ(record.stops, 1);
}

// A large class is recorded from its start on: a press before is refused
// with a sentence, while a recording that runs (started by itself, say) can
// always be stopped.
TEST_F(BottomToolbarRoomToolsTest, ALargeClassIsRecordedOnceItHasBegun) {
    // The room is set before the toolbar is made and entered, so the toolbar starts out in a large
    // class that has not begun.
    world.setRoom(5, "r5");
    std::unique_ptr<QWidget> container(enterWithToolbar());
    trigger("record");
    EXPECT_TRUE(record.startWindows.isEmpty());
    EXPECT_EQ(tooltips.shown,
              QStringList{"error(1):" + KivoWordings::m_tool_record_failed_room_not_start});
    // The class has still not begun at this point, so the stop that follows shows that the class
    // status holds back starting and not stopping.
    record.recordState = ITRecordMgr::kRecordStateRecording;
    trigger("record");
    ASSERT_NE(shown(), nullptr);
    press(KivoWordings::m_confirm);
    EXPECT_EQ(record.stops, 1);

    // The state is put back by hand so that the next press is taken as a start. Now the class
    // status alone decides it.
    record.recordState = ITRecordMgr::kRecordStateIdle;
    world.largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusInProgress, true);
    // The refusal from the first press is still recorded and would hide whether this start is
    // silent.
    tooltips.shown.clear();
    trigger("record");
    EXPECT_EQ(record.startWindows, QList<QWidget*>({&mainWindow}));
    EXPECT_TRUE(tooltips.shown.isEmpty());
}

TEST_F(BottomToolbarRoomToolsTest, TheRecordButtonFollowsTheRecording) {
    std::unique_ptr<QWidget> container(enterWithToolbar());
    // With the speaker off, the start of a recording brings a second tip after the usual one. The
    // comparison below fixes both their number and their order.
    devices.speakerOn = false;
    // No button is pressed here: the manager's own change of state must update the tips, the
    // button text and the exported status.
    record.setState(ITRecordMgr::kRecordStateRecording);
    EXPECT_EQ(tooltips.shown, QStringList({KivoWordings::m_start_record,
                                           KivoWordings::m_record_without_device_tip}));
    QAction* button = centralList(kVideo)->action("record");
    EXPECT_EQ(button->text(), KivoWordings::m_toolbar_stop_record);
    EXPECT_EQ(exportedRecording.getRecordStatus(),
              ITExportCustomizedRecordingController::kRecordStatusRecording);

    tooltips.shown.clear();
    record.setState(ITRecordMgr::kRecordStateIdle);
    EXPECT_EQ(button->text(), KivoWordings::m_toolbar_record);
    EXPECT_EQ(button->toolTip(), KivoWordings::m_toolbar_record);
    EXPECT_TRUE(tooltips.shown.isEmpty());
    EXPECT_EQ(exportedRecording.getRecordStatus(),
              ITExportCustomizedRecordingController::kRecordStatusIdle);
}

// The media button reaches the real media share manager, whose share check
// answers a member without the share right.
TEST_F(BottomToolbarRoomToolsTest, TheMediaButtonReachesTheRealMediaManager) {
    // Declared before the container, so it outlives the toolbar that calls it. The fake is removed
    // first because the real manager takes over its interface name.
    sorvel::inroom::mgr::TShareMediaMgr real;
    auto* meeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
    meeting->removeInterface("Sorvel.ITShareMediaMgr");
    ASSERT_TRUE(meeting->addInterface("Sorvel.ITShareMediaMgr", &real));
    // Without the share right the real manager answers with its tip, and that tip is the proof
    // that the press reached it.
    self->setShareEnabled(false);
    std::unique_ptr<QWidget> container(enterWithToolbar());
    trigger("room_share__media_share");
    EXPECT_EQ(tooltips.shown, QStringList{KivoWordings::m_zizizuvAzer_no_permission_tips});
    // The real manager is a local object, so its registration is withdrawn before it is destroyed
    // and the context is not left with a dangling pointer.
    meeting->removeInterface("Sorvel.ITShareMediaMgr");
}

TEST_F(BottomToolbarRoomToolsTest, SharingWaitsForTheClassAndForANormalWindow) {
    {
        // The inner scope destroys this toolbar's container before the room changes and a second
        // one is made.
        std::unique_ptr<QWidget> meeting(enterWithToolbar());
        trigger("room_share__media_share");
        EXPECT_EQ(media.count("openLocalMedia"), 1) << "a meeting has no class to wait for";
        // Cleared so that the counts further down start from zero for the large class.
        media.calls.clear();
    }
    world.setRoom(5, "r5");
    std::unique_ptr<QWidget> container(enterWithToolbar());
    trigger("room_share__media_share");
    trigger("room_share__screen_share");
    const QString refused = "error(1):" + KivoWordings::m_large_room_tips_share_failed;
    EXPECT_EQ(tooltips.shown, QStringList({refused, refused}));
    // Neither number can be negative, so a sum of zero means that neither manager was called.
    EXPECT_EQ(media.count("openLocalMedia") + screen.starts, 0);

    world.largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusInProgress, true);
    trigger("room_share__media_share");
    trigger("room_share__canvas");
    EXPECT_EQ(media.count("openLocalMedia"), 1);
    EXPECT_EQ(courseware.calls, QStringList({"shareWhiteboard"}));

    QSignalSpy fullScreen(manager.get(), &TBottomToolbarUIMgr::toggleFullScreenRequest);
    mainWindow.showFullScreen();
    // The question names the application whose window is in full screen.
    const QString question = KivoWordings::m_share_srceen_need_show_normal_p;
    KivoWordings::m_share_srceen_need_show_normal_p = "%1 is in full screen";
    trigger("room_share__screen_share");
    KivoWordings::m_share_srceen_need_show_normal_p = question;
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shownMessage(), KivoWordings::m_about_app_name_placeholder + " is in full screen");
    press(KivoWordings::m_confirm);
    ASSERT_EQ(fullScreen.size(), 1);
    // The signal's second argument is the wanted state, and false asks to leave full screen. The
    // window does not change in this test by that request alone, which is why showNormal is called
    // below.
    EXPECT_EQ(fullScreen.at(0).at(1).toBool(), false);
    EXPECT_EQ(screen.starts, 0) << "the user shares again once the window is normal";
    mainWindow.showNormal();
    trigger("room_share__screen_share");
    EXPECT_EQ(screen.starts, 1);
}

// The screen tool through the real screen share manager: its state machine
// is asked for the target.
TEST_F(BottomToolbarRoomToolsTest, TheScreenToolStartsTheRealScreenShare) {
    // The neighbours write their calls into this list, so it is declared first and destroyed after
    // them.
    QStringList journal;
    sorvel_test::ScreenShareNeighbours neighbours{journal};
    sorvel::inroom::mgr::TShareScreenMgr real;
    auto* meeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
    meeting->removeInterface("Sorvel.ITShareScreenMgr");
    ASSERT_TRUE(meeting->addInterface("Sorvel.ITShareScreenMgr", &real));
    // The helper posts the enter event to the toolbar manager alone, so the real share manager has
    // to be given its own.
    sorvel_test::InRoomFixture::postRoomEvent(&real, TInRoomEvent::kEnterRoomResult);
    std::unique_ptr<QWidget> container(enterWithToolbar());
    self->setShareEnabled(false);
    trigger("room_share__screen_share");
    EXPECT_EQ(tooltips.shown.size(), 1) << "no share right";
    // The refusal comes before the state machine is asked. The same press after the right is
    // granted does reach it.
    EXPECT_FALSE(journal.contains("machine:tryStart"));
    self->setShareEnabled(true);
    trigger("room_share__screen_share");
    EXPECT_TRUE(journal.contains("machine:tryStart"));
}

TEST_F(BottomToolbarRoomToolsTest, OnlyTheCurrentMembersPermissionReachesTheToolbar) {
    std::unique_ptr<QWidget> container(enterWithToolbar());
    TMemberModelSharedPointer other = world.members->addMember("8", false, false);
    other->setShareEnabled(true);
    // Capturing starts after the room is entered and the other member has the right, so notices
    // from the set-up are not counted.
    sorvel_test::LogCapture log;
    // The central page notes the permission it is told.
    manager->onMemberBaseAttributeUpdated(ITMemberListService::kAttributeShareEnabled, other);
    EXPECT_EQ(log.count(sorvel_test::LogChannel::kNotice, "permissions:true"), 0);
    // Changing the member's model is enough to bring one notice, without a direct call to the
    // manager.
    self->setShareEnabled(true);
    EXPECT_EQ(log.count(sorvel_test::LogChannel::kNotice, "permissions:true"), 1);
    // The counts add up over the test. An update that repeats the same value is passed on again,
    // giving two, while the role update after it adds none.
    manager->onMemberBaseAttributeUpdated(ITMemberListService::kAttributeShareEnabled, self);
    EXPECT_EQ(log.count(sorvel_test::LogChannel::kNotice, "permissions:true"), 2);
    manager->onMemberBaseAttributeUpdated(ITMemberListService::kAttributeRole, self);
    EXPECT_EQ(log.count(sorvel_test::LogChannel::kNotice, "permissions:true"), 2);
}

TEST_F(BottomToolbarRoomToolsTest, VolumeSlidersSwitchTheDevices) {
    KivoSettingsModel* settings = startSettings();
    // Both volumes are stored before the toolbar is made, so its actions must pick up 50 from the
    // model and not some default of their own.
    settings->setCurrentSpeakerVolume(50);
    settings->setCurrentMicrophoneVolume(50);
    std::unique_ptr<QWidget> container(enterWithToolbar());
    QAction* speaker = centralList(kVideo)->action("speaker_device");
    QAction* microphone = centralList(kVideo)->action("microphone_device");
    ASSERT_EQ(speaker->data(), QVariant(50));
    ASSERT_EQ(microphone->data(), QVariant(50));

    // The action's data carries the slider value. Zero is passed on as a volume and also switches
    // the speaker off; the 30 set further down switches it on again.
    speaker->setData(0);
    EXPECT_EQ(settings->currentSpeakerVolume(), 0);
    EXPECT_FALSE(settings->isSpeakerEnabled());
    EXPECT_TRUE(speaker->isChecked()) << "checked is muted";
    EXPECT_EQ(tooltips.shown.value(0), KivoWordings::m_turn_off_speaker);
    speaker->setData(30);
    EXPECT_TRUE(settings->isSpeakerEnabled());
    EXPECT_FALSE(speaker->isChecked());

    ASSERT_TRUE(settings->isMicrophoneAGCEnabled());
    EXPECT_FALSE(microphone->property("menu_hover_detected_enabled").toBool());
    // The starting state is remembered and not assumed, since the point is that the volume does
    // not change it while gain control is on.
    const bool micOn = settings->isMicrophoneEnabled();
    const bool micChecked = microphone->isChecked();
    microphone->setData(0);
    EXPECT_EQ(settings->currentMicrophoneVolume(), 0);
    EXPECT_EQ(settings->isMicrophoneEnabled(), micOn) << "gain control keeps the switch";
    EXPECT_EQ(microphone->isChecked(), micChecked);

    // With gain control off the microphone slider behaves like the speaker's: 40 switches the
    // device on and 0 switches it off. The check marks are opposite, though, as a checked speaker
    // is muted and a checked microphone is live.
    settings->enableMicrophoneAGC_fromui(false);
    EXPECT_TRUE(microphone->property("menu_hover_detected_enabled").toBool());
    microphone->setData(40);
    EXPECT_TRUE(settings->isMicrophoneEnabled());
    EXPECT_TRUE(microphone->isChecked()) << "checked is on";
    microphone->setData(0);
    EXPECT_FALSE(settings->isMicrophoneEnabled());
    EXPECT_FALSE(microphone->isChecked());
}

}  // namespace

