// A library log line under a chosen function name, for shared request code
// whose lines must name the handler that called it rather than itself.
// Same rules as HALLADC_LOG (kivo_halla_dc_log.h): nothing is formatted
// without a logger; flushes on the 1st, 5th, 9th ... run of the statement.
#pragma once

#include "datacenter/kernel/core/kivo_halla_dc_log.h"

#define HALLADC_LOG_AS(function, level, format, ...)                                     \
    do {                                                                                 \
        static std::atomic<unsigned> halladc_statement_count_{0};                        \
        if (auto halladc_logger_ = ::KIVO::LibraryLogger())                              \
            ::KIVO::WriteLibraryLog(*halladc_logger_, halladc_statement_count_, (level), \
                                    (function), __LINE__, format, ##__VA_ARGS__);        \
    } while (0)
