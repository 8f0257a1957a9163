/*
 * Computes MD5 digests, either over data fed in pieces or over one buffer in a single call. A
 * context is initialised, updated any number of times and finalised. Updates gather input into
 * 64-byte blocks and hand each full block to the transform, which folds it into four state words.
 * The context also keeps the message length in bits and the number of bytes waiting in its block,
 * and finalising uses both to pad the last block. The md5_* functions at the end forward to the
 * same code under other names.
 */
#include "base/crypto/kivo_md5.h"

#include <cstdint>
#include <cstring>

namespace {

// n must lie between 1 and 31, since a shift by 32 is undefined for a 32-bit value; the steps
// below use 4 to 23.
inline uint32_t rotl(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

// Assembles the word from single bytes, so neither the alignment of p nor the byte order of the
// machine matters.
inline uint32_t load_le32(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

inline void store_le32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

// Picks each bit from y where x has a 1 and from z where it has a 0, with one operation fewer than
// the usual (x & y) | (~x & z). MD5_G is the same choice with z selecting between x and y.
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define MD5_G(x, y, z) ((y) ^ ((z) & ((x) ^ (y))))
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))
// Expands to two statements, so it must not stand as the body of an if or loop without braces.
#define MD5_STEP(f, a, b, c, d, x, t, s) \
    (a) += f((b), (c), (d)) + (x) + (t); \
    (a) = rotl((a), (s)) + (b)

// Mixes one block into the state in four rounds of 16 steps.
void transform(uint32_t state[4], const unsigned char block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = load_le32(block + 4 * i);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    // Instead of moving values between registers, each step names them one place further round, so
    // the register being changed runs a, d, c, b. The first round takes the message words in
    // order.
    MD5_STEP(MD5_F, a, b, c, d, x[0], 0xd76aa478, 7);
    MD5_STEP(MD5_F, d, a, b, c, x[1], 0xe8c7b756, 12);
    MD5_STEP(MD5_F, c, d, a, b, x[2], 0x242070db, 17);
    MD5_STEP(MD5_F, b, c, d, a, x[3], 0xc1bdceee, 22);
    MD5_STEP(MD5_F, a, b, c, d, x[4], 0xf57c0faf, 7);
    MD5_STEP(MD5_F, d, a, b, c, x[5], 0x4787c62a, 12);
    MD5_STEP(MD5_F, c, d, a, b, x[6], 0xa8304613, 17);
    MD5_STEP(MD5_F, b, c, d, a, x[7], 0xfd469501, 22);
    MD5_STEP(MD5_F, a, b, c, d, x[8], 0x698098d8, 7);
    MD5_STEP(MD5_F, d, a, b, c, x[9], 0x8b44f7af, 12);
    MD5_STEP(MD5_F, c, d, a, b, x[10], 0xffff5bb1, 17);
    MD5_STEP(MD5_F, b, c, d, a, x[11], 0x895cd7be, 22);
    MD5_STEP(MD5_F, a, b, c, d, x[12], 0x6b901122, 7);
    MD5_STEP(MD5_F, d, a, b, c, x[13], 0xfd987193, 12);
    MD5_STEP(MD5_F, c, d, a, b, x[14], 0xa679438e, 17);
    MD5_STEP(MD5_F, b, c, d, a, x[15], 0x49b40821, 22);

    // Step i of this round uses word (5 * i + 1) mod 16, giving 1, 6, 11, 0 and so on.
    MD5_STEP(MD5_G, a, b, c, d, x[1], 0xf61e2562, 5);
    MD5_STEP(MD5_G, d, a, b, c, x[6], 0xc040b340, 9);
    MD5_STEP(MD5_G, c, d, a, b, x[11], 0x265e5a51, 14);
    MD5_STEP(MD5_G, b, c, d, a, x[0], 0xe9b6c7aa, 20);
    MD5_STEP(MD5_G, a, b, c, d, x[5], 0xd62f105d, 5);
    MD5_STEP(MD5_G, d, a, b, c, x[10], 0x02441453, 9);
    MD5_STEP(MD5_G, c, d, a, b, x[15], 0xd8a1e681, 14);
    MD5_STEP(MD5_G, b, c, d, a, x[4], 0xe7d3fbc8, 20);
    MD5_STEP(MD5_G, a, b, c, d, x[9], 0x21e1cde6, 5);
    MD5_STEP(MD5_G, d, a, b, c, x[14], 0xc33707d6, 9);
    MD5_STEP(MD5_G, c, d, a, b, x[3], 0xf4d50d87, 14);
    MD5_STEP(MD5_G, b, c, d, a, x[8], 0x455a14ed, 20);
    MD5_STEP(MD5_G, a, b, c, d, x[13], 0xa9e3e905, 5);
    MD5_STEP(MD5_G, d, a, b, c, x[2], 0xfcefa3f8, 9);
    MD5_STEP(MD5_G, c, d, a, b, x[7], 0x676f02d9, 14);
    MD5_STEP(MD5_G, b, c, d, a, x[12], 0x8d2a4c8a, 20);

    // Here the word is (3 * i + 5) mod 16: 5, 8, 11, 14 and so on.
    MD5_STEP(MD5_H, a, b, c, d, x[5], 0xfffa3942, 4);
    MD5_STEP(MD5_H, d, a, b, c, x[8], 0x8771f681, 11);
    MD5_STEP(MD5_H, c, d, a, b, x[11], 0x6d9d6122, 16);
    MD5_STEP(MD5_H, b, c, d, a, x[14], 0xfde5380c, 23);
    MD5_STEP(MD5_H, a, b, c, d, x[1], 0xa4beea44, 4);
    MD5_STEP(MD5_H, d, a, b, c, x[4], 0x4bdecfa9, 11);
    MD5_STEP(MD5_H, c, d, a, b, x[7], 0xf6bb4b60, 16);
    MD5_STEP(MD5_H, b, c, d, a, x[10], 0xbebfbc70, 23);
    MD5_STEP(MD5_H, a, b, c, d, x[13], 0x289b7ec6, 4);
    MD5_STEP(MD5_H, d, a, b, c, x[0], 0xeaa127fa, 11);
    MD5_STEP(MD5_H, c, d, a, b, x[3], 0xd4ef3085, 16);
    MD5_STEP(MD5_H, b, c, d, a, x[6], 0x04881d05, 23);
    MD5_STEP(MD5_H, a, b, c, d, x[9], 0xd9d4d039, 4);
    MD5_STEP(MD5_H, d, a, b, c, x[12], 0xe6db99e5, 11);
    MD5_STEP(MD5_H, c, d, a, b, x[15], 0x1fa27cf8, 16);
    MD5_STEP(MD5_H, b, c, d, a, x[2], 0xc4ac5665, 23);

    // The last round uses word 7 * i mod 16: 0, 7, 14, 5 and so on.
    MD5_STEP(MD5_I, a, b, c, d, x[0], 0xf4292244, 6);
    MD5_STEP(MD5_I, d, a, b, c, x[7], 0x432aff97, 10);
    MD5_STEP(MD5_I, c, d, a, b, x[14], 0xab9423a7, 15);
    MD5_STEP(MD5_I, b, c, d, a, x[5], 0xfc93a039, 21);
    MD5_STEP(MD5_I, a, b, c, d, x[12], 0x655b59c3, 6);
    MD5_STEP(MD5_I, d, a, b, c, x[3], 0x8f0ccc92, 10);
    MD5_STEP(MD5_I, c, d, a, b, x[10], 0xffeff47d, 15);
    MD5_STEP(MD5_I, b, c, d, a, x[1], 0x85845dd1, 21);
    MD5_STEP(MD5_I, a, b, c, d, x[8], 0x6fa87e4f, 6);
    MD5_STEP(MD5_I, d, a, b, c, x[15], 0xfe2ce6e0, 10);
    MD5_STEP(MD5_I, c, d, a, b, x[6], 0xa3014314, 15);
    MD5_STEP(MD5_I, b, c, d, a, x[13], 0x4e0811a1, 21);
    MD5_STEP(MD5_I, a, b, c, d, x[4], 0xf7537e82, 6);
    MD5_STEP(MD5_I, d, a, b, c, x[11], 0xbd3af235, 10);
    MD5_STEP(MD5_I, c, d, a, b, x[2], 0x2ad7d2bb, 15);
    MD5_STEP(MD5_I, b, c, d, a, x[9], 0xeb86d391, 21);

    // Adding to the earlier state, not replacing it, chains the blocks, so they must be processed
    // in message order.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

#undef MD5_STEP
#undef MD5_F
#undef MD5_G
#undef MD5_H
#undef MD5_I

inline unsigned char* block_bytes(kivo::MD5state_st* ctx) {
    return reinterpret_cast<unsigned char*>(ctx->block);
}

}  // namespace

namespace kivo {

void MD5_Init(MD5state_st* ctx) {
    // Clears the bit count and the fill as well, so this call also makes a used context ready for
    // a new message.
    std::memset(ctx, 0, sizeof(*ctx));
    ctx->state[0] = 0x67452301;
    ctx->state[1] = 0xefcdab89;
    ctx->state[2] = 0x98badcfe;
    ctx->state[3] = 0x10325476;
}

void MD5_Update(MD5state_st* ctx, const unsigned char* data, unsigned int len) {
    if (len == 0)
        return;
    // The length is counted in bits across two words. The shift loses the top three bits of len,
    // which len >> 29 adds to the high word, and a sum below the old low word signals a carry. For
    // 2^29 bytes the low word gains 0 and the high word 1.
    const uint32_t low = ctx->count[0] + (len << 3);
    if (low < ctx->count[0])
        ++ctx->count[1];
    ctx->count[0] = low;
    ctx->count[1] += len >> 29;

    unsigned char* block = block_bytes(ctx);
    // Bytes left from an earlier call come first in the message, so they must be completed to a
    // block before new data is hashed.
    if (ctx->fill > 0) {
        const unsigned int take = len < 64 - ctx->fill ? len : 64 - ctx->fill;
        std::memcpy(block + ctx->fill, data, take);
        ctx->fill += take;
        data += take;
        len -= take;
        if (ctx->fill < 64)
            return;
        transform(ctx->state, block);
        ctx->fill = 0;
    }
    // Whole blocks are hashed straight from the caller's memory, without a copy into the context.
    for (; len >= 64; data += 64, len -= 64)
        transform(ctx->state, data);
    // At most 63 bytes remain, and the fill is 0 at this point, so they go to the start of the
    // block. The fill is therefore below 64 after each call, which MD5_Final relies on.
    if (len > 0) {
        std::memcpy(block, data, len);
        ctx->fill = len;
    }
}

void MD5_Final(unsigned char digest[16], MD5state_st* ctx) {
    unsigned char length[8];
    // MD5 stores the length low byte first. The padding below goes directly into the block and not
    // through MD5_Update, so it does not change the count.
    store_le32(length, ctx->count[0]);
    store_le32(length + 4, ctx->count[1]);
    unsigned char* block = block_bytes(ctx);
    unsigned int fill = ctx->fill;
    block[fill++] = 0x80;
    // The length needs the last 8 bytes of a block. With 55 bytes waiting, the 0x80 makes 56 and
    // everything fits; with 56 it makes 57, so this block is filled with zeros and hashed, and the
    // length goes into another.
    if (fill > 56) {
        std::memset(block + fill, 0, 64 - fill);
        transform(ctx->state, block);
        fill = 0;
    }
    std::memset(block + fill, 0, 56 - fill);
    std::memcpy(block + 56, length, 8);
    transform(ctx->state, block);
    for (int i = 0; i < 4; ++i)
        store_le32(digest + 4 * i, ctx->state[i]);
    // State and bit count keep their final values, so MD5_Init is needed before the context takes
    // another message.
    ctx->fill = 0;
}

void Md5HashBuffer(unsigned char digest[16], const void* data, unsigned int len) {
    MD5state_st ctx;
    MD5_Init(&ctx);
    MD5_Update(&ctx, static_cast<const unsigned char*>(data), len);
    MD5_Final(digest, &ctx);
}

}  // namespace kivo

// Works on the same context as the kivo functions, so calls under either set of names can be mixed
// on one message.
void md5_init(MD5_CTX* ctx) {
    kivo::MD5_Init(ctx);
}

void md5_update(MD5_CTX* ctx, const unsigned char* data, unsigned int len) {
    kivo::MD5_Update(ctx, data, len);
}

void md5_final(unsigned char digest[16], MD5_CTX* ctx) {
    kivo::MD5_Final(digest, ctx);
}

void md5_hashbuffer(unsigned char digest[16], const void* data, unsigned int len) {
    kivo::Md5HashBuffer(digest, data, len);
}
