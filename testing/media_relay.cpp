/*
 * Runs the relay as a FakeService child process and keeps its host, options and last port outside
 * that process. They therefore outlive a stop, and Restart can bring the relay back at the address
 * its clients already hold.
 */
#include "testing/media_relay.h"

#include <signal.h>
#include <sys/wait.h>

#include <utility>

namespace kivo {
namespace testing {

MediaRelay::MediaRelay(const std::string& host, int port, std::vector<std::string> options)
    : host_(host), options_(std::move(options)) {
    Start(port);
}

bool MediaRelay::Start(int port) {
    std::vector<std::string> args = {"--host", host_};
    if (port > 0) {
        args.push_back("--port");
        args.push_back(std::to_string(port));
    }
    args.insert(args.end(), options_.begin(), options_.end());
    service_ = std::make_unique<FakeService>("media_relay", args);
    if (!service_->running()) {
        error_ = service_->error();
        return false;
    }
    // Set only on success: after a failed restart the old port stays, and the next Restart asks
    // for it again.
    port_ = service_->port();
    error_.clear();
    return true;
}

std::string MediaRelay::address() const {
    const std::string port = std::to_string(port_);
    // An IPv6 host needs brackets to set its colons apart from the port's: port 5000 gives
    // "[::1]:5000".
    return host_ == "::1" ? "[::1]:" + port : host_ + ":" + port;
}

std::string MediaRelay::Call(const std::string& command, int timeout_ms) {
    return service_ ? service_->Call(command, timeout_ms) : std::string();
}

MediaRelay::~MediaRelay() {
    Stop();
}

void MediaRelay::Stop() {
    // A process held by SIGSTOP runs no code, so it is continued before the service object goes.
    Resume();
    service_.reset();
}

void MediaRelay::Pause() {
    if (!service_ || service_->pid() <= 0 || paused_) {
        return;
    }
    const pid_t pid = service_->pid();
    paused_ = kill(pid, SIGSTOP) == 0;
    // The signal lands a moment later: wait until every thread has stopped,
    // so that nothing the test does next reaches a relay still running.
    int status = 0;
    // WUNTRACED makes waitpid report a stopped child too; the exit and signal tests end the loop
    // if it died instead.
    while (paused_ && waitpid(pid, &status, WUNTRACED) == pid && !WIFSTOPPED(status) &&
           !WIFEXITED(status) && !WIFSIGNALED(status)) {
    }
}

void MediaRelay::Resume() {
    if (service_ && service_->pid() > 0 && paused_) {
        kill(service_->pid(), SIGCONT);
    }
    paused_ = false;
}

bool MediaRelay::Restart() {
    Stop();
    return Start(port_);
}

}  // namespace testing
}  // namespace kivo
