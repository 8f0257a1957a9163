/*
 * Hashes a message fed in pieces of any size. Whole 64-byte blocks go through Transform into five
 * running words, while a shorter tail waits in the context until later input fills it. Final pads
 * by calling Update itself, so it has to save the message length before the padding is counted.
 * The low bit counter also gives the fill level of the waiting block.
 */
#include "base/rsa/shs.h"

#include <string.h>

#include "base/rsa/md_word_io.h"
#include "base/rsa/secure_wipe.h"

namespace {

using kivo_rsa::LoadBig32;
using kivo_rsa::RotateLeft32;

// The pending message bytes are kept in the context's block words as raw
// bytes in message order.
unsigned char* BlockBytes(SHSContext* context) {
    return reinterpret_cast<unsigned char*>(context->block);
}

void Transform(uint32_t digest[5], const unsigned char block[64]) {
    uint32_t w[80];
    for (int t = 0; t < 16; t++)
        w[t] = LoadBig32(block + 4 * t);
    // The first published schedule: no rotation here.
    for (int t = 16; t < 80; t++)
        w[t] = w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16];

    uint32_t a = digest[0], b = digest[1], c = digest[2], d = digest[3], e = digest[4];
    for (int t = 0; t < 80; t++) {
        uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5a827999u;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ed9eba1u;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8f1bbcdcu;
        } else {
            f = b ^ c ^ d;
            k = 0xca62c1d6u;
        }
        uint32_t next = RotateLeft32(a, 5) + f + e + w[t] + k;
        e = d;
        d = c;
        c = RotateLeft32(b, 30);
        b = a;
        a = next;
    }

    // Adding to the incoming words, not replacing them, chains this block to all the blocks before
    // it.
    digest[0] += a;
    digest[1] += b;
    digest[2] += c;
    digest[3] += d;
    digest[4] += e;
    kivo_rsa::SecureWipe(w, sizeof(w));
}

}  // namespace

extern "C" {

void SHSInit(SHSContext* context) {
    memset(context, 0, sizeof(*context));
    context->digest[0] = 0x67452301u;
    context->digest[1] = 0xefcdab89u;
    context->digest[2] = 0x98badcfeu;
    context->digest[3] = 0x10325476u;
    context->digest[4] = 0xc3d2e1f0u;
}

void SHSUpdate(SHSContext* context, const unsigned char* input, unsigned int inputLen) {
    // Bytes already waiting: after 70 bytes the counter holds 560 bits, 560 >> 3 is 70, and the
    // mask leaves 6.
    unsigned int index = (context->bitCountLow >> 3) & 0x3f;
    uint32_t addBits = inputLen << 3;
    context->bitCountLow += addBits;
    // A sum smaller than what was added has wrapped, so it carries; the three bits lost in the
    // shift by 3 come back through inputLen >> 29.
    if (context->bitCountLow < addBits)
        context->bitCountHigh++;
    context->bitCountHigh += inputLen >> 29;

    unsigned char* buffer = BlockBytes(context);
    unsigned int partLen = 64 - index;
    unsigned int i = 0;
    if (inputLen >= partLen) {
        memcpy(&buffer[index], input, partLen);
        Transform(context->digest, buffer);
        // Runs only while 64 whole bytes remain: 130 bytes into an empty block give two transforms
        // and leave 2 bytes to keep.
        for (i = partLen; i + 63 < inputLen; i += 64)
            Transform(context->digest, &input[i]);
        index = 0;
    }
    if (inputLen > i)
        memcpy(&buffer[index], &input[i], inputLen - i);
}

void SHSFinal(unsigned char digest[20], SHSContext* context) {
    static const unsigned char kPadding[64] = {0x80};
    unsigned char bits[8];
    kivo_rsa::StoreBig32(bits, context->bitCountHigh);
    kivo_rsa::StoreBig32(bits + 4, context->bitCountLow);
    unsigned int index = (context->bitCountLow >> 3) & 0x3f;
    // Pads to 56 modulo 64 so the 8 length bytes end a block exactly: index 3 needs 53 bytes,
    // while index 60 needs 60 and spills into another block.
    unsigned int padLen = (index < 56) ? (56 - index) : (120 - index);
    SHSUpdate(context, kPadding, padLen);
    SHSUpdate(context, bits, 8);
    for (int i = 0; i < 5; i++)
        kivo_rsa::StoreBig32(digest + 4 * i, context->digest[i]);
    kivo_rsa::SecureWipe(context, sizeof(*context));
}

}  // extern "C"
