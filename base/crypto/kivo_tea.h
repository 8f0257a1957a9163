// TEA (16 rounds, big-endian) and the 8-byte-aligned TEA envelope: a
// randomised, chained framing of data of any length.
//
// Envelope of n bytes: L = n + 10 rounded up to a multiple of 8, framed as a
// header byte (low 3 bits = fill count p), p random fill bytes, 2 random salt
// bytes, the data and 7 zero bytes, then chained through TEA.
//
// All functions are reentrant except crypt_rand, whose unsynchronised state
// only affects the envelope's random fill. crypt_rand is not a secure source.
#pragma once

#include "base/base_export.h"

// One 8-byte block under a 16-byte key.
KIVO_BASE_API void tea_encrypt_ecb(const unsigned char* in,
                                   const unsigned char* key,
                                   unsigned char* out);
KIVO_BASE_API void tea_decrypt_ecb(const unsigned char* in,
                                   const unsigned char* key,
                                   unsigned char* out);

// length + 10 rounded up to a multiple of 8.
KIVO_BASE_API int align8b_tea_encrypt_len(int length);

// 0..32767 from a linear congruential generator seeded once with the time.
KIVO_BASE_API int crypt_rand();

// Writes the envelope (align8b_tea_encrypt_len(length) bytes, which `out` must
// hold) and sets *out_len to its length. A negative length (or missing data)
// writes nothing and sets *out_len to 0.
KIVO_BASE_API void align8b_tea_encrypt(const unsigned char* in,
                                       int length,
                                       const unsigned char* key,
                                       unsigned char* out,
                                       int* out_len);
// *out_len is the capacity of `out` on entry and the plaintext length on
// success. False for any malformed envelope; `out` then holds no defined data.
KIVO_BASE_API bool align8b_tea_decrypt(const unsigned char* in,
                                       int length,
                                       const unsigned char* key,
                                       unsigned char* out,
                                       int* out_len);
