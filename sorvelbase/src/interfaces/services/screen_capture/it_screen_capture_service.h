// The screen-capture library's service (services context, interface ID
// "Sorvel.ITScreenCaptureService"): captures a screen or a window into video
// frames. Signal of the implementation, reached by signature:
//   videoFrameReady(TCustomVideoFrameSharedPtr): one captured frame, emitted
//     on the capture library's thread (receivers connect queued).
// Main thread for the operations.
#pragma once

#include <QObject>
#include <QRect>
#include <QVariantMap>
#include <QVector>

#include "interfaces/services/stream/t_custom_frames.h"

class ITScreenCaptureService {
  public:
    virtual ~ITScreenCaptureService() = default;

    // Whether the library is capturing now.
    virtual bool isScreenCapture() const = 0;
    // The screens in the library's order, each with "name" (the screen's
    // identifier, an unsigned number), "is_primary" and "index".
    virtual QVector<QVariantMap> enumScreenList() = 0;
    // Captures that native window; false on failure.
    virtual bool setScreenCaptureWindow(unsigned long long windowId) = 0;
    // The window's rectangle; false when the window is unknown.
    virtual bool windowRect(unsigned long long windowId, QRect& rect) = 0;
    virtual void setScreenCaptureBlackBar(bool enable) = 0;
    virtual void setScreenCaptureFps(int fps) = 0;
    virtual void setCaptureReady(bool ready) = 0;
    virtual void startScreenCapture(int fps) = 0;
    virtual void stopScreenCapture() = 0;
};

Q_DECLARE_INTERFACE(ITScreenCaptureService, "Sorvel.ITScreenCaptureService")
