// Exported: the test control of kivo_strata_fake.h.
#include "platform/strata_engine/kivo_strata_fake.h"

#include <algorithm>
#include <cstring>

#include "platform/strata_engine/src/api_common.h"
#include "platform/strata_engine/src/devices.h"
#include "platform/strata_engine/src/emit.h"
#include "platform/strata_engine/src/engine_log.h"
#include "platform/strata_engine/src/event_posts.h"
#include "platform/strata_engine/src/lifecycle.h"
#include "platform/strata_engine/src/machine_scan.h"
#include "platform/strata_engine/src/room_flow.h"
#include "platform/test_pattern/test_pattern.h"
#include "platform/strata_engine/src/text.h"

using namespace kivo::strata;

namespace {

// Copies as much as fits, always ends it with a zero, and returns the full length. "hello" into a
// buffer of 4 stores "hel" and returns 5, so a result of `size` or more means the text was cut. A
// null buffer or a size of 0 only asks for the length.
int CopyOut(const std::string& text, char* buffer, int size) {
    if (buffer && size > 0) {
        const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<int>(text.size());
}

// The session of the in-process room `room_id` while the engine is joined
// to it, else 0. Engine mutex held.
uint64_t LocalSessionLocked(const EngineState& state, const std::string& room_id) {
    // A room with a link belongs to the relay and never matches, even under the same ID. The room
    // must also be connected: while a login is still under way, changes go into the content
    // without being reported.
    if (state.room && !state.room->link && state.room->room_id == room_id &&
        state.room->state == KIVO_ROOM_STATE_CONNECTED) {
        return state.room->session;
    }
    return 0;
}

// Changes the in-process room's content; returns the joined session to
// report the change to (0: nobody to tell).
template <typename Change>
uint64_t ChangeLocalRoom(const std::string& room_id, const Change& change) {
    // The change and the session lookup happen in one WithState call, so no login can slip in
    // between them. The index operator creates the room on first use, which lets a test fill a
    // room before anyone joins it. Callers report to the returned session afterwards, outside this
    // call.
    return WithState([&](EngineState& state) {
        change(state.local_rooms[room_id]);
        return LocalSessionLocked(state, room_id);
    });
}

}  // namespace

extern "C" {

int kivo_strata_fake_call_count(const char* function_name) {
    return CallLog::Get().Count(Text(function_name));
}

int kivo_strata_fake_call_args(const char* function_name, int back, char* buffer, int size) {
    std::string args;
    if (!CallLog::Get().Args(Text(function_name), back, &args)) {
        // Kept apart from 0, which is the length returned for a call whose argument text is empty.
        return -1;
    }
    return CopyOut(args, buffer, size);
}

bool kivo_strata_fake_wait_call_count(const char* function_name, int count, int timeout_ms) {
    return CallLog::Get().WaitCount(Text(function_name), count, timeout_ms);
}

int kivo_strata_fake_call_log(char* buffer, int size) {
    return CopyOut(CallLog::Get().Dump(), buffer, size);
}

void kivo_strata_fake_clear_call_log(void) {
    CallLog::Get().Clear();
}

void kivo_strata_fake_set_next_result(const char* function_name, int result) {
    CallLog::Get().QueueResult(Text(function_name), result);
}

// Fires an event straight on its kind's lane instead of through EngineCore::Post, so the run check
// does not apply and it is delivered even when no run is open. RunAndWait blocks until the
// callbacks are done, which is why capturing by reference and passing the caller's pointers on is
// enough. `names` arrives with its parentheses and serves as the argument list.
#define KIVO_FAKE_FIRE_DEFINE(kind, lane_id, params, names)                                       \
    void kivo_strata_fake_fire_##kind params {                                                    \
        EngineCore::Get().lane(Lane::lane_id).RunAndWait([&] { emit::kind KIVO_UNPACK(names); }); \
    }
#define KIVO_FAKE_FIRE_DEFINE0(kind, lane_id)                                   \
    void kivo_strata_fake_fire_##kind(void) {                                   \
        EngineCore::Get().lane(Lane::lane_id).RunAndWait([] { emit::kind(); }); \
    }
// Defines one exported function for each entry of the kind list; a kind added there gets its
// function here without further work.
KIVO_STRATA_CALLBACK_KINDS(KIVO_FAKE_FIRE_DEFINE, KIVO_FAKE_FIRE_DEFINE0)
#undef KIVO_FAKE_FIRE_DEFINE
#undef KIVO_FAKE_FIRE_DEFINE0

int kivo_strata_fake_registrant_count(const char* kind) {
    const int index = KindFromName(kind);
    // An unknown name gives -1, while 0 means a known kind that nobody has registered for.
    return index < 0 ? -1 : CallbackRegistry::Get().FilledCount(static_cast<CallbackKind>(index));
}

void kivo_strata_fake_register_as(const void* owner) {
    SetRegisteringObjectOverride(owner);
}

void kivo_strata_fake_script_room_states(const char* room_id,
                                         const kivo_strata_fake_room_state* steps,
                                         int count) {
    std::vector<ScriptedState> script;
    // A null `steps` or a count of 0 or less leaves the script empty.
    for (int i = 0; steps && i < count; ++i) {
        script.push_back(ScriptedState{steps[i].state, steps[i].error_code,
                                       Text(steps[i].extended_data),
                                       std::max(steps[i].delay_ms, 0)});
    }
    const std::string id = Text(room_id);
    const uint64_t session = WithState([&](EngineState& state) {
        // Unlike LocalSessionLocked this accepts any room state, so a script can also steer a
        // login that is still connecting.
        const uint64_t joined =
            state.room && !state.room->link && state.room->room_id == id ? state.room->session : 0;
        if (!joined) {
            // Nobody is in the room yet, so the script is stored under the room ID, replacing an
            // earlier one for the same room.
            state.fake.login_scripts[id] = script;
        }
        return joined;
    });
    // Session 0 stands for no login; otherwise the steps play right away for the current login and
    // are not stored.
    if (session) {
        PlayScriptedStates(session, script, 0);
    }
}

int kivo_strata_fake_add_remote_user(const char* room_id,
                                     const char* user_id,
                                     const char* user_name) {
    const std::string room = Text(room_id);
    const std::string id = Text(user_id);
    const std::string name = Text(user_name);
    if (room.empty() || id.empty()) {
        return KIVO_ERROR_INVALID_PARAMETER;
    }
    const uint64_t session =
        ChangeLocalRoom(room, [&](RoomContent& content) { content.members[id] = name; });
    if (session) {
        ServerMemberAdded(session, id, name);
    }
    return 0;
}

int kivo_strata_fake_remove_remote_user(const char* room_id, const char* user_id) {
    const std::string room = Text(room_id);
    const std::string id = Text(user_id);
    // Filled inside the change and used after it: the erased streams are gone from the content by
    // the time they are reported.
    std::vector<std::string> streams;
    const uint64_t session = ChangeLocalRoom(room, [&](RoomContent& content) {
        content.members.erase(id);
        for (auto stream = content.streams.begin(); stream != content.streams.end();) {
            if (stream->second.user_id == id) {
                streams.push_back(stream->first);
                // erase() returns the next element; advancing the erased iterator would be
                // undefined, so only the other branch increments.
                stream = content.streams.erase(stream);
            } else {
                ++stream;
            }
        }
    });
    if (session) {
        // The user's streams are reported as removed before the user, so a receiver does not see
        // streams whose owner has already left.
        for (const std::string& stream : streams) {
            ServerStreamRemoved(session, stream);
        }
        ServerMemberRemoved(session, id);
    }
    return 0;
}

int kivo_strata_fake_add_remote_stream(const char* room_id,
                                       const char* user_id,
                                       const char* stream_id,
                                       const char* extra_info) {
    const std::string room = Text(room_id);
    RemoteStream stream;
    stream.user_id = Text(user_id);
    stream.stream_id = Text(stream_id);
    stream.extra_info = Text(extra_info);
    if (room.empty() || stream.user_id.empty() || stream.stream_id.empty()) {
        return KIVO_ERROR_INVALID_PARAMETER;
    }
    const uint64_t session = ChangeLocalRoom(room, [&](RoomContent& content) {
        auto member = content.members.find(stream.user_id);
        // The name comes from the member list, and a user who was not added first gets an empty
        // one. The lambda writes to the outer `stream`, so the report below carries the same name
        // as the stored copy.
        stream.user_name = member == content.members.end() ? std::string() : member->second;
        content.streams[stream.stream_id] = stream;
    });
    if (session) {
        ServerStreamAdded(session, stream);
    }
    return 0;
}

int kivo_strata_fake_remove_remote_stream(const char* room_id, const char* stream_id) {
    const std::string id = Text(stream_id);
    const uint64_t session =
        ChangeLocalRoom(Text(room_id), [&](RoomContent& content) { content.streams.erase(id); });
    if (session) {
        ServerStreamRemoved(session, id);
    }
    return 0;
}

int kivo_strata_fake_set_remote_stream_devices(const char* room_id,
                                               const char* stream_id,
                                               bool camera_on,
                                               bool mic_on) {
    const std::string id = Text(stream_id);
    // Tells an unknown stream, which is an error, from a known stream in a room nobody has joined,
    // which is stored and returns 0.
    bool known = false;
    const uint64_t session = ChangeLocalRoom(Text(room_id), [&](RoomContent& content) {
        auto stream = content.streams.find(id);
        if (stream != content.streams.end()) {
            known = true;
            stream->second.camera_on = camera_on;
            stream->second.mic_on = mic_on;
        }
    });
    if (!known) {
        return KIVO_ERROR_INVALID_PARAMETER;
    }
    if (session) {
        ServerStreamDevices(session, id, camera_on, mic_on);
    }
    return 0;
}

void kivo_strata_fake_set_loopback(unsigned int flags) {
    WithState([&](EngineState& state) {
        state.fake.loopback = flags;
        return 0;
    });
}

void kivo_strata_fake_set_devices(kivo_strata_fake_device_kind kind,
                                  const kivo_device_info* devices,
                                  int count) {
    // The cast carries the number over unchanged, so both enums must list their device kinds with
    // the same values.
    ReplaceDevices(static_cast<DeviceKind>(kind), devices, count);
}

void kivo_strata_fake_set_machine_records(const kivo_strata_fake_video_node* nodes,
                                          int node_count,
                                          const kivo_strata_fake_pcm_hint* hints,
                                          int hint_count) {
    // The records are built completely before they are published, and the state then holds them as
    // const. A later call swaps in a new object, so a reader that still holds the old pointer
    // keeps a consistent set.
    auto records = std::make_shared<MachineRecords>();
    for (int i = 0; nodes && i < std::min(node_count, 64); ++i) {
        MachineRecords::Node node;
        node.path = Text(nodes[i].path);
        // Without a capability the node keeps an all-zero answer, so it reports no capability
        // bits.
        std::memset(&node.capability, 0, sizeof(node.capability));
        if (nodes[i].capability) {
            std::memcpy(&node.capability, nodes[i].capability, sizeof(node.capability));
        }
        records->nodes.push_back(node);
    }
    for (int i = 0; hints && i < std::min(hint_count, 256); ++i) {
        PcmHint hint;
        hint.name = Text(hints[i].name);
        hint.desc = Text(hints[i].desc);
        // Text returns a string either way, so this flag is what keeps a missing ioid apart from
        // an empty one.
        hint.has_ioid = hints[i].ioid != nullptr;
        hint.ioid = Text(hints[i].ioid);
        records->hints.push_back(hint);
    }
    WithState([&](EngineState& state) {
        state.fake.machine_records = records;
        return 0;
    });
}

void kivo_strata_fake_use_system_devices(void) {
    WithState([](EngineState& state) {
        state.fake.machine_records.reset();
        return 0;
    });
}

void kivo_strata_fake_scan_machine_devices(void) {
    ScanMachineDevicesNow();
}

int kivo_strata_fake_unfreed_device_lists(void) {
    return UnfreedDeviceLists();
}

void kivo_strata_fake_set_player_pool(int media_players, int effect_players) {
    WithState([&](EngineState& state) {
        // Changes the setting alone; the player vectors keep their size until they are next built
        // from it. Values are held to 0..64, so -1 becomes 0, an empty pool. EngineCore::Reset
        // brings back the default of 4.
        state.fake.media_player_pool = std::min(std::max(media_players, 0), 64);
        state.fake.effect_player_pool = std::min(std::max(effect_players, 0), 64);
        return 0;
    });
}

void kivo_strata_fake_set_remote_video(int width, int height, int fps) {
    WithState([&](EngineState& state) {
        // Values out of range are adjusted rather than refused: a width of 0 becomes 2, and 5000
        // becomes 4096.
        state.fake.remote_width = std::min(std::max(width, 2), 4096);
        state.fake.remote_height = std::min(std::max(height, 2), 4096);
        state.fake.remote_fps = std::min(std::max(fps, 1), 1000);
        return 0;
    });
}

void kivo_strata_fake_set_media_duration(unsigned long long millisecond) {
    WithState([&](EngineState& state) {
        // Setting a duration also switches the players to generated media, since a decoded file
        // brings its own length.
        state.fake.generated_media = true;
        state.fake.media_duration_ms = millisecond;
        return 0;
    });
}

void kivo_strata_fake_set_answer_before_return(bool on) {
    WithState([&](EngineState& state) {
        // Read by AnswerDelay, which then turns delays into 0, and by AnswerBarrier, which then
        // waits for the events lane at the end of a call.
        state.fake.answer_before_return = on;
        return 0;
    });
}

void kivo_strata_fake_set_relay(const char* address) {
    WithState([&](EngineState& state) {
        // Null withdraws the override, while an empty address is still an override, one with an
        // empty relay.
        state.fake.relay_overridden = address != nullptr;
        state.fake.relay = Text(address);
        return 0;
    });
}

bool kivo_strata_fake_credentials(unsigned int* app_id,
                                  char* signature,
                                  int size,
                                  bool* is_test_env,
                                  int* scenario) {
    return WithState([&](EngineState& state) {
        // When the engine is not running, the outputs are left untouched. Otherwise each may be
        // null on its own, for a caller that needs just some of them.
        if (!state.running) {
            return false;
        }
        if (app_id) {
            *app_id = state.credentials.app_id;
        }
        CopyOut(state.credentials.signature, signature, size);
        if (is_test_env) {
            *is_test_env = state.credentials.test_environment;
        }
        if (scenario) {
            *scenario = state.credentials.scenario;
        }
        return true;
    });
}

bool kivo_strata_fake_is_running(void) {
    return WithState([](EngineState& state) { return state.running; });
}

int kivo_strata_fake_log_count(const char* needle) {
    return CountLogLines(Text(needle));
}

void kivo_strata_fake_reset(void) {
    // A reset stops the lanes, and from one of their threads it would have that thread stop
    // itself. The call is therefore logged and leaves the engine as it was.
    if (OnEngineThread()) {
        LogWarning("reset refused on an engine thread");
        return;
    }
    ResetEngine();
}

// Takes nothing but the ID and reads no engine state, so a test can work out the expected hue
// before any stream exists and compare it with what it measures in a frame.
int kivo_strata_fake_stream_hue(const char* stream_id) {
    return StreamHue(Text(stream_id));
}

int kivo_strata_fake_stream_pitch(const char* stream_id) {
    return StreamPitch(Text(stream_id));
}

int kivo_strata_fake_frame_hue(const unsigned char* bgra, int width, int height, int stride) {
    return MeasureHue(bgra, width, height, stride);
}

unsigned int kivo_strata_fake_frame_number(const unsigned char* bgra) {
    // A null frame reads as number 0 instead of being passed on.
    return bgra ? FrameNumberOf(bgra) : 0;
}

double kivo_strata_fake_tone_pitch(const short* samples, int count, int sample_rate, int channels) {
    return MeasurePitch(samples, count, sample_rate, channels);
}

float kivo_strata_fake_sound_level(const short* samples, int count) {
    return SoundLevel(samples, count);
}

}  // extern "C"
