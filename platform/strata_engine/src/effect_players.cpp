/*
 * Runs a fixed set of effect players, addressed by index, that play no sound here but report the
 * states a playing effect goes through. Each call looks up its player under the engine mutex,
 * updates the player's maps of loaded paths and playing effects, and posts the resulting event.
 * Starting an effect also posts a delayed EndEffect, which finishes it after a fixed time. Load
 * and seek return a sequence number that their later event repeats.
 */
#include "platform/strata_engine/src/effect_players.h"

#include "platform/strata_engine/src/emit.h"
#include "platform/strata_engine/src/engine_core.h"
#include "platform/strata_engine/src/regular_file.h"
#include "platform/strata_engine/src/text.h"

namespace kivo {
namespace strata {
namespace {

constexpr int kEffectDurationMs = 1000;

// Gives null for an index out of range and for a slot not created or already destroyed, so callers
// need just one check. The pointer is good only while the mutex is held.
EffectPlayer* PlayerLocked(EngineState* state, int index) {
    if (index < 0 || index >= static_cast<int>(state->effect_players.size()) ||
        !state->effect_players[index].created) {
        return nullptr;
    }
    return &state->effect_players[index];
}

void PostPlayState(unsigned int effect_id, int play_state, int error_code, int index) {
    EngineCore::Get().PostEvent([=] {
        emit::audio_effect_play_state_update(
            effect_id, static_cast<kivo_audio_effect_play_state>(play_state), error_code, index);
    });
}

// Runs as a delayed task, when the player may be destroyed or the effect stopped, so both are
// looked up afresh. An effect that is not in the playing state at that moment is left as it is,
// with no end report.
void EndEffect(unsigned int effect_id, int index) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EffectPlayer* player = PlayerLocked(&EngineCore::Get().state(), index);
    if (!player) {
        return;
    }
    auto playing = player->playing.find(effect_id);
    if (playing != player->playing.end() &&
        playing->second == KIVO_AUDIO_EFFECT_PLAY_STATE_PLAYING) {
        player->playing.erase(playing);
        PostPlayState(effect_id, KIVO_AUDIO_EFFECT_PLAY_STATE_PLAY_ENDED, 0, index);
    }
}

}  // namespace

int CreateEffectPlayer() {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EngineState& state = EngineCore::Get().state();
    if (!state.running) {
        return -1;
    }
    // The lowest free slot is taken, so indexes are reused: with 0 and 2 in use, the next player
    // gets 1. The result is -1 when the engine is not running or all slots are taken.
    for (size_t i = 0; i < state.effect_players.size(); ++i) {
        if (!state.effect_players[i].created) {
            state.effect_players[i] = EffectPlayer();
            state.effect_players[i].created = true;
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Assigning a fresh player clears created along with the loaded paths, playing effects and volume,
// which frees the slot. No state event is posted for effects that were still playing.
int DestroyEffectPlayer(int index) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EffectPlayer* player = PlayerLocked(&EngineCore::Get().state(), index);
    if (!player) {
        return KIVO_ERROR_AUDIO_EFFECT_PLAYER_INVALID_INDEX;
    }
    *player = EffectPlayer();
    return 0;
}

int StartEffect(unsigned int effect_id, const char* path_text, int index) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EffectPlayer* player = PlayerLocked(&EngineCore::Get().state(), index);
    if (!player) {
        return KIVO_ERROR_AUDIO_EFFECT_PLAYER_INVALID_INDEX;
    }
    std::string path = Text(path_text);
    // An empty path means the file loaded earlier under this ID. A path that is given wins over
    // the loaded one.
    if (path.empty() && player->loaded.count(effect_id)) {
        path = player->loaded[effect_id];
    }
    if (!IsRegularFile(path)) {
        // A missing file is reported by the event, with error -1, while the call itself returns 0.
        // Only a bad player index fails the call directly.
        PostPlayState(effect_id, KIVO_AUDIO_EFFECT_PLAY_STATE_NO_PLAY, -1, index);
        return 0;
    }
    player->playing[effect_id] = KIVO_AUDIO_EFFECT_PLAY_STATE_PLAYING;
    PostPlayState(effect_id, KIVO_AUDIO_EFFECT_PLAY_STATE_PLAYING, 0, index);
    // EndEffect locks the engine mutex itself, so it has to run as a task and not from here, where
    // the mutex is held.
    EngineCore::Get().PostEvent([=] { EndEffect(effect_id, index); }, kEffectDurationMs);
    return 0;
}

// Moves effects from one state to another and skips those not in from_state, so pausing an already
// paused effect changes nothing and posts nothing. With all set, effect_id is ignored.
int SetEffectState(unsigned int effect_id, bool all, int from_state, int to_state, int index) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EffectPlayer* player = PlayerLocked(&EngineCore::Get().state(), index);
    if (!player) {
        return KIVO_ERROR_AUDIO_EFFECT_PLAYER_INVALID_INDEX;
    }
    for (auto effect = player->playing.begin(); effect != player->playing.end();) {
        if ((all || effect->first == effect_id) && effect->second == from_state) {
            PostPlayState(effect->first, to_state, 0, index);
            if (to_state == KIVO_AUDIO_EFFECT_PLAY_STATE_NO_PLAY) {
                // Stopped effects leave the map. erase returns the next entry, so the loop must
                // continue past the increment, or it would skip one.
                effect = player->playing.erase(effect);
                continue;
            }
            effect->second = to_state;
        }
        ++effect;
    }
    return 0;
}

int LoadEffect(unsigned int effect_id, const char* path_text, int index) {
    const std::string path = Text(path_text);
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EngineCore& core = EngineCore::Get();
    EffectPlayer* player = PlayerLocked(&core.state(), index);
    if (!player) {
        return -1;
    }
    const int seq = core.NextSeqLocked();
    // A file that cannot be used still gets a sequence number, and its event carries -1; the path
    // stored before for this ID then stays.
    const int error_code = IsRegularFile(path) ? 0 : -1;
    if (error_code == 0) {
        player->loaded[effect_id] = path;
    }
    core.PostEvent([=] { emit::audio_effect_player_load_resource(seq, error_code, index); });
    return seq;
}

int UnloadEffect(unsigned int effect_id, int index) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EffectPlayer* player = PlayerLocked(&EngineCore::Get().state(), index);
    if (!player) {
        return KIVO_ERROR_AUDIO_EFFECT_PLAYER_INVALID_INDEX;
    }
    player->loaded.erase(effect_id);
    return 0;
}

int SeekEffect(unsigned int effect_id, int index) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EngineCore& core = EngineCore::Get();
    EffectPlayer* player = PlayerLocked(&core.state(), index);
    if (!player) {
        return -1;
    }
    const int seq = core.NextSeqLocked();
    // Seeking succeeds for an effect that has an entry in the map, paused ones included, and fails
    // once it was stopped or has ended.
    const int error_code = player->playing.count(effect_id) ? 0 : KIVO_ERROR_INVALID_PARAMETER;
    core.PostEvent([=] { emit::audio_effect_player_seek_to(seq, error_code, index); });
    return seq;
}

int SetEffectVolume(int volume, int index) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EffectPlayer* player = PlayerLocked(&EngineCore::Get().state(), index);
    if (!player) {
        return KIVO_ERROR_AUDIO_EFFECT_PLAYER_INVALID_INDEX;
    }
    player->volume = volume;
    return 0;
}

}  // namespace strata
}  // namespace kivo
