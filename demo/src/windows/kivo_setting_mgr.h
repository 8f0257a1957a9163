// The one owner of the settings window, and where the rest of the demo
// reads its switches when joining. Created on first use, never deleted.
// Main thread.
#pragma once

#include <QString>

#include "settings/kivo_settings.h"

class KivoSettingWidget;
class QWidget;

class KivoSettingMgr {
  public:
    static KivoSettingMgr* instance();

    KivoSettingWidget* getSettingWidget() const { return m_widget; }
    // Shows the window centred on `opener`'s window (the active window
    // without one) unless it is shown already. It then belongs to that
    // window and hides with it.
    void showSettingWidget(const QWidget* opener = nullptr);

    void setEnableUploadLog(bool enable);
    void setEnvType(KivoSettings::EnvType type);
    void setLinkEnvType(KivoSettings::LinkEnvType type);
    void setVersion(const QString& version);
    void setCurrentUserID(QString userId);
    void setCameraStatus(bool on);
    void setMicStatus(bool on);

    // Each: whether the switch of that name is on.
    bool isHideTopBarHideMode() const;
    bool isHideBottomBarHideMode() const;
    bool isChatBoxHidden() const;
    bool isMoreButtonHidden() const;
    bool isRecordButtonHidden() const;
    bool isAttendeesButtonHidden() const;
    bool isShareButtonHidden() const;
    bool isCameraButtonHidden() const;
    bool isMicrophoneButtonHidden() const;
    bool isSpeakerButtonHidden() const;
    bool isJoinMuteMic() const;
    bool isJoinCloseCamera() const;
    bool isVideoMirror() const;
    bool isVideoFit() const;
    // No such switch: false.
    bool isLargeL3() const;
    bool isInviteButtonHidden() const { return true; }
    bool isUploadFileButtonHidden() const { return false; }

  private:
    KivoSettingMgr();
    bool isOn(const char* name) const;

    KivoSettingWidget* m_widget;
};
