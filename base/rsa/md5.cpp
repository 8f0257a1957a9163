#include "base/rsa/md5.h"

#include <string.h>

#include "base/rsa/md4_md5_buffer.h"
#include "base/rsa/md_word_io.h"
#include "base/rsa/secure_wipe.h"

namespace {

using kivo_rsa::LoadLittle32;
using kivo_rsa::RotateLeft32;

// floor(|sin(i + 1)| * 2^32).
const uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

const unsigned char kShift[4][4] = {{7, 12, 17, 22},
                                    {5, 9, 14, 20},
                                    {4, 11, 16, 23},
                                    {6, 10, 15, 21}};

void Transform(uint32_t state[4], const unsigned char block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; i++)
        x[i] = LoadLittle32(block + 4 * i);

    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; i++) {
        int round = i / 16;
        uint32_t f;
        int k;
        switch (round) {
            case 0:
                f = (b & c) | (~b & d);
                k = i;
                break;
            case 1:
                f = (b & d) | (c & ~d);
                k = (5 * i + 1) % 16;
                break;
            case 2:
                f = b ^ c ^ d;
                k = (3 * i + 5) % 16;
                break;
            default:
                f = c ^ (b | ~d);
                k = (7 * i) % 16;
                break;
        }
        uint32_t next = b + RotateLeft32(a + f + kSine[i] + x[k], kShift[round][i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    kivo_rsa::SecureWipe(x, sizeof(x));
}

}  // namespace

extern "C" {

void MD5Init(MD5Context* context) {
    memset(context, 0, sizeof(*context));
    context->state[0] = 0x67452301u;
    context->state[1] = 0xefcdab89u;
    context->state[2] = 0x98badcfeu;
    context->state[3] = 0x10325476u;
}

void MD5Update(MD5Context* context, const unsigned char* input, unsigned int inputLen) {
    kivo_rsa::MdBufferUpdate(context->state, context->bitCount, context->buffer, input, inputLen,
                             Transform);
}

void MD5Final(unsigned char digest[16], MD5Context* context) {
    kivo_rsa::MdBufferFinal(context->state, context->bitCount, context->buffer, Transform);
    for (int i = 0; i < 4; i++)
        kivo_rsa::StoreLittle32(digest + 4 * i, context->state[i]);
    kivo_rsa::SecureWipe(context, sizeof(*context));
}

}  // extern "C"
