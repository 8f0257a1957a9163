// The lookups of the DNS module: answer from the cache, refresh expired data
// in the background, or wait for a fresh lookup with the cache lock released.
#include <utility>

#include "base/log/kivo_log.h"
#include "connection/dns/dns_clock.h"
#include "connection/dns/dns_impl.h"
#include "connection/pool/kivo_connection_thread_pool.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "DNSImpl";

DNSData Finished(DNSData data) {
    data.end_time = DnsNowMs();
    return data;
}

}  // namespace

bool DNSImpl::AnswerFromCache(const std::string& domain,
                              bool https,
                              uint32_t local_count,
                              uint32_t ns_count,
                              DNSData& result) {
    std::lock_guard<std::recursive_mutex> lock(cache_mutex_);
    auto cache = GetDNSCache(domain, https);
    if (!cache)
        return false;
    cache->GetDNSResult(local_count, ns_count, result);
    return true;
}

void DNSImpl::StartBackgroundLocal(const std::string& domain) {
    if (auto request = GetResolveRequest())
        request->LocalDNSResolve(domain, 0, false, nullptr);
}

void DNSImpl::StartBackgroundKivoNS(const std::string& domain, int wait_ms) {
    if (auto request = GetResolveRequest())
        request->KivoNSResolve(domain, wait_ms, false, nullptr);
}

DNSData DNSImpl::DNSResolve(const std::string& domain, int wait_ms, bool https) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[DNSImpl::DNSResolve] resolve domain %s, timeout %d", domain.c_str(), wait_ms);
    bool special = false;
    {
        std::lock_guard<std::recursive_mutex> lock(cache_mutex_);
        special = IsFlexibleDomain(domain) || IsBackupDomain(domain);
    }
    return special ? DNSResolveInitService(domain, wait_ms, https)
                   : DNSResolveByStrategy(domain, wait_ms);
}

DNSData DNSImpl::DNSResolveByStrategy(const std::string& domain, int wait_ms) {
    if (!kivo_ns_enabled_.load())
        return LocalDNSResolve(domain, wait_ms);
    if (strategy_.load() != kDNSStrategyLocalFirst)
        return DNSResolveDomainKivoNSFirst(domain, wait_ms);
    return DNSResolveDomainLocalFirst(domain, wait_ms);
}

DNSData DNSImpl::LocalDNSResolve(const std::string& domain, int wait_ms) {
    DNSData result;
    result.start_time = DnsNowMs();
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[DNSImpl::LocalDNSResolve] resolve domain %s, timeout %d", domain.c_str(), wait_ms);
    if (domain.empty())
        return Finished(result);
    bool refresh = false;
    {
        std::lock_guard<std::recursive_mutex> lock(cache_mutex_);
        auto cache = GetDNSCache(domain, false);
        if (!cache) {
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[DNSImpl::LocalDNSResolve] cannot find domain %s in cache", domain.c_str());
            return Finished(result);
        }
        cache->GetDNSResult(kAnswerCount, 0, result);
        result.local_from_cache = true;
        if (!result.ips.empty())
            refresh = cache->IsLocalDNSExpired();
    }
    if (!result.ips.empty()) {
        if (refresh)
            StartBackgroundLocal(domain);
        return Finished(result);
    }
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[DNSImpl::LocalDNSResolve] resolve daomain %s, wait time %d", domain.c_str(),
              wait_ms);
    result.local_from_cache = false;
    if (auto request = GetResolveRequest()) {
        if (request->LocalDNSResolve(domain, wait_ms, true, nullptr))
            AnswerFromCache(domain, false, kAnswerCount, 0, result);
        else
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[DNSImpl::LocalDNSResolve] resolve domain %s timeout", domain.c_str());
    }
    return Finished(result);
}

DNSData DNSImpl::KivoNSResolve(const std::string& domain, int wait_ms) {
    DNSData result;
    result.start_time = DnsNowMs();
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[DNSImpl::KivoNSResolve] domain %s, timeout %d",
              domain.c_str(), wait_ms);
    if (domain.empty() || !kivo_ns_enabled_.load())
        return Finished(result);
    bool refresh = false;
    {
        std::lock_guard<std::recursive_mutex> lock(cache_mutex_);
        auto cache = GetDNSCache(domain, false);
        if (!cache) {
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[DNSImpl::KivoNSResolve] cannot find domain %s in cache", domain.c_str());
            return Finished(result);
        }
        cache->GetDNSResult(0, kAnswerCount, result);
        result.ns_from_cache = true;
        if (!result.ips.empty())
            refresh = cache->IsKivoNSExpired();
    }
    if (!result.ips.empty()) {
        if (refresh)
            StartBackgroundKivoNS(domain, wait_ms);
        return Finished(result);
    }
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[DNSImpl::KivoNSResolve] resolve daomain %s, wait time %d", domain.c_str(), wait_ms);
    result.ns_from_cache = false;
    if (auto request = GetResolveRequest()) {
        if (request->KivoNSResolve(domain, wait_ms, true, nullptr))
            AnswerFromCache(domain, false, 0, kAnswerCount, result);
        else
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[DNSImpl::KivoNSResolve] resolve domain %s timeout", domain.c_str());
    }
    return Finished(result);
}

DNSData DNSImpl::DNSResolveDomainLocalFirst(const std::string& domain, int wait_ms) {
    const int64_t start = DnsNowMs();
    DNSData result;
    if (!domain.empty()) {
        bool have_cache = false, refresh = false;
        {
            std::lock_guard<std::recursive_mutex> lock(cache_mutex_);
            if (auto cache = GetDNSCache(domain, false)) {
                have_cache = true;
                cache->GetDNSResult(kAnswerCount, 0, result);
                result.local_from_cache = true;
                if (!result.ips.empty())
                    refresh = cache->IsLocalDNSExpired();
            }
        }
        if (!have_cache) {
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[DNSImpl::DNSResolveDomainLocalFirst] cannot find domain %s in cache",
                      domain.c_str());
        } else if (!result.ips.empty()) {
            if (refresh)
                StartBackgroundLocal(domain);
        } else {
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[DNSImpl::DNSResolveDomainLocalFirst] resolve daomain %s, wait time %d",
                      domain.c_str(), wait_ms);
            result.local_from_cache = false;
            if (!requests_enabled_.load()) {
                syslog_ex(1, kivolog_notice, kTag, __LINE__,
                          "[DNSImpl::DNSResolveDomainLocalFirst] enable false dns moudle");
            } else if (auto request = GetResolveRequest()) {
                request->LocalDNSResolve(domain, kLocalFirstWaitMs, true, nullptr);
                AnswerFromCache(domain, false, kAnswerCount, 0, result);
            }
        }
    }
    if (requests_enabled_.load() && result.ips.empty()) {
        DNSData fallback = KivoNSResolve(domain, wait_ms);
        fallback.start_time = start;
        return fallback;
    }
    result.start_time = start;
    return Finished(result);
}

DNSData DNSImpl::DNSResolveDomainKivoNSFirst(const std::string& domain, int wait_ms) {
    const int64_t start = DnsNowMs();
    DNSData result;
    if (!domain.empty() && kivo_ns_enabled_.load()) {
        bool have_cache = false, refresh = false;
        {
            std::lock_guard<std::recursive_mutex> lock(cache_mutex_);
            if (auto cache = GetDNSCache(domain, false)) {
                have_cache = true;
                cache->GetDNSResult(0, kAnswerCount, result);
                result.ns_from_cache = true;
                if (!result.ips.empty())
                    refresh = cache->IsKivoNSExpired();
            }
        }
        if (!have_cache) {
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[DNSImpl::DNSResolveDomainKivoNSFirst] cannot find domain %s in cache",
                      domain.c_str());
        } else if (!result.ips.empty()) {
            if (refresh)
                StartBackgroundKivoNS(domain, wait_ms);
        } else {
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[DNSImpl::DNSResolveDomainKivoNSFirst] resolve daomain %s, wait time %d",
                      domain.c_str(), wait_ms);
            result.ns_from_cache = false;
            if (!requests_enabled_.load()) {
                syslog_ex(1, kivolog_notice, kTag, __LINE__,
                          "[DNSImpl::DNSResolveDomainKivoNSFirst] enable false dns moudle");
            } else if (auto request = GetResolveRequest()) {
                request->KivoNSResolve(domain, wait_ms, true, nullptr);
                AnswerFromCache(domain, false, 0, kAnswerCount, result);
            }
        }
    }
    if (requests_enabled_.load() && result.ips.empty()) {
        DNSData fallback = LocalDNSResolve(domain, wait_ms);
        fallback.start_time = start;
        return fallback;
    }
    result.start_time = start;
    return Finished(result);
}

DNSData DNSImpl::DNSResolveInitService(const std::string& domain, int wait_ms, bool https) {
    DNSData result;
    result.start_time = DnsNowMs();
    if (domain.empty())
        return Finished(result);
    const bool ns_enabled = kivo_ns_enabled_.load();
    const int strategy = strategy_.load();
    const uint32_t local_places = !ns_enabled ? 5 : (strategy == kDNSStrategyLocalFirst ? 3 : 2);
    bool refresh_local = false, refresh_ns = false;
    auto answer = [&] {
        std::lock_guard<std::recursive_mutex> lock(cache_mutex_);
        auto cache = GetDNSCache(domain, https);
        if (!cache)
            return false;
        uint32_t local_count = local_places;
        cache->AdjustLocalCount(kAnswerCount, local_count);
        cache->GetDNSResult(local_count, kAnswerCount - local_count, result);
        if (!result.ips.empty()) {
            refresh_local = cache->IsLocalDNSExpired();
            refresh_ns = cache->IsKivoNSExpired();
        }
        return true;
    };
    if (!answer())
        return Finished(result);
    if (!result.ips.empty()) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[DNSImpl::DNSResolveInitService] get ip from cache, count %d",
                  static_cast<int>(result.ips.size()));
        result.local_from_cache = true;
        result.ns_from_cache = true;
        if (auto request = GetResolveRequest()) {
            if (refresh_local)
                request->LocalDNSResolve(domain, 0, false, nullptr);
            // The name-service data of these caches comes from the init
            // request; a domain resolve would never reach them.
            if (refresh_ns)
                request->KivoNSInitResolve(wait_ms, ns_enabled, false, nullptr);
        }
        return Finished(result);
    }
    result.local_from_cache = false;
    result.ns_from_cache = false;
    if (!requests_enabled_.load()) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[DNSImpl::DNSResolveInitService] enable false dns moudle");
        return Finished(result);
    }
    if (auto request = GetResolveRequest()) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[DNSImpl::DNSResolveInitService]resolve by strategy init service, domain: %s",
                  domain.c_str());
        request->DNSInitResolveStrategy(domain, ns_enabled, wait_ms, kInitExpectMs, strategy);
        answer();
    }
    return Finished(result);
}

bool DNSImpl::LocalDNSAnsyncResolve(const std::string& domain, const AsyncCallback& callback) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[DNSImpl::LocalDNSAnsyncResolve] resolve domain %s", domain.c_str());
    if (domain.empty())
        return false;
    auto data = std::make_shared<DNSData>();
    data->start_time = DnsNowMs();
    bool refresh = false;
    {
        std::lock_guard<std::recursive_mutex> lock(cache_mutex_);
        auto cache = GetDNSCache(domain, false);
        if (!cache) {
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[DNSImpl::LocalDNSAnsyncResolve] cannot find domain %s in cache",
                      domain.c_str());
            return true;
        }
        cache->GetDNSResult(kAnswerCount, 0, *data);
        data->local_from_cache = true;
        if (!data->ips.empty())
            refresh = cache->IsLocalDNSExpired();
    }
    if (!data->ips.empty()) {
        if (refresh)
            StartBackgroundLocal(domain);
        if (callback) {
            auto pool = KivoConnectionThreadPool::GetInstance();
            // Without a running pool the cached answer is given at once.
            if (!pool || pool->AsyncRun([callback, data] { callback(data); }) == 0)
                callback(data);
        }
        return true;
    }
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[DNSImpl::LocalDNSAnsyncResolve] resolve domain %s", domain.c_str());
    data->local_from_cache = false;
    auto request = GetResolveRequest();
    if (!request)
        return true;
    request->LocalDNSResolve(domain, kAsyncWaitMs, false, [this, callback, domain, data](bool ok) {
        if (!ok) {
            if (callback)
                callback(nullptr);
            return;
        }
        {
            DNSData fresh;
            std::lock_guard<std::recursive_mutex> lock(cache_mutex_);
            if (auto cache = GetDNSCache(domain, false))
                cache->GetDNSResult(kAnswerCount, 0, fresh);
            data->backup_ip = fresh.backup_ip;
            data->backup_domain = fresh.backup_domain;
            data->ips = fresh.ips;
            data->local_from_cache = fresh.local_from_cache;
            data->ns_from_cache = fresh.ns_from_cache;
            data->reached_recently = fresh.reached_recently;
        }
        if (callback)
            callback(data);
    });
    return true;
}

void DNSImpl::PreResolveDomain(const std::string& domain) {
    if (domain.empty())
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(cache_mutex_);
        GetDNSCache(domain, false);
    }
    StartBackgroundLocal(domain);
}

int DNSImpl::DNSFeedback(const std::string& domain, const std::string& ip, bool https, int type) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[DNSImpl::DNSFeedback] domain %s, ip %s, type %d",
              domain.c_str(), ip.c_str(), type);
    if (domain.empty() || ip.empty())
        return 0;
    std::lock_guard<std::recursive_mutex> lock(cache_mutex_);
    if (auto cache = GetDNSCache(domain, https))
        cache->IPFeedback(ip, type);
    return 0;
}

}  // namespace CONNECTION
}  // namespace KIVO
