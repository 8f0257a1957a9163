// Captures the log lines of the base logger and of the connection layer's
// logger (kind 1) for the test program. Install once; Clear between tests.
#pragma once

#include <mutex>
#include <string>

#include "base/log/kivo_log.h"
#include "testing/captured_lines.h"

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
        Lines().Clear();
        Records().Clear();
    }
    // Lines of `level` under module `tag` that begin with `text`.
    static int CountLine(esyslog_type level, const std::string& tag, const std::string& text) {
        return Records().Count(Record(level, tag.c_str(), text.c_str()));
    }
    static int Count(const std::string& fragment) { return Lines().Count(fragment); }
    static bool Has(const std::string& fragment) { return Count(fragment) > 0; }
    static bool WaitFor(const std::string& fragment, int timeout_ms = 5000) {
        return Lines().WaitFor(fragment, timeout_ms);
    }

  private:
    static int Hook(esyslog_type level, const char* tag, int, const char* text, int prefix) {
        Lines().Add(text + prefix);
        Records().Add(Record(level, tag ? tag : "", text + prefix));
        return 0;
    }
    static std::string Record(esyslog_type level, const char* tag, const char* text) {
        return "\n" + std::to_string(static_cast<int>(level)) + "|" + tag + "|" + text;
    }
    // Never destroyed: pool threads may still log while the process exits.
    static kivo::testing::CapturedLines& Lines() {
        static auto* lines = new kivo::testing::CapturedLines;
        return *lines;
    }
    // Each line as "\n<level>|<tag>|<text>", so a fragment matches from its start.
    static kivo::testing::CapturedLines& Records() {
        static auto* records = new kivo::testing::CapturedLines;
        return *records;
    }
};
