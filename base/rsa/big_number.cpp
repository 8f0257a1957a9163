// NN family: conversion, assignment, addition, multiplication, shifts and
// comparison.
#include "base/rsa/big_number.h"

#include "base/rsa/big_number_internal.h"
#include "base/rsa/secure_wipe.h"

using kivo_rsa::AddDigitMult;
using kivo_rsa::DigitBits;

extern "C" {

// Reads the string from its last byte, so the low digit fills first. Bytes 01 02 03 04 05 with two
// digits give a[0] = 0x02030405 and a[1] = 0x01.
void NN_Decode(NN_Digit* a, unsigned int digits, const unsigned char* b, unsigned int len) {
    unsigned int i = 0;
    // Signed, so that an empty string starts at -1 and the number becomes zero.
    long j = (long)len - 1;
    for (; i < digits && j >= 0; i++) {
        NN_Digit t = 0;
        for (unsigned int u = 0; j >= 0 && u < NN_DIGIT_BITS; j--, u += 8)
            t |= (NN_Digit)b[j] << u;
        a[i] = t;
    }
    for (; i < digits; i++)
        a[i] = 0;
}

// Fills the string from its end and pads the front with zeros. Digit 0x01020304 with len 3 gives
// 02 03 04.
void NN_Encode(unsigned char* a, unsigned int len, const NN_Digit* b, unsigned int digits) {
    unsigned int i = 0;
    long j = (long)len - 1;
    for (; i < digits && j >= 0; i++) {
        NN_Digit t = b[i];
        for (unsigned int u = 0; j >= 0 && u < NN_DIGIT_BITS; j--, u += 8)
            a[j] = (unsigned char)(t >> u);
    }
    for (; j >= 0; j--)
        a[j] = 0;
}

void NN_Assign(NN_Digit* a, const NN_Digit* b, unsigned int digits) {
    for (unsigned int i = 0; i < digits; i++)
        a[i] = b[i];
}

void NN_AssignZero(NN_Digit* a, unsigned int digits) {
    for (unsigned int i = 0; i < digits; i++)
        a[i] = 0;
}

void NN_Assign2Exp(NN_Digit* a, unsigned int b, unsigned int digits) {
    NN_AssignZero(a, digits);
    // Keeps the index below inside the array. For b = 35 the code sets a[1] to 8.
    if (b >= NN_DIGIT_BITS * digits)
        return;
    a[b / NN_DIGIT_BITS] = (NN_Digit)1 << (b % NN_DIGIT_BITS);
}

NN_Digit NN_Add(NN_Digit* a, const NN_Digit* b, const NN_Digit* c, unsigned int digits) {
    uint64_t carry = 0;
    for (unsigned int i = 0; i < digits; i++) {
        // The 64-bit sum can't overflow, and the carry is 0 or 1. Both operands are read before
        // a[i] is written, which is what lets a be b or c.
        uint64_t t = (uint64_t)b[i] + c[i] + carry;
        a[i] = (NN_Digit)t;
        carry = t >> 32;
    }
    return (NN_Digit)carry;
}

NN_Digit NN_Sub(NN_Digit* a, const NN_Digit* b, const NN_Digit* c, unsigned int digits) {
    NN_Digit borrow = 0;
    for (unsigned int i = 0; i < digits; i++) {
        NN_Digit bi = b[i];
        NN_Digit ci = c[i];
        NN_Digit t = bi - borrow;
        // Taking off the borrow wraps only when bi is 0, and t is then 0xFFFFFFFF. The second
        // subtraction can't wrap in that case, so the borrow never exceeds 1.
        borrow = (t > bi) ? 1 : 0;
        NN_Digit r = t - ci;
        if (r > t)
            borrow = 1;
        a[i] = r;
    }
    return borrow;
}

void NN_Mult(NN_Digit* a, const NN_Digit* b, const NN_Digit* c, unsigned int digits) {
    // The product is built apart so that a may overlap b or c.
    NN_Digit t[2 * MAX_NN_DIGITS];
    NN_AssignZero(t, 2 * digits);
    unsigned int bDigits = NN_Digits(b, digits);
    unsigned int cDigits = NN_Digits(c, digits);
    // Schoolbook rows, with leading zero digits skipped. No earlier row has reached t[i +
    // cDigits], so it is still zero and simply takes the row's carry.
    for (unsigned int i = 0; i < bDigits; i++)
        t[i + cDigits] += AddDigitMult(&t[i], &t[i], b[i], c, cDigits);
    NN_Assign(a, t, 2 * digits);
    kivo_rsa::SecureWipe(t, 2 * digits * sizeof(NN_Digit));
}

NN_Digit NN_LShift(NN_Digit* a, const NN_Digit* b, unsigned int c, unsigned int digits) {
    if (c >= NN_DIGIT_BITS)
        return 0;
    NN_Digit carry = 0;
    for (unsigned int i = 0; i < digits; i++) {
        NN_Digit bi = b[i];
        a[i] = (bi << c) | carry;
        // A shift by 32 is undefined in C++, hence the test for c = 0. With c = 4, digit
        // 0x80000001 becomes 0x00000010 and carries 8.
        carry = c ? (bi >> (NN_DIGIT_BITS - c)) : 0;
    }
    return carry;
}

NN_Digit NN_RShift(NN_Digit* a, const NN_Digit* b, unsigned int c, unsigned int digits) {
    if (c >= NN_DIGIT_BITS)
        return 0;
    NN_Digit carry = 0;
    // Runs from the top digit down, because the bits a digit loses enter the one below. The
    // returned bits sit at the high end: 1 shifted right by 1 returns 0x80000000.
    for (unsigned int i = digits; i-- > 0;) {
        NN_Digit bi = b[i];
        a[i] = (bi >> c) | carry;
        carry = c ? (bi << (NN_DIGIT_BITS - c)) : 0;
    }
    return carry;
}

int NN_Cmp(const NN_Digit* a, const NN_Digit* b, unsigned int digits) {
    // The most significant differing digit decides, so the scan starts at the top; zero digits
    // compare equal.
    for (unsigned int i = digits; i-- > 0;) {
        if (a[i] > b[i])
            return 1;
        if (a[i] < b[i])
            return -1;
    }
    return 0;
}

int NN_Zero(const NN_Digit* a, unsigned int digits) {
    for (unsigned int i = 0; i < digits; i++) {
        if (a[i])
            return 0;
    }
    return 1;
}

// Length without leading zero digits; the number zero has length 0, which callers must handle
// before reading a top digit.
unsigned int NN_Digits(const NN_Digit* a, unsigned int digits) {
    unsigned int i = digits;
    while (i > 0 && a[i - 1] == 0)
        i--;
    return i;
}

unsigned int NN_Bits(const NN_Digit* a, unsigned int digits) {
    unsigned int n = NN_Digits(a, digits);
    if (n == 0)
        return 0;
    // For digits {5, 1} this is 32 + 1 = 33 bits.
    return (n - 1) * NN_DIGIT_BITS + DigitBits(a[n - 1]);
}

}  // extern "C"
