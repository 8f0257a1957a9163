// Starts the loopback media relay (testing/fakes/media_relay.py) for a test:
// its address for KIVO_STRATA_RELAY or kivo_strata_fake_set_relay, its
// control commands, stopping and restarting it on the same port so that
// members' links break and come back, and pausing its process (SIGSTOP) so
// that links stall while they stay open. Not thread-safe, like FakeService.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "testing/fake_service.h"

namespace kivo {
namespace testing {

class MediaRelay {
  public:
    // `host` "127.0.0.1" or "::1"; port 0 picks a free one. `options` go to
    // the relay as they are (e.g. "--control-limit", "65536").
    explicit MediaRelay(const std::string& host = "127.0.0.1",
                        int port = 0,
                        std::vector<std::string> options = {});
    ~MediaRelay();
    MediaRelay(const MediaRelay&) = delete;
    MediaRelay& operator=(const MediaRelay&) = delete;

    bool running() const { return service_ && service_->running(); }
    int port() const { return port_; }
    const std::string& error() const { return error_; }
    // "127.0.0.1:PORT" or "[::1]:PORT".
    std::string address() const;

    // One control command (see the relay's head comment); "" on no answer.
    std::string Call(const std::string& command, int timeout_ms = 10000);

    void Stop();
    // Starts it again on the port it had; false when that failed.
    bool Restart();
    // Stops and continues the relay's process; stopping or destroying a
    // paused relay continues it first.
    void Pause();
    void Resume();

  private:
    bool Start(int port);

    std::string host_;
    std::vector<std::string> options_;
    int port_ = 0;
    bool paused_ = false;
    std::string error_;
    std::unique_ptr<FakeService> service_;
};

}  // namespace testing
}  // namespace kivo
