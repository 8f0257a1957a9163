// Numbers read from JSON string members.
//
// The base library's decimal-string parsers (kivo_str2int and its three
// siblings), taking the value accumulated so far even where they report
// failure: leading spaces (0x20 only) are skipped, one sign is taken ('-'
// only for signed types; for unsigned ones it gives 0), "0x"/"0X" switches
// to hexadecimal, digits are accumulated with wrap-around in the target's
// width up to the first non-digit, and the rest is ignored.
#pragma once

#include <cstdint>

namespace KIVO {
namespace UTILS {

int32_t JsonTextToInt32(const char* text);
uint32_t JsonTextToUint32(const char* text);
int64_t JsonTextToInt64(const char* text);
uint64_t JsonTextToUint64(const char* text);

}  // namespace UTILS
}  // namespace KIVO
