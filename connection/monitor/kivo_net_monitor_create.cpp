#include "connection/monitor/kivo_net_monitor.h"

#if defined(KIVO_HAVE_PLATFORM_NETMONITOR)
#include "platform/netmonitor/net_monitor_linux.h"
#endif

namespace KIVO {
namespace CONNECTION {

std::shared_ptr<NetMonitor> NetMonitor::Create() {
#if defined(KIVO_HAVE_PLATFORM_NETMONITOR)
    syslog_ex(1, kivolog_notice, "NetMonitorImpl", __LINE__,
              "[NetMonitor::Create] NetMonitorLinux");
    return std::make_shared<KIVO::PLATFORM::NetMonitorLinux>();
#else
    syslog_ex(1, kivolog_error, "NetMonitorImpl", __LINE__,
              "[NetMonitor::Create] no platform monitor in this build");
    return nullptr;
#endif
}

}  // namespace CONNECTION
}  // namespace KIVO
