// Collects the base runtime's log lines in a test program.
//
// Hooks cannot be removed, so one capture is installed per process and every
// test clears it first. Thread-safe.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/log/kivo_log.h"

namespace kivo_test {

class LogCapture {
  public:
    static LogCapture& Instance() {
        static LogCapture* capture = new LogCapture();
        return *capture;
    }

    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

    bool Contains(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::string& line : lines_) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    // Waits up to `timeout_ms` for a line holding `text`.
    bool WaitFor(const std::string& text, int timeout_ms = 5000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Contains(text))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return Contains(text);
    }

  private:
    LogCapture() { syslog_hook(&LogCapture::Hook); }

    static int Hook(esyslog_type, const char*, int, const char* text, int) {
        LogCapture& self = Instance();
        std::lock_guard<std::mutex> lock(self.mutex_);
        self.lines_.emplace_back(text);
        return 0;
    }

    std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace kivo_test
