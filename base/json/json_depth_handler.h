// DepthLimitedHandler: rapidjson reader events forwarded to a document,
// refusing to open a level past a limit (the reader stops at once when a
// handler returns false), so that a hostile text cannot exhaust the stack of
// the recursive reader. Parse with kJsonReaderFlags: numbers come as their
// text and are read here (see json_number.h); a number past the largest
// double is refused. Header only, so that libraries outside the base runtime
// can parse the same way.
#pragma once

#include <cmath>
#include <cstdint>

#include <rapidjson/document.h>
#include <rapidjson/reader.h>

#include "base/json/json_number.h"

namespace KIVO {
namespace UTILS {

// The reader's own conversion of long or extreme numbers in full precision
// reads outside its tables; numbers are taken as text and converted by
// ForwardJsonNumber instead, correctly rounded.
constexpr unsigned kJsonReaderFlags = rapidjson::kParseNumbersAsStringsFlag;

class DepthLimitedHandler {
  public:
    // `copy_strings`: every string is copied into the document, also those
    // an in-place parse offers without a copy (its buffer is scratch).
    DepthLimitedHandler(rapidjson::Document& doc, int max_depth, bool copy_strings = false)
        : doc_(doc), max_depth_(max_depth), copy_strings_(copy_strings) {}

    bool Null() { return doc_.Null(); }
    bool Bool(bool b) { return doc_.Bool(b); }
    bool Int(int i) { return doc_.Int(i); }
    bool Uint(unsigned u) { return doc_.Uint(u); }
    bool Int64(int64_t i) { return doc_.Int64(i); }
    bool Uint64(uint64_t u) { return doc_.Uint64(u); }
    bool Double(double d) { return std::isfinite(d) && doc_.Double(d); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        return ForwardJsonNumber(text, length, *this);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) {
        return doc_.String(text, length, copy || copy_strings_);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) {
        return doc_.Key(text, length, copy || copy_strings_);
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
    bool Enter() {
        if (++depth_ > max_depth_) {
            too_deep_ = true;
            return false;
        }
        return true;
    }

    rapidjson::Document& doc_;
    int max_depth_;
    bool copy_strings_;
    int depth_ = 0;
    bool too_deep_ = false;
};

}  // namespace UTILS
}  // namespace KIVO
