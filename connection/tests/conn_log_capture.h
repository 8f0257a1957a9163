// Captures the log lines of the base logger and of the connection layer's
// logger (kind 1) for the test program. Install once; Clear between tests.
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "base/log/kivo_log.h"

class ConnLogCapture {
  public:
    static void Install() {
        static std::once_flag once;
        std::call_once(once, [] {
            syslog_hook(&Hook);
            syslog_hook_ex(1, &Hook);
        });
    }
    static void Clear() {
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().clear();
    }
    static int Count(const std::string& fragment) {
        std::lock_guard<std::mutex> lock(Mutex());
        return static_cast<int>(std::count_if(
            Lines().begin(), Lines().end(),
            [&](const std::string& line) { return line.find(fragment) != std::string::npos; }));
    }
    static bool Has(const std::string& fragment) { return Count(fragment) > 0; }

  private:
    static int Hook(esyslog_type, const char*, int, const char* text, int prefix) {
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().emplace_back(text + prefix);
        return 0;
    }
    // Never destroyed: pool threads may still log while the process exits.
    static std::mutex& Mutex() {
        static std::mutex* mutex = new std::mutex;
        return *mutex;
    }
    static std::vector<std::string>& Lines() {
        static std::vector<std::string>* lines = new std::vector<std::string>;
        return *lines;
    }
};
