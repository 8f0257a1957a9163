// Sleeps, wall-clock and monotonic time of the base runtime. Thread-safe.
#pragma once

#include <cstdint>

#include "base/base_export.h"

extern "C" {

// One platform sleep; an interrupted sleep is not resumed. Returns the sleep's result.
KIVO_BASE_API int kivo_msleep(uint32_t ms);
KIVO_BASE_API int64_t kivo_gettimeofday_second();
// Wall-clock milliseconds / microseconds since 1970; 0 when the clock cannot be read.
KIVO_BASE_API int64_t kivo_gettimeofday_millisecond();
KIVO_BASE_API int64_t kivo_gettimeofday_microsecond();
// Monotonic milliseconds since boot.
KIVO_BASE_API uint64_t kivo_gettickcount64();
KIVO_BASE_API uint64_t kivo_gettickcount_millisecond();
KIVO_BASE_API uint32_t kivo_gettickcount();
// Local time zone's offset from UTC in minutes, east positive.
KIVO_BASE_API int kivo_gettimeoffsetutc();

}  // extern "C"
