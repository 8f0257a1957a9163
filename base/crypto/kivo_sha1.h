// SHA-1 (FIPS 180-4), first interface: SHA1Init / SHA1Update / SHA1Final and
// the one-shot SHA1. Contexts belong to the caller; reentrant. Digests are
// 20 raw bytes.
#pragma once

#include "base/base_export.h"

struct SHA1_CTX {
    unsigned int state[5];
    unsigned int count[2];  // bit length, low word first
    unsigned char buffer[64];
};

KIVO_BASE_API void SHA1Init(SHA1_CTX* ctx);
KIVO_BASE_API void SHA1Update(SHA1_CTX* ctx, const unsigned char* data, unsigned int len);
// Writes the digest, then overwrites the whole context with zeros.
KIVO_BASE_API void SHA1Final(unsigned char digest[20], SHA1_CTX* ctx);
KIVO_BASE_API void SHA1Transform(unsigned int state[5], const unsigned char buffer[64]);
// Writes the 20-byte digest followed by one zero byte: `out` holds 21 bytes.
KIVO_BASE_API void SHA1(char* out, const char* data, int len);
