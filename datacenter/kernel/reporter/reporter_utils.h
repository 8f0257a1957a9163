// Small routines of the reporter library: digests, packing of package bodies,
// text helpers and time texts. Reentrant; nothing throws.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace kreporter {

// Lower-case hexadecimal MD5 of the bytes, 32 characters.
std::string Md5Text(const std::string& text);
// Compact JSON text of a value.
std::string JsonText(const rapidjson::Value& value);
// A parsed document; a text that does not parse (or nests too deep) leaves
// the document with a parse error (HasParseError).
void JsonDocument(const std::string& text, rapidjson::Document* doc);
// zlib's single-call compression at the default level; empty on failure.
std::string Compress(const std::string& text);
// AES-128-CBC under `key`, which is also the IV (16 bytes). The plaintext is
// padded with spaces to the next multiple of 16, and not at all when already
// one. Empty for a key of another length.
std::string PackageCipher(const std::string& bytes, const std::string& key);
// The same under the reporter's package key setting.
std::string PackageCipher(const std::string& bytes);
// Lower-case hexadecimal of the bytes.
std::string HexText(const std::string& bytes);
// Standard Base64 with "=" padding.
std::string Base64Text(const std::string& bytes);
// Decoded bytes; decoding stops at the first "=".
std::string Base64Bytes(const std::string& text);
// Every occurrence replaced, scanning on after each replacement; an empty
// pattern returns the text unchanged.
std::string ReplaceAll(const std::string& text,
                       const std::string& pattern,
                       const std::string& replacement);
// The pieces between delimiters, the one after the last delimiter included.
// An empty delimiter gives the whole text as one piece.
std::vector<std::string> Split(const std::string& text, const std::string& delimiter);
// True for a text that looks like an IPv4 address ("." in it, first character
// 1-9) or an IPv6 address (":" in it, first character a digit or A-F/a-f).
bool LooksLikeAddress(const std::string& text);
// Local time of `ms` (since 1970) as "%H:%M:%S." plus the milliseconds
// without leading zeros; "0" for 0.
std::string ClockText(int64_t ms);
// Seconds since 1970 (UTC) of the "Date: " line of a block of response
// headers; 0 when the line is missing or does not match.
time_t HttpDate(const std::string& headers);

}  // namespace kreporter
