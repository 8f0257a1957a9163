// Hexadecimal text of binary data. Reentrant.
#pragma once

#include "base/base_export.h"
#include "base/string/kivo_stream.h"
#include "base/string/kivo_strutf8.h"

namespace KIVO {
namespace UTILS {

// `out` becomes 2 * len lower-case digits, high nibble first; a null data
// pointer leaves it unchanged.
KIVO_BASE_API void KivoBinToHexString(const char* data, unsigned len, kivo::strutf8& out);
// The same as a new text (empty for a null pointer).
KIVO_BASE_API kivo::strutf8 KivoBinToHexString(const char* data, unsigned len);
// Lower-cases `hex` in place (the caller sees it), then turns each pair of
// characters into a byte. Characters that are not hexadecimal digits count as
// 0; a last unpaired character is ignored.
KIVO_BASE_API kivo::stream KivoHexStringToBin(kivo::strutf8& hex);

}  // namespace UTILS
}  // namespace KIVO
