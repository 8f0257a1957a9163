// Collects the base runtime's log lines in a test program.
//
// Hooks cannot be removed, so one capture is installed per process and every
// test clears it first. Thread-safe.
#pragma once

#include "base/log/kivo_log.h"
#include "testing/captured_lines.h"

namespace kivo_test {

class LogCapture : public kivo::testing::CapturedLines {
  public:
    static LogCapture& Instance() {
        static LogCapture* capture = new LogCapture();
        return *capture;
    }

  private:
    LogCapture() { syslog_hook(&LogCapture::Hook); }

    static int Hook(esyslog_type, const char*, int, const char* text, int) {
        Instance().Add(text);
        return 0;
    }
};

}  // namespace kivo_test
