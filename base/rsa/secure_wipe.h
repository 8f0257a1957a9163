// Clearing of secrets held in locals and contexts. A plain memset of memory
// that is not read again may be dropped by the compiler; this one is kept.
#pragma once

#include <stddef.h>
#include <string.h>

namespace kivo_rsa {

inline void SecureWipe(void* buffer, size_t len) {
    explicit_bzero(buffer, len);
}

}  // namespace kivo_rsa
