// Log lines of the push channel: the library log statement (levels 2 info,
// 3 warning, 4 error), and a copy of each line for an optional observer.
//
// The observer is process-wide, any thread may log, and the observer must be
// thread-safe; it may be swapped while others log (an old one may still
// finish a line).
#pragma once

#include "datacenter/kernel/core/kivo_halla_dc_log.h"

namespace KIVO {
namespace PUSH {

using PushLogObserver = void (*)(int level, const char* function, int line, const char* text);

// Null removes the observer.
void SetPushLogObserver(PushLogObserver observer);
PushLogObserver GetPushLogObserver();
void NotifyPushLogObserver(PushLogObserver observer,
                           int level,
                           const char* function,
                           int line,
                           const char* format,
                           ...) __attribute__((format(printf, 5, 6)));

}  // namespace PUSH
}  // namespace KIVO

#define PUSH_LOG(level, format, ...)                                                         \
    do {                                                                                     \
        HALLADC_LOG(level, format, ##__VA_ARGS__);                                           \
        if (auto push_observer_ = ::KIVO::PUSH::GetPushLogObserver())                        \
            ::KIVO::PUSH::NotifyPushLogObserver(push_observer_, (level), __func__, __LINE__, \
                                                format, ##__VA_ARGS__);                      \
    } while (0)
