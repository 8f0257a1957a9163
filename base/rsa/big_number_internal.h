// Digit-level helpers shared by the NN family's source files.
#pragma once

#include <stdint.h>

#include "base/rsa/big_number.h"

namespace kivo_rsa {

// a = b + c * d over `digits` digits; returns the carry digit.
inline NN_Digit AddDigitMult(NN_Digit* a,
                             const NN_Digit* b,
                             NN_Digit c,
                             const NN_Digit* d,
                             unsigned int digits) {
    uint64_t carry = 0;
    for (unsigned int i = 0; i < digits; i++) {
        uint64_t t = (uint64_t)c * d[i] + b[i] + carry;
        a[i] = (NN_Digit)t;
        carry = t >> 32;
    }
    return (NN_Digit)carry;
}

// a = b - c * d over `digits` digits; returns the borrow digit.
inline NN_Digit SubDigitMult(NN_Digit* a,
                             const NN_Digit* b,
                             NN_Digit c,
                             const NN_Digit* d,
                             unsigned int digits) {
    uint64_t borrow = 0;
    for (unsigned int i = 0; i < digits; i++) {
        uint64_t t = (uint64_t)c * d[i] + borrow;
        NN_Digit low = (NN_Digit)t;
        borrow = t >> 32;
        NN_Digit bi = b[i];
        a[i] = bi - low;
        if (low > bi)
            borrow++;
    }
    return (NN_Digit)borrow;
}

inline unsigned int DigitBits(NN_Digit a) {
    return a ? 32u - (unsigned int)__builtin_clz(a) : 0u;
}

}  // namespace kivo_rsa
