// The operations of the network detector that the connection layer's facade
// forwards to. The detector (NetDetectorImpl: TCP, UDP and HTTP probes on the "net"
// task) implements it, and tests may put another in its place; every
// operation returns at once and may be called from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "connection/detector/kivo_net_detect_types.h"

namespace KIVO {
namespace CONNECTION {

using KivoNetDetectCallback = std::function<void(const std::shared_ptr<KivoNetDetectResult>&)>;
using KivoDetectReportDelegate = std::function<void(const std::shared_ptr<KivoDetectReportInfo>&)>;

class INetDetector {
  public:
    virtual ~INetDetector() = default;
    virtual void Init() {}
    virtual void UnInit() = 0;
    // Request ids; 0 = not started.
    virtual uint32_t StartTCPDetect(const KivoNetDetectRequest& request,
                                    const KivoNetDetectCallback& callback) = 0;
    virtual void StopTCPDetect(uint32_t id) = 0;
    virtual uint32_t StartUDPDetect(const KivoNetDetectRequest& request,
                                    const KivoNetDetectCallback& callback) = 0;
    virtual void StopUDPDetect(uint32_t id) = 0;
    // An empty callback is allowed: the probe runs and reports to nobody.
    virtual uint32_t StartHTTPDetect(const KivoHttpDetectRequest& request,
                                     const KivoNetDetectCallback& callback) = 0;
    virtual void StopHTTPDetect(uint32_t id) = 0;
    virtual void SetReportDetectDelegate(const KivoDetectReportDelegate& delegate) = 0;
};

}  // namespace CONNECTION
}  // namespace KIVO
