// MD5 message digest (RFC 1321) of the public-key toolkit; separate from the
// base library's own MD5 interfaces, which have other names and layouts.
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
} MD5Context;

KIVO_BASE_API void MD5Init(MD5Context* context);
KIVO_BASE_API void MD5Update(MD5Context* context,
                             const unsigned char* input,
                             unsigned int inputLen);
KIVO_BASE_API void MD5Final(unsigned char digest[16], MD5Context* context);

}  // extern "C"
