// A program run by a test with pipes on its standard input and output: lines
// in, lines out with deadlines. Destroying it closes its input, which asks it
// to end; one that has not ended two seconds later is killed. Standard error
// stays the test's. How it ended is kept, so a test can fail on a crash
// that happened after the program wrote its results. Not thread-safe: use
// one ChildProcess from one thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

namespace kivo {
namespace testing {

// Milliseconds of the steady clock, for deadlines.
int64_t SteadyNowMs();

// `inherited` (a NULL-ended "NAME=value" array) with `changes` in place of
// its entries of the same names, the changes last.
std::vector<std::string> MergedEnvironment(char** inherited,
                                           const std::vector<std::string>& changes);

class ChildProcess {
  public:
    // `environment` entries ("NAME=value") are added to the test's own,
    // in place of the test's own of the same names.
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

    // Sends `signal` to the program while it runs (never to any other
    // process); true when it was sent.
    bool Signal(int signal);

    bool WriteLine(const std::string& line);
    // One line without its newline; false when none came within the time.
    bool ReadLine(std::string* line, int timeout_ms);
    // Closes the input and waits up to `grace_ms` for the program to end,
    // then kills it. Returns ended_cleanly().
    bool Stop(int grace_ms = kDefaultGraceMs);
    // True once the program exited by itself with status 0.
    bool ended_cleanly() const { return ended_ && exit_text_ == "exit 0"; }
    // How it ended: "exit N", "signal N" (with " (core)" when it dumped one),
    // "killed after N ms" when Stop had to kill it, "" while it runs.
    const std::string& exit_text() const { return exit_text_; }

    static constexpr int kDefaultGraceMs = 2000;

  private:
    pid_t pid_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
    std::string buffer_;
    std::string error_;
    bool ended_ = false;
    std::string exit_text_;
};

}  // namespace testing
}  // namespace kivo
