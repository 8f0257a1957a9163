/*
 * Generates Diffie-Hellman parameters with a prime-order subgroup in mind, then runs the two
 * halves of an agreement on them. Each side calls R_SetupDHAgreement to draw a private value and
 * derive its public one, exchanges public values, and calls R_ComputeDHAgreedKey with its own
 * private value and the other's public one. Both arrive at the same number because (g^a)^b =
 * (g^b)^a mod p. Numbers cross the interface as byte strings and are worked on as arrays of 32-bit
 * digits on the stack.
 */
#include "base/rsa/diffie_hellman.h"

#include "base/rsa/big_number.h"
#include "base/rsa/prime.h"
#include "base/rsa/random_pool.h"
#include "base/rsa/secure_wipe.h"

using kivo_rsa::SecureWipe;

namespace {

// [2^(bits-1), 2^bits - 1].
void BitRange(NN_Digit* lower, NN_Digit* upper, unsigned int bits, unsigned int digits) {
    // bits must be at least 1, or bits - 1 would wrap; the caller's length check ensures it for
    // both primes.
    NN_Digit one[MAX_NN_DIGITS];
    NN_AssignZero(one, digits);
    one[0] = 1;
    NN_Assign2Exp(lower, bits - 1, digits);
    NN_Assign2Exp(upper, bits, digits);
    NN_Sub(upper, upper, one, digits);
}

}  // namespace

extern "C" {

int R_GenerateDHParams(R_DhParams* params,
                       unsigned int primeBits,
                       unsigned int subPrimeBits,
                       R_RandomPool* pool) {
    if (primeBits > R_MAX_MODULUS_BITS || subPrimeBits == 0 || subPrimeBits >= primeBits)
        return R_ERROR_LENGTH;
    // Rounded up to whole 32-bit digits: 1000 bits take 32. The subprime uses the same width so
    // that it can be combined with p directly.
    unsigned int digits = (primeBits + 31) / 32;

    NN_Digit g[MAX_NN_DIGITS], p[MAX_NN_DIGITS], q[MAX_NN_DIGITS], t[MAX_NN_DIGITS],
        u[MAX_NN_DIGITS], v[MAX_NN_DIGITS];

    BitRange(t, u, subPrimeBits, digits);
    NN_AssignZero(v, digits);
    v[0] = 2;
    int status = GeneratePrime(q, t, u, v, digits, pool);
    if (status != 0)
        return status;

    // p = 1 mod 2q.
    BitRange(t, u, primeBits, digits);
    // A step of 2q makes p - 1 divisible by both 2 and q, so p is odd and q divides p - 1. 2q
    // still fits in the digits because the subprime is at least one bit shorter than the prime.
    NN_LShift(v, q, 1, digits);
    status = GeneratePrime(p, t, u, v, digits, pool);
    if (status != 0)
        return status;

    NN_AssignZero(g, digits);
    g[0] = 1;
    // g serves here as a scratch 1, so t becomes p - 1 and then (p - 1) / q.
    NN_Sub(t, p, g, digits);
    NN_Div(t, u, t, digits, q, digits);
    NN_AssignZero(g, digits);
    g[0] = 2;
    // By Fermat's theorem g^q = 2^(p-1) = 1 mod p, so powers of g stay in a group whose order
    // divides q. With p = 23 and q = 11, t is 2 and g is 4.
    NN_ModExp(g, g, t, digits, p, digits);

    params->primeLen = params->generatorLen = (primeBits + 7) / 8;
    NN_Encode(params->prime, params->primeLen, p, digits);
    NN_Encode(params->generator, params->generatorLen, g, digits);
    return 0;
}

int R_SetupDHAgreement(unsigned char* publicValue,
                       unsigned char* privateValue,
                       unsigned int privateValueLen,
                       const R_DhParams* params,
                       R_RandomPool* pool) {
    int status = R_GenerateBytes(privateValue, privateValueLen, pool);
    if (status != 0)
        return status;

    NN_Digit g[MAX_NN_DIGITS], p[MAX_NN_DIGITS], x[MAX_NN_DIGITS], y[MAX_NN_DIGITS];
    NN_Decode(p, MAX_NN_DIGITS, params->prime, params->primeLen);
    // Counting the digits in use lets the exponentiation work at the prime's real size.
    unsigned int pDigits = NN_Digits(p, MAX_NN_DIGITS);
    NN_Decode(g, pDigits, params->generator, params->generatorLen);
    NN_Decode(x, pDigits, privateValue, privateValueLen);
    unsigned int xDigits = NN_Digits(x, pDigits);
    NN_AssignZero(y, MAX_NN_DIGITS);
    NN_ModExp(y, g, x, xDigits, p, pDigits);
    NN_Encode(publicValue, params->primeLen, y, pDigits);

    // Only the local copy is cleared; privateValue stays with the caller, who needs it for
    // R_ComputeDHAgreedKey.
    SecureWipe(x, sizeof(x));
    return 0;
}

int R_ComputeDHAgreedKey(unsigned char* agreedKey,
                         const unsigned char* otherPublicValue,
                         const unsigned char* privateValue,
                         unsigned int privateValueLen,
                         const R_DhParams* params) {
    NN_Digit p[MAX_NN_DIGITS], x[MAX_NN_DIGITS], y[MAX_NN_DIGITS], z[MAX_NN_DIGITS];
    NN_Decode(p, MAX_NN_DIGITS, params->prime, params->primeLen);
    unsigned int pDigits = NN_Digits(p, MAX_NN_DIGITS);
    NN_Decode(y, MAX_NN_DIGITS, otherPublicValue, params->primeLen);
    // Both numbers were decoded at full width, so the comparison covers every digit. Returning
    // here leaves nothing secret behind, as the private value has not been decoded yet.
    if (NN_Cmp(y, p, MAX_NN_DIGITS) >= 0)
        return R_ERROR_BAD_VALUE;

    NN_Decode(x, pDigits, privateValue, privateValueLen);
    unsigned int xDigits = NN_Digits(x, pDigits);
    NN_AssignZero(z, MAX_NN_DIGITS);
    NN_ModExp(z, y, x, xDigits, p, pDigits);
    NN_Encode(agreedKey, params->primeLen, z, pDigits);

    SecureWipe(x, sizeof(x));
    SecureWipe(z, sizeof(z));
    return 0;
}

}  // extern "C"
