// DepthLimitedHandler: rapidjson reader events forwarded to a document,
// refusing to open a level past a limit (the reader stops at once when a
// handler returns false), so that a hostile text cannot exhaust the stack of
// the recursive reader. Parse with kNumberFlags: numbers then arrive as
// text and are converted here, exactly and without the locale, because the
// reader's own exact conversion reads out of bounds on some long fractions
// ("10.000…"). A number past the largest double is refused; one below the
// smallest reads as zero. Header only, so that libraries outside the base
// runtime can parse the same way.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include <rapidjson/document.h>
#include <rapidjson/reader.h>

namespace KIVO {
namespace UTILS {

class DepthLimitedHandler {
  public:
    static constexpr unsigned kNumberFlags = rapidjson::kParseNumbersAsStringsFlag;

    DepthLimitedHandler(rapidjson::Document& doc, int max_depth)
        : doc_(doc), max_depth_(max_depth) {}

    bool Null() { return doc_.Null(); }
    bool Bool(bool b) { return doc_.Bool(b); }
    bool Int(int i) { return doc_.Int(i); }
    bool Uint(unsigned u) { return doc_.Uint(u); }
    bool Int64(int64_t i) { return doc_.Int64(i); }
    bool Uint64(uint64_t u) { return doc_.Uint64(u); }
    bool Double(double d) { return std::isfinite(d) && doc_.Double(d); }
    // The reader has checked the syntax: -?digits[.digits][(e|E)[+-]digits].
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        const char* end = text + length;
        bool integral = true;
        for (const char* c = text; c != end; ++c)
            integral = integral && *c != '.' && *c != 'e' && *c != 'E';
        if (integral && *text == '-') {
            int64_t value = 0;
            if (std::from_chars(text, end, value).ec == std::errc())
                return value >= std::numeric_limits<int32_t>::min()
                           ? doc_.Int(static_cast<int32_t>(value))
                           : doc_.Int64(value);
        } else if (integral) {
            uint64_t value = 0;
            if (std::from_chars(text, end, value).ec == std::errc())
                return value <= std::numeric_limits<uint32_t>::max()
                           ? doc_.Uint(static_cast<uint32_t>(value))
                           : doc_.Uint64(value);
        }
        // Integers past 64 bits become doubles, as the reader makes them.
        double value = 0;
        if (std::from_chars(text, end, value).ec == std::errc())
            return Double(value);
        if (DecimalMagnitude(text, end) > 0)
            return false;
        return doc_.Double(*text == '-' ? -0.0 : 0.0);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) {
        return doc_.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) {
        return doc_.Key(text, length, copy);
    }
    bool StartObject() { return Enter() && doc_.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        --depth_;
        return doc_.EndObject(members);
    }
    bool StartArray() { return Enter() && doc_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --depth_;
        return doc_.EndArray(elements);
    }

    bool too_deep() const { return too_deep_; }

  private:
    // The power of ten of the first significant digit, plus one; saturates.
    static long long DecimalMagnitude(const char* text, const char* end) {
        const char* c = text + (*text == '-' ? 1 : 0);
        long long magnitude = 0;
        bool significant = false;
        for (; c != end && *c >= '0' && *c <= '9'; ++c) {
            significant = significant || *c != '0';
            magnitude += significant ? 1 : 0;
        }
        if (c != end && *c == '.') {
            for (++c; c != end && *c >= '0' && *c <= '9'; ++c) {
                if (!significant && *c == '0')
                    --magnitude;
                significant = significant || *c != '0';
            }
        }
        if (c != end && (*c == 'e' || *c == 'E')) {
            ++c;
            const bool negative = c != end && *c == '-';
            if (c != end && (*c == '-' || *c == '+'))
                ++c;
            long long exponent = 0;
            for (; c != end && exponent < 100000; ++c)
                exponent = exponent * 10 + (*c - '0');
            magnitude += negative ? -exponent : exponent;
        }
        return magnitude;
    }

    bool Enter() {
        if (++depth_ > max_depth_) {
            too_deep_ = true;
            return false;
        }
        return true;
    }

    rapidjson::Document& doc_;
    int max_depth_;
    int depth_ = 0;
    bool too_deep_ = false;
};

}  // namespace UTILS
}  // namespace KIVO
