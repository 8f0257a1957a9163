// RSA with PKCS #1 v1.5 blocks: type 2 for encryption, type 1 for signatures.
//
// Output comes first, then its length, the input and its length, the key.
// Outputs need room for k = (bits + 7) / 8 bytes; the encrypting operations
// always write exactly k bytes. Results: 0, or R_ERROR_LENGTH (input too
// long, or a key record whose bits are 0 or above 1024), R_ERROR_BAD_VALUE
// (input not below the modulus, or a malformed block after decryption),
// R_ERROR_UNSEEDED (public encryption from an unseeded pool). Every block and
// intermediate number is cleared before return. Not constant time.
#pragma once

#include "base/base_export.h"
#include "base/rsa/toolkit_types.h"

extern "C" {

KIVO_BASE_API int RSAPublicEncrypt(unsigned char* output,
                                   unsigned int* outputLen,
                                   const unsigned char* input,
                                   unsigned int inputLen,
                                   const R_PublicKey* publicKey,
                                   R_RandomPool* pool);
KIVO_BASE_API int RSAPublicDecrypt(unsigned char* output,
                                   unsigned int* outputLen,
                                   const unsigned char* input,
                                   unsigned int inputLen,
                                   const R_PublicKey* publicKey);
KIVO_BASE_API int RSAPrivateEncrypt(unsigned char* output,
                                    unsigned int* outputLen,
                                    const unsigned char* input,
                                    unsigned int inputLen,
                                    const R_PrivateKey* privateKey);
KIVO_BASE_API int RSAPrivateDecrypt(unsigned char* output,
                                    unsigned int* outputLen,
                                    const unsigned char* input,
                                    unsigned int inputLen,
                                    const R_PrivateKey* privateKey);

}  // extern "C"
