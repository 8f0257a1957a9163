// Playing streams of the room: state 1 at once, 2 while the stream is in
// the room, back to 1 when it leaves, 0 on stop or when the room ends.
#pragma once

#include <string>

#include "platform/strata_engine/src/engine_state.h"

namespace kivo {
namespace strata {

int StartPlaying(const char* stream_id);
int StopPlaying(const char* stream_id);

void AnnouncePlayingLocked(EngineState* state, const Room& room);
void StreamAppearedLocked(EngineState* state, const std::string& stream_id);
void StreamGoneLocked(EngineState* state, const std::string& stream_id);
void EndPlayingLocked(EngineState* state);

}  // namespace strata
}  // namespace kivo
