// The log line of the library's local work (files, page files, the page
// cache): "[KEY_LOCAL][<function>][<line>]:<message>" at level 1 (error),
// 2 (warning) or 3 (notice). Any thread; the line is formatted on the caller.
#pragma once

namespace KIVO {

void DocsLocalLog(int level, const char* function, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

}  // namespace KIVO

#define KIVO_LOCAL_LOG(level, ...) ::KIVO::DocsLocalLog((level), __func__, __LINE__, __VA_ARGS__)
