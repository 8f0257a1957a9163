// Pseudo-random numbers and number / text conversions of the base runtime.
#pragma once

#include <cstdint>

#include "base/base_export.h"

extern "C" {

// 0 ... 32767. The state is shared and unguarded: concurrent callers may see one value twice.
KIVO_BASE_API int kivo_rand();
// A new 16-byte block of four kivo_rand values; the caller frees it with free().
KIVO_BASE_API unsigned char* kivo_rand16();
// 1 when every byte is a decimal digit (an empty text counts), else 0.
KIVO_BASE_API int kivo_isalldigit(const char* text);

// 1 with a new 21-byte text (caller frees with free()) and its length; 0 for a null out
// pointer. Both print the value as unsigned 64-bit decimal.
KIVO_BASE_API int kivo_int642str(int64_t value, char** out, int* out_length);
KIVO_BASE_API int kivo_uint642str(uint64_t value, char** out, int* out_length);

// Leading and trailing spaces allowed, decimal or "0x" hexadecimal digits. Returns 1 on
// success; on failure 0, with *out holding what was accumulated where reading stopped.
KIVO_BASE_API int kivo_str2int(const char* text, int* out);
KIVO_BASE_API int kivo_str2uint32(const char* text, uint32_t* out);
KIVO_BASE_API int kivo_str2int64(const char* text, int64_t* out);
KIVO_BASE_API int kivo_str2uint64(const char* text, uint64_t* out);

// Units before the first zero unit; 0 for null.
KIVO_BASE_API int kivo_strlen(const uint16_t* text);

}  // extern "C"
