// The test control of kivo_screen_capture_fake.h.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "platform/screen_capture/src/call_log.h"
#include "platform/screen_capture/src/callback_slots.h"
#include "platform/screen_capture/src/capture_library.h"
#include "platform/screen_capture/src/notify_lane.h"
#include "platform/test_pattern/test_pattern.h"

using kivo::capture::CallbackSlots;
using kivo::capture::Calls;
using kivo::capture::CaptureLibrary;
using kivo::capture::Kind;
using kivo::capture::NotifyLane;

namespace {

// Fills a fixed 256-byte field: at most 255 bytes of text are copied, so the last byte stays 0 and
// a 300-byte text is cut but terminated. Null gives an empty field.
void CopyField(const char* text, char (&field)[256]) {
    std::memset(field, 0, sizeof field);
    if (text) {
        std::strncpy(field, text, sizeof field - 1);
    }
}

// On the notification thread, when the slot is filled.
template <typename Function, typename Call>
void Fire(Kind kind, Call call) {
    if (!CallbackSlots::Get().Filled(kind)) {
        return;
    }
    // Waiting for the callback is what lets the lambdas borrow everything by reference. The
    // pointers a test passes to the fire functions therefore need to live only until those
    // functions return, and a test can check the callback's effects right afterwards.
    NotifyLane::Get().RunAndWait([&] { CallbackSlots::Get().Run<Function>(kind, call); });
}

}  // namespace

extern "C" {

int kivo_screencapture_fake_call_count(const char* function_name) {
    return function_name ? Calls().Count(function_name) : 0;
}

// Returns the full length of the logged text even when the buffer is too small, so a result of
// size or more means it was cut. With "12,34" and size 4 the buffer gets "12," and the result is
// 5. A null buffer just asks for the length; -1 means no such call was found or the name is null.
int kivo_screencapture_fake_call_args(const char* function_name, int back, char* buffer, int size) {
    std::string args;
    if (!function_name || !Calls().Args(function_name, back, &args)) {
        return -1;
    }
    // The test for size > 0 must come first: size - 1 would turn into a huge size_t for 0, and the
    // copy would run past the buffer.
    if (buffer && size > 0) {
        const size_t copied = std::min(args.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, args.data(), copied);
        buffer[copied] = '\0';
    }
    return static_cast<int>(args.size());
}

// A null name returns false at once, without waiting for the timeout.
bool kivo_screencapture_fake_wait_call_count(const char* function_name, int count, int timeout_ms) {
    return function_name && Calls().WaitCount(function_name, count, timeout_ms);
}

void kivo_screencapture_fake_clear_call_log(void) {
    Calls().Clear();
}

void kivo_screencapture_fake_use_pattern(bool on) {
    CaptureLibrary::Get().UsePatternNextInit(on);
}

bool kivo_screencapture_fake_has_display(void) {
    return CaptureLibrary::Get().HasDisplay();
}

bool kivo_screencapture_fake_uses_shared_memory(void) {
    return CaptureLibrary::Get().UsesSharedMemory();
}

// Turns the test's windows into the library's own records, in the order given. A null array counts
// as no windows whatever count says, and a negative number of screens becomes 0.
void kivo_screencapture_fake_script_desktop(int screens, const kivo_screencapture_fake_window* windows,
                                            int count) {
    std::vector<kivo::capture::Window> scripted;
    for (int i = 0; windows && i < count; ++i) {
        kivo::capture::Window window;
        window.handle = windows[i].window;
        // std::string can't be built from a null pointer, so a missing title becomes an empty one.
        window.title = windows[i].title ? windows[i].title : "";
        const KivoScreenCaptureRect& r = windows[i].rect;
        // The public rectangle holds edges and Area holds a size: left 10 and right 110 become x
        // 10 and width 100.
        window.area = kivo::capture::Area{r.left, r.top, r.right - r.left, r.bottom - r.top};
        window.has_icon = windows[i].has_icon;
        window.has_thumbnail = windows[i].has_thumbnail;
        scripted.push_back(window);
    }
    CaptureLibrary::Get().Script(std::max(screens, 0), scripted);
}

void kivo_screencapture_fake_clear_script(void) {
    CaptureLibrary::Get().ClearScript();
}

void kivo_screencapture_fake_set_window_shareable(KivoWindowHandle window, bool shareable) {
    CaptureLibrary::Get().SetShareable(window, shareable);
}

KivoWindowHandle kivo_screencapture_fake_target(void) {
    return CaptureLibrary::Get().Target();
}

int kivo_screencapture_fake_fps(void) {
    return CaptureLibrary::Get().Fps();
}

// Returns false and leaves rect untouched when the library has no target rectangle. A null rect
// only asks whether there is one. The size is turned back into edges, so x 10 with width 100 gives
// right 110.
bool kivo_screencapture_fake_target_rect(KivoScreenCaptureRect* rect) {
    kivo::capture::Area area;
    if (!CaptureLibrary::Get().TargetRect(&area)) {
        return false;
    }
    if (rect) {
        *rect = KivoScreenCaptureRect{area.x, area.y, area.x + area.width, area.y + area.height};
    }
    return true;
}

bool kivo_screencapture_fake_black_bar(void) {
    return CaptureLibrary::Get().BlackBar();
}

// Either pointer may be null when the caller wants just the other side.
void kivo_screencapture_fake_output_size(int* width, int* height) {
    int w = 0;
    int h = 0;
    CaptureLibrary::Get().GetOutputSize(&w, &h);
    if (width) {
        *width = w;
    }
    if (height) {
        *height = h;
    }
}

namespace {

// Returns how many handles there are, not how many were copied: with 5 handles and a capacity of
// 3, three are written and the result is 5. Passing null for windows asks for the count, so a
// caller can size its array first.
uint32_t CopyHandles(const std::vector<uint32_t>& handles, KivoWindowHandle* windows, uint32_t capacity) {
    for (uint32_t i = 0; windows && i < capacity && i < handles.size(); ++i) {
        windows[i] = handles[i];
    }
    return static_cast<uint32_t>(handles.size());
}

}  // namespace

uint32_t kivo_screencapture_fake_excluded_windows(KivoWindowHandle* windows, uint32_t capacity) {
    return CopyHandles(CaptureLibrary::Get().Excluded(), windows, capacity);
}

uint32_t kivo_screencapture_fake_private_windows(KivoWindowHandle* windows, uint32_t capacity) {
    return CopyHandles(CaptureLibrary::Get().Private(), windows, capacity);
}

bool kivo_screencapture_fake_grab(KivoWindowHandle target, unsigned char* buffer, uint32_t size,
                                  KivoScreenCaptureVideoCaptureFormat* format) {
    // Kept for each thread, so repeated grabs can reuse the pixel memory and calls on different
    // threads don't share a picture.
    thread_local kivo::capture::Picture picture;
    if (!CaptureLibrary::Get().GrabTarget(target, 0, &picture)) {
        return false;
    }
    if (format) {
        *format = KivoScreenCaptureVideoCaptureFormat{
            picture.width, picture.height, {picture.width * 4, 0, 0, 0}, 0, KIVO_CAPTURE_PIXEL_BGRA};
    }
    // The format has been filled in by now, so a call with a null or short buffer returns false
    // but still tells the size needed: 1920x1080 takes 1920 * 4 * 1080 = 8294400 bytes. Each call
    // grabs anew, so the size should be checked again on the second one.
    if (!buffer || size < picture.pixels.size()) {
        return false;
    }
    std::memcpy(buffer, picture.pixels.data(), picture.pixels.size());
    return true;
}

uint32_t kivo_screencapture_fake_frames_delivered(void) {
    return CaptureLibrary::Get().FramesDelivered();
}

uint32_t kivo_screencapture_fake_capture_ticks(void) {
    return CaptureLibrary::Get().Ticks();
}

// The data and format pointers go to the callback as they are, without a copy or a check of length
// against the format.
void kivo_screencapture_fake_fire_frame(const unsigned char* data, uint32_t length,
                                        const KivoScreenCaptureVideoCaptureFormat* format) {
    Fire<kivo_screencapture_captured_frame_available_notify_func>(
        Kind::kFrame, [&](kivo_screencapture_captured_frame_available_notify_func callback, void* user) {
            callback(data, length, format, 0, 0, user);
        });
}

void kivo_screencapture_fake_fire_error(int error) {
    Fire<kivo_screencapture_capture_error_notify_func>(
        Kind::kError, [&](kivo_screencapture_capture_error_notify_func callback, void* user) {
            callback(static_cast<KivoScreenCaptureCaptureError>(error), user);
        });
}

void kivo_screencapture_fake_fire_window_status(int status, KivoWindowHandle window,
                                                KivoScreenCaptureRect rect) {
    Fire<kivo_screencapture_captured_window_status_change_notify_func>(
        Kind::kWindowStatus,
        [&](kivo_screencapture_captured_window_status_change_notify_func callback, void* user) {
            callback(static_cast<KivoScreenCaptureWindowStatus>(status), window, rect, user);
        });
}

void kivo_screencapture_fake_fire_process_window(int status, const char* process_path,
                                                 const char* window_title, KivoWindowHandle window) {
    // The record starts uninitialised; CopyField writes both text fields to their full length, so
    // no stray bytes reach the callback.
    KivoScreenCaptureProcessWindow record;
    CopyField(process_path, record.process_path);
    CopyField(window_title, record.window_title);
    record.window = window;
    Fire<kivo_screencapture_capture_process_window_change_notify_func>(
        Kind::kProcessWindow,
        [&](kivo_screencapture_capture_process_window_change_notify_func callback, void* user) {
            callback(static_cast<KivoScreenCaptureWindowStatus>(status), record, user);
        });
}

void kivo_screencapture_fake_fire_thumbnail_status(int status, const KivoThumbnailWindowInfo* info) {
    Fire<kivo_windowthumbnail_window_status_change_notify_func>(
        Kind::kThumbnailStatus,
        [&](kivo_windowthumbnail_window_status_change_notify_func callback, void* user) {
            callback(static_cast<KivoThumbnailWindowStatus>(status), info, user);
        });
}

int kivo_screencapture_fake_registered_count(void) {
    return CallbackSlots::Get().FilledCount();
}

void kivo_screencapture_fake_reset(void) {
    // The log is cleared last, so that whatever the library's reset may add to it goes too.
    CaptureLibrary::Get().Reset();
    Calls().Clear();
}

// Gives the hue expected for a name, while the function below measures the hue of received pixels.
// A test compares the two to tell whose picture arrived.
int kivo_screencapture_fake_name_hue(const char* name) {
    return kivo::strata::StreamHue(name ? name : "");
}

int kivo_screencapture_fake_frame_hue(const unsigned char* bgra, int width, int height, int stride) {
    return kivo::strata::MeasureHue(bgra, width, height, stride);
}

}  // extern "C"
