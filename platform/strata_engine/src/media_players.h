// Media players: a pool of players by index. A loaded file is decoded on
// its own thread (media_playback.h) and its frames and audio follow the
// player's clock; with the test header's generated media, any existing
// file plays for the set duration with generated frames and a tone.
// Progress every progress interval, state 3 at the end (or back to the
// start when repeating). The media clock runs on the events lane while a
// player plays.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/strata_engine/src/engine_state.h"

namespace kivo {
namespace strata {

int CreateMediaPlayer();
int DestroyMediaPlayer(int index);
// 0, or a load result of media_decoder.h: -1 for a file that is not there
// (also reported through the load-resource callback). The caller waits
// while the file or URL opens (a URL at most 10 s without data).
int LoadMediaResource(const char* path, int index);
int StartMediaPlayer(int index);
int StopMediaPlayer(int index);
int PauseMediaPlayer(int index);
int ResumeMediaPlayer(int index);
// A sequence number, or -1 for an index without a player.
int SeekMediaPlayer(unsigned long long millisecond, int index);
int TakeMediaPlayerSnapshot(int index);

// Runs `change` on the created player at `index` under the engine mutex:
// its result, or the invalid-index code.
int WithMediaPlayer(int index, const std::function<int(MediaPlayer*)>& change);
// The player's value read by `read`, or `fallback` for a bad index.
unsigned long long ReadMediaPlayer(
    int index,
    const std::function<unsigned long long(const MediaPlayer&)>& read,
    unsigned long long fallback = 0);

unsigned long long PlayerPositionLocked(const MediaPlayer& player, int64_t now_ms);

}  // namespace strata
}  // namespace kivo
