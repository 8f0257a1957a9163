// Packing of the application version text "a.b.c[.d]" into the number that
// requests send as "AppVersion": (a&0xFF)<<40 | (b&0xFF)<<32 | (c&0xFF)<<24 |
// (d&0xFFFFFF). Reentrant.
#pragma once

#include <cstdint>
#include <string>

namespace KIVO {

// False for fewer than two or more than three dots (outputs untouched).
// `normalised` is the text with ".0" appended when it had no fourth number.
bool PackAppVersion(const std::string& text, uint64_t& packed, std::string& normalised);

}  // namespace KIVO
