// Byte-wise suffix test used for folder separators. Pure; any thread.
#pragma once

#include "base/string/kivo_strutf8.h"

namespace KIVO {

// False when either is null or empty or the suffix is longer than the text.
bool EndsWith(const kivo::strutf8& text, const char* suffix);

}  // namespace KIVO
