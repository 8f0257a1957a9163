// KIVO::KivoHallaUpdateCheck: asks the update service whether a newer
// version of the application exists (plain JSON POST to the update URL). A
// status-200 reply that is empty or unusable is retried up to two more times;
// a transport error or another status ends the check. The outcome goes to
// the optional `on_update` function as the update-info document.
//
// Threads: CheckUpdate may be called on any thread; every other step runs on
// the main task of the environment, where the transport delivers replies.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "datacenter/kernel/connection/kivo_halla_connection_center.h"

class CKIVOTaskBase;

namespace KIVO {
namespace UTILS {
class CKivoQueueRunner;
}
class KivoHallaSettings;

extern const char kSecretId[];  // "secret_id"

struct KivoUpdateCheckEnv {
    std::function<bool()> is_inited;
    std::shared_ptr<KivoHallaSettings> settings;
    std::function<std::string()> device_id;
    // HttpDirectPost of the connection centre.
    std::function<void(const std::string& url, const kivo::strutf8& body, HttpReplyCallback reply)>
        http_post;
    std::function<uint32_t()> next_seq;
    UTILS::CKivoQueueRunner* runner = nullptr;
    CKIVOTaskBase* main_task = nullptr;
    // The update-info document when a newer version exists.
    std::function<void(int source, uint32_t seq, const std::string& info)> on_update;
};

class KivoHallaUpdateCheck {
  public:
    explicit KivoHallaUpdateCheck(KivoUpdateCheckEnv env);
    ~KivoHallaUpdateCheck();

    // The check's seq, or 0 when not initialised.
    uint32_t CheckUpdate(int source);
    void CheckUpdateInner(int source, uint32_t seq, int count);
    void OnRespUpdateResult(int source,
                            uint32_t seq,
                            std::shared_ptr<std::string> body,
                            uint32_t error,
                            int count);

    // The request body (compact JSON, members in the service's order).
    std::string BuildRequest(int source);

  private:
    void Post(std::function<void()> job);
    void Evaluate(int source,
                  uint32_t seq,
                  std::shared_ptr<std::string> body,
                  uint32_t error,
                  int count);

    KivoUpdateCheckEnv env_;
    std::shared_ptr<bool> alive_;
};

}  // namespace KIVO
