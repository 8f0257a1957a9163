// Internal: the SHA-1 compression function shared by both SHA-1 interfaces.
#pragma once

#include <cstdint>

namespace kivo_sha1_internal {

constexpr uint32_t kInitialHash[5] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};

// On the processor's SHA instructions where it has them.
void compress(uint32_t state[5], const unsigned char block[64]);
// The same in portable code (what compress() runs elsewhere).
void compressPortable(uint32_t state[5], const unsigned char block[64]);

// Feeds len bytes into a context whose buffer already holds `fill` bytes
// (fill < 64): completes and compresses the buffer, compresses whole blocks
// straight from data, keeps the tail in the buffer.
void absorb(uint32_t state[5], unsigned char buffer[64], unsigned fill, const unsigned char* data,
            unsigned long len);

}  // namespace kivo_sha1_internal
