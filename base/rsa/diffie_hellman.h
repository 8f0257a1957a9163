// Diffie-Hellman key agreement (PKCS #3) over caller buffers.
//
// The parameter record points at caller buffers of primeLen bytes (the
// toolkit writes and reads them, never allocates). Private values are
// cleared after use.
#pragma once

#include "base/base_export.h"
#include "base/rsa/toolkit_types.h"

extern "C" {

// Prime of primeBits (at most 1024) with a subprime of subPrimeBits (fewer
// than primeBits) dividing p - 1, and generator g = 2^((p-1)/q) mod p.
// Returns 0, R_ERROR_LENGTH for bit lengths out of range, R_ERROR_UNSEEDED
// or R_ERROR_BAD_VALUE.
KIVO_BASE_API int R_GenerateDHParams(R_DhParams* params,
                                     unsigned int primeBits,
                                     unsigned int subPrimeBits,
                                     R_RandomPool* pool);
// Draws the private value and writes y = g^x mod p as primeLen bytes.
// Returns 0 or R_ERROR_UNSEEDED.
KIVO_BASE_API int R_SetupDHAgreement(unsigned char* publicValue,
                                     unsigned char* privateValue,
                                     unsigned int privateValueLen,
                                     const R_DhParams* params,
                                     R_RandomPool* pool);
// Writes z = y^x mod p as primeLen bytes. Returns 0, or R_ERROR_BAD_VALUE
// when the other public value is not below the prime.
KIVO_BASE_API int R_ComputeDHAgreedKey(unsigned char* agreedKey,
                                       const unsigned char* otherPublicValue,
                                       const unsigned char* privateValue,
                                       unsigned int privateValueLen,
                                       const R_DhParams* params);

}  // extern "C"
