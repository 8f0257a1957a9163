// Small helpers the connection layer and the modules over it share.
//
// All functions are safe to call from any thread at once: the sequence
// counter is the only shared state and changes by atomic increments only.
#pragma once

#include <cstdint>
#include <string>

#include "base/string/kivo_strutf8.h"


namespace KIVO {
namespace AV {

// The next number of the process-wide request counter: 1 first, never 0,
// distinct for concurrent callers until the counter wraps.
uint32_t KivoGetNextSeq();

// Host and port of "scheme://authority/...". An empty URL or one without
// "://" gives the empty text with an error log. A bracketed IPv6 literal
// gives the address inside the brackets and the port after "]:".
std::string GetBaseUrl(const std::string& url);
kivo::strutf8 GetBaseUrl(const kivo::strutf8& url);
// Text literals take the std::string form.
inline std::string GetBaseUrl(const char* url) {
    return GetBaseUrl(std::string(url ? url : ""));
}
std::string GetUrlPort(const std::string& url);

}  // namespace AV

namespace BASE {

// Wall-clock seconds × 10000 (wrapping in 32 bits) plus the next sequence.
uint64_t KivoGetTxID();
// "<system clock ticks>-<next sequence>".
std::string KivoGetRequestID();
// 0 "test", 1 "online", 2 "alpha", anything else "".
std::string KivoGetModeString(int mode);

}  // namespace BASE
}  // namespace KIVO
