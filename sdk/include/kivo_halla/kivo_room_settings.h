// The host's choices for the next room: camera and microphone on entering,
// preview mirroring and how video fits into tiles. Forwarded to the in-room
// library; without it setters do nothing and getters give false, false, 0
// and 1. Main thread only.
#pragma once

#include "kivo_halla/kivo_halla_api.h"

namespace kivo_halla {

// 1 mirrors the local preview; any other value does not.
enum KivoPreviewVideoMirrorMode : int { kPreviewMirrorOff = 0, kPreviewMirrorOn = 1 };
// Accepted and ignored.
enum KivoPublishMirrorMode : int { kPublishMirrorOff = 0, kPublishMirrorOn = 1 };
// 1 fills the tile (cropping); any other value fits the whole picture.
enum KivoVideoFitMode : int { kVideoFit = 0, kVideoFill = 1 };

class KIVO_HALLA_API KivoRoomSettings {
  public:
    virtual void setIsCameraOnWhenJoiningRoom(bool on) = 0;
    virtual bool isCameraOnWhenJoiningRoom() const = 0;
    virtual void setIsMicrophoneOnWhenJoiningRoom(bool on) = 0;
    virtual bool isMicrophoneOnWhenJoiningRoom() const = 0;
    // No effect; reads false.
    virtual void setIsReduceBackgroundNoiseModeOn(bool on) = 0;
    virtual bool isReduceBackgroundNoiseModeOn() const = 0;
    virtual void setPreviewVideoMirrorMode(KivoPreviewVideoMirrorMode mode) = 0;
    virtual KivoPreviewVideoMirrorMode previewVideoMirrorMode() const = 0;
    // No effect; reads 0.
    virtual void setPublishMirrorMode(KivoPublishMirrorMode mode) = 0;
    virtual KivoPublishMirrorMode publishMirrorMode() const = 0;
    virtual void setVideoFitMode(KivoVideoFitMode mode) = 0;
    virtual KivoVideoFitMode videoFitMode() const = 0;
    virtual ~KivoRoomSettings() = default;
};

}  // namespace kivo_halla
