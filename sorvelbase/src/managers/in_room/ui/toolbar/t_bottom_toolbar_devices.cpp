// The bottom toolbar's camera, microphone and speaker: the device tools and
// the camera drop-down, error badges and messages, the once-only privacy
// dialogs, and volumes, mute and gain control kept in step with the
// settings model.
#include <QAction>
#include <QToolButton>
#include <QWidget>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/installed_neighbours.h"
#include "interfaces/managers/it_dialog_ui_mgr.h"
#include "interfaces/managers/it_self_av_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/device/it_device_service.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "managers/in_room/ui/toolbar/bottom_toolbar_lookups.h"
#include "managers/in_room/ui/toolbar/t_bottom_toolbar_ui_mgr.h"
#include "old_controllers/camera_menu/kivo_camera_menu_controller.h"
#include "old_controllers/room_controller/kivo_room_controller_manager.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "platform/desktop/platform_privacy.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "platform/widget_toolkit/kivo_widget.h"
#include "services/room_service_texts.h"
#include "ui/in_room/bottom_toolbar/t_room_bottom_central_page.h"

namespace sorvel {
namespace inroom {
namespace mgr {

using bottom_toolbar::currentMember;
using bottom_toolbar::settingsModel;

namespace {

constexpr int kCameraMenuOffsetX = 68;
constexpr int kCameraMenuGap = 4;
// Set on the microphone action: true while automatic gain control is off. bindVolumeActions gives
// it its first value and onCmicrophoneAGCStateChanged keeps it current.
constexpr char kHoverDetectedProperty[] = "menu_hover_detected_enabled";

void showErrorTooltip(const QString& text) {
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showErrorTooltip(text, ITTooltipUIMgr::kWindowPrimaryMain);
}

void showNormalTooltip(const QString& text) {
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showNormalTooltip(text, ITTooltipUIMgr::kWindowPrimaryMain);
}

// After a privacy dialog: a device the member still has on is switched off
// in the room, then the system page opens if the user asked for it.
void afterDevicePrivacyDialog(ITMemberListService::MemberBaseAttribute attribute,
                              PlatformPrivacy::Kind page,
                              bool openSettings) {
    // The member is read when the dialog closes, not when it opened, so a device switched off in
    // the meantime is not updated again.
    TMemberModelSharedPointer self = currentMember();
    const bool on = self && (attribute == ITMemberListService::kAttributeCameraEnabled
                                 ? self->cameraEnabled()
                                 : self->microphoneEnabled());
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    if (on && members != nullptr)
        members->updateAttribute(self->id(), attribute, QVariant(false), nullptr, {}, {});
    if (openSettings)
        PlatformPrivacy::open(page);
}

// The device the action's volume belongs to, as the settings model sees it.
struct VolumeTarget {
    // Pointers to members of the settings model let applyActionVolume handle speaker and
    // microphone with the same steps.
    int (KivoSettingsModel::*current)() const;
    bool (KivoSettingsModel::*isEnabled)();
    bool (KivoSettingsModel::*enable)(bool);
    bool (KivoSettingsModel::*setVolume)(int);
    // True for the speaker, whose action is checked while muted; false for the microphone, whose
    // action is checked while on. It also exempts the speaker from the gain control rule in
    // applyActionVolume.
    bool checkedMeansMuted;
};

constexpr VolumeTarget kSpeakerVolume{
    &KivoSettingsModel::currentSpeakerVolume, &KivoSettingsModel::isSpeakerEnabled,
    &KivoSettingsModel::enableSpeaker, &KivoSettingsModel::setCurrentSpeakerVolume, true};
constexpr VolumeTarget kMicrophoneVolume{
    &KivoSettingsModel::currentMicrophoneVolume, &KivoSettingsModel::isMicrophoneEnabled,
    &KivoSettingsModel::enableMicrophone, &KivoSettingsModel::setCurrentMicrophoneVolume, false};

// The action's volume moved (slider): a volume of 0 or less turns the device
// off, a positive one on; the action's check follows. With automatic gain
// control the microphone's switch and check are left alone.
void applyActionVolume(const QPointer<QAction>& action, const VolumeTarget& target) {
    KivoSettingsModel* model = settingsModel();
    // An action has no valid data until bindVolumeActions or a volume change has written one, and
    // then there is nothing to apply.
    if (action.isNull() || model == nullptr || !action->data().isValid())
        return;
    const int volume = action->data().toInt();
    const int current = (model->*target.current)();
    // QAction emits changed for its check, text and icon as well as its data, so this function
    // often runs without a volume move. The comparison filters those calls out and also ends the
    // round trip when the model's own volume was written into the action. A model volume of -1 is
    // left alone.
    if (volume == current || current == -1)
        return;
    const bool off = volume <= 0;
    const bool followSwitch = target.checkedMeansMuted || !model->isMicrophoneAGCEnabled();
    if (followSwitch) {
        const bool enabled = (model->*target.isEnabled)();
        // The two flags are opposites when the switch already matches, so equality means it must
        // flip: volume 0 on an enabled device gives true and true and disables it, volume 30 on a
        // disabled one gives false and false and enables it.
        if (off == enabled)
            (model->*target.enable)(!off);
    }
    (model->*target.setVolume)(volume);
    // At volume 0 the speaker's action becomes checked and the microphone's unchecked; at 30 it is
    // the other way round.
    const bool checked = target.checkedMeansMuted ? off : !off;
    // A new check on the speaker also emits toggled, so dragging its slider to 0 shows the tooltip
    // connected in bindVolumeActions.
    if (followSwitch && action->isChecked() != checked)
        action->setChecked(checked);
}

// The own camera or microphone switched from its tool: the badge goes, and a
// refused request puts the button back.
void requestOwnDevice(ui::TRoomBottomCentralPage* central, const QString& tool, bool checked) {
    // A tool other than the camera's is handled as the microphone.
    const bool camera = tool == RoomService::kToolNameCameraDevice;
    if (camera)
        central->showCameraErrorStyle(false);
    else
        central->showMicrophoneErrorStyle(false);
    auto* self = context_helper::inMeetingInstance<ITSelfAVMgr>();
    if (self == nullptr)
        return;
    // The click has already flipped the button, so checked is the state asked for and its negation
    // the one to restore: switching on passes true, and a refusal sets the button to false.
    const bool accepted = camera ? self->enableCamera(checked) : self->enableMicrophone(checked);
    if (!accepted)
        KivoToolButton::setActionCheckedSilently(central->toCentralToolButton(tool), !checked);
}

void setActionVolume(KivoToolElementList* list, const QString& tool, int volume) {
    QAction* action = list != nullptr ? list->action(tool) : nullptr;
    // setData emits changed, which leads to applyActionVolume and from there to the model. Writing
    // only a different value keeps a volume that came from this action's slider from going round
    // again.
    if (action != nullptr && action->data().toInt() != volume)
        action->setData(volume);
}

}  // namespace

// Can be called again: unique connections are not made twice, and a call that comes once the
// settings model exists adds the model connections an earlier one had to skip. The device service
// is connected whether or not there is a model.
void TBottomToolbarUIMgr::initDeviceConnect() {
    if (KivoSettingsModel* model = settingsModel()) {
        // Combining the two flags yields an int, hence the cast. Queued delivery lets the model
        // finish its change of device before the badge is cleared.
        const auto queued = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
        connect(model, &KivoSettingsModel::currentCameraChanged, this,
                &TBottomToolbarUIMgr::onCurrentCameraChanged, queued);
        connect(model, &KivoSettingsModel::currentMicrophoneChanged, this,
                &TBottomToolbarUIMgr::onCurrentMicrophoneChanged, queued);
        // Without the queued flag the delivery is automatic, so within one thread the volume slots
        // run before the model's emit returns.
        connect(model, &KivoSettingsModel::currentMicrophoneVolumeChanged, this,
                &TBottomToolbarUIMgr::onCurrentMicrophoneVolumeChanged, Qt::UniqueConnection);
        connect(model, &KivoSettingsModel::currentSpeakerVolumeChanged, this,
                &TBottomToolbarUIMgr::onCurrentSpeakerVolumeChanged, Qt::UniqueConnection);
        connect(model, &KivoSettingsModel::microphoneAGCStateChanged, this,
                &TBottomToolbarUIMgr::onCmicrophoneAGCStateChanged, Qt::UniqueConnection);
    }
    const auto services = TContextEngine::kContextTypeServices;
    const QString devices = QStringLiteral("Sorvel.ITDeviceService");
    // SIGNAL and SLOT turn the signatures into text, so the compiler does not notice a renamed
    // slot or a changed parameter list; both must be kept in step with the declarations by hand.
    context_helper::tconnect(services, devices, SIGNAL(deviceErrorStateReset(const QString&)), this,
                             SLOT(onDeviceErrorStateReset(const QString&)), Qt::UniqueConnection);
    context_helper::tconnect(services, devices, SIGNAL(deviceError(const QString&, int)), this,
                             SLOT(onDeviceError(const QString&, int)), Qt::UniqueConnection);
    context_helper::tconnect(
        services, devices, SIGNAL(cameraStateChanged(const QString&, const QString&, int)), this,
        SLOT(onCameraStateChanged(const QString&, const QString&, int)), Qt::UniqueConnection);
    context_helper::tconnect(
        services, devices, SIGNAL(microphoneStateChanged(const QString&, const QString&, int)),
        this, SLOT(onMicrophoneStateChanged(const QString&, const QString&, int)),
        Qt::UniqueConnection);
    context_helper::tconnect(
        services, devices, SIGNAL(speakerStateChanged(const QString&, const QString&, int)), this,
        SLOT(onSpeakerStateChanged(const QString&, const QString&, int)), Qt::UniqueConnection);
}

void TBottomToolbarUIMgr::cameraDeviceBtnClicked(BottomToolbarType type, bool checked) {
    // constFind adds no entry for a toolbar type without a page, and an entry can remain after its
    // central page has gone, so both are checked.
    const auto page = m_pages.constFind(type);
    if (page != m_pages.constEnd() && !page->centralPage.isNull())
        requestOwnDevice(page->centralPage, RoomService::kToolNameCameraDevice, checked);
}

void TBottomToolbarUIMgr::microphoneDeviceBtnClicked(BottomToolbarType type, bool checked) {
    const auto page = m_pages.constFind(type);
    if (page != m_pages.constEnd() && !page->centralPage.isNull())
        requestOwnDevice(page->centralPage, RoomService::kToolNameMicrophoneDevice, checked);
}

void TBottomToolbarUIMgr::speakerDeviceBtnClicked(BottomToolbarType, bool checked) {
    // The speaker tool is checked while muted, so the model gets the inverse.
    if (KivoSettingsModel* model = settingsModel())
        model->enableSpeaker(!checked);
}

// Places the camera menu above the toolbar, shifted left of the arrow button, and shows it as a
// popup. Nothing is shown while the page, its container, the main window or the controller
// registry is absent.
void TBottomToolbarUIMgr::cameraDeviceArrowBtnClicked(BottomToolbarType type, bool) {
    const auto page = m_pages.constFind(type);
    if (page == m_pages.constEnd() || page->centralPage.isNull() || page->container.isNull())
        return;
    QWidget* mainWindow = getCurrentMainWindow(type);
    KivoRoomControllerManager* registry = KivoRoomControllerManager::current();
    if (mainWindow == nullptr || registry == nullptr)
        return;
    const QPoint button =
        page->centralPage->getCentralToolButtonPos(RoomService::kToolNameCameraDeviceArrow);
    QWidget* view = registry->query<KivoCameraMenuController>(true)->mainView(true);
    if (view == nullptr)
        return;
    view->setParent(mainWindow);
    if (auto* panel = qobject_cast<KivoWidget*>(view))
        panel->setPanel(true);
    // Must follow setParent, which resets the window flags. Both calls also hide the widget, so
    // show() has to come after them.
    view->setWindowFlags(Qt::Popup);
    // With the button at x 500 and a menu 200 wide this gives 500 - 100 - 68 = 332.
    const int x = button.x() - view->width() / 2 - kCameraMenuOffsetX;
    // Window height 800, container 60 and menu 300 give 800 - 60 - 4 - 300 = 436, so the menu ends
    // 4 pixels above a toolbar that sits at the bottom of the window.
    const int y =
        mainWindow->height() - page->container->height() - kCameraMenuGap - view->height();
    // x and y are relative to the main window, but a popup is a top-level window and is moved in
    // screen coordinates.
    view->move(mainWindow->mapToGlobal(QPoint(x, y)));
    view->show();
    view->setFocus();
}

// Ties the arrow button to the menu's real visibility rather than to clicks on it, because a popup
// also closes when the user clicks elsewhere.
void TBottomToolbarUIMgr::followCameraMenu(BottomToolbarType type) {
    KivoRoomControllerManager* registry = KivoRoomControllerManager::current();
    if (registry == nullptr)
        return;
    // The menu controller keeps the function and may call it after this manager is gone; the
    // guarded pointer turns such a call into a no-op.
    QPointer<TBottomToolbarUIMgr> self(this);
    registry->query<KivoCameraMenuController>(true)->registerViewVisibleChangeFunc(
        [self, type](bool visible) {
            // The page is looked up on each call, so a page replaced since registration is still
            // found. For a type without an entry, value() returns a default page, whose central
            // page is null.
            if (self.isNull() || self->m_pages.value(type).centralPage.isNull())
                return;
            QToolButton* button = self->m_pages.value(type).centralPage->toCentralToolButton(
                RoomService::kToolNameCameraDeviceArrow);
            if (KivoToolButton::actionOf(button) == nullptr)
                return;
            KivoToolButton::setActionCheckedSilently(button, visible);
            if (auto* arrow = qobject_cast<KivoToolButton*>(button))
                arrow->setIconName(
                    QString::fromLatin1(visible ? Theme::Icon::kDownArrow : Theme::Icon::kUpArrow));
        });
}

// The one path for device trouble. It sets the badge on each toolbar page first, then picks one
// kind of message: a privacy dialog for refused access, a tooltip for an empty device list, or a
// tooltip with the code for other errors. Code 0 means the error is over, so it clears the badge
// and ends before the messages. The speaker gets messages here but no badge; onSpeakerStateChanged
// sets that.
void TBottomToolbarUIMgr::onDeviceError(const QString& deviceName, int errorCode) {
    HALLA_WARNING << "deviceName:" << deviceName << " errorCode:" << errorCode;
    const bool camera = deviceName == QLatin1String(DeviceName::kCameraDeviceName);
    const bool microphone = deviceName == QLatin1String(DeviceName::kMicrophoneDeviceName);
    const bool speaker = deviceName == QLatin1String(DeviceName::kSpeakerDeviceName);
    for (const ViewPage& page : m_pages) {
        if (page.centralPage.isNull())
            continue;
        if (camera)
            page.centralPage->showCameraErrorStyle(errorCode != 0);
        else if (microphone)
            page.centralPage->showMicrophoneErrorStyle(errorCode != 0);
    }
    if (errorCode == 0)
        return;
    // A refusal reported for the speaker ends here without a dialog.
    if (errorCode == ITDeviceService::kDeviceAccessRefused) {
        if (camera)
            showDevicePrivacyDialog(
                QStringLiteral("room_dialog_camera_privacy"),
                KivoWordings::m_device_camera_privacy_title,
                KivoWordings::m_device_camera_privacy_tip_mac, [](bool openSettings) {
                    afterDevicePrivacyDialog(ITMemberListService::kAttributeCameraEnabled,
                                             PlatformPrivacy::Kind::kCamera, openSettings);
                });
        else if (microphone)
            showDevicePrivacyDialog(
                QStringLiteral("room_dialog_microphone_privacy"),
                KivoWordings::m_device_microphone_privacy_title,
                KivoWordings::m_device_microphone_privacy_tip_mac, [](bool openSettings) {
                    afterDevicePrivacyDialog(ITMemberListService::kAttributeMicrophoneEnabled,
                                             PlatformPrivacy::Kind::kMicrophone, openSettings);
                });
        return;
    }
    if (errorCode == ITDeviceService::kDeviceListEmpty) {
        if (camera) {
            auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
            // The missing-camera message is held back while the user is still waiting to enter;
            // the microphone and speaker messages have no such condition.
            if (entrance != nullptr && !entrance->isWaiting())
                showErrorTooltip(KivoWordings::m_device_camera_empty_tip);
        } else if (microphone) {
            showErrorTooltip(KivoWordings::m_device_microphone_empty_tip);
        } else if (speaker) {
            showErrorTooltip(KivoWordings::m_device_speaker_empty_tip);
        }
        return;
    }
    const QString code = QString::number(errorCode);
    if (camera)
        showErrorTooltip(KivoWordings::m_camera_open_close_failed_p.arg(code));
    else if (microphone)
        showErrorTooltip(KivoWordings::m_mic_open_close_failed_p.arg(code));
    else if (speaker)
        showErrorTooltip(KivoWordings::m_speaker_open_close_failed_p.arg(code));
}

void TBottomToolbarUIMgr::onDeviceErrorStateReset(const QString& deviceName) {
    onDeviceError(deviceName, 0);
}

// A change of camera clears the badge left by the previous one; code 0 does this without a
// message.
void TBottomToolbarUIMgr::onCurrentCameraChanged(QString) {
    onDeviceError(QString::fromLatin1(DeviceName::kCameraDeviceName), 0);
}

void TBottomToolbarUIMgr::onCurrentMicrophoneChanged(QString) {
    onDeviceError(QString::fromLatin1(DeviceName::kMicrophoneDeviceName), 0);
}

void TBottomToolbarUIMgr::onCameraStateChanged(const QString&, const QString&, int) {
    KivoSettingsModel* model = settingsModel();
    // Without a settings model the list is unknown and does not count as empty.
    const bool none = model != nullptr && model->availableCameras().isEmpty();
    for (const ViewPage& page : m_pages) {
        // This raises or keeps the badge but does not clear it: a camera that is present may still
        // have failed to open. Clearing is left to code 0 and to a click on the tool.
        if (!page.centralPage.isNull())
            page.centralPage->showCameraErrorStyle(none || page.centralPage->cameraError());
    }
}

void TBottomToolbarUIMgr::onMicrophoneStateChanged(const QString&, const QString&, int) {
    KivoSettingsModel* model = settingsModel();
    const bool none = model != nullptr && model->availableMicrophone().isEmpty();
    for (const ViewPage& page : m_pages) {
        // As with the camera, an existing microphone error outlives a change in the device list.
        if (!page.centralPage.isNull())
            page.centralPage->showMicrophoneErrorStyle(none || page.centralPage->microphoneError());
    }
}

void TBottomToolbarUIMgr::onSpeakerStateChanged(const QString&, const QString&, int) {
    KivoSettingsModel* model = settingsModel();
    if (model == nullptr)
        return;
    const bool none = model->availableSpeaker().isEmpty();
    for (const ViewPage& page : m_pages) {
        // Unlike the other two badges, this one follows the device list in both directions, so it
        // goes as soon as a speaker is available.
        if (!page.centralPage.isNull())
            page.centralPage->showSpeakerErrorStyle(none);
    }
}

void TBottomToolbarUIMgr::onSelfSoundLevelChanged(int soundLevel, bool) {
    KivoSettingsModel* model = settingsModel();
    if (soundLevel < 1 || model == nullptr || model->availableSpeaker().isEmpty())
        return;
    for (const ViewPage& page : m_pages) {
        if (!page.centralPage.isNull())
            page.centralPage->showMicrophoneErrorStyle(false);
    }
}

void TBottomToolbarUIMgr::onCurrentMicrophoneVolumeChanged(const QString&, int volume) {
    // Pages without a tool list or a microphone tool are passed over inside setActionVolume.
    for (const ViewPage& page : m_pages)
        setActionVolume(page.centralToolList, RoomService::kToolNameMicrophoneDevice, volume);
}

void TBottomToolbarUIMgr::onCurrentSpeakerVolumeChanged(const QString&, int volume) {
    for (const ViewPage& page : m_pages)
        setActionVolume(page.centralToolList, RoomService::kToolNameSpeakerDevice, volume);
}

// Under automatic gain control the level is not the user's to set, so the hover property is turned
// off on each page's microphone action and the page is told of the new state. A page without that
// action is skipped altogether.
void TBottomToolbarUIMgr::onCmicrophoneAGCStateChanged(bool enabled) {
    for (const ViewPage& page : m_pages) {
        QAction* action =
            page.centralToolList.isNull()
                ? nullptr
                : page.centralToolList->action(RoomService::kToolNameMicrophoneDevice);
        if (action == nullptr)
            continue;
        action->setProperty(kHoverDetectedProperty, !enabled);
        if (!page.centralPage.isNull())
            page.centralPage->enableMicrophoneAGC(enabled);
    }
}

// Links a page's speaker and microphone actions to the settings model. A slider stores its value
// as the action's data, the action emits changed, and applyActionVolume carries the value to the
// model; the volume slots above bring the model's changes back.
void TBottomToolbarUIMgr::bindVolumeActions(const ViewPage& page) {
    if (page.centralToolList.isNull())
        return;
    KivoSettingsModel* model = settingsModel();
    if (QAction* speaker = page.centralToolList->action(RoomService::kToolNameSpeakerDevice)) {
        // Lambda connections cannot be made unique, so a repeated call for the same page first
        // drops the old ones. This removes every connection from the action to this manager,
        // including ones made elsewhere.
        disconnect(speaker, nullptr, this, nullptr);
        connect(speaker, &QAction::toggled, this, [](bool muted) {
            showNormalTooltip(muted ? KivoWordings::m_turn_off_speaker
                                    : KivoWordings::m_turn_on_speaker);
        });
        QPointer<QAction> weak(speaker);
        connect(speaker, &QAction::changed, this,
                [weak] { applyActionVolume(weak, kSpeakerVolume); });
        // Emits changed with the connection already in place, but the value equals the model's, so
        // applyActionVolume returns without effect. Without a model the data is left as it is.
        if (model != nullptr)
            speaker->setData(model->currentSpeakerVolume());
    }
    if (QAction* microphone =
            page.centralToolList->action(RoomService::kToolNameMicrophoneDevice)) {
        disconnect(microphone, nullptr, this, nullptr);
        QPointer<QAction> weak(microphone);
        connect(microphone, &QAction::changed, this,
                [weak] { applyActionVolume(weak, kMicrophoneVolume); });
        if (model != nullptr) {
            microphone->setData(model->currentMicrophoneVolume());
            QAction* agc = model->microphoneAGCAction();
            // A missing gain control action counts as gain control being off.
            microphone->setProperty(kHoverDetectedProperty, agc == nullptr || !agc->isChecked());
        }
    }
}

void TBottomToolbarUIMgr::showDevicePrivacyDialog(const QString& key,
                                                  const QString& message,
                                                  const QString&,
                                                  std::function<void(bool)> done) {
    // No dialog, and no call of done, while the settings view is open.
    if (installed_neighbours::current()->isSettingsViewVisible())
        return;
    // A key is in the map only while its dialog is open. Repeated errors therefore do not stack
    // dialogs, yet a refusal after closing shows one again. Different keys do not block each
    // other.
    if (m_shownPrivacyDialogs.value(key, false)) {
        HALLA_INFO << key << " has show";
        return;
    }
    auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>();
    if (dialogs == nullptr)
        return;
    // Marked only once the dialog manager is known to exist, since the key is removed nowhere but
    // in the dialog's callback, and before showDialog, so that the callback finds it.
    m_shownPrivacyDialogs.insert(key, true);
    ITDialogUIMgr::DialogParam param;
    param.message = message;
    // The first number is the id the callback tests: 1 is the settings button, and another id
    // counts as declining.
    param.buttons = {{0, 0, 0, KivoWordings::m_cancel},
                     {1, 0, 1, KivoWordings::m_device_privacy_setting_button}};
    QPointer<TBottomToolbarUIMgr> self(this);
    dialogs->showDialog(param, [self, key, done](const ITDialogUIMgr::DialogButton& button,
                                                 const ITDialogUIMgr::DialogSingleSelectOption&) {
        // If the manager went while the dialog was open, done is not called either, so neither the
        // device nor the system page is touched.
        if (self.isNull())
            return;
        // Removed before done runs, so that whatever done sets off can show the same dialog again.
        self->m_shownPrivacyDialogs.remove(key);
        if (done)
            done(button.id == 1);
    });
}

// Screen and window sharing use separate keys, so an open dialog for one does not suppress the
// other, and they lead to different system pages: screen capture and accessibility.
void TBottomToolbarUIMgr::onScreenSharingPrivacyRequest(bool isScreenSharing) {
    if (isScreenSharing)
        showDevicePrivacyDialog(
            QStringLiteral("dialog_screensharing_privacy"),
            KivoWordings::m_screen_sharing_privacy_title,
            KivoWordings::m_screen_sharing_privacy_tip_mac_p.arg(
                KivoWordings::m_about_app_name_placeholder),
            bottom_toolbar::openPrivacyPageIfChosen(PlatformPrivacy::Kind::kScreenCapture));
    else
        showDevicePrivacyDialog(
            QStringLiteral("dialog_windowsharing_privacy"),
            KivoWordings::m_window_sharing_privacy_title,
            KivoWordings::m_window_sharing_privacy_tip_mac_p.arg(
                KivoWordings::m_about_app_name_placeholder),
            bottom_toolbar::openPrivacyPageIfChosen(PlatformPrivacy::Kind::kAccessibility));
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
