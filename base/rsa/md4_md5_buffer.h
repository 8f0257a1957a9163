// The 64-byte block buffering and padding that MD4 and MD5 share: both count
// bits low word first and end with 0x80, zeros and the little-endian length.
#pragma once

#include <stdint.h>
#include <string.h>

#include "base/rsa/md_word_io.h"

namespace kivo_rsa {

using BlockTransform = void (*)(uint32_t state[4], const unsigned char block[64]);

inline void MdBufferUpdate(uint32_t state[4],
                           uint32_t bitCount[2],
                           unsigned char buffer[64],
                           const unsigned char* input,
                           unsigned int inputLen,
                           BlockTransform transform) {
    unsigned int index = (bitCount[0] >> 3) & 0x3f;
    uint32_t addBits = inputLen << 3;
    bitCount[0] += addBits;
    if (bitCount[0] < addBits)
        bitCount[1]++;
    bitCount[1] += inputLen >> 29;

    unsigned int partLen = 64 - index;
    unsigned int i = 0;
    if (inputLen >= partLen) {
        memcpy(&buffer[index], input, partLen);
        transform(state, buffer);
        for (i = partLen; i + 63 < inputLen; i += 64)
            transform(state, &input[i]);
        index = 0;
    }
    if (inputLen > i)
        memcpy(&buffer[index], &input[i], inputLen - i);
}

inline void MdBufferFinal(uint32_t state[4],
                          uint32_t bitCount[2],
                          unsigned char buffer[64],
                          BlockTransform transform) {
    static const unsigned char kPadding[64] = {0x80};
    unsigned char bits[8];
    StoreLittle32(bits, bitCount[0]);
    StoreLittle32(bits + 4, bitCount[1]);
    unsigned int index = (bitCount[0] >> 3) & 0x3f;
    unsigned int padLen = (index < 56) ? (56 - index) : (120 - index);
    MdBufferUpdate(state, bitCount, buffer, kPadding, padLen, transform);
    MdBufferUpdate(state, bitCount, buffer, bits, 8, transform);
}

}  // namespace kivo_rsa
