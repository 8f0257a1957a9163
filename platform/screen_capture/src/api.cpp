// The exported functions of kivo_screen_capture.h: each is logged, then
// handed to the library's state.
#include <cstdlib>
#include <cstring>

#include "platform/screen_capture/kivo_screen_capture.h"
#include "platform/screen_capture/src/call_log.h"
#include "platform/screen_capture/src/callback_slots.h"
#include "platform/screen_capture/src/capture_library.h"
#include "platform/screen_capture/src/letterbox.h"

using kivo::capture::Args;
using kivo::capture::CallbackSlots;
using kivo::capture::CaptureLibrary;
using kivo::capture::Kind;

namespace {

// Callers pass __func__, so the log key is the exported name in full, which is the name the test
// functions look a call up by.
void Log(const char* name, const Args& args) {
    kivo::capture::Record(name, args);
}

// The call is logged first, because clearing a slot can block: with a null callback, Set waits for
// running calls of the old one to end. A caller must therefore not hold a lock that its callback
// needs. The log shows of both pointers whether they were null, not their values.
void Register(const char* name, Kind kind, void* callback, void* user_data) {
    Log(name, Args().Pointer(callback).Pointer(user_data));
    CallbackSlots::Get().Set(kind, callback, user_data);
}

}  // namespace

extern "C" {

// Level and folder are logged and have no other effect here.
void kivo_screencapture_set_log_level(int level, const char* log_folder) {
    Log(__func__, Args().Int(level).Text(log_folder));
}

void kivo_screencapture_init(void) {
    Log(__func__, Args());
    CaptureLibrary::Get().Init();
}

// The callback slots stay filled, since Uninit touches the capture state alone; a client that
// wants no more calls has to clear its slots itself.
void kivo_screencapture_uninit(void) {
    Log(__func__, Args());
    CaptureLibrary::Get().Uninit();
}

void kivo_screencapture_reg_captured_frame_available_notify(
    kivo_screencapture_captured_frame_available_notify_func callback, void* user_data) {
    // The slot keeps an untyped pointer, and the code that fires this Kind casts it back. The Kind
    // given here must therefore match the function type used with that Kind in CallbackSlots::Run.
    Register(__func__, Kind::kFrame, reinterpret_cast<void*>(callback), user_data);
}

void kivo_screencapture_reg_capture_error_notify(kivo_screencapture_capture_error_notify_func callback,
                                                 void* user_data) {
    Register(__func__, Kind::kError, reinterpret_cast<void*>(callback), user_data);
}

void kivo_screencapture_reg_captured_window_status_change_notify(
    kivo_screencapture_captured_window_status_change_notify_func callback, void* user_data) {
    Register(__func__, Kind::kWindowStatus, reinterpret_cast<void*>(callback), user_data);
}

void kivo_screencapture_reg_capture_process_window_change_notify(
    kivo_screencapture_capture_process_window_change_notify_func callback, void* user_data) {
    Register(__func__, Kind::kProcessWindow, reinterpret_cast<void*>(callback), user_data);
}

KivoScreenCaptureScreenItem* kivo_screencapture_enum_screen_list(uint32_t* count) {
    Log(__func__, Args().Pointer(count));
    const std::vector<kivo::capture::Screen> screens = CaptureLibrary::Get().Screens();
    // The count is written before the empty check, so a caller gets 0 along with the null list. A
    // null count is accepted.
    if (count) {
        *count = static_cast<uint32_t>(screens.size());
    }
    if (screens.empty()) {
        return nullptr;
    }
    // The list comes from calloc because kivo_screencapture_free_screen_list releases it with
    // free; new and delete would not match.
    auto* list = static_cast<KivoScreenCaptureScreenItem*>(
        std::calloc(screens.size(), sizeof(KivoScreenCaptureScreenItem)));
    for (size_t i = 0; i < screens.size(); ++i) {
        list[i].screen_id = screens[i].id;
        list[i].is_primary = screens[i].primary ? 1 : 0;
    }
    return list;
}

void kivo_screencapture_free_screen_list(KivoScreenCaptureScreenItem* list) {
    Log(__func__, Args().Pointer(list));
    std::free(list);
}

bool kivo_screencapture_get_window_rect(KivoWindowHandle window, KivoScreenCaptureRect* rect) {
    Log(__func__, Args().Int(window).Pointer(rect));
    kivo::capture::Area area;
    // Screen IDs work here as well as windows, since TargetArea looks through both. On failure
    // *rect is left untouched. Right and bottom lie one past the last pixel: x 1280 with width
    // 1280 gives left 1280 and right 2560.
    if (!rect || !CaptureLibrary::Get().TargetArea(window, &area)) {
        return false;
    }
    *rect = KivoScreenCaptureRect{area.x, area.y, area.x + area.width, area.y + area.height};
    return true;
}

int kivo_screencapture_is_capturing(void) {
    Log(__func__, Args());
    return CaptureLibrary::Get().Capturing() ? 1 : 0;
}

void kivo_screencapture_set_excluded_windows(const KivoWindowHandle* windows, uint32_t count, bool add) {
    Args args;
    if (windows) {
        std::string list;
        // The log text holds at most the first 64 handles, while the full count is logged and the
        // full list goes to SetExcluded: 100 handles show as 64 in the text and 100 as the count.
        for (uint32_t i = 0; i < count && i < 64; ++i) {
            list += (i ? "," : "") + std::to_string(windows[i]);
        }
        args.Text(list.c_str());
    } else {
        // A null list is logged as null and an empty one as an empty text. The difference matters,
        // because a null list with add false clears the whole set.
        args.Pointer(nullptr);
    }
    Log(__func__, args.Int(count).Bool(add));
    CaptureLibrary::Get().SetExcluded(windows, count, add);
}

void kivo_screencapture_set_fps(int fps) {
    Log(__func__, Args().Int(fps));
    CaptureLibrary::Get().SetFps(fps);
}

void kivo_screencapture_set_target_screen(uint32_t screen_id) {
    Log(__func__, Args().Int(screen_id));
    CaptureLibrary::Get().SetTargetScreen(screen_id);
}

int kivo_screencapture_set_target_window(KivoWindowHandle window) {
    Log(__func__, Args().Int(window));
    return CaptureLibrary::Get().SetTargetWindow(window) ? 1 : 0;
}

int kivo_screencapture_set_target_rect(KivoScreenCaptureRect rect) {
    Log(__func__, Args().Int(rect.left).Int(rect.top).Int(rect.right).Int(rect.bottom));
    // Widened before subtracting: left -2000000000 and right 2000000000 are 4000000000 apart,
    // which overflows a 32-bit int.
    const long long width = static_cast<long long>(rect.right) - rect.left;
    const long long height = static_cast<long long>(rect.bottom) - rect.top;
    // Empty, reversed and oversized rectangles end here with the old target still in force. The
    // upper bound also means that the casts to int below lose nothing.
    if (width <= 0 || height <= 0 || width > kivo::capture::kMaxSide || height > kivo::capture::kMaxSide) {
        return 0;
    }
    return CaptureLibrary::Get().SetTargetRect(kivo::capture::Area{
               rect.left, rect.top, static_cast<int>(width), static_cast<int>(height)})
               ? 1
               : 0;
}

void kivo_screencapture_set_black_bar(bool on) {
    Log(__func__, Args().Bool(on));
    CaptureLibrary::Get().SetBlackBar(on);
}

void kivo_screencapture_set_output_size(int width, int height) {
    Log(__func__, Args().Int(width).Int(height));
    CaptureLibrary::Get().SetOutputSize(width, height);
}

void kivo_screencapture_start_capture(void) {
    Log(__func__, Args());
    CaptureLibrary::Get().Start();
}

void kivo_screencapture_stop_capture(void) {
    Log(__func__, Args());
    CaptureLibrary::Get().Stop();
}

// Logged with no further effect; frames are the same with it on or off.
void kivo_screencapture_enable_click_animation(bool on) {
    Log(__func__, Args().Bool(on));
}

void kivo_screencapture_set_private_window(KivoWindowHandle window, bool private_window) {
    Log(__func__, Args().Int(window).Bool(private_window));
    CaptureLibrary::Get().SetPrivate(window, private_window);
}

KivoThumbnailWindowInfo* kivo_windowthumbnail_find_windows(uint32_t* count) {
    Log(__func__, Args().Pointer(count));
    return CaptureLibrary::Get().Thumbnails(count);
}

// Logged with no further effect; the notices are started by kivo_windowthumbnail_register.
void kivo_windowthumbnail_find_windows_async(bool on) {
    Log(__func__, Args().Bool(on));
}

// The count must be the one delivered with the list: a smaller one leaves the pictures of the
// remaining entries allocated, a larger one reads past the end.
void kivo_windowthumbnail_free_windows(KivoThumbnailWindowInfo* list, uint32_t count) {
    Log(__func__, Args().Pointer(list).Int(count));
    CaptureLibrary::FreeThumbnails(list, count);
}

void kivo_windowthumbnail_reg_window_status_change_notify(
    kivo_windowthumbnail_window_status_change_notify_func callback, void* user_data) {
    Register(__func__, Kind::kThumbnailStatus, reinterpret_cast<void*>(callback), user_data);
}

bool kivo_windowthumbnail_register(KivoWindowHandle window) {
    Log(__func__, Args().Int(window));
    return CaptureLibrary::Get().Register(window);
}

bool kivo_windowthumbnail_unregister(KivoWindowHandle window) {
    Log(__func__, Args().Int(window));
    // The answer is true for a registered window that is gone and for an existing one that was
    // never registered. Unregister stands first in the || below so that the removal runs even when
    // the window is known.
    const bool known = CaptureLibrary::Get().Known(window);
    return CaptureLibrary::Get().Unregister(window) || known;
}

// The value is logged and not passed on; the answer is whether the window could be raised.
bool kivo_windowthumbnail_show_source_window(KivoWindowHandle window, int value) {
    Log(__func__, Args().Int(window).Int(value));
    return CaptureLibrary::Get().Raise(window);
}

bool kivo_windowthumbnail_window_checkStatus(KivoWindowHandle window) {
    Log(__func__, Args().Int(window));
    return CaptureLibrary::Get().Shareable(window);
}

}  // extern "C"
