// An Xvfb of the caller's own, on a display number the server picks itself
// (-displayfd), so that any number of them can start at once beside other X
// servers on the machine. It listens on no TCP port.
//
// The constructor returns once the server accepts connections, or once it
// has failed or has not come up within a minute: then started() is false
// and error() says why. The destructor stops the server (SIGTERM, SIGKILL
// if it has not ended ten seconds later) and reaps it: its display is free
// when the destructor returns. The server also ends when the thread that
// started it ends, so a test program that crashes leaves none behind.
// Its standard error stays the caller's. Not thread-safe: one object, one
// thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kivo {
namespace testing {

class ChildProcess;

class VirtualXServer {
  public:
    // One X screen for each entry of `screens` ("WIDTHxHEIGHTxDEPTH",
    // screen 0 first); `without_extensions` names extensions the server
    // leaves out ("Composite", "RANDR").
    explicit VirtualXServer(const std::vector<std::string>& screens = {"1280x1024x24"},
                            const std::vector<std::string>& without_extensions = {});
    ~VirtualXServer();
    VirtualXServer(const VirtualXServer&) = delete;
    VirtualXServer& operator=(const VirtualXServer&) = delete;

    bool started() const { return !display_.empty(); }
    // ":N" for DISPLAY; "" unless started.
    const std::string& display() const { return display_; }
    const std::string& error() const { return error_; }

    static constexpr int kStartTimeoutMs = 60000;
    static constexpr int kStopGraceMs = 10000;

  private:
    void stop();

    std::unique_ptr<ChildProcess> process_;
    std::string display_;
    std::string error_;
};

}  // namespace testing
}  // namespace kivo
