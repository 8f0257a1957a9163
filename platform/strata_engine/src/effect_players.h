// Audio-effect players: a pool by index, each playing short effects by ID.
// An effect plays for one second (state 1, then 3); loads and seeks answer
// under their sequence numbers.
#pragma once

#include "platform/strata_engine/kivo_strata_engine.h"

namespace kivo {
namespace strata {

int CreateEffectPlayer();
int DestroyEffectPlayer(int index);
int StartEffect(unsigned int effect_id, const char* path, int index);
// `play_state` for one effect, or for all (`all` true) of the player.
int SetEffectState(unsigned int effect_id, bool all, int from_state, int to_state, int index);
int LoadEffect(unsigned int effect_id, const char* path, int index);
int UnloadEffect(unsigned int effect_id, int index);
int SeekEffect(unsigned int effect_id, int index);
int SetEffectVolume(int volume, int index);

}  // namespace strata
}  // namespace kivo
