#include "base/rsa/md2.h"

#include <string.h>

#include "base/rsa/secure_wipe.h"

namespace {

// The permutation of 0..255 built from the digits of pi.
const unsigned char kPiSubst[256] = {
    41,  46,  67,  201, 162, 216, 124, 1,   61,  54,  84,  161, 236, 240, 6,   19,  98,  167, 5,
    243, 192, 199, 115, 140, 152, 147, 43,  217, 188, 76,  130, 202, 30,  155, 87,  60,  253, 212,
    224, 22,  103, 66,  111, 24,  138, 23,  229, 18,  190, 78,  196, 214, 218, 158, 222, 73,  160,
    251, 245, 142, 187, 47,  238, 122, 169, 104, 121, 145, 21,  178, 7,   63,  148, 194, 16,  137,
    11,  34,  95,  33,  128, 127, 93,  154, 90,  144, 50,  39,  53,  62,  204, 231, 191, 247, 151,
    3,   255, 25,  48,  179, 72,  165, 181, 209, 215, 94,  146, 42,  172, 86,  170, 198, 79,  184,
    56,  210, 150, 164, 125, 182, 118, 252, 107, 226, 156, 116, 4,   241, 69,  157, 112, 89,  100,
    113, 135, 32,  134, 91,  207, 101, 230, 45,  168, 2,   27,  96,  37,  173, 174, 176, 185, 246,
    28,  70,  97,  105, 52,  64,  126, 15,  85,  71,  163, 35,  221, 81,  175, 58,  195, 92,  249,
    206, 186, 197, 234, 38,  44,  83,  13,  110, 133, 40,  132, 9,   211, 223, 205, 244, 65,  129,
    77,  82,  106, 220, 55,  200, 108, 193, 171, 250, 36,  225, 123, 8,   12,  189, 177, 74,  120,
    136, 149, 139, 227, 99,  232, 109, 233, 203, 213, 254, 59,  0,   29,  57,  242, 239, 183, 14,
    102, 88,  208, 228, 166, 119, 114, 248, 235, 117, 75,  10,  49,  68,  80,  180, 143, 237, 31,
    26,  219, 153, 141, 51,  159, 17,  131, 20,
};

void Transform(unsigned char state[16], unsigned char checksum[16], const unsigned char block[16]) {
    unsigned char x[48];
    memcpy(x, state, 16);
    memcpy(x + 16, block, 16);
    for (int i = 0; i < 16; i++)
        x[i + 32] = state[i] ^ block[i];

    unsigned int t = 0;
    for (int i = 0; i < 18; i++) {
        for (int j = 0; j < 48; j++)
            t = x[j] ^= kPiSubst[t];
        t = (t + i) & 0xff;
    }
    memcpy(state, x, 16);

    // The checksum step of the reference code: L is the checksum byte just
    // written.
    t = checksum[15];
    for (int i = 0; i < 16; i++)
        t = checksum[i] ^= kPiSubst[block[i] ^ t];

    kivo_rsa::SecureWipe(x, sizeof(x));
}

}  // namespace

extern "C" {

void MD2Init(MD2Context* context) {
    memset(context, 0, sizeof(*context));
}

void MD2Update(MD2Context* context, const unsigned char* input, unsigned int inputLen) {
    unsigned int index = context->count;
    context->count = (index + inputLen) & 0xf;
    unsigned int partLen = 16 - index;
    unsigned int i = 0;
    if (inputLen >= partLen) {
        memcpy(&context->buffer[index], input, partLen);
        Transform(context->state, context->checksum, context->buffer);
        for (i = partLen; i + 15 < inputLen; i += 16)
            Transform(context->state, context->checksum, &input[i]);
        index = 0;
    }
    if (inputLen > i)
        memcpy(&context->buffer[index], &input[i], inputLen - i);
}

void MD2Final(unsigned char digest[16], MD2Context* context) {
    unsigned char padding[16];
    unsigned int padLen = 16 - context->count;
    memset(padding, (int)padLen, padLen);
    MD2Update(context, padding, padLen);
    unsigned char checksum[16];
    memcpy(checksum, context->checksum, 16);
    MD2Update(context, checksum, 16);
    memcpy(digest, context->state, 16);
    kivo_rsa::SecureWipe(context, sizeof(*context));
    kivo_rsa::SecureWipe(checksum, sizeof(checksum));
}

}  // extern "C"
