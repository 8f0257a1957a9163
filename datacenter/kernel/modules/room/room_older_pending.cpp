// The pending-result map of the older operations and its router path.
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/modules/room/kivo_halla_conference.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"

namespace KIVO {

void KivoHallaConference::AddPendingRequest(uint32_t seq, const std::string& api) {
    std::lock_guard<std::mutex> lock(m_pendingMutex);
    requests_[seq] = api;
}

bool KivoHallaConference::TakePendingRequest(uint32_t seq, std::string* api) {
    std::lock_guard<std::mutex> lock(m_pendingMutex);
    auto it = requests_.find(seq);
    if (it == requests_.end())
        return false;
    if (api)
        *api = it->second;
    requests_.erase(it);
    return true;
}

bool KivoHallaConference::IsPendingRequest(uint32_t seq) const {
    std::lock_guard<std::mutex> lock(m_pendingMutex);
    return requests_.count(seq) != 0;
}

bool KivoHallaConference::DeliverPending(unsigned seq, const std::function<std::string()>& text) {
    // Taken before delivery, so a seq is answered once even when two threads
    // notify it, and is no longer pending once its caller has the result.
    std::string api;
    if (!TakePendingRequest(seq, &api))
        return false;
    const std::string json = text();
    if (std::shared_ptr<KivoHallaDCRoute> router = KivoHallaDCImpl::Instance().GetRouter())
        router->RouteCallbck(seq, api.c_str(), json.c_str());
    return true;
}

}  // namespace KIVO
