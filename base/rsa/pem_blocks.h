// Printable signed and sealed blocks: signatures, envelopes and the RFC 1421
// encoding combined.
//
// Limits: a printable signature or encrypted key is at most 173 characters,
// a printable encrypted signature at most 184. The first failing step
// decides the result. Decrypted signatures and the envelope context used for
// opening are cleared before return.
#pragma once

#include "base/base_export.h"
#include "base/rsa/envelope.h"
#include "base/rsa/toolkit_types.h"

#define R_MAX_SIGNATURE_TEXT_LEN 173
#define R_MAX_KEY_TEXT_LEN 173
#define R_MAX_SEALED_SIGNATURE_TEXT_LEN 184

extern "C" {

// Signs content; when recode is nonzero also encodes the content (else
// encodedContent is not written). Returns R_SignBlock's result.
KIVO_BASE_API int R_SignPEMBlock(unsigned char* encodedContent,
                                 unsigned int* encodedContentLen,
                                 unsigned char* encodedSignature,
                                 unsigned int* encodedSignatureLen,
                                 const unsigned char* content,
                                 unsigned int contentLen,
                                 int recode,
                                 int algorithm,
                                 const R_PrivateKey* privateKey);
// When recode is nonzero the content is decoded into content; when 0 the
// encoded content is verified as it stands and contentLen = encodedContentLen.
// Returns 0, R_ERROR_SIGNATURE_TEXT, R_ERROR_CONTENT_TEXT or a verification
// error.
KIVO_BASE_API int R_VerifyPEMSignature(unsigned char* content,
                                       unsigned int* contentLen,
                                       const unsigned char* encodedContent,
                                       unsigned int encodedContentLen,
                                       const unsigned char* encodedSignature,
                                       unsigned int encodedSignatureLen,
                                       int recode,
                                       int algorithm,
                                       const R_PublicKey* publicKey);
// Signs, then seals content and signature with single DES for one recipient
// (writing the IV), all in printable form.
KIVO_BASE_API int R_SealPEMBlock(unsigned char* encryptedContent,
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
                                 R_RandomPool* pool);
KIVO_BASE_API int R_OpenPEMBlock(unsigned char* content,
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
                                 const R_PublicKey* publicKey);

// Seal a whole message on a context just sealed or finished, and encode it:
// 32 characters per 24 input bytes, then the tail with the padding block.
KIVO_BASE_API int R_EncryptOpenPEMBlock(R_EnvelopeContext* context,
                                        unsigned char* output,
                                        unsigned int* outputLen,
                                        const unsigned char* input,
                                        unsigned int inputLen);
// Decode and open a whole message; R_ERROR_TEXT or R_ERROR_WRONG_KEY on bad
// text or padding.
KIVO_BASE_API int R_DecryptOpenPEMBlock(R_EnvelopeContext* context,
                                        unsigned char* output,
                                        unsigned int* outputLen,
                                        const unsigned char* input,
                                        unsigned int inputLen);

}  // extern "C"
