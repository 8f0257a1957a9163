// The name-service server addresses of three sources, merged in source order.
#include "connection/dns/kivo_ns_services.h"

namespace KIVO {
namespace CONNECTION {

KivoNSAddressManager::KivoNSAddressManager() = default;

void KivoNSAddressManager::SetKivoNSServerAddress(
    const std::vector<NameServerAddressInfo>& addresses, int source) {
    if (source < 0 || source > 2)
        return;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    sources_[source] = addresses;
    merged_.clear();
    for (const auto& list : sources_)
        merged_.insert(merged_.end(), list.begin(), list.end());
}

std::vector<NameServerAddressInfo> KivoNSAddressManager::GetAddresses() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return merged_;
}

}  // namespace CONNECTION
}  // namespace KIVO
