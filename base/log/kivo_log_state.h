// Process-wide levels and hooks of the logging core, shared by its two formatters.
// Atomics: hooks are installed at start-up but read by every logging thread.
#pragma once

#include <atomic>

#include "base/log/kivo_log.h"

namespace kivo_log_internal {

struct LogState {
    std::atomic<int> plain_level{4};
    std::atomic<int> kind0_level{4};
    std::atomic<int> shared_level{4};  // kinds 1 and 3
    std::atomic<syslog_line_hook> plain_hook{nullptr};
    std::atomic<syslog_line_hook> kind0_hook{nullptr};
    std::atomic<syslog_line_hook> kind1_hook{nullptr};
    std::atomic<syslog_line_hook> kind3_hook{nullptr};
    std::atomic<syslog_record_hook> record_hook{nullptr};
    std::atomic<syslog_record_hook> second_record_hook{nullptr};
    std::atomic<syslog_time_hook> time_hook{nullptr};
};

LogState& State();

inline bool IsKnownLevel(int level) {
    return level >= kivolog_import && level <= kivolog_debug;
}

}  // namespace kivo_log_internal
