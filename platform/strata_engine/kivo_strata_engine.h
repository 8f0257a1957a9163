/*
 * libKivoStrataEngine: the audio/video engine's C interface.
 *
 * Contract for every caller:
 * - One engine per process. kivo_strata_engine_init starts it; a second init
 *   while it runs answers 0 and keeps the first application ID, signature
 *   and scenario. kivo_strata_engine_uninit_async stops it; the engine_uninit
 *   callback is the last thing it delivers.
 * - Records are little-endian with natural alignment; a text field
 *   `char x[n]` holds NUL-terminated UTF-8 (a longer text is cut at a UTF-8
 *   boundary so that the NUL fits). Flags in records are one byte, 0 or 1.
 * - Texts and arrays passed to the engine are copied before the call
 *   returns. Texts and arrays passed to a callback are valid during that call
 *   only.
 * - Callbacks run on the engine's threads, never on the caller's: events on
 *   "strata_cb" (one FIFO, in the order they happened), video frames on
 *   "strata_video", 10 ms audio blocks on "strata_audio". Every callback
 *   takes the registrant's user context as its last argument.
 * - Registrations are kept per calling shared object: each shared object (or
 *   the executable) has one slot per callback kind, and every event reaches
 *   every filled slot. Registering again from the same object replaces its
 *   slot. Registering (NULL, NULL) clears the calling object's slot only and
 *   returns once no call of the old function runs any more; called on one of
 *   the engine's threads it returns at once. The registering object is the
 *   one holding the call's return address: a registration reached through a
 *   tail call counts for the object of the caller's caller.
 * - Results: 0 is success; functions whose answer comes later return a
 *   sequence number (from 1) that the answer carries.
 */
#ifndef KIVO_STRATA_ENGINE_H
#define KIVO_STRATA_ENGINE_H

#include <stdbool.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
/* C++ has had static_assert as a keyword since C++11, while C spells it _Static_assert since C11,
   so the layout checks below compile in both languages. This branch also opens the extern "C"
   block that the last conditional of the header closes, so the two conditions must stay the same. */
#define KIVO_STRATA_STATIC_ASSERT(condition, message) static_assert(condition, message)
#else
/* The macro takes the same two arguments in both branches, so the checks below need no language
   test of their own. C11 requires the message, which is why the macro has no one-argument form. */
#define KIVO_STRATA_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

/* Keeps a function exported when the library is built with hidden default visibility; a function
   declared without it would then not be found by callers at link time. The attribute syntax is
   that of GCC and Clang. */
#define KIVO_STRATA_API __attribute__((visibility("default")))

/* Stops the build when a record's size changes, since a caller compiled against the old size would
   read and write the wrong bytes without any error. The failure text comes from the type's
   spelling, for example "kivo_user size". */
#define KIVO_STRATA_LAYOUT(type, size) \
    KIVO_STRATA_STATIC_ASSERT(sizeof(type) == (size), #type " size")
/* Checks one field's position, which catches two exchanged fields of equal size that the total
   size alone would miss. The adjacent literals join into one message, for example
   "kivo_user.user_name offset", because a static assertion takes a single string literal. */
#define KIVO_STRATA_OFFSET(type, field, offset) \
    KIVO_STRATA_STATIC_ASSERT(offsetof(type, field) == (offset), #type "." #field " offset")

/* ---- Enumerations (32-bit values) ---- */

typedef enum {
    /* These numbers are part of the binary interface: a compiled caller passes the value, not the
       name. An existing entry therefore cannot be renumbered, and a new one needs a number that is
       still free. The same holds for the enumerations that follow. */
    KIVO_SCENARIO_GENERAL = 0,
    KIVO_SCENARIO_COMMUNICATION = 1,
    KIVO_SCENARIO_LIVE = 2
} kivo_scenario;
/* English is 0, so a zeroed or unset language value selects English. */
typedef enum { KIVO_LANGUAGE_ENGLISH = 0, KIVO_LANGUAGE_CHINESE = 1 } kivo_language;
typedef enum {
    KIVO_PLATFORM_LANGUAGE_C = 0,
    KIVO_PLATFORM_LANGUAGE_OBJC = 1,
    KIVO_PLATFORM_LANGUAGE_JAVA = 2,
    KIVO_PLATFORM_LANGUAGE_CPP = 3
} kivo_platform_language;
/* START is 0 and STOP is 1, so the value cannot be tested as a "running" flag: the condition if
   (state) is true when the engine has stopped. */
typedef enum { KIVO_ENGINE_STATE_START = 0, KIVO_ENGINE_STATE_STOP = 1 } kivo_engine_state;
/* The state alone does not say whether something failed. Leaving a room during engine shutdown
   reports DISCONNECTED with error code 0, so a listener has to read the error_code of
   room_state_update together with the state. */
typedef enum {
    KIVO_ROOM_STATE_DISCONNECTED = 0,
    KIVO_ROOM_STATE_CONNECTING = 1,
    KIVO_ROOM_STATE_CONNECTED = 2
} kivo_room_state;
/* Tells whether the entries that come with an event appeared or went away. A listener has to merge
   them into the list it keeps, not replace that list with them. */
typedef enum { KIVO_UPDATE_TYPE_ADD = 0, KIVO_UPDATE_TYPE_DELETE = 1 } kivo_update_type;
/* Uses the same three steps and numbers as kivo_player_state and kivo_stream_relay_cdn_state: 0
   idle, 1 requesting, 2 running. They are still separate types, and C converts between them
   without an error, so a mix-up would go unnoticed there. */
typedef enum {
    KIVO_PUBLISHER_STATE_NO_PUBLISH = 0,
    KIVO_PUBLISHER_STATE_PUBLISH_REQUESTING = 1,
    KIVO_PUBLISHER_STATE_PUBLISHING = 2
} kivo_publisher_state;
typedef enum {
    KIVO_PLAYER_STATE_NO_PLAY = 0,
    KIVO_PLAYER_STATE_PLAY_REQUESTING = 1,
    KIVO_PLAYER_STATE_PLAYING = 2
} kivo_player_state;
/* The values form pairs, 0 and 1 for audio, 2 and 3 for video, where the even value starts a break
   and the odd one ends it. Audio and video breaks have separate events, so a listener needs one
   flag for each. */
typedef enum {
    KIVO_PLAYER_MEDIA_EVENT_AUDIO_BREAK_OCCUR = 0,
    KIVO_PLAYER_MEDIA_EVENT_AUDIO_BREAK_RESUME = 1,
    KIVO_PLAYER_MEDIA_EVENT_VIDEO_BREAK_OCCUR = 2,
    KIVO_PLAYER_MEDIA_EVENT_VIDEO_BREAK_RESUME = 3
} kivo_player_media_event;
/* Selects which outgoing stream a call is about. Publishing calls identify their stream by this
   channel after the start call has tied a stream ID to it, whereas playing calls go by the stream
   ID. */
typedef enum {
    KIVO_PUBLISH_CHANNEL_MAIN = 0,
    KIVO_PUBLISH_CHANNEL_AUX = 1,
    KIVO_PUBLISH_CHANNEL_THIRD = 2,
    KIVO_PUBLISH_CHANNEL_FOURTH = 3
} kivo_publish_channel;
/* The value 0 does mirror, namely the local preview, so a zeroed setting is not "no mirror"; that
   is 2. The numbers are not bits either: 1 covers both preview and published picture, 3 the
   published picture alone. */
typedef enum {
    KIVO_VIDEO_MIRROR_MODE_ONLY_PREVIEW_MIRROR = 0,
    KIVO_VIDEO_MIRROR_MODE_BOTH_MIRROR = 1,
    KIVO_VIDEO_MIRROR_MODE_NO_MIRROR = 2,
    KIVO_VIDEO_MIRROR_MODE_ONLY_PUBLISH_MIRROR = 3
} kivo_video_mirror_mode;
/* FIT and FILL keep the picture's proportions, the first leaving bars, the second cutting edges,
   while SCALE_TO_FILL stretches. A 1280 x 720 picture in a 720 x 720 view becomes 720 x 405 with
   FIT and covers 1280 x 720 with FILL, of which 560 columns fall outside. */
typedef enum {
    KIVO_VIEW_MODE_ASPECT_FIT = 0,
    KIVO_VIEW_MODE_ASPECT_FILL = 1,
    KIVO_VIEW_MODE_SCALE_TO_FILL = 2
} kivo_view_mode;
/* Input and output share one set of device functions, and this value picks the side. The type goes
   along with the device ID in calls and in volume events, so a listener should key its records on
   both. */
typedef enum {
    KIVO_AUDIO_DEVICE_TYPE_INPUT = 0,
    KIVO_AUDIO_DEVICE_TYPE_OUTPUT = 1,
    /* Reported for devices that are neither; callers ignore them. */
    KIVO_AUDIO_DEVICE_TYPE_OTHER = 2
} kivo_audio_device_type;
typedef enum {
    KIVO_AUDIO_ROUTE_SPEAKER = 0,
    KIVO_AUDIO_ROUTE_HEADPHONE = 1,
    KIVO_AUDIO_ROUTE_BLUETOOTH = 2,
    KIVO_AUDIO_ROUTE_RECEIVER = 3,
    KIVO_AUDIO_ROUTE_EXTERNAL_USB = 4
} kivo_audio_route;
/* The numbers jump from 1 to 9, so they cannot index a table, and a switch needs a default branch
   for values in between. */
typedef enum {
    KIVO_REMOTE_DEVICE_STATE_OPEN = 0,
    KIVO_REMOTE_DEVICE_STATE_GENERIC_ERROR = 1,
    KIVO_REMOTE_DEVICE_STATE_DISABLE = 9,
    KIVO_REMOTE_DEVICE_STATE_MUTE = 10
} kivo_remote_device_state;
/* Decides where a played stream is fetched from. It is the first field of kivo_player_config, so a
   zeroed config means DEFAULT. */
typedef enum {
    KIVO_STREAM_RESOURCE_MODE_DEFAULT = 0,
    KIVO_STREAM_RESOURCE_MODE_ONLY_CDN = 1,
    KIVO_STREAM_RESOURCE_MODE_ONLY_L3 = 2,
    KIVO_STREAM_RESOURCE_MODE_ONLY_RTC = 3
} kivo_stream_resource_mode;
/* AUTO is 0 while the value named DEFAULT is 99. A zeroed kivo_player_config therefore asks for
   AUTO; a caller that wants the default has to write 99 into video_layer itself. */
typedef enum {
    KIVO_PLAYER_VIDEO_LAYER_AUTO = 0,
    KIVO_PLAYER_VIDEO_LAYER_BASE = 1,
    KIVO_PLAYER_VIDEO_LAYER_BASE_EXTEND = 2,
    /* The callers' default for RTC and L3 plays. */
    KIVO_PLAYER_VIDEO_LAYER_DEFAULT = 99
} kivo_player_video_layer;
typedef enum {
    KIVO_VIDEO_STREAM_TYPE_DEFAULT = 0,
    KIVO_VIDEO_STREAM_TYPE_SMALL = 1,
    KIVO_VIDEO_STREAM_TYPE_BIG = 2
} kivo_video_stream_type;
/* The format decides how many planes a frame has: I420 and I422 have three, NV12 and NV21 two, and
   the 32-bit formats one. NV12 stores the interleaved chroma as U then V, NV21 as V then U, so
   confusing them swaps red and blue tints. */
typedef enum {
    KIVO_VIDEO_FRAME_FORMAT_UNKNOWN = 0,
    KIVO_VIDEO_FRAME_FORMAT_I420 = 1,
    KIVO_VIDEO_FRAME_FORMAT_NV12 = 2,
    KIVO_VIDEO_FRAME_FORMAT_NV21 = 3,
    KIVO_VIDEO_FRAME_FORMAT_BGRA32 = 4,
    KIVO_VIDEO_FRAME_FORMAT_RGBA32 = 5,
    KIVO_VIDEO_FRAME_FORMAT_ARGB32 = 6,
    KIVO_VIDEO_FRAME_FORMAT_ABGR32 = 7,
    KIVO_VIDEO_FRAME_FORMAT_I422 = 8
} kivo_video_frame_format;
/* X is 1, Y is 2 and XY is 3, which equals X | Y, so each axis can be tested by its own bit: mode
   & 1 for X and mode & 2 for Y. */
typedef enum {
    KIVO_VIDEO_FLIP_MODE_NONE = 0,
    KIVO_VIDEO_FLIP_MODE_X = 1,
    KIVO_VIDEO_FLIP_MODE_Y = 2,
    KIVO_VIDEO_FLIP_MODE_XY = 3
} kivo_video_flip_mode;
/* The choice of buffer type goes with the kind of frame function used: raw planes, encoded data,
   or the CVPixelBuffer objects of Apple's Core Video. UNKNOWN is 0, so a zeroed config names no
   usable kind and the field has to be set. */
typedef enum {
    KIVO_VIDEO_BUFFER_TYPE_UNKNOWN = 0,
    KIVO_VIDEO_BUFFER_TYPE_RAW_DATA = 1,
    KIVO_VIDEO_BUFFER_TYPE_ENCODED_DATA = 2,
    KIVO_VIDEO_BUFFER_TYPE_CV_PIXEL_BUFFER = 3
} kivo_video_buffer_type;
/* RGB is 0, so a zeroed render config asks for RGB frames. The value names a family only; the
   exact layout of a frame is in the format field of the kivo_video_frame_param that comes with it. */
typedef enum {
    KIVO_VIDEO_FRAME_FORMAT_SERIES_RGB = 0,
    KIVO_VIDEO_FRAME_FORMAT_SERIES_YUV = 1
} kivo_video_frame_format_series;
/* DEFAULT is 0, which lets a zeroed config leave the codec to the engine. Some records hold the
   codec as a plain int instead of this type; both take 4 bytes, so the layout is the same. */
typedef enum {
    KIVO_VIDEO_CODEC_ID_DEFAULT = 0,
    KIVO_VIDEO_CODEC_ID_SVC = 1,
    KIVO_VIDEO_CODEC_ID_VP8 = 2,
    KIVO_VIDEO_CODEC_ID_H265 = 3
} kivo_video_codec_id;
typedef enum {
    KIVO_AUDIO_CODEC_ID_DEFAULT = 0,
    KIVO_AUDIO_CODEC_ID_NORMAL = 1
} kivo_audio_codec_id;
/* NO_PLAY and PLAY_ENDED are different states: a player whose item has run to its end reports 3,
   not 0. Code that waits for the end has to compare with PLAY_ENDED. */
typedef enum {
    KIVO_MEDIA_PLAYER_STATE_NO_PLAY = 0,
    KIVO_MEDIA_PLAYER_STATE_PLAYING = 1,
    KIVO_MEDIA_PLAYER_STATE_PAUSING = 2,
    KIVO_MEDIA_PLAYER_STATE_PLAY_ENDED = 3
} kivo_media_player_state;
/* Begin and end of buffering come as a pair of events, so a waiting indicator is switched on by 0
   and off by 1. */
typedef enum {
    KIVO_MEDIA_PLAYER_NETWORK_EVENT_BUFFER_BEGIN = 0,
    KIVO_MEDIA_PLAYER_NETWORK_EVENT_BUFFER_ENDED = 1
} kivo_media_player_network_event;
typedef enum {
    KIVO_MEDIA_PLAYER_AUDIO_CHANNEL_LEFT = 0,
    KIVO_MEDIA_PLAYER_AUDIO_CHANNEL_RIGHT = 1,
    KIVO_MEDIA_PLAYER_AUDIO_CHANNEL_ALL = 2
} kivo_media_player_audio_channel;
typedef enum {
    KIVO_AUDIO_EFFECT_PLAY_STATE_NO_PLAY = 0,
    KIVO_AUDIO_EFFECT_PLAY_STATE_PLAYING = 1,
    KIVO_AUDIO_EFFECT_PLAY_STATE_PAUSING = 2,
    KIVO_AUDIO_EFFECT_PLAY_STATE_PLAY_ENDED = 3
} kivo_audio_effect_play_state;
/* SUCCESS is a state of its own and not an error code. The callback that carries it has a separate
   error_code, so a listener checks both before it uses the recorded file. */
typedef enum {
    KIVO_DATA_RECORD_STATE_NO_RECORD = 0,
    KIVO_DATA_RECORD_STATE_RECORDING = 1,
    KIVO_DATA_RECORD_STATE_SUCCESS = 2
} kivo_data_record_state;
/* ONLY_AUDIO is 1, ONLY_VIDEO is 2 and AUDIO_AND_VIDEO is 3, that is 1 | 2. DEFAULT is 0, so a
   zeroed record config asks for the default and not for an empty recording. */
typedef enum {
    KIVO_DATA_RECORD_TYPE_DEFAULT = 0,
    KIVO_DATA_RECORD_TYPE_ONLY_AUDIO = 1,
    KIVO_DATA_RECORD_TYPE_ONLY_VIDEO = 2,
    KIVO_DATA_RECORD_TYPE_AUDIO_AND_VIDEO = 3
} kivo_data_record_type;
/* OFFLINE is 0 and UNKNOWN is 1, so a nonzero mode does not prove that the kind of network is
   known. It only excludes the offline state. */
typedef enum {
    KIVO_NETWORK_MODE_OFFLINE = 0,
    KIVO_NETWORK_MODE_UNKNOWN = 1,
    KIVO_NETWORK_MODE_ETHERNET = 2,
    KIVO_NETWORK_MODE_WIFI = 3
} kivo_network_mode;
typedef enum {
    KIVO_NETWORK_SPEED_TEST_TYPE_UPLINK = 0,
    KIVO_NETWORK_SPEED_TEST_TYPE_DOWNLINK = 1
} kivo_network_speed_test_type;
typedef enum {
    KIVO_STREAM_RELAY_CDN_STATE_NO_RELAY = 0,
    KIVO_STREAM_RELAY_CDN_STATE_RELAY_REQUESTING = 1,
    KIVO_STREAM_RELAY_CDN_STATE_RELAYING = 2
} kivo_stream_relay_cdn_state;
/* The order runs opposite to kivo_ans_mode: here 0 is the aggressive setting and 2 the soft one.
   Passing the same number to both functions would give opposite strengths, except for 1, which is
   MEDIUM in both. */
typedef enum {
    KIVO_AEC_MODE_AGGRESSIVE = 0,
    KIVO_AEC_MODE_MEDIUM = 1,
    KIVO_AEC_MODE_SOFT = 2
} kivo_aec_mode;
/* Here a higher number means stronger suppression, from SOFT at 0 to AGGRESSIVE at 2, unlike
   kivo_aec_mode, which counts the other way. */
typedef enum {
    KIVO_ANS_MODE_SOFT = 0,
    KIVO_ANS_MODE_MEDIUM = 1,
    KIVO_ANS_MODE_AGGRESSIVE = 2
} kivo_ans_mode;
typedef enum { KIVO_VOLUME_TYPE_LOCAL = 0, KIVO_VOLUME_TYPE_REMOTE = 1 } kivo_volume_type;
/* NONE is the one preset this interface names; it is how a caller switches the preset effect off. */
typedef enum { KIVO_VOICE_CHANGER_PRESET_NONE = 0 } kivo_voice_changer_preset;
typedef enum { KIVO_REVERB_PRESET_NONE = 0 } kivo_reverb_preset;
typedef enum {
    KIVO_CAPTURE_PIPELINE_SCALE_MODE_PRE = 0,
    KIVO_CAPTURE_PIPELINE_SCALE_MODE_POST = 1
} kivo_capture_pipeline_scale_mode;
/* Three settings and not a flag: ADAPTIVE leaves the choice between mono and stereo open, so a
   caller cannot derive the channel count from the mode. The kivo_audio_frame_param of each audio
   block tells it. */
typedef enum {
    KIVO_AUDIO_CAPTURE_STEREO_MODE_NONE = 0,
    KIVO_AUDIO_CAPTURE_STEREO_MODE_ALWAYS = 1,
    KIVO_AUDIO_CAPTURE_STEREO_MODE_ADAPTIVE = 2
} kivo_audio_capture_stereo_mode;
typedef enum {
    KIVO_TRAFFIC_CONTROL_MIN_VIDEO_BITRATE_MODE_NO_VIDEO = 0,
    KIVO_TRAFFIC_CONTROL_MIN_VIDEO_BITRATE_MODE_ULTRA_LOW_FPS = 1
} kivo_traffic_control_min_video_bitrate_mode;
typedef enum {
    KIVO_TRAFFIC_CONTROL_FOCUS_ON_LOCAL_ONLY = 0,
    KIVO_TRAFFIC_CONTROL_FOCUS_ON_REMOTE = 1
} kivo_traffic_control_focus_on_mode;
/* NALU is 0, so a zeroed kivo_sei_config selects it. Both names stand for ways of wrapping SEI
   data in the video stream, so a receiver that parses the payload itself has to know which one the
   sender chose. */
typedef enum { KIVO_SEI_TYPE_NALU = 0, KIVO_SEI_TYPE_USER_UNREGISTER = 1 } kivo_sei_type;
typedef enum {
    KIVO_MIXER_INPUT_CONTENT_TYPE_AUDIO = 0,
    KIVO_MIXER_INPUT_CONTENT_TYPE_VIDEO = 1
} kivo_mixer_input_content_type;
typedef enum {
    KIVO_AUDIO_SOURCE_TYPE_DEFAULT = 0,
    KIVO_AUDIO_SOURCE_TYPE_CUSTOM = 1,
    KIVO_AUDIO_SOURCE_TYPE_MEDIA_PLAYER = 2
} kivo_audio_source_type;

/* Bits of enable_audio_data_callback's and start_audio_data_observer's mask. */
enum {
    /* Each value is a separate bit, so sources are combined with OR: captured plus player audio is
       1 | 8 = 9, and all four are 15. The enum has no name because a combination such as 9 is not
       one of its members; the functions take the mask as unsigned int. */
    KIVO_AUDIO_DATA_CALLBACK_BIT_CAPTURED = 1,
    KIVO_AUDIO_DATA_CALLBACK_BIT_PLAYBACK = 2,
    KIVO_AUDIO_DATA_CALLBACK_BIT_MIXED = 4,
    KIVO_AUDIO_DATA_CALLBACK_BIT_PLAYER = 8
};

/* C leaves the integer type behind an enum to the compiler, and an option such as -fshort-enums
   would shrink a small one to a single byte. These two checks fail in that case, before a record
   with enum fields can shift or an argument can be read at the wrong width. */
KIVO_STRATA_LAYOUT(kivo_publish_channel, 4);
KIVO_STRATA_LAYOUT(kivo_room_state, 4);

/* ---- Error codes ---- */

enum {
    /* The digits before the last three group the codes by area: 1000 for the engine itself, 1002
       for rooms, 1003 for publishing, 1004 for playing, 1006 for devices, 1008 for media players
       and 1014 for audio effects. The same values serve as return codes and as the error_code of
       callbacks. */
    KIVO_ERROR_ENGINE_NOT_STARTED = 1000001,
    KIVO_ERROR_INVALID_SIGNATURE = 1000002,
    KIVO_ERROR_INVALID_PARAMETER = 1000015,
    KIVO_ERROR_ROOM_JOIN_FAILED = 1002001, /* the media server refused or was unreachable */
    /* Distinct from 1002003, so a caller can tell a repeated login from a room call made without
       one. */
    KIVO_ERROR_ROOM_ALREADY_LOGGED_IN = 1002002,
    KIVO_ERROR_ROOM_NOT_LOGGED_IN = 1002003,
    KIVO_ERROR_ROOM_LOGIN_ELSEWHERE = 1002050, /* the same user ID joined again */
    /* The connection is being retried by the engine, so this code calls for patience and not for a
       new login. If the link stays away for the whole retry time, 1002099 follows as the final
       answer. */
    KIVO_ERROR_ROOM_TEMP_BROKEN = 1002051,     /* link lost, retrying */
    KIVO_ERROR_ROOM_KICKED_OUT = 1002055,      /* extended data {"custom_kickout_message":M} */
    /* The limit comes from room_retry_time in the engine's advanced_config. With
       "room_retry_time=60", this code arrives after 60 seconds without a link. */
    KIVO_ERROR_ROOM_RETRY_TIMEOUT = 1002099,   /* room_retry_time passed without a link */
    KIVO_ERROR_PUBLISH_NOT_IN_ROOM = 1003001,
    KIVO_ERROR_PLAY_NOT_IN_ROOM = 1004001,
    /* device_error: the chosen machine device did not open or stopped
     * delivering; a generated device of its kind took its place */
    KIVO_ERROR_DEVICE_OPEN_FAILED = 1006101,
    /* Media players and audio-effect players are numbered independently, so index 0 can exist in
       both pools. The two separate codes show which kind of index was wrong. */
    KIVO_ERROR_MEDIA_PLAYER_INVALID_INDEX = 1008002,
    KIVO_ERROR_AUDIO_EFFECT_PLAYER_INVALID_INDEX = 1014002
};

/* ---- Users, streams and messages ---- */

typedef struct kivo_user {
    /* An array of 64 bytes holds at most 63 bytes of text plus the NUL. The limit counts bytes,
       not characters: 22 three-byte characters need 66 bytes, so 21 of them remain, exactly 63
       bytes. With two-byte characters, 32 would need 64 bytes, and 31 remain, 62 bytes. */
    char user_id[64];
    char user_name[256];
} kivo_user;
/* Both fields are char arrays with alignment 1, so the size is the plain sum 64 + 256 = 320
   without padding. The record is embedded in several others, so a change here shifts their fields
   too. */
KIVO_STRATA_LAYOUT(kivo_user, 320);
KIVO_STRATA_OFFSET(kivo_user, user_name, 64);

/* Repeats the owner's full record in each entry, so a list needs no second lookup of users. An
   entry takes 320 + 256 + 1024 = 1600 bytes, and a list of ten streams 16,000, which matters to a
   listener that copies it onto a small stack. */
typedef struct kivo_stream {
    kivo_user user;
    char stream_id[256];
    char extra_info[1024];
} kivo_stream;
KIVO_STRATA_LAYOUT(kivo_stream, 1600);
KIVO_STRATA_OFFSET(kivo_stream, stream_id, 320);
KIVO_STRATA_OFFSET(kivo_stream, extra_info, 576);

typedef struct kivo_room_extra_info {
    /* A received key has room for 127 bytes and a value for 4095, each followed by its NUL. Two
       longer keys that agree in their first 127 bytes would look the same here, so keys should
       differ early. */
    char key[128];
    char value[4096];
    /* Names the member behind the change, so a listener can recognise the echo of its own update
       by comparing the user ID. */
    kivo_user update_user;
    /* The 8-byte number needs an offset that is a multiple of 8. The texts and the user take 128 +
       4096 + 320 = 4544 = 568 x 8 bytes, so it follows without padding and the record ends at
       4552. */
    unsigned long long update_time;
} kivo_room_extra_info;
KIVO_STRATA_LAYOUT(kivo_room_extra_info, 4552);
KIVO_STRATA_OFFSET(kivo_room_extra_info, value, 128);
KIVO_STRATA_OFFSET(kivo_room_extra_info, update_user, 4224);
KIVO_STRATA_OFFSET(kivo_room_extra_info, update_time, 4544);

/* One entry describes one relay target, told apart by url. A stream can have several, which is why
   the callback passes a list beside the stream ID. */
typedef struct kivo_stream_relay_cdn_info {
    char url[1024];
    kivo_stream_relay_cdn_state state;
    int update_reason;
    unsigned long long state_time;
} kivo_stream_relay_cdn_info;
KIVO_STRATA_LAYOUT(kivo_stream_relay_cdn_info, 1040);
KIVO_STRATA_OFFSET(kivo_stream_relay_cdn_info, state, 1024);
KIVO_STRATA_OFFSET(kivo_stream_relay_cdn_info, update_reason, 1028);
KIVO_STRATA_OFFSET(kivo_stream_relay_cdn_info, state_time, 1032);

/* Unlike a barrage message, whose ID is a text, a broadcast message is identified by a 64-bit
   number. Code that stores both kinds needs two key types. */
typedef struct kivo_broadcast_message_info {
    char message[1024];
    unsigned long long message_id;
    unsigned long long send_time;
    kivo_user from_user;
} kivo_broadcast_message_info;
KIVO_STRATA_LAYOUT(kivo_broadcast_message_info, 1360);
KIVO_STRATA_OFFSET(kivo_broadcast_message_info, message_id, 1024);
KIVO_STRATA_OFFSET(kivo_broadcast_message_info, send_time, 1032);
KIVO_STRATA_OFFSET(kivo_broadcast_message_info, from_user, 1040);

/* The message ID is a text of up to 63 bytes here. The two arrays take 1024 + 64 = 1088 = 136 x 8
   bytes, so send_time needs no padding before it, and the record ends at 1096 + 320 = 1416. */
typedef struct kivo_barrage_message_info {
    char message[1024];
    char message_id[64];
    unsigned long long send_time;
    kivo_user from_user;
} kivo_barrage_message_info;
KIVO_STRATA_LAYOUT(kivo_barrage_message_info, 1416);
KIVO_STRATA_OFFSET(kivo_barrage_message_info, message_id, 1024);
KIVO_STRATA_OFFSET(kivo_barrage_message_info, send_time, 1088);
KIVO_STRATA_OFFSET(kivo_barrage_message_info, from_user, 1096);

typedef struct kivo_room_config {
    int max_member_count;
    /* A one-byte flag and not bool, as in the other records, so the layout does not depend on how
       a language represents bool. */
    unsigned char is_user_status_notify;
    /* A char array has alignment 1, so the token starts directly after the flag at offset 5. It
       ends at 517, and 3 bytes of padding bring the record to 520, a multiple of the 4 bytes that
       max_member_count needs. The text can have at most 511 bytes. */
    char token[512];
} kivo_room_config;
KIVO_STRATA_LAYOUT(kivo_room_config, 520);
KIVO_STRATA_OFFSET(kivo_room_config, is_user_status_notify, 4);
KIVO_STRATA_OFFSET(kivo_room_config, token, 5);

/* ---- Devices and measurements ---- */

typedef struct kivo_device_info {
    /* The ID is what the device functions expect back; the name is for display. Two devices of the
       same model can share a name, so a selection should be stored by ID. */
    char device_id[512];
    char device_name[512];
} kivo_device_info;
KIVO_STRATA_LAYOUT(kivo_device_info, 1024);
KIVO_STRATA_OFFSET(kivo_device_info, device_name, 512);

typedef struct kivo_publish_stream_quality {
    double video_capture_fps;
    double video_encode_fps;
    double video_send_fps;
    double video_kbps;
    double audio_capture_fps;
    double audio_send_fps;
    double audio_kbps;
    /* This int at offset 56 is followed by 4 bytes of padding, because the double after it must
       start at a multiple of 8, here 64. A binding that packs the fields would read every later
       value from the wrong place. */
    int rtt;
    double packet_lost_rate;
    int level;
    /* Sits at offset 76, directly after level. Three padding bytes follow, so video_codec_id
       starts at 80; four more after that int bring total_send_bytes to 88. */
    unsigned char is_hardware_encode;
    int video_codec_id;
    /* Byte totals are doubles like the rates, which represent whole numbers exactly up to 2 to the
       power of 53. A listener should convert them to a 64-bit integer, since an int would overflow
       after about 2 GB. */
    double total_send_bytes;
    double audio_send_bytes;
    double video_send_bytes;
} kivo_publish_stream_quality;
KIVO_STRATA_LAYOUT(kivo_publish_stream_quality, 112);
KIVO_STRATA_OFFSET(kivo_publish_stream_quality, video_capture_fps, 0);
KIVO_STRATA_OFFSET(kivo_publish_stream_quality, video_encode_fps, 8);
KIVO_STRATA_OFFSET(kivo_publish_stream_quality, video_send_fps, 16);
KIVO_STRATA_OFFSET(kivo_publish_stream_quality, video_kbps, 24);
KIVO_STRATA_OFFSET(kivo_publish_stream_quality, audio_capture_fps, 32);
KIVO_STRATA_OFFSET(kivo_publish_stream_quality, audio_send_fps, 40);
KIVO_STRATA_OFFSET(kivo_publish_stream_quality, audio_kbps, 48);
KIVO_STRATA_OFFSET(kivo_publish_stream_quality, rtt, 56);
KIVO_STRATA_OFFSET(kivo_publish_stream_quality, packet_lost_rate, 64);
KIVO_STRATA_OFFSET(kivo_publish_stream_quality, level, 72);
KIVO_STRATA_OFFSET(kivo_publish_stream_quality, is_hardware_encode, 76);
KIVO_STRATA_OFFSET(kivo_publish_stream_quality, video_codec_id, 80);
KIVO_STRATA_OFFSET(kivo_publish_stream_quality, total_send_bytes, 88);
KIVO_STRATA_OFFSET(kivo_publish_stream_quality, audio_send_bytes, 96);
KIVO_STRATA_OFFSET(kivo_publish_stream_quality, video_send_bytes, 104);

/* Follows a received stream through its stages, receive, dejitter, decode and render, with one
   frame rate for each, so the first stage whose rate drops shows where frames are lost. The stages
   come separately for video and audio. */
typedef struct kivo_play_stream_quality {
    double video_recv_fps;
    double video_dejitter_fps;
    double video_decode_fps;
    double video_render_fps;
    double video_kbps;
    double video_break_rate;
    double audio_recv_fps;
    double audio_dejitter_fps;
    double audio_decode_fps;
    double audio_render_fps;
    double audio_kbps;
    double audio_break_rate;
    /* The twelve doubles before it fill 96 bytes. An int before a double costs 4 bytes of padding,
       once here (96 to 104) and once after peer_to_peer_delay (112 to 120), and the checks below
       pin both gaps. */
    int rtt;
    double packet_lost_rate;
    int peer_to_peer_delay;
    double peer_to_peer_packet_lost_rate;
    int level;
    int delay;
    int av_timestamp_diff;
    /* The flag takes the byte at 140, after three ints at 128, 132 and 136. Padding moves
       video_codec_id to 144 and the first byte total to 152, and the record ends at 176. */
    unsigned char is_hardware_decode;
    int video_codec_id;
    double total_recv_bytes;
    double audio_recv_bytes;
    double video_recv_bytes;
} kivo_play_stream_quality;
KIVO_STRATA_LAYOUT(kivo_play_stream_quality, 176);
KIVO_STRATA_OFFSET(kivo_play_stream_quality, video_recv_fps, 0);
KIVO_STRATA_OFFSET(kivo_play_stream_quality, video_dejitter_fps, 8);
KIVO_STRATA_OFFSET(kivo_play_stream_quality, video_decode_fps, 16);
KIVO_STRATA_OFFSET(kivo_play_stream_quality, video_render_fps, 24);
KIVO_STRATA_OFFSET(kivo_play_stream_quality, video_kbps, 32);
KIVO_STRATA_OFFSET(kivo_play_stream_quality, video_break_rate, 40);
KIVO_STRATA_OFFSET(kivo_play_stream_quality, audio_recv_fps, 48);
KIVO_STRATA_OFFSET(kivo_play_stream_quality, audio_dejitter_fps, 56);
KIVO_STRATA_OFFSET(kivo_play_stream_quality, audio_decode_fps, 64);
KIVO_STRATA_OFFSET(kivo_play_stream_quality, audio_render_fps, 72);
KIVO_STRATA_OFFSET(kivo_play_stream_quality, audio_kbps, 80);
KIVO_STRATA_OFFSET(kivo_play_stream_quality, audio_break_rate, 88);
KIVO_STRATA_OFFSET(kivo_play_stream_quality, rtt, 96);
KIVO_STRATA_OFFSET(kivo_play_stream_quality, packet_lost_rate, 104);
KIVO_STRATA_OFFSET(kivo_play_stream_quality, peer_to_peer_delay, 112);
KIVO_STRATA_OFFSET(kivo_play_stream_quality, peer_to_peer_packet_lost_rate, 120);
KIVO_STRATA_OFFSET(kivo_play_stream_quality, level, 128);
KIVO_STRATA_OFFSET(kivo_play_stream_quality, delay, 132);
KIVO_STRATA_OFFSET(kivo_play_stream_quality, av_timestamp_diff, 136);
KIVO_STRATA_OFFSET(kivo_play_stream_quality, is_hardware_decode, 140);
KIVO_STRATA_OFFSET(kivo_play_stream_quality, video_codec_id, 144);
KIVO_STRATA_OFFSET(kivo_play_stream_quality, total_recv_bytes, 152);
KIVO_STRATA_OFFSET(kivo_play_stream_quality, audio_recv_bytes, 160);
KIVO_STRATA_OFFSET(kivo_play_stream_quality, video_recv_bytes, 168);

typedef struct kivo_performance_status {
    double cpu_usage_app;
    double cpu_usage_system;
    double memory_usage_app;
    double memory_usage_system;
    /* The other four values are usages; this one is the amount of memory itself. It must not be
       averaged or drawn on one scale with them. */
    double memory_used_app;
} kivo_performance_status;
KIVO_STRATA_LAYOUT(kivo_performance_status, 40);
KIVO_STRATA_OFFSET(kivo_performance_status, memory_used_app, 32);

/* A float and a char array need an alignment of 4 at most, so an entry takes 256 + 4 = 260 bytes,
   and entry n of a list starts at n x 260. A binding that rounds entries up to 8 would drift from
   the second one on. */
typedef struct kivo_sound_level_info {
    char stream_id[256];
    float sound_level; /* 0 to 100 */
} kivo_sound_level_info;
KIVO_STRATA_LAYOUT(kivo_sound_level_info, 260);
KIVO_STRATA_OFFSET(kivo_sound_level_info, sound_level, 256);

typedef struct kivo_audio_spectrum_info {
    char stream_id[256];
    /* Points outside the record, so copying the record copies the address and not the values. A
       listener that keeps the spectrum has to copy spectrum_count floats during the callback,
       because the array is gone afterwards. */
    float* spectrum_list;
    unsigned int spectrum_count;
} kivo_audio_spectrum_info;
KIVO_STRATA_LAYOUT(kivo_audio_spectrum_info, 272);
KIVO_STRATA_OFFSET(kivo_audio_spectrum_info, spectrum_list, 256);
KIVO_STRATA_OFFSET(kivo_audio_spectrum_info, spectrum_count, 264);

typedef struct kivo_mixer_sound_level_info {
    /* Answers with the number the caller gave an input in kivo_mixer_input.sound_level_id, which
       spares the full stream ID in every update. Two inputs with the same number could not be told
       apart here. */
    unsigned int sound_level_id;
    float sound_level;
} kivo_mixer_sound_level_info;
KIVO_STRATA_LAYOUT(kivo_mixer_sound_level_info, 8);
KIVO_STRATA_OFFSET(kivo_mixer_sound_level_info, sound_level, 4);

typedef struct kivo_network_speed_test_quality {
    unsigned int connect_cost;
    unsigned int rtt;
    double packet_lost_rate;
} kivo_network_speed_test_quality;
KIVO_STRATA_LAYOUT(kivo_network_speed_test_quality, 16);
KIVO_STRATA_OFFSET(kivo_network_speed_test_quality, packet_lost_rate, 8);

typedef struct kivo_test_network_connectivity_result {
    unsigned int connect_cost;
} kivo_test_network_connectivity_result;
KIVO_STRATA_LAYOUT(kivo_test_network_connectivity_result, 4);

/* The four probe records look alike, but each carries its own error_code, since one kind of probe
   can fail while another succeeds. The costs and times mean something only after that code has
   been checked. */
typedef struct kivo_network_probe_http_result {
    int error_code;
    unsigned int request_cost_time;
} kivo_network_probe_http_result;
typedef struct kivo_network_probe_tcp_result {
    int error_code;
    unsigned int rtt;
    unsigned int connect_cost;
} kivo_network_probe_tcp_result;
typedef struct kivo_network_probe_udp_result {
    int error_code;
    unsigned int rtt;
} kivo_network_probe_udp_result;
typedef struct kivo_network_probe_traceroute_result {
    int error_code;
    unsigned int traceroute_cost;
} kivo_network_probe_traceroute_result;
KIVO_STRATA_LAYOUT(kivo_network_probe_http_result, 8);
KIVO_STRATA_LAYOUT(kivo_network_probe_tcp_result, 12);
KIVO_STRATA_LAYOUT(kivo_network_probe_udp_result, 8);
KIVO_STRATA_LAYOUT(kivo_network_probe_traceroute_result, 8);

/* Holds four pointers and no results of its own. The size of 32 assumes 8-byte pointers, so this
   header compiles for 64-bit targets and fails the check on 32-bit ones. */
typedef struct kivo_network_probe_result {
    kivo_network_probe_http_result* http_probe_result;
    kivo_network_probe_tcp_result* tcp_probe_result;
    kivo_network_probe_udp_result* udp_probe_result;
    kivo_network_probe_traceroute_result* traceroute_result;
} kivo_network_probe_result;
KIVO_STRATA_LAYOUT(kivo_network_probe_result, 32);
KIVO_STRATA_OFFSET(kivo_network_probe_result, tcp_probe_result, 8);
KIVO_STRATA_OFFSET(kivo_network_probe_result, udp_probe_result, 16);
KIVO_STRATA_OFFSET(kivo_network_probe_result, traceroute_result, 24);

typedef struct kivo_data_record_progress {
    unsigned long long duration;
    unsigned long long current_file_size;
} kivo_data_record_progress;
KIVO_STRATA_LAYOUT(kivo_data_record_progress, 16);
KIVO_STRATA_OFFSET(kivo_data_record_progress, current_file_size, 8);

/* Carries the encoding limits that the engine asks of an application that encodes its video
   itself; it arrives through custom_video_capture_encoded_data_traffic_control together with the
   channel it applies to. */
typedef struct kivo_traffic_control_info {
    int fps;
    int bitrate;
    int width;
    int height;
} kivo_traffic_control_info;
KIVO_STRATA_LAYOUT(kivo_traffic_control_info, 16);
KIVO_STRATA_OFFSET(kivo_traffic_control_info, height, 12);

/* ---- Configurations ---- */

typedef struct kivo_engine_config {
    char log_path[512];
    /* The path before it takes 512 bytes, a multiple of 8, so this 8-byte field follows without
       padding. The whole record is passed by value, so the caller's copy can go out of scope after
       the call. */
    unsigned long long log_size;
    /* "key=value;key=value": av_retry_time and room_retry_time in seconds;
     * media_ca_file, a PEM file of the only authorities media URLs may chain to. */
    char advanced_config[512];
} kivo_engine_config;
KIVO_STRATA_LAYOUT(kivo_engine_config, 1032);
KIVO_STRATA_OFFSET(kivo_engine_config, log_size, 512);
KIVO_STRATA_OFFSET(kivo_engine_config, advanced_config, 520);

/* Capture and encode sizes are separate, so a 1280 x 720 capture can be sent as 640 x 360. Seven
   ints of 4 bytes give 28 bytes without padding. */
typedef struct kivo_video_config {
    int capture_width;
    int capture_height;
    int encode_width;
    int encode_height;
    int fps;
    int bitrate; /* kbps */
    /* An int and not the enum kivo_video_codec_id, although the encoded-frame record uses that
       enum. Both take 4 bytes, and no compiler checks the value here. */
    int codec_id;
} kivo_video_config;
KIVO_STRATA_LAYOUT(kivo_video_config, 28);
KIVO_STRATA_OFFSET(kivo_video_config, fps, 16);
KIVO_STRATA_OFFSET(kivo_video_config, codec_id, 24);

typedef struct kivo_audio_config {
    int bitrate; /* kbps */
    int channel;
    int codec_id;
} kivo_audio_config;
KIVO_STRATA_LAYOUT(kivo_audio_config, 12);
KIVO_STRATA_OFFSET(kivo_audio_config, codec_id, 8);

typedef struct kivo_cdn_config {
    char url[1024];
    char auth_param[512];
} kivo_cdn_config;
KIVO_STRATA_LAYOUT(kivo_cdn_config, 1536);
KIVO_STRATA_OFFSET(kivo_cdn_config, auth_param, 1024);

/* The rectangle is given by its edges, not by a width and height: left 10, top 10, right 110 and
   bottom 60 describe an area of 100 x 50. Moving it means changing all four values. */
typedef struct kivo_watermark {
    char image_url[512];
    int left;
    int top;
    int right;
    int bottom;
} kivo_watermark;
KIVO_STRATA_LAYOUT(kivo_watermark, 528);
KIVO_STRATA_OFFSET(kivo_watermark, left, 512);
KIVO_STRATA_OFFSET(kivo_watermark, top, 516);
KIVO_STRATA_OFFSET(kivo_watermark, right, 520);
KIVO_STRATA_OFFSET(kivo_watermark, bottom, 524);

typedef struct kivo_sei_config {
    kivo_sei_type type;
} kivo_sei_config;
KIVO_STRATA_LAYOUT(kivo_sei_config, 4);

typedef struct kivo_canvas {
    /* An opaque pointer that this interface does not interpret; its meaning depends on who draws.
       On 64-bit targets it takes 8 bytes, and the two 4-byte fields after it complete 16. */
    void* view;
    kivo_view_mode view_mode;
    int background_color;
} kivo_canvas;
KIVO_STRATA_LAYOUT(kivo_canvas, 16);
KIVO_STRATA_OFFSET(kivo_canvas, view_mode, 8);
KIVO_STRATA_OFFSET(kivo_canvas, background_color, 12);

/* The three values together describe one block. At 48000 samples per second, 480 samples make 10
   ms, and at 16000 per second 160 samples do. */
typedef struct kivo_custom_audio_process_config {
    int sample_rate;
    int channel;
    int samples;
} kivo_custom_audio_process_config;
KIVO_STRATA_LAYOUT(kivo_custom_audio_process_config, 12);
KIVO_STRATA_OFFSET(kivo_custom_audio_process_config, samples, 8);

/* The path and the type come back with each recording event as a copy of this record, so a
   listener can tell which file an event is about without a table of its own. */
typedef struct kivo_data_record_config {
    char file_path[1024];
    kivo_data_record_type record_type;
} kivo_data_record_config;
KIVO_STRATA_LAYOUT(kivo_data_record_config, 1028);
KIVO_STRATA_OFFSET(kivo_data_record_config, record_type, 1024);

typedef struct kivo_mixer_input {
    char stream_id[256];
    kivo_mixer_input_content_type content_type;
    /* The four edges follow the same scheme as kivo_watermark. The picture they refer to is the
       mixed output, whose size is the width and height of kivo_mixer_video_config. */
    int left;
    int top;
    int right;
    int bottom;
    /* Chosen by the caller and returned in kivo_mixer_sound_level_info. Inputs of one task need
       different numbers if their levels are to be told apart. */
    unsigned int sound_level_id;
    /* The single byte at 280 leaves 3 bytes of padding, so an entry is 284 bytes long. Entries of
       the input list lie 284 bytes apart, not 281. */
    unsigned char is_audio_focus;
} kivo_mixer_input;
KIVO_STRATA_LAYOUT(kivo_mixer_input, 284);
KIVO_STRATA_OFFSET(kivo_mixer_input, top, 264);
KIVO_STRATA_OFFSET(kivo_mixer_input, right, 268);
KIVO_STRATA_OFFSET(kivo_mixer_input, content_type, 256);
KIVO_STRATA_OFFSET(kivo_mixer_input, left, 260);
KIVO_STRATA_OFFSET(kivo_mixer_input, bottom, 272);
KIVO_STRATA_OFFSET(kivo_mixer_input, sound_level_id, 276);
KIVO_STRATA_OFFSET(kivo_mixer_input, is_audio_focus, 280);

typedef struct kivo_mixer_output {
    char target[1024];
} kivo_mixer_output;
KIVO_STRATA_LAYOUT(kivo_mixer_output, 1024);

typedef struct kivo_mixer_audio_config {
    int bitrate;
    int channel;
    int codec_id;
    int mix_mode;
} kivo_mixer_audio_config;
KIVO_STRATA_LAYOUT(kivo_mixer_audio_config, 16);
KIVO_STRATA_OFFSET(kivo_mixer_audio_config, mix_mode, 12);

typedef struct kivo_mixer_video_config {
    int width;
    int height;
    int fps;
    int bitrate;
} kivo_mixer_video_config;
KIVO_STRATA_LAYOUT(kivo_mixer_video_config, 16);
KIVO_STRATA_OFFSET(kivo_mixer_video_config, bitrate, 12);

typedef struct kivo_mixer_task {
    char task_id[256];
    /* The lists are separate arrays with their counts beside them. A count larger than the array
       makes the engine read past its end, so both fields have to change together. */
    kivo_mixer_input* input_list;
    int input_list_count;
    kivo_mixer_output* output_list;
    /* The int ends at 284, and the two embedded configs continue there without a gap, because they
       consist of 4-byte fields: 284 + 16 = 300 and 300 + 16 = 316. */
    int output_list_count;
    kivo_mixer_video_config video_config;
    kivo_mixer_audio_config audio_config;
    /* A pointer needs a multiple of 8, so 4 bytes of padding move it from 316 to 320. It refers to
       a record that the caller owns and that must exist until the call has returned. */
    kivo_watermark* watermark;
    char background_image_url[1024];
    unsigned char enable_sound_level;
    /* Starts at the odd offset 1353, directly after the flag, and ends at 1865. Seven bytes of
       padding follow, because the pointers inside give the whole record an alignment of 8: 234 x 8
       = 1872. */
    char advanced_config[512];
} kivo_mixer_task;
KIVO_STRATA_LAYOUT(kivo_mixer_task, 1872);
KIVO_STRATA_OFFSET(kivo_mixer_task, task_id, 0);
KIVO_STRATA_OFFSET(kivo_mixer_task, input_list, 256);
KIVO_STRATA_OFFSET(kivo_mixer_task, input_list_count, 264);
KIVO_STRATA_OFFSET(kivo_mixer_task, output_list, 272);
KIVO_STRATA_OFFSET(kivo_mixer_task, output_list_count, 280);
KIVO_STRATA_OFFSET(kivo_mixer_task, video_config, 284);
KIVO_STRATA_OFFSET(kivo_mixer_task, audio_config, 300);
KIVO_STRATA_OFFSET(kivo_mixer_task, watermark, 320);
KIVO_STRATA_OFFSET(kivo_mixer_task, background_image_url, 328);
KIVO_STRATA_OFFSET(kivo_mixer_task, enable_sound_level, 1352);
KIVO_STRATA_OFFSET(kivo_mixer_task, advanced_config, 1353);

/* Four bytes of padding follow each of the two enums: the first gap aligns the pointer to 8, the
   second fills the record to 24, so that entries of an array would keep the pointer aligned. */
typedef struct kivo_player_config {
    kivo_stream_resource_mode resource_mode;
    kivo_cdn_config* cdn_config;
    kivo_player_video_layer video_layer;
} kivo_player_config;
KIVO_STRATA_LAYOUT(kivo_player_config, 24);
KIVO_STRATA_OFFSET(kivo_player_config, cdn_config, 8);
KIVO_STRATA_OFFSET(kivo_player_config, video_layer, 16);

/* Buffer type and format family are chosen independently. Together they decide in which form
   frames reach the custom_video_render callbacks, so the listener and this config have to be
   changed together. */
typedef struct kivo_custom_video_render_config {
    kivo_video_buffer_type buffer_type;
    kivo_video_frame_format_series frame_format_series;
    unsigned char enable_engine_render;
} kivo_custom_video_render_config;
KIVO_STRATA_LAYOUT(kivo_custom_video_render_config, 12);

typedef struct kivo_custom_video_capture_config {
    kivo_video_buffer_type buffer_type;
} kivo_custom_video_capture_config;
KIVO_STRATA_LAYOUT(kivo_custom_video_capture_config, 4);

typedef struct kivo_custom_video_process_config {
    kivo_video_buffer_type buffer_type;
} kivo_custom_video_process_config;
KIVO_STRATA_LAYOUT(kivo_custom_video_process_config, 4);

typedef struct kivo_custom_audio_config {
    kivo_audio_source_type source_type;
} kivo_custom_audio_config;
KIVO_STRATA_LAYOUT(kivo_custom_audio_config, 4);

typedef struct kivo_reverb_echo_param {
    float in_gain;
    float out_gain;
    /* Says how many leading entries of delay and decay count, so it has to lie between 0 and 7,
       the length of both arrays. With 3, the entries 0 to 2 of each array belong together in
       pairs. */
    int num_delays;
    /* Starts at 12 after three 4-byte fields. Seven ints take 28 bytes, so decay starts at 40, and
       the record ends at 68. */
    int delay[7];
    float decay[7];
} kivo_reverb_echo_param;
KIVO_STRATA_LAYOUT(kivo_reverb_echo_param, 68);
KIVO_STRATA_OFFSET(kivo_reverb_echo_param, delay, 12);
KIVO_STRATA_OFFSET(kivo_reverb_echo_param, decay, 40);

typedef struct kivo_reverb_advanced_param {
    float room_size;
    float reverberance;
    float damping;
    /* One byte among floats: it sits at 12, and the next float has to start at a multiple of 4, so
       3 bytes of padding move wet_gain to 16. The check on both offsets catches a binding that
       packs the fields. */
    unsigned char wet_only;
    float wet_gain;
    float dry_gain;
    float tone_low;
    float tone_high;
    float pre_delay;
    float stereo_width;
} kivo_reverb_advanced_param;
KIVO_STRATA_LAYOUT(kivo_reverb_advanced_param, 40);
KIVO_STRATA_OFFSET(kivo_reverb_advanced_param, wet_only, 12);
KIVO_STRATA_OFFSET(kivo_reverb_advanced_param, wet_gain, 16);

/* The short form of the reverb settings. It shares its first three fields with
   kivo_reverb_advanced_param, but dry_wet_ratio stands where that record has the wet_only flag, so
   neither can be cast to the other. */
typedef struct kivo_reverb_param {
    float room_size;
    float reverberance;
    float damping;
    float dry_wet_ratio;
} kivo_reverb_param;
KIVO_STRATA_LAYOUT(kivo_reverb_param, 16);

typedef struct kivo_accurate_seek_config {
    unsigned long long time_out; /* ms */
} kivo_accurate_seek_config;
KIVO_STRATA_LAYOUT(kivo_accurate_seek_config, 8);

/* An int and a flag take 5 bytes, and padding brings the record to 8. The count comes before the
   flag, so a positional initializer reads {count, flag}. */
typedef struct kivo_audio_effect_play_config {
    int play_count;
    unsigned char is_publish_out;
} kivo_audio_effect_play_config;
KIVO_STRATA_LAYOUT(kivo_audio_effect_play_config, 8);

/* Used as an output: the caller provides the record, and
   kivo_strata_media_player_get_network_resource_cache fills it. The same pair, time and size, is
   set as a limit by the matching max_cache function. */
typedef struct kivo_network_resource_cache {
    unsigned int time;
    unsigned int size;
} kivo_network_resource_cache;
KIVO_STRATA_LAYOUT(kivo_network_resource_cache, 8);

/* With a single char-sized field the record has size 1 and alignment 1. It is passed by value, so
   further options could be added to it only together with a new build of its callers. */
typedef struct kivo_network_probe_config {
    unsigned char enable_traceroute;
} kivo_network_probe_config;
KIVO_STRATA_LAYOUT(kivo_network_probe_config, 1);

typedef struct kivo_network_speed_test_config {
    /* Each flag is followed by 3 bytes of padding, so the bitrates lie at 4 and 12 and the record
       takes 16 bytes. Each bitrate belongs to the flag before it and has no purpose when that
       direction is not tested. */
    unsigned char test_uplink;
    unsigned int expected_uplink_bitrate;
    unsigned char test_downlink;
    unsigned int expected_downlink_bitrate;
} kivo_network_speed_test_config;
KIVO_STRATA_LAYOUT(kivo_network_speed_test_config, 16);

/* ---- Frames and audio ---- */

typedef struct kivo_video_frame_param {
    kivo_video_frame_format format;
    /* Bytes per row for each plane, which can exceed the visible width when rows are padded. For
       BGRA32 at 640 x 480 a row needs at least 4 x 640 = 2560 bytes, and the whole frame 2560 x
       480 = 1,228,800. Code that walks a frame has to step by stride, not by width. */
    int strides[4];
    int width;
    int height;
    /* Carried beside the size, so the picture data itself is not turned. A consumer that ignores
       it can show frames lying on their side. */
    int rotation;
} kivo_video_frame_param;
KIVO_STRATA_LAYOUT(kivo_video_frame_param, 32);
KIVO_STRATA_OFFSET(kivo_video_frame_param, strides, 4);
KIVO_STRATA_OFFSET(kivo_video_frame_param, width, 20);
KIVO_STRATA_OFFSET(kivo_video_frame_param, height, 24);
KIVO_STRATA_OFFSET(kivo_video_frame_param, rotation, 28);

/* Describes compressed data, so it has a codec and a key-frame flag where the raw record has a
   format and strides. A decoder can start at a key frame only, which is why the flag travels with
   each frame. */
typedef struct kivo_video_encoded_frame_param {
    kivo_video_codec_id codec_id;
    unsigned char is_key_frame;
    int width;
    int height;
    int rotation;
    /* An address stored as a 64-bit integer and not as a pointer, with its length in the next
       field. It has to be converted before use, and a copy of the record does not copy the bytes
       it refers to. Four bytes of padding after rotation bring it to offset 24. */
    unsigned long long sei_data_address;
    unsigned int sei_data_length;
} kivo_video_encoded_frame_param;
KIVO_STRATA_LAYOUT(kivo_video_encoded_frame_param, 40);
KIVO_STRATA_OFFSET(kivo_video_encoded_frame_param, is_key_frame, 4);
KIVO_STRATA_OFFSET(kivo_video_encoded_frame_param, width, 8);
KIVO_STRATA_OFFSET(kivo_video_encoded_frame_param, height, 12);
KIVO_STRATA_OFFSET(kivo_video_encoded_frame_param, rotation, 16);
KIVO_STRATA_OFFSET(kivo_video_encoded_frame_param, sei_data_address, 24);
KIVO_STRATA_OFFSET(kivo_video_encoded_frame_param, sei_data_length, 32);

typedef struct kivo_audio_frame_param {
    /* Together with channel it determines the byte count of a 10 ms block of 16-bit samples: 48000
       / 100 = 480 samples, so 960 bytes in mono and 1920 in stereo. At 16000 in mono it is 160
       samples, or 320 bytes. */
    int sample_rate; /* 0: the engine's 48000 */
    int channel;     /* 1 or 2; 0: mono */
} kivo_audio_frame_param;
KIVO_STRATA_LAYOUT(kivo_audio_frame_param, 8);
KIVO_STRATA_OFFSET(kivo_audio_frame_param, channel, 4);

/* Two buffers with a length each, audio and SEI data, share this record. The record does not own
   either of them, so nothing is released when it goes out of scope. */
typedef struct kivo_audio_mixing_data {
    unsigned char* audio_data;
    unsigned int audio_data_length;
    /* This embedded record needs an alignment of 4 only, so it follows the length directly at 12
       and ends at 20. Four bytes of padding then bring sei_data to 24. */
    kivo_audio_frame_param param;
    unsigned char* sei_data;
    unsigned int sei_data_length;
} kivo_audio_mixing_data;
KIVO_STRATA_LAYOUT(kivo_audio_mixing_data, 40);
KIVO_STRATA_OFFSET(kivo_audio_mixing_data, audio_data_length, 8);
KIVO_STRATA_OFFSET(kivo_audio_mixing_data, param, 12);
KIVO_STRATA_OFFSET(kivo_audio_mixing_data, sei_data, 24);
KIVO_STRATA_OFFSET(kivo_audio_mixing_data, sei_data_length, 32);

/* ---- Callback types (user context last) ---- */

typedef void (*kivo_debug_error_callback)(int error_code,
                                          const char* func_name,
                                          const char* info,
                                          void* user_context);
/* Has the same signature as kivo_debug_error_callback, so the compiler does not notice a function
   registered for the wrong one of the two. */
typedef void (*kivo_api_called_result_callback)(int error_code,
                                                const char* func_name,
                                                const char* info,
                                                void* user_context);
typedef void (*kivo_engine_state_update_callback)(kivo_engine_state state, void* user_context);
/* The point after which the registrant can release what its callbacks use, because no callback
   follows this one. Releasing it when kivo_strata_engine_uninit_async returns would be too early,
   since that call does not wait for the end. */
typedef void (*kivo_engine_uninit_callback)(void* user_context);
/* The sequence number comes first and the error code second, while the mixer callbacks have them
   the other way round. Both are int, so a handler with exchanged names compiles and misreads the
   result. */
typedef void (*kivo_upload_log_result_callback)(int seq, int error_code, void* user_context);

/* extended_data is a JSON text for some codes. For 1002055 it has the form
   {"custom_kickout_message":M}, where M is the message to show to the user. */
typedef void (*kivo_room_state_update_callback)(const char* room_id,
                                                kivo_room_state state,
                                                int error_code,
                                                const char* extended_data,
                                                void* user_context);
/* The pointer refers to user_count records of 320 bytes that lie next to each other. A listener
   that passes the list to another thread has to copy the records first. */
typedef void (*kivo_room_user_update_callback)(const char* room_id,
                                               kivo_update_type update_type,
                                               const kivo_user* user_list,
                                               unsigned int user_count,
                                               void* user_context);
typedef void (*kivo_room_online_user_count_update_callback)(const char* room_id,
                                                            int count,
                                                            void* user_context);
/* One event can report several streams, and update_type applies to the whole list. An added stream
   is not played by this event; that takes a call with its stream_id. */
typedef void (*kivo_room_stream_update_callback)(const char* room_id,
                                                 kivo_update_type update_type,
                                                 const kivo_stream* stream_list,
                                                 unsigned int stream_count,
                                                 const char* extended_data,
                                                 void* user_context);
/* Has no update type, since it concerns streams already known to the room. The entries carry the
   new extra_info, and the stream_id is the key for finding the stored one. */
typedef void (*kivo_room_stream_extra_info_update_callback)(const char* room_id,
                                                            const kivo_stream* stream_list,
                                                            unsigned int stream_count,
                                                            void* user_context);
typedef void (*kivo_room_extra_info_update_callback)(
    const char* room_id,
    const kivo_room_extra_info* room_extra_info_list,
    unsigned int room_extra_info_count,
    void* user_context);
/* Names room and key in addition to seq, so a listener can assign the result even without having
   stored the sequence number. Note the order: error_code comes first and seq last before the
   context. */
typedef void (*kivo_room_set_room_extra_info_result_callback)(int error_code,
                                                              const char* room_id,
                                                              const char* key,
                                                              int seq,
                                                              void* user_context);

typedef void (*kivo_publisher_state_update_callback)(const char* stream_id,
                                                     kivo_publisher_state state,
                                                     int error_code,
                                                     const char* extended_data,
                                                     void* user_context);
/* The 112-byte record comes by value, so a listener can keep it without a copy of its own. The
   stream_id beside it is a pointer and has to be copied. */
typedef void (*kivo_publisher_quality_update_callback)(const char* stream_id,
                                                       kivo_publish_stream_quality quality,
                                                       void* user_context);
typedef void (*kivo_publisher_captured_audio_first_frame_callback)(void* user_context);
typedef void (*kivo_publisher_captured_video_first_frame_callback)(kivo_publish_channel channel,
                                                                   void* user_context);
typedef void (*kivo_publisher_render_video_first_frame_callback)(kivo_publish_channel channel,
                                                                 void* user_context);
/* Carries the channel last, after width and height, while the player counterpart starts with the
   stream ID. Width and height can change during publishing, so a view sized once at the start is
   not enough. */
typedef void (*kivo_publisher_video_size_changed_callback)(int width,
                                                           int height,
                                                           kivo_publish_channel channel,
                                                           void* user_context);
/* Here the error code comes before seq. The sequence number is the one returned by the call that
   added or removed the target, which matters when several changes to one stream are under way. */
typedef void (*kivo_publisher_update_cdn_url_result_callback)(const char* stream_id,
                                                              int error_code,
                                                              int seq,
                                                              void* user_context);
typedef void (*kivo_publisher_relay_cdn_state_update_callback)(
    const char* stream_id,
    const kivo_stream_relay_cdn_info* info_list,
    unsigned int info_count,
    void* user_context);
typedef void (*kivo_publisher_update_stream_extra_info_result_callback)(int error_code,
                                                                        int seq,
                                                                        void* user_context);
/* There is no sequence number, only the channel. Two snapshots requested on one channel cannot be
   told apart here, so a caller that needs to do so has to wait for the first result. The image is
   an opaque pointer whose use depends on the error code. */
typedef void (*kivo_publisher_take_snapshot_result_callback)(int error_code,
                                                             kivo_publish_channel channel,
                                                             void* image,
                                                             void* user_context);

typedef void (*kivo_player_state_update_callback)(const char* stream_id,
                                                  kivo_player_state state,
                                                  int error_code,
                                                  const char* extended_data,
                                                  void* user_context);
/* Passes 176 bytes by value on each update. As with the publishing side, the numbers outlive the
   call and the stream ID does not. */
typedef void (*kivo_player_quality_update_callback)(const char* stream_id,
                                                    kivo_play_stream_quality quality,
                                                    void* user_context);
typedef void (*kivo_player_media_event_callback)(const char* stream_id,
                                                 kivo_player_media_event media_event,
                                                 void* user_context);
/* First received and first rendered are different moments: data can arrive before a picture is
   shown. Code that removes a placeholder image should wait for the render event and not for this
   group of receive events. */
typedef void (*kivo_player_recv_audio_first_frame_callback)(const char* stream_id,
                                                            void* user_context);
typedef void (*kivo_player_recv_video_first_frame_callback)(const char* stream_id,
                                                            void* user_context);
typedef void (*kivo_player_render_video_first_frame_callback)(const char* stream_id,
                                                              void* user_context);
typedef void (*kivo_player_video_size_changed_callback)(const char* stream_id,
                                                        int width,
                                                        int height,
                                                        void* user_context);
/* The data is binary with an explicit length, not a text; it can contain zero bytes and need not
   end with one. String functions would cut it short or read past its end. */
typedef void (*kivo_player_recv_sei_callback)(const char* stream_id,
                                              const unsigned char* data,
                                              unsigned int data_length,
                                              void* user_context);
typedef void (*kivo_player_take_snapshot_result_callback)(int error_code,
                                                          const char* stream_id,
                                                          void* image,
                                                          void* user_context);

typedef void (*kivo_audio_route_change_callback)(kivo_audio_route route, void* user_context);
/* The device record comes by value, 1024 bytes, so the listener can keep it. For a removed device
   this copy is the place to read its name, since the device may be absent from a list fetched
   afterwards. */
typedef void (*kivo_audio_device_state_changed_callback)(kivo_update_type update_type,
                                                         kivo_audio_device_type device_type,
                                                         kivo_device_info device_info,
                                                         void* user_context);
/* The device type is part of the key, because the function that starts the monitor takes it
   together with the ID. */
typedef void (*kivo_audio_device_volume_changed_callback)(kivo_audio_device_type device_type,
                                                          const char* device_id,
                                                          int volume,
                                                          void* user_context);
typedef void (*kivo_video_device_state_changed_callback)(kivo_update_type update_type,
                                                         kivo_device_info device_info,
                                                         void* user_context);
/* Reports a device by name and not by ID. With 1006101 the engine has already switched to a
   generated device, so the stream goes on while its content is no longer that of the chosen
   device. */
typedef void (*kivo_device_error_callback)(int error_code,
                                           const char* device_name,
                                           void* user_context);
typedef void (*kivo_remote_camera_state_update_callback)(const char* stream_id,
                                                         kivo_remote_device_state state,
                                                         void* user_context);
typedef void (*kivo_remote_mic_state_update_callback)(const char* stream_id,
                                                      kivo_remote_device_state state,
                                                      void* user_context);
/* Passes one record, not a list, and so has no count. Its remote counterpart passes a list;
   indexing this pointer beyond 0 would read foreign memory. */
typedef void (*kivo_captured_sound_level_update_callback)(
    const kivo_sound_level_info* sound_level_info,
    void* user_context);
typedef void (*kivo_remote_sound_level_update_callback)(
    const kivo_sound_level_info* sound_level_info_list,
    unsigned int info_count,
    void* user_context);
typedef void (*kivo_captured_audio_spectrum_update_callback)(
    const kivo_audio_spectrum_info* audio_spectrum_info,
    void* user_context);
/* Two levels of borrowed memory: the list, and the spectrum_list of each entry. Copying the
   entries alone leaves their pointers aimed at arrays that end with the callback. */
typedef void (*kivo_remote_audio_spectrum_update_callback)(
    const kivo_audio_spectrum_info* audio_spectrum_info_list,
    unsigned int info_count,
    void* user_context);

/* The message ID is a number here and a text in the barrage counterpart. The room ID and seq
   together assign the result to the call that sent the message. */
typedef void (*kivo_im_send_broadcast_message_result_callback)(const char* room_id,
                                                               unsigned long long message_id,
                                                               int error_code,
                                                               int seq,
                                                               void* user_context);
typedef void (*kivo_im_recv_broadcast_message_callback)(
    const char* room_id,
    const kivo_broadcast_message_info* message_info_list,
    unsigned int message_count,
    void* user_context);
typedef void (*kivo_im_send_barrage_message_result_callback)(const char* room_id,
                                                             const char* message_id,
                                                             int error_code,
                                                             int seq,
                                                             void* user_context);
typedef void (*kivo_im_recv_barrage_message_callback)(
    const char* room_id,
    const kivo_barrage_message_info* message_info_list,
    unsigned int message_count,
    void* user_context);
typedef void (*kivo_im_send_custom_command_result_callback)(const char* room_id,
                                                            int error_code,
                                                            int seq,
                                                            void* user_context);
/* The sender comes by value and the command as a borrowed text. A listener that answers later can
   keep from_user as it is but has to copy room_id and command. */
typedef void (*kivo_im_recv_custom_command_callback)(const char* room_id,
                                                     kivo_user from_user,
                                                     const char* command,
                                                     void* user_context);

/* The error code comes first and seq second. extended_data is valid during the call only. */
typedef void (*kivo_mixer_start_result_callback)(int error_code,
                                                 int seq,
                                                 const char* extended_data,
                                                 void* user_context);
typedef void (*kivo_mixer_stop_result_callback)(int error_code, int seq, void* user_context);
typedef void (*kivo_mixer_sound_level_update_callback)(
    const kivo_mixer_sound_level_info* sound_levels,
    unsigned int info_count,
    void* user_context);
typedef void (*kivo_auto_mixer_sound_level_update_callback)(
    const kivo_sound_level_info* sound_levels,
    unsigned int info_count,
    void* user_context);
/* Keyed by the task ID and not by a stream ID. It uses the same record as the relay of a single
   stream, so one routine can handle the entries of both. */
typedef void (*kivo_mixer_relay_cdn_state_update_callback)(
    const char* task_id,
    const kivo_stream_relay_cdn_info* info_list,
    unsigned int info_count,
    void* user_context);
/* The alias exists because the registration macro builds the type name from the callback's kind:
   auto_mixer_start_result needs a type of exactly this name. The signature is shared, so one
   function can serve both registrations, but then cannot see from its arguments which kind called
   it. */
typedef kivo_mixer_start_result_callback kivo_auto_mixer_start_result_callback;
typedef kivo_mixer_stop_result_callback kivo_auto_mixer_stop_result_callback;

/* The player's index comes after the error code, and several players report through this one
   callback. The listener has to sort by index, since the registration applies to all players
   together. */
typedef void (*kivo_media_player_state_update_callback)(kivo_media_player_state state,
                                                        int error_code,
                                                        int index,
                                                        void* user_context);
typedef void (*kivo_media_player_network_event_callback)(kivo_media_player_network_event event,
                                                         int index,
                                                         void* user_context);
typedef void (*kivo_media_player_playing_progress_callback)(unsigned long long millisecond,
                                                            int index,
                                                            void* user_context);
/* Carries the player's index after the data, where the stream version starts with a stream ID. The
   payload is binary and counted by data_length in both. */
typedef void (*kivo_media_player_recv_sei_callback)(const unsigned char* data,
                                                    unsigned int data_length,
                                                    int index,
                                                    void* user_context);
/* Three ints in a row: seq, error_code, index. The load callback below has only error_code and
   index, so a handler copied from one to the other has to be adapted in order as well as in
   number. */
typedef void (*kivo_media_player_seek_to_callback)(int seq,
                                                   int error_code,
                                                   int index,
                                                   void* user_context);
/* Has no sequence number; the index is the only link to the load call. That call returns the
   result too, so a caller should act on one of the two, or it will start the player twice. */
typedef void (*kivo_media_player_load_resource_callback)(int error_code,
                                                         int index,
                                                         void* user_context);
typedef void (*kivo_media_player_audio_frame_callback)(const unsigned char* data,
                                                       unsigned int data_length,
                                                       kivo_audio_frame_param param,
                                                       int index,
                                                       void* user_context);
/* data and data_length are arrays with an entry for each plane of the format in param. A BGRA32
   frame uses entry 0 only, an I420 frame the entries 0 to 2. */
typedef void (*kivo_media_player_video_frame_callback)(const unsigned char** data,
                                                       unsigned int* data_length,
                                                       kivo_video_frame_param param,
                                                       int index,
                                                       void* user_context);
typedef void (*kivo_media_player_take_snapshot_result_callback)(int error_code,
                                                                void* image,
                                                                int index,
                                                                void* user_context);
/* Identifies the sound by two numbers: index selects the player and audio_effect_id the sound
   within it. The same effect ID in another player is a different sound. */
typedef void (*kivo_audio_effect_play_state_update_callback)(unsigned int audio_effect_id,
                                                             kivo_audio_effect_play_state state,
                                                             int error_code,
                                                             int index,
                                                             void* user_context);
typedef void (*kivo_audio_effect_player_load_resource_callback)(int seq,
                                                                int error_code,
                                                                int index,
                                                                void* user_context);
typedef void (*kivo_audio_effect_player_seek_to_callback)(int seq,
                                                          int error_code,
                                                          int index,
                                                          void* user_context);

/* The plane pointers are not const, unlike those of the processing callback, so the type does not
   keep a renderer from writing into the frame. flip_mode tells how the picture is to be turned
   over for display, since the pixels come without it applied. */
typedef void (*kivo_custom_video_render_captured_frame_data_callback)(
    unsigned char** data,
    unsigned int* data_length,
    kivo_video_frame_param param,
    kivo_video_flip_mode flip_mode,
    kivo_publish_channel channel,
    void* user_context);
typedef void (*kivo_custom_video_render_remote_frame_data_callback)(unsigned char** data,
                                                                    unsigned int* data_length,
                                                                    kivo_video_frame_param param,
                                                                    const char* stream_id,
                                                                    void* user_context);
/* A compressed frame is one block, so data is a single pointer with a single length and no plane
   arrays. The stream properties needed for decoding come in param. */
typedef void (*kivo_custom_video_render_captured_frame_encoded_data_callback)(
    const unsigned char* data,
    unsigned int data_length,
    kivo_video_encoded_frame_param param,
    unsigned long long reference_time_millisecond,
    kivo_publish_channel channel,
    void* user_context);
typedef void (*kivo_custom_video_render_remote_frame_encoded_data_callback)(
    const unsigned char* data,
    unsigned int data_length,
    kivo_video_encoded_frame_param param,
    unsigned long long reference_time_millisecond,
    const char* stream_id,
    void* user_context);
/* Frames taken here go back through kivo_strata_send_custom_video_processed_raw_data with the same
   shape of arguments. reference_time_millisecond and channel should be returned unchanged, so that
   the processed frame keeps its place in the right stream. */
typedef void (*kivo_custom_video_process_captured_unprocessed_raw_data_callback)(
    const unsigned char** data,
    unsigned int* data_length,
    kivo_video_frame_param param,
    unsigned long long reference_time_millisecond,
    kivo_publish_channel channel,
    void* user_context);
/* The buffer is a CVPixelBuffer passed as void*, so this header needs no Core Video include.
   Reference counting applies as usual there: a listener that uses the buffer after the call has to
   retain it. */
typedef void (*kivo_custom_video_process_captured_unprocessed_cvpixelbuffer_callback)(
    void* buffer,
    unsigned long long reference_time_millisecond,
    kivo_publish_channel channel,
    void* user_context);
/* Marks the time from which the application should deliver frames for the channel; the stop
   callback marks the end. Both run on an engine thread, so a capture loop has to be started
   elsewhere and not run inside the callback. */
typedef void (*kivo_custom_video_capture_start_callback)(kivo_publish_channel channel,
                                                         void* user_context);
typedef void (*kivo_custom_video_capture_stop_callback)(kivo_publish_channel channel,
                                                        void* user_context);
typedef void (*kivo_custom_video_capture_encoded_data_traffic_control_callback)(
    kivo_traffic_control_info traffic_control_info,
    kivo_publish_channel channel,
    void* user_context);

/* The record is not const, so the callback can write to its fields. It runs on the audio thread
   and has to be ready well within one block, since waiting there holds up the audio. */
typedef void (*kivo_copy_audio_mixing_data_callback)(kivo_audio_mixing_data* data,
                                                     void* user_context);
/* Receives one block at a time. For param {48000, 2} the length is 480 x 2 x 2 = 1920 bytes, so
   the time covered follows from data_length and param, and the samples have to be read as 16-bit
   numbers. */
typedef void (*kivo_captured_audio_data_callback)(const unsigned char* data,
                                                  unsigned int data_length,
                                                  kivo_audio_frame_param param,
                                                  void* user_context);
typedef void (*kivo_playback_audio_data_callback)(const unsigned char* data,
                                                  unsigned int data_length,
                                                  kivo_audio_frame_param param,
                                                  void* user_context);
typedef void (*kivo_mixed_audio_data_callback)(const unsigned char* data,
                                               unsigned int data_length,
                                               kivo_audio_frame_param param,
                                               void* user_context);
/* Delivers the audio of one played stream before the other streams are added, hence the stream_id,
   which the other three data callbacks do not have. */
typedef void (*kivo_player_audio_data_callback)(const unsigned char* data,
                                                unsigned int data_length,
                                                kivo_audio_frame_param param,
                                                const char* stream_id,
                                                void* user_context);
/* Here data is writable: the callback changes the samples in place. data_length comes by value, so
   the result has to fit the same number of bytes; a longer block cannot be returned. */
typedef void (*kivo_process_captured_audio_data_callback)(unsigned char* data,
                                                          unsigned int data_length,
                                                          kivo_audio_frame_param* param,
                                                          void* user_context);
typedef void (*kivo_process_remote_audio_data_callback)(unsigned char* data,
                                                        unsigned int data_length,
                                                        kivo_audio_frame_param* param,
                                                        const char* stream_id,
                                                        void* user_context);

/* Passes the 1028-byte config by value, so the file path in it stays available after the call. The
   channel separates recordings that run at the same time. */
typedef void (*kivo_captured_data_record_state_update_callback)(kivo_data_record_state state,
                                                                int error_code,
                                                                kivo_data_record_config config,
                                                                kivo_publish_channel channel,
                                                                void* user_context);
typedef void (*kivo_captured_data_record_progress_update_callback)(
    kivo_data_record_progress progress,
    kivo_data_record_config config,
    kivo_publish_channel channel,
    void* user_context);
typedef void (*kivo_performance_status_update_callback)(kivo_performance_status status,
                                                        void* user_context);
typedef void (*kivo_network_mode_changed_callback)(kivo_network_mode mode, void* user_context);
/* seq is the number returned by the call that started the test and comes before the error code.
   The result, a single cost value, should be read only when the error code is 0. */
typedef void (*kivo_test_network_connectivity_callback)(
    int seq,
    int error_code,
    kivo_test_network_connectivity_result result,
    void* user_context);
/* type tells to which direction the numbers belong. When both directions are tested, the updates
   of uplink and downlink arrive through this one callback and have to be kept apart. */
typedef void (*kivo_network_speed_test_quality_update_callback)(
    kivo_network_speed_test_quality quality,
    kivo_network_speed_test_type type,
    void* user_context);
typedef void (*kivo_network_speed_test_error_callback)(int error_code,
                                                       kivo_network_speed_test_type type,
                                                       void* user_context);
/* The result comes by value, but it consists of pointers. A listener that keeps it has to copy the
   records behind them during the call. */
typedef void (*kivo_network_probe_result_callback)(int seq,
                                                   int error_code,
                                                   kivo_network_probe_result result,
                                                   void* user_context);

/* ---- Callback registration: (function, context); (NULL, NULL) clears ---- */

#define KIVO_STRATA_REGISTER(kind)                                                             \
    KIVO_STRATA_API void kivo_register_##kind##_callback(kivo_##kind##_callback callback_func, \
                                                         void* user_context)

/* The macro turns this line into kivo_register_debug_error_callback, which takes a
   kivo_debug_error_callback and a context. A new kind therefore needs a typedef of the matching
   name first, or the line does not compile. */
KIVO_STRATA_REGISTER(debug_error);
/* Clearing a slot waits for running calls of the old function. A caller that holds a lock which
   this function also takes would wait forever, so such a lock has to be released before the slot
   is cleared. */
KIVO_STRATA_REGISTER(engine_state_update);
/* A slot gets the events delivered while it is filled. To receive an answer, the callback has to
   be registered before the call that causes it, since the answer comes on another thread and can
   arrive before that call returns. */
KIVO_STRATA_REGISTER(upload_log_result);
KIVO_STRATA_REGISTER(room_stream_update);
KIVO_STRATA_REGISTER(room_stream_extra_info_update);
/* When the slot is cleared from inside a callback, the call returns at once, and the old function
   may still be running, at the least the call that is doing the clearing. The context must not be
   released at that point. */
KIVO_STRATA_REGISTER(room_state_update);
KIVO_STRATA_REGISTER(room_user_update);
KIVO_STRATA_REGISTER(room_online_user_count_update);
KIVO_STRATA_REGISTER(room_extra_info_update);
KIVO_STRATA_REGISTER(room_set_room_extra_info_result);
KIVO_STRATA_REGISTER(publisher_state_update);
KIVO_STRATA_REGISTER(publisher_quality_update);
KIVO_STRATA_REGISTER(publisher_captured_audio_first_frame);
KIVO_STRATA_REGISTER(publisher_captured_video_first_frame);
KIVO_STRATA_REGISTER(publisher_render_video_first_frame);
KIVO_STRATA_REGISTER(publisher_video_size_changed);
KIVO_STRATA_REGISTER(publisher_update_cdn_url_result);
KIVO_STRATA_REGISTER(publisher_relay_cdn_state_update);
KIVO_STRATA_REGISTER(publisher_update_stream_extra_info_result);
KIVO_STRATA_REGISTER(publisher_take_snapshot_result);
KIVO_STRATA_REGISTER(player_state_update);
KIVO_STRATA_REGISTER(player_quality_update);
KIVO_STRATA_REGISTER(player_media_event);
KIVO_STRATA_REGISTER(player_recv_audio_first_frame);
KIVO_STRATA_REGISTER(player_recv_video_first_frame);
KIVO_STRATA_REGISTER(player_render_video_first_frame);
KIVO_STRATA_REGISTER(player_video_size_changed);
KIVO_STRATA_REGISTER(player_recv_sei);
KIVO_STRATA_REGISTER(player_take_snapshot_result);
KIVO_STRATA_REGISTER(audio_route_change);
KIVO_STRATA_REGISTER(audio_device_state_changed);
KIVO_STRATA_REGISTER(audio_device_volume_changed);
KIVO_STRATA_REGISTER(video_device_state_changed);
KIVO_STRATA_REGISTER(device_error);
KIVO_STRATA_REGISTER(remote_camera_state_update);
KIVO_STRATA_REGISTER(remote_mic_state_update);
KIVO_STRATA_REGISTER(captured_sound_level_update);
KIVO_STRATA_REGISTER(remote_sound_level_update);
KIVO_STRATA_REGISTER(captured_audio_spectrum_update);
KIVO_STRATA_REGISTER(remote_audio_spectrum_update);
/* The three kinds of message have separate send and receive callbacks, so six registrations are
   needed for full coverage. Registering the receiving side only leaves send failures after a
   positive sequence number unnoticed. */
KIVO_STRATA_REGISTER(im_send_broadcast_message_result);
KIVO_STRATA_REGISTER(im_recv_broadcast_message);
KIVO_STRATA_REGISTER(im_send_barrage_message_result);
KIVO_STRATA_REGISTER(im_recv_barrage_message);
KIVO_STRATA_REGISTER(im_send_custom_command_result);
KIVO_STRATA_REGISTER(im_recv_custom_command);
KIVO_STRATA_REGISTER(mixer_start_result);
/* Uses the alias type declared above. The slot is separate from that of mixer_start_result, so
   registering one does not fill the other. */
KIVO_STRATA_REGISTER(auto_mixer_start_result);
KIVO_STRATA_REGISTER(mixer_stop_result);
KIVO_STRATA_REGISTER(auto_mixer_stop_result);
KIVO_STRATA_REGISTER(mixer_sound_level_update);
KIVO_STRATA_REGISTER(auto_mixer_sound_level_update);
KIVO_STRATA_REGISTER(mixer_relay_cdn_state_update);
KIVO_STRATA_REGISTER(media_player_state_update);
KIVO_STRATA_REGISTER(media_player_network_event);
KIVO_STRATA_REGISTER(media_player_playing_progress);
KIVO_STRATA_REGISTER(media_player_recv_sei);
KIVO_STRATA_REGISTER(media_player_seek_to);
KIVO_STRATA_REGISTER(media_player_load_resource);
KIVO_STRATA_REGISTER(media_player_audio_frame);
KIVO_STRATA_REGISTER(media_player_video_frame);
KIVO_STRATA_REGISTER(media_player_take_snapshot_result);
KIVO_STRATA_REGISTER(audio_effect_play_state_update);
KIVO_STRATA_REGISTER(audio_effect_player_load_resource);
KIVO_STRATA_REGISTER(audio_effect_player_seek_to);
/* Delivered on the video thread. Registering the callback and switching custom rendering on are
   separate steps, and frames need both: the slot and kivo_strata_enable_custom_video_render. */
KIVO_STRATA_REGISTER(custom_video_render_captured_frame_data);
KIVO_STRATA_REGISTER(custom_video_render_remote_frame_data);
KIVO_STRATA_REGISTER(custom_video_render_captured_frame_encoded_data);
KIVO_STRATA_REGISTER(custom_video_render_remote_frame_encoded_data);
KIVO_STRATA_REGISTER(custom_video_process_captured_unprocessed_raw_data);
KIVO_STRATA_REGISTER(custom_video_process_captured_unprocessed_cvpixelbuffer);
KIVO_STRATA_REGISTER(custom_video_capture_start);
KIVO_STRATA_REGISTER(custom_video_capture_stop);
KIVO_STRATA_REGISTER(custom_video_capture_encoded_data_traffic_control);
KIVO_STRATA_REGISTER(copy_audio_mixing_data);
/* The four audio data kinds have separate slots. A block needs both a filled slot and the bit of
   its kind in the mask given to the enable or observer function. */
KIVO_STRATA_REGISTER(captured_audio_data);
KIVO_STRATA_REGISTER(playback_audio_data);
KIVO_STRATA_REGISTER(mixed_audio_data);
KIVO_STRATA_REGISTER(player_audio_data);
KIVO_STRATA_REGISTER(captured_data_record_state_update);
KIVO_STRATA_REGISTER(captured_data_record_progress_update);
/* Pairs with kivo_strata_enable_custom_audio_capture_processing. The callback changes the samples
   in place, and with several filled slots each function gets the event, so two objects processing
   the same audio affect each other. */
KIVO_STRATA_REGISTER(process_captured_audio_data);
KIVO_STRATA_REGISTER(process_remote_audio_data);
KIVO_STRATA_REGISTER(performance_status_update);
KIVO_STRATA_REGISTER(network_mode_changed);
KIVO_STRATA_REGISTER(test_network_connectivity);
KIVO_STRATA_REGISTER(network_speed_test_quality_update);
KIVO_STRATA_REGISTER(network_speed_test_error);
KIVO_STRATA_REGISTER(network_probe_result);
KIVO_STRATA_REGISTER(api_called_result);
/* Since this event is the last one, a caller that wants to wait for the end of the engine has to
   register here before it calls kivo_strata_engine_uninit_async. */
KIVO_STRATA_REGISTER(engine_uninit);

/* ---- Engine life cycle and diagnostics ---- */

/* Kept for the next init; log_path names a folder for the engine's log file. */
KIVO_STRATA_API int kivo_strata_set_engine_config(kivo_engine_config config);
/* 0, or 1000002 for a NULL or empty signature. */
KIVO_STRATA_API int kivo_strata_engine_init(unsigned int app_id,
                                            const char* app_sign,
                                            bool is_test_env,
                                            kivo_scenario scenario);
/* Leaves a joined room (room state (room, 0, 0)), stops the media, then
 * delivers engine_uninit; nothing follows it. 1000001 when not running. */
KIVO_STRATA_API int kivo_strata_engine_uninit_async(void);
/* Expects one of the kivo_platform_language numbers: the language of the layer above this
   interface, for example 3 for C++. */
KIVO_STRATA_API int kivo_strata_set_platform_language(kivo_platform_language language);
/* Switches the verbose reports and picks their language in one call, so changing the language
   alone means passing the current enable value again. */
KIVO_STRATA_API int kivo_strata_set_debug_verbose(bool enable, kivo_language language);
/* A text owned by the engine, valid until the calling thread asks again. */
KIVO_STRATA_API const char* kivo_strata_get_print_debug_info(int module,
                                                             const char* func_name,
                                                             int error_code);
/* Takes exactly the arguments of kivo_api_called_result_callback without the context, which each
   registrant supplied itself. A wrapping layer can report the result of its own functions through
   the same callback this way. */
KIVO_STRATA_API void kivo_strata_trigger_on_api_called_result(int error_code,
                                                              const char* func_name,
                                                              const char* info);
/* The counterpart for debug_error. func_name and info are copied, so texts built in a local buffer
   are fine. */
KIVO_STRATA_API void kivo_strata_trigger_on_debug_error(int error_code,
                                                        const char* func_name,
                                                        const char* info);
/* No window here: the message goes to the engine's log. */
KIVO_STRATA_API void kivo_strata_show_debug_message_box(kivo_language language,
                                                        int error_code,
                                                        const char* func_name,
                                                        const char* info);
/* Returns the sequence number that upload_log_result carries, so the return value is not a result:
   1 is the first request and not an error. */
KIVO_STRATA_API int kivo_strata_upload_log(void);
/* A text owned by the engine, valid until the calling thread asks again. */
KIVO_STRATA_API const char* kivo_strata_call_experimental_api(const char* params);

/* ---- Room ---- */

/* 0: accepted, the outcome comes as room_state_update. A NULL config means
 * the defaults. */
KIVO_STRATA_API int kivo_strata_login_room(const char* room_id,
                                           kivo_user user,
                                           kivo_room_config* config);
/* Takes no user, unlike kivo_strata_login_room, where the user is given by value. */
KIVO_STRATA_API int kivo_strata_login_multi_room(const char* room_id, kivo_room_config* config);
/* Identifies the room by ID, since more than one can be joined. The end of the connection is
   reported by room_state_update. */
KIVO_STRATA_API int kivo_strata_logout_room(const char* room_id);
/* Names both rooms, so the engine leaves exactly the given one even when others are joined. The
   config belongs to the room that is entered. */
KIVO_STRATA_API int kivo_strata_switch_room(const char* from_room_id,
                                            const char* to_room_id,
                                            kivo_room_config* config);
/* Returns a sequence number that room_set_room_extra_info_result repeats. Other members receive
   key and value in fixed arrays of 128 and 4096 bytes, so longer texts reach them shortened. */
KIVO_STRATA_API int kivo_strata_set_room_extra_info(const char* room_id,
                                                    const char* key,
                                                    const char* value);

/* ---- Publishing ---- */

KIVO_STRATA_API int kivo_strata_start_publishing_stream(const char* stream_id,
                                                        kivo_publish_channel channel);
/* Needs the channel only, because the start call has tied the stream ID to it. Passing the wrong
   channel stops another stream. */
KIVO_STRATA_API int kivo_strata_stop_publishing_stream(kivo_publish_channel channel);
/* The extra info belongs to the channel's stream and reaches other members in
   kivo_stream.extra_info, an array for 1023 bytes of text. The returned sequence number comes back
   in publisher_update_stream_extra_info_result. */
KIVO_STRATA_API int kivo_strata_set_stream_extra_info(const char* extra_info,
                                                      kivo_publish_channel channel);
/* Preview and publishing are separate: each has its own start and stop, so ending one leaves the
   other to its own call. */
KIVO_STRATA_API int kivo_strata_start_preview(kivo_canvas* canvas, kivo_publish_channel channel);
KIVO_STRATA_API int kivo_strata_stop_preview(kivo_publish_channel channel);
/* Replaces the whole record. To change one value, such as the bitrate, read the current record
   with kivo_strata_get_video_config, alter the field and pass it back; a record filled in part
   sets the other fields to whatever it holds. */
KIVO_STRATA_API int kivo_strata_set_video_config(kivo_video_config config,
                                                 kivo_publish_channel channel);
KIVO_STRATA_API kivo_video_config kivo_strata_get_video_config(kivo_publish_channel channel);
KIVO_STRATA_API int kivo_strata_set_video_mirror_mode(kivo_video_mirror_mode mirror_mode,
                                                      kivo_publish_channel channel);
/* As with video, the record replaces all three values at once. The getter returns it by value, so
   changing that copy has no effect until it is passed back here. */
KIVO_STRATA_API int kivo_strata_set_audio_config_by_channel(kivo_audio_config config,
                                                            kivo_publish_channel channel);
KIVO_STRATA_API kivo_audio_config
kivo_strata_get_audio_config_by_channel(kivo_publish_channel channel);
/* Sender and receiver have to use the same key: the receiving side passes it to
   kivo_strata_set_play_stream_decryption_key for the stream ID. The key is set per channel here
   and per stream there. */
KIVO_STRATA_API int kivo_strata_set_publish_stream_encryption_key(const char* key,
                                                                  kivo_publish_channel channel);
/* The result does not come from this call but as publisher_take_snapshot_result, where the channel
   is the only link to the request. */
KIVO_STRATA_API int kivo_strata_take_publish_stream_snapshot(kivo_publish_channel channel);
/* Muting keeps the stream published and only withholds one of its media, so undoing it needs no
   new start. Audio and video are muted by separate calls. */
KIVO_STRATA_API int kivo_strata_mute_publish_stream_audio(bool mute, kivo_publish_channel channel);
KIVO_STRATA_API int kivo_strata_mute_publish_stream_video(bool mute, kivo_publish_channel channel);
KIVO_STRATA_API int kivo_strata_enable_traffic_control_by_channel(bool enable,
                                                                  int property,
                                                                  kivo_publish_channel channel);
/* mode decides what happens when the available rate falls below bitrate: NO_VIDEO gives up the
   picture, ULTRA_LOW_FPS keeps it at very few frames. Setting it matters for channels with traffic
   control enabled. */
KIVO_STRATA_API int kivo_strata_set_min_video_bitrate_for_traffic_control_by_channel(
    int bitrate,
    kivo_traffic_control_min_video_bitrate_mode mode,
    kivo_publish_channel channel);
KIVO_STRATA_API int kivo_strata_set_traffic_control_focus_on_by_channel(
    kivo_traffic_control_focus_on_mode mode,
    kivo_publish_channel channel);
KIVO_STRATA_API int kivo_strata_set_capture_volume(int volume);
KIVO_STRATA_API int kivo_strata_set_audio_capture_stereo_mode(kivo_audio_capture_stereo_mode mode);
/* Returns a sequence number answered by publisher_update_cdn_url_result. That answer concerns the
   change of the list; how the relay itself fares is reported by publisher_relay_cdn_state_update. */
KIVO_STRATA_API int kivo_strata_add_publish_cdn_url(const char* stream_id, const char* target_url);
/* target_url identifies the entry to remove, so it has to be the same text that was added. */
KIVO_STRATA_API int kivo_strata_remove_publish_cdn_url(const char* stream_id,
                                                       const char* target_url);
/* The config is a pointer and so can be left out, as when the feature is switched off. The engine
   reads it during the call, so a local record is enough. */
KIVO_STRATA_API int kivo_strata_enable_publish_direct_to_cdn(bool enable,
                                                             kivo_cdn_config* config,
                                                             kivo_publish_channel channel);
/* Preview visibility is separate from the watermark itself, so the local picture can be shown
   without a mark that the viewers see. */
KIVO_STRATA_API int kivo_strata_set_publish_watermark(kivo_watermark* watermark,
                                                      bool is_preview_visible,
                                                      kivo_publish_channel channel);
/* Applies to the engine and not to one channel: the function has no channel argument, whereas
   kivo_strata_send_sei does. */
KIVO_STRATA_API int kivo_strata_set_sei_config(kivo_sei_config config);
/* Rides on the channel's next video frame; at most 4096 bytes. */
KIVO_STRATA_API int kivo_strata_send_sei(const unsigned char* data,
                                         unsigned int data_length,
                                         kivo_publish_channel channel);
KIVO_STRATA_API int kivo_strata_enable_hardware_encoder(bool enable);
KIVO_STRATA_API int kivo_strata_set_capture_pipeline_scale_mode(
    kivo_capture_pipeline_scale_mode mode);
KIVO_STRATA_API int kivo_strata_enable_check_poc(bool enable);

/* ---- Playing ---- */

KIVO_STRATA_API int kivo_strata_start_playing_stream(const char* stream_id, kivo_canvas* canvas);
KIVO_STRATA_API int kivo_strata_start_playing_stream_with_config(const char* stream_id,
                                                                 kivo_canvas* canvas,
                                                                 kivo_player_config config);
/* Playing is keyed by stream ID throughout, so the same text that was used to start is needed
   here. */
KIVO_STRATA_API int kivo_strata_stop_playing_stream(const char* stream_id);
KIVO_STRATA_API int kivo_strata_set_play_stream_decryption_key(const char* stream_id,
                                                               const char* key);
/* The answer comes as player_take_snapshot_result with the stream ID, again without a sequence
   number. */
KIVO_STRATA_API int kivo_strata_take_play_stream_snapshot(const char* stream_id);
KIVO_STRATA_API int kivo_strata_set_play_volume(const char* stream_id, int volume);
/* Sets one volume for all played streams, while the function above addresses a single one by its
   ID. */
KIVO_STRATA_API int kivo_strata_set_all_play_stream_volume(int volume);
KIVO_STRATA_API int kivo_strata_set_play_stream_video_layer(const char* stream_id,
                                                            kivo_player_video_layer layer);
KIVO_STRATA_API int kivo_strata_set_play_stream_video_type(const char* stream_id,
                                                           kivo_video_stream_type type);
/* The minimum comes first. Both are unsigned, so a negative value converted by accident becomes a
   very large interval and not an error at compile time. */
KIVO_STRATA_API int kivo_strata_set_play_stream_buffer_interval_range(
    const char* stream_id,
    unsigned int min_buffer_interval,
    unsigned int max_buffer_interval);
KIVO_STRATA_API int kivo_strata_set_play_stream_focus_on(const char* stream_id);
KIVO_STRATA_API int kivo_strata_mute_play_stream_audio(const char* stream_id, bool mute);
KIVO_STRATA_API int kivo_strata_mute_play_stream_video(const char* stream_id, bool mute);
/* A separate switch from the per-stream mute, with no stream ID. A user interface that shows both
   should keep two flags and not derive one from the other. */
KIVO_STRATA_API int kivo_strata_mute_all_play_stream_audio(bool mute);
KIVO_STRATA_API int kivo_strata_mute_all_play_stream_video(bool mute);
KIVO_STRATA_API int kivo_strata_enable_hardware_decoder(bool enable);

/* ---- Mixing (sequence numbers) ---- */

KIVO_STRATA_API int kivo_strata_start_mixer_task(kivo_mixer_task task);
/* Takes the complete record and not just an ID, so a caller should keep the task it started, with
   task_id unchanged. The return value is a sequence number for mixer_stop_result. */
KIVO_STRATA_API int kivo_strata_stop_mixer_task(kivo_mixer_task task);

/* ---- Devices and monitors ---- */

KIVO_STRATA_API int kivo_strata_mute_microphone(bool mute);
/* Returns the state itself, so it can be used directly in a condition, unlike the int functions,
   where 0 means success. */
KIVO_STRATA_API bool kivo_strata_is_microphone_muted(void);
KIVO_STRATA_API int kivo_strata_mute_speaker(bool mute);
KIVO_STRATA_API bool kivo_strata_is_speaker_muted(void);
/* malloc'ed array of *device_count records (never NULL; release it with the
 * matching free function, also when the count is 0). */
KIVO_STRATA_API kivo_device_info* kivo_strata_get_audio_device_list(
    kivo_audio_device_type device_type,
    int* device_count);
/* Takes the pointer exactly as it was returned. A pointer advanced while walking the list is no
   longer the start of the allocation and must not be passed. */
KIVO_STRATA_API void kivo_strata_free_audio_device_list(kivo_device_info* device_list);
/* A text owned by the engine, valid until the calling thread asks again. */
KIVO_STRATA_API const char* kivo_strata_get_default_audio_device_id(
    kivo_audio_device_type device_type);
/* A device of the list (1000015 otherwise); "" chooses the default one. A
 * machine device that then fails to open is reported by device_error and
 * replaced by a generated one. */
KIVO_STRATA_API int kivo_strata_use_audio_device(kivo_audio_device_type device_type,
                                                 const char* device_id);
KIVO_STRATA_API int kivo_strata_get_audio_device_volume(kivo_audio_device_type device_type,
                                                        const char* device_id);
/* Type and ID address the device together, as in the getter. The ID is a text from the device
   list, not the display name. */
KIVO_STRATA_API int kivo_strata_set_audio_device_volume(kivo_audio_device_type device_type,
                                                        const char* device_id,
                                                        int volume);
/* Volume changes of this one device then arrive as audio_device_volume_changed. Stopping needs the
   same type and ID, so a caller that switches devices has to stop the old monitor with the old ID. */
KIVO_STRATA_API int kivo_strata_start_audio_device_volume_monitor(
    kivo_audio_device_type device_type,
    const char* device_id);
KIVO_STRATA_API int kivo_strata_stop_audio_device_volume_monitor(kivo_audio_device_type device_type,
                                                                 const char* device_id);
KIVO_STRATA_API int kivo_strata_mute_audio_device(kivo_audio_device_type device_type,
                                                  const char* device_id,
                                                  bool mute);
KIVO_STRATA_API bool kivo_strata_is_audio_device_muted(kivo_audio_device_type device_type,
                                                       const char* device_id);
/* Concerns the capture device as such, while kivo_strata_mute_microphone is a separate switch.
   Undoing one does not undo the other. */
KIVO_STRATA_API int kivo_strata_enable_audio_capture_device(bool enable);
KIVO_STRATA_API int kivo_strata_enable_camera(bool enable, kivo_publish_channel channel);
/* As kivo_strata_use_audio_device; one camera serves every channel. */
KIVO_STRATA_API int kivo_strata_use_video_device(const char* device_id,
                                                 kivo_publish_channel channel);
/* Returns the array and writes its length to device_count; the length is not marked in the array
   itself. The array is released with kivo_strata_free_video_device_list and not with its audio
   counterpart. */
KIVO_STRATA_API kivo_device_info* kivo_strata_get_video_device_list(int* device_count);
KIVO_STRATA_API void kivo_strata_free_video_device_list(kivo_device_info* device_list);
KIVO_STRATA_API const char* kivo_strata_get_default_video_device_id(void);
/* Intervals in ms, 100 to 3000. */
KIVO_STRATA_API int kivo_strata_start_sound_level_monitor(unsigned int millisecond);
KIVO_STRATA_API int kivo_strata_stop_sound_level_monitor(void);
/* Levels and spectrum are two monitors with separate stop functions. The spectrum arrives in
   captured_audio_spectrum_update and remote_audio_spectrum_update. */
KIVO_STRATA_API int kivo_strata_start_audio_spectrum_monitor(unsigned int millisecond);
KIVO_STRATA_API int kivo_strata_stop_audio_spectrum_monitor(void);
KIVO_STRATA_API int kivo_strata_enable_headphone_monitor(bool enable);
KIVO_STRATA_API int kivo_strata_set_headphone_monitor_volume(int volume);
KIVO_STRATA_API int kivo_strata_enable_mix_system_playout(bool enable);
KIVO_STRATA_API int kivo_strata_set_mix_system_playout_volume(int volume);
KIVO_STRATA_API int kivo_strata_enable_mix_engine_playout(bool enable);
/* Measurements arrive as performance_status_update until the monitor is stopped, on the same event
   thread as the other events, so a slow handler delays those too. */
KIVO_STRATA_API int kivo_strata_start_performance_monitor(unsigned int millisecond);
KIVO_STRATA_API int kivo_strata_stop_performance_monitor(void);

/* ---- Audio pre-processing and effects ---- */

KIVO_STRATA_API int kivo_strata_enable_aec(bool enable);
/* Sets the strength only; whether echo cancellation runs is decided by kivo_strata_enable_aec.
   Mind that 0 is the strongest mode here. */
KIVO_STRATA_API int kivo_strata_set_aec_mode(kivo_aec_mode mode);
KIVO_STRATA_API int kivo_strata_enable_agc(bool enable);
KIVO_STRATA_API int kivo_strata_enable_ans(bool enable);
KIVO_STRATA_API int kivo_strata_enable_transient_ans(bool enable);
KIVO_STRATA_API int kivo_strata_set_ans_mode(kivo_ans_mode mode);
KIVO_STRATA_API int kivo_strata_enable_audio_mixing(bool enable);
KIVO_STRATA_API int kivo_strata_mute_local_audio_mixing(bool mute);
/* The volume type separates what the local user hears from what the remote side gets, so changing
   both takes two calls. */
KIVO_STRATA_API int kivo_strata_set_audio_mixing_volume_with_type(int volume,
                                                                  kivo_volume_type type);
KIVO_STRATA_API int kivo_strata_set_audio_equalizer_gain(int band_index, float band_gain);
KIVO_STRATA_API int kivo_strata_set_voice_changer_preset(kivo_voice_changer_preset preset);
KIVO_STRATA_API int kivo_strata_set_voice_changer_param(float pitch);
KIVO_STRATA_API int kivo_strata_set_reverb_preset(kivo_reverb_preset preset);
KIVO_STRATA_API int kivo_strata_set_reverb_advanced_param(kivo_reverb_advanced_param param);
KIVO_STRATA_API int kivo_strata_set_reverb_param(kivo_reverb_param param);
/* The record holds room for seven echoes and comes by value. Entries from num_delays on carry no
   meaning, yet initializing the record as a whole avoids passing stray bytes. */
KIVO_STRATA_API int kivo_strata_set_reverb_echo_param(kivo_reverb_echo_param param);
KIVO_STRATA_API int kivo_strata_enable_virtual_stereo(bool enable, int angle);

/* ---- Messages (sequence numbers; > 0 means sent) ---- */

KIVO_STRATA_API int kivo_strata_send_broadcast_message(const char* room_id, const char* message);
/* Differs from the broadcast version in its result as well: the message ID there is a text. */
KIVO_STRATA_API int kivo_strata_send_barrage_message(const char* room_id, const char* message);
/* An empty user list sends to every other member of the room. */
KIVO_STRATA_API int kivo_strata_send_custom_command(const char* room_id,
                                                    const char* command,
                                                    kivo_user* to_user_list,
                                                    unsigned int to_user_count);

/* ---- Media players (index 0 to pool size - 1; -1 when none is free) ---- */

KIVO_STRATA_API int kivo_strata_create_media_player(void);
KIVO_STRATA_API int kivo_strata_destroy_media_player(int index);
/* `path`: a local file or an https:// URL (verified against the system's
 * authorities, or the advanced config's media_ca_file). Decoded: mp3, wav,
 * aac, mov/mp4, avi and flv. Returns once it opened: 0, -1 for a missing
 * file, -2 for one that cannot play (format, protocol, certificate, open or
 * decode failure), -3 for video above 7680 x 4320; the result also comes as
 * media_player_load_resource. */
KIVO_STRATA_API int kivo_strata_media_player_load_resource(const char* path, int index);
/* Needs a resource that was loaded before. Loading and starting are separate, so a file can be
   opened ahead of time and started without the delay of opening. */
KIVO_STRATA_API int kivo_strata_media_player_start(int index);
KIVO_STRATA_API int kivo_strata_media_player_stop(int index);
KIVO_STRATA_API int kivo_strata_media_player_pause(int index);
KIVO_STRATA_API int kivo_strata_media_player_resume(int index);
/* Returns a sequence number that media_player_seek_to carries together with the index. The
   position is reached when that event arrives, not when this call returns. */
KIVO_STRATA_API int kivo_strata_media_player_seek_to(unsigned long long millisecond, int index);
KIVO_STRATA_API int kivo_strata_media_player_enable_repeat(bool enable, int index);
KIVO_STRATA_API int kivo_strata_media_player_enable_aux(bool enable, int index);
KIVO_STRATA_API int kivo_strata_media_player_mute_local_audio(bool mute, int index);
KIVO_STRATA_API int kivo_strata_media_player_set_player_canvas(kivo_canvas* canvas, int index);
/* Two volumes exist behind this call, one for local playing and one for publishing; the next two
   functions set them separately. */
KIVO_STRATA_API int kivo_strata_media_player_set_volume(int volume, int index);
KIVO_STRATA_API int kivo_strata_media_player_set_play_volume(int volume, int index);
KIVO_STRATA_API int kivo_strata_media_player_set_publish_volume(int volume, int index);
KIVO_STRATA_API int kivo_strata_media_player_get_play_volume(int index);
KIVO_STRATA_API int kivo_strata_media_player_get_publish_volume(int index);
KIVO_STRATA_API int kivo_strata_media_player_set_progress_interval(unsigned long long millisecond,
                                                                   int index);
/* Returns the duration itself as an unsigned number, which leaves no negative value for an error.
   It belongs to the loaded resource, so it is read after loading. */
KIVO_STRATA_API unsigned long long kivo_strata_media_player_get_total_duration(int index);
KIVO_STRATA_API unsigned long long kivo_strata_media_player_get_current_progress(int index);
/* The count bounds the argument of kivo_strata_media_player_set_audio_track_index: with 2 tracks,
   the indexes are 0 and 1. */
KIVO_STRATA_API unsigned int kivo_strata_media_player_get_audio_track_count(int index);
KIVO_STRATA_API int kivo_strata_media_player_set_audio_track_index(unsigned int track_index,
                                                                   int index);
KIVO_STRATA_API int kivo_strata_media_player_set_voice_changer_param(
    kivo_media_player_audio_channel audio_channel,
    float pitch,
    int index);
KIVO_STRATA_API kivo_media_player_state kivo_strata_media_player_get_current_state(int index);
/* The format is chosen here, and the frames come through media_player_video_frame with that layout
   in param. Listeners should still read the format from param, because a frame already queued can
   have the previous one. */
KIVO_STRATA_API int kivo_strata_media_player_enable_video_data(bool enable,
                                                               kivo_video_frame_format format,
                                                               int index);
KIVO_STRATA_API int kivo_strata_media_player_enable_audio_data(bool enable, int index);
KIVO_STRATA_API int kivo_strata_media_player_take_snapshot(int index);
/* The config holds a single timeout in milliseconds and is given by pointer, so a call that
   switches the feature off need not build one. */
KIVO_STRATA_API int kivo_strata_media_player_enable_accurate_seek(bool enable,
                                                                  kivo_accurate_seek_config* config,
                                                                  int index);
KIVO_STRATA_API int kivo_strata_media_player_set_network_resource_max_cache(unsigned int time,
                                                                            unsigned int size,
                                                                            int index);
/* Writes through cache, so the caller has to pass an existing record. The int returned is the
   status, not an amount. */
KIVO_STRATA_API int kivo_strata_media_player_get_network_resource_cache(
    kivo_network_resource_cache* cache,
    int index);
KIVO_STRATA_API int kivo_strata_media_player_set_network_buffer_threshold(unsigned int threshold,
                                                                          int index);

/* ---- Audio-effect players ---- */

KIVO_STRATA_API int kivo_strata_create_audio_effect_player(void);
/* Ends a whole player with the sounds in it; a single sound is ended by
   kivo_strata_audio_effect_player_stop. */
KIVO_STRATA_API int kivo_strata_destroy_audio_effect_player(int index);
/* audio_effect_id is chosen by the caller and names the sound in the later calls for pause, seek
   and volume. path gives the file, and config the repeat count and whether the sound is published
   too. */
KIVO_STRATA_API int kivo_strata_audio_effect_player_start(unsigned int audio_effect_id,
                                                          const char* path,
                                                          kivo_audio_effect_play_config* config,
                                                          int index);
KIVO_STRATA_API int kivo_strata_audio_effect_player_stop(unsigned int audio_effect_id, int index);
KIVO_STRATA_API int kivo_strata_audio_effect_player_pause(unsigned int audio_effect_id, int index);
KIVO_STRATA_API int kivo_strata_audio_effect_player_resume(unsigned int audio_effect_id, int index);
/* The functions ending in _all need no effect ID and act on one player; another player's index
   takes a call of its own. */
KIVO_STRATA_API int kivo_strata_audio_effect_player_stop_all(int index);
KIVO_STRATA_API int kivo_strata_audio_effect_player_pause_all(int index);
KIVO_STRATA_API int kivo_strata_audio_effect_player_resume_all(int index);
/* Returns a sequence number, answered by audio_effect_player_seek_to. That event carries seq and
   the player's index but no effect ID, so a caller that seeks in several sounds has to remember
   which number belongs to which. */
KIVO_STRATA_API int kivo_strata_audio_effect_player_seek_to(unsigned int audio_effect_id,
                                                            unsigned long long millisecond,
                                                            int index);
KIVO_STRATA_API int kivo_strata_audio_effect_player_set_volume(unsigned int audio_effect_id,
                                                               int volume,
                                                               int index);
KIVO_STRATA_API int kivo_strata_audio_effect_player_set_volume_all(int volume, int index);
KIVO_STRATA_API unsigned long long kivo_strata_audio_effect_player_get_total_duration(
    unsigned int audio_effect_id,
    int index);
KIVO_STRATA_API unsigned long long kivo_strata_audio_effect_player_get_current_progress(
    unsigned int audio_effect_id,
    int index);
/* Opens a file under an effect ID in advance, so that a later start has no opening delay. The
   answer, audio_effect_player_load_resource, carries the returned sequence number and not the
   effect ID. */
KIVO_STRATA_API int kivo_strata_audio_effect_player_load_resource(unsigned int audio_effect_id,
                                                                  const char* path,
                                                                  int index);
/* The counterpart of loading: the resource is held under its effect ID until it is unloaded. */
KIVO_STRATA_API int kivo_strata_audio_effect_player_unload_resource(unsigned int audio_effect_id,
                                                                    int index);

/* ---- Recording and custom audio input/output ---- */

KIVO_STRATA_API int kivo_strata_start_recording_captured_data(kivo_data_record_config config,
                                                              kivo_publish_channel channel);
/* Needs only the channel, so a channel has one recording at a time to stop. The last progress and
   state events carry the config and with it the file path. */
KIVO_STRATA_API int kivo_strata_stop_recording_captured_data(kivo_publish_channel channel);
/* The source type in config says where the channel's audio comes from. With CUSTOM the application
   supplies it through the send_custom_audio_capture functions. */
KIVO_STRATA_API int kivo_strata_enable_custom_audio_io(bool enable,
                                                       kivo_custom_audio_config* config,
                                                       kivo_publish_channel channel);

/* ---- Custom video ---- */

KIVO_STRATA_API int kivo_strata_enable_custom_video_render(bool enable,
                                                           kivo_custom_video_render_config* config);
/* Set per channel, so one channel can send application frames while another uses the camera. The
   start and stop callbacks tell when frames for the channel are wanted. */
KIVO_STRATA_API int kivo_strata_enable_custom_video_capture(
    bool enable,
    kivo_custom_video_capture_config* config,
    kivo_publish_channel channel);
/* Matters when the supplied frames and the encoded picture differ in proportions, for example 640
   x 480 frames, 4:3, for a 1280 x 720 stream, 16:9. */
KIVO_STRATA_API int kivo_strata_set_custom_video_capture_fill_mode(kivo_view_mode mode,
                                                                   kivo_publish_channel channel);
/* Frames then leave the engine through the captured_unprocessed callbacks and have to come back
   through one of the processed functions below. buffer_type decides which of the two pairs is
   used. */
KIVO_STRATA_API int kivo_strata_enable_custom_video_processing(
    bool enable,
    kivo_custom_video_process_config* config,
    kivo_publish_channel channel);
/* BGRA only: 1000015 when stride < 4 x width or length < stride x height. */
KIVO_STRATA_API int kivo_strata_send_custom_video_capture_raw_data(
    const unsigned char* data,
    unsigned int data_length,
    kivo_video_frame_param param,
    unsigned long long reference_time,
    unsigned int reference_time_scale,
    kivo_publish_channel channel);
/* Takes one compressed frame per call. reference_time comes without the scale that the raw version
   takes beside it, so the two calls cannot share one time value unconverted. */
KIVO_STRATA_API int kivo_strata_send_custom_video_capture_encoded_data(
    const unsigned char* data,
    unsigned int data_length,
    kivo_video_encoded_frame_param param,
    unsigned long long reference_time,
    kivo_publish_channel channel);
/* Accepts the plane arrays in the form in which the unprocessed callback delivers them. The engine
   copies them before it returns, so a processor can reuse its output buffers for the next frame. */
KIVO_STRATA_API int kivo_strata_send_custom_video_processed_raw_data(
    const unsigned char** data,
    unsigned int* data_length,
    kivo_video_frame_param param,
    unsigned long long reference_time,
    kivo_publish_channel channel);
/* The counterpart for pixel buffers: one object stands for the whole frame, so there are no
   lengths, strides or format to pass. */
KIVO_STRATA_API int kivo_strata_send_custom_video_processed_cv_pixel_buffer(
    void* buffer,
    unsigned long long reference_time,
    kivo_publish_channel channel);

/* ---- Custom audio processing and audio data ---- */

KIVO_STRATA_API int kivo_strata_enable_custom_audio_capture_processing(
    bool enable,
    kivo_custom_audio_process_config* config);
/* Capture and remote processing are switched separately and have separate callbacks; the remote
   one also names the stream. The config sets rate, channels and block size for the blocks handed
   out. */
KIVO_STRATA_API int kivo_strata_enable_custom_audio_remote_processing(
    bool enable,
    kivo_custom_audio_process_config* config);
/* Mask of KIVO_AUDIO_DATA_CALLBACK_BIT_*: 10 ms blocks of s16 samples. */
KIVO_STRATA_API int kivo_strata_enable_audio_data_callback(bool enable,
                                                           unsigned int callback_bit_mask,
                                                           kivo_audio_frame_param param);
/* Uses the same mask bits as kivo_strata_enable_audio_data_callback but has its own stop function
   with no arguments, so it ends the observation as a whole. */
KIVO_STRATA_API int kivo_strata_start_audio_data_observer(unsigned int observer_bit_mask,
                                                          kivo_audio_frame_param param);
KIVO_STRATA_API int kivo_strata_stop_audio_data_observer(void);
KIVO_STRATA_API int kivo_strata_send_custom_audio_capture_aac_data(
    unsigned char* data,
    unsigned int data_length,
    unsigned int config_length,
    unsigned long long reference_time_millisecond,
    kivo_audio_frame_param param,
    kivo_publish_channel channel);
/* The length has to match the format in param: 10 ms at 48000 in mono are 960 bytes, in stereo
   1920. A rate of 0 stands for 48000 and a channel count of 0 for mono. */
KIVO_STRATA_API int kivo_strata_send_custom_audio_capture_pcm_data(unsigned char* data,
                                                                   unsigned int data_length,
                                                                   kivo_audio_frame_param param,
                                                                   kivo_publish_channel channel);
/* Here data is an output: the caller provides a buffer of at least data_length bytes, and the
   engine writes the audio to be played into it. For 20 ms at 48000 in stereo that is 960 x 2 x 2 =
   3840 bytes. */
KIVO_STRATA_API int kivo_strata_fetch_custom_audio_render_pcm_data(unsigned char* data,
                                                                   unsigned int data_length,
                                                                   kivo_audio_frame_param param);

/* ---- Network ---- */

KIVO_STRATA_API int kivo_strata_start_network_probe(kivo_network_probe_config config);
/* Ends a running probe. Its results are tied by sequence number to the start call, so a listener
   that has stopped one can discard a late answer with that number. */
KIVO_STRATA_API int kivo_strata_stop_network_probe(void);
/* The directions are chosen by the two flags in config. Quality and errors arrive in separate
   callbacks, each with the direction, so one can fail while the other goes on. */
KIVO_STRATA_API int kivo_strata_start_network_speed_test(kivo_network_speed_test_config config);
KIVO_STRATA_API int kivo_strata_stop_network_speed_test(void);

#ifdef __cplusplus
}
#endif

#endif /* KIVO_STRATA_ENGINE_H */
