// RSA key-pair generation.
#pragma once

#include "base/base_export.h"
#include "base/rsa/toolkit_types.h"

extern "C" {

// Makes a key pair of exactly request->bits modulus bits (508 to 1024) with
// public exponent 65537 (useF4 nonzero) or 3, prime1 > prime2. Returns 0,
// R_ERROR_MODULUS_SIZE, R_ERROR_UNSEEDED or R_ERROR_BAD_VALUE; on failure
// neither record is written.
KIVO_BASE_API int R_GeneratePEMKeys(R_PublicKey* publicKey,
                                    R_PrivateKey* privateKey,
                                    const R_KeyPairRequest* request,
                                    R_RandomPool* pool);

}  // extern "C"
