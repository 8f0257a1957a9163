/*
 * Tests the export managers and controllers: which requests and change notices a setter emits, and
 * what the getters answer at that moment and afterwards. The setting and UI managers are built
 * directly, while the controllers come out of a real export module's context. Tests can run a
 * controller without a room first, then call openRoom, which registers an in-meeting context
 * holding fakes that record what reaches them. That context and the module are global to the
 * process, so teardown takes both away again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QSignalSpy>

#include "common/context/context_helper.h"
#include "common/context/sorvel_connect.h"
#include "export_impl/customized_ui_inner/export_customized_bottom_toolbar_controller.h"
#include "export_impl/customized_ui_inner/export_customized_disk_controller.h"
#include "export_impl/customized_ui_inner/export_customized_layout_controller.h"
#include "export_impl/customized_ui_inner/export_customized_recording_controller.h"
#include "export_impl/customized_ui_inner/export_customized_top_toolbar_controller.h"
#include "export_impl/customized_ui_inner/export_customized_ui_mgr.h"
#include "export_impl/customized_ui_inner/export_customized_watermark_controller.h"
#include "export_impl/export_impl_module.h"
#include "export_impl/export_meeting_setting_mgr.h"
#include "support/log_capture.h"
#include "support/room_doubles.h"
#include "testing/qt_wait.h"

using namespace sorvel::export_impl::mgr;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

namespace {

// A setter emits its request while the getter still answers the old value.
struct SettingCase {
    const char* name;
    // A SIGNAL() string, so that one table can hold signals with different argument types.
    const char* requestSignal;
    std::function<void(TExportMeetingSettingMgr&)> set;
    // QVariant lets bool and enum getters share the table and be compared in one way.
    std::function<QVariant(TExportMeetingSettingMgr&)> get;
    QVariant before;
    QVariant after;
};

TEST(ExportMeetingSettingTest, RequestIsEmittedBeforeTheValueIsStored) {
    const SettingCase cases[] = {
        {"camera", SIGNAL(setSelfCameraEnableRequest(bool)),
         [](TExportMeetingSettingMgr& m) { m.setSelfCameraEnable(true); },
         [](TExportMeetingSettingMgr& m) { return QVariant(m.selfCameraEnable()); }, false, true},
        {"mirror", SIGNAL(setSelfCameraMirrorModeRequest(int)),
         [](TExportMeetingSettingMgr& m) {
             // Stored and sent as 1, the value the table expects after the call.
             m.setSelfCameraMirrorMode(ITExportMeetingSettingMgr::kCameraMirrorOn);
         },
         [](TExportMeetingSettingMgr& m) { return QVariant(int(m.selfCameraMirrorMode())); }, 0, 1},
        {"microphone", SIGNAL(setSelfMicroPhoneEnableRequest(bool)),
         [](TExportMeetingSettingMgr& m) { m.setSelfMicroPhoneEnable(true); },
         [](TExportMeetingSettingMgr& m) { return QVariant(m.selfMicroPhoneEnable()); }, false,
         true},
        {"fill", SIGNAL(setVideoFillModeRequest(int)),
         [](TExportMeetingSettingMgr& m) {
             // 7 must come back unchanged from both the signal and the getter: the manager passes
             // a fill mode on as it got it.
             m.setVideoFillMode(static_cast<ITExportMeetingSettingMgr::VideoFillMode>(7));
         },
         [](TExportMeetingSettingMgr& m) { return QVariant(int(m.videoFillMode())); }, 0, 7},
    };
    for (const SettingCase& item : cases) {
        SCOPED_TRACE(item.name);
        // A new manager for each case, so the value before the call is the default.
        TExportMeetingSettingMgr mgr;
        // Filled from inside the signal. The connections are direct, so each entry is what the
        // getter answered while the setter was still running.
        QVector<QVariant> seenDuringRequest;
        QVector<QVariant> requested;
        QSignalSpy spy(&mgr, item.requestSignal);
        // All four requests are connected in every case although only one should fire. An extra
        // request would add a second entry and fail the comparison below.
        QObject::connect(&mgr, &TExportMeetingSettingMgr::setSelfCameraEnableRequest, &mgr,
                         [&] { seenDuringRequest << item.get(mgr); });
        QObject::connect(&mgr, &TExportMeetingSettingMgr::setSelfCameraMirrorModeRequest, &mgr,
                         [&] { seenDuringRequest << item.get(mgr); });
        QObject::connect(&mgr, &TExportMeetingSettingMgr::setSelfMicroPhoneEnableRequest, &mgr,
                         [&] { seenDuringRequest << item.get(mgr); });
        QObject::connect(&mgr, &TExportMeetingSettingMgr::setVideoFillModeRequest, &mgr,
                         [&] { seenDuringRequest << item.get(mgr); });
        EXPECT_EQ(item.get(mgr), item.before);
        item.set(mgr);
        ASSERT_EQ(spy.size(), 1);
        EXPECT_EQ(spy[0][0].toInt(), item.after.toInt());
        // Exactly one entry, the old value: a setter that stored first and emitted second would
        // show the new value here.
        EXPECT_EQ(seenDuringRequest, QVector<QVariant>{item.before});
        EXPECT_EQ(item.get(mgr), item.after);
    }
}

// Objects in the export context through a real export module, and an
// in-meeting context that a test can fill to stand for an open room.
class ExportControllersTest : public ::testing::Test {
  protected:
    // The controllers are looked up through the export context, so the module must stand before a
    // test calls controller().
    void SetUp() override { module = std::make_unique<TExportImplModule>(); }
    void TearDown() override {
        // The context was registered by the address of a fixture member, which dies with this
        // test. It has to be taken out first, or the next test could reach a destroyed object.
        // This also runs for tests that opened no room.
        TContextEngine::removeContext(TContextEngine::kContextTypeInMeeting);
        module.reset();
        kivo_testing::drainEvents();
    }

    // Both fakes go in before the context is registered, so whoever finds the room also finds its
    // interfaces. They are passed by address, and the tests read the recorded calls from the same
    // objects.
    void openRoom() {
        meeting.addInterface(QStringLiteral("Sorvel.ITScreenShareToolbarMgr"), &toolbar);
        meeting.addInterface(QStringLiteral("Sorvel.ITNormalSharingUIMgr"), &sharing);
        ASSERT_TRUE(TContextEngine::addContext(TContextEngine::kContextTypeInMeeting, &meeting));
    }

    template <typename Class, typename Interface>
    Class* controller() {
        // The interface picks the instance; the cast then gives the implementing class, whose
        // signals and inner setters the tests use. It yields null if there is no instance or it is
        // of another class.
        return dynamic_cast<Class*>(context_helper::exportImplInstance<Interface>());
    }

    std::unique_ptr<TExportImplModule> module;
    TApplicationContext meeting;
    sorvel_test::FakeScreenShareToolbarMgr toolbar;
    sorvel_test::FakeNormalSharingUIMgr sharing;
};

// The signatures that the facade and the in-room components subscribe to.
TEST_F(ExportControllersTest, SubscribedSignaturesExist) {
    struct Signature {
        const char* id;
        const char* signal;
    };
    // A string-based connect is checked only at run time, so renaming a signal or a parameter type
    // would still compile and silently end a subscription. This table makes it fail here.
    const Signature signatures[] = {
        {"Sorvel.ITExportMeetingSettingMgr", "setSelfCameraEnableRequest(bool)"},
        {"Sorvel.ITExportMeetingSettingMgr", "setSelfCameraMirrorModeRequest(int)"},
        {"Sorvel.ITExportMeetingSettingMgr", "setSelfMicroPhoneEnableRequest(bool)"},
        {"Sorvel.ITExportMeetingSettingMgr", "setVideoFillModeRequest(int)"},
        {"Sorvel.ITExportCustomizedRecordingController",
         "setStorageLocationRequest(const QString&)"},
        {"Sorvel.ITExportCustomizedRecordingController", "recordError(int)"},
        {"Sorvel.ITExportCustomizedRecordingController", "recordStatusChanged(int)"},
        {"Sorvel.ITExportCustomizedBottomToolbarController", "setButtonVisibleRequest(int, bool)"},
        {"Sorvel.ITExportCustomizedBottomToolbarController",
         "setHiddenModeRequest(sorvel_base::SVMeetingBarHiddenMode)"},
        {"Sorvel.ITExportCustomizedBottomToolbarController",
         "buttonActivateChanged(const "
         "ITExportCustomizedBottomToolbarController::BottomToolbarButton&, bool)"},
        {"Sorvel.ITExportCustomizedBottomToolbarController",
         "buttonEnableChanged(const "
         "ITExportCustomizedBottomToolbarController::BottomToolbarButton&, bool)"},
        {"Sorvel.ITExportCustomizedTopToolbarController",
         "setHiddenModeRequest(sorvel_base::SVMeetingBarHiddenMode)"},
        {"Sorvel.ITExportCustomizedTopToolbarController", "fullScreenStateChanged(bool)"},
        {"Sorvel.ITExportCustomizedTopToolbarController", "showFullscreenRequest(bool)"},
        {"Sorvel.ITExportCustomizedLayoutController", "setSyncLayoutEnableFailed()"},
        {"Sorvel.ITExportCustomizedLayoutController", "setLayoutModeFailed()"},
        {"Sorvel.ITExportCustomizedLayoutController", "setSpeakerFailed()"},
        {"Sorvel.ITExportCustomizedLayoutController", "syncLayoutEnableChanged(bool)"},
        {"Sorvel.ITExportCustomizedLayoutController", "speakerIdChanged(const std::string&)"},
        {"Sorvel.ITExportCustomizedLayoutController", "modifyUserIdChanged(const std::string&)"},
        {"Sorvel.ITExportCustomizedLayoutController",
         "layoutModeChanged(const ITExportCustomizedLayoutController::LayoutMode&)"},
        {"Sorvel.ITExportCustomizedDiskController", "setButtonVisibleRequest(int, bool)"},
    };
    for (const Signature& signature : signatures) {
        SCOPED_TRACE(signature.signal);
        QObject* object = module->context()->interfaceObject(QString::fromLatin1(signature.id));
        ASSERT_NE(object, nullptr);
        // The meta-object stores signatures normalized: "setStorageLocationRequest(const
        // QString&)" becomes "setStorageLocationRequest(QString)". Without this step the lookup
        // would give -1 for signals that exist. Type names are still compared as text, scope
        // included.
        const QByteArray normalized = QMetaObject::normalizedSignature(signature.signal);
        EXPECT_GE(object->metaObject()->indexOfSignal(normalized.constData()), 0);
    }
}

// The main-window manager's subscription, by signature through the export context.
class HiddenModeReceiver : public QObject {
    Q_OBJECT

  public:
    // Two lists, because both controllers use the same signal name and only the receiving slot
    // tells them apart.
    QVector<int> bottom;
    QVector<int> top;

  public slots:
    // The parameter type is spelled with its namespace because SIGNAL and SLOT signatures are
    // matched as text.
    void onSetBottomToolbarHiddenMode(sorvel_base::SVMeetingBarHiddenMode mode) { bottom << mode; }
    void onSetTopToolbarHiddenMode(sorvel_base::SVMeetingBarHiddenMode mode) { top << mode; }
};

TEST_F(ExportControllersTest, HiddenModeRequestsReachSubscribersBySignature) {
    HiddenModeReceiver receiver;
    ASSERT_TRUE(sorvel_base::connect(
        "Sorvel.ITExportCustomizedBottomToolbarController",
        SIGNAL(setHiddenModeRequest(sorvel_base::SVMeetingBarHiddenMode)), &receiver,
        SLOT(onSetBottomToolbarHiddenMode(sorvel_base::SVMeetingBarHiddenMode)),
        Qt::UniqueConnection));
    ASSERT_TRUE(sorvel_base::connect(
        "Sorvel.ITExportCustomizedTopToolbarController",
        SIGNAL(setHiddenModeRequest(sorvel_base::SVMeetingBarHiddenMode)), &receiver,
        SLOT(onSetTopToolbarHiddenMode(sorvel_base::SVMeetingBarHiddenMode)),
        Qt::UniqueConnection));
    auto* bottom = controller<TExportCustomizedBottomToolbarController,
                              ITExportCustomizedBottomToolbarController>();
    auto* top =
        controller<TExportCustomizedTopToolbarController, ITExportCustomizedTopToolbarController>();
    bottom->setHiddenMode(sorvel_base::kSVMeetingBarAlwaysHidden);
    top->setHiddenMode(sorvel_base::kSVMeetingBarAlwaysShown);
    // Always hidden arrives as 1 and always shown as 2, each once and only in its own list.
    EXPECT_EQ(receiver.bottom, QVector<int>{1});
    EXPECT_EQ(receiver.top, QVector<int>{2});
    EXPECT_EQ(top->hiddenMode(), sorvel_base::kSVMeetingBarAlwaysShown);
}

// Without a room the controller still stores and signals each change; with one, it also drives the
// screen share toolbar.
TEST_F(ExportControllersTest, BottomToolbarOutsideAndInsideARoom) {
    LogCapture capture;
    auto* bottom = controller<TExportCustomizedBottomToolbarController,
                              ITExportCustomizedBottomToolbarController>();
    QSignalSpy request(bottom, &TExportCustomizedBottomToolbarController::setButtonVisibleRequest);
    QSignalSpy visible(bottom, &TExportCustomizedBottomToolbarController::buttonVisibleChanged);
    QSignalSpy enabled(bottom, &TExportCustomizedBottomToolbarController::buttonEnableChanged);
    QSignalSpy chat(bottom, &TExportCustomizedBottomToolbarController::chatEditorVisibleChanged);

    EXPECT_TRUE(bottom->getMessageBoxVisible());
    bottom->setButtonVisible(ITExportCustomizedBottomToolbarController::kButtonInvite, false);
    EXPECT_EQ(request.size(), 1);
    EXPECT_EQ(request[0][0].toInt(), 2);
    EXPECT_EQ(request[0][1].toBool(), false);
    EXPECT_EQ(visible.size(), 1);
    // No toolbar is there to act on, so one warning is logged. The new value is kept and signalled
    // all the same.
    bottom->setMessageBoxVisible(false);
    EXPECT_EQ(capture.count(LogChannel::kWarn,
                            "Can not get ITScreenShareToolbarMgr* to set input widget visible!!!"),
              1);
    EXPECT_FALSE(bottom->getMessageBoxVisible());
    ASSERT_EQ(chat.size(), 1);
    EXPECT_FALSE(chat[0][0].toBool());
    bottom->setButtonEnable(ITExportCustomizedBottomToolbarController::kButtonCamera, false);
    EXPECT_EQ(enabled.size(), 1);

    openRoom();
    // Drops the warning from the part without a room, so the count of 0 below speaks only for the
    // open room.
    capture.clear();
    bottom->setButtonVisible(ITExportCustomizedBottomToolbarController::kButtonInvite, true);
    bottom->setButtonVisible(ITExportCustomizedBottomToolbarController::kButtonShare, false);
    bottom->setMessageBoxVisible(true);
    // Invite and the message box reach the toolbar, in call order; the share button leaves no call
    // there.
    EXPECT_EQ(toolbar.calls, (QStringList{"invite:true", "talk:true"}));
    EXPECT_EQ(capture.count(LogChannel::kWarn, "Can not get ITScreenShareToolbarMgr*"), 0);
    EXPECT_TRUE(bottom->getMessageBoxVisible());
    // One request outside the room and two inside. The message box does not go through this
    // signal.
    EXPECT_EQ(request.size(), 3);
}

// The two directions stay apart: showFullScreen asks, and emits only the request, while
// setIsFullscreenFromInner reports, and emits only the change. Both store the state at once. A
// report that also emitted the request would send the room's own change back to it as an order.
TEST_F(ExportControllersTest, TopToolbarStoresAndSignals) {
    auto* top =
        controller<TExportCustomizedTopToolbarController, ITExportCustomizedTopToolbarController>();
    QSignalSpy request(top, &TExportCustomizedTopToolbarController::showFullscreenRequest);
    QSignalSpy changed(top, &TExportCustomizedTopToolbarController::fullScreenStateChanged);
    EXPECT_FALSE(top->fullScreenState());
    EXPECT_EQ(top->hiddenMode(), sorvel_base::kSVMeetingBarAutoHide);
    top->showFullScreen(true);
    EXPECT_TRUE(top->fullScreenState());
    EXPECT_EQ(request.size(), 1);
    EXPECT_EQ(changed.size(), 0);
    top->setIsFullscreenFromInner(false);
    EXPECT_FALSE(top->fullScreenState());
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(request.size(), 1);
}

TEST_F(ExportControllersTest, RecordingRequestsAndReports) {
    auto* recording =
        controller<TExportCustomizedRecordingController, ITExportCustomizedRecordingController>();
    QSignalSpy location(recording,
                        &TExportCustomizedRecordingController::setStorageLocationRequest);
    QSignalSpy start(recording, &TExportCustomizedRecordingController::startRecordRequest);
    QSignalSpy stop(recording, &TExportCustomizedRecordingController::stopRecordRequest);
    QSignalSpy status(recording, &TExportCustomizedRecordingController::recordStatusChanged);
    QSignalSpy error(recording, &TExportCustomizedRecordingController::recordError);

    // A path that comes from the settings is stored silently; one set by the host is stored and
    // also requested.
    recording->setStorageLocationFromSetting("/from/settings");
    EXPECT_EQ(recording->getStorageLocation(), "/from/settings");
    EXPECT_EQ(location.size(), 0);
    recording->setStorageLocation("/from/host");
    EXPECT_EQ(location.size(), 1);
    EXPECT_EQ(recording->getStorageLocation(), "/from/host");

    // Starting and stopping only ask. The status stays idle until the recorder's side reports a
    // new one through setRecordStatusFromInner.
    recording->startRecord();
    recording->stopRecord();
    EXPECT_EQ(start.size(), 1);
    EXPECT_EQ(stop.size(), 1);
    EXPECT_EQ(recording->getRecordStatus(),
              ITExportCustomizedRecordingController::kRecordStatusIdle);
    recording->setRecordStatusFromInner(
        ITExportCustomizedRecordingController::kRecordStatusRecording);
    EXPECT_EQ(recording->getRecordStatus(), 1);
    ASSERT_EQ(status.size(), 1);
    EXPECT_EQ(status[0][0].toInt(), 1);
    // The error number is passed on as it is, and an error does not end the recording state: the
    // status is still 1 afterwards.
    recording->setRecordErrorFromInner(
        static_cast<ITExportCustomizedRecordingController::RecordError>(9));
    ASSERT_EQ(error.size(), 1);
    EXPECT_EQ(error[0][0].toInt(), 9);
    EXPECT_EQ(recording->getRecordStatus(), 1);
}

TEST_F(ExportControllersTest, DiskButtonsAndCompanyFiles) {
    auto* disk = controller<TExportCustomizedDiskController, ITExportCustomizedDiskController>();
    QSignalSpy request(disk, &TExportCustomizedDiskController::setButtonVisibleRequest);
    QSignalSpy changed(disk, &TExportCustomizedDiskController::buttonVisibleChanged);
    // The upload button counts as hidden until it is set, while company files are on from the
    // start.
    EXPECT_FALSE(disk->buttonVisible(ITExportCustomizedDiskController::kDiskButtonUpload));
    disk->setButtonVisible(ITExportCustomizedDiskController::kDiskButtonUpload, true);
    EXPECT_TRUE(disk->buttonVisible(ITExportCustomizedDiskController::kDiskButtonUpload));
    EXPECT_EQ(request.size(), 1);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_TRUE(disk->companyFilesEnabled());
    disk->enableCompanyFiles(false);
    EXPECT_FALSE(disk->companyFilesEnabled());
}

// The setters only return 2 and leave every getter at its default. Signals come from the handle
// functions, and only when the value differs from the last one handled.
TEST_F(ExportControllersTest, LayoutTakesNoActionAndReportsOnlyChanges) {
    auto* layout =
        controller<TExportCustomizedLayoutController, ITExportCustomizedLayoutController>();
    QSignalSpy sync(layout, &TExportCustomizedLayoutController::syncLayoutEnableChanged);
    QSignalSpy speaker(layout, &TExportCustomizedLayoutController::speakerIdChanged);
    QSignalSpy mode(layout, &TExportCustomizedLayoutController::layoutModeChanged);

    EXPECT_EQ(layout->setSyncLayoutEnable(true), 2);
    EXPECT_EQ(layout->setLayoutMode(static_cast<ITExportCustomizedLayoutController::LayoutMode>(3)),
              2);
    EXPECT_EQ(layout->setSpeaker("u1"), 2);
    EXPECT_EQ(layout->getLayoutMode(), 5);
    EXPECT_EQ(layout->getSpeakerId(), "");
    EXPECT_EQ(layout->getLayoutModifyUserId(), "");
    EXPECT_FALSE(layout->getSyncLayoutEnable());

    layout->handleLayoutSyncEnableChanged(false);  // unchanged
    layout->handleLayoutSyncEnableChanged(true);
    layout->handleSpeakerIdChanged(QString());  // unchanged
    // The second identical id adds no signal. The text leaves as a UTF-8 std::string, so these two
    // characters arrive as six bytes.
    layout->handleSpeakerIdChanged(QStringLiteral("\u5f20\u4e09"));
    layout->handleSpeakerIdChanged(QStringLiteral("\u5f20\u4e09"));
    // 0 counts as unchanged although getLayoutMode() answers 5: the handler compares with a last
    // value of its own, not with the getter's.
    layout->handleLayoutModeChanged(0);  // unchanged
    layout->handleLayoutModeChanged(4);
    EXPECT_EQ(sync.size(), 1);
    ASSERT_EQ(speaker.size(), 1);
    EXPECT_EQ(speaker[0][0].value<std::string>(), "\xE5\xBC\xA0\xE4\xB8\x89");
    ASSERT_EQ(mode.size(), 1);
    // The handled mode 4 was signalled, but the getter still gives 5.
    EXPECT_EQ(layout->getLayoutMode(), 5);
}

TEST_F(ExportControllersTest, WatermarkIsStoredAndHandedToAnOpenRoom) {
    auto* watermark =
        controller<TExportCustomizedWatermarkController, ITExportCustomizedWatermarkController>();
    // With no room open the text is only stored. Opening one does not hand it over later: the list
    // below holds just the second text.
    watermark->setWatermark("before");
    EXPECT_EQ(watermark->watermark(), "before");
    EXPECT_TRUE(sharing.watermarks.isEmpty());
    openRoom();
    // Goes in as UTF-8 bytes and must reach the room decoded, as two characters and not six.
    watermark->setWatermark("\xE6\xB0\xB4\xE5\x8D\xB0");
    EXPECT_EQ(sharing.watermarks, QStringList{QStringLiteral("\u6c34\u5370")});
}

// Uses no fixture, so no export module exists, provided earlier tests destroyed theirs. Each
// accessor must then give null, which callers have to expect.
TEST(ExportUiMgrTest, AccessorsAreNullWithoutTheExportContext) {
    TExportCustomizedUiMgr ui;
    EXPECT_EQ(ui.layoutController(), nullptr);
    EXPECT_EQ(ui.bottomToolbarController(), nullptr);
    EXPECT_EQ(ui.topToolbarController(), nullptr);
    EXPECT_EQ(ui.recordingController(), nullptr);
    EXPECT_EQ(ui.diskControllerInner(), nullptr);
    EXPECT_EQ(ui.watermarkControllerInner(), nullptr);
}

}  // namespace

#include "export_controllers_test.moc"
