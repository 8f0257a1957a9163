// The screen-capture library's service (services context, interface ID
// "Sorvel.ITScreenCaptureService"): captures a screen or a window into video
// frames and lists the screens and windows that can be shared, with their
// thumbnails. A window is a Qt WId; only its low 32 bits reach the library.
//
// Signals of the implementation, reached by signature:
//   thumbnailStatusChanged(int, QVariantMap): a thumbnail entry changed.
//   screenCaptureWindowError(int): a capture error 1 to 5.
//   screenCaptureWindowStateChanged(KivoScreenCaptureWindowStatus, WId, QRect)
//   screenProcessWindowChanged(KivoScreenCaptureWindowStatus, QVariantMap)
//   dwmCompositionChanged(): declared, never raised.
//   videoFrameReady(TCustomVideoFrameSharedPtr): one captured frame, emitted
//     on the capture library's thread (receivers connect queued).
// The other signals come from the library's threads too: receivers connect
// with an automatic connection. Main thread for the operations.
#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <QVariantMap>
#include <QVector>
#include <qwindowdefs.h>

#include "interfaces/services/stream/t_custom_frames.h"
#include "platform/screen_capture/kivo_screen_capture.h"

Q_DECLARE_METATYPE(KivoScreenCaptureWindowStatus)

class ITScreenCaptureService {
  public:
    virtual ~ITScreenCaptureService() = default;

    // The screens, then the windows, each with "thumbnail_id", "handle",
    // "window_title", "isScreen", "isSDKRender" and, where the library has
    // them, "image_bits" and "icon_bits" ("width", "height", "format",
    // "len", "bits").
    virtual QVector<QVariantMap> enumThumbnailWindowList() = 0;
    virtual bool unRegisterThumbnailWindow(int window) = 0;
    // thumbnailStatusChanged follows the library from here on.
    virtual void connectThumbnailStatusChange() = 0;
    virtual void disconnectThumbnailStatusChange() = 0;
    virtual bool showSourceThumbnailWindow(WId window, int value) = 0;
    // Whether the library is capturing now.
    virtual bool isScreenCapture() const = 0;
    virtual bool registerThumbnailWindow(WId window) = 0;
    // Whether the window can be shared now.
    virtual bool isEnableScreenShare(WId window) = 0;
    virtual void setThumbnailWindowFindWindowsAsync(bool async) = 0;
    // Frames are handed on only while ready.
    virtual void setCaptureReady(bool ready) = 0;
    // The screens in the library's order, each with "name" (the screen's
    // identifier, an unsigned number), "is_primary" and "index".
    virtual QVector<QVariantMap> enumScreenList() = 0;
    // The window's rectangle; false (rect unchanged) when the window is unknown.
    virtual bool windowRect(WId window, QRect& rect) = 0;
    virtual void clearAllExcludedWindow() = 0;
    virtual void setExcludedWindow(WId window, bool exclude) = 0;
    virtual void setCoverExcludedWindow(WId window, bool cover) = 0;
    virtual void startScreenCapture(int fps) = 0;
    virtual void setScreenCaptureFps(int fps) = 0;
    virtual void stopScreenCapture() = 0;
    // A region of the desktop in physical pixels becomes the target; an
    // empty or invalid rectangle is refused with a warning.
    virtual void setScreenCaptureRect(QRect rect) = 0;
    virtual void setScreenCaptureScreen(unsigned int screen) = 0;
    // Captures that window (or screen number); false on failure.
    virtual bool setScreenCaptureWindow(WId window) = 0;
    virtual bool setScreenCaptureWindowMode(KivoScreenCaptureWindowMode mode) = 0;
    // Black bars: frames keep the output size, the target fitted into it.
    virtual void setScreenCaptureBlackBar(bool enable) = 0;
    // The frame size under black bars (an empty size: fitted to the target).
    virtual void setScreenCaptureOutputSize(QSize size) = 0;
    virtual void setScreenCaptureClickedAnimation(bool enable) = 0;
    virtual TCustomVideoFrameSharedPtr getcurrentFrame() = 0;
};

Q_DECLARE_INTERFACE(ITScreenCaptureService, "Sorvel.ITScreenCaptureService")
