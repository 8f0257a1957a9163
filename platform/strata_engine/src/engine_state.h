// What the engine keeps between calls. Every field is guarded by the
// engine's one mutex (EngineCore::mutex()); the lanes copy what they need
// under it and work without it.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/strata_engine/kivo_strata_engine.h"
#include "platform/strata_engine/machine/machine_devices.h"
#include "platform/strata_engine/src/requests.h"

namespace kivo {
namespace strata {

class MediaPlayback;
class RelayLink;

constexpr int kChannelCount = 4;

// Media a stream moved: since the last quality report, and in all.
struct Traffic {
    uint64_t video_frames = 0;
    uint64_t video_bytes = 0;
    uint64_t audio_blocks = 0;
    uint64_t audio_bytes = 0;
    uint64_t video_total = 0;
    uint64_t audio_total = 0;

    void AddVideo(size_t bytes) {
        ++video_frames;
        video_bytes += bytes;
        video_total += bytes;
    }
    void AddAudio(size_t bytes) {
        ++audio_blocks;
        audio_bytes += bytes;
        audio_total += bytes;
    }
    // A report took the interval's figures.
    void NextInterval() { video_frames = video_bytes = audio_blocks = audio_bytes = 0; }
};

struct ChannelState {
    kivo_video_config video{640, 360, 640, 360, 15, 600, 0};
    kivo_audio_config audio{48, 1, 0};
    std::string stream_id;  // empty while not publishing
    int publish_state = 0;
    std::string extra_info;
    bool preview = false;
    bool camera_on = true;
    bool mute_video = false;
    bool mute_audio = false;
    int mirror_mode = KIVO_VIDEO_MIRROR_MODE_ONLY_PREVIEW_MIRROR;
    bool custom_capture = false;
    bool custom_capture_started = false;  // custom_video_capture_start sent
    bool custom_processing = false;
    bool custom_audio_io = false;
    bool first_frame_sent = false;  // since the capture started
    int pending_custom_frames = 0;  // custom frames on their way to the video lane
    std::deque<std::string> pending_sei;
    Traffic sent;  // while publishing
    // The layers some player of the stream plays, as the relay last told;
    // none until it tells after each publish.
    bool full_layer_wanted = false;
    bool base_layer_wanted = false;
};

struct RemoteStream {
    std::string user_id;
    std::string user_name;
    std::string stream_id;
    std::string extra_info;
    bool camera_on = true;
    bool mic_on = true;
};

struct ExtraInfo {
    std::string key;
    std::string value;
    std::string user_id;
    std::string user_name;
    unsigned long long update_time = 0;
};

// Members, streams and extra information of one room as a server keeps
// them: the in-process rooms of the test header, or what the relay told.
struct RoomContent {
    std::map<std::string, std::string> members;  // user ID to name, self excluded
    std::map<std::string, RemoteStream> streams;
    std::vector<ExtraInfo> extra_info;
    std::string whiteboards;    // the relay's whiteboards at the join (JSON array)
    int whiteboard_client = 0;  // this member's client number in the relay's room
    // The number of this member's newest board change the relay has taken.
    uint64_t whiteboard_taken = 0;
};

struct ScriptedState {
    int state = 0;
    int error_code = 0;
    std::string extended_data;
    int delay_ms = 0;
};

struct Room {
    uint64_t session = 0;  // tells this login's reports from an older one's
    std::string room_id;
    std::string user_id;
    std::string user_name;
    int state = KIVO_ROOM_STATE_CONNECTING;
    bool joined_once = false;
    RoomContent content;
    std::shared_ptr<RelayLink> link;  // null for an in-process room
};

struct PlayedStream {
    std::string stream_id;
    int state = KIVO_PLAYER_STATE_PLAY_REQUESTING;
    bool mute_audio = false;
    bool mute_video = false;
    int volume = 100;
    bool first_video = false;
    bool first_audio = false;
    int width = 0;
    int height = 0;
    Traffic received;
    int pending_frames = 0;  // relay frames on their way to the video lane
    bool base_layer = false;  // plays the half-size frames
    float level = 0;
    std::vector<int16_t> last_block;  // 10 ms at 48 kHz, for the spectrum
};

// What a list hands out: the generated devices (or the test header's), then
// the machine's own that the last scan found.
struct DeviceList {
    std::vector<kivo_device_info> generated;
    std::vector<MachineDevice> machine;
    std::vector<kivo_device_info> devices;  // generated, then machine
    std::string current;
};

// Recorded answers of the system (test header) that the scan reads in place
// of the machine's: V4L2 nodes with their VIDIOC_QUERYCAP answer, ALSA hints.
struct MachineRecords {
    struct Node {
        std::string path;
        v4l2_capability capability;
    };
    std::vector<Node> nodes;
    std::vector<PcmHint> hints;
};

struct Devices {
    DeviceList microphones;
    DeviceList speakers;
    DeviceList cameras;
    std::map<std::string, int> volumes;  // device ID to 0..100
    std::set<std::string> muted;
    std::set<const kivo_device_info*> handed_out;  // lists not freed yet
    uint64_t scan_timer = 0;                       // machine devices, every 2 s
};

struct AudioData {
    bool callback_enabled = false;
    unsigned int callback_mask = 0;
    kivo_audio_frame_param callback_param{0, 0};
    bool observer = false;
    unsigned int observer_mask = 0;
    kivo_audio_frame_param observer_param{0, 0};
    bool capture_processing = false;
    bool remote_processing = false;
    kivo_custom_audio_process_config capture_processing_config{0, 0, 0};
    kivo_custom_audio_process_config remote_processing_config{0, 0, 0};
};

struct VideoSource {
    uint64_t timer = 0;
    int fps = 0;
};

struct Monitor {
    unsigned int interval_ms = 0;  // 0: stopped
    uint64_t timer = 0;
};

struct MediaPlayer {
    bool created = false;
    std::string path;
    bool loaded = false;
    int state = KIVO_MEDIA_PLAYER_STATE_NO_PLAY;
    unsigned long long duration_ms = 0;
    unsigned long long position_ms = 0;  // at `position_since`
    int64_t position_since_ms = 0;       // steady clock, while playing
    unsigned long long progress_interval_ms = 1000;
    int64_t last_progress_ms = 0;
    bool repeat = false;
    bool video_data = false;
    bool audio_data = false;
    int play_volume = 60;
    int publish_volume = 60;
    unsigned int audio_track = 0;
    uint64_t video_timer = 0;
    std::shared_ptr<MediaPlayback> playback;  // the decoded file; null for generated media
};

struct EffectPlayer {
    bool created = false;
    std::map<unsigned int, std::string> loaded;  // audio effect ID to path
    std::map<unsigned int, int> playing;         // audio effect ID to state
    int volume = 100;
};

struct Credentials {
    unsigned int app_id = 0;
    std::string signature;
    bool test_environment = false;
    int scenario = 0;
};

struct EngineConfig {
    std::string log_path;
    unsigned long long log_size = 0;
    std::string advanced;
    int room_retry_seconds = 110;
    int av_retry_seconds = 110;
    std::string media_ca_file;  // the authorities media URLs may chain to; "": the system's
};

// Settings of the test header.
struct FakeSettings {
    unsigned int loopback = 0;
    std::map<std::string, std::vector<ScriptedState>> login_scripts;
    bool answer_before_return = false;
    int remote_width = 640;
    int remote_height = 360;
    int remote_fps = 15;
    bool generated_media = false;  // players play generated media, not the file
    unsigned long long media_duration_ms = 5000;
    int media_player_pool = 4;
    int effect_player_pool = 4;
    bool relay_overridden = false;
    std::string relay;
    std::shared_ptr<const MachineRecords> machine_records;  // null: the system's
};

struct EngineState {
    bool running = false;
    Credentials credentials;
    EngineConfig config;
    int next_seq = 1;

    ChannelState channels[kChannelCount];
    std::unique_ptr<Room> room;
    uint64_t last_session = 0;
    std::map<int, Request> requests;  // sent to the relay, not answered yet
    std::map<std::string, PlayedStream> played;
    bool mute_all_audio = false;
    bool mute_all_video = false;
    std::map<std::string, RoomContent> local_rooms;  // in-process rooms by room ID

    bool custom_render = false;
    kivo_custom_video_render_config render_config{KIVO_VIDEO_BUFFER_TYPE_RAW_DATA,
                                                  KIVO_VIDEO_FRAME_FORMAT_SERIES_RGB, 0};
    bool microphone_muted = false;
    bool speaker_muted = false;
    bool audio_capture_enabled = true;
    int capture_volume = 100;
    Devices devices;
    AudioData audio_data;
    Monitor sound_level;
    Monitor spectrum;
    Monitor performance;
    std::map<std::string, VideoSource> video_sources;  // by source key
    float captured_level = 0;
    std::vector<int16_t> captured_block;
    bool uninit_pending = false;
    uint64_t quality_timer = 0;
    int64_t quality_since_ms = 0;  // steady clock: the interval's start
    uint64_t audio_timer = 0;
    uint64_t media_clock_timer = 0;
    std::vector<MediaPlayer> media_players;
    std::vector<EffectPlayer> effect_players;

    FakeSettings fake;
};

}  // namespace strata
}  // namespace kivo
