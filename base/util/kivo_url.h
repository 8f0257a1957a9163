// URL helpers: percent decoding and encoding, port and host extraction.
// They never fail: malformed input gives an empty result (port, host) or is
// copied through (decoding). Reentrant.
#pragma once

#include <string>

#include "base/base_export.h"
#include "base/string/kivo_strutf8.h"

namespace KIVO {
namespace UTILS {

// The two characters s[0], s[1] as hexadecimal digits, unchecked.
KIVO_BASE_API int url_htoi(char* s);
// '+' becomes a space and %XX its byte; ends at the first zero byte produced.
KIVO_BASE_API std::string url_decode(const std::string& s);
// Keeps letters, digits, '-', '.', '_'; a space becomes '+', all else %XX.
KIVO_BASE_API std::string url_encode(const std::string& s);
// The text after the first ':' of the host part, or empty.
KIVO_BASE_API std::string url_port(const std::string& url);
// The host part without its port, or empty.
KIVO_BASE_API kivo::strutf8 url_normalize(const kivo::strutf8& url);

}  // namespace UTILS
}  // namespace KIVO
