/*
 * Performs the bare RSA arithmetic: decode the bytes into digit arrays, refuse input not below the
 * modulus, exponentiate, and encode to the modulus length. Padding is left to the callers, which
 * must vet bits through ModulusLength first, as the operations do not check it. PrivateOperation
 * works modulo each prime separately and joins the halves. The output and its length are written
 * only on success.
 */
#include "base/rsa/rsa_primitives.h"

#include "base/rsa/big_number.h"
#include "base/rsa/secure_wipe.h"

namespace kivo_rsa {

// Rounds up to whole bytes, so 1016 bits give 127 and 1017 give 128. Callers take 0 as a size out
// of range.
unsigned int ModulusLength(unsigned int bits) {
    if (bits == 0 || bits > R_MAX_MODULUS_BITS)
        return 0;
    return (bits + 7) / 8;
}

int PublicOperation(unsigned char* output,
                    unsigned int* outputLen,
                    const unsigned char* input,
                    unsigned int inputLen,
                    const R_PublicKey* key) {
    NN_Digit c[MAX_NN_DIGITS], e[MAX_NN_DIGITS], m[MAX_NN_DIGITS], n[MAX_NN_DIGITS];
    NN_Decode(m, MAX_NN_DIGITS, input, inputLen);
    NN_Decode(n, MAX_NN_DIGITS, key->modulus, R_MAX_MODULUS_LEN);
    NN_Decode(e, MAX_NN_DIGITS, key->publicExponent, R_MAX_MODULUS_LEN);
    unsigned int nDigits = NN_Digits(n, MAX_NN_DIGITS);
    unsigned int eDigits = NN_Digits(e, MAX_NN_DIGITS);

    // A zero modulus also fails the comparison below, so no exponentiation runs modulo zero.
    int status = 0;
    // Compared over every digit: an input may be longer than the modulus.
    if (NN_Cmp(m, n, MAX_NN_DIGITS) >= 0) {
        status = R_ERROR_BAD_VALUE;
    } else {
        NN_ModExp(c, m, e, eDigits, n, nDigits);
        *outputLen = (key->bits + 7) / 8;
        NN_Encode(output, *outputLen, c, nDigits);
    }

    SecureWipe(c, sizeof(c));
    SecureWipe(m, sizeof(m));
    return status;
}

int PrivateOperation(unsigned char* output,
                     unsigned int* outputLen,
                     const unsigned char* input,
                     unsigned int inputLen,
                     const R_PrivateKey* key) {
    NN_Digit c[MAX_NN_DIGITS], cP[MAX_NN_DIGITS], cQ[MAX_NN_DIGITS], dP[MAX_NN_DIGITS],
        dQ[MAX_NN_DIGITS], mP[MAX_NN_DIGITS], mQ[MAX_NN_DIGITS], n[MAX_NN_DIGITS], p[MAX_NN_DIGITS],
        q[MAX_NN_DIGITS], qInv[MAX_NN_DIGITS], t[2 * MAX_NN_DIGITS];

    NN_Decode(c, MAX_NN_DIGITS, input, inputLen);
    NN_Decode(n, MAX_NN_DIGITS, key->modulus, R_MAX_MODULUS_LEN);
    NN_Decode(p, MAX_NN_DIGITS, key->prime1, R_MAX_PRIME_LEN);
    NN_Decode(q, MAX_NN_DIGITS, key->prime2, R_MAX_PRIME_LEN);
    NN_Decode(dP, MAX_NN_DIGITS, key->exponent1, R_MAX_PRIME_LEN);
    NN_Decode(dQ, MAX_NN_DIGITS, key->exponent2, R_MAX_PRIME_LEN);
    NN_Decode(qInv, MAX_NN_DIGITS, key->coefficient, R_MAX_PRIME_LEN);
    unsigned int cDigits = NN_Digits(c, MAX_NN_DIGITS);
    unsigned int nDigits = NN_Digits(n, MAX_NN_DIGITS);
    // Keys keep prime1 > prime2, so the larger prime's digit count serves both.
    unsigned int pDigits = NN_Digits(p, MAX_NN_DIGITS);

    int status = 0;
    if (NN_Cmp(c, n, MAX_NN_DIGITS) >= 0) {
        status = R_ERROR_BAD_VALUE;
    } else {
        // The halves are computed over pDigits digits, but mQ is later added over nDigits, so its
        // upper digits must be zero.
        NN_AssignZero(cP, MAX_NN_DIGITS);
        NN_AssignZero(cQ, MAX_NN_DIGITS);
        NN_AssignZero(mP, MAX_NN_DIGITS);
        NN_AssignZero(mQ, MAX_NN_DIGITS);
        NN_AssignZero(t, 2 * MAX_NN_DIGITS);

        // Traced with p 11, q 7, dP 3, dQ 1, qInv 8 and c 37: cP is 4, cQ 2, mP 9 and mQ 2, so h
        // is 7 * 8 mod 11 = 1 and the result is 1 * 7 + 2 = 9.
        NN_Mod(cP, c, cDigits, p, pDigits);
        NN_Mod(cQ, c, cDigits, q, pDigits);
        NN_ModExp(mP, cP, dP, pDigits, p, pDigits);
        NN_ModExp(mQ, cQ, dQ, pDigits, q, pDigits);

        // h = (mP - mQ) * qInv mod p, kept non-negative.
        if (NN_Cmp(mP, mQ, pDigits) >= 0) {
            NN_Sub(t, mP, mQ, pDigits);
        } else {
            // With mP 2, mQ 5 and p 11, the difference 3 becomes 11 - 3 = 8, which is -3 modulo
            // 11. mQ is below q and so below p, which keeps the second subtraction from wrapping.
            NN_Sub(t, mQ, mP, pDigits);
            NN_Sub(t, p, t, pDigits);
        }
        NN_ModMult(t, t, qInv, p, pDigits);
        NN_Mult(t, t, q, pDigits);
        // h is at most p - 1 and mQ at most q - 1, so the sum stays below p * q, the modulus, and
        // fits nDigits.
        NN_Add(t, t, mQ, nDigits);

        *outputLen = (key->bits + 7) / 8;
        NN_Encode(output, *outputLen, t, nDigits);
    }

    SecureWipe(c, sizeof(c));
    SecureWipe(cP, sizeof(cP));
    SecureWipe(cQ, sizeof(cQ));
    SecureWipe(dP, sizeof(dP));
    SecureWipe(dQ, sizeof(dQ));
    SecureWipe(mP, sizeof(mP));
    SecureWipe(mQ, sizeof(mQ));
    SecureWipe(p, sizeof(p));
    SecureWipe(q, sizeof(q));
    SecureWipe(qInv, sizeof(qInv));
    SecureWipe(t, sizeof(t));
    return status;
}

}  // namespace kivo_rsa
