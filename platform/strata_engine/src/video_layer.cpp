#include "platform/strata_engine/src/video_layer.h"

#include <algorithm>
#include <cstring>

namespace kivo {
namespace strata {

HalfFrame HalveFrame(const unsigned char* bgra, int width, int height, size_t stride) {
    HalfFrame half;
    if (!bgra || width <= 0 || height <= 0) {
        return half;
    }
    half.width = std::max(1, width / 2);
    half.height = std::max(1, height / 2);
    half.pixels.resize(static_cast<size_t>(half.width) * half.height * 4);
    unsigned char* out = half.pixels.data();
    for (int y = 0; y < half.height; ++y) {
        const unsigned char* top = bgra + static_cast<size_t>(2 * y) * stride;
        const unsigned char* bottom =
            bgra + static_cast<size_t>(std::min(2 * y + 1, height - 1)) * stride;
        for (int x = 0; x < half.width; ++x) {
            const size_t left = static_cast<size_t>(2 * x) * 4;
            const size_t right = static_cast<size_t>(std::min(2 * x + 1, width - 1)) * 4;
            for (int c = 0; c < 4; ++c) {
                const int sum = top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c];
                *out++ = static_cast<unsigned char>((sum + 2) / 4);
            }
        }
    }
    std::memcpy(half.pixels.data(), bgra, 4);
    return half;
}

}  // namespace strata
}  // namespace kivo
