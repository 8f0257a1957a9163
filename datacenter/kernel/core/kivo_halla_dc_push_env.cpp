// What the push channel reads from the library singleton (IPushEnvironment).
#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "datacenter/kernel/bridge/kivo_halla_callback_bridge.h"
#include "datacenter/kernel/connection/kivo_halla_connection_center.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/exports/halladc_exports_system.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {
namespace {

std::vector<std::string> ResolveNow(const std::string& host) {
    std::vector<std::string> out;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0)
        return out;
    for (addrinfo* it = found; it; it = it->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        const void* address = nullptr;
        if (it->ai_family == AF_INET)
            address = &reinterpret_cast<sockaddr_in*>(it->ai_addr)->sin_addr;
        else if (it->ai_family == AF_INET6)
            address = &reinterpret_cast<sockaddr_in6*>(it->ai_addr)->sin6_addr;
        if (address && inet_ntop(it->ai_family, address, text, sizeof(text))) {
            std::string entry(text);
            bool seen = false;
            for (const std::string& known : out)
                seen = seen || known == entry;
            if (!seen)
                out.push_back(entry);
        }
    }
    freeaddrinfo(found);
    return out;
}

// The system resolver cannot be cancelled, so a slow lookup finishes on its
// own thread and its result is dropped.
struct PendingLookup {
    std::mutex mutex;
    std::condition_variable done_cv;
    bool done = false;
    std::vector<std::string> addresses;
};

}  // namespace

uint64_t KivoHallaDCImpl::GetUintUserID() {
    return settings_->GetUintUserID();
}
std::string KivoHallaDCImpl::GetDefUserID() {
    return settings_->GetDefUserID();
}
unsigned KivoHallaDCImpl::GetPlatformType() {
    return static_cast<unsigned>(settings_->GetPlatformType());
}
bool KivoHallaDCImpl::IsSorvelSDK() {
    return settings_->IsSorvelSDK();
}
std::string KivoHallaDCImpl::GetDeviceId() {
    return GetDeviceIdText();
}
std::string KivoHallaDCImpl::GetAppInfo(const std::string& key) {
    return settings_->GetAppInfo(key);
}
uint64_t KivoHallaDCImpl::GetAppVersion() {
    return settings_->GetAppVersion();
}
std::string KivoHallaDCImpl::GetAppVersionString() {
    return settings_->GetAppVersionString();
}
unsigned KivoHallaDCImpl::GetDistributionNumber() {
    return static_cast<unsigned>(settings_->GetDistributionNumber());
}
std::string KivoHallaDCImpl::GetPushHost() {
    return settings_->GetPushHost();
}
std::vector<std::string> KivoHallaDCImpl::GetPushHostIPS() {
    return settings_->GetPushHostIPS();
}
std::string KivoHallaDCImpl::GetBaseUrl(const std::string& url) {
    return HallaConnectionCenter::GetBaseUrl(url);
}

std::vector<std::string> KivoHallaDCImpl::LocalDNSResolve(const std::string& host,
                                                          unsigned timeout_ms) {
    if (host.empty())
        return {};
    auto pending = std::make_shared<PendingLookup>();
    std::thread([pending, host] {
        std::vector<std::string> addresses = ResolveNow(host);
        std::lock_guard<std::mutex> lock(pending->mutex);
        pending->addresses = std::move(addresses);
        pending->done = true;
        pending->done_cv.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(pending->mutex);
    pending->done_cv.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                              [&] { return pending->done; });
    return pending->done ? pending->addresses : std::vector<std::string>();
}

void KivoHallaDCImpl::RouteNotify(const std::string& name, const std::string& json) {
    router_->RouteNotify(name.c_str(), json.c_str());
}

std::function<void(const std::string&)> KivoHallaDCImpl::GetPushMessageCallback() {
    KivoHallaCallbackSlot slot = bridge_.GetCallback(kKivoHallaCallbackPushMessage);
    if (!slot.function)
        return nullptr;
    auto fn = reinterpret_cast<kivo_halladc_push_message_func>(slot.function);
    void* context = slot.context;
    return [fn, context](const std::string& list) { fn(list.c_str(), context); };
}

}  // namespace KIVO
