// The test-window program (kivo_test_window) from a test: started on the
// test's display, its XID read from its first line, each command answered
// before the call returns. Not thread-safe.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "testing/child_process.h"

namespace kivo {
namespace testing {

class TestWindow {
  public:
    // `colour` as RRGGBB, `geometry` as WxH+X+Y.
    TestWindow(const std::string& colour, const std::string& title, const std::string& geometry,
               int timeout_ms = 30000)
        : process_(KIVO_TEST_WINDOW_PROGRAM,
                   {"--colour", colour, "--title", title, "--geometry", geometry}) {
        std::string line;
        if (process_.ReadLine(&line, timeout_ms)) {
            window_ = static_cast<uint32_t>(std::strtoul(line.c_str(), nullptr, 0));
        }
    }

    // 0 when the program did not come up.
    uint32_t window() const { return window_; }

    // One command ("move 10 20", "resize 300 200", "unmap", "map", "iconify",
    // "raise", "destroy", "colour RRGGBB", "title T"); true once the server
    // carried it out.
    bool Command(const std::string& command, int timeout_ms = 30000) {
        std::string line;
        return process_.WriteLine(command) && process_.ReadLine(&line, timeout_ms) &&
               line == "done " + command;
    }

  private:
    ChildProcess process_;
    uint32_t window_ = 0;
};

}  // namespace testing
}  // namespace kivo
