// Publishing on the four channels: state 1 at once, 2 once the room's
// server took the stream, 0 on stop or when the room ends.
#pragma once

#include "platform/strata_engine/src/engine_state.h"

namespace kivo {
namespace strata {

bool ValidChannel(int channel);

int StartPublishing(const char* stream_id, int channel);
int StopPublishing(int channel);
// A sequence number; the answer comes as publisher_update_stream_extra_info_result.
int SetStreamExtraInfo(const char* extra_info, int channel);
int SendSei(const unsigned char* data, unsigned int length, int channel);

// Tells the relay whether each live channel's camera and microphone are on
// (after enable_camera, mute_microphone and the publish mutes).
void SendStreamStatesLocked(EngineState* state);

// After a (re)join: offers every publishing channel to the room's server.
void AnnouncePublishingLocked(EngineState* state, const Room& room);
// The room ended: every publishing channel to state 0 with `error_code`.
void EndPublishingLocked(EngineState* state, int error_code);

}  // namespace strata
}  // namespace kivo
