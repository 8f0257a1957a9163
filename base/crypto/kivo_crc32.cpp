#include "base/crypto/kivo_crc32.h"

#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#define KIVO_CRC_CLMUL 1
#define KIVO_CRC_TARGET __attribute__((target("pclmul,sse4.1")))
#endif

namespace {

// Eight tables, so one loop round consumes eight bytes with one lookup each.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

constexpr CrcTables make_tables() {
    CrcTables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i)
        for (int s = 1; s < 8; ++s)
            t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xff];
    return t;
}

constexpr CrcTables kTables = make_tables();

#if KIVO_CRC_CLMUL

// Carry-less multiplication folds 64 bytes per round, four 16-byte lanes at
// once, then the lanes into one and Barrett's reduction into 32 bits
// (constants of the reflected polynomial: x^(k) mod P for the fold
// distances, P and its quotient). `c` and the result are the inverted
// register, as in the tables' loop; `n` is at least 64 and a multiple of 16.
KIVO_CRC_TARGET inline __m128i load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// `lane` carried over the fold distance of `constants`, plus `next`.
KIVO_CRC_TARGET inline __m128i foldInto(__m128i lane, __m128i constants, __m128i next) {
    const __m128i low = _mm_clmulepi64_si128(lane, constants, 0x00);
    const __m128i high = _mm_clmulepi64_si128(lane, constants, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

KIVO_CRC_TARGET uint32_t fold(uint32_t c, const unsigned char* data, size_t n) {
    const __m128i by64 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i by16 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i to32 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);

    __m128i x1 = _mm_xor_si128(load(data), _mm_cvtsi32_si128(static_cast<int>(c)));
    __m128i x2 = load(data + 16);
    __m128i x3 = load(data + 32);
    __m128i x4 = load(data + 48);
    data += 64;
    n -= 64;
    for (; n >= 64; data += 64, n -= 64) {
        x1 = foldInto(x1, by64, load(data));
        x2 = foldInto(x2, by64, load(data + 16));
        x3 = foldInto(x3, by64, load(data + 32));
        x4 = foldInto(x4, by64, load(data + 48));
    }
    x1 = foldInto(x1, by16, x2);
    x1 = foldInto(x1, by16, x3);
    x1 = foldInto(x1, by16, x4);
    for (; n >= 16; data += 16, n -= 16)
        x1 = foldInto(x1, by16, load(data));

    // 128 bits to 64, then to 32 by Barrett's reduction.
    x2 = _mm_clmulepi64_si128(x1, by16, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), to32, 0x00), x2);
    x2 = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), poly, 0x10), low32);
    x2 = _mm_clmulepi64_si128(x2, poly, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

bool hasClmul() {
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return has;
}

#endif

}  // namespace

unsigned int crc32(unsigned int crc, const unsigned char* data, int len) {
    if (!data || len <= 0)
        return crc;
    uint32_t c = ~crc;
    size_t n = static_cast<size_t>(len);
#if KIVO_CRC_CLMUL
    if (n >= 64 && hasClmul()) {
        const size_t folded = n & ~size_t{15};
        c = fold(c, data, folded);
        data += folded;
        n -= folded;
    }
#endif
    while (n >= 8) {
        const uint32_t lo = c ^ (uint32_t{data[0]} | (uint32_t{data[1]} << 8) |
                                 (uint32_t{data[2]} << 16) | (uint32_t{data[3]} << 24));
        const uint32_t hi = uint32_t{data[4]} | (uint32_t{data[5]} << 8) |
                            (uint32_t{data[6]} << 16) | (uint32_t{data[7]} << 24);
        c = kTables[7][lo & 0xff] ^ kTables[6][(lo >> 8) & 0xff] ^ kTables[5][(lo >> 16) & 0xff] ^
            kTables[4][lo >> 24] ^ kTables[3][hi & 0xff] ^ kTables[2][(hi >> 8) & 0xff] ^
            kTables[1][(hi >> 16) & 0xff] ^ kTables[0][hi >> 24];
        data += 8;
        n -= 8;
    }
    while (n--)
        c = kTables[0][(c ^ *data++) & 0xff] ^ (c >> 8);
    return ~c;
}
