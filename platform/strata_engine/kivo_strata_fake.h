/*
 * Test control of libKivoStrataEngine: for tests and the peer program only.
 *
 * Names of functions are the exported names in full, e.g.
 * "kivo_strata_login_room" or "kivo_register_room_state_update_callback".
 * Every function here is thread-safe; kivo_strata_fake_reset must not be
 * called on an engine thread (nor from a callback).
 */
#ifndef KIVO_STRATA_FAKE_H
#define KIVO_STRATA_FAKE_H

#include "kivo_strata_callback_list.h"
#include "kivo_strata_engine.h"
#include "kivo_whiteboard_callback_list.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Call log: every exported call, its arguments as a JSON array ---- */

KIVO_STRATA_API int kivo_strata_fake_call_count(const char* function_name);
/* The arguments of the `back`-th latest call (0: the latest) into buffer;
 * the text's full length, or -1 when there is no such call. */
KIVO_STRATA_API int kivo_strata_fake_call_args(const char* function_name,
                                               int back,
                                               char* buffer,
                                               int size);
/* Waits until the function has been called `count` times in all. */
KIVO_STRATA_API bool kivo_strata_fake_wait_call_count(const char* function_name,
                                                      int count,
                                                      int timeout_ms);
/* Every kept call, "name [args]" a line; returns the full length. */
KIVO_STRATA_API int kivo_strata_fake_call_log(char* buffer, int size);
KIVO_STRATA_API void kivo_strata_fake_clear_call_log(void);

/* The next call of the function returns `result` and does nothing else
 * (queued: several calls, several results). Functions returning int only. */
KIVO_STRATA_API void kivo_strata_fake_set_next_result(const char* function_name, int result);

/* ---- Firing any callback ----
 * kivo_strata_fake_fire_<kind>(arguments): delivers to every filled slot of
 * the kind on the kind's lane and returns once delivered, after what that
 * lane had queued before it; when an engine shutdown stops the lane at the
 * same time, it returns undelivered. The arguments pass as they are, NULL
 * texts and arrays included. */
#define KIVO_STRATA_FAKE_FIRE(kind, lane, params, names) \
    KIVO_STRATA_API void kivo_strata_fake_fire_##kind params;
#define KIVO_STRATA_FAKE_FIRE0(kind, lane) KIVO_STRATA_API void kivo_strata_fake_fire_##kind(void);
KIVO_STRATA_CALLBACK_KINDS(KIVO_STRATA_FAKE_FIRE, KIVO_STRATA_FAKE_FIRE0)
#undef KIVO_STRATA_FAKE_FIRE
#undef KIVO_STRATA_FAKE_FIRE0

/* ---- Registrations ---- */

/* Filled slots of a kind ("room_state_update"); -1 for an unknown kind. */
KIVO_STRATA_API int kivo_strata_fake_registrant_count(const char* kind);
/* Later registrations on the calling thread count as made by `owner`
 * instead of the calling shared object; NULL ends that. */
KIVO_STRATA_API void kivo_strata_fake_register_as(const void* owner);

/* ---- In-process rooms (when no relay is set) ---- */

typedef struct kivo_strata_fake_room_state {
    int state;
    int error_code;
    const char* extended_data; /* NULL: "" */
    int delay_ms;              /* after the previous step */
} kivo_strata_fake_room_state;

/* While the engine is joined to `room_id` the steps play now; otherwise
 * they answer the next login to it in place of (room, 2, 0). The engine's
 * room follows the steps: state 0 leaves the room. */
KIVO_STRATA_API void kivo_strata_fake_script_room_states(const char* room_id,
                                                         const kivo_strata_fake_room_state* steps,
                                                         int count);
/* Members and streams of an in-process room; a joined engine hears of them.
 * 0, or KIVO_ERROR_INVALID_PARAMETER for empty IDs. */
KIVO_STRATA_API int kivo_strata_fake_add_remote_user(const char* room_id,
                                                     const char* user_id,
                                                     const char* user_name);
/* Also removes the user's streams. */
KIVO_STRATA_API int kivo_strata_fake_remove_remote_user(const char* room_id, const char* user_id);
KIVO_STRATA_API int kivo_strata_fake_add_remote_stream(const char* room_id,
                                                       const char* user_id,
                                                       const char* stream_id,
                                                       const char* extra_info);
KIVO_STRATA_API int kivo_strata_fake_remove_remote_stream(const char* room_id,
                                                          const char* stream_id);
/* Camera off: no frames; microphone off: silence. */
KIVO_STRATA_API int kivo_strata_fake_set_remote_stream_devices(const char* room_id,
                                                               const char* stream_id,
                                                               bool camera_on,
                                                               bool mic_on);

enum {
    KIVO_STRATA_FAKE_LOOPBACK_BARRAGE = 1, /* own barrage back as received */
    KIVO_STRATA_FAKE_LOOPBACK_COMMAND = 2, /* own custom command back, from self */
    KIVO_STRATA_FAKE_LOOPBACK_SEI = 4      /* own side information back on the own stream */
};
KIVO_STRATA_API void kivo_strata_fake_set_loopback(unsigned int flags);

/* ---- Devices, pools, generated media ---- */

typedef enum {
    KIVO_STRATA_FAKE_MICROPHONES = 0,
    KIVO_STRATA_FAKE_SPEAKERS = 1,
    KIVO_STRATA_FAKE_CAMERAS = 2
} kivo_strata_fake_device_kind;
/* Replaces the generated devices of a list (at most 64; the machine's own
 * stay after them) and reports what was added or removed. */
KIVO_STRATA_API void kivo_strata_fake_set_devices(kivo_strata_fake_device_kind kind,
                                                  const kivo_device_info* devices,
                                                  int count);
/* The machine's own devices, as the system would report them: a V4L2 node
 * with the bytes of its `struct v4l2_capability` as VIDIOC_QUERYCAP filled
 * them, and ALSA PCM hint records (ioid NULL: no IOID). */
typedef struct kivo_strata_fake_video_node {
    const char* path;
    const void* capability; /* sizeof(struct v4l2_capability) bytes */
} kivo_strata_fake_video_node;
typedef struct kivo_strata_fake_pcm_hint {
    const char* name;
    const char* desc;
    const char* ioid;
} kivo_strata_fake_pcm_hint;
/* Later scans read these records in place of the system's, until the reset
 * or kivo_strata_fake_use_system_devices. Opening a chosen device still asks
 * the system. */
KIVO_STRATA_API void kivo_strata_fake_set_machine_records(const kivo_strata_fake_video_node* nodes,
                                                          int node_count,
                                                          const kivo_strata_fake_pcm_hint* hints,
                                                          int hint_count);
KIVO_STRATA_API void kivo_strata_fake_use_system_devices(void);
/* Scans the machine's devices now (as the 2 s scan does) and returns once
 * the lists are updated; their device events follow on "strata_cb". */
KIVO_STRATA_API void kivo_strata_fake_scan_machine_devices(void);
/* Device lists handed out and not freed yet. */
KIVO_STRATA_API int kivo_strata_fake_unfreed_device_lists(void);
/* Pool sizes for the next init (default 4 and 4). */
KIVO_STRATA_API void kivo_strata_fake_set_player_pool(int media_players, int effect_players);
/* Size and rate of in-process remote streams and media players (640 x 360, 15). */
KIVO_STRATA_API void kivo_strata_fake_set_remote_video(int width, int height, int fps);
/* Media players play generated frames and a tone for this long (5000 ms)
 * for any existing file, in place of decoding it, until the reset. */
KIVO_STRATA_API void kivo_strata_fake_set_media_duration(unsigned long long millisecond);
/* Calls that answer later wait until their answers were delivered. */
KIVO_STRATA_API void kivo_strata_fake_set_answer_before_return(bool on);
/* "127.0.0.1:PORT" or "[::1]:PORT" for later logins in place of the
 * environment's KIVO_STRATA_RELAY; "" for in-process rooms; NULL: the
 * environment again. */
KIVO_STRATA_API void kivo_strata_fake_set_relay(const char* address);

/* ---- State ---- */

/* The credentials of the running engine; false when it does not run. */
KIVO_STRATA_API bool kivo_strata_fake_credentials(unsigned int* app_id,
                                                  char* signature,
                                                  int size,
                                                  bool* is_test_env,
                                                  int* scenario);
KIVO_STRATA_API bool kivo_strata_fake_is_running(void);
/* Kept log lines that contain `needle`. */
KIVO_STRATA_API int kivo_strata_fake_log_count(const char* needle);
/* A fresh engine: stopped, no registrations, no calls logged, defaults. */
KIVO_STRATA_API void kivo_strata_fake_reset(void);

/* ---- Reading the generated media ---- */

KIVO_STRATA_API int kivo_strata_fake_stream_hue(const char* stream_id);
KIVO_STRATA_API int kivo_strata_fake_stream_pitch(const char* stream_id);
/* The background hue of a pattern frame in degrees, -1 when none. */
KIVO_STRATA_API int kivo_strata_fake_frame_hue(const unsigned char* bgra,
                                               int width,
                                               int height,
                                               int stride);
/* The frame number held by pixel (0,0). */
KIVO_STRATA_API unsigned int kivo_strata_fake_frame_number(const unsigned char* bgra);
/* Pitch in Hz of interleaved s16 samples (channel 0); 0 when too short. */
KIVO_STRATA_API double kivo_strata_fake_tone_pitch(const short* samples,
                                                   int count,
                                                   int sample_rate,
                                                   int channels);
KIVO_STRATA_API float kivo_strata_fake_sound_level(const short* samples, int count);

/* ---- Whiteboards ----
 * kivo_strata_fake_reset also resets the whiteboard module, the in-process
 * rooms' whiteboards, the drawing settings and the log writer. */

typedef enum {
    KIVO_STRATA_FAKE_WHITEBOARD_INIT = 0,
    KIVO_STRATA_FAKE_WHITEBOARD_CREATE = 1,
    KIVO_STRATA_FAKE_WHITEBOARD_DESTROY = 2
} kivo_strata_fake_whiteboard_request;
/* The next such request fails with `error_code` (queued), answered as
 * usual on the lane; a failed init leaves the module stopped. */
KIVO_STRATA_API void kivo_strata_fake_whiteboard_fail_next(kivo_strata_fake_whiteboard_request request,
                                                           int error_code);
/* Requests return only once their answers were delivered (on the lane). */
KIVO_STRATA_API void kivo_strata_fake_whiteboard_set_answer_in_call(bool on);
/* How long a request waits for the room before failing (10000 ms). */
KIVO_STRATA_API void kivo_strata_fake_whiteboard_set_request_timeout(int timeout_ms);

/* kivo_strata_fake_fire_whiteboard_<kind>(arguments), as for the engine's
 * kinds above: on "strata_wb", NULL texts, records and points as given. */
#define KIVO_STRATA_FAKE_WB_FIRE(kind, lane, type, params, names) \
    KIVO_STRATA_API void kivo_strata_fake_fire_##kind params;
KIVO_WHITEBOARD_CALLBACK_KINDS(KIVO_STRATA_FAKE_WB_FIRE)
#undef KIVO_STRATA_FAKE_WB_FIRE

/* Records to fire with; free them with the matching function. */
KIVO_STRATA_API kivo_whiteboard_model* kivo_strata_fake_whiteboard_model(
    KivoWhiteboardId id, const char* name, unsigned int aspect_width, unsigned int aspect_height,
    const char* content, const char* h5_extra, float horizontal_percent, float vertical_percent,
    unsigned int step, unsigned long long create_time);
KIVO_STRATA_API void kivo_strata_fake_whiteboard_model_free(kivo_whiteboard_model* model);
KIVO_STRATA_API kivo_whiteboard_graphic_properties* kivo_strata_fake_graphic_properties(
    unsigned int color, unsigned int size, unsigned long long zorder, int x, int y,
    const char* operator_id, const char* operator_name, bool bold, bool italic);
KIVO_STRATA_API void kivo_strata_fake_graphic_properties_free(
    kivo_whiteboard_graphic_properties* properties);

/* Another member of the in-process room `room_id` (client number 2): what
 * it does is kept by the room and heard by the joined engine as from
 * another member. Points are in a drawing of `width` (<= 0: 1280).
 * Whiteboard and graphic IDs, 0 on failure; others 0 or an error. */
KIVO_STRATA_API KivoWhiteboardId kivo_strata_fake_whiteboard_remote_create(
    const char* room_id, const char* name, unsigned int aspect_width, unsigned int aspect_height,
    const char* content);
KIVO_STRATA_API int kivo_strata_fake_whiteboard_remote_destroy(const char* room_id,
                                                               KivoWhiteboardId whiteboard_id);
KIVO_STRATA_API KivoWhiteboardGraphicId kivo_strata_fake_whiteboard_remote_item(
    const char* room_id, KivoWhiteboardId whiteboard_id, KivoWhiteboardGraphic type,
    const KivoWhiteboardPoint* points, int count, int width, const char* text,
    const char* operator_id, const char* operator_name);
/* Moves an item the room keeps (any member's) to (x, y). */
KIVO_STRATA_API int kivo_strata_fake_whiteboard_remote_move(const char* room_id,
                                                            KivoWhiteboardId whiteboard_id,
                                                            KivoWhiteboardGraphicId graphic_id,
                                                            int x, int y, int width);
KIVO_STRATA_API int kivo_strata_fake_whiteboard_remote_delete(const char* room_id,
                                                              KivoWhiteboardId whiteboard_id,
                                                              KivoWhiteboardGraphicId graphic_id,
                                                              const char* operator_id,
                                                              const char* operator_name);
KIVO_STRATA_API int kivo_strata_fake_whiteboard_remote_clear(const char* room_id,
                                                             KivoWhiteboardId whiteboard_id,
                                                             const char* operator_id,
                                                             const char* operator_name);
KIVO_STRATA_API int kivo_strata_fake_whiteboard_remote_scroll(const char* room_id,
                                                              KivoWhiteboardId whiteboard_id,
                                                              float horizontal_percent,
                                                              float vertical_percent,
                                                              unsigned int step);
KIVO_STRATA_API int kivo_strata_fake_whiteboard_remote_content(const char* room_id,
                                                               KivoWhiteboardId whiteboard_id,
                                                               const char* content);
KIVO_STRATA_API int kivo_strata_fake_whiteboard_remote_h5_extra(const char* room_id,
                                                                KivoWhiteboardId whiteboard_id,
                                                                const char* h5_extra);
/* Z-order changes and laser pointers come only from here. */
KIVO_STRATA_API int kivo_strata_fake_whiteboard_remote_zorder(const char* room_id,
                                                              KivoWhiteboardId whiteboard_id,
                                                              KivoWhiteboardGraphicId graphic_id,
                                                              unsigned long long zorder);
KIVO_STRATA_API int kivo_strata_fake_whiteboard_remote_laser(const char* room_id,
                                                             KivoWhiteboardId whiteboard_id,
                                                             int x, int y, int width,
                                                             const char* operator_id,
                                                             const char* operator_name);
/* Whiteboards of the in-process room in creation order; returns how many
 * there are (at most `size` written). */
KIVO_STRATA_API int kivo_strata_fake_whiteboard_room_ids(const char* room_id,
                                                         KivoWhiteboardId* ids,
                                                         int size);
/* Lines the log writer kept of `level` (0: any) that contain `needle`. */
KIVO_STRATA_API int kivo_strata_fake_api_log_count(int level, const char* needle);

#ifdef __cplusplus
}
#endif

#endif /* KIVO_STRATA_FAKE_H */
