// Digests chosen by id, and PKCS #1 v1.5 signatures over MD2, MD4 or MD5.
//
// One context record serves digesting, signing and verifying. SHS can be
// digested but not signed (it has no digest information block): the sign and
// verify calls refuse it with R_ERROR_DIGEST_ID. After a successful
// R_SignFinal or R_VerifyFinal the context is started again for the next
// message with the same id. Digests and information blocks are cleared.
#pragma once

#include "base/base_export.h"
#include "base/rsa/md2.h"
#include "base/rsa/md4.h"
#include "base/rsa/md5.h"
#include "base/rsa/shs.h"
#include "base/rsa/toolkit_types.h"

extern "C" {

typedef struct {
    int algorithm;  // an R_DIGEST_ id
    union {
        MD2Context md2;
        MD4Context md4;
        MD5Context md5;
        SHSContext shs;
    } context;
} R_DigestContext;

// 0, or R_ERROR_DIGEST_ID for an unknown id.
KIVO_BASE_API int R_DigestInit(R_DigestContext* context, int algorithm);
KIVO_BASE_API int R_DigestUpdate(R_DigestContext* context,
                                 const unsigned char* part,
                                 unsigned int partLen);
// Writes 20 bytes for SHS, 16 otherwise.
KIVO_BASE_API int R_DigestFinal(R_DigestContext* context,
                                unsigned char* digest,
                                unsigned int* digestLen);
KIVO_BASE_API int R_DigestBlock(unsigned char* digest,
                                unsigned int* digestLen,
                                const unsigned char* block,
                                unsigned int blockLen,
                                int algorithm);

KIVO_BASE_API int R_SignInit(R_DigestContext* context, int algorithm);
KIVO_BASE_API int R_SignUpdate(R_DigestContext* context,
                               const unsigned char* part,
                               unsigned int partLen);
// 0, R_ERROR_DIGEST_ID, or R_ERROR_PRIVATE_KEY when the RSA step fails.
KIVO_BASE_API int R_SignFinal(R_DigestContext* context,
                              unsigned char* signature,
                              unsigned int* signatureLen,
                              const R_PrivateKey* privateKey);

KIVO_BASE_API int R_VerifyInit(R_DigestContext* context, int algorithm);
KIVO_BASE_API int R_VerifyUpdate(R_DigestContext* context,
                                 const unsigned char* part,
                                 unsigned int partLen);
// 0, R_ERROR_DIGEST_ID, R_ERROR_LENGTH (signature above 128 bytes),
// R_ERROR_PUBLIC_KEY (the RSA step fails) or R_ERROR_SIGNATURE (mismatch).
KIVO_BASE_API int R_VerifyFinal(R_DigestContext* context,
                                const unsigned char* signature,
                                unsigned int signatureLen,
                                const R_PublicKey* publicKey);

KIVO_BASE_API int R_SignBlock(unsigned char* signature,
                              unsigned int* signatureLen,
                              const unsigned char* block,
                              unsigned int blockLen,
                              int algorithm,
                              const R_PrivateKey* privateKey);
KIVO_BASE_API int R_VerifyBlockSignature(const unsigned char* block,
                                         unsigned int blockLen,
                                         const unsigned char* signature,
                                         unsigned int signatureLen,
                                         int algorithm,
                                         const R_PublicKey* publicKey);

}  // extern "C"
