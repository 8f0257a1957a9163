// Probable-prime search for key generation and Diffie-Hellman parameters.
#pragma once

#include "base/base_export.h"
#include "base/rsa/big_number.h"

extern "C" {

// a = a probable prime with lower <= a <= upper and step dividing a - 1,
// from a random start drawn from the pool. All arrays have `digits` digits.
// Returns 0, R_ERROR_UNSEEDED, or R_ERROR_BAD_VALUE when the search runs past
// the end of its range (or step or digits is 0, or digits exceeds
// NN_MAX_DIGITS).
KIVO_BASE_API int GeneratePrime(NN_Digit* a,
                                const NN_Digit* lower,
                                const NN_Digit* upper,
                                const NN_Digit* step,
                                unsigned int digits,
                                R_RandomPool* pool);

}  // extern "C"
