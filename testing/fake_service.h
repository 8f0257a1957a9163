// Starts one fake service of testing/fakes from a test and talks to it.
//
// The fake is a Python program run by /usr/bin/python3 (override with the
// environment variable KIVO_PYTHON). It prints its loopback port on its first
// output line, then answers one JSON command line with one JSON reply line.
// Destroying the object closes the fake's input, which stops it; a fake that
// does not exit within two seconds is killed. Not thread-safe: use one
// FakeService from one thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/temp_directory.h"

namespace kivo {
namespace testing {

class FakeService {
  public:
    // `name` is the module file without ".py", e.g. "http_fake".
    explicit FakeService(const std::string& name, const std::vector<std::string>& args = {});
    ~FakeService();
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    // False when the fake could not be started or printed no port in time;
    // error() says why.
    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    const std::string& error() const { return error_; }
    // The fake's first output line: its port, or a JSON object of its ports.
    const std::string& firstLine() const { return first_line_; }
    // The fake's process ID (SIGSTOP/SIGCONT in tests); -1 when not running.
    pid_t pid() const { return process_ ? process_->pid() : -1; }

    // Sends one command (a JSON object on one line); returns the reply line,
    // or "" when the fake does not answer within `timeout_ms`.
    std::string Call(const std::string& command, int timeout_ms = 10000);

  private:
    std::unique_ptr<ChildProcess> process_;
    int port_ = 0;
    std::string error_;
    std::string first_line_;
};

// The folder holding the fakes (testing/fakes of the source tree).
std::string FakesDirectory();

}  // namespace testing
}  // namespace kivo
