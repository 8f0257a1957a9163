#include "base/rsa/pem_blocks.h"

#include "base/rsa/digest_sign.h"
#include "base/rsa/pem_encoding.h"
#include "base/rsa/secure_wipe.h"

using kivo_rsa::SecureWipe;

namespace {

constexpr unsigned int kGroupBytes = 24;
constexpr unsigned int kGroupChars = 32;

// Room for the decoding of the longest accepted texts.
constexpr unsigned int kDecodedKeyRoom = 3 * R_MAX_KEY_TEXT_LEN / 4 + 3;
constexpr unsigned int kDecodedSignatureRoom = 3 * R_MAX_SEALED_SIGNATURE_TEXT_LEN / 4 + 3;

}  // namespace

extern "C" {

int R_SignPEMBlock(unsigned char* encodedContent,
                   unsigned int* encodedContentLen,
                   unsigned char* encodedSignature,
                   unsigned int* encodedSignatureLen,
                   const unsigned char* content,
                   unsigned int contentLen,
                   int recode,
                   int algorithm,
                   const R_PrivateKey* privateKey) {
    unsigned char signature[R_MAX_MODULUS_LEN];
    unsigned int signatureLen = 0;
    int status = R_SignBlock(signature, &signatureLen, content, contentLen, algorithm, privateKey);
    if (status == 0) {
        if (recode)
            R_EncodePEMBlock(encodedContent, encodedContentLen, content, contentLen);
        R_EncodePEMBlock(encodedSignature, encodedSignatureLen, signature, signatureLen);
    }
    SecureWipe(signature, sizeof(signature));
    return status;
}

int R_VerifyPEMSignature(unsigned char* content,
                         unsigned int* contentLen,
                         const unsigned char* encodedContent,
                         unsigned int encodedContentLen,
                         const unsigned char* encodedSignature,
                         unsigned int encodedSignatureLen,
                         int recode,
                         int algorithm,
                         const R_PublicKey* publicKey) {
    if (encodedSignatureLen > R_MAX_SIGNATURE_TEXT_LEN)
        return R_ERROR_SIGNATURE_TEXT;
    const unsigned char* verified = encodedContent;
    if (recode) {
        if (R_DecodePEMBlock(content, contentLen, encodedContent, encodedContentLen) != 0)
            return R_ERROR_CONTENT_TEXT;
        verified = content;
    } else {
        *contentLen = encodedContentLen;
    }

    unsigned char signature[3 * R_MAX_SIGNATURE_TEXT_LEN / 4 + 3];
    unsigned int signatureLen = 0;
    int status = 0;
    if (R_DecodePEMBlock(signature, &signatureLen, encodedSignature, encodedSignatureLen) != 0)
        status = R_ERROR_SIGNATURE_TEXT;
    if (status == 0)
        status = R_VerifyBlockSignature(verified, *contentLen, signature, signatureLen, algorithm,
                                        publicKey);
    SecureWipe(signature, sizeof(signature));
    return status;
}

int R_SealPEMBlock(unsigned char* encryptedContent,
                   unsigned int* encryptedContentLen,
                   unsigned char* encryptedKey,
                   unsigned int* encryptedKeyLen,
                   unsigned char* encryptedSignature,
                   unsigned int* encryptedSignatureLen,
                   unsigned char iv[8],
                   const unsigned char* content,
                   unsigned int contentLen,
                   int algorithm,
                   R_PublicKey* publicKey,
                   const R_PrivateKey* privateKey,
                   R_RandomPool* pool) {
    unsigned char signature[R_MAX_MODULUS_LEN];
    unsigned int signatureLen = 0;
    int status = R_SignBlock(signature, &signatureLen, content, contentLen, algorithm, privateKey);

    R_EnvelopeContext context;
    unsigned char keyBlock[R_MAX_MODULUS_LEN];
    unsigned char* keyBlocks[1] = {keyBlock};
    unsigned int keyBlockLen = 0;
    if (status == 0)
        status = R_SealInit(&context, keyBlocks, &keyBlockLen, iv, 1, &publicKey, R_CIPHER_DES_CBC,
                            pool);
    if (status == 0) {
        R_EncodePEMBlock(encryptedKey, encryptedKeyLen, keyBlock, keyBlockLen);
        status = R_EncryptOpenPEMBlock(&context, encryptedContent, encryptedContentLen, content,
                                       contentLen);
    }
    if (status == 0)
        status = R_EncryptOpenPEMBlock(&context, encryptedSignature, encryptedSignatureLen,
                                       signature, signatureLen);
    SecureWipe(&context, sizeof(context));
    SecureWipe(signature, sizeof(signature));
    return status;
}

int R_OpenPEMBlock(unsigned char* content,
                   unsigned int* contentLen,
                   const unsigned char* encryptedContent,
                   unsigned int encryptedContentLen,
                   const unsigned char* encryptedKey,
                   unsigned int encryptedKeyLen,
                   const unsigned char* encryptedSignature,
                   unsigned int encryptedSignatureLen,
                   const unsigned char iv[8],
                   int algorithm,
                   const R_PrivateKey* privateKey,
                   const R_PublicKey* publicKey) {
    if (encryptedSignatureLen > R_MAX_SEALED_SIGNATURE_TEXT_LEN)
        return R_ERROR_SIGNATURE_TEXT;
    if (encryptedKeyLen > R_MAX_KEY_TEXT_LEN)
        return R_ERROR_KEY_TEXT;

    unsigned char keyBlock[kDecodedKeyRoom];
    unsigned int keyBlockLen = 0;
    if (R_DecodePEMBlock(keyBlock, &keyBlockLen, encryptedKey, encryptedKeyLen) != 0)
        return R_ERROR_KEY_TEXT;

    R_EnvelopeContext context;
    unsigned char signature[kDecodedSignatureRoom];
    unsigned int signatureLen = 0;
    int status = R_OpenInit(&context, R_CIPHER_DES_CBC, keyBlock, keyBlockLen, iv, privateKey);
    if (status == 0) {
        status = R_DecryptOpenPEMBlock(&context, content, contentLen, encryptedContent,
                                       encryptedContentLen);
        if (status != 0)
            status = status == R_ERROR_TEXT ? R_ERROR_CONTENT_TEXT : R_ERROR_WRONG_KEY;
    }
    if (status == 0) {
        status = R_DecryptOpenPEMBlock(&context, signature, &signatureLen, encryptedSignature,
                                       encryptedSignatureLen);
        if (status != 0)
            status = status == R_ERROR_TEXT ? R_ERROR_SIGNATURE_TEXT : R_ERROR_WRONG_KEY;
    }
    if (status == 0)
        status = R_VerifyBlockSignature(content, *contentLen, signature, signatureLen, algorithm,
                                        publicKey);
    SecureWipe(&context, sizeof(context));
    SecureWipe(signature, sizeof(signature));
    return status;
}

int R_EncryptOpenPEMBlock(R_EnvelopeContext* context,
                          unsigned char* output,
                          unsigned int* outputLen,
                          const unsigned char* input,
                          unsigned int inputLen) {
    // Sealing 24 bytes yields at most 24 bytes, and the tail with its padding
    // block at most 32, even on a context with bytes pending.
    unsigned char part[kGroupBytes + 8];
    unsigned int partLen = 0, encodedLen = 0, total = 0;
    unsigned int groups = inputLen / kGroupBytes;
    int status = 0;
    for (unsigned int i = 0; status == 0 && i < groups; i++) {
        status = R_SealUpdate(context, part, &partLen, input + kGroupBytes * i, kGroupBytes);
        if (status == 0) {
            R_EncodePEMBlock(output + total, &encodedLen, part, partLen);
            total += encodedLen;
        }
    }
    unsigned int finalLen = 0;
    if (status == 0)
        status = R_SealUpdate(context, part, &partLen, input + kGroupBytes * groups,
                              inputLen - kGroupBytes * groups);
    if (status == 0)
        status = R_SealFinal(context, part + partLen, &finalLen);
    if (status == 0) {
        R_EncodePEMBlock(output + total, &encodedLen, part, partLen + finalLen);
        *outputLen = total + encodedLen;
    }
    SecureWipe(part, sizeof(part));
    return status;
}

int R_DecryptOpenPEMBlock(R_EnvelopeContext* context,
                          unsigned char* output,
                          unsigned int* outputLen,
                          const unsigned char* input,
                          unsigned int inputLen) {
    unsigned char part[kGroupBytes];
    unsigned int partLen = 0, openedLen = 0;
    *outputLen = 0;
    unsigned int groups = inputLen / kGroupChars;
    int status = 0;
    for (unsigned int i = 0; status == 0 && i < groups; i++) {
        status = R_DecodePEMBlock(part, &partLen, input + kGroupChars * i, kGroupChars);
        // A whole group that is not the end of the text carries no padding.
        if (status == 0 && partLen != kGroupBytes && kGroupChars * (i + 1) < inputLen)
            status = R_ERROR_TEXT;
        if (status == 0)
            status = R_OpenUpdate(context, output + *outputLen, &openedLen, part, partLen);
        if (status == 0)
            *outputLen += openedLen;
    }
    if (status == 0)
        status = R_DecodePEMBlock(part, &partLen, input + kGroupChars * groups,
                                  inputLen - kGroupChars * groups);
    if (status == 0)
        status = R_OpenUpdate(context, output + *outputLen, &openedLen, part, partLen);
    if (status == 0) {
        *outputLen += openedLen;
        status = R_OpenFinal(context, output + *outputLen, &openedLen);
    }
    if (status == 0)
        *outputLen += openedLen;
    SecureWipe(part, sizeof(part));
    return status;
}

}  // extern "C"
