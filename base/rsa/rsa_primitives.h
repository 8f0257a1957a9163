// The raw RSA operations under the PKCS #1 blocks.
#pragma once

#include "base/rsa/toolkit_types.h"

namespace kivo_rsa {

// Modulus length in bytes, or 0 for a record whose bits are 0 or above the
// toolkit's limit.
unsigned int ModulusLength(unsigned int bits);

// c = m^e mod n as exactly k bytes; R_ERROR_BAD_VALUE when m >= n.
int PublicOperation(unsigned char* output,
                    unsigned int* outputLen,
                    const unsigned char* input,
                    unsigned int inputLen,
                    const R_PublicKey* key);
// m = c^d mod n by the Chinese remainder theorem, as exactly k bytes;
// R_ERROR_BAD_VALUE when c >= n.
int PrivateOperation(unsigned char* output,
                     unsigned int* outputLen,
                     const unsigned char* input,
                     unsigned int inputLen,
                     const R_PrivateKey* key);

}  // namespace kivo_rsa
