// The platform half of the network monitor: an abstract watcher that reports
// the network type through its delegate.
//
// Set the delegate before Init; it is called on the thread of Init and of
// CheckCurrentNetType for their synchronous report, and on the platform's
// report thread while started. Start returns 0 when started, 1 when already
// started, 2 or more (0xFFFFFFFF) on failure; Stop likewise. The base class
// does nothing. Header-only, so platform libraries can derive from it without
// linking the connection layer.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>

#include "base/log/kivo_log.h"
#include "connection/monitor/kivo_net_type.h"

namespace KIVO {
namespace CONNECTION {

class NetMonitor {
  public:
    using Delegate = std::function<void(KivoConnectionNetType)>;

    NetMonitor() = default;
    NetMonitor(const NetMonitor&) = delete;
    NetMonitor& operator=(const NetMonitor&) = delete;
    virtual ~NetMonitor() = default;

    virtual int Init() { return 0; }
    virtual int Uninit() { return 0; }
    virtual unsigned int Start() { return 0; }
    virtual unsigned int Stop() { return 0; }
    // Appends the system's DNS server addresses; true when the list is non-empty.
    virtual bool GetDnsSeverInfo(std::list<std::string>& servers) {
        (void)servers;
        return false;
    }
    virtual void CheckCurrentNetType() {}

    void SetNetChangedDelegate(const Delegate& delegate) {
        syslog_ex(1, kivolog_notice, "NetMonitor", __LINE__,
                  "[NetMonitor::SetNetChangedDelegate] %p",
                  delegate ? static_cast<const void*>(&delegate) : nullptr);
        delegate_ = delegate;
    }

    // The platform's monitor; null when this build has none.
    static std::shared_ptr<NetMonitor> Create();

  protected:
    void NotifyNetChanged(KivoConnectionNetType type) {
        if (delegate_)
            delegate_(type);
    }

  private:
    Delegate delegate_;
};

}  // namespace CONNECTION
}  // namespace KIVO
