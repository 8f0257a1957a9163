// Keeps the network monitor's delegates and the last known network type, and
// runs the platform monitor while at least one delegate is registered.
//
// Any thread may call in. The first delegate receives the first report inside
// RegisterMonitorDelegate, on the registering thread; later reports arrive on
// the platform monitor's report thread. Delegates are called in ascending id
// order from a copy of the table, with no lock of this object held except
// the one serialising starts and checks of the platform monitor (recursive,
// so a delegate may call back in). A report of the same non-zero type with a
// changed list of DNS servers is passed on again. A delegate removed on
// another thread while a report is being passed on may still see that report.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "connection/monitor/kivo_net_monitor.h"

namespace KIVO {
namespace CONNECTION {

class NetMonitorImpl {
  public:
    using Callback = std::function<void(KivoConnectionNetType)>;
    using Factory = std::function<std::shared_ptr<NetMonitor>()>;

    // The factory makes the platform monitor at each start (NetMonitor::Create by default).
    explicit NetMonitorImpl(Factory factory = &NetMonitor::Create);
    NetMonitorImpl(const NetMonitorImpl&) = delete;
    NetMonitorImpl& operator=(const NetMonitorImpl&) = delete;
    ~NetMonitorImpl();

    // The delegate's id, never 0; 0 for an empty callback (nothing registered).
    uint32_t RegisterMonitorDelegate(const Callback& callback);
    // Unknown ids are ignored; an empty table stops the platform monitor.
    void RemoveMonitorDelegate(uint32_t id);
    KivoConnectionNetType GetNetType();
    void CheckCurrentNetType();

    // 0, or 1100001 when the platform monitor could not be made, set up or started.
    int StartMonitor();
    void StopMonitor();
    void OnReciveNetStateChange(KivoConnectionNetType type);
    void GetDNSSeverIp(std::list<std::string>& servers);
    // Tests: hands `type` to every delegate, changed or not; the last known
    // type is not touched.
    void NotifyDelegatesForTest(KivoConnectionNetType type);

  private:
    bool IsDnsServerChanged(const std::list<std::string>& fresh) const;
    void Notify(KivoConnectionNetType type);
    std::shared_ptr<NetMonitor> CurrentMonitor();
    // Takes the monitor out; the caller stops it with no lock held.
    std::shared_ptr<NetMonitor> TakeMonitor();
    static void StopPlatformMonitor(const std::shared_ptr<NetMonitor>& monitor);

    const Factory factory_;
    // Serialises starts, stops and checks of the platform monitor.
    std::recursive_mutex control_mutex_;
    // Guards the fields below; never held while calling out.
    std::mutex state_mutex_;
    std::shared_ptr<NetMonitor> monitor_;
    KivoConnectionNetType current_type_ = kKivoNetTypeUnknown;
    std::map<uint32_t, Callback> delegates_;
    std::list<std::string> dns_servers_;
};

}  // namespace CONNECTION
}  // namespace KIVO
