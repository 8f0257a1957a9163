#include "base/rsa/key_pair.h"

#include <string.h>

#include "base/rsa/big_number.h"
#include "base/rsa/prime.h"
#include "base/rsa/secure_wipe.h"

namespace {

// A prime of `bits` bits with its two top bits set and gcd(p - 1, e) = 1.
int GenerateKeyPrime(NN_Digit* p,
                     unsigned int bits,
                     const NN_Digit* e,
                     unsigned int digits,
                     R_RandomPool* pool) {
    NN_Digit lower[MAX_NN_DIGITS], upper[MAX_NN_DIGITS], step[MAX_NN_DIGITS], t[MAX_NN_DIGITS],
        one[MAX_NN_DIGITS];
    NN_Assign2Exp(lower, bits - 1, digits);
    NN_Assign2Exp(t, bits - 2, digits);
    NN_Add(lower, lower, t, digits);
    NN_Assign2Exp(upper, bits, digits);
    NN_AssignZero(one, digits);
    one[0] = 1;
    NN_Sub(upper, upper, one, digits);
    NN_AssignZero(step, digits);
    step[0] = 2;

    int status;
    for (;;) {
        status = GeneratePrime(p, lower, upper, step, digits, pool);
        if (status != 0)
            break;
        NN_Sub(t, p, one, digits);
        NN_Gcd(t, t, e, digits);
        if (NN_Cmp(t, one, digits) == 0)
            break;
    }
    kivo_rsa::SecureWipe(t, sizeof(t));
    return status;
}

}  // namespace

extern "C" {

int R_GeneratePEMKeys(R_PublicKey* publicKey,
                      R_PrivateKey* privateKey,
                      const R_KeyPairRequest* request,
                      R_RandomPool* pool) {
    unsigned int bits = request->bits;
    if (bits < R_MIN_MODULUS_BITS || bits > R_MAX_MODULUS_BITS)
        return R_ERROR_MODULUS_SIZE;
    unsigned int nDigits = (bits + 31) / 32;
    unsigned int pDigits = (nDigits + 1) / 2;
    unsigned int pBits = (bits + 1) / 2;
    unsigned int qBits = bits - pBits;

    NN_Digit d[MAX_NN_DIGITS], dP[MAX_NN_DIGITS], dQ[MAX_NN_DIGITS], e[MAX_NN_DIGITS],
        n[MAX_NN_DIGITS], p[MAX_NN_DIGITS], q[MAX_NN_DIGITS], qInv[MAX_NN_DIGITS],
        phiN[MAX_NN_DIGITS], pMinus1[MAX_NN_DIGITS], qMinus1[MAX_NN_DIGITS], one[MAX_NN_DIGITS],
        t[MAX_NN_DIGITS];
    NN_AssignZero(e, nDigits);
    e[0] = request->useF4 ? 65537 : 3;
    NN_AssignZero(one, nDigits);
    one[0] = 1;
    NN_AssignZero(p, nDigits);
    NN_AssignZero(q, nDigits);

    int status = GenerateKeyPrime(p, pBits, e, pDigits, pool);
    if (status == 0)
        status = GenerateKeyPrime(q, qBits, e, pDigits, pool);

    if (status == 0) {
        if (NN_Cmp(p, q, pDigits) < 0) {
            NN_Assign(t, p, pDigits);
            NN_Assign(p, q, pDigits);
            NN_Assign(q, t, pDigits);
        }

        NN_Mult(n, p, q, pDigits);
        NN_ModInv(qInv, q, p, pDigits);
        NN_Sub(pMinus1, p, one, pDigits);
        NN_Sub(qMinus1, q, one, pDigits);
        NN_Mult(phiN, pMinus1, qMinus1, pDigits);
        NN_ModInv(d, e, phiN, nDigits);
        NN_Mod(dP, d, nDigits, pMinus1, pDigits);
        NN_Mod(dQ, d, nDigits, qMinus1, pDigits);

        publicKey->bits = privateKey->bits = (uint16_t)bits;
        NN_Encode(publicKey->modulus, R_MAX_MODULUS_LEN, n, nDigits);
        NN_Encode(publicKey->publicExponent, R_MAX_MODULUS_LEN, e, 1);
        memcpy(privateKey->modulus, publicKey->modulus, R_MAX_MODULUS_LEN);
        memcpy(privateKey->publicExponent, publicKey->publicExponent, R_MAX_MODULUS_LEN);
        NN_Encode(privateKey->privateExponent, R_MAX_MODULUS_LEN, d, nDigits);
        NN_Encode(privateKey->prime1, R_MAX_PRIME_LEN, p, pDigits);
        NN_Encode(privateKey->prime2, R_MAX_PRIME_LEN, q, pDigits);
        NN_Encode(privateKey->exponent1, R_MAX_PRIME_LEN, dP, pDigits);
        NN_Encode(privateKey->exponent2, R_MAX_PRIME_LEN, dQ, pDigits);
        NN_Encode(privateKey->coefficient, R_MAX_PRIME_LEN, qInv, pDigits);
    }

    kivo_rsa::SecureWipe(d, sizeof(d));
    kivo_rsa::SecureWipe(dP, sizeof(dP));
    kivo_rsa::SecureWipe(dQ, sizeof(dQ));
    kivo_rsa::SecureWipe(p, sizeof(p));
    kivo_rsa::SecureWipe(q, sizeof(q));
    kivo_rsa::SecureWipe(qInv, sizeof(qInv));
    kivo_rsa::SecureWipe(phiN, sizeof(phiN));
    kivo_rsa::SecureWipe(pMinus1, sizeof(pMinus1));
    kivo_rsa::SecureWipe(qMinus1, sizeof(qMinus1));
    kivo_rsa::SecureWipe(t, sizeof(t));
    return status;
}

}  // extern "C"
