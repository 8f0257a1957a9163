// The Linux platform monitor: reachability from the interfaces (getifaddrs),
// changes from a netlink route socket, DNS servers from resolv.conf.
//
// The network is reachable (2) while some interface other than loopback is
// up and running with a usable address: IPv4 other than 0.0.0.0 and
// 169.254/16, or IPv6 other than link-local; otherwise 0. Init and
// CheckCurrentNetType report on the calling thread. While started, a report
// thread "netmon" (the stand-in for the main run loop) reports after every
// burst of link, address or route changes, and again when resolv.conf
// changes, so the monitor above can see a change of DNS servers. Without a
// netlink socket it falls back to polling every poll interval. Start, Stop,
// Uninit and destruction may be called from any thread, including the report
// thread (which then ends on its own instead of being waited for). Reports
// need the object to be owned by a shared_ptr (as Create makes it).
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "connection/monitor/kivo_net_monitor.h"

namespace KIVO {
namespace PLATFORM {

class NetMonitorLinux : public KIVO::CONNECTION::NetMonitor,
                        public std::enable_shared_from_this<NetMonitorLinux> {
  public:
    explicit NetMonitorLinux(std::string resolv_conf_path = "/etc/resolv.conf",
                             int poll_interval_ms = 2000);
    ~NetMonitorLinux() override;

    int Init() override;
    int Uninit() override;
    unsigned int Start() override;
    unsigned int Stop() override;
    bool GetDnsSeverInfo(std::list<std::string>& servers) override;
    void CheckCurrentNetType() override;

    // The type last computed; 32 before the first check.
    int current_type() const { return current_type_.load(); }

    // The reachability rule above, over this machine's interfaces; -1 when
    // the interfaces cannot be read.
    static int ReadNetType();
    // Valid "nameserver" addresses of a resolv.conf text, in order.
    static std::list<std::string> ParseResolvConf(const std::string& text);

  private:
    struct Control;

    static void Run(std::weak_ptr<NetMonitorLinux> self,
                    std::shared_ptr<Control> control,
                    std::string resolv_conf_path,
                    int64_t resolv_stamp,
                    int poll_interval_ms);
    // Computes the type and reports it; false when the interfaces cannot be read.
    bool Report();
    unsigned int StopLocked();

    const std::string resolv_conf_path_;
    const int poll_interval_ms_;
    std::atomic<int> current_type_;
    std::mutex mutex_;  // guards the thread and its control block
    std::thread thread_;
    // Shared with the report thread, which may outlive this object by a moment.
    std::shared_ptr<Control> control_;
    bool started_ = false;
};

}  // namespace PLATFORM
}  // namespace KIVO
