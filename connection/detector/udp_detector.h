// KIVO::CONNECTION::UDPDetector: one UDP probe. Resolves the target, then
// sends the caller's detection messages one datagram at a time; a message
// whose reply does not come within 2000 ms counts as timed out and the next
// one goes. Only datagrams from the probed address and port are read. The
// probe ends with 0 when its last message was answered, 6100004 when not.
//
// Threads: created, started, driven and destroyed on the "net" task. The
// owner may drop the probe inside the probe callback.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/socket/kivo_udp_interfaces.h"
#include "base/timer/kivo_timer.h"
#include "connection/detector/detect_probe.h"

namespace KIVO {
namespace CONNECTION {

class UDPDetector : public CKIVOIUDPSocketSink,
                    public CKIVOTimer,
                    public std::enable_shared_from_this<UDPDetector> {
  public:
    explicit UDPDetector(std::shared_ptr<IHttpDnsSource> dns_module);
    ~UDPDetector() override;

    // False only for an empty target or port 0. A target that does not
    // resolve or an empty message list is reported before this returns.
    bool StartUDPDetect(uint32_t request_id,
                        const std::string& target,
                        int32_t port,
                        bool use_dns_module,
                        const std::vector<KivoDetectMessage>& messages,
                        const DetectProbeCallback& callback);

    void OnCreate(bool success, unsigned short port, CKIVOIUDPSocket* socket) override;
    void OnRecv(const void* data,
                int len,
                const char* from_ip,
                unsigned short from_port,
                CKIVOIUDPSocket* socket) override;
    void OnTimer(unsigned int id) override;

  private:
    void SendNext(int32_t code_when_done);
    void Finish(int32_t code);
    void CloseSocket();

    CNetDetector detector_;
    DetectProbeCallback callback_;
    std::shared_ptr<DetectProbeResult> result_;
    CKIVOIUDPSocket* socket_ = nullptr;
    DetectAddress address_;
    uint16_t port_ = 0;
    KivoDetectItem item_;
    bool finished_ = false;
};

}  // namespace CONNECTION
}  // namespace KIVO
