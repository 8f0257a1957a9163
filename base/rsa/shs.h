// The Secure Hash Standard as first published (1993) of the public-key
// toolkit. It differs from SHA-1 only in the message schedule, which has no
// one-bit rotation, so its digests are not SHA-1 digests.
//
// Init, any number of Updates, Final; Final writes 20 bytes and clears the
// whole context. The context belongs to one thread at a time.
#pragma once

#include <stdint.h>

#include "base/base_export.h"

extern "C" {

typedef struct {
    uint32_t digest[5];
    uint32_t bitCountLow;
    uint32_t bitCountHigh;
    uint32_t block[16];
} SHSContext;

KIVO_BASE_API void SHSInit(SHSContext* context);
KIVO_BASE_API void SHSUpdate(SHSContext* context,
                             const unsigned char* input,
                             unsigned int inputLen);
KIVO_BASE_API void SHSFinal(unsigned char digest[20], SHSContext* context);

}  // extern "C"
