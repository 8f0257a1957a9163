/*
 * libKivoScreenCapture: the screen-capture library's C interface.
 *
 * Contract for every caller:
 * - One library per process. kivo_screencapture_init opens the desktop (its
 *   own X connection when a display is reachable, else one generated
 *   1280 x 720 screen); kivo_screencapture_uninit stops a running capture
 *   and closes it. Every call is thread-safe.
 * - Records are little-endian with natural alignment; a text field
 *   `char x[256]` holds NUL-terminated UTF-8, cut at a UTF-8 boundary so
 *   that the NUL fits. Flags in records are one byte, 0 or 1.
 * - A window is a 32-bit number (the X window); a screen is its ID in the
 *   screen list (1, 2, ...), which the target and thumbnail calls accept
 *   wherever they take a window.
 * - Lists returned by the library are the caller's until freed with their
 *   free call; arrays passed to the library are copied before it returns.
 * - Callbacks run on the library's threads, never on the caller's: frames on
 *   the capture thread ("kivo_capture") at the set rate, notifications on
 *   "kivo_capture_cb". Data passed to a callback is valid during that call
 *   only. Registering again replaces the slot; registering a NULL callback
 *   returns once no call of the old one runs any more (at once when called
 *   on one of the library's threads, where waiting could deadlock).
 * - Captured frames are BGRA (KIVO_CAPTURE_PIXEL_BGRA). Excluded and private
 *   windows are left out of them: on an X display with the Composite
 *   extension their area shows what lies below them (the windows beneath
 *   and the root background); elsewhere it is black (a window with an X
 *   shape only inside its shape). Thumbnails and icons are RGBA
 *   (KIVO_THUMBNAIL_FORMAT_RGBA), thumbnails at most 176 x 99, icons 32 x 32.
 */
#ifndef KIVO_SCREEN_CAPTURE_H
#define KIVO_SCREEN_CAPTURE_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#define KIVO_CAPTURE_STATIC_ASSERT(condition, message) static_assert(condition, message)
#else
#define KIVO_CAPTURE_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

#define KIVO_CAPTURE_API __attribute__((visibility("default")))

#define KIVO_CAPTURE_LAYOUT(type, size) \
    KIVO_CAPTURE_STATIC_ASSERT(sizeof(type) == (size), #type " size")
#define KIVO_CAPTURE_OFFSET(type, field, offset) \
    KIVO_CAPTURE_STATIC_ASSERT(offsetof(type, field) == (offset), #type "." #field " offset")

/* ---- Enumerations (32-bit values) ---- */

typedef uint32_t KivoWindowHandle;

typedef enum {
    KIVO_CAPTURE_WINDOW_UNCHANGED = 0,
    KIVO_CAPTURE_WINDOW_DESTROYED = 1,
    KIVO_CAPTURE_WINDOW_RESIZED = 2,
    KIVO_CAPTURE_WINDOW_MINIMIZED = 3,
    KIVO_CAPTURE_WINDOW_RESTORED = 4,
    KIVO_CAPTURE_WINDOW_ACTIVATED = 5,
    KIVO_CAPTURE_WINDOW_SHOWN = 6,
    KIVO_CAPTURE_WINDOW_HIDDEN = 7,
    KIVO_CAPTURE_WINDOW_MOVED = 8,
    KIVO_CAPTURE_WINDOW_COVERED = 9,
    KIVO_CAPTURE_WINDOW_UNCOVERED = 10
} KivoScreenCaptureWindowStatus;

typedef enum {
    KIVO_CAPTURE_ERROR_NONE = 0,
    KIVO_CAPTURE_ERROR_TARGET_LOST = 1,
    KIVO_CAPTURE_ERROR_GRAB_FAILED = 2,
    KIVO_CAPTURE_ERROR_NO_PERMISSION = 3,
    KIVO_CAPTURE_ERROR_DISPLAY_LOST = 4,
    KIVO_CAPTURE_ERROR_OUT_OF_MEMORY = 5
} KivoScreenCaptureCaptureError;

typedef enum {
    KIVO_THUMBNAIL_WINDOW_ADDED = 0,
    KIVO_THUMBNAIL_WINDOW_REMOVED = 1,
    KIVO_THUMBNAIL_WINDOW_IMAGE_CHANGED = 2,
    KIVO_THUMBNAIL_WINDOW_TITLE_CHANGED = 3,
    /* A registered window's notifications: its new title, and its
     * pictures every second. */
    KIVO_THUMBNAIL_WINDOW_TITLE_UPDATED = 4,
    KIVO_THUMBNAIL_WINDOW_PICTURES_UPDATED = 5
} KivoThumbnailWindowStatus;

typedef enum {
    KIVO_CAPTURE_WINDOW_MODE_WINDOW = 0,
    KIVO_CAPTURE_WINDOW_MODE_PROCESS = 1
} KivoScreenCaptureWindowMode;

typedef enum {
    KIVO_CAPTURE_PIXEL_UNKNOWN = 0,
    KIVO_CAPTURE_PIXEL_I420 = 1,
    KIVO_CAPTURE_PIXEL_NV12 = 2,
    KIVO_CAPTURE_PIXEL_NV21 = 3,
    KIVO_CAPTURE_PIXEL_BGRA = 4,
    KIVO_CAPTURE_PIXEL_RGBA = 5,
    KIVO_CAPTURE_PIXEL_ARGB = 6,
    KIVO_CAPTURE_PIXEL_NV12_SURFACE = 100
} KivoScreenCaptureVideoPixelFormat;

#define KIVO_THUMBNAIL_FORMAT_RGBA 1

KIVO_CAPTURE_LAYOUT(KivoScreenCaptureWindowStatus, 4);
KIVO_CAPTURE_LAYOUT(KivoScreenCaptureCaptureError, 4);
KIVO_CAPTURE_LAYOUT(KivoThumbnailWindowStatus, 4);
KIVO_CAPTURE_LAYOUT(KivoScreenCaptureWindowMode, 4);
KIVO_CAPTURE_LAYOUT(KivoScreenCaptureVideoPixelFormat, 4);

/* ---- Records ---- */

typedef struct KivoThumbnailImage {
    int32_t width;
    int32_t height;
    int32_t format;  /* KIVO_THUMBNAIL_FORMAT_RGBA */
    uint32_t length; /* bytes at `bits` */
    unsigned char* bits;
} KivoThumbnailImage;
KIVO_CAPTURE_LAYOUT(KivoThumbnailImage, 24);
KIVO_CAPTURE_OFFSET(KivoThumbnailImage, length, 12);
KIVO_CAPTURE_OFFSET(KivoThumbnailImage, bits, 16);

typedef struct KivoThumbnailWindowInfo {
    uint32_t thumbnail_id;
    KivoWindowHandle window;
    char title[256];
    KivoThumbnailImage* icon;      /* NULL: none */
    KivoThumbnailImage* thumbnail; /* NULL: none */
    bool is_screen;
    bool is_sdk_render;
} KivoThumbnailWindowInfo;
KIVO_CAPTURE_LAYOUT(KivoThumbnailWindowInfo, 288);
KIVO_CAPTURE_OFFSET(KivoThumbnailWindowInfo, title, 8);
KIVO_CAPTURE_OFFSET(KivoThumbnailWindowInfo, icon, 264);
KIVO_CAPTURE_OFFSET(KivoThumbnailWindowInfo, thumbnail, 272);
KIVO_CAPTURE_OFFSET(KivoThumbnailWindowInfo, is_screen, 280);
KIVO_CAPTURE_OFFSET(KivoThumbnailWindowInfo, is_sdk_render, 281);

typedef struct KivoScreenCaptureScreenItem {
    uint32_t screen_id;
    int32_t is_primary;
} KivoScreenCaptureScreenItem;
KIVO_CAPTURE_LAYOUT(KivoScreenCaptureScreenItem, 8);

typedef struct KivoScreenCaptureRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} KivoScreenCaptureRect;
KIVO_CAPTURE_LAYOUT(KivoScreenCaptureRect, 16);

typedef struct KivoScreenCaptureProcessWindow {
    char process_path[256];
    char window_title[256];
    KivoWindowHandle window;
} KivoScreenCaptureProcessWindow;
KIVO_CAPTURE_LAYOUT(KivoScreenCaptureProcessWindow, 516);
KIVO_CAPTURE_OFFSET(KivoScreenCaptureProcessWindow, window_title, 256);
KIVO_CAPTURE_OFFSET(KivoScreenCaptureProcessWindow, window, 512);

typedef struct KivoScreenCaptureVideoCaptureFormat {
    int32_t width;
    int32_t height;
    int32_t strides[4];
    int32_t rotation;
    int32_t pixel_format; /* KivoScreenCaptureVideoPixelFormat */
} KivoScreenCaptureVideoCaptureFormat;
KIVO_CAPTURE_LAYOUT(KivoScreenCaptureVideoCaptureFormat, 32);
KIVO_CAPTURE_OFFSET(KivoScreenCaptureVideoCaptureFormat, strides, 8);
KIVO_CAPTURE_OFFSET(KivoScreenCaptureVideoCaptureFormat, rotation, 24);
KIVO_CAPTURE_OFFSET(KivoScreenCaptureVideoCaptureFormat, pixel_format, 28);

/* ---- Callbacks ---- */

/* One frame: its bytes, their length, its format, the time its tick was due
 * in microseconds of the monotonic clock (ticks are due 1/fps apart, or at
 * once when a grab took longer) and the frame's sequence number. */
typedef void (*kivo_screencapture_captured_frame_available_notify_func)(
    const unsigned char* data,
    uint32_t length,
    const KivoScreenCaptureVideoCaptureFormat* format,
    uint64_t capture_time_us,
    uint32_t sequence,
    void* user_data);
typedef void (*kivo_screencapture_capture_error_notify_func)(KivoScreenCaptureCaptureError error,
                                                             void* user_data);
typedef void (*kivo_screencapture_captured_window_status_change_notify_func)(
    KivoScreenCaptureWindowStatus status,
    KivoWindowHandle window,
    KivoScreenCaptureRect rect,
    void* user_data);
typedef void (*kivo_screencapture_capture_process_window_change_notify_func)(
    KivoScreenCaptureWindowStatus status,
    KivoScreenCaptureProcessWindow window,
    void* user_data);
typedef void (*kivo_windowthumbnail_window_status_change_notify_func)(
    KivoThumbnailWindowStatus status,
    const KivoThumbnailWindowInfo* info, /* may be NULL */
    void* user_data);

/* ---- Capture ---- */

/* Level 0 (off) to 5 (everything); the folder receives the library's log. */
KIVO_CAPTURE_API void kivo_screencapture_set_log_level(int level, const char* log_folder);
KIVO_CAPTURE_API void kivo_screencapture_init(void);
KIVO_CAPTURE_API void kivo_screencapture_uninit(void);

KIVO_CAPTURE_API void kivo_screencapture_reg_captured_frame_available_notify(
    kivo_screencapture_captured_frame_available_notify_func callback, void* user_data);
KIVO_CAPTURE_API void kivo_screencapture_reg_capture_error_notify(
    kivo_screencapture_capture_error_notify_func callback, void* user_data);
KIVO_CAPTURE_API void kivo_screencapture_reg_captured_window_status_change_notify(
    kivo_screencapture_captured_window_status_change_notify_func callback, void* user_data);
KIVO_CAPTURE_API void kivo_screencapture_reg_capture_process_window_change_notify(
    kivo_screencapture_capture_process_window_change_notify_func callback, void* user_data);

/* NULL (count 0) when there is no screen. */
KIVO_CAPTURE_API KivoScreenCaptureScreenItem* kivo_screencapture_enum_screen_list(uint32_t* count);
KIVO_CAPTURE_API void kivo_screencapture_free_screen_list(KivoScreenCaptureScreenItem* list);
/* The window's (or screen's) rectangle on the desktop; false when unknown. */
KIVO_CAPTURE_API bool kivo_screencapture_get_window_rect(KivoWindowHandle window,
                                                         KivoScreenCaptureRect* rect);
KIVO_CAPTURE_API int kivo_screencapture_is_capturing(void);
/* Adds the windows to the excluded set (add) or removes them; NULL with
 * count 0 and remove clears the set. */
KIVO_CAPTURE_API void kivo_screencapture_set_excluded_windows(const KivoWindowHandle* windows,
                                                              uint32_t count,
                                                              bool add);
/* 1 to 60; other values are clamped. 15 until set. */
KIVO_CAPTURE_API void kivo_screencapture_set_fps(int fps);
KIVO_CAPTURE_API void kivo_screencapture_set_target_screen(uint32_t screen_id);
/* Non-zero when the window (or screen ID) is known and becomes the target. */
KIVO_CAPTURE_API int kivo_screencapture_set_target_window(KivoWindowHandle window);
/* Makes a rectangle of the desktop (physical pixels; right and bottom
 * exclusive) the target: frames are its pixels, black where it leaves the
 * desktop. Non-zero when accepted; an empty or inverted rectangle, or one
 * wider or taller than 16384, is refused and the target stays. A screen or
 * window target set later replaces it. */
KIVO_CAPTURE_API int kivo_screencapture_set_target_rect(KivoScreenCaptureRect rect);
/* Black bars (off until set): each frame is scaled to fit the output size,
 * keeping its aspect ratio, and centred on black. */
KIVO_CAPTURE_API void kivo_screencapture_set_black_bar(bool on);
/* The frame size under black bars, each side 2 to 16384 (made even); 0 x 0
 * (the default) is the smallest 16:9 size of even sides that holds the
 * target unscaled. Other values are ignored. */
KIVO_CAPTURE_API void kivo_screencapture_set_output_size(int width, int height);
KIVO_CAPTURE_API void kivo_screencapture_start_capture(void);
KIVO_CAPTURE_API void kivo_screencapture_stop_capture(void);
KIVO_CAPTURE_API void kivo_screencapture_enable_click_animation(bool on);
/* Marks a window as never shareable (the toolkit's mark): left out of every
 * frame like an excluded window, not offered as a thumbnail, and its status
 * check answers false. Clearing the excluded set keeps these marks. */
KIVO_CAPTURE_API void kivo_screencapture_set_private_window(KivoWindowHandle window,
                                                            bool private_window);

/* ---- Thumbnails ---- */

/* The screens (thumbnail ID = window = the screen ID, title "desk N"), the
 * region entry (ID 0, window 0, not a screen; with the primary screen's
 * picture), then the client windows (ID = window = the X window); NULL
 * (count 0) when there is no screen and no window. */
KIVO_CAPTURE_API KivoThumbnailWindowInfo* kivo_windowthumbnail_find_windows(uint32_t* count);
KIVO_CAPTURE_API void kivo_windowthumbnail_find_windows_async(bool on);
KIVO_CAPTURE_API void kivo_windowthumbnail_free_windows(KivoThumbnailWindowInfo* list,
                                                        uint32_t count);
KIVO_CAPTURE_API void kivo_windowthumbnail_reg_window_status_change_notify(
    kivo_windowthumbnail_window_status_change_notify_func callback, void* user_data);
/* True for a known window (or screen ID). A registered window gets status 4
 * with its entry when its title changes and status 5 with fresh pictures
 * every second, on "kivo_capture_cb", until unregistered. */
KIVO_CAPTURE_API bool kivo_windowthumbnail_register(KivoWindowHandle window);
KIVO_CAPTURE_API bool kivo_windowthumbnail_unregister(KivoWindowHandle window);
/* Raises a known window; the value is kept in the call log only. */
KIVO_CAPTURE_API bool kivo_windowthumbnail_show_source_window(KivoWindowHandle window, int value);
/* Whether the item can be shared now: a listed screen ID, the region (0)
 * while a screen exists, or a window that is shown (viewable), neither
 * private nor marked unshareable. */
KIVO_CAPTURE_API bool kivo_windowthumbnail_window_checkStatus(KivoWindowHandle window);

#ifdef __cplusplus
}
#endif

#endif /* KIVO_SCREEN_CAPTURE_H */
