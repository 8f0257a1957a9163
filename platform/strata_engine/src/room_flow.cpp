/*
 * Carries a room login from the call that opens it to the report that ends it, turning server
 * reports into state changes and posted events. LoginRoom creates the room under a new session
 * number; a relay link, a script or a local answer then drives it on. Reports take the engine
 * mutex and do nothing unless their session is still the current one, so late reports of an ended
 * login fall away. A room's state and the posts about it are handled under the same lock. A link
 * is stopped only once that mutex is released, as its thread takes the mutex to report.
 */
#include "platform/strata_engine/src/room_flow.h"

#include <cstdlib>

#include "platform/strata_engine/src/emit.h"
#include "platform/strata_engine/src/engine_core.h"
#include "platform/strata_engine/src/engine_log.h"
#include "platform/strata_engine/src/event_posts.h"
#include "platform/strata_engine/src/media_sources.h"
#include "platform/strata_engine/src/playing.h"
#include "platform/strata_engine/src/publishing.h"
#include "platform/strata_engine/src/relay_link.h"
#include "platform/strata_engine/src/text.h"
#include "platform/strata_engine/src/whiteboard_module.h"

namespace kivo {
namespace strata {
namespace {

constexpr int kAnswerDelayMs = 10;
constexpr size_t kMaxRoomIdBytes = 127;

std::string RelayAddressLocked(const EngineState& state) {
    // An override wins even when it is empty, and an empty address means that no link is made and
    // the login is answered locally.
    if (state.fake.relay_overridden) {
        return state.fake.relay;
    }
    const char* address = std::getenv("KIVO_STRATA_RELAY");
    return address ? address : "";
}

// Publishing, playing and the whiteboards' link end with the room.
void EndRoomMediaLocked(EngineState* state, int error_code) {
    // Must run while the room still exists, because the whiteboards are told its session number;
    // callers reset the room only afterwards.
    EndPublishingLocked(state, error_code);
    EndPlayingLocked(state);
    RefreshMediaLocked(state);
    if (state->room) {
        whiteboard::RoomLeftLocked(state->room->session);
    }
}

void ApplyScriptedState(uint64_t session, const ScriptedState& step) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EngineState& state = EngineCore::Get().state();
    // Looked up when the step runs, not when it was scheduled: after a logout, or after an earlier
    // step that disconnected, the remaining steps find no room and do nothing.
    Room* room = SessionRoomLocked(&state, session);
    if (!room) {
        return;
    }
    // Copied because the reset below destroys the room, while the post after it still needs the
    // ID.
    const std::string room_id = room->room_id;
    if (step.state == KIVO_ROOM_STATE_DISCONNECTED) {
        EndRoomMediaLocked(&state, step.error_code);
        state.room.reset();
    } else {
        room->state = step.state;
    }
    PostRoomState(room_id, step.state, step.error_code, step.extended_data);
    if (step.state == KIVO_ROOM_STATE_CONNECTED) {
        // Each connected step takes the local content afresh and posts it whole, without comparing
        // it to what the room held before. A room not listed yet gets an empty entry here.
        room->content = state.local_rooms[room_id];
        PostRoomContent(room_id, room->content);
        AnnouncePublishingLocked(&state, *room);
        AnnouncePlayingLocked(&state, *room);
        RefreshMediaLocked(&state);
    }
}

// Compares by ID alone, in two passes for each kind: what only `before` has is gone, what only
// `after` has is new. With members A, B before and B, C after, A is posted as deleted and C as
// added, while B is not mentioned.
void PostJoinDifferences(const std::string& room_id,
                         const RoomContent& before,
                         const RoomContent& after) {
    std::vector<kivo_user> gone_users;
    std::vector<kivo_user> new_users;
    for (const auto& member : before.members) {
        if (!after.members.count(member.first)) {
            gone_users.push_back(MakeUser(member.first, member.second));
        }
    }
    for (const auto& member : after.members) {
        if (!before.members.count(member.first)) {
            new_users.push_back(MakeUser(member.first, member.second));
        }
    }
    std::vector<kivo_stream> gone_streams;
    std::vector<kivo_stream> new_streams;
    for (const auto& stream : before.streams) {
        if (!after.streams.count(stream.first)) {
            gone_streams.push_back(MakeStream(stream.second));
        }
    }
    for (const auto& stream : after.streams) {
        if (!before.streams.count(stream.first)) {
            new_streams.push_back(MakeStream(stream.second));
        }
    }
    PostUsers(room_id, KIVO_UPDATE_TYPE_DELETE, std::move(gone_users));
    PostUsers(room_id, KIVO_UPDATE_TYPE_ADD, std::move(new_users));
    // The member list leaves out the local user, hence the 1: three others in the room make a
    // count of 4.
    PostOnlineCount(room_id, static_cast<int>(after.members.size()) + 1);
    PostStreams(room_id, KIVO_UPDATE_TYPE_DELETE, std::move(gone_streams));
    PostStreams(room_id, KIVO_UPDATE_TYPE_ADD, std::move(new_streams));
    // A rejoin hears every extra information again, as a new member would.
    std::vector<kivo_room_extra_info> infos;
    for (const auto& info : after.extra_info) {
        infos.push_back(MakeExtraInfo(info));
    }
    PostExtraInfo(room_id, std::move(infos));
}

// A publisher turned its camera or microphone on or off.
void ReportStreamDevices(RemoteStream* stream, bool camera_on, bool mic_on) {
    const std::string stream_id = stream->stream_id;
    RemoteStream& remote = *stream;
    // Both comparisons come before the new values are stored, and their results travel in the
    // event, which later reports only the device that changed. If neither did, the event calls
    // nothing.
    const bool camera_changed = remote.camera_on != camera_on;
    const bool mic_changed = remote.mic_on != mic_on;
    remote.camera_on = camera_on;
    remote.mic_on = mic_on;
    EngineCore::Get().PostEvent([=] {
        if (camera_changed) {
            emit::remote_camera_state_update(
                stream_id.c_str(),
                camera_on ? KIVO_REMOTE_DEVICE_STATE_OPEN : KIVO_REMOTE_DEVICE_STATE_DISABLE);
        }
        if (mic_changed) {
            emit::remote_mic_state_update(stream_id.c_str(), mic_on
                                                                 ? KIVO_REMOTE_DEVICE_STATE_OPEN
                                                                 : KIVO_REMOTE_DEVICE_STATE_MUTE);
        }
    });
}

// Runs `use(state, room)` under the engine mutex while the login `session`
// is the engine's room.
template <typename Use>
void OnSessionRoom(uint64_t session, const Use& use) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EngineState& state = EngineCore::Get().state();
    if (Room* room = SessionRoomLocked(&state, session)) {
        use(state, *room);
    }
}

}  // namespace

// Delays add up, each step counting from the one before: a first delay of 10 with step delays 0,
// 500 and 200 runs them at 10, 510 and 710 ms. Each event owns a copy of its step, so the caller
// may drop the script at once.
void PlayScriptedStates(uint64_t session,
                        const std::vector<ScriptedState>& steps,
                        int first_delay_ms) {
    int at = first_delay_ms;
    for (const ScriptedState& step : steps) {
        at += step.delay_ms;
        EngineCore::Get().PostEvent([session, step] { ApplyScriptedState(session, step); }, at);
    }
}

// Keeps one entry per key: a known key is replaced in place and holds its position, a new one goes
// to the end.
void KeepExtraInfo(std::vector<ExtraInfo>* infos, const ExtraInfo& info) {
    for (auto& kept : *infos) {
        if (kept.key == info.key) {
            kept = info;
            return;
        }
    }
    infos->push_back(info);
}

// The session number, not the room ID, decides, since the same room can be left and entered again:
// a report for session 4 finds nothing once session 5 is the current login. The pointer is valid
// only while the mutex is held and the room is not reset.
Room* SessionRoomLocked(EngineState* state, uint64_t session) {
    return state->room && state->room->session == session ? state->room.get() : nullptr;
}

// False while the room is still joining or is reconnecting after a lost link, although a room
// exists then.
bool InConnectedRoomLocked(const EngineState& state) {
    return state.room && state.room->state == KIVO_ROOM_STATE_CONNECTED;
}

int LoginRoom(const char* room_id_text, const kivo_user& user, const kivo_room_config* config) {
    (void)config;  // member limits and tokens are the server's business
    const std::string room_id = Text(room_id_text);
    const std::string user_id = FieldText(user.user_id);
    // The room ID may have 1 to 127 bytes; bytes are counted, not characters, so non-ASCII text
    // reaches the limit sooner.
    if (room_id.empty() || room_id.size() > kMaxRoomIdBytes || user_id.empty()) {
        return KIVO_ERROR_INVALID_PARAMETER;
    }
    EngineCore& core = EngineCore::Get();
    std::shared_ptr<RelayLink> link;
    {
        std::lock_guard<std::mutex> lock(core.mutex());
        EngineState& state = core.state();
        if (!state.running) {
            return KIVO_ERROR_ENGINE_NOT_STARTED;
        }
        if (state.room) {
            return KIVO_ERROR_ROOM_ALREADY_LOGGED_IN;
        }
        // The room is set before any answer is scheduled, so that the answer finds its session. It
        // also makes a second login fail until this one has ended.
        state.room = std::make_unique<Room>();
        Room& room = *state.room;
        room.session = ++state.last_session;
        room.room_id = room_id;
        room.user_id = user_id;
        room.user_name = FieldText(user.user_name);
        const uint64_t session = room.session;

        const std::string address = RelayAddressLocked(state);
        if (!address.empty()) {
            std::string host;
            int port = 0;
            // A refused address still returns 0: the failure arrives as a disconnected state, like
            // a join that failed later. The room is reset first, so the next login is not turned
            // away as already logged in.
            if (!RelayLink::ParseAddress(address, &host, &port)) {
                LogWarning("relay address refused (loopback only): %s", address.c_str());
                state.room.reset();
                PostRoomState(room_id, KIVO_ROOM_STATE_DISCONNECTED, KIVO_ERROR_ROOM_JOIN_FAILED,
                              "");
                return 0;
            }
            RelayLink::Identity identity{state.credentials.app_id, room_id, user_id,
                                         room.user_name};
            // The retry window is configured in seconds, and the link takes milliseconds.
            link = std::make_shared<RelayLink>(host, port, identity, session,
                                               state.config.room_retry_seconds * 1000);
            room.link = link;
        } else {
            const int delay = state.fake.answer_before_return ? 0 : kAnswerDelayMs;
            auto script = state.fake.login_scripts.find(room_id);
            if (script != state.fake.login_scripts.end()) {
                PlayScriptedStates(session, script->second, delay);
                // A script serves one login. Its steps have been copied into their events by now,
                // so erasing it is harmless, and the next login to this room gets the ordinary
                // answer.
                state.fake.login_scripts.erase(script);
            } else {
                // The event carries a copy, so the login reports the room as it is now, even if
                // the local content changes before the answer runs.
                RoomContent content = state.local_rooms[room_id];
                core.PostEvent([session, content] { ServerJoined(session, content); }, delay);
            }
        }
    }
    if (link) {
        link->Start();
    }
    core.AnswerBarrier();
    return 0;
}

int LogoutRoom(const char* room_id_text) {
    const std::string room_id = Text(room_id_text);
    EngineCore& core = EngineCore::Get();
    std::shared_ptr<RelayLink> link;
    {
        std::lock_guard<std::mutex> lock(core.mutex());
        EngineState& state = core.state();
        if (!state.running) {
            return KIVO_ERROR_ENGINE_NOT_STARTED;
        }
        if (!state.room || state.room->room_id != room_id) {
            return KIVO_ERROR_ROOM_NOT_LOGGED_IN;
        }
        // Taken before the reset, which drops the room's own reference; the link must survive
        // until it is stopped below.
        link = state.room->link;
        EndRoomMediaLocked(&state, 0);
        state.room.reset();
        PostRoomState(room_id, KIVO_ROOM_STATE_DISCONNECTED, 0, "");
    }
    // Outside the lock: Stop waits for the link's thread, which may itself be waiting for this
    // mutex in a report, and the two would then block each other for good.
    if (link) {
        link->Stop();
    }
    core.AnswerBarrier();
    return 0;
}

// Ends the room as a logout does, but posts no room state and leaves the link to the caller, who
// must stop it after releasing the mutex. With no room it returns an empty string and leaves
// `*link` as it was.
std::string LeaveRoomForShutdownLocked(EngineState* state, std::shared_ptr<RelayLink>* link) {
    if (!state->room) {
        return std::string();
    }
    const std::string room_id = state->room->room_id;
    *link = state->room->link;
    EndRoomMediaLocked(state, 0);
    state->room.reset();
    return room_id;
}

void ServerJoined(uint64_t session, RoomContent content) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EngineState& state = EngineCore::Get().state();
    Room* room = SessionRoomLocked(&state, session);
    if (!room) {
        return;
    }
    // Read before it is set below: it tells a first join, which reports the whole content, from a
    // return after a lost link, which reports what changed. The old content is moved out first for
    // that comparison.
    const bool rejoin = room->joined_once;
    RoomContent before = std::move(room->content);
    room->content = std::move(content);
    room->state = KIVO_ROOM_STATE_CONNECTED;
    room->joined_once = true;
    // The boards first: whoever hears the room is connected may draw at once.
    whiteboard::RoomJoinedLocked(*room);
    PostRoomState(room->room_id, KIVO_ROOM_STATE_CONNECTED, 0, "");
    if (rejoin) {
        PostJoinDifferences(room->room_id, before, room->content);
    } else {
        PostRoomContent(room->room_id, room->content);
    }
    AnnouncePublishingLocked(&state, *room);
    AnnouncePlayingLocked(&state, *room);
    RefreshMediaLocked(&state);
}

void ServerLinkLost(uint64_t session) {
    OnSessionRoom(session, [&](EngineState&, Room& room) {
        // Only the step down from connected is reported, so repeated losses while reconnecting
        // stay silent. The content stays in the room, where the next join compares against it.
        if (room.state == KIVO_ROOM_STATE_CONNECTED) {
            room.state = KIVO_ROOM_STATE_CONNECTING;
            PostRoomState(room.room_id, KIVO_ROOM_STATE_CONNECTING, KIVO_ERROR_ROOM_TEMP_BROKEN,
                          "");
        }
    });
}

void ServerRoomEnded(uint64_t session, int error_code, const std::string& extended_data) {
    // Declared outside the locked block, so the link outlives the room's reset and can be stopped
    // once the mutex is free.
    std::shared_ptr<RelayLink> link;
    {
        std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
        EngineState& state = EngineCore::Get().state();
        Room* room = SessionRoomLocked(&state, session);
        if (!room) {
            return;
        }
        const std::string room_id = room->room_id;
        link = room->link;
        EndRoomMediaLocked(&state, error_code);
        state.room.reset();
        PostRoomState(room_id, KIVO_ROOM_STATE_DISCONNECTED, error_code, extended_data);
    }
    if (link) {
        link->Stop();  // on the link's own thread this only ends it
    }
}

void ServerMemberAdded(uint64_t session, const std::string& user_id, const std::string& user_name) {
    OnSessionRoom(session, [&](EngineState&, Room& room) {
        // The local user is never kept as a member; the online count adds it separately, and
        // storing it here would count it twice.
        if (user_id == room.user_id) {
            return;
        }
        // Stored by ID, so a member reported twice has the name replaced and is still counted
        // once.
        room.content.members[user_id] = user_name;
        PostUsers(room.room_id, KIVO_UPDATE_TYPE_ADD, {MakeUser(user_id, user_name)});
        PostOnlineCount(room.room_id, static_cast<int>(room.content.members.size()) + 1);
    });
}

void ServerMemberRemoved(uint64_t session, const std::string& user_id) {
    OnSessionRoom(session, [&](EngineState&, Room& room) {
        auto member = room.content.members.find(user_id);
        if (member == room.content.members.end()) {
            return;
        }
        // The user is built from the map entry, so this has to come before the erase, which
        // invalidates the iterator. The count is posted after it and so no longer includes the
        // member.
        PostUsers(room.room_id, KIVO_UPDATE_TYPE_DELETE, {MakeUser(user_id, member->second)});
        room.content.members.erase(member);
        PostOnlineCount(room.room_id, static_cast<int>(room.content.members.size()) + 1);
    });
}

void ServerStreamAdded(uint64_t session, const RemoteStream& stream) {
    OnSessionRoom(session, [&](EngineState& state, Room& room) {
        // The user's own streams are not kept as remote ones, so they are not announced back to
        // their publisher.
        if (stream.user_id == room.user_id) {
            return;
        }
        // Stored before the playing side is told that the stream appeared, so the room already
        // lists it by then. Removal mirrors this: the stream is erased first, then reported gone.
        room.content.streams[stream.stream_id] = stream;
        PostStreams(room.room_id, KIVO_UPDATE_TYPE_ADD, {MakeStream(stream)});
        StreamAppearedLocked(&state, stream.stream_id);
        RefreshMediaLocked(&state);
    });
}

void ServerStreamRemoved(uint64_t session, const std::string& stream_id) {
    OnSessionRoom(session, [&](EngineState& state, Room& room) {
        auto stream = room.content.streams.find(stream_id);
        if (stream == room.content.streams.end()) {
            return;
        }
        PostStreams(room.room_id, KIVO_UPDATE_TYPE_DELETE, {MakeStream(stream->second)});
        room.content.streams.erase(stream);
        StreamGoneLocked(&state, stream_id);
        RefreshMediaLocked(&state);
    });
}

void ServerStreamExtraInfo(uint64_t session,
                           const std::string& stream_id,
                           const std::string& extra_info) {
    OnSessionRoom(session, [&](EngineState&, Room& room) {
        auto stream = room.content.streams.find(stream_id);
        // A stream that is not listed is ignored: an update does not create an entry, as it lacks
        // the publisher and the other details.
        if (stream == room.content.streams.end()) {
            return;
        }
        stream->second.extra_info = extra_info;
        PostStreamExtraInfo(room.room_id, {MakeStream(stream->second)});
    });
}

void ServerStreamDevices(uint64_t session,
                         const std::string& stream_id,
                         bool camera_on,
                         bool mic_on) {
    OnSessionRoom(session, [&](EngineState&, Room& room) {
        auto stream = room.content.streams.find(stream_id);
        if (stream != room.content.streams.end()) {
            // The stored entry itself is passed, because the new device states are kept in it and
            // the next report is compared with them.
            ReportStreamDevices(&stream->second, camera_on, mic_on);
        }
    });
}

void ServerStreamLayers(uint64_t session, const std::string& stream_id, bool full, bool base) {
    OnSessionRoom(session, [&](EngineState& state, Room&) {
        // Concerns a stream this engine publishes, so it searches the publish channels instead of
        // the room's remote streams, and nothing is posted.
        for (ChannelState& ch : state.channels) {
            if (ch.stream_id == stream_id) {
                ch.full_layer_wanted = full;
                ch.base_layer_wanted = base;
            }
        }
    });
}

void ServerExtraInfo(uint64_t session, const ExtraInfo& info) {
    OnSessionRoom(session, [&](EngineState&, Room& room) {
        // Keeps the list current for the comparison at a rejoin, but posts just the entry that
        // changed.
        KeepExtraInfo(&room.content.extra_info, info);
        PostExtraInfo(room.room_id, {MakeExtraInfo(info)});
    });
}

void ServerCustomCommand(uint64_t session,
                         const std::string& from_id,
                         const std::string& from_name,
                         const std::string& command) {
    OnSessionRoom(session, [&](EngineState&, Room& room) {
        PostCustomCommand(room.room_id, MakeUser(from_id, from_name), command);
    });
}

void ServerBarrage(uint64_t session,
                   const std::string& from_id,
                   const std::string& from_name,
                   const std::string& message,
                   const std::string& message_id,
                   unsigned long long send_time) {
    // Filled before the lock is taken, as it depends only on the arguments; if the session has
    // ended it is simply dropped.
    kivo_barrage_message_info info;
    CopyField(info.message, message);
    CopyField(info.message_id, message_id);
    info.send_time = send_time;
    info.from_user = MakeUser(from_id, from_name);
    OnSessionRoom(session, [&](EngineState&, Room& room) { PostBarrage(room.room_id, info); });
}

void ServerBroadcast(uint64_t session,
                     const std::string& from_id,
                     const std::string& from_name,
                     const std::string& message,
                     unsigned long long message_id,
                     unsigned long long send_time) {
    kivo_broadcast_message_info info;
    CopyField(info.message, message);
    info.message_id = message_id;
    info.send_time = send_time;
    info.from_user = MakeUser(from_id, from_name);
    OnSessionRoom(session, [&](EngineState&, Room& room) { PostBroadcast(room.room_id, info); });
}

void ServerResult(uint64_t session, int seq, int error_code, const std::string& message_id) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EngineState& state = EngineCore::Get().state();
    if (!SessionRoomLocked(&state, session)) {
        return;
    }
    auto request = state.requests.find(seq);
    // An unknown sequence number is ignored, which includes a second result for the same request,
    // since the first one removes it.
    if (request == state.requests.end()) {
        return;
    }
    // A copy, because the erase destroys the stored request while the answer still needs it.
    const Request answered = request->second;
    state.requests.erase(request);
    AnswerRequestLocked(&state, answered, seq, error_code, message_id);
}

}  // namespace strata
}  // namespace kivo
