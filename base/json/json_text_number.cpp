#include "base/json/json_text_number.h"

#include <type_traits>

namespace KIVO {
namespace UTILS {
namespace {

int DigitValue(char c, unsigned base) {
    int value = -1;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value;
}

// Accumulates in the unsigned type of the target's width, so overflow wraps.
template <typename Target>
Target Accumulate(const char* text) {
    using Unsigned = std::make_unsigned_t<Target>;
    if (text == nullptr) {
        return 0;
    }
    const char* p = text;
    while (*p == ' ') {
        ++p;
    }
    bool negative = false;
    if (*p == '+') {
        ++p;
    } else if (*p == '-') {
        if (!std::is_signed<Target>::value) {
            return 0;
        }
        negative = true;
        ++p;
    }
    unsigned base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    Unsigned value = 0;
    for (int digit = DigitValue(*p, base); digit >= 0; digit = DigitValue(*++p, base)) {
        value = static_cast<Unsigned>(value * base + static_cast<Unsigned>(digit));
    }
    if (negative) {
        value = static_cast<Unsigned>(Unsigned(0) - value);
    }
    return static_cast<Target>(value);
}

}  // namespace

int32_t JsonTextToInt32(const char* text) {
    return Accumulate<int32_t>(text);
}

uint32_t JsonTextToUint32(const char* text) {
    return Accumulate<uint32_t>(text);
}

int64_t JsonTextToInt64(const char* text) {
    return Accumulate<int64_t>(text);
}

uint64_t JsonTextToUint64(const char* text) {
    return Accumulate<uint64_t>(text);
}

}  // namespace UTILS
}  // namespace KIVO
