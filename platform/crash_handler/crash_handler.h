// In-process crash handler: on a fatal signal it writes a report file into a
// dump folder and hands its name to a callback, which may start an outside
// error-report program (LaunchDetached).
//
// One handler is active per process: installing a second one replaces the
// first until the second is destroyed. The callbacks run on the crashing
// thread inside the signal handler, once per process (a crash inside a
// callback goes straight to the default action). After the callback the
// previous disposition is restored and the signal raised again, so the
// process still dies with it. Construct and destroy on one thread.
#pragma once

#include <signal.h>

#include <string>
#include <vector>

namespace kivo_crash {

class ExceptionHandler {
  public:
    // False skips the report (the signal takes its previous disposition).
    using FilterCallback = bool (*)(void* context);
    // `succeeded` tells whether the report file was written.
    using DumpCallback = bool (*)(const char* dump_dir,
                                  const char* dump_id,
                                  void* context,
                                  bool succeeded);

    // `dump_dir` must exist; `install` false builds an inactive handler.
    ExceptionHandler(const std::string& dump_dir,
                     FilterCallback filter,
                     DumpCallback callback,
                     void* context,
                     bool install);
    ~ExceptionHandler();

    ExceptionHandler(const ExceptionHandler&) = delete;
    ExceptionHandler& operator=(const ExceptionHandler&) = delete;

    bool installed() const { return installed_; }
    const std::string& dump_dir() const { return dump_dir_; }

    // The signals handled.
    static const std::vector<int>& HandledSignals();

  private:
    friend struct CrashSignalDispatch;
    void HandleSignal(int signal_number);
    bool WriteReport(int signal_number, char* dump_id, size_t dump_id_size);

    std::string dump_dir_;
    FilterCallback filter_ = nullptr;
    DumpCallback callback_ = nullptr;
    void* context_ = nullptr;
    bool installed_ = false;
    ExceptionHandler* previous_ = nullptr;
    std::vector<struct sigaction> previous_actions_;
};

// Starts `program` with `args` (argv[1..]) as a process of its own that
// outlives the caller (double fork, new session). Uses only fork, setsid and
// execv after the argument vector is built. False when the first fork fails;
// a failed exec is not reported.
bool LaunchDetached(const std::string& program, const std::vector<std::string>& args);

}  // namespace kivo_crash
