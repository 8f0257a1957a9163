// JSON string escaping for texts that are spliced into hand-built JSON.
#pragma once

#include <string>

namespace KIVO {

// The text as the inside of a JSON string (no surrounding quotes): quotation
// mark, back-slash and control characters escaped; other bytes unchanged.
std::string JsonEscape(const std::string& text);
void AppendJsonEscaped(std::string& out, const char* text, size_t length);

}  // namespace KIVO
