// A peer (testing/peer) in its own process, driven line by line: commands
// get one "ok ..." or "error ..." reply, "event ..." lines may arrive at any
// time and are kept in arrival order. Not thread-safe, like ChildProcess.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "testing/child_process.h"

namespace kivo {
namespace testing {

class PeerProcess {
  public:
    // `mode`: "engine" (the engine stand-in). `environment`: "NAME=value"
    // entries such as "KIVO_STRATA_RELAY=127.0.0.1:PORT".
    explicit PeerProcess(const std::string& mode = "engine",
                         const std::vector<std::string>& environment = {});

    // True once the peer said "ready".
    bool running() const { return ready_; }
    const std::string& error() const { return error_; }

    // Sends one command line; its reply, or "" when none came in time.
    std::string Command(const std::string& line, int timeout_ms = 10000);
    // The first event line, seen now or arriving within the time, that
    // starts with `prefix` and was not returned before; "" when none came.
    std::string WaitEvent(const std::string& prefix, int timeout_ms = 10000);
    // Event lines seen so far that start with `prefix`.
    int CountEvents(const std::string& prefix) const;
    std::vector<std::string> events() const { return events_; }

  private:
    bool ReadOne(int timeout_ms, std::string* reply);

    std::unique_ptr<ChildProcess> process_;
    bool ready_ = false;
    std::string error_;
    std::vector<std::string> events_;
    std::vector<bool> taken_;
};

// The peer program of this build.
std::string PeerProgram();

}  // namespace testing
}  // namespace kivo
