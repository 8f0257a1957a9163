// Character-set conversion between GBK, UTF-8 and UTF-16LE through iconv.
//
// Every function returns 0 when an input or output pointer is null, the input
// length is 0, the converter cannot be opened, or any input sequence is
// invalid or incomplete; nothing is partially converted. The string forms
// return 1 and assign the output on success, leaving it untouched on failure.
// The pointer forms return the number of output units (bytes for 8-bit
// output) and hand out a malloc block that the caller releases with free;
// only UTF-8 output is zero-terminated. Reentrant: a converter is opened and
// closed by every call.
#pragma once

#include "base/base_export.h"
#include "base/string/kivo_strutf16.h"
#include "base/string/kivo_strutf8.h"

KIVO_BASE_API int kivogbk2utf16(const char* text, unsigned bytes, kivo::strutf16& out);
KIVO_BASE_API int kivoutf82utf16(const char* text, unsigned bytes, kivo::strutf16& out);
KIVO_BASE_API int kivoutf162utf8(const unsigned short* units, unsigned count, kivo::strutf8& out);
KIVO_BASE_API int kivoutf162gbk(const unsigned short* units, unsigned count, kivo::strutf8& out);

KIVO_BASE_API int kivogbk2utf16(const char* text, unsigned bytes, unsigned short** out);
KIVO_BASE_API int kivoutf82utf16(const char* text, unsigned bytes, unsigned short** out);
KIVO_BASE_API int kivoutf162utf8(const unsigned short* units, unsigned count, char** out);
KIVO_BASE_API int kivoutf162gbk(const unsigned short* units, unsigned count, char** out);
