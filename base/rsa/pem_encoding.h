// The printable encoding of RFC 1421: 4 characters of A-Z, a-z, 0-9, "+" and
// "/" for every 3 bytes, "=" padding, no line breaks, no terminating zero.
#pragma once

#include "base/base_export.h"

extern "C" {

// Writes 4 * ceil(blockLen / 3) characters; always returns 0.
KIVO_BASE_API int R_EncodePEMBlock(unsigned char* encoded,
                                   unsigned int* encodedLen,
                                   const unsigned char* block,
                                   unsigned int blockLen);
// The output needs room for 3 * encodedLen / 4 bytes; blockLen counts the real
// bytes and is written only on success. Returns 0, or R_ERROR_TEXT for a
// length that is not a multiple of 4, a character outside the alphabet, or
// misplaced "=" padding (including padding before the last group).
KIVO_BASE_API int R_DecodePEMBlock(unsigned char* block,
                                   unsigned int* blockLen,
                                   const unsigned char* encoded,
                                   unsigned int encodedLen);

}  // extern "C"
