/*
 * Moves text between std::string and fixed-width char fields and quotes it for JSON; CopyField
 * relies on CutUtf8 to shorten what does not fit.
 */
#include "platform/strata_engine/src/text.h"

#include <cstdio>
#include <cstring>

namespace kivo {
namespace strata {

std::string FieldText(const char* field, size_t width) {
    if (!field) {
        return std::string();
    }
    const void* end = std::memchr(field, 0, width);
    // A field filled to its last byte has no NUL, so its whole width is the text.
    const size_t length = end ? static_cast<const char*>(end) - field : width;
    return std::string(field, length);
}

std::string CutUtf8(const std::string& text, size_t max_bytes) {
    if (text.size() <= max_bytes) {
        return text;
    }
    // `text[end]` is the first byte left out. For bytes 61 C3 A9 and a limit of 2 it is A9, a
    // continuation byte, so `end` drops to 1 and only 61 stays.
    size_t end = max_bytes;
    // Step back over continuation bytes to the start of the cut sequence.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

void CopyField(char* field, size_t width, const std::string& text) {
    std::memset(field, 0, width);
    if (width == 0) {
        return;
    }
    // One byte is left for the NUL; the return above keeps `width - 1` from wrapping around.
    const std::string fitted = CutUtf8(text, width - 1);
    std::memcpy(field, fitted.data(), fitted.size());
}

std::string JsonQuote(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    snprintf(escaped, sizeof(escaped), "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

}  // namespace strata
}  // namespace kivo
