#include "base/crypto/sha1_compress.h"

#include <cstddef>
#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#define KIVO_SHA_NI 1
#define KIVO_SHA_TARGET __attribute__((target("sha,sse4.1")))
#endif

namespace kivo_sha1_internal {

namespace {

#if KIVO_SHA_NI

// Read from CPUID itself: not every compiler's __builtin_cpu_supports knows "sha".
bool readShaNi() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || !(ecx & bit_SSE4_1))
        return false;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx))
        return false;
    return (ebx & (1u << 29)) != 0;  // SHA extensions
}

bool hasShaNi() {
    static const bool has = readShaNi();
    return has;
}

// Four rounds of the function group `f` (0 choose, 1 and 3 parity,
// 2 majority); the instruction takes it as an immediate.
KIVO_SHA_TARGET inline __m128i fourRounds(__m128i abcd, __m128i e, int f) {
    switch (f) {
        case 0:
            return _mm_sha1rnds4_epu32(abcd, e, 0);
        case 1:
            return _mm_sha1rnds4_epu32(abcd, e, 1);
        case 2:
            return _mm_sha1rnds4_epu32(abcd, e, 2);
        default:
            return _mm_sha1rnds4_epu32(abcd, e, 3);
    }
}

// The processor's SHA instructions over `blocks` whole blocks: each group g
// of four rounds takes the schedule words W[4g .. 4g+3], kept in a ring of
// four vectors.
KIVO_SHA_TARGET void compressNi(uint32_t state[5], const unsigned char* data, size_t blocks) {
    const __m128i bigEndian = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1b);
    __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
    for (; blocks > 0; --blocks, data += 64) {
        const __m128i abcdBefore = abcd;
        const __m128i eBefore = e0;
        __m128i w[4];
        for (int i = 0; i < 4; ++i)
            w[i] = _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), bigEndian);
        __m128i e = _mm_add_epi32(e0, w[0]);
        __m128i previous = abcd;
        abcd = fourRounds(abcd, e, 0);
        for (int g = 1; g < 20; ++g) {
            if (g >= 4) {
                __m128i& next = w[g & 3];
                next = _mm_sha1msg2_epu32(
                    _mm_xor_si128(_mm_sha1msg1_epu32(next, w[(g + 1) & 3]), w[(g + 2) & 3]),
                    w[(g + 3) & 3]);
            }
            e = _mm_sha1nexte_epu32(previous, w[g & 3]);
            previous = abcd;
            abcd = fourRounds(abcd, e, g / 5);
        }
        e0 = _mm_sha1nexte_epu32(previous, eBefore);
        abcd = _mm_add_epi32(abcd, abcdBefore);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1b));
    state[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}

#endif

inline uint32_t rotl(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

inline uint32_t load_be32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

inline uint32_t f_choose(uint32_t b, uint32_t c, uint32_t d) {
    return d ^ (b & (c ^ d));
}

inline uint32_t f_parity(uint32_t b, uint32_t c, uint32_t d) {
    return b ^ c ^ d;
}

inline uint32_t f_majority(uint32_t b, uint32_t c, uint32_t d) {
    return (b & c) | (d & (b | c));
}

// Message schedule word t (t >= 16), kept in a 16-word ring.
inline uint32_t expand(uint32_t w[16], int t) {
    const uint32_t x = rotl(w[(t + 13) & 15] ^ w[(t + 8) & 15] ^ w[(t + 2) & 15] ^ w[t & 15], 1);
    w[t & 15] = x;
    return x;
}

// One round with the five working words renamed instead of moved.
#define SHA1_ROUND(f, k, a, b, c, d, e, wt)                  \
    do {                                                     \
        (e) += rotl((a), 5) + f((b), (c), (d)) + (k) + (wt); \
        (b) = rotl((b), 30);                                 \
    } while (0)

#define SHA1_FIVE(f, k, t, wexpr)                    \
    SHA1_ROUND(f, k, a, b, c, d, e, wexpr((t) + 0)); \
    SHA1_ROUND(f, k, e, a, b, c, d, wexpr((t) + 1)); \
    SHA1_ROUND(f, k, d, e, a, b, c, wexpr((t) + 2)); \
    SHA1_ROUND(f, k, c, d, e, a, b, wexpr((t) + 3)); \
    SHA1_ROUND(f, k, b, c, d, e, a, wexpr((t) + 4))

}  // namespace

void compressPortable(uint32_t state[5], const unsigned char block[64]) {
    uint32_t w[16];
    for (int i = 0; i < 16; ++i)
        w[i] = load_be32(block + 4 * i);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];

#define W_LOAD(t) w[t]
#define W_EXPAND(t) expand(w, t)
    SHA1_FIVE(f_choose, 0x5a827999u, 0, W_LOAD);
    SHA1_FIVE(f_choose, 0x5a827999u, 5, W_LOAD);
    SHA1_FIVE(f_choose, 0x5a827999u, 10, W_LOAD);
    SHA1_ROUND(f_choose, 0x5a827999u, a, b, c, d, e, w[15]);
    SHA1_ROUND(f_choose, 0x5a827999u, e, a, b, c, d, W_EXPAND(16));
    SHA1_ROUND(f_choose, 0x5a827999u, d, e, a, b, c, W_EXPAND(17));
    SHA1_ROUND(f_choose, 0x5a827999u, c, d, e, a, b, W_EXPAND(18));
    SHA1_ROUND(f_choose, 0x5a827999u, b, c, d, e, a, W_EXPAND(19));
    SHA1_FIVE(f_parity, 0x6ed9eba1u, 20, W_EXPAND);
    SHA1_FIVE(f_parity, 0x6ed9eba1u, 25, W_EXPAND);
    SHA1_FIVE(f_parity, 0x6ed9eba1u, 30, W_EXPAND);
    SHA1_FIVE(f_parity, 0x6ed9eba1u, 35, W_EXPAND);
    SHA1_FIVE(f_majority, 0x8f1bbcdcu, 40, W_EXPAND);
    SHA1_FIVE(f_majority, 0x8f1bbcdcu, 45, W_EXPAND);
    SHA1_FIVE(f_majority, 0x8f1bbcdcu, 50, W_EXPAND);
    SHA1_FIVE(f_majority, 0x8f1bbcdcu, 55, W_EXPAND);
    SHA1_FIVE(f_parity, 0xca62c1d6u, 60, W_EXPAND);
    SHA1_FIVE(f_parity, 0xca62c1d6u, 65, W_EXPAND);
    SHA1_FIVE(f_parity, 0xca62c1d6u, 70, W_EXPAND);
    SHA1_FIVE(f_parity, 0xca62c1d6u, 75, W_EXPAND);
#undef W_LOAD
#undef W_EXPAND

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

#undef SHA1_FIVE
#undef SHA1_ROUND

namespace {

// Whole blocks, on the processor's instructions where it has them.
void compressBlocks(uint32_t state[5], const unsigned char* data, size_t blocks) {
#if KIVO_SHA_NI
    if (hasShaNi()) {
        compressNi(state, data, blocks);
        return;
    }
#endif
    for (; blocks > 0; --blocks, data += 64)
        compressPortable(state, data);
}

}  // namespace

void compress(uint32_t state[5], const unsigned char block[64]) {
    compressBlocks(state, block, 1);
}

void absorb(uint32_t state[5], unsigned char buffer[64], unsigned fill, const unsigned char* data,
            unsigned long len) {
    if (fill > 0) {
        const unsigned long take = len < 64 - fill ? len : 64 - fill;
        std::memcpy(buffer + fill, data, take);
        fill += static_cast<unsigned>(take);
        data += take;
        len -= take;
        if (fill < 64)
            return;
        compress(state, buffer);
    }
    const size_t blocks = len / 64;
    compressBlocks(state, data, blocks);
    data += blocks * 64;
    len -= blocks * 64;
    if (len > 0)
        std::memcpy(buffer, data, len);
}

}  // namespace kivo_sha1_internal
