// MD5 digests and hexadecimal text over std::string bytes. Reentrant.
#pragma once

#include <string>

namespace KIVO {

// The 16 digest bytes.
std::string Md5Bytes(const std::string& text);
// Lower-case hex MD5 of the bytes.
std::string Md5Hex(const std::string& text);
std::string ToLowerHex(const std::string& bytes);
// Pairs of characters to bytes as the base converter does: a character
// outside 0-9, a-f, A-F counts as 0, an unpaired last one is ignored.
std::string FromHexLenient(const char* hex, size_t len);
// True when every character is 0-9 or a-f.
bool IsLowerHex(const std::string& text);

}  // namespace KIVO
