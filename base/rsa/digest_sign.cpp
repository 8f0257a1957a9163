/*
 * Dispatches digest calls to the MD2, MD4, MD5 or SHS routines by the id kept in the context, and
 * builds RSA signatures on top of them. Signing finishes the digest, wraps it in a fixed 34-byte
 * information block and encrypts that with the private key; verifying rebuilds the same block and
 * compares it with what the public key recovers. Calls run Init, Update as often as needed, then
 * Final, and the context's algorithm field decides which union member is live throughout. The
 * block functions run that whole sequence on a local context and clear it afterwards.
 */
#include "base/rsa/digest_sign.h"

#include <string.h>

#include "base/rsa/rsa_pkcs1.h"
#include "base/rsa/secure_wipe.h"

using kivo_rsa::SecureWipe;

namespace {

// 13 prefix bytes, 1 id byte, 4 middle bytes and 16 digest bytes. The size is fixed because each
// digest that can be signed is 16 bytes long.
constexpr unsigned int kDigestInfoLen = 34;

// The DER DigestInfo of PKCS #1 for an MD digest: the algorithm identifier's
// last arc is the digest id.
void BuildDigestInfo(unsigned char info[kDigestInfoLen],
                     int algorithm,
                     const unsigned char digest[16]) {
    static const unsigned char kPrefix[13] = {0x30, 0x20, 0x30, 0x0c, 0x06, 0x08, 0x2a,
                                              0x86, 0x48, 0x86, 0xf7, 0x0d, 0x02};
    static const unsigned char kMiddle[4] = {0x05, 0x00, 0x04, 0x10};
    memcpy(info, kPrefix, sizeof(kPrefix));
    // The numeric id goes straight into the encoded block, so renumbering the R_DIGEST_ constants
    // would change the signatures and break verification of existing ones.
    info[13] = (unsigned char)algorithm;
    memcpy(info + 14, kMiddle, sizeof(kMiddle));
    memcpy(info + 18, digest, 16);
}

}  // namespace

extern "C" {

// The id is stored only after a successful start, so an unknown id leaves the context as it was.
int R_DigestInit(R_DigestContext* context, int algorithm) {
    switch (algorithm) {
        case R_DIGEST_MD2:
            MD2Init(&context->context.md2);
            break;
        case R_DIGEST_MD4:
            MD4Init(&context->context.md4);
            break;
        case R_DIGEST_MD5:
            MD5Init(&context->context.md5);
            break;
        case R_DIGEST_SHS:
            SHSInit(&context->context.shs);
            break;
        default:
            return R_ERROR_DIGEST_ID;
    }
    context->algorithm = algorithm;
    return 0;
}

int R_DigestUpdate(R_DigestContext* context, const unsigned char* part, unsigned int partLen) {
    switch (context->algorithm) {
        case R_DIGEST_MD2:
            MD2Update(&context->context.md2, part, partLen);
            return 0;
        case R_DIGEST_MD4:
            MD4Update(&context->context.md4, part, partLen);
            return 0;
        case R_DIGEST_MD5:
            MD5Update(&context->context.md5, part, partLen);
            return 0;
        case R_DIGEST_SHS:
            SHSUpdate(&context->context.shs, part, partLen);
            return 0;
        default:
            return R_ERROR_DIGEST_ID;
    }
}

// The digest buffer needs room for 20 bytes if the context may be running SHS. For an unknown id
// neither output is written.
int R_DigestFinal(R_DigestContext* context, unsigned char* digest, unsigned int* digestLen) {
    switch (context->algorithm) {
        case R_DIGEST_MD2:
            MD2Final(digest, &context->context.md2);
            *digestLen = 16;
            return 0;
        case R_DIGEST_MD4:
            MD4Final(digest, &context->context.md4);
            *digestLen = 16;
            return 0;
        case R_DIGEST_MD5:
            MD5Final(digest, &context->context.md5);
            *digestLen = 16;
            return 0;
        case R_DIGEST_SHS:
            SHSFinal(digest, &context->context.shs);
            *digestLen = 20;
            return 0;
        default:
            return R_ERROR_DIGEST_ID;
    }
}

int R_DigestBlock(unsigned char* digest,
                  unsigned int* digestLen,
                  const unsigned char* block,
                  unsigned int blockLen,
                  int algorithm) {
    R_DigestContext context;
    int status = R_DigestInit(&context, algorithm);
    if (status == 0)
        status = R_DigestUpdate(&context, block, blockLen);
    if (status == 0)
        status = R_DigestFinal(&context, digest, digestLen);
    // Reached on every path, including a refused id, because the context may hold state derived
    // from the input.
    SecureWipe(&context, sizeof(context));
    return status;
}

int R_SignInit(R_DigestContext* context, int algorithm) {
    // An SHS digest is 20 bytes, while BuildDigestInfo copies exactly 16. A refusal here leaves
    // the context untouched.
    if (algorithm == R_DIGEST_SHS)
        return R_ERROR_DIGEST_ID;
    return R_DigestInit(context, algorithm);
}

int R_SignUpdate(R_DigestContext* context, const unsigned char* part, unsigned int partLen) {
    // Checked again because the context type is shared: a caller could have started it with
    // R_DigestInit, which accepts SHS.
    if (context->algorithm == R_DIGEST_SHS)
        return R_ERROR_DIGEST_ID;
    return R_DigestUpdate(context, part, partLen);
}

// Finishes the digest, signs it and readies the context for another message. Failures of the RSA
// step are folded into R_ERROR_PRIVATE_KEY, whatever the underlying code was.
int R_SignFinal(R_DigestContext* context,
                unsigned char* signature,
                unsigned int* signatureLen,
                const R_PrivateKey* privateKey) {
    if (context->algorithm == R_DIGEST_SHS)
        return R_ERROR_DIGEST_ID;
    unsigned char digest[R_MAX_DIGEST_LEN];
    unsigned char info[kDigestInfoLen];
    unsigned int digestLen = 0;
    int status = R_DigestFinal(context, digest, &digestLen);
    if (status == 0) {
        BuildDigestInfo(info, context->algorithm, digest);
        if (RSAPrivateEncrypt(signature, signatureLen, info, kDigestInfoLen, privateKey) != 0)
            status = R_ERROR_PRIVATE_KEY;
    }
    // Only success restarts the digest. If the RSA step fails, the digest is already finished, so
    // the context needs R_SignInit before it is used again.
    if (status == 0)
        R_DigestInit(context, context->algorithm);
    SecureWipe(digest, sizeof(digest));
    SecureWipe(info, sizeof(info));
    return status;
}

// Verification hashes exactly as signing does, so it shares the same start and update calls, along
// with their refusal of SHS.
int R_VerifyInit(R_DigestContext* context, int algorithm) {
    return R_SignInit(context, algorithm);
}

int R_VerifyUpdate(R_DigestContext* context, const unsigned char* part, unsigned int partLen) {
    return R_SignUpdate(context, part, partLen);
}

// Compares complete blocks instead of parsing the recovered one: any difference in length, digest
// id or digest bytes gives R_ERROR_SIGNATURE.
int R_VerifyFinal(R_DigestContext* context,
                  const unsigned char* signature,
                  unsigned int signatureLen,
                  const R_PublicKey* publicKey) {
    if (context->algorithm == R_DIGEST_SHS)
        return R_ERROR_DIGEST_ID;
    // Tested before the digest is finished, so after this error the accumulated hash is intact and
    // the call can be repeated with another signature.
    if (signatureLen > R_MAX_MODULUS_LEN)
        return R_ERROR_LENGTH;
    unsigned char digest[R_MAX_DIGEST_LEN];
    unsigned char expected[kDigestInfoLen];
    unsigned char decrypted[R_MAX_MODULUS_LEN];
    unsigned int digestLen = 0, decryptedLen = 0;
    // From here on the running digest is used up. A mismatch or an RSA failure does not restart
    // it, so the next message then needs R_VerifyInit.
    int status = R_DigestFinal(context, digest, &digestLen);
    if (status == 0) {
        BuildDigestInfo(expected, context->algorithm, digest);
        // The length test comes before memcmp, so a shorter recovered block is never compared
        // using bytes that the RSA step did not write.
        if (RSAPublicDecrypt(decrypted, &decryptedLen, signature, signatureLen, publicKey) != 0)
            status = R_ERROR_PUBLIC_KEY;
        else if (decryptedLen != kDigestInfoLen || memcmp(decrypted, expected, kDigestInfoLen) != 0)
            status = R_ERROR_SIGNATURE;
    }
    if (status == 0)
        R_DigestInit(context, context->algorithm);
    SecureWipe(digest, sizeof(digest));
    SecureWipe(expected, sizeof(expected));
    SecureWipe(decrypted, sizeof(decrypted));
    return status;
}

// One-shot form of R_SignInit, R_SignUpdate and R_SignFinal. Each step runs only if the one before
// succeeded, and the first error is the one returned.
int R_SignBlock(unsigned char* signature,
                unsigned int* signatureLen,
                const unsigned char* block,
                unsigned int blockLen,
                int algorithm,
                const R_PrivateKey* privateKey) {
    if (algorithm == R_DIGEST_SHS)
        return R_ERROR_DIGEST_ID;
    R_DigestContext context;
    int status = R_SignInit(&context, algorithm);
    if (status == 0)
        status = R_SignUpdate(&context, block, blockLen);
    if (status == 0)
        status = R_SignFinal(&context, signature, signatureLen, privateKey);
    SecureWipe(&context, sizeof(context));
    return status;
}

// One-shot form of the verify calls; the result is 0 only if the signature matches the whole
// block.
int R_VerifyBlockSignature(const unsigned char* block,
                           unsigned int blockLen,
                           const unsigned char* signature,
                           unsigned int signatureLen,
                           int algorithm,
                           const R_PublicKey* publicKey) {
    if (algorithm == R_DIGEST_SHS)
        return R_ERROR_DIGEST_ID;
    R_DigestContext context;
    int status = R_VerifyInit(&context, algorithm);
    if (status == 0)
        status = R_VerifyUpdate(&context, block, blockLen);
    if (status == 0)
        status = R_VerifyFinal(&context, signature, signatureLen, publicKey);
    // R_VerifyFinal restarts the context only on success, so after a failure it may still hold
    // digest state; clearing it here covers both cases.
    SecureWipe(&context, sizeof(context));
    return status;
}

}  // extern "C"
