/*
 * Converts between bytes and printable text one group at a time, packing 24 bits into an integer
 * and cutting it into 6-bit or 8-bit pieces. The encoder indexes kAlphabet directly; the decoder
 * goes back through SextetOf, which also tells padding from bad characters. Nothing is kept
 * between calls, so a text must be decoded in whole groups.
 */
#include "base/rsa/pem_encoding.h"

#include "base/rsa/toolkit_types.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Both markers are negative, so they cannot collide with the values 0 to 63 of real characters.
constexpr int kPad = -2;
constexpr int kInvalid = -1;

int SextetOf(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    if (c == '=')
        return kPad;
    return kInvalid;
}

}  // namespace

extern "C" {

int R_EncodePEMBlock(unsigned char* encoded,
                     unsigned int* encodedLen,
                     const unsigned char* block,
                     unsigned int blockLen) {
    unsigned int out = 0;
    // The single byte 0x4D gives the group 0x4D0000, whose first sextets 19 and 16 print as T and
    // Q, so the text is TQ==.
    for (unsigned int i = 0; i < blockLen; i += 3) {
        unsigned int left = blockLen - i;
        unsigned int b0 = block[i];
        unsigned int b1 = left > 1 ? block[i + 1] : 0;
        unsigned int b2 = left > 2 ? block[i + 2] : 0;
        unsigned int group = (b0 << 16) | (b1 << 8) | b2;
        encoded[out++] = (unsigned char)kAlphabet[(group >> 18) & 0x3f];
        encoded[out++] = (unsigned char)kAlphabet[(group >> 12) & 0x3f];
        encoded[out++] = left > 1 ? (unsigned char)kAlphabet[(group >> 6) & 0x3f] : '=';
        encoded[out++] = left > 2 ? (unsigned char)kAlphabet[group & 0x3f] : '=';
    }
    *encodedLen = out;
    return 0;
}

int R_DecodePEMBlock(unsigned char* block,
                     unsigned int* blockLen,
                     const unsigned char* encoded,
                     unsigned int encodedLen) {
    if (encodedLen % 4 != 0)
        return R_ERROR_TEXT;
    unsigned int real = 0;
    for (unsigned int i = 0; i < encodedLen; i += 4) {
        int s[4];
        for (int j = 0; j < 4; j++) {
            s[j] = SextetOf(encoded[i + j]);
            if (s[j] == kInvalid)
                return R_ERROR_TEXT;
        }
        // The first byte of a group needs two characters, so padding can begin no earlier than the
        // third.
        if (s[0] == kPad || s[1] == kPad)
            return R_ERROR_TEXT;
        unsigned int bytes = 3;
        if (s[2] == kPad) {
            if (s[3] != kPad)
                return R_ERROR_TEXT;
            bytes = 1;
        } else if (s[3] == kPad) {
            bytes = 2;
        }
        // Padding only ends the text.
        if (bytes < 3 && i + 4 < encodedLen)
            return R_ERROR_TEXT;

        unsigned int group = ((unsigned int)s[0] << 18) | ((unsigned int)s[1] << 12) |
                             ((unsigned int)(s[2] == kPad ? 0 : s[2]) << 6) |
                             (unsigned int)(s[3] == kPad ? 0 : s[3]);
        // All three bytes are stored even for a padded group: TQ== stores three bytes and reports
        // one.
        unsigned char* out = block + 3 * (i / 4);
        out[0] = (unsigned char)(group >> 16);
        out[1] = (unsigned char)(group >> 8);
        out[2] = (unsigned char)group;
        real += bytes;
    }
    *blockLen = real;
    return 0;
}

}  // extern "C"
