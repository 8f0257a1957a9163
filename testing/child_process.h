// A program run by a test with pipes on its standard input and output: lines
// in, lines out with deadlines. Destroying it closes its input, which asks it
// to end; one that has not ended two seconds later is killed. Standard error
// stays the test's. Not thread-safe: use one ChildProcess from one thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

namespace kivo {
namespace testing {

// Milliseconds of the steady clock, for deadlines.
int64_t SteadyNowMs();

class ChildProcess {
  public:
    // `environment` entries ("NAME=value") are added to the test's own.
    ChildProcess(const std::string& program,
                 const std::vector<std::string>& args,
                 const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // The program's process ID, for signals; -1 once stopped.
    pid_t pid() const { return pid_; }
    const std::string& error() const { return error_; }

    bool WriteLine(const std::string& line);
    // One line without its newline; false when none came within the time.
    bool ReadLine(std::string* line, int timeout_ms);
    // Closes the input and waits (then kills) as the destructor does.
    void Stop();

  private:
    pid_t pid_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
    std::string buffer_;
    std::string error_;
};

}  // namespace testing
}  // namespace kivo
