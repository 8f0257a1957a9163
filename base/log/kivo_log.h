// Logging core of the base runtime.
//
// The base library formats log lines and hands them to hooks that the
// embedding library installs; it writes no files itself. Levels and hooks are
// process-wide and set once at start-up, before logging threads run. Any
// thread may log: each call formats into its own buffer and runs the hook on
// the calling thread, so hooks must be thread-safe.
//
// These functions have C++ linkage on purpose: `syslog` overloads the libc
// function of the same name with a different signature.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "base/base_export.h"

enum esyslog_type {
    kivolog_import = 0,
    kivolog_error = 1,
    kivolog_warn = 2,
    kivolog_notice = 3,
    kivolog_debug = 4,
};

// A formatted line: level, module tag, source line, zero-terminated line text,
// number of bytes before the message. The result is ignored.
typedef int (*syslog_line_hook)(esyslog_type level, const char* tag, int line, const char* text,
                                int prefix_length);
// A binary record: level, bytes, length.
typedef int (*syslog_record_hook)(int level, const unsigned char* record, int length);
// Seconds since 1970, printed as a second stamp in every line when installed.
typedef uint32_t (*syslog_time_hook)();

// Longest line text handed to a hook, before the "..." cut marker. A cut line
// ends on a whole UTF-8 character. Levels outside 0..4 are dropped; binary
// records are cut to 10240 bytes, their trailer kept.
constexpr int kSyslogLineLimit = 10240;

KIVO_BASE_API void syslog(esyslog_type level, const char* tag, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
KIVO_BASE_API void syslog_ex(int kind, esyslog_type level, const char* tag, int line,
                             const char* format, ...) __attribute__((format(printf, 5, 6)));
// Whether syslog_ex(kind, level, ...) would hand a line to a hook: lets a
// caller skip building arguments for a line that is dropped.
KIVO_BASE_API bool syslog_ex_enabled(int kind, esyslog_type level);
KIVO_BASE_API void syslogv(syslog_line_hook hook, esyslog_type level, const char* tag, int line,
                           const char* format, va_list args) __attribute__((format(printf, 5, 0)));

KIVO_BASE_API int syslog_setlevel(int level);
KIVO_BASE_API int syslog_setlevel_ex(int kind, int level);

// Each install returns 0, or 17 (errno EEXIST) when a hook of that kind is
// already installed; the first one stays.
KIVO_BASE_API int syslog_hook(syslog_line_hook hook);
KIVO_BASE_API int syslog_hook_ex(int kind, syslog_line_hook hook);
KIVO_BASE_API int syslog_hook_ex_s(int kind, syslog_record_hook hook);
KIVO_BASE_API int syslog_hook_ex_sa(syslog_record_hook hook);
KIVO_BASE_API int sysregulartime_hook(syslog_time_hook hook);
KIVO_BASE_API syslog_line_hook get_syslog_hook_ex();
KIVO_BASE_API syslog_record_hook get_syslog_hook_ex_s();
KIVO_BASE_API syslog_record_hook get_syslog_hook_ex_sa();

// Binary records: `count` pairs of (int type code, value) follow.
KIVO_BASE_API void syslog_ex_s(int kind, int level, uint16_t value, int count, ...);
KIVO_BASE_API void syslogv_s(int kind, int level, uint16_t value, int count, va_list args);

KIVO_BASE_API void StopLog();
