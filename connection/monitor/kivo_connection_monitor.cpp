#include "connection/monitor/kivo_connection_monitor.h"

#include "connection/base/kivo_process_singleton.h"
#include "connection/monitor/net_monitor_impl.h"

namespace KIVO {
namespace CONNECTION {

std::shared_ptr<KivoConnectionMonitor> KivoConnectionMonitor::GetInstance() {
    return KivoProcessSingleton<KivoConnectionMonitor>::Get();
}

KivoConnectionMonitor::KivoConnectionMonitor() : impl_(std::make_shared<NetMonitorImpl>()) {}

KivoConnectionMonitor::~KivoConnectionMonitor() = default;

uint32_t KivoConnectionMonitor::RegisterMonitorDelegate(
    const std::function<void(KivoConnectionNetType)>& callback) {
    return impl_ ? impl_->RegisterMonitorDelegate(callback) : 0;
}

void KivoConnectionMonitor::RemoveMonitorDelegate(uint32_t id) {
    if (impl_)
        impl_->RemoveMonitorDelegate(id);
}

KivoConnectionNetType KivoConnectionMonitor::GetNetType() {
    return impl_ ? impl_->GetNetType() : kKivoNetTypeUnknown;
}

void KivoConnectionMonitor::CheckCurrentNetType() {
    if (impl_)
        impl_->CheckCurrentNetType();
}

void KivoConnectionMonitor::NotifyDelegatesForTest(KivoConnectionNetType type) {
    if (impl_)
        impl_->NotifyDelegatesForTest(type);
}

}  // namespace CONNECTION
}  // namespace KIVO
