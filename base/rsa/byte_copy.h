// A byte copy that accepts a null source when nothing is copied, as callers
// pass (nullptr, 0) for empty parts.
#pragma once

#include <stddef.h>
#include <string.h>

namespace kivo_rsa {

inline void CopyBytes(void* destination, const void* source, size_t len) {
    if (len != 0)
        memcpy(destination, source, len);
}

}  // namespace kivo_rsa
