// KIVO::CONNECTION::TCPDetector: one TCP probe. Resolves the target,
// connects (timing the connect), then sends the caller's detection messages
// one at a time, each waiting at most 2000 ms for the reply that echoes its
// request id. The probe callback gets the result once, unless the probe is
// destroyed first (which closes the connection).
//
// Threads: created, started, driven and destroyed on the "net" task. The
// owner may drop the probe inside the probe callback.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/timer/kivo_timer.h"
#include "connection/detector/detect_probe.h"
#include "connection/link/kivo_socket_client.h"

namespace KIVO {
namespace CONNECTION {

class TCPDetector : public IKivoSocketClientCallback,
                    public CKIVOTimer,
                    public std::enable_shared_from_this<TCPDetector> {
  public:
    explicit TCPDetector(std::shared_ptr<IHttpDnsSource> dns_module);
    ~TCPDetector() override;

    // False only for an empty target or port 0. A target that does not
    // resolve or a connect that cannot start is reported before this returns.
    bool StartTCPDetect(uint32_t request_id,
                        const std::string& target,
                        int32_t port,
                        bool use_dns_module,
                        int32_t connect_timeout_ms,
                        const std::vector<KivoDetectMessage>& messages,
                        const DetectProbeCallback& callback);

    void OnConnected(bool success) override;
    void OnConnectClose() override;
    void OnRecvData(const std::string& bytes) override;
    void OnTimer(unsigned int id) override;

  private:
    void SendNext();
    void Finish(int32_t code);
    void CloseSocket();

    CNetDetector detector_;
    DetectProbeCallback callback_;
    std::shared_ptr<DetectProbeResult> result_;
    std::shared_ptr<KivoSocketClient> client_;
    KivoDetectItem item_;
    int64_t connect_start_ms_ = 0;
    bool finished_ = false;
};

}  // namespace CONNECTION
}  // namespace KIVO
