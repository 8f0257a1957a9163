/*
 * Test control of libKivoScreenCapture: for tests only.
 *
 * Names of functions are the exported names in full, e.g.
 * "kivo_screencapture_set_fps". Every function here is thread-safe;
 * kivo_screencapture_fake_reset and the fire calls must not be called on one
 * of the library's threads (nor from a callback).
 */
#ifndef KIVO_SCREEN_CAPTURE_FAKE_H
#define KIVO_SCREEN_CAPTURE_FAKE_H

#include "platform/screen_capture/kivo_screen_capture.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The generated screen's name: its pattern has the hue that the engine
 * stand-in's kivo_strata_fake_stream_hue gives this name. */
#define KIVO_SCREENCAPTURE_FAKE_SCREEN_NAME "kivo_screen_1"
#define KIVO_SCREENCAPTURE_FAKE_SCREEN_WIDTH 1280
#define KIVO_SCREENCAPTURE_FAKE_SCREEN_HEIGHT 720

/* ---- Call log: every exported call, its arguments as a JSON array ---- */

KIVO_CAPTURE_API int kivo_screencapture_fake_call_count(const char* function_name);
/* The arguments of the `back`-th latest call (0: the latest) into buffer;
 * the text's full length, or -1 when there is no such call. */
KIVO_CAPTURE_API int kivo_screencapture_fake_call_args(const char* function_name,
                                                       int back,
                                                       char* buffer,
                                                       int size);
KIVO_CAPTURE_API bool kivo_screencapture_fake_wait_call_count(const char* function_name,
                                                              int count,
                                                              int timeout_ms);
KIVO_CAPTURE_API void kivo_screencapture_fake_clear_call_log(void);

/* ---- The desktop ---- */

/* Before kivo_screencapture_init: the generated screen even where a display
 * is reachable. */
KIVO_CAPTURE_API void kivo_screencapture_fake_use_pattern(bool on);
/* Whether the library reads a real display now (0: the generated screen). */
KIVO_CAPTURE_API bool kivo_screencapture_fake_has_display(void);
/* Whether frames are grabbed through shared memory (real display only). */
KIVO_CAPTURE_API bool kivo_screencapture_fake_uses_shared_memory(void);

typedef struct kivo_screencapture_fake_window {
    KivoWindowHandle window; /* above the screen IDs, e.g. 0x1000 */
    const char* title;
    KivoScreenCaptureRect rect; /* on the generated screen */
    bool has_icon;
    bool has_thumbnail;
} kivo_screencapture_fake_window;

/* Scripted lists in place of the desktop's: `screens` screens (IDs 1 to n,
 * the first primary; 0: none) and these windows, front to back. Replaces
 * the previous script; the windows count for targets and rectangles. */
KIVO_CAPTURE_API void kivo_screencapture_fake_script_desktop(int screens,
                                                             const kivo_screencapture_fake_window* windows,
                                                             int count);
/* Ends the script: the desktop's own lists again. */
KIVO_CAPTURE_API void kivo_screencapture_fake_clear_script(void);
/* The status check's answer for a window (true until set). */
KIVO_CAPTURE_API void kivo_screencapture_fake_set_window_shareable(KivoWindowHandle window,
                                                                   bool shareable);
/* The current target: a screen ID, a window, or 0 for none. */
KIVO_CAPTURE_API KivoWindowHandle kivo_screencapture_fake_target(void);
/* The frame rate in force. */
KIVO_CAPTURE_API int kivo_screencapture_fake_fps(void);
/* True while a rectangle is the target (then kivo_screencapture_fake_target
 * answers 0), with the rectangle in *rect. */
KIVO_CAPTURE_API bool kivo_screencapture_fake_target_rect(KivoScreenCaptureRect* rect);
KIVO_CAPTURE_API bool kivo_screencapture_fake_black_bar(void);
/* The output size as set (0 x 0: none). */
KIVO_CAPTURE_API void kivo_screencapture_fake_output_size(int* width, int* height);
/* The excluded set and the private marks, ascending, up to `capacity` of
 * them into `windows`; each returns how many there are. */
KIVO_CAPTURE_API uint32_t kivo_screencapture_fake_excluded_windows(KivoWindowHandle* windows,
                                                                   uint32_t capacity);
KIVO_CAPTURE_API uint32_t kivo_screencapture_fake_private_windows(KivoWindowHandle* windows,
                                                                  uint32_t capacity);
/* One frame of a target (a screen ID or a window) grabbed on the calling
 * thread as the capture thread grabs it, into buffer (BGRA, stride 4 x
 * width); its format in *format. False when the target cannot be read or
 * the buffer is too small (format still tells the size). */
KIVO_CAPTURE_API bool kivo_screencapture_fake_grab(KivoWindowHandle target,
                                                   unsigned char* buffer,
                                                   uint32_t size,
                                                   KivoScreenCaptureVideoCaptureFormat* format);
/* Frames delivered since the last start. */
KIVO_CAPTURE_API uint32_t kivo_screencapture_fake_frames_delivered(void);
/* Ticks of the capture thread since the last start, a frame or not. */
KIVO_CAPTURE_API uint32_t kivo_screencapture_fake_capture_ticks(void);

/* ---- Firing the callbacks (on "kivo_capture_cb"; each returns once
 * delivered to the filled slot, or at once when the slot is empty) ---- */

KIVO_CAPTURE_API void kivo_screencapture_fake_fire_frame(const unsigned char* data,
                                                         uint32_t length,
                                                         const KivoScreenCaptureVideoCaptureFormat* format);
KIVO_CAPTURE_API void kivo_screencapture_fake_fire_error(int error);
KIVO_CAPTURE_API void kivo_screencapture_fake_fire_window_status(int status,
                                                                 KivoWindowHandle window,
                                                                 KivoScreenCaptureRect rect);
KIVO_CAPTURE_API void kivo_screencapture_fake_fire_process_window(int status,
                                                                  const char* process_path,
                                                                  const char* window_title,
                                                                  KivoWindowHandle window);
/* info NULL delivers a NULL entry. */
KIVO_CAPTURE_API void kivo_screencapture_fake_fire_thumbnail_status(int status,
                                                                    const KivoThumbnailWindowInfo* info);

/* Filled callback slots (0 to 5). */
KIVO_CAPTURE_API int kivo_screencapture_fake_registered_count(void);

/* Stops a capture, forgets the script, the excluded and private windows,
 * marks, target, rectangle, black bars, output size, rate and call log;
 * keeps the registrations and the display. */
KIVO_CAPTURE_API void kivo_screencapture_fake_reset(void);

/* The readers of the generated picture, as the engine stand-in has them. */
KIVO_CAPTURE_API int kivo_screencapture_fake_name_hue(const char* name);
KIVO_CAPTURE_API int kivo_screencapture_fake_frame_hue(const unsigned char* bgra,
                                                       int width,
                                                       int height,
                                                       int stride);

#ifdef __cplusplus
}
#endif

#endif /* KIVO_SCREEN_CAPTURE_FAKE_H */
