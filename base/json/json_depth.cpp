#include "base/json/json_depth.h"

#include <rapidjson/reader.h>

#include <cmath>

namespace KIVO {
namespace UTILS {
namespace {

// Forwards parse events to the document, refusing to open a level past the
// limit; the reader stops at once when a handler returns false.
class DepthLimitedHandler {
  public:
    DepthLimitedHandler(rapidjson::Document& doc, int max_depth)
        : doc_(doc), max_depth_(max_depth) {}

    bool Null() { return doc_.Null(); }
    bool Bool(bool b) { return doc_.Bool(b); }
    bool Int(int i) { return doc_.Int(i); }
    bool Uint(unsigned u) { return doc_.Uint(u); }
    bool Int64(int64_t i) { return doc_.Int64(i); }
    bool Uint64(uint64_t u) { return doc_.Uint64(u); }
    // The reader turns a literal just past the largest double into infinity,
    // which no writer can print back: refuse it as larger exponents are.
    bool Double(double d) { return std::isfinite(d) && doc_.Double(d); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) {
        return doc_.RawNumber(text, length, copy);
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

}  // namespace

bool ParseWithDepthLimit(const char* text,
                         int max_depth,
                         rapidjson::Document& doc,
                         bool& too_deep) {
    DepthLimitedHandler handler(doc, max_depth);
    bool parsed = false;
    auto generate = [&](rapidjson::Document&) {
        rapidjson::Reader reader;
        rapidjson::StringStream stream(text);
        parsed = !reader.Parse<rapidjson::kParseStopWhenDoneFlag>(stream, handler).IsError();
        return parsed;
    };
    doc.Populate(generate);
    too_deep = handler.too_deep();
    return parsed;
}

}  // namespace UTILS
}  // namespace KIVO
