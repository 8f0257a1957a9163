#include "connection/dns/dns_impl.h"

#include <utility>

#include "base/log/kivo_log.h"
#include "connection/monitor/kivo_connection_monitor.h"

namespace KIVO {
namespace CONNECTION {
namespace {
const char kTag[] = "DNSImpl";
}  // namespace

DNSImpl::DNSImpl() : CKIVOTimer(0, nullptr) {}

DNSImpl::~DNSImpl() {
    KillTimer(kKivoAllTimers);
    if (monitor_ && monitor_id_ != 0)
        monitor_->RemoveMonitorDelegate(monitor_id_);
    // Stopping here rather than at the object's last reference: jobs may
    // keep it alive, and their completions must not reach this module.
    ReleaseRequest(true);
}

// --- lifecycle -------------------------------------------------------------

bool DNSImpl::Init() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[DNSImpl::Init]");
    std::lock_guard<std::mutex> init_lock(init_mutex_);
    if (initialized_)
        return true;
    SetTimer(kRefreshIntervalMs, kRefreshTimerId, 0);
    if (!monitor_)
        monitor_ = KivoConnectionMonitor::GetInstance();
    if (monitor_)
        monitor_id_ = monitor_->RegisterMonitorDelegate(
            [this](KivoConnectionNetType type) { OnNetworkChanged(type); });
    auto request = std::make_shared<DNSResolveRequest>();
    request->SetResolveRequestCallback(this);
    std::shared_ptr<DNSResolveRequest> previous;
    {
        std::lock_guard<std::recursive_mutex> lock(request_mutex_);
        previous = std::move(request_);
        request_ = request;
    }
    if (previous)
        previous->SetResolveRequestCallback(nullptr);
    initialized_ = true;
    return true;
}

bool DNSImpl::UnInit() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[DNSImpl::UnInit]");
    std::lock_guard<std::mutex> init_lock(init_mutex_);
    KillTimer(kKivoAllTimers);
    if (monitor_) {
        monitor_->RemoveMonitorDelegate(monitor_id_);
        monitor_id_ = 0;
        monitor_.reset();
    }
    ReleaseRequest(true);
    Reset();
    initialized_ = false;
    return true;
}

void DNSImpl::ReleaseRequest(bool stop) {
    std::shared_ptr<DNSResolveRequest> request;
    {
        std::lock_guard<std::recursive_mutex> lock(request_mutex_);
        request = std::move(request_);
        request_.reset();
    }
    if (!request)
        return;
    // Outside the request lock: stopping calls the dropped callers back.
    if (stop)
        request->StopAllRequest();
    request->SetResolveRequestCallback(nullptr);
}

void DNSImpl::Reset() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[DNSImpl::Reset]");
    std::lock_guard<std::recursive_mutex> lock(cache_mutex_);
    flexible_http_.reset();
    flexible_https_.reset();
    backup_http_.reset();
    backup_https_.reset();
    domains_.clear();
}

std::shared_ptr<DNSResolveRequest> DNSImpl::GetResolveRequest() {
    std::lock_guard<std::recursive_mutex> lock(request_mutex_);
    return request_;
}

// --- settings --------------------------------------------------------------

void DNSImpl::EnableKivoNS(bool enable) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[DNSImpl::EnableKivoNS] enable: %d",
              enable ? 1 : 0);
    kivo_ns_enabled_.store(enable);
}

void DNSImpl::EnableDNSRequest(bool enable) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[DNSImpl::EnableDNSRequest] enable: %d",
              enable ? 1 : 0);
    requests_enabled_.store(enable);
    if (!enable) {
        if (auto request = GetResolveRequest())
            request->StopAllRequest();
    }
}

void DNSImpl::SetDNSStrategy(int strategy) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[DNSImpl::SetDNSStrategy] strategy: %d",
              strategy);
    strategy_.store(strategy);
    if (auto request = GetResolveRequest())
        request->SetDNSStrategy(strategy);
}

void DNSImpl::SetFlexibleDomain(const std::string& domain) {
    if (domain.empty())
        return;
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[DNSImpl::SetFlexibleDomain] %s", domain.c_str());
    std::lock_guard<std::recursive_mutex> lock(cache_mutex_);
    flexible_http_ = std::make_shared<DNSCache>(domain);
    flexible_https_ = std::make_shared<DNSCache>(domain);
}

void DNSImpl::SetNetAgentDomain(const std::string& domain) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[DNSImpl::SetNetAgentDomain] domain = %s",
              domain.c_str());
}

void DNSImpl::SetBackupInfo(const std::string& domain,
                            const std::string& backup_domain,
                            const std::string& backup_ip) {
    if (domain.empty())
        return;
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[DNSImpl::SetBackupInfo] domain: %s, backupDomain: %s, ip: %s", domain.c_str(),
              backup_domain.c_str(), backup_ip.c_str());
    auto backing = [&] {
        auto cache = std::make_shared<DNSCache>(backup_domain);
        cache->SetBackupInfo(domain, backup_ip);
        return cache;
    };
    std::lock_guard<std::recursive_mutex> lock(cache_mutex_);
    if (IsFlexibleDomain(domain)) {
        flexible_http_->SetBackupInfo(backup_domain, backup_ip);
        if (flexible_https_)
            flexible_https_->SetBackupInfo(backup_domain, backup_ip);
        if (!backup_domain.empty()) {
            backup_http_ = backing();
            backup_https_ = backing();
        }
        return;
    }
    auto& cache = domains_[domain];
    if (!cache)
        cache = std::make_shared<DNSCache>(domain);
    cache->SetBackupInfo(backup_domain, backup_ip);
    if (!backup_domain.empty())
        domains_[backup_domain] = backing();
}

void DNSImpl::SetAppointedIp(const std::string& domain, const std::string& ip) {
    if (domain.empty() || ip.empty())
        return;
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[DNSImpl::SetAppointedIp] domain %s, ip %s",
              domain.c_str(), ip.c_str());
    std::lock_guard<std::recursive_mutex> lock(cache_mutex_);
    if (IsFlexibleDomain(domain)) {
        backup_http_.reset();
        backup_https_.reset();
    }
}

// --- forwarding ------------------------------------------------------------

void DNSImpl::SetAppInfo(const KivoAppInfo& config) {
    if (auto request = GetResolveRequest())
        request->SetKivoAppInfo(config);
}

void DNSImpl::SetKivoNSServerAddress(const std::vector<NameServerAddressInfo>& addresses,
                                     int source) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[DNSImpl::SetKivoNSServerAddress] source: %d, address count: %d", source,
              static_cast<int>(addresses.size()));
    if (auto request = GetResolveRequest())
        request->SetKivoNSServerAddress(addresses, source);
}

void DNSImpl::SetLocalDNSReportDelegate(const DNSResolveRequest::LocalReportDelegate& delegate) {
    if (auto request = GetResolveRequest())
        request->SetLocalDNSResolveEventDelegate(delegate);
}

void DNSImpl::SetKivoNSInitReportDelegate(const DNSResolveRequest::NSReportDelegate& delegate) {
    if (auto request = GetResolveRequest())
        request->SetKivoNSInitRequestEventDelegate(delegate);
}

void DNSImpl::SetKivoNSResolveReportDelegate(const DNSResolveRequest::NSReportDelegate& delegate) {
    if (auto request = GetResolveRequest())
        request->SetKivoNSResolveRequestEventDelegate(delegate);
}

void DNSImpl::SetKivoNSAddressDelegate(const DNSResolveRequest::AddressUpdateDelegate& delegate) {
    if (auto request = GetResolveRequest())
        request->SetKivoNSServerAddressUpdateDelegate(delegate);
}

void DNSImpl::SetKivoNSInitValueDelegate(const DNSResolveRequest::InitValueDelegate& delegate) {
    if (auto request = GetResolveRequest())
        request->SetKivoNSInitValueDelegate(delegate);
}

bool DNSImpl::GetNetworkTraceConfig(int timeout_ms,
                                    const DNSResolveRequest::TraceCallback& callback) {
    auto request = GetResolveRequest();
    return request && request->GetNetworkTraceConfig(timeout_ms, callback);
}

bool DNSImpl::GetNtpServerConfig(int timeout_ms, const DNSResolveRequest::NtpCallback& callback) {
    auto request = GetResolveRequest();
    return request && request->GetNtpServerConfig(timeout_ms, callback);
}

bool DNSImpl::GetNetAgentAddressInfo(int timeout_ms,
                                     const DNSResolveRequest::NetAgentCallback& callback) {
    auto request = GetResolveRequest();
    return request && request->GetNetAgentAddressInfo(timeout_ms, callback);
}

// --- caches ----------------------------------------------------------------

bool DNSImpl::IsFlexibleDomain(const std::string& domain) const {
    return flexible_http_ && flexible_http_->GetDomain() == domain;
}

bool DNSImpl::IsBackupDomain(const std::string& domain) const {
    return backup_http_ && backup_http_->GetDomain() == domain;
}

std::shared_ptr<DNSCache> DNSImpl::FindDNSCache(const std::string& domain, bool https) {
    if (IsFlexibleDomain(domain))
        return https ? flexible_https_ : flexible_http_;
    if (IsBackupDomain(domain))
        return https ? backup_https_ : backup_http_;
    auto it = domains_.find(domain);
    return it == domains_.end() ? nullptr : it->second;
}

std::shared_ptr<DNSCache> DNSImpl::GetDNSCache(const std::string& domain, bool https) {
    if (IsFlexibleDomain(domain) || IsBackupDomain(domain))
        return FindDNSCache(domain, https);
    auto& cache = domains_[domain];
    if (!cache) {
        cache = std::make_shared<DNSCache>(domain);
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[DNSImpl::GetDNSCache] add domain %s first time to cache", domain.c_str());
    }
    return cache;
}

bool DNSImpl::HasCache(const std::string& domain, bool https) {
    std::lock_guard<std::recursive_mutex> lock(cache_mutex_);
    return FindDNSCache(domain, https) != nullptr;
}

std::map<std::string, DNSCacheEntry> DNSImpl::CacheEntries(const std::string& domain, bool https) {
    std::lock_guard<std::recursive_mutex> lock(cache_mutex_);
    auto cache = FindDNSCache(domain, https);
    return cache ? cache->entries() : std::map<std::string, DNSCacheEntry>();
}

// --- results from the resolve request object --------------------------------

void DNSImpl::OnLocalDNSResolveResult(const std::string& domain, const DNSAddressList& addresses) {
    std::lock_guard<std::recursive_mutex> lock(cache_mutex_);
    if (IsFlexibleDomain(domain)) {
        flexible_http_->UpdateLocalDNS(addresses, kLocalTtlMs);
        if (flexible_https_)
            flexible_https_->UpdateLocalDNS(addresses, kLocalTtlMs);
    } else if (IsBackupDomain(domain)) {
        backup_http_->UpdateLocalDNS(addresses, kLocalTtlMs);
        if (backup_https_)
            backup_https_->UpdateLocalDNS(addresses, kLocalTtlMs);
    } else {
        auto it = domains_.find(domain);
        if (it != domains_.end() && it->second)
            it->second->UpdateLocalDNS(addresses, kLocalTtlMs);
    }
}

void DNSImpl::OnKivoNSInitResult(const NSAddressSet& http_set,
                                 const NSAddressSet& https_set,
                                 uint32_t ttl_ms) {
    std::lock_guard<std::recursive_mutex> lock(cache_mutex_);
    auto update = [ttl_ms](const std::shared_ptr<DNSCache>& cache, const NSAddressSet& set) {
        if (cache)
            cache->UpdateKivoNS(set.addresses, set.text, set.number, ttl_ms);
    };
    update(flexible_http_, http_set);
    update(backup_http_, http_set);
    update(flexible_https_, https_set);
    update(backup_https_, https_set);
}

void DNSImpl::OnKivoNSInitServiceResult(const NSAddressSet&,
                                        const NSAddressSet&,
                                        const NSAddressSet&,
                                        uint32_t) {
    std::lock_guard<std::recursive_mutex> lock(cache_mutex_);
}

void DNSImpl::OnKivoNSDomainResolveResult(const std::string& domain,
                                          const NSAddressSet& set,
                                          uint32_t ttl_ms) {
    std::lock_guard<std::recursive_mutex> lock(cache_mutex_);
    auto it = domains_.find(domain);
    if (it != domains_.end() && it->second)
        it->second->UpdateKivoNS(set.addresses, set.text, set.number, ttl_ms);
}

// --- timer and network changes ---------------------------------------------

void DNSImpl::OnTimer(unsigned int id) {
    if (id != kRefreshTimerId)
        return;
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[DNSImpl::OnTimer] fired");
    RefreshExpiredCaches();
}

void DNSImpl::RefreshExpiredCaches() {
    auto request = GetResolveRequest();
    if (!request)
        return;
    struct Due {
        std::string domain;
        bool local;
        bool kivo_ns;
    };
    const bool ns_enabled = kivo_ns_enabled_.load();
    std::string flexible;
    bool flexible_local = false, flexible_ns = false;
    std::vector<Due> due;
    {
        // A copy of what is due; the lookups start without the lock.
        std::lock_guard<std::recursive_mutex> lock(cache_mutex_);
        if (flexible_http_) {
            flexible = flexible_http_->GetDomain();
            flexible_ns = flexible_http_->IsKivoNSExpired();
            flexible_local = flexible_http_->IsLocalDNSExpired();
        }
        for (const auto& entry : domains_) {
            if (!entry.second)
                continue;
            Due item{entry.first, entry.second->IsLocalDNSExpired(),
                     ns_enabled && entry.second->IsKivoNSExpired()};
            if (item.local || item.kivo_ns)
                due.push_back(item);
        }
    }
    if (flexible_ns)
        request->KivoNSInitResolve(kTimerKivoNSWaitMs, ns_enabled, false, nullptr);
    if (flexible_local)
        request->LocalDNSResolve(flexible, 0, false, nullptr);
    for (const auto& item : due) {
        if (item.local)
            request->LocalDNSResolve(item.domain, 0, false, nullptr);
        if (item.kivo_ns)
            request->KivoNSResolve(item.domain, kTimerKivoNSWaitMs, false, nullptr);
    }
}

void DNSImpl::OnNetworkChanged(KivoConnectionNetType type) {
    if (type == kKivoNetTypeNone) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[DNSImpl::Init] not clear the  dns cache when type change none");
        return;
    }
    CleanCache();
}

void DNSImpl::CleanCache() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[DNSImpl::CleanCache]");
    std::lock_guard<std::recursive_mutex> lock(cache_mutex_);
    for (auto* cache : {&flexible_http_, &flexible_https_, &backup_http_, &backup_https_}) {
        if (*cache)
            (*cache)->ClearAddresses();
    }
    for (auto& entry : domains_) {
        if (entry.second)
            entry.second->ClearAddresses();
    }
}

}  // namespace CONNECTION
}  // namespace KIVO
