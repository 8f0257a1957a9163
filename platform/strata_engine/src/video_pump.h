// Video on the "strata_video" lane: generated frames of the capture
// channels, of in-process remote streams and of media players, each source
// on its own timer at its frame rate (RefreshMediaLocked, media_sources.h);
// frames the relay delivers; custom frames the application sends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/strata_engine/kivo_strata_engine.h"
#include "platform/strata_engine/src/message_pool.h"

namespace kivo {
namespace strata {

kivo_video_frame_param BgraParam(int width, int height, int stride);

// Drops the lane's patterns; only while the video lane is stopped.
void ForgetVideoLaneState();

// A video message from the relay link's thread (type byte and body).
void DeliverRelayVideo(uint64_t session, std::shared_ptr<MessageBuffer> message);

// A custom captured (or processed) BGRA frame: checked, copied and handed
// to the video lane. 0 or an error code.
int SendCustomFrame(const unsigned char* data,
                    unsigned int length,
                    const kivo_video_frame_param& param,
                    int channel,
                    bool processed);

}  // namespace strata
}  // namespace kivo
