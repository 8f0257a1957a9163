// The host's customisation of the room window while the user is in a room:
// bottom and top tool bars, video layout, local recording, cloud-disk
// window and watermark. Each controller forwards to the in-room library's
// controller of the same kind, looked up on every call: without it a call
// does nothing. Listeners ("callback collectors") are not owned; null and
// duplicates are ignored and the one installed last is called first.
// Main thread only.
#pragma once

#include <string>

#include "kivo_halla/k_string.h"
#include "kivo_halla/kivo_halla_api.h"

namespace kivo_halla {

enum BottomToolbarButton : int {
    kBottomToolbarMore = 0,
    kBottomToolbarRecord = 1,
    kBottomToolbarInvite = 2,
    kBottomToolbarMembers = 3,
    kBottomToolbarShare = 4,
    kBottomToolbarCamera = 5,
    kBottomToolbarCameraMenu = 6,
    kBottomToolbarMicrophone = 7,
    kBottomToolbarMicrophoneMenu = 8,
    kBottomToolbarSpeaker = 9,
    kBottomToolbarSpeakerMenu = 10,
};

enum KivoToolBarHiddenMode : int {
    kToolBarAutoHide = 0,
    kToolBarAlwaysHidden = 1,
    kToolBarAlwaysShown = 2,
};

enum DiskButton : int { kDiskButtonUploadFile = 0 };

// The in-room library's numbering, passed through.
enum LayoutMode : int {};

enum LayoutResultError : int {
    kLayoutSyncFailed = 0,
    kLayoutModeFailed = 2,
    kLayoutAlreadyInForce = 3,
    kLayoutSpeakerFailed = 4,
    kLayoutSpeakerRefused = 5,
    kLayoutControllerMissing = 6,
    kLayoutSyncRefused = 7,
};

class KIVO_HALLA_API ISVCustomizedBottomToolbarCtrlEvent {
  public:
    // Not called.
    virtual void onButtonActivateChanged(const BottomToolbarButton& button, bool activate) = 0;
    virtual void onButtonEnableChanged(const BottomToolbarButton& button, bool enable) = 0;

  protected:
    ~ISVCustomizedBottomToolbarCtrlEvent() = default;
};

class KIVO_HALLA_API ISVCustomizedBottomToolbarController {
  public:
    virtual void installCallbackCollector(ISVCustomizedBottomToolbarCtrlEvent* listener) = 0;
    virtual void removeCallbackCollector(ISVCustomizedBottomToolbarCtrlEvent* listener) = 0;
    virtual void setHiddenMode(const KivoToolBarHiddenMode& mode) = 0;
    // The listeners hear of each change during the call.
    virtual void setButtonEnable(const BottomToolbarButton& button, bool enable) = 0;
    virtual void setButtonVisible(const BottomToolbarButton& button, bool visible) = 0;
    // The chat input box.
    virtual void setMessageBoxVisible(bool visible) = 0;

  protected:
    ~ISVCustomizedBottomToolbarController() = default;
};

class KIVO_HALLA_API ISVCustomizedTopToolbarCtrlEvent {
  public:
    // Not called.
    virtual void onFullScreenStateChanged(bool fullScreen) = 0;

  protected:
    ~ISVCustomizedTopToolbarCtrlEvent() = default;
};

class KIVO_HALLA_API ISVCustomizedTopToolbarController {
  public:
    virtual void installCallbackCollector(ISVCustomizedTopToolbarCtrlEvent* listener) = 0;
    virtual void removeCallbackCollector(ISVCustomizedTopToolbarCtrlEvent* listener) = 0;
    virtual void setHiddenMode(const KivoToolBarHiddenMode& mode) = 0;

  protected:
    ~ISVCustomizedTopToolbarController() = default;
};

class KIVO_HALLA_API ISVCustomizedLayoutCtrlEvent {
  public:
    virtual void onSyncLayoutEnableChanged(bool sync) = 0;
    virtual void onLayoutModeChanged(const LayoutMode& mode) = 0;
    virtual void onSpeakerIdChanged(const std::string& speakerId) = 0;
    virtual void onLayoutModifyUserIdChanged(const std::string& userId) = 0;
    // Request results arrive from the event loop, never during the request.
    virtual void onLayoutResultError(const LayoutResultError& error) = 0;

  protected:
    ~ISVCustomizedLayoutCtrlEvent() = default;
};

class KIVO_HALLA_API ISVCustomizedLayoutController {
  public:
    virtual void installCallbackCollector(ISVCustomizedLayoutCtrlEvent* listener) = 0;
    virtual void removeCallbackCollector(ISVCustomizedLayoutCtrlEvent* listener) = 0;
    virtual void setSyncLayoutEnable(bool enable) = 0;
    virtual void setLayoutMode(const LayoutMode& mode) = 0;
    virtual void setSpeaker(const std::string& userId) = 0;
    virtual LayoutMode getLayoutMode() = 0;
    virtual std::string getSpeakerId() = 0;
    virtual std::string getLayoutModifyUserId() = 0;
    virtual bool getSyncLayoutEnable() = 0;
    // 0, or 4000001 without the library's controller.
    virtual int setLayoutSelectButtonVisible(bool visible) = 0;

  protected:
    ~ISVCustomizedLayoutController() = default;
};

class KIVO_HALLA_API ISVCustomizedRecordCtrlEvent {
  public:
    virtual void onRecordError(const int& error) = 0;
    virtual void onRecordStateChanged(const int& state) = 0;

  protected:
    ~ISVCustomizedRecordCtrlEvent() = default;
};

class KIVO_HALLA_API ISVCustomizedRecordingController {
  public:
    virtual void installCallbackCollector(ISVCustomizedRecordCtrlEvent* listener) = 0;
    virtual void removeCallbackCollector(ISVCustomizedRecordCtrlEvent* listener) = 0;
    // UTF-8 path.
    virtual void setStorageLocation(const char* path) = 0;
    // UTF-8, valid until the next call or the controller's end; "" without
    // the library's controller.
    virtual const char* getStorageLocation() = 0;
    virtual void startRecord() = 0;
    virtual void stopRecord() = 0;
    virtual int getRecordStatus() = 0;

  protected:
    ~ISVCustomizedRecordingController() = default;
};

class KIVO_HALLA_API ISVCustomizedDiskCtrlEvent {
  public:
    // Not called.
    virtual void onButtonVisibleChanged(const DiskButton& button, bool visible) = 0;

  protected:
    ~ISVCustomizedDiskCtrlEvent() = default;
};

class KIVO_HALLA_API ISVCustomizedDiskController {
  public:
    virtual void installCallbackCollector(ISVCustomizedDiskCtrlEvent* listener) = 0;
    virtual void removeCallbackCollector(ISVCustomizedDiskCtrlEvent* listener) = 0;
    virtual void setButtonVisible(const DiskButton& button, bool visible) = 0;
    virtual void enableCompanyFiles(bool enable) = 0;

  protected:
    ~ISVCustomizedDiskController() = default;
};

class KIVO_HALLA_API ISVCustomizedWatermarkCtrlEvent {
  public:
    // Not called.
    virtual void onWatermarkChanged(const KString& text) = 0;

  protected:
    ~ISVCustomizedWatermarkCtrlEvent() = default;
};

class KIVO_HALLA_API ISVCustomizedWatermarkController {
  public:
    virtual void installCallbackCollector(ISVCustomizedWatermarkCtrlEvent* listener) = 0;
    virtual void removeCallbackCollector(ISVCustomizedWatermarkCtrlEvent* listener) = 0;
    virtual void setWatermark(const KString& text) = 0;

  protected:
    ~ISVCustomizedWatermarkController() = default;
};

// Each controller is created on first use and lives as long as the in-room
// service.
class KIVO_HALLA_API ISVCustomizedUiMgr {
  public:
    virtual ISVCustomizedLayoutController* layoutController() = 0;
    virtual ISVCustomizedBottomToolbarController* bottomToolbarController() = 0;
    virtual ISVCustomizedRecordingController* recordingController() = 0;
    virtual ISVCustomizedTopToolbarController* topToolBarController() = 0;
    virtual ISVCustomizedDiskController* diskController() = 0;
    virtual ISVCustomizedWatermarkController* watermarkController() = 0;

  protected:
    ~ISVCustomizedUiMgr() = default;
};

}  // namespace kivo_halla
