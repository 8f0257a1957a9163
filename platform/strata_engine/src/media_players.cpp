/*
 * Runs the pool of media players: an operation takes the engine mutex, changes one player's state
 * and position, and passes the result to its decoding playback. A position is kept as an anchor,
 * position_ms at steady time position_since_ms, so a playing player needs no update between ticks.
 * While some player plays, a timer on the events lane finds ends, repeats and due progress
 * reports. Callbacks are posted as events instead of being emitted under the mutex. After a player
 * starts or stops playing, UpdateMediaClockLocked must run so that the timer and the generated
 * media follow.
 */
#include "platform/strata_engine/src/media_players.h"

#include "platform/strata_engine/src/clock.h"
#include "platform/strata_engine/src/emit.h"
#include "platform/strata_engine/src/engine_core.h"
#include "platform/strata_engine/src/engine_log.h"
#include "platform/strata_engine/src/media_decoder.h"
#include "platform/strata_engine/src/media_playback.h"
#include "platform/strata_engine/src/media_sources.h"
#include "platform/strata_engine/src/regular_file.h"
#include "platform/strata_engine/src/text.h"

namespace kivo {
namespace strata {
namespace {

// Ends, repeats and progress are noticed only on a tick, so they can come about this many
// milliseconds late.
constexpr int kMediaClockMs = 20;

// The bounds are tested before the slot is read. A slot inside the pool that holds no created
// player is as invalid as an index outside it.
bool ValidIndexLocked(const EngineState& state, int index) {
    return index >= 0 && index < static_cast<int>(state.media_players.size()) &&
           state.media_players[index].created;
}

// The event captures copies of the numbers, so it needs neither the player nor the mutex that the
// callers hold.
void PostState(int index, int player_state, int error_code) {
    EngineCore::Get().PostEvent([=] {
        emit::media_player_state_update(static_cast<kivo_media_player_state>(player_state),
                                        error_code, index);
    });
}

// The decoding thread follows the player's clock.
void SyncPlaybackLocked(const MediaPlayer& player) {
    if (player.playback) {
        player.playback->SetClock(player.state == KIVO_MEDIA_PLAYER_STATE_PLAYING,
                                  player.position_ms, player.position_since_ms);
    }
}

// The clock jumped: decoding goes on from the player's position.
void SeekPlaybackLocked(const MediaPlayer& player) {
    // The playback takes the new place first and the clock after it. Both come from the player, so
    // callers store the new position before calling.
    if (player.playback) {
        player.playback->Seek(player.position_ms);
    }
    SyncPlaybackLocked(player);
}

// Callers set position_ms, and position_since_ms when playing begins, before coming here, because
// the playback receives the anchor together with the new state. The timer is left alone: that is
// UpdateMediaClockLocked's part.
void SetStateLocked(MediaPlayer* player, int index, int player_state) {
    player->state = player_state;
    SyncPlaybackLocked(*player);
    PostState(index, player_state, 0);
}

void MediaClockTick();

// The clock runs exactly while some player plays.
void UpdateMediaClockLocked(EngineState* state) {
    bool playing = false;
    for (const MediaPlayer& player : state->media_players) {
        playing = playing || player.state == KIVO_MEDIA_PLAYER_STATE_PLAYING;
    }
    EngineCore& core = EngineCore::Get();
    // Zero stands for no timer, so a second player that starts does not add another one.
    if (playing && state->media_clock_timer == 0) {
        state->media_clock_timer = core.AddTimer(Lane::kEvents, kMediaClockMs, MediaClockTick);
    } else if (!playing) {
        core.CancelTimer(Lane::kEvents, &state->media_clock_timer);
    }
    RefreshMediaLocked(state);
}

void MediaClockTick() {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EngineState& state = EngineCore::Get().state();
    // The time is read once, so all players are measured against the same moment.
    const int64_t now = SteadyMs();
    for (size_t i = 0; i < state.media_players.size(); ++i) {
        MediaPlayer& player = state.media_players[i];
        if (player.state != KIVO_MEDIA_PLAYER_STATE_PLAYING) {
            continue;
        }
        const int index = static_cast<int>(i);
        unsigned long long position = PlayerPositionLocked(player, now);
        // PlayerPositionLocked caps the position at the duration, so reaching equality is what
        // marks the end.
        if (position >= player.duration_ms) {
            if (player.repeat) {
                // The anchor restarts at zero from this tick; time run past the end is not carried
                // over. A progress report due now gives position 0.
                player.position_ms = 0;
                player.position_since_ms = now;
                position = 0;
                SeekPlaybackLocked(player);
            } else {
                // Outside playing the position is read as stored, so it is pinned to the duration
                // here. A later start recognises the end by it and begins again from zero.
                player.position_ms = player.duration_ms;
                SetStateLocked(&player, index, KIVO_MEDIA_PLAYER_STATE_PLAY_ENDED);
                continue;
            }
        }
        // Counting restarts at the tick that reported, so intervals round up to ticks: with a tick
        // every 20 ms and an interval of 50, reports come at 60 and 120 ms.
        if (now - player.last_progress_ms >= static_cast<int64_t>(player.progress_interval_ms)) {
            player.last_progress_ms = now;
            EngineCore::Get().PostEvent(
                [=] { emit::media_player_playing_progress(position, index); });
        }
    }
    // Done once after the loop, so the tick that ends the last playing player also cancels the
    // timer.
    UpdateMediaClockLocked(&state);
}

}  // namespace

unsigned long long PlayerPositionLocked(const MediaPlayer& player, int64_t now_ms) {
    if (player.state != KIVO_MEDIA_PLAYER_STATE_PLAYING) {
        return player.position_ms;
    }
    // With position_ms 5000 stored at time 100000, a read at 100750 gives 5750, or 5600 if the
    // file lasts only 5600 ms.
    const unsigned long long position =
        player.position_ms + static_cast<unsigned long long>(now_ms - player.position_since_ms);
    return position < player.duration_ms ? position : player.duration_ms;
}

// `change` runs with the mutex held, so it must not call this, ReadMediaPlayer or anything else
// that locks it: one thread cannot lock a std::mutex twice. The player pointer is for use inside
// the call, as the slot may be reset afterwards.
int WithMediaPlayer(int index, const std::function<int(MediaPlayer*)>& change) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EngineState& state = EngineCore::Get().state();
    if (!ValidIndexLocked(state, index)) {
        return KIVO_ERROR_MEDIA_PLAYER_INVALID_INDEX;
    }
    return change(&state.media_players[index]);
}

unsigned long long ReadMediaPlayer(
    int index,
    const std::function<unsigned long long(const MediaPlayer&)>& read,
    unsigned long long fallback) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EngineState& state = EngineCore::Get().state();
    return ValidIndexLocked(state, index) ? read(state.media_players[index]) : fallback;
}

// Hands out the lowest free slot, so an index comes back into use once its player is destroyed. -1
// means that the engine is not running or that every slot is taken; the pool is not grown here.
int CreateMediaPlayer() {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EngineState& state = EngineCore::Get().state();
    if (!state.running) {
        return -1;
    }
    for (size_t i = 0; i < state.media_players.size(); ++i) {
        if (!state.media_players[i].created) {
            state.media_players[i] = MediaPlayer();
            state.media_players[i].created = true;
            return static_cast<int>(i);
        }
    }
    return -1;
}

int DestroyMediaPlayer(int index) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EngineState& state = EngineCore::Get().state();
    if (!ValidIndexLocked(state, index)) {
        return KIVO_ERROR_MEDIA_PLAYER_INVALID_INDEX;
    }
    // Overwriting the slot clears `created` and drops its hold on the playback, without posting a
    // state event. The clock is updated afterwards, since this may have been the last playing
    // player.
    state.media_players[index] = MediaPlayer();
    UpdateMediaClockLocked(&state);
    return 0;
}

namespace {

bool IsUrl(const std::string& path) {
    return path.compare(0, 8, "https://") == 0;
}

// Opens outside the engine mutex: a URL may take a while.
int OpenMedia(const std::string& path,
              const std::string& ca_file,
              std::unique_ptr<MediaDecoder>* decoder) {
    if (!IsUrl(path) && !IsRegularFile(path)) {
        return kMediaMissing;
    }
    return MediaDecoder::Open(path, ca_file, decoder);
}

}  // namespace

// Works in three steps: copy the settings under the mutex, open the media without it, then lock
// again to install the result. A failed open still replaces what was loaded: the player is left
// with no playback, a zero duration and `loaded` false.
int LoadMediaResource(const char* path_text, int index) {
    const std::string path = Text(path_text);
    bool generated = false;
    std::string ca_file;
    {
        std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
        EngineState& state = EngineCore::Get().state();
        if (!ValidIndexLocked(state, index)) {
            return KIVO_ERROR_MEDIA_PLAYER_INVALID_INDEX;
        }
        generated = state.fake.generated_media;
        ca_file = state.config.media_ca_file;
    }
    std::unique_ptr<MediaDecoder> decoder;
    // Generated media needs only an existing file and leaves `decoder` empty, which is how the
    // code below tells the two kinds apart.
    const int result = generated ? (IsRegularFile(path) ? 0 : kMediaMissing)
                                 : OpenMedia(path, ca_file, &decoder);
    if (result != 0) {
        LogWarning("media player %d: load refused (%d)", index, result);
    }
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EngineState& state = EngineCore::Get().state();
    // The player may have been destroyed while the media was opening, so the index is checked
    // again. In that case the decoder is dropped and no load event is posted.
    if (!ValidIndexLocked(state, index)) {
        return KIVO_ERROR_MEDIA_PLAYER_INVALID_INDEX;
    }
    MediaPlayer& player = state.media_players[index];
    if (player.state != KIVO_MEDIA_PLAYER_STATE_NO_PLAY) {
        player.position_ms = 0;
        SetStateLocked(&player, index, KIVO_MEDIA_PLAYER_STATE_NO_PLAY);
    }
    player.playback.reset();
    player.path = path;
    player.loaded = result == 0;
    player.position_ms = 0;
    player.duration_ms = 0;
    if (player.loaded && decoder) {
        // The duration is read first because the next line moves the decoder away.
        player.duration_ms = decoder->info().duration_ms;
        player.playback = MediaPlayback::Start(std::move(decoder), index);
    } else if (player.loaded) {
        player.duration_ms = state.fake.media_duration_ms;
    }
    EngineCore::Get().PostEvent([=] { emit::media_player_load_resource(result, index); });
    // A player that was playing has been stopped above, so the timer may no longer be needed.
    UpdateMediaClockLocked(&state);
    return result;
}

namespace {

// A file played from its end plays from the start; from anywhere else it
// plays on from where a seek put it.
void FromTheStartIfAtTheEndLocked(MediaPlayer* player) {
    // An ended player sits exactly at its duration, and so does one sought past it: 60000 of 60000
    // goes back to 0, while 59980 stays.
    if (player->position_ms >= player->duration_ms) {
        player->position_ms = 0;
        SeekPlaybackLocked(*player);
    }
}

}  // namespace

int StartMediaPlayer(int index) {
    return WithMediaPlayer(index, [index](MediaPlayer* player) {
        if (!player->loaded) {
            return static_cast<int>(KIVO_ERROR_INVALID_PARAMETER);
        }
        const int64_t now = SteadyMs();
        FromTheStartIfAtTheEndLocked(player);
        // Both times are set before the state, which hands the anchor to the playback. The first
        // progress report is due one interval from here.
        player->position_since_ms = now;
        player->last_progress_ms = now;
        SetStateLocked(player, index, KIVO_MEDIA_PLAYER_STATE_PLAYING);
        UpdateMediaClockLocked(&EngineCore::Get().state());
        return 0;
    });
}

int StopMediaPlayer(int index) {
    return WithMediaPlayer(index, [index](MediaPlayer* player) {
        // A player already stopped gets no second state event. Otherwise the playback is kept and
        // rewound, so the player can start again without another load.
        if (player->state != KIVO_MEDIA_PLAYER_STATE_NO_PLAY) {
            player->position_ms = 0;
            SeekPlaybackLocked(*player);
            SetStateLocked(player, index, KIVO_MEDIA_PLAYER_STATE_NO_PLAY);
            UpdateMediaClockLocked(&EngineCore::Get().state());
        }
        return 0;
    });
}

int PauseMediaPlayer(int index) {
    return WithMediaPlayer(index, [index](MediaPlayer* player) {
        if (player->state == KIVO_MEDIA_PLAYER_STATE_PLAYING) {
            // This must come before the state change: PlayerPositionLocked returns the stored
            // position for a player that is not playing, so the time played since the last anchor
            // would be lost.
            player->position_ms = PlayerPositionLocked(*player, SteadyMs());
            SetStateLocked(player, index, KIVO_MEDIA_PLAYER_STATE_PAUSING);
            UpdateMediaClockLocked(&EngineCore::Get().state());
        }
        return 0;
    });
}

int ResumeMediaPlayer(int index) {
    return WithMediaPlayer(index, [index](MediaPlayer* player) {
        if (player->state == KIVO_MEDIA_PLAYER_STATE_PAUSING) {
            // A pause moved to the end by a seek plays again, not ends at once.
            FromTheStartIfAtTheEndLocked(player);
            // The anchor moves to now, or the time spent paused would count as played: a player
            // paused at 5000 for 30 s would go on from 35000.
            player->position_since_ms = SteadyMs();
            SetStateLocked(player, index, KIVO_MEDIA_PLAYER_STATE_PLAYING);
            UpdateMediaClockLocked(&EngineCore::Get().state());
        }
        return 0;
    });
}

// The state is kept: a playing player plays on from the new place and a held one stays held there.
// An unloaded player still uses up a sequence number, and the callback carries the error under it.
int SeekMediaPlayer(unsigned long long millisecond, int index) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EngineCore& core = EngineCore::Get();
    EngineState& state = core.state();
    if (!ValidIndexLocked(state, index)) {
        return -1;
    }
    MediaPlayer& player = state.media_players[index];
    const int seq = core.NextSeqLocked();
    const int error_code = player.loaded ? 0 : KIVO_ERROR_INVALID_PARAMETER;
    if (player.loaded) {
        // A place past the end becomes the end: 90000 in a file of 60000 ms gives 60000. A playing
        // player then ends or repeats at the next tick.
        player.position_ms = millisecond < player.duration_ms ? millisecond : player.duration_ms;
        player.position_since_ms = SteadyMs();
        SeekPlaybackLocked(player);
    }
    core.PostEvent([=] { emit::media_player_seek_to(seq, error_code, index); });
    return seq;
}

int TakeMediaPlayerSnapshot(int index) {
    return WithMediaPlayer(index, [index](MediaPlayer* player) {
        const int error_code = player->loaded ? 0 : KIVO_ERROR_INVALID_PARAMETER;
        EngineCore::Get().PostEvent(
            [=] { emit::media_player_take_snapshot_result(error_code, nullptr, index); });
        return 0;
    });
}

}  // namespace strata
}  // namespace kivo
