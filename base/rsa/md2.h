// MD2 message digest (RFC 1319) of the public-key toolkit.
//
// Init, any number of Updates, Final; Final writes 16 bytes and clears the
// whole context. The context belongs to one thread at a time.
#pragma once

#include <stdint.h>

#include "base/base_export.h"

extern "C" {

typedef struct {
    unsigned char state[16];
    unsigned char checksum[16];
    uint32_t count;  // bytes pending in buffer, 0 to 15
    unsigned char buffer[16];
} MD2Context;

KIVO_BASE_API void MD2Init(MD2Context* context);
KIVO_BASE_API void MD2Update(MD2Context* context,
                             const unsigned char* input,
                             unsigned int inputLen);
KIVO_BASE_API void MD2Final(unsigned char digest[16], MD2Context* context);

}  // extern "C"
