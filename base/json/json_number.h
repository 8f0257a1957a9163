// ForwardJsonNumber: a number the JSON reader has checked against the
// grammar, given as its text, turned into the event the reader itself would
// raise: Int/Uint for 32 bits, Int64/Uint64 for 64, Double otherwise. The
// double is the correctly rounded value of the text in any locale, so that
// the writer's shortest form reads back as the same double. Header only.
#pragma once

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

namespace KIVO {
namespace UTILS {

namespace json_number_detail {

// Digits of a grammar-checked integer text; false when it does not fit 64
// bits (such integers are read as doubles, as the reader does).
inline bool ReadMagnitude(const char* digits, size_t length, uint64_t& value) {
    value = 0;
    for (size_t i = 0; i < length; ++i) {
        const uint64_t digit = static_cast<uint64_t>(digits[i] - '0');
        if (value > (UINT64_MAX - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    return true;
}

inline double ReadDouble(const char* text, size_t length) {
    // The application's locale may use a decimal comma.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const std::string copy(text, length);  // the in-place reader leaves no NUL
    return strtod_l(copy.c_str(), nullptr, c_locale);
}

}  // namespace json_number_detail

template <typename Handler>
bool ForwardJsonNumber(const char* text, size_t length, Handler& handler) {
    const bool minus = length > 0 && text[0] == '-';
    const char* digits = text + (minus ? 1 : 0);
    const size_t count = length - (minus ? 1 : 0);
    const bool integral = std::memchr(digits, '.', count) == nullptr &&
                          std::memchr(digits, 'e', count) == nullptr &&
                          std::memchr(digits, 'E', count) == nullptr;
    uint64_t magnitude = 0;
    if (integral && json_number_detail::ReadMagnitude(digits, count, magnitude)) {
        if (!minus) {
            if (magnitude <= UINT32_MAX)
                return handler.Uint(static_cast<unsigned>(magnitude));
            return handler.Uint64(magnitude);
        }
        if (magnitude <= 0x80000000ULL)
            return handler.Int(static_cast<int>(-static_cast<int64_t>(magnitude)));
        if (magnitude <= 0x8000000000000000ULL)
            return handler.Int64(static_cast<int64_t>(0 - magnitude));
    }
    return handler.Double(json_number_detail::ReadDouble(text, length));
}

}  // namespace UTILS
}  // namespace KIVO
