// MD5 (RFC 1321) under two interfaces with one implementation: the global
// md5_* functions and kivo::MD5_*. Contexts belong to the caller; reentrant.
// Digests are 16 raw bytes.
#pragma once

#include "base/base_export.h"

namespace kivo {

struct MD5state_st {
    unsigned int state[4];   // A, B, C, D
    unsigned int count[2];   // bit length, low word first
    unsigned int block[16];  // the 64-byte block being collected
    unsigned int fill;       // bytes now in the block
};

KIVO_BASE_API void MD5_Init(MD5state_st* ctx);
KIVO_BASE_API void MD5_Update(MD5state_st* ctx, const unsigned char* data, unsigned int len);
KIVO_BASE_API void MD5_Final(unsigned char digest[16], MD5state_st* ctx);
KIVO_BASE_API void Md5HashBuffer(unsigned char digest[16], const void* data, unsigned int len);

}  // namespace kivo

typedef kivo::MD5state_st MD5_CTX;

KIVO_BASE_API void md5_init(MD5_CTX* ctx);
KIVO_BASE_API void md5_update(MD5_CTX* ctx, const unsigned char* data, unsigned int len);
// Writes the digest and sets the block fill to 0.
KIVO_BASE_API void md5_final(unsigned char digest[16], MD5_CTX* ctx);
KIVO_BASE_API void md5_hashbuffer(unsigned char digest[16], const void* data, unsigned int len);
