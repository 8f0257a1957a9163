// MD4 message digest (RFC 1320) of the public-key toolkit.
//
// Init, any number of Updates, Final; Final writes 16 bytes and clears the
// whole context. The context belongs to one thread at a time.
#pragma once

#include <stdint.h>

#include "base/base_export.h"

extern "C" {

typedef struct {
    uint32_t state[4];
    uint32_t bitCount[2];  // message length in bits mod 2^64, low word first
    unsigned char buffer[64];
} MD4Context;

KIVO_BASE_API void MD4Init(MD4Context* context);
KIVO_BASE_API void MD4Update(MD4Context* context,
                             const unsigned char* input,
                             unsigned int inputLen);
KIVO_BASE_API void MD4Final(unsigned char digest[16], MD4Context* context);

}  // extern "C"
