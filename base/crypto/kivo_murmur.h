// MurmurHash64A (m = 0xc6a4a7935bd1e995, r = 47); only the low 32 bits of the
// 64-bit hash are returned. Blocks are read little-endian. Reentrant.
#pragma once

#include "base/base_export.h"

namespace KIVO {
namespace UTILS {

KIVO_BASE_API unsigned int MurmurHash64A(const void* key, int len, unsigned int seed);

}  // namespace UTILS
}  // namespace KIVO
