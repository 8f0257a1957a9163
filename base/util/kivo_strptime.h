// A locale-independent date parser in the manner of strptime(3).
//
// kivo_strptime returns the first character of text that the format did not
// consume, or null when the text does not match. Only the fields named by the
// format's conversions are written; a mismatch may leave some written. The
// year field counts from 1970 (add 70 before mktime). Names are English only;
// there is no %p, so %r never matches. Reentrant.
#pragma once

#include <ctime>

#include "base/base_export.h"

KIVO_BASE_API char* kivo_strptime(const char* text, const char* format, struct tm* tm);

// Compares at most n characters regardless of ASCII case; the difference of
// the lowered bytes where they stop differing or both end, 0 when equal.
KIVO_BASE_API int kivo_strncasecmp(char* a, char* b, unsigned long n);

// Reads a decimal number in [min, max] at *cursor, taking no more digits than
// max has; 1 on success. The cursor moves past the digits taken even on
// failure, except when no digit is there.
KIVO_BASE_API int kivo_conv_num(const char** cursor, int* out, int min, int max);
