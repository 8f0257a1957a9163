// The debug-log hook of the run-loop glue.
//
// A process-wide record whose `log` member receives (level, format,
// arguments); by default it prints the text to standard output and flushes
// it. Replace the member before any timer runs.
#pragma once

#include <cstdarg>

#include "base/base_export.h"

struct osutils_logger {
    void (*log)(int level, const char* format, va_list args);
};

extern "C" {
KIVO_BASE_API extern osutils_logger osutils_log_logger;
}

KIVO_BASE_API void osutils_log(int level, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
