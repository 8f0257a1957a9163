/*
 * Ties the screen-capture library to the H.264 writer for one recording. start resolves the
 * target, opens the file at the target's size and then registers the callbacks; from there the
 * library pushes frames through onFrame into the writer. stop undoes this in reverse and completes
 * the file. The mutex guards the writer and the reported flag, which the library's threads and the
 * caller share.
 */
#include "platform/recorder/capture_recording.h"

#include "platform/screen_capture/kivo_screen_capture.h"

namespace recorder {

namespace {

// Screen `id` when listed, the primary one for 0; 0 when there is none.
uint32_t screenToRecord(uint32_t id) {
    uint32_t count = 0;
    KivoScreenCaptureScreenItem* screens = kivo_screencapture_enum_screen_list(&count);
    uint32_t chosen = 0;
    for (uint32_t i = 0; i < count && chosen == 0; ++i) {
        const bool wanted = id == 0 ? screens[i].is_primary != 0 : screens[i].screen_id == id;
        if (wanted)
            chosen = screens[i].screen_id;
    }
    // With no screen marked primary, the first listed one is taken. An id that was asked for but
    // is not listed stays 0, and start turns that into kErrorNoTarget.
    if (id == 0 && chosen == 0 && count > 0)
        chosen = screens[0].screen_id;
    kivo_screencapture_free_screen_list(screens);
    return chosen;
}

}  // namespace

CaptureRecording::CaptureRecording(std::function<void(int)> onError)
    : m_onError(std::move(onError)) {}

CaptureRecording::~CaptureRecording() {
    stop();
    if (m_libraryOpen)
        kivo_screencapture_uninit();
}

int CaptureRecording::start(const CaptureTarget& target, const std::string& path) {
    kivo_screencapture_init();
    // Set before the early returns below, so the destructor closes the library even when start
    // fails.
    m_libraryOpen = true;
    uint32_t id = target.id;
    if (!target.window) {
        id = screenToRecord(target.id);
        if (id == 0)
            return kErrorNoTarget;
    }
    KivoScreenCaptureRect rect{};
    // The same call gives the rectangle for a window or a screen. An empty one is refused, as it
    // gives the file no size.
    if (!kivo_screencapture_get_window_rect(id, &rect) || rect.right <= rect.left ||
        rect.bottom <= rect.top)
        return kErrorNoTarget;
    if (target.window) {
        if (!kivo_screencapture_set_target_window(id))
            return kErrorNoTarget;
    } else {
        kivo_screencapture_set_target_screen(id);
    }
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // The file is opened before the callbacks are registered, so no frame can reach a writer that
    // is not ready.
    switch (m_writer.open(path, width, height, kFramesPerSecond)) {
        case H264FileWriter::Error::kNone:
            break;
        case H264FileWriter::Error::kNoEncoder:
            return kErrorNoEncoder;
        default:
            return kErrorCannotWrite;
    }
    // A window that is resized later keeps its picture's shape in the file.
    kivo_screencapture_set_black_bar(true);
    kivo_screencapture_set_output_size(width, height);
    kivo_screencapture_set_fps(kFramesPerSecond);
    kivo_screencapture_reg_capture_error_notify(
        [](KivoScreenCaptureCaptureError error, void* self) { onCaptureError(int(error), self); },
        this);
    kivo_screencapture_reg_captured_frame_available_notify(&CaptureRecording::onFrame, this);
    kivo_screencapture_start_capture();
    m_grabbing = true;
    return kErrorNone;
}

int CaptureRecording::stop() {
    // Makes a second stop harmless, such as the destructor's after an explicit one.
    if (m_grabbing) {
        // Returns once no frame is being written.
        kivo_screencapture_reg_captured_frame_available_notify(nullptr, nullptr);
        kivo_screencapture_reg_capture_error_notify(nullptr, nullptr);
        kivo_screencapture_stop_capture();
        m_grabbing = false;
    }
    // Taken only after the callbacks are gone. Holding it while unregistering would deadlock,
    // since that call waits for a frame in progress and the frame needs this mutex.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_writer.finish() == H264FileWriter::Error::kNone ? kErrorNone : kErrorWriteFailed;
}

int64_t CaptureRecording::framesWritten() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_writer.framesWritten();
}

void CaptureRecording::onFrame(const unsigned char* data,
                               uint32_t length,
                               const KivoScreenCaptureVideoCaptureFormat* format,
                               uint64_t captureTimeUs,
                               uint32_t,
                               void* self) {
    auto* recording = static_cast<CaptureRecording*>(self);
    if (!format || format->pixel_format != KIVO_CAPTURE_PIXEL_BGRA)
        return;
    const int stride = format->strides[0];
    // The buffer must hold every row: 1920 pixels of BGRA at stride 7680 and height 1080 need
    // 8294400 bytes. The product is taken in 64 bits so it cannot wrap.
    if (stride <= 0 || format->height <= 0 || uint64_t(stride) * format->height > length)
        return;
    H264FileWriter::Error error;
    {
        std::lock_guard<std::mutex> lock(recording->m_mutex);
        error = recording->m_writer.addFrame(data, format->width, format->height, stride,
                                             captureTimeUs);
    }
    // Outside the lock, because report takes the same non-recursive mutex.
    if (error != H264FileWriter::Error::kNone)
        recording->report(kErrorWriteFailed);
}

void CaptureRecording::onCaptureError(int error, void* self) {
    if (error != KIVO_CAPTURE_ERROR_NONE)
        static_cast<CaptureRecording*>(self)->report(kErrorTargetLost);
}

// Passes on the first error only, for the life of the object; otherwise a failing file would
// report again with each frame.
void CaptureRecording::report(int error) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_reported)
            return;
        m_reported = true;
    }
    // Called with the mutex released, so the handler may itself call framesWritten.
    m_onError(error);
}

}  // namespace recorder
