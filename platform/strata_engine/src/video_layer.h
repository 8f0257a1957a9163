// The base layer of layered video: the same picture at half width and half
// height, as a real engine's lower layer, made once by the publisher.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/strata_engine/kivo_strata_engine.h"

namespace kivo {
namespace strata {

// Layer 1 is the base; auto, the default and the extended base play the
// full frames.
inline bool IsBaseLayer(int layer) {
    return layer == KIVO_PLAYER_VIDEO_LAYER_BASE;
}

struct HalfFrame {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // BGRA, stride 4 x width
};

// A 2 x 2 box average of a BGRA frame, rounded, at least 1 x 1 (an odd
// last row or column is left out). Pixel (0,0) is copied, not averaged, so
// that a generated frame's number stays readable.
HalfFrame HalveFrame(const unsigned char* bgra, int width, int height, size_t stride);

// The half frame's size, as HalveFrame makes it; 0 x 0 for an empty frame.
void HalfSizeOf(int width, int height, int* half_width, int* half_height);
// HalveFrame into `out`, 4 x half width x half height bytes (a buffer that
// is reused frame after frame); nothing for an empty frame.
void HalveFrameInto(const unsigned char* bgra,
                    int width,
                    int height,
                    size_t stride,
                    unsigned char* out);

}  // namespace strata
}  // namespace kivo
