// The prompt that sends the user to the system's privacy settings when the
// picker may not capture screens or read windows.
#include <memory>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/installed_neighbours.h"
#include "interfaces/managers/it_dialog_ui_mgr.h"
#include "old_controllers/room_scene/sharing/screen_share/manager/kivo_sharing_screen_manager.h"
#include "old_controllers/room_scene/sharing/screen_share/manager/kivo_sharing_screen_manager_p.h"
#include "platform/desktop/platform_privacy.h"

namespace {

constexpr int kCancelButton = 0;
constexpr int kSettingsButton = 1;

}  // namespace

void KivoSharingScreenManager::onSharingPrivacyRequest(bool isScreenSharing) {
    const PlatformPrivacy::Kind kind =
        isScreenSharing ? PlatformPrivacy::Kind::kScreenCapture : PlatformPrivacy::Kind::kAccessibility;
    const QString name = isScreenSharing ? QStringLiteral("dialog_screensharing_privacy")
                                         : QStringLiteral("dialog_windowsharing_privacy");
    const QString message = isScreenSharing ? KivoWordings::m_screen_sharing_privacy_title
                                            : KivoWordings::m_window_sharing_privacy_title;
    const QString tip = isScreenSharing ? KivoWordings::m_screen_sharing_privacy_tip_mac_p
                                        : KivoWordings::m_window_sharing_privacy_tip_mac_p;
    d->showDevicePrivacyDialog(name, message, tip, [kind](bool toSettings) {
        if (toSettings)
            PlatformPrivacy::open(kind);
    });
}

// A prompt counts as open while its dialog lives: the dialog manager holds
// the callback exactly as long, so the mark goes with its last copy, on a
// choice and also when the dialog goes without one (or is never shown).
void KivoSharingScreenManagerPrivate::showDevicePrivacyDialog(
    QString dlgObjName, QString title, QString, std::function<void(bool isChecked)> buttonFunc) {
    if (installed_neighbours::current()->isSettingsViewVisible())
        return;
    if (openPrivacyPrompts.value(dlgObjName)) {
        HALLA_INFO.noquote() << dlgObjName + QStringLiteral(" has show");
        return;
    }
    auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>();
    if (dialogs == nullptr)
        return;
    openPrivacyPrompts.insert(dlgObjName, true);
    QPointer<KivoSharingScreenManagerPrivate> guard(this);
    const std::shared_ptr<void> mark(nullptr, [guard, dlgObjName](void*) {
        if (!guard.isNull())
            guard->openPrivacyPrompts.remove(dlgObjName);
    });

    ITDialogUIMgr::DialogParam param;
    param.id = dlgObjName;
    param.message = title;
    ITDialogUIMgr::DialogButton cancel;
    cancel.id = kCancelButton;
    cancel.weight = 0;
    cancel.text = KivoWordings::m_cancel;
    ITDialogUIMgr::DialogButton settings;
    settings.id = kSettingsButton;
    settings.weight = 1;
    settings.text = KivoWordings::m_device_privacy_setting_button;
    param.buttons = {cancel, settings};
    dialogs->showDialog(param, [guard, dlgObjName, buttonFunc, mark](
                                   const ITDialogUIMgr::DialogButton& button,
                                   const ITDialogUIMgr::DialogSingleSelectOption&) {
        if (guard.isNull())
            return;
        guard->openPrivacyPrompts.remove(dlgObjName);
        if (buttonFunc)
            buttonFunc(button.id == kSettingsButton);
    });
}
