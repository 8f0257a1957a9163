// The library log statement: every own log line of the data-centre library.
//
// HALLADC_LOG(level, fmt, ...) with level 2 info, 3 warning, 4 error writes
// one line to the library logger as "[function:line] text". Without a logger
// (no log folder yet) nothing is formatted and no argument is evaluated. Each
// statement sets the logger's flush level to its own level on its 1st, 5th,
// 9th ... run (a relaxed atomic counter per statement). Any thread.
#pragma once

#include <atomic>
#include <memory>

#include <spdlog/logger.h>

namespace KIVO {

enum KivoDCLogLevel { kDCLogInfo = 2, kDCLogWarn = 3, kDCLogError = 4 };

// The library logger, null when none is set (or the singleton is not built).
std::shared_ptr<spdlog::logger> LibraryLogger();

void WriteLibraryLog(spdlog::logger& logger,
                     std::atomic<unsigned>& statement_count,
                     int level,
                     const char* function,
                     int line,
                     const char* format,
                     ...) __attribute__((format(printf, 6, 7)));

}  // namespace KIVO

#define HALLADC_LOG(level, format, ...)                                                            \
    do {                                                                                           \
        static std::atomic<unsigned> halladc_statement_count_{0};                                  \
        if (auto halladc_logger_ = ::KIVO::LibraryLogger())                                        \
            ::KIVO::WriteLibraryLog(*halladc_logger_, halladc_statement_count_, (level), __func__, \
                                    __LINE__, format, ##__VA_ARGS__);                              \
    } while (0)

#define HALLADC_INFO(format, ...) HALLADC_LOG(::KIVO::kDCLogInfo, format, ##__VA_ARGS__)
#define HALLADC_WARN(format, ...) HALLADC_LOG(::KIVO::kDCLogWarn, format, ##__VA_ARGS__)
#define HALLADC_ERROR(format, ...) HALLADC_LOG(::KIVO::kDCLogError, format, ##__VA_ARGS__)
