// Keeps the library logged in to the push service: connects, logs in, sends a
// heartbeat, fetches pending messages after every successful login and hands
// pushed messages to the host application as JSON. A stream error (garbage
// from the service) reconnects at once, backing off when errors repeat, so
// messages pushed meanwhile are fetched after the new login.
//
// Threads: every public operation logs on the caller's thread and runs its
// work as a job on the main task given at construction (at once when already
// there); the timer, the hooks and the frame handlers run there too. Init runs
// on the caller's thread; UnInit closes the socket and so must run on the main
// task. Destroy the client on the main task, or after UnInit once that task has
// stopped.
//
// Pushed content is untrusted text; a body that does not parse is dropped and
// a frame of a command without handler is ignored. The push token is never
// written to the log.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/task/kivo_queue_runner.h"
#include "base/timer/kivo_timer.h"
#include "datacenter/kernel/modules/push/halla_tcp_center.h"
#include "datacenter/kernel/modules/push/push_settings.h"

class CKIVOTaskBase;

namespace protocol {
class CommonRequest;
}

namespace KIVO {

class IPushEnvironment;

class KivoHallaPush : public CKIVOTimer {
  public:
    static constexpr unsigned kHeartbeatTimerId = 10100;

    // `environment` and `main_task` must outlive the client.
    KivoHallaPush(IPushEnvironment* environment,
                  CKIVOTaskBase* main_task,
                  const PushSettings& settings = PushSettings());
    ~KivoHallaPush() override;

    void Init();
    // Removes the handlers, closes the connection and stops the heartbeat.
    void UnInit();

    void SetToken(std::string& json);
    void Login();
    void Logout();
    void Heratbeat();
    void GetMsg();
    void ReLogin();
    void ReConnect();
    // A network type change: the push host is resolved afresh, then ReConnect.
    void OnNetTypeChanged();

    void OnTimer(unsigned int id) override;
    void OnConnect(bool success);
    void OnDisConnect();
    void OnStreamError();

    void OnLogin(const std::string& body);
    void OnLogout(const std::string& body);
    void OnPingpong(const std::string& body);
    void OnHeratbeat(const std::string& body);
    void OnGetMessage(const std::string& body);
    void OnPushMessage(const std::string& body);

    void NotifyPushMessage(const std::string& list);

  private:
    void RunOnMain(const std::function<void()>& job);
    void BuildCommonData(protocol::CommonRequest* common);
    unsigned ProductId();
    void OnSessionReply(const char* name, const std::string& body);

    HallaTcpCenter center_;
    std::string token_;
    std::vector<std::string> addresses_;
    bool heartbeat_started_ = false;
    // Main task only: the back-off of repeated stream errors.
    std::chrono::steady_clock::time_point last_stream_error_{};
    unsigned stream_error_delay_ms_ = 0;
    std::atomic<bool> inited_{false};

    IPushEnvironment* environment_;
    CKIVOTaskBase* main_task_;
    PushSettings settings_;
    // Last: jobs still queued when the client goes are dropped first.
    UTILS::CKivoQueueRunner runner_;
};

}  // namespace KIVO
