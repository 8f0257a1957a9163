// The host's presets of the user's own camera and microphone. Export
// interface: no virtual destructor. Main thread.
#pragma once

#include <QObject>

class ITExportMeetingSettingMgr {
  public:
    // TExportMeetingSettingMgr emits both enums as plain ints, for example kVideoFill as 1, so
    // renumbering a value changes what the receivers of its request signals get.
    enum CameraMirrorMode : int { kCameraMirrorOff = 0, kCameraMirrorOn = 1 };
    enum VideoFillMode : int { kVideoFit = 0, kVideoFill = 1 };

    virtual void setSelfCameraEnable(bool enable) = 0;
    virtual void setSelfCameraMirrorMode(
        const ITExportMeetingSettingMgr::CameraMirrorMode& mode) = 0;
    virtual void setSelfMicroPhoneEnable(bool enable) = 0;
    virtual void setVideoFillMode(const ITExportMeetingSettingMgr::VideoFillMode& mode) = 0;
    // The getters are const and return by value, so a caller holds a snapshot that later setter
    // calls do not change.
    virtual bool selfCameraEnable() const = 0;
    virtual ITExportMeetingSettingMgr::CameraMirrorMode selfCameraMirrorMode() const = 0;
    virtual bool selfMicroPhoneEnable() const = 0;
    virtual ITExportMeetingSettingMgr::VideoFillMode videoFillMode() const = 0;

  protected:
    ~ITExportMeetingSettingMgr() = default;
};

Q_DECLARE_INTERFACE(ITExportMeetingSettingMgr, "Sorvel.ITExportMeetingSettingMgr")
