// ForwardJsonNumber: a number the JSON reader has checked against the
// grammar, given as its text, turned into the event the reader itself would
// raise: Int/Uint for 32 bits, Int64/Uint64 for 64, Double otherwise. The
// double is the correctly rounded value of the text in any locale, so that
// the writer's shortest form reads back as the same double; a value below the
// smallest double reads as zero of its sign, one above the largest as
// infinity of its sign. The text need not end in a NUL. Header only.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <system_error>

namespace KIVO {
namespace UTILS {

namespace json_number_detail {

inline bool IsDigit(char c) {
    return static_cast<unsigned char>(c - '0') <= 9;
}

// The decimal exponent of the first significant digit of a grammar-checked
// number text (sign already skipped) that is not zero, saturated far past
// the range of a double either way.
inline long LeadingDigitExponent(const char* text, const char* end) {
    constexpr long kFar = 1L << 20;
    long order = -1;
    const char* p = text;
    for (; p != end && IsDigit(*p); ++p) {
        if (*p != '0' || order >= 0)
            order = order < kFar ? order + 1 : kFar;
    }
    if (order < 0 && p != end && *p == '.') {
        for (++p; p != end && *p == '0'; ++p)
            order = order > -kFar ? order - 1 : -kFar;
    }
    while (p != end && *p != 'e' && *p != 'E')
        ++p;
    if (p == end)
        return order;
    ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    long exponent = 0;
    for (; p != end; ++p)
        exponent = exponent < kFar ? exponent * 10 + (*p - '0') : kFar;
    return negative ? order - exponent : order + exponent;
}

// A grammar-checked number text as the correctly rounded double.
inline double ReadDouble(const char* text, size_t length) {
    double value = 0;
    const char* end = text + length;
    // Locale-free and correctly rounded; out of range it leaves the value
    // alone, so the side is told from the text.
    const std::from_chars_result read = std::from_chars(text, end, value);
    if (read.ec != std::errc::result_out_of_range)
        return value;
    const bool minus = text[0] == '-';
    const bool huge = LeadingDigitExponent(text + (minus ? 1 : 0), end) > 0;
    value = huge ? std::numeric_limits<double>::infinity() : 0.0;
    return minus ? -value : value;
}

}  // namespace json_number_detail

template <typename Handler>
bool ForwardJsonNumber(const char* text, size_t length, Handler& handler) {
    const bool minus = length > 0 && text[0] == '-';
    const char* const end = text + length;
    const char* p = text + (minus ? 1 : 0);
    // Digits of an integer; one that does not fit 64 bits is read as a
    // double, as the reader does.
    uint64_t magnitude = 0;
    bool fits = true;
    for (; p != end && json_number_detail::IsDigit(*p); ++p) {
        const uint64_t digit = static_cast<uint64_t>(*p - '0');
        if (magnitude > (UINT64_MAX - digit) / 10)
            fits = false;
        magnitude = magnitude * 10 + digit;
    }
    if (p == end && fits) {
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
