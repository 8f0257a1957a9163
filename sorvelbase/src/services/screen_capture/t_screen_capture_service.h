// TScreenCaptureService: the in-room library's one user of the screen-capture
// library. Wraps its C functions behind ITScreenCaptureService, turns its
// records into Qt values and its callbacks into the service's signals.
//
// One per room (services context), from the attend result until the room's
// services are cleared. The capture callbacks follow the room: registered on
// entering and on reconnection, cleared on leaving and on a disconnection;
// the thumbnail callback only through connect/disconnectThumbnailStatusChange.
// Destruction clears all five registrations (each returns once no call of
// the old callback runs) before the library is closed.
//
// Threads: operations on the main thread. The library's callbacks run on its
// threads and touch only the process-wide ready flag, the frame counter, a
// new frame and the signals; videoFrameReady is emitted there (receivers
// connect queued), as are the other signals (receivers connect automatic).
#pragma once

#include <QObject>

#include "interfaces/services/screen_capture/it_screen_capture_service.h"

namespace sorvel {
namespace services {

class TScreenCaptureServicePrivate;

class TScreenCaptureService : public QObject, public ITScreenCaptureService {
    Q_OBJECT
    Q_INTERFACES(ITScreenCaptureService)

  public:
    Q_INVOKABLE explicit TScreenCaptureService(QObject* parent = nullptr);
    ~TScreenCaptureService() override;

    QVector<QVariantMap> enumThumbnailWindowList() override;
    bool unRegisterThumbnailWindow(int window) override;
    void connectThumbnailStatusChange() override;
    void disconnectThumbnailStatusChange() override;
    bool showSourceThumbnailWindow(WId window, int value) override;
    bool isScreenCapture() const override;
    bool registerThumbnailWindow(WId window) override;
    bool isEnableScreenShare(WId window) override;
    void setThumbnailWindowFindWindowsAsync(bool async) override;
    void setCaptureReady(bool ready) override;
    QVector<QVariantMap> enumScreenList() override;
    bool windowRect(WId window, QRect& rect) override;
    void clearAllExcludedWindow() override;
    void setExcludedWindow(WId window, bool exclude) override;
    void setCoverExcludedWindow(WId window, bool cover) override;
    void startScreenCapture(int fps) override;
    void setScreenCaptureFps(int fps) override;
    void stopScreenCapture() override;
    void setScreenCaptureRect(QRect rect) override;
    void setScreenCaptureScreen(unsigned int screen) override;
    bool setScreenCaptureWindow(WId window) override;
    bool setScreenCaptureWindowMode(KivoScreenCaptureWindowMode mode) override;
    void setScreenCaptureBlackBar(bool enable) override;
    void setScreenCaptureOutputSize(QSize size) override;
    void setScreenCaptureClickedAnimation(bool enable) override;
    TCustomVideoFrameSharedPtr getcurrentFrame() override;

    // The black-bar flag last set.
    bool screenCaptureBlackBar() const;

  signals:
    void thumbnailStatusChanged(int status, QVariantMap thumbnail);
    void screenCaptureWindowError(int error);
    void screenCaptureWindowStateChanged(KivoScreenCaptureWindowStatus status, WId window, QRect rect);
    void screenProcessWindowChanged(KivoScreenCaptureWindowStatus status, QVariantMap window);
    void dwmCompositionChanged();
    void videoFrameReady(TCustomVideoFrameSharedPtr frame);

  private:
    friend class TScreenCaptureServicePrivate;
    TScreenCaptureServicePrivate* d;
};

}  // namespace services
}  // namespace sorvel
