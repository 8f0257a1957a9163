#include "base/rsa/md4.h"

#include <string.h>

#include "base/rsa/md4_md5_buffer.h"
#include "base/rsa/md_word_io.h"
#include "base/rsa/secure_wipe.h"

namespace {

using kivo_rsa::LoadLittle32;
using kivo_rsa::RotateLeft32;

inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) {
    return (x & y) | (~x & z);
}
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) {
    return (x & y) | (x & z) | (y & z);
}
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) {
    return x ^ y ^ z;
}

void Transform(uint32_t state[4], const unsigned char block[64]) {
    static const unsigned char kOrder2[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
    static const unsigned char kOrder3[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    static const unsigned char kShift1[4] = {3, 7, 11, 19};
    static const unsigned char kShift2[4] = {3, 5, 9, 13};
    static const unsigned char kShift3[4] = {3, 9, 11, 15};

    uint32_t x[16];
    for (int i = 0; i < 16; i++)
        x[i] = LoadLittle32(block + 4 * i);

    uint32_t r[4] = {state[0], state[1], state[2], state[3]};
    // r[(4 - i) % 4] is the register updated in step i; the others follow in
    // the order b, c, d.
    for (int i = 0; i < 16; i++) {
        uint32_t& a = r[(4 - i % 4) % 4];
        uint32_t b = r[(5 - i % 4) % 4], c = r[(6 - i % 4) % 4], d = r[(7 - i % 4) % 4];
        a = RotateLeft32(a + F(b, c, d) + x[i], kShift1[i % 4]);
    }
    for (int i = 0; i < 16; i++) {
        uint32_t& a = r[(4 - i % 4) % 4];
        uint32_t b = r[(5 - i % 4) % 4], c = r[(6 - i % 4) % 4], d = r[(7 - i % 4) % 4];
        a = RotateLeft32(a + G(b, c, d) + x[kOrder2[i]] + 0x5a827999u, kShift2[i % 4]);
    }
    for (int i = 0; i < 16; i++) {
        uint32_t& a = r[(4 - i % 4) % 4];
        uint32_t b = r[(5 - i % 4) % 4], c = r[(6 - i % 4) % 4], d = r[(7 - i % 4) % 4];
        a = RotateLeft32(a + H(b, c, d) + x[kOrder3[i]] + 0x6ed9eba1u, kShift3[i % 4]);
    }

    for (int i = 0; i < 4; i++)
        state[i] += r[i];
    kivo_rsa::SecureWipe(x, sizeof(x));
}

}  // namespace

extern "C" {

void MD4Init(MD4Context* context) {
    memset(context, 0, sizeof(*context));
    context->state[0] = 0x67452301u;
    context->state[1] = 0xefcdab89u;
    context->state[2] = 0x98badcfeu;
    context->state[3] = 0x10325476u;
}

void MD4Update(MD4Context* context, const unsigned char* input, unsigned int inputLen) {
    kivo_rsa::MdBufferUpdate(context->state, context->bitCount, context->buffer, input, inputLen,
                             Transform);
}

void MD4Final(unsigned char digest[16], MD4Context* context) {
    kivo_rsa::MdBufferFinal(context->state, context->bitCount, context->buffer, Transform);
    for (int i = 0; i < 4; i++)
        kivo_rsa::StoreLittle32(digest + 4 * i, context->state[i]);
    kivo_rsa::SecureWipe(context, sizeof(*context));
}

}  // extern "C"
