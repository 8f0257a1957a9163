// The room settings: no state of their own, every call forwarded to the
// export layer's meeting setting manager, looked up afresh.
#pragma once

#include "kivo_halla/kivo_room_settings.h"

namespace kivo_halla {

class SVMeetingSettingImpl : public KivoRoomSettings {
  public:
    static SVMeetingSettingImpl* protectedPtr(bool create, bool reset);

    void setIsCameraOnWhenJoiningRoom(bool on) override;
    bool isCameraOnWhenJoiningRoom() const override;
    void setIsMicrophoneOnWhenJoiningRoom(bool on) override;
    bool isMicrophoneOnWhenJoiningRoom() const override;
    void setIsReduceBackgroundNoiseModeOn(bool) override {}
    bool isReduceBackgroundNoiseModeOn() const override { return false; }
    void setPreviewVideoMirrorMode(KivoPreviewVideoMirrorMode mode) override;
    KivoPreviewVideoMirrorMode previewVideoMirrorMode() const override;
    void setPublishMirrorMode(KivoPublishMirrorMode) override {}
    KivoPublishMirrorMode publishMirrorMode() const override { return kPublishMirrorOff; }
    void setVideoFitMode(KivoVideoFitMode mode) override;
    KivoVideoFitMode videoFitMode() const override;
};

}  // namespace kivo_halla
