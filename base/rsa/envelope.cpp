/*
 * Encrypts a message once under a random content key and encrypts that key separately for each
 * recipient with RSA; the open calls reverse this for one recipient. Both directions run Init,
 * Update as often as needed, then Final, and share a context holding the cipher state and up to
 * one block of pending bytes. Updates accept input of any length but pass whole 8-byte blocks to
 * the cipher, keeping the rest in pending. Final handles the padding and readies the context for
 * another message under the same key.
 */
#include "base/rsa/envelope.h"

#include <string.h>

#include "base/rsa/byte_copy.h"
#include "base/rsa/random_pool.h"
#include "base/rsa/rsa_pkcs1.h"
#include "base/rsa/secure_wipe.h"

using kivo_rsa::SecureWipe;

namespace {

constexpr unsigned int kBlockLen = 8;

// Any id other than plain DES gets 24, even an unknown one; CipherInit is what rejects those.
unsigned int ContentKeyLength(int cipher) {
    return cipher == R_CIPHER_DES_CBC ? 8 : 24;
}

int CipherInit(R_EnvelopeContext* context,
               const unsigned char* key,
               const unsigned char* iv,
               int encrypt) {
    switch (context->cipher) {
        case R_CIPHER_DES_CBC:
            DES_CBCInit(&context->cipherContext.des, key, iv, encrypt);
            return 0;
        // Both triple-DES ids take a 24-byte key here, since R_SealInit has already expanded the
        // two-key form.
        case R_CIPHER_DES_EDE2_CBC:
        case R_CIPHER_DES_EDE3_CBC:
            DES3_CBCInit(&context->cipherContext.des3, key, iv, encrypt);
            return 0;
        case R_CIPHER_DESX_CBC:
            DESX_CBCInit(&context->cipherContext.desx, key, iv, encrypt);
            return 0;
        default:
            return R_ERROR_CIPHER_ID;
    }
}

// Callers pass multiples of 8 bytes, and the length may be 0 when an update has only its first
// block to process.
int CipherUpdate(R_EnvelopeContext* context,
                 unsigned char* output,
                 const unsigned char* input,
                 unsigned int len) {
    switch (context->cipher) {
        case R_CIPHER_DES_CBC:
            return DES_CBCUpdate(&context->cipherContext.des, output, input, len);
        case R_CIPHER_DES_EDE2_CBC:
        case R_CIPHER_DES_EDE3_CBC:
            return DES3_CBCUpdate(&context->cipherContext.des3, output, input, len);
        case R_CIPHER_DESX_CBC:
            return DESX_CBCUpdate(&context->cipherContext.desx, output, input, len);
        default:
            return R_ERROR_CIPHER_ID;
    }
}

// Needs no default case: both callers get here only after CipherUpdate has accepted the same id.
void CipherRestart(R_EnvelopeContext* context) {
    switch (context->cipher) {
        case R_CIPHER_DES_CBC:
            DES_CBCRestart(&context->cipherContext.des);
            break;
        case R_CIPHER_DES_EDE2_CBC:
        case R_CIPHER_DES_EDE3_CBC:
            DES3_CBCRestart(&context->cipherContext.des3);
            break;
        case R_CIPHER_DESX_CBC:
            DESX_CBCRestart(&context->cipherContext.desx);
            break;
    }
}

}  // namespace

extern "C" {

// On success the IV and one encrypted key per recipient are filled in, all carrying the same
// content key. A failure stops the loop at that recipient, with the earlier entries already
// written.
int R_SealInit(R_EnvelopeContext* context,
               unsigned char* encryptedKeys[],
               unsigned int encryptedKeyLens[],
               unsigned char iv[8],
               unsigned int publicKeyCount,
               R_PublicKey* publicKeys[],
               int cipher,
               R_RandomPool* pool) {
    context->cipher = cipher;
    unsigned int keyLen = ContentKeyLength(cipher);
    unsigned char key[24];
    int status = R_GenerateBytes(key, keyLen, pool);
    if (status == 0)
        status = R_GenerateBytes(iv, kBlockLen, pool);
    if (status == 0) {
        // Two-key triple DES repeats the first 8 bytes as the third key. This has to happen before
        // the key is used or sent: recipients receive all 24 bytes, and R_OpenInit does no copying
        // of its own.
        if (cipher == R_CIPHER_DES_EDE2_CBC)
            kivo_rsa::CopyBytes(key + 16, key, 8);
        status = CipherInit(context, key, iv, 1);
    }
    for (unsigned int i = 0; status == 0 && i < publicKeyCount; i++) {
        if (RSAPublicEncrypt(encryptedKeys[i], &encryptedKeyLens[i], key, keyLen, publicKeys[i],
                             pool) != 0)
            status = R_ERROR_PUBLIC_KEY;
    }
    context->pendingLen = 0;
    SecureWipe(key, sizeof(key));
    return status;
}

// Between calls pendingLen is 0 to 7. With 3 bytes pending and 20 passed in, 5 complete the first
// block, 8 more form a whole block and 7 stay pending, so 16 bytes come out. Output can exceed
// this call's input by up to 7 bytes.
int R_SealUpdate(R_EnvelopeContext* context,
                 unsigned char* partOut,
                 unsigned int* partOutLen,
                 const unsigned char* partIn,
                 unsigned int partInLen) {
    unsigned int room = kBlockLen - context->pendingLen;
    if (partInLen < room) {
        kivo_rsa::CopyBytes(context->pending + context->pendingLen, partIn, partInLen);
        context->pendingLen += partInLen;
        *partOutLen = 0;
        return 0;
    }
    kivo_rsa::CopyBytes(context->pending + context->pendingLen, partIn, room);
    // With bytes pending, this writes 8 bytes of output after taking fewer than 8 from partIn, so
    // the two buffers must not overlap or unread input would be overwritten.
    int status = CipherUpdate(context, partOut, context->pending, kBlockLen);
    if (status != 0)
        return status;
    partIn += room;
    partInLen -= room;

    unsigned int whole = kBlockLen * (partInLen / kBlockLen);
    status = CipherUpdate(context, partOut + kBlockLen, partIn, whole);
    if (status != 0)
        return status;
    *partOutLen = kBlockLen + whole;
    context->pendingLen = partInLen - whole;
    kivo_rsa::CopyBytes(context->pending, partIn + whole, context->pendingLen);
    return 0;
}

int R_SealFinal(R_EnvelopeContext* context, unsigned char* partOut, unsigned int* partOutLen) {
    // Padding is always added, 1 to 8 bytes each holding the count. With 5 bytes pending, three
    // bytes of 3 follow; with none pending, a full block of eight 8s goes out, so the padding can
    // always be told from data.
    unsigned int padLen = kBlockLen - context->pendingLen;
    memset(context->pending + context->pendingLen, (int)padLen, padLen);
    int status = CipherUpdate(context, partOut, context->pending, kBlockLen);
    if (status != 0)
        return status;
    *partOutLen = kBlockLen;
    CipherRestart(context);
    context->pendingLen = 0;
    SecureWipe(context->pending, sizeof(context->pending));
    return 0;
}

int R_OpenInit(R_EnvelopeContext* context,
               int cipher,
               const unsigned char* encryptedKey,
               unsigned int encryptedKeyLen,
               const unsigned char iv[8],
               const R_PrivateKey* privateKey) {
    // Keeps the encrypted key within the size of the local buffer, which is as large as the
    // largest modulus because the decrypted length is known only afterwards.
    if (encryptedKeyLen > R_MAX_MODULUS_LEN)
        return R_ERROR_LENGTH;
    context->cipher = cipher;
    unsigned char key[R_MAX_MODULUS_LEN];
    unsigned int keyLen = 0;
    int status = 0;
    // A failed decryption and a key of the wrong length give the same error. The length is looked
    // at only when decryption succeeded.
    if (RSAPrivateDecrypt(key, &keyLen, encryptedKey, encryptedKeyLen, privateKey) != 0 ||
        keyLen != ContentKeyLength(cipher))
        status = R_ERROR_PRIVATE_KEY;
    if (status == 0)
        status = CipherInit(context, key, iv, 0);
    context->pendingLen = 0;
    SecureWipe(key, sizeof(key));
    return status;
}

int R_OpenUpdate(R_EnvelopeContext* context,
                 unsigned char* partOut,
                 unsigned int* partOutLen,
                 const unsigned char* partIn,
                 unsigned int partInLen) {
    // The last 1 to 8 bytes seen stay pending: they may be the padded block.
    unsigned int room = kBlockLen - context->pendingLen;
    // Unlike R_SealUpdate, a block that is exactly filled is held back, so pendingLen can reach 8.
    // The next call then has room = 0 and decrypts that block before taking new input.
    if (partInLen <= room) {
        kivo_rsa::CopyBytes(context->pending + context->pendingLen, partIn, partInLen);
        context->pendingLen += partInLen;
        *partOutLen = 0;
        return 0;
    }
    kivo_rsa::CopyBytes(context->pending + context->pendingLen, partIn, room);
    int status = CipherUpdate(context, partOut, context->pending, kBlockLen);
    if (status != 0)
        return status;
    partIn += room;
    partInLen -= room;

    // At least one byte is left here, so the subtraction cannot wrap, and 1 to 8 bytes always
    // remain. From an empty context, 24 bytes give one block, then 8 * (15 / 8) = 8 more, and the
    // last 8 stay pending.
    unsigned int whole = kBlockLen * ((partInLen - 1) / kBlockLen);
    status = CipherUpdate(context, partOut + kBlockLen, partIn, whole);
    if (status != 0)
        return status;
    *partOutLen = kBlockLen + whole;
    context->pendingLen = partInLen - whole;
    kivo_rsa::CopyBytes(context->pending, partIn + whole, context->pendingLen);
    return 0;
}

int R_OpenFinal(R_EnvelopeContext* context, unsigned char* partOut, unsigned int* partOutLen) {
    // Nothing is pending only if no input arrived since the context was started, because
    // R_OpenUpdate never empties pending.
    if (context->pendingLen == 0) {
        *partOutLen = 0;
        return 0;
    }
    // A shorter remainder means the total input was not a multiple of 8 bytes.
    if (context->pendingLen != kBlockLen)
        return R_ERROR_WRONG_KEY;

    unsigned char last[kBlockLen];
    int status = CipherUpdate(context, last, context->pending, kBlockLen);
    unsigned int padLen = last[kBlockLen - 1];
    // Limiting the count to 1 to 8 also keeps kBlockLen - padLen from wrapping where it sets the
    // output length.
    if (status == 0 && (padLen == 0 || padLen > kBlockLen))
        status = R_ERROR_WRONG_KEY;
    // Every padding byte must repeat the count: for a count of 3, bytes 5 to 7 are checked and 5
    // bytes of data are returned.
    for (unsigned int i = kBlockLen - padLen; status == 0 && i < kBlockLen; i++) {
        if (last[i] != padLen)
            status = R_ERROR_WRONG_KEY;
    }
    // Output is written only once the padding has passed, at most 7 bytes. After an error the
    // context is not restarted and the block stays pending.
    if (status == 0) {
        *partOutLen = kBlockLen - padLen;
        kivo_rsa::CopyBytes(partOut, last, *partOutLen);
        CipherRestart(context);
        context->pendingLen = 0;
    }
    SecureWipe(last, sizeof(last));
    return status;
}

}  // extern "C"
