// Base64 (RFC 4648 standard alphabet, '=' padding).
//
// The base64_* codec is lenient: decoding stops at the first '=' and turns
// characters outside the alphabet into bytes by the same arithmetic. The
// KivoBase64* wrappers are strict and give an empty result for text that is
// not Base64. All functions are reentrant.
#pragma once

#include <string>

#include "base/base_export.h"

// (n + 2) / 3 * 4.
KIVO_BASE_API int base64_enc_len(int n);
// Writes the encoding and a terminating zero (out holds base64_enc_len(len)
// + 1 bytes); returns the characters written, not counting the zero.
KIVO_BASE_API int base64_encode(char* out, const char* in, int len);
// (6 * len) / 8 minus the '=' at the end of the len characters, raised where
// needed to the byte count base64_decode gives for the same text.
KIVO_BASE_API int base64_dec_len(const char* in, int len);
// Decodes at most len characters, stopping at the first '='; writes the bytes
// and a terminating zero and returns the byte count. `out` holds
// base64_dec_len(in, len) + 1 bytes.
KIVO_BASE_API int base64_decode(char* out, const char* in, int len);

namespace KIVO {
namespace UTILS {

KIVO_BASE_API std::string KivoBase64Encode(const void* data, unsigned length);
// Empty for an empty text or one that is not Base64: characters outside the
// alphabet, '=' other than one or two at the end of a whole group, or a
// dangling single character.
KIVO_BASE_API std::string KivoBase64Decode(const std::string& text);
KIVO_BASE_API std::string KivoBase64Decode(const char* text, unsigned length);

}  // namespace UTILS
}  // namespace KIVO
