// NN family: division and the modular operations built on it.
#include "base/rsa/big_number.h"

#include "base/rsa/big_number_internal.h"
#include "base/rsa/secure_wipe.h"

using kivo_rsa::DigitBits;
using kivo_rsa::SecureWipe;
using kivo_rsa::SubDigitMult;

extern "C" {

// Long division, one quotient digit at a time from the top. The working copy cc shrinks from the
// shifted dividend to the shifted remainder.
void NN_Div(NN_Digit* a,
            NN_Digit* b,
            const NN_Digit* c,
            unsigned int cDigits,
            const NN_Digit* d,
            unsigned int dDigits) {
    unsigned int ddDigits = NN_Digits(d, dDigits);
    if (ddDigits == 0)
        return;

    // Normalise so the divisor's top digit has its top bit set; the copies
    // also let a and b overlap c and d.
    NN_Digit cc[2 * MAX_NN_DIGITS + 1];
    NN_Digit dd[MAX_NN_DIGITS];
    unsigned int shift = NN_DIGIT_BITS - DigitBits(d[ddDigits - 1]);
    // When the dividend is shorter than the divisor, the loop below doesn't run and the remainder
    // is read from ddDigits digits of cc. The ones the shift doesn't fill must be zero.
    NN_AssignZero(cc, ddDigits);
    cc[cDigits] = NN_LShift(cc, c, shift, cDigits);
    NN_LShift(dd, d, shift, ddDigits);
    // Held in 64 bits because a top digit of 0xFFFFFFFF plus one would wrap to zero and become a
    // division by zero.
    uint64_t top = (uint64_t)dd[ddDigits - 1] + 1;

    NN_AssignZero(a, cDigits);
    for (long i = (long)cDigits - (long)ddDigits; i >= 0; i--) {
        // Underestimate the quotient digit, then correct upwards.
        uint64_t head = ((uint64_t)cc[i + ddDigits] << 32) | cc[i + ddDigits - 1];
        // Dividing by the top digit plus one never gives too much. The part above the divisor is
        // already reduced, so the result fits one digit.
        NN_Digit ai = (NN_Digit)(head / top);
        cc[i + ddDigits] -= SubDigitMult(&cc[i], &cc[i], ai, dd, ddDigits);
        // A nonzero digit above means the rest is still larger than the divisor. For 2^32 divided
        // by 0x80000000 the estimate is 1, the rest equals the divisor, and one pass corrects the
        // digit to 2.
        while (cc[i + ddDigits] || NN_Cmp(&cc[i], dd, ddDigits) >= 0) {
            ai++;
            cc[i + ddDigits] -= NN_Sub(&cc[i], &cc[i], dd, ddDigits);
        }
        a[i] = ai;
    }

    NN_AssignZero(b, dDigits);
    // Dividend and divisor were both scaled by 2^shift, which leaves the quotient alone but scales
    // the remainder, so it is shifted back here.
    NN_RShift(b, cc, shift, ddDigits);

    SecureWipe(cc, (cDigits + 1 > ddDigits ? cDigits + 1 : ddDigits) * sizeof(NN_Digit));
    SecureWipe(dd, ddDigits * sizeof(NN_Digit));
}

// The quotient needs as many digits as b, hence the double-width buffer. With c = 0, a keeps its
// old value.
void NN_Mod(NN_Digit* a,
            const NN_Digit* b,
            unsigned int bDigits,
            const NN_Digit* c,
            unsigned int cDigits) {
    NN_Digit quotient[2 * MAX_NN_DIGITS];
    NN_Div(quotient, a, b, bDigits, c, cDigits);
    SecureWipe(quotient, bDigits * sizeof(NN_Digit));
}

// Forms the full double-width product before reducing it, so b and c need not be below d.
void NN_ModMult(NN_Digit* a,
                const NN_Digit* b,
                const NN_Digit* c,
                const NN_Digit* d,
                unsigned int digits) {
    NN_Digit t[2 * MAX_NN_DIGITS];
    NN_Mult(t, b, c, digits);
    NN_Mod(a, t, 2 * digits, d, digits);
    SecureWipe(t, 2 * digits * sizeof(NN_Digit));
}

void NN_ModExp(NN_Digit* a,
               const NN_Digit* b,
               const NN_Digit* c,
               unsigned int cDigits,
               const NN_Digit* d,
               unsigned int dDigits) {
    // Left to right with 2-bit windows over b, b^2 and b^3.
    NN_Digit power[3][MAX_NN_DIGITS];
    NN_Digit t[MAX_NN_DIGITS];
    NN_Assign(power[0], b, dDigits);
    NN_ModMult(power[1], power[0], b, d, dDigits);
    NN_ModMult(power[2], power[1], b, d, dDigits);

    NN_AssignZero(t, dDigits);
    // The running result starts at 1; a zero exponent skips the loop and leaves it there.
    if (dDigits > 0)
        t[0] = 1;

    unsigned int ciDigits = NN_Digits(c, cDigits);
    for (long i = (long)ciDigits - 1; i >= 0; i--) {
        NN_Digit ci = c[i];
        unsigned int ciBits = NN_DIGIT_BITS;
        if (i == (long)ciDigits - 1) {
            // Skips leading zero pairs of the top digit, which would only square 1. That digit is
            // nonzero, so the loop ends.
            while ((ci >> (NN_DIGIT_BITS - 2)) == 0) {
                ci <<= 2;
                ciBits -= 2;
            }
        }
        // Two squarings make room for two exponent bits, then the matching power is multiplied in.
        // For exponent 13, binary 1101, the first window gives b^3; the second squares it to b^12
        // and multiplies by b.
        for (unsigned int j = 0; j < ciBits; j += 2, ci <<= 2) {
            NN_ModMult(t, t, t, d, dDigits);
            NN_ModMult(t, t, t, d, dDigits);
            NN_Digit s = ci >> (NN_DIGIT_BITS - 2);
            if (s != 0)
                NN_ModMult(t, t, power[s - 1], d, dDigits);
        }
    }

    // a is written only now, so it may be the same array as b, c or d.
    NN_Assign(a, t, dDigits);
    SecureWipe(power, sizeof(power));
    SecureWipe(t, sizeof(t));
}

void NN_ModInv(NN_Digit* a, const NN_Digit* b, const NN_Digit* c, unsigned int digits) {
    // Extended Euclid on non-negative numbers; the sign of the coefficient
    // alternates, so it is kept as a flag.
    NN_Digit q[MAX_NN_DIGITS], t1[MAX_NN_DIGITS], t3[MAX_NN_DIGITS];
    NN_Digit u1[MAX_NN_DIGITS], u3[MAX_NN_DIGITS], v1[MAX_NN_DIGITS], v3[MAX_NN_DIGITS];
    NN_Digit w[2 * MAX_NN_DIGITS];

    NN_AssignZero(u1, digits);
    if (digits > 0)
        u1[0] = 1;
    NN_AssignZero(v1, digits);
    NN_Assign(u3, b, digits);
    NN_Assign(v3, c, digits);
    int sign = 1;

    // Each pass keeps u1 * b equal to u3 modulo c, up to the sign in the flag. For b = 3 and c =
    // 7, three passes end with u1 = 2 and a negative sign, so the result is 7 - 2 = 5, and 3 * 5 =
    // 15 leaves 1.
    while (!NN_Zero(v3, digits)) {
        NN_Div(q, t3, u3, digits, v3, digits);
        NN_Mult(w, q, v1, digits);
        NN_Add(t1, u1, w, digits);
        NN_Assign(u1, v1, digits);
        NN_Assign(v1, t1, digits);
        NN_Assign(u3, v3, digits);
        NN_Assign(v3, t3, digits);
        sign = -sign;
    }

    if (sign < 0)
        NN_Sub(a, c, u1, digits);
    else
        NN_Assign(a, u1, digits);

    SecureWipe(q, sizeof(q));
    SecureWipe(t1, sizeof(t1));
    SecureWipe(t3, sizeof(t3));
    SecureWipe(u1, sizeof(u1));
    SecureWipe(u3, sizeof(u3));
    SecureWipe(v1, sizeof(v1));
    SecureWipe(v3, sizeof(v3));
    SecureWipe(w, sizeof(w));
}

void NN_Gcd(NN_Digit* a, const NN_Digit* b, const NN_Digit* c, unsigned int digits) {
    NN_Digit t[MAX_NN_DIGITS], u[MAX_NN_DIGITS], v[MAX_NN_DIGITS];
    NN_Assign(u, b, digits);
    NN_Assign(v, c, digits);
    // If b is smaller than c, the first pass just swaps them: 12 and 18 become 18 and 12, then 12
    // and 6, then 6 and 0. With c = 0 the result is b.
    while (!NN_Zero(v, digits)) {
        NN_Mod(t, u, digits, v, digits);
        NN_Assign(u, v, digits);
        NN_Assign(v, t, digits);
    }
    NN_Assign(a, u, digits);
    SecureWipe(t, sizeof(t));
    SecureWipe(u, sizeof(u));
    SecureWipe(v, sizeof(v));
}

}  // extern "C"
