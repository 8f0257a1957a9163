/*
 * Starts a peer program and exchanges lines with it. Waiting for a reply and waiting for an event
 * both read through ReadOne, which files event lines in events_ whenever they turn up. An event
 * that arrives while a command waits for its reply is therefore still there for a later WaitEvent.
 */
#include "testing/peer_process.h"

namespace kivo {
namespace testing {
namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::string PeerProgram() {
    return KIVO_PEER_PROGRAM;
}

PeerProcess::PeerProcess(const std::string& mode, const std::vector<std::string>& environment) {
    process_ = std::make_unique<ChildProcess>(
        PeerProgram(), std::vector<std::string>{"--mode", mode}, environment);
    if (!process_->started()) {
        error_ = process_->error();
        return;
    }
    std::string line;
    if (!process_->ReadLine(&line, 20000) || line != "ready") {
        error_ = "peer said '" + line + "' instead of ready";
        return;
    }
    ready_ = true;
}

bool PeerProcess::ReadOne(int timeout_ms, std::string* reply) {
    std::string line;
    if (!process_->ReadLine(&line, timeout_ms)) {
        return false;
    }
    // events_ and taken_ grow together, one flag for each line, so one index serves both. Other
    // lines are dropped when the caller passes no reply pointer.
    if (StartsWith(line, "event ")) {
        events_.push_back(line);
        taken_.push_back(false);
    } else if (reply) {
        *reply = line;
    }
    return true;
}

std::string PeerProcess::Command(const std::string& line, int timeout_ms) {
    if (!ready_ || !process_->WriteLine(line)) {
        return std::string();
    }
    const int64_t deadline = SteadyNowMs() + timeout_ms;
    std::string reply;
    while (reply.empty()) {
        // The time left is worked out anew for each line, so a stream of events can't keep
        // restarting the timeout.
        const int64_t left = deadline - SteadyNowMs();
        if (left <= 0 || !ReadOne(static_cast<int>(left), &reply)) {
            return std::string();
        }
    }
    return reply;
}

std::string PeerProcess::WaitEvent(const std::string& prefix, int timeout_ms) {
    const int64_t deadline = SteadyNowMs() + timeout_ms;
    // Stored events are searched first; checked then keeps its place, so later rounds compare only
    // newly read lines.
    size_t checked = 0;
    for (;;) {
        for (; checked < events_.size(); ++checked) {
            if (!taken_[checked] && StartsWith(events_[checked], prefix)) {
                taken_[checked] = true;
                return events_[checked];
            }
        }
        const int64_t left = deadline - SteadyNowMs();
        if (!ready_ || left <= 0 || !ReadOne(static_cast<int>(left), nullptr)) {
            return std::string();
        }
    }
}

// Taken events count too, since WaitEvent only flags a line and leaves it in the list.
int PeerProcess::CountEvents(const std::string& prefix) const {
    int count = 0;
    for (const auto& event : events_) {
        count += StartsWith(event, prefix) ? 1 : 0;
    }
    return count;
}

}  // namespace testing
}  // namespace kivo
