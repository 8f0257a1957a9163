// Digital envelopes: content enciphered in CBC mode under a random DES-family
// key, the key RSA-encrypted to each recipient; 8-byte block padding (1 to 8
// bytes of value n).
//
// Seal or Open runs Init, Updates, Final; after a successful Final the
// context carries a further message under the same key and IV. Update
// outputs need partInLen + 8 bytes, Final outputs 8. The decrypted content
// key is cleared before R_OpenInit returns.
#pragma once

#include "base/base_export.h"
#include "base/rsa/des.h"
#include "base/rsa/toolkit_types.h"

extern "C" {

typedef struct {
    int cipher;  // an R_CIPHER_ id
    union {
        DES_CBCContext des;
        DESX_CBCContext desx;
        DES3_CBCContext des3;
    } cipherContext;
    unsigned char pending[8];
    uint32_t pendingLen;  // 0 to 8
} R_EnvelopeContext;

// Draws the content key and the 8-byte IV, and writes one encrypted key per
// public key (each needs room for its modulus length). Returns 0,
// R_ERROR_UNSEEDED, R_ERROR_CIPHER_ID or R_ERROR_PUBLIC_KEY.
KIVO_BASE_API int R_SealInit(R_EnvelopeContext* context,
                             unsigned char* encryptedKeys[],
                             unsigned int encryptedKeyLens[],
                             unsigned char iv[8],
                             unsigned int publicKeyCount,
                             R_PublicKey* publicKeys[],
                             int cipher,
                             R_RandomPool* pool);
KIVO_BASE_API int R_SealUpdate(R_EnvelopeContext* context,
                               unsigned char* partOut,
                               unsigned int* partOutLen,
                               const unsigned char* partIn,
                               unsigned int partInLen);
KIVO_BASE_API int R_SealFinal(R_EnvelopeContext* context,
                              unsigned char* partOut,
                              unsigned int* partOutLen);

// Returns 0, R_ERROR_LENGTH (key above 128 bytes), R_ERROR_PRIVATE_KEY (the
// key does not decrypt to a key of the cipher's size) or R_ERROR_CIPHER_ID.
KIVO_BASE_API int R_OpenInit(R_EnvelopeContext* context,
                             int cipher,
                             const unsigned char* encryptedKey,
                             unsigned int encryptedKeyLen,
                             const unsigned char iv[8],
                             const R_PrivateKey* privateKey);
KIVO_BASE_API int R_OpenUpdate(R_EnvelopeContext* context,
                               unsigned char* partOut,
                               unsigned int* partOutLen,
                               const unsigned char* partIn,
                               unsigned int partInLen);
// 0, or R_ERROR_WRONG_KEY when the last block's padding is invalid or the
// input was not a whole number of blocks.
KIVO_BASE_API int R_OpenFinal(R_EnvelopeContext* context,
                              unsigned char* partOut,
                              unsigned int* partOutLen);

}  // extern "C"
