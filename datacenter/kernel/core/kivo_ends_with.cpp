/*
 * Compares the last bytes of the text with memcmp, after a length check that keeps the start
 * offset from wrapping.
 */
#include "datacenter/kernel/core/kivo_ends_with.h"

#include <cstring>

namespace KIVO {

bool EndsWith(const kivo::strutf8& text, const char* suffix) {
    if (!suffix || !*suffix || text.empty())
        return false;
    const size_t length = std::strlen(suffix);
    if (length > text.size())
        return false;
    return std::memcmp(text.c_str() + text.size() - length, suffix, length) == 0;
}

}  // namespace KIVO
