/*
 * Turns a 16-byte state into a byte stream: seeding adds digests into the state, and drawing
 * hashes the state into a 16-byte block that is handed out piece by piece. The seed count gates
 * drawing, so a pool must be initialised and updated enough before R_GenerateBytes gives output.
 */
#include "base/rsa/random_pool.h"

#include <string.h>

#include "base/rsa/byte_copy.h"
#include "base/rsa/md5.h"
#include "base/rsa/random_internal.h"
#include "base/rsa/secure_wipe.h"

namespace kivo_rsa {

void DigestOf(unsigned char digest[16], const unsigned char* data, unsigned int len) {
    MD5Context context;
    MD5Init(&context);
    MD5Update(&context, data, len);
    MD5Final(digest, &context);
}

// Not a carry: a byte that was not zero before its increment ends the step.
void StepState(unsigned char state[16]) {
    for (int i = 15; i >= 0; i--) {
        unsigned char before = state[i]++;
        if (before != 0)
            break;
    }
}

}  // namespace kivo_rsa

extern "C" {

int R_RandomInit(R_RandomPool* pool) {
    pool->seedBytesNeeded = R_SEED_BYTES;
    memset(pool->state, 0, sizeof(pool->state));
    pool->outputLeft = 0;
    memset(pool->output, 0, sizeof(pool->output));
    return 0;
}

int R_RandomUpdate(R_RandomPool* pool, const unsigned char* seed, unsigned int seedLen) {
    unsigned char digest[16];
    kivo_rsa::DigestOf(digest, seed, seedLen);
    unsigned int sum = 0;
    // Adds two 128-bit numbers whose lowest byte is the last: 0xff + 0x02 stores 0x01 and carries
    // 1. A carry out of byte 0 is dropped.
    for (int i = 15; i >= 0; i--) {
        sum += pool->state[i] + digest[i];
        pool->state[i] = (unsigned char)sum;
        sum >>= 8;
    }
    // Stops at 0 instead of wrapping when the seed is longer than what is still needed.
    pool->seedBytesNeeded = seedLen < pool->seedBytesNeeded ? pool->seedBytesNeeded - seedLen : 0;
    kivo_rsa::SecureWipe(digest, sizeof(digest));
    return 0;
}

int R_GetRandomBytesNeeded(unsigned int* bytesNeeded, const R_RandomPool* pool) {
    *bytesNeeded = pool->seedBytesNeeded;
    return 0;
}

int R_GenerateBytes(unsigned char* block, unsigned int len, R_RandomPool* pool) {
    if (pool->seedBytesNeeded != 0)
        return R_ERROR_UNSEEDED;
    unsigned int available = pool->outputLeft;
    // Unused output sits at the end of the block. With 5 bytes left and len 20, output[11] to
    // output[15] go first, then 15 bytes of a new digest, and 1 is left.
    while (len > available) {
        kivo_rsa::CopyBytes(block, &pool->output[16 - available], available);
        block += available;
        len -= available;
        kivo_rsa::DigestOf(pool->output, pool->state, 16);
        kivo_rsa::StepState(pool->state);
        available = 16;
    }
    kivo_rsa::CopyBytes(block, &pool->output[16 - available], len);
    pool->outputLeft = available - len;
    return 0;
}

int R_RandomFinal(R_RandomPool* pool) {
    kivo_rsa::SecureWipe(pool, sizeof(*pool));
    return 0;
}

}  // extern "C"
