// The screen-capture service's private side: the library's callbacks (static,
// their user data this object) and the conversions of its records.
#pragma once

#include <atomic>

#include <QObject>
#include <QRect>
#include <QVariantMap>

#include "platform/screen_capture/kivo_screen_capture.h"

namespace sorvel {
namespace services {

class TScreenCaptureService;

class TScreenCaptureServicePrivate : public QObject {
    Q_OBJECT

  public:
    explicit TScreenCaptureServicePrivate(TScreenCaptureService* service);

    void registerCaptureCallbacks();
    void unregisterCaptureCallbacks();

    static QRect toRect(const KivoScreenCaptureRect& rect);
    static QVariantMap thumbnailMap(const KivoThumbnailWindowInfo& info);
    static QVariantMap processWindowMap(const KivoScreenCaptureProcessWindow& window);
    // The library's pixel format as the engine's frame format (0 when unknown).
    static int engineFrameFormat(int pixelFormat);

    static void kivo_screencapture_captured_frame_available_notify(
        const unsigned char* data, uint32_t length, const KivoScreenCaptureVideoCaptureFormat* format,
        uint64_t captureTime, uint32_t sequence, void* userData);
    static void kivo_screencapture_capture_error_notify(KivoScreenCaptureCaptureError error,
                                                        void* userData);
    static void kivo_screencapture_captured_window_status_change_notify(
        KivoScreenCaptureWindowStatus status, KivoWindowHandle window, KivoScreenCaptureRect rect,
        void* userData);
    static void kivo_screencapture_capture_process_window_change_notify(
        KivoScreenCaptureWindowStatus status, KivoScreenCaptureProcessWindow window, void* userData);
    static void kivo_windowthumbnail_window_status_change_notify_func(
        KivoThumbnailWindowStatus status, const KivoThumbnailWindowInfo* info, void* userData);

    // Process-wide: frames pass only while true.
    static std::atomic<bool> m_readyCapture;

    bool blackBar = false;
    TScreenCaptureService* q;
};

}  // namespace services
}  // namespace sorvel
