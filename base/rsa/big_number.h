// Multi-precision arithmetic of the public-key toolkit (the NN family).
//
// A number is an array of 32-bit digits, least significant first, with its
// digit count passed beside it. Operands have at most NN_MAX_DIGITS digits
// (twice that for products and dividends); nothing checks this. A result may
// be the same array as any operand. Nothing is allocated and nothing runs in
// constant time. Byte strings are big-endian.
#pragma once

#include <stdint.h>

#include "base/base_export.h"
#include "base/rsa/toolkit_types.h"

typedef uint32_t NN_Digit;

#define NN_DIGIT_BITS 32
#define NN_MAX_DIGIT 0xFFFFFFFFu
#define MAX_NN_DIGITS ((R_MAX_MODULUS_LEN + 3) / 4 + 1)
#define NN_MAX_DIGITS MAX_NN_DIGITS

static_assert(NN_MAX_DIGITS == 33, "a 1024-bit modulus plus one digit");

extern "C" {

// a = big-endian b of len bytes; string bytes beyond digits * 4 are ignored.
KIVO_BASE_API void NN_Decode(NN_Digit* a,
                             unsigned int digits,
                             const unsigned char* b,
                             unsigned int len);
// a = b as len big-endian bytes; digits that do not fit are dropped.
KIVO_BASE_API void NN_Encode(unsigned char* a,
                             unsigned int len,
                             const NN_Digit* b,
                             unsigned int digits);

KIVO_BASE_API void NN_Assign(NN_Digit* a, const NN_Digit* b, unsigned int digits);
KIVO_BASE_API void NN_AssignZero(NN_Digit* a, unsigned int digits);
// a = 2^b, or 0 when b >= 32 * digits.
KIVO_BASE_API void NN_Assign2Exp(NN_Digit* a, unsigned int b, unsigned int digits);

// Returns the carry.
KIVO_BASE_API NN_Digit NN_Add(NN_Digit* a,
                              const NN_Digit* b,
                              const NN_Digit* c,
                              unsigned int digits);
// Returns the borrow.
KIVO_BASE_API NN_Digit NN_Sub(NN_Digit* a,
                              const NN_Digit* b,
                              const NN_Digit* c,
                              unsigned int digits);
// a has 2 * digits digits.
KIVO_BASE_API void NN_Mult(NN_Digit* a, const NN_Digit* b, const NN_Digit* c, unsigned int digits);
// For c < 32 returns the bits shifted out; for c >= 32 writes nothing, returns 0.
KIVO_BASE_API NN_Digit NN_LShift(NN_Digit* a,
                                 const NN_Digit* b,
                                 unsigned int c,
                                 unsigned int digits);
KIVO_BASE_API NN_Digit NN_RShift(NN_Digit* a,
                                 const NN_Digit* b,
                                 unsigned int c,
                                 unsigned int digits);
// a (cDigits) = c div d, b (dDigits) = c mod d; a zero d writes neither.
KIVO_BASE_API void NN_Div(NN_Digit* a,
                          NN_Digit* b,
                          const NN_Digit* c,
                          unsigned int cDigits,
                          const NN_Digit* d,
                          unsigned int dDigits);
// a (cDigits) = b mod c.
KIVO_BASE_API void NN_Mod(NN_Digit* a,
                          const NN_Digit* b,
                          unsigned int bDigits,
                          const NN_Digit* c,
                          unsigned int cDigits);
KIVO_BASE_API void NN_ModMult(NN_Digit* a,
                              const NN_Digit* b,
                              const NN_Digit* c,
                              const NN_Digit* d,
                              unsigned int digits);
// a (dDigits) = b^c mod d; b has dDigits digits.
KIVO_BASE_API void NN_ModExp(NN_Digit* a,
                             const NN_Digit* b,
                             const NN_Digit* c,
                             unsigned int cDigits,
                             const NN_Digit* d,
                             unsigned int dDigits);
// a = b^-1 mod c, defined when gcd(b, c) = 1.
KIVO_BASE_API void NN_ModInv(NN_Digit* a,
                             const NN_Digit* b,
                             const NN_Digit* c,
                             unsigned int digits);
KIVO_BASE_API void NN_Gcd(NN_Digit* a, const NN_Digit* b, const NN_Digit* c, unsigned int digits);

KIVO_BASE_API int NN_Cmp(const NN_Digit* a, const NN_Digit* b, unsigned int digits);
KIVO_BASE_API int NN_Zero(const NN_Digit* a, unsigned int digits);
KIVO_BASE_API unsigned int NN_Bits(const NN_Digit* a, unsigned int digits);
KIVO_BASE_API unsigned int NN_Digits(const NN_Digit* a, unsigned int digits);

}  // extern "C"
