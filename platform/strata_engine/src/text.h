// Texts crossing the C interface: NULL as empty, fixed fields filled at a
// UTF-8 boundary, JSON string escaping for the call log.
#pragma once

#include <cstddef>
#include <string>

namespace kivo {
namespace strata {

inline std::string Text(const char* text) {
    return text ? std::string(text) : std::string();
}

// Reads a fixed field up to its first NUL, never past its width.
std::string FieldText(const char* field, size_t width);

// Zeroes the field, then copies as much of `text` as fits together with the
// NUL, cut so that no UTF-8 sequence is split.
void CopyField(char* field, size_t width, const std::string& text);
template <size_t N>
void CopyField(char (&field)[N], const std::string& text) {
    CopyField(field, N, text);
}
template <size_t N>
std::string FieldText(const char (&field)[N]) {
    return FieldText(field, N);
}

// The longest prefix of at most `max_bytes` that ends at a UTF-8 boundary.
std::string CutUtf8(const std::string& text, size_t max_bytes);

// `text` as a JSON string literal, quotes included.
std::string JsonQuote(const std::string& text);

// A flat JSON object built member by member: {"op":"play","seq":3}.
class JsonObject {
  public:
    JsonObject& Str(const char* key, const std::string& value) {
        return Add(key, JsonQuote(value));
    }
    JsonObject& Int(const char* key, long long value) { return Add(key, std::to_string(value)); }
    JsonObject& Raw(const char* key, const std::string& json) { return Add(key, json); }
    std::string Text() const { return "{" + body_ + "}"; }

  private:
    JsonObject& Add(const char* key, const std::string& json) {
        body_ += (body_.empty() ? "" : ",") + JsonQuote(key) + ":" + json;
        return *this;
    }
    std::string body_;
};

}  // namespace strata
}  // namespace kivo
