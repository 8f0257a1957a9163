// Playing streams of the room: state 1 at once, 2 while the stream is in
// the room, back to 1 when it leaves, 0 on stop or when the room ends.
#pragma once

#include <string>

#include "platform/strata_engine/src/engine_state.h"

namespace kivo {
namespace strata {

// `layer`: a kivo_player_video_layer, or kKeepLayer for a plain start (a
// new play takes the full frames). A repeated start with a layer changes
// the running play's layer.
constexpr int kKeepLayer = -1;
int StartPlaying(const char* stream_id, int layer = kKeepLayer);
int StopPlaying(const char* stream_id);
// 0 also for a stream not played.
int SetPlayLayer(const char* stream_id, int layer);

void AnnouncePlayingLocked(EngineState* state, const Room& room);
void StreamAppearedLocked(EngineState* state, const std::string& stream_id);
void StreamGoneLocked(EngineState* state, const std::string& stream_id);
void EndPlayingLocked(EngineState* state);

}  // namespace strata
}  // namespace kivo
