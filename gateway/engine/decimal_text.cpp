/*
 * Turns text into 64-bit numbers, refusing anything but a complete decimal; the output is written
 * only on success, so callers keep their preset value on failure.
 */
#include "gateway/engine/decimal_text.h"

#include <limits>

namespace KIVO {
namespace GATEWAY {

bool ReadDecimal(const std::string& text, uint64_t* value) {
    if (text.empty())
        return false;
    uint64_t result = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Checked before multiplying: after 1844674407370955161 a final 5 still fits, a 6 does
        // not.
        if (result > (std::numeric_limits<uint64_t>::max() - digit) / 10)
            return false;
        result = result * 10 + digit;
    }
    *value = result;
    return true;
}

bool ReadDecimal(const std::string& text, int64_t* value) {
    const bool negative = !text.empty() && text[0] == '-';
    uint64_t magnitude = 0;
    if (!ReadDecimal(negative ? text.substr(1) : text, &magnitude))
        return false;
    const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    // The negative side reaches one further, so -9223372036854775808 is accepted and its positive
    // twin refused.
    if (magnitude > limit + (negative ? 1 : 0))
        return false;
    *value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

}  // namespace GATEWAY
}  // namespace KIVO
