/*
 * Keeps the table of played streams and moves each entry between requesting and playing as the
 * room's streams come and go. The public calls take the engine mutex and change the table, then
 * tell the relay if the room has a link. The Locked functions are the room's side of it and expect
 * the mutex to be held. An entry stays in the table while its stream is away, which lets playing
 * resume without a new start.
 */
#include "platform/strata_engine/src/playing.h"

#include "platform/strata_engine/src/engine_core.h"
#include "platform/strata_engine/src/event_posts.h"
#include "platform/strata_engine/src/media_sources.h"
#include "platform/strata_engine/src/relay_audio_inbox.h"
#include "platform/strata_engine/src/relay_link.h"
#include "platform/strata_engine/src/text.h"
#include "platform/strata_engine/src/video_layer.h"

namespace kivo {
namespace strata {
namespace {

constexpr size_t kMaxStreamIdBytes = 255;

// Posts only on a real change, so announcing the same stream again after a rejoin gives no second
// event.
void SetPlayingLocked(PlayedStream* played) {
    if (played->state != KIVO_PLAYER_STATE_PLAYING) {
        played->state = KIVO_PLAYER_STATE_PLAYING;
        PostPlayerState(played->stream_id, KIVO_PLAYER_STATE_PLAYING, 0);
    }
}

void SendPlayLocked(const Room& room, const PlayedStream& played) {
    if (room.link) {
        room.link->SendControl(JsonObject()
                                   .Str("op", "play")
                                   .Str("stream_id", played.stream_id)
                                   .Int("layer", played.base_layer ? 1 : 0)
                                   .Text());
    }
}

// Sends the change to the relay when the room is joined through it.
void ChangeLayerLocked(EngineState* state, PlayedStream* played, int layer) {
    const bool base = IsBaseLayer(layer);
    // kKeepLayer leaves a running play as it is, and asking for the layer already in use sends
    // nothing.
    if (layer == kKeepLayer || played->base_layer == base) {
        return;
    }
    // Stored before sending, because SendPlayLocked reads the layer from the entry. While the room
    // is not connected the value just waits here, and AnnouncePlayingLocked sends it later.
    played->base_layer = base;
    if (state->room && state->room->state == KIVO_ROOM_STATE_CONNECTED) {
        SendPlayLocked(*state->room, *played);
    }
}

}  // namespace

int StartPlaying(const char* stream_id_text, int layer) {
    const std::string stream_id = Text(stream_id_text);
    if (stream_id.empty() || stream_id.size() > kMaxStreamIdBytes) {
        return KIVO_ERROR_INVALID_PARAMETER;
    }
    EngineCore& core = EngineCore::Get();
    {
        std::lock_guard<std::mutex> lock(core.mutex());
        EngineState& state = core.state();
        if (!state.running) {
            return KIVO_ERROR_ENGINE_NOT_STARTED;
        }
        if (!state.room) {
            // Being outside a room is reported through the event, while the call itself returns 0.
            PostPlayerState(stream_id, KIVO_PLAYER_STATE_NO_PLAY, KIVO_ERROR_PLAY_NOT_IN_ROOM);
            return 0;
        }
        // Looked up before the operator[] below, which would insert an entry for an unknown id. A
        // repeated start can change only the layer.
        auto running = state.played.find(stream_id);
        if (running != state.played.end()) {
            ChangeLayerLocked(&state, &running->second, layer);
            return 0;
        }
        PlayedStream& played = state.played[stream_id];
        played.stream_id = stream_id;
        played.base_layer = IsBaseLayer(layer);
        // Posted before the stream can be set to playing, so the requesting event is queued ahead
        // of the playing one.
        PostPlayerState(stream_id, KIVO_PLAYER_STATE_PLAY_REQUESTING, 0);
        Room& room = *state.room;
        if (room.state == KIVO_ROOM_STATE_CONNECTED) {
            SendPlayLocked(room, played);
            // A stream already in the room plays at once. For one that comes later,
            // StreamAppearedLocked makes the change.
            if (room.content.streams.count(stream_id)) {
                SetPlayingLocked(&played);
            }
        }
        RefreshMediaLocked(&state);
    }
    // Called once the block above has released the engine mutex.
    core.AnswerBarrier();
    return 0;
}

int StopPlaying(const char* stream_id_text) {
    const std::string stream_id = Text(stream_id_text);
    EngineCore& core = EngineCore::Get();
    {
        std::lock_guard<std::mutex> lock(core.mutex());
        EngineState& state = core.state();
        if (!state.running) {
            return KIVO_ERROR_ENGINE_NOT_STARTED;
        }
        // Stopping a stream that is not played succeeds without an event or a message to the
        // relay.
        if (!state.played.erase(stream_id)) {
            return 0;
        }
        PostPlayerState(stream_id, KIVO_PLAYER_STATE_NO_PLAY, 0);
        // Drops the audio still buffered, which would otherwise be heard if the same id were
        // played again.
        RelayAudioInbox::Get().Clear(stream_id);
        if (state.room && state.room->link) {
            state.room->link->SendControl(
                JsonObject().Str("op", "stop").Str("stream_id", stream_id).Text());
        }
        RefreshMediaLocked(&state);
    }
    core.AnswerBarrier();
    return 0;
}

int SetPlayLayer(const char* stream_id_text, int layer) {
    const std::string stream_id = Text(stream_id_text);
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EngineState& state = EngineCore::Get().state();
    if (!state.running) {
        return KIVO_ERROR_ENGINE_NOT_STARTED;
    }
    auto played = state.played.find(stream_id);
    if (played != state.played.end()) {
        ChangeLayerLocked(&state, &played->second, layer);
    }
    return 0;
}

// Sends each entry again with its current layer, then marks as playing those whose stream the room
// already lists.
void AnnouncePlayingLocked(EngineState* state, const Room& room) {
    for (auto& entry : state->played) {
        SendPlayLocked(room, entry.second);
        if (room.content.streams.count(entry.first)) {
            SetPlayingLocked(&entry.second);
        }
    }
}

void StreamAppearedLocked(EngineState* state, const std::string& stream_id) {
    auto played = state->played.find(stream_id);
    if (played != state->played.end()) {
        SetPlayingLocked(&played->second);
    }
}

void StreamGoneLocked(EngineState* state, const std::string& stream_id) {
    auto played = state->played.find(stream_id);
    // Only a playing stream falls back. One still being requested has nothing to undo and gets no
    // repeated event.
    if (played == state->played.end() || played->second.state != KIVO_PLAYER_STATE_PLAYING) {
        return;
    }
    played->second.state = KIVO_PLAYER_STATE_PLAY_REQUESTING;
    // Both flags are reset so that the stream's return is treated as a new beginning for video and
    // audio.
    played->second.first_video = false;
    played->second.first_audio = false;
    RelayAudioInbox::Get().Clear(stream_id);
    PostPlayerState(stream_id, KIVO_PLAYER_STATE_PLAY_REQUESTING, 0);
}

// Sends no stop messages to the relay. The table is emptied after the loop, since the loop is
// still walking it.
void EndPlayingLocked(EngineState* state) {
    for (const auto& entry : state->played) {
        PostPlayerState(entry.first, KIVO_PLAYER_STATE_NO_PLAY, 0);
        RelayAudioInbox::Get().Clear(entry.first);
    }
    state->played.clear();
}

}  // namespace strata
}  // namespace kivo
