/*
 * Keeps one settings window alive for the whole run and passes calls on to it. The switches
 * themselves are the state: each is...() query looks its button up by name at that moment, so the
 * answer follows the user's last change. Setters forward to the same window, and
 * showSettingWidget() ties it to whichever window asked for it.
 */
#include "windows/kivo_setting_mgr.h"

#include <QApplication>

#include "kivo_halla/kivo_halla.h"
#include "platform/widget_toolkit/kivo_owned_dialog.h"
#include "platform/widget_toolkit/kivo_window_placement.h"
#include "widgets/kivo_owner_window.h"
#include "windows/kivo_setting_names.h"
#include "windows/kivo_setting_widget.h"

using namespace kivo_setting_names;

KivoSettingMgr* KivoSettingMgr::instance() {
    // The first call builds widgets and asks KivoHalla for the device ID, so the QApplication must
    // exist by then.
    static KivoSettingMgr* manager = new KivoSettingMgr;
    return manager;
}

KivoSettingMgr::KivoSettingMgr()
    : m_widget(new KivoSettingWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool |
                                                   Qt::WindowStaysOnTopHint)) {
    m_widget->setObjectName(QStringLiteral("svSettingWidget"));
    m_widget->setDeviceID(
        QString::fromUtf8(kivo_halla::KivoHalla::instance()->deviceID().constData()));
}

void KivoSettingMgr::showSettingWidget(const QWidget* opener) {
    // May still be null when no window of the application is active; the window is then shown
    // without being given an owner.
    QWidget* owner = const_cast<QWidget*>(opener != nullptr ? opener : QApplication::activeWindow());
    // A window already on screen keeps its place and is only brought to the front, so a second
    // request does not undo the user's move.
    if (!m_widget->isVisible()) {
        // The dialog of the window it is opened from; that window stays
        // usable (its close button takes the settings along).
        if (owner != nullptr && owner->window() != m_widget)
            kivo_owned_dialog::own(m_widget, owner, Qt::NonModal);
        kivo_window_placement::centreOn(m_widget, opener);
    }
    kivo_owner_window::hideWithOwner(m_widget, owner);
    m_widget->show();
    m_widget->raise();
    m_widget->activateWindow();
}

void KivoSettingMgr::setEnableUploadLog(bool enable) {
    m_widget->setEnableUploadLog(enable);
}

void KivoSettingMgr::setEnvType(KivoSettings::EnvType type) {
    m_widget->setEnvType(type);
}

void KivoSettingMgr::setLinkEnvType(KivoSettings::LinkEnvType type) {
    m_widget->setLinkEnvType(type);
}

void KivoSettingMgr::setVersion(const QString& version) {
    m_widget->setVersion(version);
}

void KivoSettingMgr::setCurrentUserID(QString userId) {
    m_widget->setCurrentUserID(userId);
}

// Here `on` is the state of the KivoJoinCloseCamera switch, not of the camera: after true,
// isJoinCloseCamera() returns true. setMicStatus() treats KivoJoinMuteMic the same way.
void KivoSettingMgr::setCameraStatus(bool on) {
    m_widget->setCameraStatus(on);
}

void KivoSettingMgr::setMicStatus(bool on) {
    m_widget->setMicStatus(on);
}

// The name must equal the one the switch was created with; a name without a switch reads as off
// instead of failing.
bool KivoSettingMgr::isOn(const char* name) const {
    return m_widget->isButtonHidden(QString::fromLatin1(name));
}

bool KivoSettingMgr::isHideTopBarHideMode() const { return isOn(kHideTopBar); }
bool KivoSettingMgr::isHideBottomBarHideMode() const { return isOn(kHideBottomBar); }
bool KivoSettingMgr::isChatBoxHidden() const { return isOn(kHideChatBox); }
bool KivoSettingMgr::isMoreButtonHidden() const { return isOn(kHideMoreBtn); }
bool KivoSettingMgr::isRecordButtonHidden() const { return isOn(kHideRecordBtn); }
bool KivoSettingMgr::isAttendeesButtonHidden() const { return isOn(kHideAttendeesBtn); }
bool KivoSettingMgr::isShareButtonHidden() const { return isOn(kHideShareBtn); }
bool KivoSettingMgr::isCameraButtonHidden() const { return isOn(kHideCameraBtn); }
bool KivoSettingMgr::isMicrophoneButtonHidden() const { return isOn(kHideMicBtn); }
bool KivoSettingMgr::isSpeakerButtonHidden() const { return isOn(kHideSpeakerBtn); }
bool KivoSettingMgr::isJoinMuteMic() const { return isOn(kJoinMuteMic); }
bool KivoSettingMgr::isJoinCloseCamera() const { return isOn(kJoinCloseCamera); }
bool KivoSettingMgr::isVideoMirror() const { return isOn(kVideoMirror); }
bool KivoSettingMgr::isVideoFit() const { return isOn(kVideoFit); }
bool KivoSettingMgr::isLargeL3() const { return isOn(kLargeL3); }
