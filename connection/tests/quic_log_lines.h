// The QUIC library's log lines as its hook hands them over, for tests.
// Any thread.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace quic_test {

inline std::mutex& LinesMutex() {
    static std::mutex mutex;
    return mutex;
}

inline std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}

// The hook to install with quic_set_log_callback.
inline void KeepLine(int, const char* line) {
    std::lock_guard<std::mutex> lock(LinesMutex());
    Lines().emplace_back(line);
}

// The lines kept so far; forgets them.
inline std::vector<std::string> TakeLines() {
    std::lock_guard<std::mutex> lock(LinesMutex());
    std::vector<std::string> lines;
    lines.swap(Lines());
    return lines;
}

}  // namespace quic_test
