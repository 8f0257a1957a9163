// The toolkit's seeded pseudo-random source.
//
// A pool is a caller's record: R_RandomInit, R_RandomUpdate until
// R_GetRandomBytesNeeded reports 0 (or R_RandomCreate alone), any number of
// draws, R_RandomFinal. Bytes are MD5 digests of a 128-bit state that seeding
// adds to. A pool belongs to one thread at a time. All functions return 0
// except R_GenerateBytes, which returns R_ERROR_UNSEEDED (nothing written)
// while seed bytes are still needed.
#pragma once

#include "base/base_export.h"
#include "base/rsa/toolkit_types.h"

extern "C" {

KIVO_BASE_API int R_RandomInit(R_RandomPool* pool);
KIVO_BASE_API int R_RandomUpdate(R_RandomPool* pool,
                                 const unsigned char* seed,
                                 unsigned int seedLen);
KIVO_BASE_API int R_GetRandomBytesNeeded(unsigned int* bytesNeeded, const R_RandomPool* pool);
KIVO_BASE_API int R_GenerateBytes(unsigned char* block, unsigned int len, R_RandomPool* pool);
// Zeroes the whole record.
KIVO_BASE_API int R_RandomFinal(R_RandomPool* pool);
// Initialises and fully seeds the pool from the clock and the system's
// random source in one call.
KIVO_BASE_API int R_RandomCreate(R_RandomPool* pool);
// Folds the clock into the state and renews the output block.
KIVO_BASE_API void R_RandomMix(R_RandomPool* pool);

}  // extern "C"
