/*
 * Turns a configured bit rate into bytes per frame or audio block; without state, so callers on
 * different threads need no lock.
 */
#include "platform/strata_engine/src/encoded_size.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kivo {
namespace strata {
namespace {

constexpr int kAudioBlocksPerSecond = 100;

size_t ShareOfTarget(int kbps, int fallback_kbps, int per_second, size_t raw_bytes) {
    const int target = kbps > 0 ? kbps : fallback_kbps;
    // One kilobit per second is 125 bytes per second, so 600 kbps at 15 fps gives 600 * 125 / 15 =
    // 5000 bytes; a rate of 0 divides by 1 instead.
    const double bytes = std::round(target * 125.0 / std::max(per_second, 1));
    return std::min(raw_bytes, static_cast<size_t>(bytes));
}

}  // namespace

size_t EncodedVideoFrameBytes(const kivo_video_config& config, size_t raw_bytes) {
    return ShareOfTarget(config.bitrate, kDefaultVideoKbps, config.fps, raw_bytes);
}

size_t EncodedBaseLayerFrameBytes(const kivo_video_config& config, size_t raw_bytes) {
    // SIZE_MAX leaves the full layer's share uncapped, since `raw_bytes` is the base layer's size;
    // adding 2 rounds to nearest, so 5000 becomes 1250.
    return std::min(raw_bytes, (EncodedVideoFrameBytes(config, SIZE_MAX) + 2) / 4);
}

size_t EncodedAudioBlockBytes(const kivo_audio_config& config, size_t raw_bytes) {
    return ShareOfTarget(config.bitrate, kDefaultAudioKbps, kAudioBlocksPerSecond, raw_bytes);
}

}  // namespace strata
}  // namespace kivo
