// Conversion of RSA keys between the toolkit's records and OpenSSL, for
// tests and benchmarks that use OpenSSL as the oracle.
#pragma once

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <cstring>
#include <vector>

#include "base/rsa/toolkit_types.h"

namespace rsa_test {

// Writes the value big-endian and fills the front with zeros up to exactly `len` bytes, so 65537
// in a 4-byte field becomes 00 01 00 01. The value must fit in `len` bytes.
inline void PutBn(unsigned char* field, int len, const BIGNUM* bn) {
    BN_bn2binpad(bn, field, len);
}

// The pointer goes in as null, so OpenSSL allocates the number and the caller has to free it with
// BN_free. It stays null if the key lacks the parameter, as a public-only key lacks the private
// exponent.
inline BIGNUM* GetBn(const EVP_PKEY* key, const char* name) {
    BIGNUM* bn = nullptr;
    EVP_PKEY_get_bn_param(key, name, &bn);
    return bn;
}

// Fills both records from an OpenSSL RSA key of at most 1024 bits, with the
// primes ordered so that prime1 is the larger, as the toolkit expects.
inline void FromOpenSsl(const EVP_PKEY* key, R_PublicKey* pub, R_PrivateKey* priv) {
    BIGNUM* n = GetBn(key, OSSL_PKEY_PARAM_RSA_N);
    BIGNUM* e = GetBn(key, OSSL_PKEY_PARAM_RSA_E);
    BIGNUM* d = GetBn(key, OSSL_PKEY_PARAM_RSA_D);
    BIGNUM* p = GetBn(key, OSSL_PKEY_PARAM_RSA_FACTOR1);
    BIGNUM* q = GetBn(key, OSSL_PKEY_PARAM_RSA_FACTOR2);
    BIGNUM* dp = GetBn(key, OSSL_PKEY_PARAM_RSA_EXPONENT1);
    BIGNUM* dq = GetBn(key, OSSL_PKEY_PARAM_RSA_EXPONENT2);
    BIGNUM* qinv = GetBn(key, OSSL_PKEY_PARAM_RSA_COEFFICIENT1);
    // Swapping the primes means swapping their exponents too, since each is d reduced by its own
    // prime minus one. The coefficient is q^-1 mod p, which is not symmetric and has to be
    // computed again: for p=3, q=11 it is 2, and for p=11, q=3 it is 4.
    if (BN_cmp(p, q) < 0) {
        BN_swap(p, q);
        BN_swap(dp, dq);
        BN_CTX* ctx = BN_CTX_new();
        BN_mod_inverse(qinv, q, p, ctx);
        BN_CTX_free(ctx);
    }
    memset(pub, 0, sizeof(*pub));
    memset(priv, 0, sizeof(*priv));
    // The bit count comes from the number itself, so the zero bytes that pad the fixed-width field
    // don't count.
    pub->bits = priv->bits = (uint16_t)BN_num_bits(n);
    PutBn(pub->modulus, R_MAX_MODULUS_LEN, n);
    PutBn(pub->publicExponent, R_MAX_MODULUS_LEN, e);
    memcpy(priv->modulus, pub->modulus, R_MAX_MODULUS_LEN);
    memcpy(priv->publicExponent, pub->publicExponent, R_MAX_MODULUS_LEN);
    PutBn(priv->privateExponent, R_MAX_MODULUS_LEN, d);
    PutBn(priv->prime1, R_MAX_PRIME_LEN, p);
    PutBn(priv->prime2, R_MAX_PRIME_LEN, q);
    PutBn(priv->exponent1, R_MAX_PRIME_LEN, dp);
    PutBn(priv->exponent2, R_MAX_PRIME_LEN, dq);
    PutBn(priv->coefficient, R_MAX_PRIME_LEN, qinv);
    // These are copies owned by this function. BN_swap exchanged contents and not pointers, so
    // each one is still freed exactly once.
    for (BIGNUM* bn : {n, e, d, p, q, dp, dq, qinv})
        BN_free(bn);
}

// An OpenSSL key pair built from the toolkit's private record.
inline EVP_PKEY* ToOpenSsl(const R_PrivateKey& priv) {
    struct Field {
        const char* name;
        const unsigned char* bytes;
        int len;
    };
    // Each field is read at its full width. Leading zero padding does not change a big-endian
    // value, so no real lengths are needed.
    const Field fields[] = {
        {OSSL_PKEY_PARAM_RSA_N, priv.modulus, R_MAX_MODULUS_LEN},
        {OSSL_PKEY_PARAM_RSA_E, priv.publicExponent, R_MAX_MODULUS_LEN},
        {OSSL_PKEY_PARAM_RSA_D, priv.privateExponent, R_MAX_MODULUS_LEN},
        {OSSL_PKEY_PARAM_RSA_FACTOR1, priv.prime1, R_MAX_PRIME_LEN},
        {OSSL_PKEY_PARAM_RSA_FACTOR2, priv.prime2, R_MAX_PRIME_LEN},
        {OSSL_PKEY_PARAM_RSA_EXPONENT1, priv.exponent1, R_MAX_PRIME_LEN},
        {OSSL_PKEY_PARAM_RSA_EXPONENT2, priv.exponent2, R_MAX_PRIME_LEN},
        {OSSL_PKEY_PARAM_RSA_COEFFICIENT1, priv.coefficient, R_MAX_PRIME_LEN},
    };
    OSSL_PARAM_BLD* bld = OSSL_PARAM_BLD_new();
    // The builder keeps pointers to the pushed numbers until OSSL_PARAM_BLD_to_param copies them,
    // so they are collected here and freed at the end instead of inside the loop.
    std::vector<BIGNUM*> values;
    for (const Field& f : fields) {
        values.push_back(BN_bin2bn(f.bytes, f.len, nullptr));
        OSSL_PARAM_BLD_push_BN(bld, f.name, values.back());
    }
    OSSL_PARAM* params = OSSL_PARAM_BLD_to_param(bld);
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    EVP_PKEY* key = nullptr;
    EVP_PKEY_fromdata_init(ctx);
    EVP_PKEY_fromdata(ctx, &key, EVP_PKEY_KEYPAIR, params);
    EVP_PKEY_CTX_free(ctx);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(bld);
    for (BIGNUM* bn : values)
        BN_free(bn);
    // The caller owns the key and releases it with EVP_PKEY_free. It is null if the import failed.
    return key;
}

// OpenSSL's RSA operation with the given padding; empty on failure.
// An empty result is also what a failure gives; `ok` tells them apart.
inline std::vector<unsigned char> OpenSslRsa(EVP_PKEY* key,
                                             bool encrypt,
                                             int padding,
                                             const unsigned char* in,
                                             size_t inLen,
                                             bool* ok_out = nullptr) {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
    int ok = encrypt ? EVP_PKEY_encrypt_init(ctx) : EVP_PKEY_decrypt_init(ctx);
    // 512 bytes hold the result for a modulus of up to 4096 bits. `outLen` goes in as the capacity
    // and comes back as the length written.
    std::vector<unsigned char> out(512);
    size_t outLen = out.size();
    if (ok > 0)
        ok = EVP_PKEY_CTX_set_rsa_padding(ctx, padding);
    if (ok > 0) {
        ok = encrypt ? EVP_PKEY_encrypt(ctx, out.data(), &outLen, in, inLen)
                     : EVP_PKEY_decrypt(ctx, out.data(), &outLen, in, inLen);
    }
    EVP_PKEY_CTX_free(ctx);
    if (ok_out)
        *ok_out = ok > 0;
    if (ok <= 0)
        return {};
    // Decryption usually yields fewer bytes than the modulus has, possibly none, so the buffer is
    // cut to the reported length.
    out.resize(outLen);
    return out;
}

}  // namespace rsa_test
