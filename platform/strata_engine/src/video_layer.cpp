#include "platform/strata_engine/src/video_layer.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kivo {
namespace strata {
namespace {

uint32_t PixelAt(const unsigned char* at) {
    uint32_t pixel;
    std::memcpy(&pixel, at, 4);
    return pixel;
}

// The rounded average of four BGRA pixels, two channels at a time: each
// 16-bit lane holds a sum of at most 4 x 255.
uint32_t Average(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    constexpr uint32_t kLanes = 0x00FF00FF;
    constexpr uint32_t kHalf = 0x00020002;
    const uint32_t even = (a & kLanes) + (b & kLanes) + (c & kLanes) + (d & kLanes) + kHalf;
    const uint32_t odd = ((a >> 8) & kLanes) + ((b >> 8) & kLanes) + ((c >> 8) & kLanes) +
                         ((d >> 8) & kLanes) + kHalf;
    return ((even >> 2) & kLanes) | (((odd >> 2) & kLanes) << 8);
}

// Output pixels [0, count) of one row from source rows `top` and `bottom`;
// answers how many it made (a multiple of 4 where SSE2 runs).
int HalveRowWide(const unsigned char* top, const unsigned char* bottom, int count,
                 unsigned char* out) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i two = _mm_set1_epi16(2);
    // Sums of the pixels in 16-bit lanes, pairs side by side: (p0+p1, p2+p3).
    auto pairs = [&](const unsigned char* t, const unsigned char* b) {
        const __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
        const __m128i lower = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        const __m128i left = _mm_add_epi16(_mm_unpacklo_epi8(upper, zero),
                                           _mm_unpacklo_epi8(lower, zero));
        const __m128i right = _mm_add_epi16(_mm_unpackhi_epi8(upper, zero),
                                            _mm_unpackhi_epi8(lower, zero));
        const __m128i sums = _mm_add_epi16(_mm_unpacklo_epi64(left, right),
                                           _mm_unpackhi_epi64(left, right));
        return _mm_srli_epi16(_mm_add_epi16(sums, two), 2);
    };
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const size_t at = static_cast<size_t>(x) * 8;
        const __m128i four =
            _mm_packus_epi16(pairs(top + at, bottom + at), pairs(top + at + 16, bottom + at + 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + static_cast<size_t>(x) * 4), four);
    }
    return x;
#else
    (void)top;
    (void)bottom;
    (void)count;
    (void)out;
    return 0;
#endif
}

}  // namespace

void HalfSizeOf(int width, int height, int* half_width, int* half_height) {
    const bool empty = width <= 0 || height <= 0;
    *half_width = empty ? 0 : std::max(1, width / 2);
    *half_height = empty ? 0 : std::max(1, height / 2);
}

void HalveFrameInto(const unsigned char* bgra,
                    int width,
                    int height,
                    size_t stride,
                    unsigned char* out) {
    int half_width = 0;
    int half_height = 0;
    HalfSizeOf(width, height, &half_width, &half_height);
    if (!bgra || half_width == 0) {
        return;
    }
    // A side of one pixel pairs that pixel with itself.
    const size_t right = width > 1 ? 4 : 0;
    const size_t below = height > 1 ? stride : 0;
    unsigned char* const first = out;
    for (int y = 0; y < half_height; ++y, out += static_cast<size_t>(half_width) * 4) {
        const unsigned char* top = bgra + static_cast<size_t>(2 * y) * stride;
        // Pairs of columns that both exist go the wide way.
        const int wide = width > 1 ? HalveRowWide(top, top + below, half_width, out) : 0;
        for (int x = wide; x < half_width; ++x) {
            const unsigned char* at = top + static_cast<size_t>(x) * 8;
            const uint32_t pixel = Average(PixelAt(at), PixelAt(at + right), PixelAt(at + below),
                                           PixelAt(at + below + right));
            std::memcpy(out + static_cast<size_t>(x) * 4, &pixel, 4);
        }
    }
    std::memcpy(first, bgra, 4);
}

HalfFrame HalveFrame(const unsigned char* bgra, int width, int height, size_t stride) {
    HalfFrame half;
    if (!bgra) {
        return half;
    }
    HalfSizeOf(width, height, &half.width, &half.height);
    half.pixels.resize(static_cast<size_t>(half.width) * half.height * 4);
    HalveFrameInto(bgra, width, height, stride, half.pixels.data());
    return half;
}

}  // namespace strata
}  // namespace kivo
