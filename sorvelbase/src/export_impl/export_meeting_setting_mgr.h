// The host's presets of the user's own devices. Each setter emits its request
// signal (for the settings controller) before it stores the value. Main thread.
#pragma once

#include <QObject>

#include "interfaces/export/it_export_meeting_setting_mgr.h"

namespace sorvel {
namespace export_impl {
namespace mgr {

// Holds what the host last asked for, not the state of any device: a getter returns the stored
// preset even if no receiver acted on the request.
class TExportMeetingSettingMgr : public QObject, public ITExportMeetingSettingMgr {
    Q_OBJECT
    Q_INTERFACES(ITExportMeetingSettingMgr)

  public:
    // Q_INVOKABLE lets the object be created through its meta-object, without naming the class.
    Q_INVOKABLE explicit TExportMeetingSettingMgr(QObject* parent = nullptr);
    ~TExportMeetingSettingMgr() override;

    void setSelfCameraEnable(bool enable) override;
    void setSelfCameraMirrorMode(const ITExportMeetingSettingMgr::CameraMirrorMode& mode) override;
    void setSelfMicroPhoneEnable(bool enable) override;
    void setVideoFillMode(const ITExportMeetingSettingMgr::VideoFillMode& mode) override;
    bool selfCameraEnable() const override { return m_cameraEnabled; }
    ITExportMeetingSettingMgr::CameraMirrorMode selfCameraMirrorMode() const override {
        return m_mirrorMode;
    }
    bool selfMicroPhoneEnable() const override { return m_microphoneEnabled; }
    ITExportMeetingSettingMgr::VideoFillMode videoFillMode() const override { return m_fillMode; }

  signals:
    // The two modes travel as int, so receivers need neither the interface's enums nor a
    // registered metatype; kCameraMirrorOn arrives as 1.
    void setSelfCameraEnableRequest(bool enable);
    void setSelfCameraMirrorModeRequest(int mode);
    void setSelfMicroPhoneEnableRequest(bool enable);
    void setVideoFillModeRequest(int mode);

  private:
    // These starting values are never announced by a signal. A receiver that connects late, or
    // before the host sets anything, has to read the getters.
    bool m_cameraEnabled = false;
    bool m_microphoneEnabled = false;
    ITExportMeetingSettingMgr::CameraMirrorMode m_mirrorMode =
        ITExportMeetingSettingMgr::kCameraMirrorOff;
    ITExportMeetingSettingMgr::VideoFillMode m_fillMode = ITExportMeetingSettingMgr::kVideoFit;
};

}  // namespace mgr
}  // namespace export_impl
}  // namespace sorvel
