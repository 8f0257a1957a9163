// Process-wide front of the network monitor; every operation forwards to
// NetMonitorImpl (see there). Any thread may call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/base_export.h"
#include "connection/monitor/kivo_net_type.h"

namespace KIVO {
namespace CONNECTION {

class NetMonitorImpl;

class KIVO_BASE_API KivoConnectionMonitor {
  public:
    // Null only after process exit has begun.
    static std::shared_ptr<KivoConnectionMonitor> GetInstance();

    KivoConnectionMonitor();
    virtual ~KivoConnectionMonitor();

    uint32_t RegisterMonitorDelegate(const std::function<void(KivoConnectionNetType)>& callback);
    void RemoveMonitorDelegate(uint32_t id);
    KivoConnectionNetType GetNetType();
    void CheckCurrentNetType();
    // Tests: calls every registered delegate with `type` (0 = none), on the
    // calling thread, whether or not it differs from the last report.
    void NotifyDelegatesForTest(KivoConnectionNetType type);

  private:
    std::shared_ptr<NetMonitorImpl> impl_;
};

}  // namespace CONNECTION
}  // namespace KIVO
