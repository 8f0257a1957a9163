// What an encoder at a stream's configured bit rate would send for one
// captured frame or 10 ms audio block: the quality reports count these, not
// the raw bytes the stand-in moves, so they read like a real engine's.
#pragma once

#include <cstddef>

#include "platform/strata_engine/kivo_strata_engine.h"

namespace kivo {
namespace strata {

// A bit rate of 0 leaves the choice to the engine: its default target.
constexpr int kDefaultVideoKbps = 600;
constexpr int kDefaultAudioKbps = 48;

// The target's share of one frame at the configured frame rate, never more
// than the frame's raw bytes.
size_t EncodedVideoFrameBytes(const kivo_video_config& config, size_t raw_bytes);
// The base layer has a quarter of the pixels and takes a quarter of the
// full layer's share, never more than its raw bytes.
size_t EncodedBaseLayerFrameBytes(const kivo_video_config& config, size_t raw_bytes);
size_t EncodedAudioBlockBytes(const kivo_audio_config& config, size_t raw_bytes);

}  // namespace strata
}  // namespace kivo
