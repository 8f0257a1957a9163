#include "connection/monitor/net_monitor_impl.h"

#include <algorithm>
#include <vector>

#include "base/log/kivo_log.h"
#include "connection/util/kivo_conn_util.h"

namespace KIVO {
namespace CONNECTION {

namespace {
constexpr char kTag[] = "NetMonitorImpl";
constexpr int kModuleNotStarted = 1100001;
}  // namespace

NetMonitorImpl::NetMonitorImpl(Factory factory) : factory_(std::move(factory)) {}

NetMonitorImpl::~NetMonitorImpl() {
    StopPlatformMonitor(TakeMonitor());
}

uint32_t NetMonitorImpl::RegisterMonitorDelegate(const Callback& callback) {
    if (!callback) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "NetMonitorImpl::RegisterMonitorDelegate empty callback");
        return 0;
    }
    std::lock_guard<std::recursive_mutex> control(control_mutex_);
    uint32_t id;
    bool first;
    {
        std::lock_guard<std::mutex> lock(state_mutex_);
        id = KIVO::AV::KivoGetNextSeq();
        syslog_ex(1, kivolog_notice, kTag, __LINE__, "NetMonitorImpl::RegisterMonitorDelegate");
        delegates_[id] = callback;
        first = delegates_.size() == 1;
    }
    if (first)
        StartMonitor();
    return id;
}

void NetMonitorImpl::RemoveMonitorDelegate(uint32_t id) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetMonitorImpl::RemoveMonitorDelegate] %d",
              static_cast<int>(id));
    std::shared_ptr<NetMonitor> stopped;
    {
        std::lock_guard<std::recursive_mutex> control(control_mutex_);
        bool empty;
        {
            std::lock_guard<std::mutex> lock(state_mutex_);
            delegates_.erase(id);
            empty = delegates_.empty();
        }
        if (empty)
            stopped = TakeMonitor();
    }
    // Stopping may wait for the report thread, which may be waiting for the control lock.
    StopPlatformMonitor(stopped);
}

KivoConnectionNetType NetMonitorImpl::GetNetType() {
    std::lock_guard<std::mutex> lock(state_mutex_);
    return current_type_;
}

void NetMonitorImpl::CheckCurrentNetType() {
    std::lock_guard<std::recursive_mutex> control(control_mutex_);
    if (auto monitor = CurrentMonitor())
        monitor->CheckCurrentNetType();
}

int NetMonitorImpl::StartMonitor() {
    std::shared_ptr<NetMonitor> old;
    int result = 0;
    {
        std::lock_guard<std::recursive_mutex> control(control_mutex_);
        old = TakeMonitor();
        std::shared_ptr<NetMonitor> monitor = factory_ ? factory_() : nullptr;
        if (!monitor) {
            syslog_ex(1, kivolog_error, kTag, __LINE__, "%s, init monitor error", "StartMonitor");
            result = kModuleNotStarted;
        } else {
            monitor->SetNetChangedDelegate(
                [this](KivoConnectionNetType type) { OnReciveNetStateChange(type); });
            {
                std::lock_guard<std::mutex> lock(state_mutex_);
                monitor_ = monitor;  // stays in place even when it fails below
            }
            if (monitor->Init() != 0) {
                syslog_ex(1, kivolog_error, kTag, __LINE__, "%s, init monitor error",
                          "StartMonitor");
                result = kModuleNotStarted;
            } else if (monitor->Start() >= 2) {
                syslog_ex(1, kivolog_error, kTag, __LINE__, "%s, start monitor error",
                          "StartMonitor");
                result = kModuleNotStarted;
            }
        }
    }
    StopPlatformMonitor(old);
    return result;
}

void NetMonitorImpl::StopMonitor() {
    std::shared_ptr<NetMonitor> stopped;
    {
        std::lock_guard<std::recursive_mutex> control(control_mutex_);
        stopped = TakeMonitor();
    }
    StopPlatformMonitor(stopped);
}

std::shared_ptr<NetMonitor> NetMonitorImpl::CurrentMonitor() {
    std::lock_guard<std::mutex> lock(state_mutex_);
    return monitor_;
}

std::shared_ptr<NetMonitor> NetMonitorImpl::TakeMonitor() {
    std::lock_guard<std::mutex> lock(state_mutex_);
    return std::move(monitor_);
}

void NetMonitorImpl::StopPlatformMonitor(const std::shared_ptr<NetMonitor>& monitor) {
    if (!monitor)
        return;
    monitor->Stop();
    monitor->Uninit();
}

void NetMonitorImpl::NotifyDelegatesForTest(KivoConnectionNetType type) {
    // The platform's own state is left alone, so its next real report still
    // compares against what it last saw.
    Notify(type);
}

void NetMonitorImpl::OnReciveNetStateChange(KivoConnectionNetType type) {
    bool changed;
    {
        std::lock_guard<std::mutex> lock(state_mutex_);
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[NetMonitorImpl::OnReciveNetStateChange], old net type: %d, new net type: %d",
                  current_type_, type);
        changed = type != current_type_;
        if (changed)
            current_type_ = type;
    }
    if (changed) {
        if (type != kKivoNetTypeNone) {
            std::list<std::string> fresh;
            GetDNSSeverIp(fresh);
            std::lock_guard<std::mutex> lock(state_mutex_);
            dns_servers_ = std::move(fresh);
        }
        Notify(type);
        return;
    }
    if (type == kKivoNetTypeNone)
        return;
    std::list<std::string> fresh;
    GetDNSSeverIp(fresh);
    {
        std::lock_guard<std::mutex> lock(state_mutex_);
        if (!IsDnsServerChanged(fresh))
            return;
        dns_servers_ = std::move(fresh);
    }
    syslog_ex(1, kivolog_warn, kTag, __LINE__,
              "[NetMonitorImpl::OnReciveNetStateChange] dns sever is changed will notify nettype "
              "changed");
    Notify(type);
}

void NetMonitorImpl::GetDNSSeverIp(std::list<std::string>& servers) {
    if (auto monitor = CurrentMonitor())
        monitor->GetDnsSeverInfo(servers);
    for (const std::string& server : servers) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[NetMonitorImpl::GetDNSSeverIp] dns sever ip = %s", server.c_str());
    }
}

bool NetMonitorImpl::IsDnsServerChanged(const std::list<std::string>& fresh) const {
    if (dns_servers_.empty() || fresh.empty())
        return false;
    if (dns_servers_.size() != fresh.size())
        return true;
    for (const std::string& server : fresh) {
        if (std::find(dns_servers_.begin(), dns_servers_.end(), server) == dns_servers_.end())
            return true;
    }
    return false;
}

void NetMonitorImpl::Notify(KivoConnectionNetType type) {
    std::vector<std::pair<uint32_t, Callback>> callbacks;
    {
        std::lock_guard<std::mutex> lock(state_mutex_);
        callbacks.assign(delegates_.begin(), delegates_.end());
    }
    for (const auto& entry : callbacks) {
        {
            // One removed by an earlier delegate of this pass is not called.
            std::lock_guard<std::mutex> lock(state_mutex_);
            if (delegates_.find(entry.first) == delegates_.end())
                continue;
        }
        entry.second(type);
    }
}

}  // namespace CONNECTION
}  // namespace KIVO
