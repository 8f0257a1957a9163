// Internal: wiping of key material that the compiler may not optimise away.
#pragma once

#include <cstddef>

namespace kivo_crypto_internal {

inline void secure_zero(void* data, size_t length) {
    volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
    while (length--)
        *p++ = 0;
}

}  // namespace kivo_crypto_internal
