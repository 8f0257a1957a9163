// The process-wide DNS module: per-domain caches filled by the system
// resolver and the name service, lookups that answer from the cache or wait
// for a fresh lookup, background refreshes, backup info and feedback.
//
// One per process, owned by the KivoConnectionDNS facade (tests may make
// their own). Any thread may call. Synchronous lookups block the caller up
// to the wait time (twice it, or 1000 ms plus it, in the two strategies);
// no lock is held while they wait. The refresh timer binds to the task of
// the thread that calls Init (none from a thread that is no task). Network
// changes arrive on the monitor's report thread. Asynchronous answers arrive
// on a pool thread, or at once on the caller's thread for a cached answer
// when the pool is not running. Nothing here reports an error: a lookup that
// finds nothing answers an empty address list.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/timer/kivo_timer.h"
#include "connection/dns/dns_cache.h"
#include "connection/dns/dns_resolve_request.h"
#include "connection/dns/dns_resolve_request_callback.h"
#include "connection/dns/kivo_dns_data.h"
#include "connection/monitor/kivo_net_type.h"

namespace KIVO {
namespace CONNECTION {

class KivoConnectionMonitor;

class DNSImpl : public CKIVOTimer, public IDNSResolveRequestCallback {
  public:
    using AsyncCallback = std::function<void(const std::shared_ptr<DNSData>&)>;

    static constexpr unsigned int kRefreshTimerId = 0xFFFF0000u;
    static constexpr unsigned int kRefreshIntervalMs = 300000;
    static constexpr uint32_t kLocalTtlMs = 300000;
    static constexpr uint32_t kAnswerCount = 5;
    static constexpr int kTimerKivoNSWaitMs = 2000;
    static constexpr int kLocalFirstWaitMs = 1000;
    static constexpr int kAsyncWaitMs = 2000;
    static constexpr int kInitExpectMs = 500;

    DNSImpl();
    ~DNSImpl() override;

    // Both always true. A second Init without UnInit changes nothing.
    bool Init();
    bool UnInit();
    // Drops every cache.
    void Reset();

    void EnableKivoNS(bool enable);
    // False also stops the running lookups and frees their waiters.
    void EnableDNSRequest(bool enable);
    void SetDNSStrategy(int strategy);
    void SetFlexibleDomain(const std::string& domain);
    void SetNetAgentDomain(const std::string& domain);
    void SetBackupInfo(const std::string& domain,
                       const std::string& backup_domain,
                       const std::string& backup_ip);
    void SetAppointedIp(const std::string& domain, const std::string& ip);

    // Forwarded to the resolve request object; nothing (false) without one.
    void SetAppInfo(const KivoAppInfo& config);
    void SetKivoNSServerAddress(const std::vector<NameServerAddressInfo>& addresses, int source);
    void SetLocalDNSReportDelegate(const DNSResolveRequest::LocalReportDelegate& delegate);
    void SetKivoNSInitReportDelegate(const DNSResolveRequest::NSReportDelegate& delegate);
    void SetKivoNSResolveReportDelegate(const DNSResolveRequest::NSReportDelegate& delegate);
    void SetKivoNSAddressDelegate(const DNSResolveRequest::AddressUpdateDelegate& delegate);
    void SetKivoNSInitValueDelegate(const DNSResolveRequest::InitValueDelegate& delegate);
    bool GetNetworkTraceConfig(int timeout_ms, const DNSResolveRequest::TraceCallback& callback);
    bool GetNtpServerConfig(int timeout_ms, const DNSResolveRequest::NtpCallback& callback);
    bool GetNetAgentAddressInfo(int timeout_ms,
                                const DNSResolveRequest::NetAgentCallback& callback);

    // Lookups.
    DNSData DNSResolve(const std::string& domain, int wait_ms, bool https);
    DNSData LocalDNSResolve(const std::string& domain, int wait_ms);
    DNSData KivoNSResolve(const std::string& domain, int wait_ms);
    // False for an empty domain (never called back); otherwise true. An empty
    // callback is never called; a failed lookup answers null.
    bool LocalDNSAnsyncResolve(const std::string& domain, const AsyncCallback& callback);
    void PreResolveDomain(const std::string& domain);
    // Always 0.
    int DNSFeedback(const std::string& domain, const std::string& ip, bool https, int type);

    void OnTimer(unsigned int id) override;
    // The monitor's delegate: every type but 0 empties the address tables.
    void OnNetworkChanged(KivoConnectionNetType type);

    // IDNSResolveRequestCallback.
    void OnLocalDNSResolveResult(const std::string& domain,
                                 const DNSAddressList& addresses) override;
    void OnKivoNSInitResult(const NSAddressSet& http_set,
                            const NSAddressSet& https_set,
                            uint32_t ttl_ms) override;
    void OnKivoNSInitServiceResult(const NSAddressSet& first,
                                   const NSAddressSet& second,
                                   const NSAddressSet& third,
                                   uint32_t ttl_ms) override;
    void OnKivoNSDomainResolveResult(const std::string& domain,
                                     const NSAddressSet& set,
                                     uint32_t ttl_ms) override;

    // For observers (tests): the resolve request object, and a copy of a
    // cache's table (empty when there is no cache; none is created).
    std::shared_ptr<DNSResolveRequest> GetResolveRequest();
    bool HasCache(const std::string& domain, bool https);
    std::map<std::string, DNSCacheEntry> CacheEntries(const std::string& domain, bool https);

  private:
    // All with the cache lock held.
    std::shared_ptr<DNSCache> GetDNSCache(const std::string& domain, bool https);
    std::shared_ptr<DNSCache> FindDNSCache(const std::string& domain, bool https);
    bool IsFlexibleDomain(const std::string& domain) const;
    bool IsBackupDomain(const std::string& domain) const;

    DNSData DNSResolveByStrategy(const std::string& domain, int wait_ms);
    DNSData DNSResolveDomainLocalFirst(const std::string& domain, int wait_ms);
    DNSData DNSResolveDomainKivoNSFirst(const std::string& domain, int wait_ms);
    DNSData DNSResolveInitService(const std::string& domain, int wait_ms, bool https);
    // Answer from the cache: GetDNSResult into result; false without a cache.
    bool AnswerFromCache(const std::string& domain,
                         bool https,
                         uint32_t local_count,
                         uint32_t ns_count,
                         DNSData& result);
    void StartBackgroundLocal(const std::string& domain);
    void StartBackgroundKivoNS(const std::string& domain, int wait_ms);
    void RefreshExpiredCaches();
    void CleanCache();
    void ReleaseRequest(bool stop);

    std::recursive_mutex cache_mutex_;
    std::shared_ptr<DNSCache> flexible_http_;
    std::shared_ptr<DNSCache> flexible_https_;
    std::shared_ptr<DNSCache> backup_http_;
    std::shared_ptr<DNSCache> backup_https_;
    std::map<std::string, std::shared_ptr<DNSCache>> domains_;

    std::recursive_mutex request_mutex_;
    std::shared_ptr<DNSResolveRequest> request_;

    std::atomic<bool> kivo_ns_enabled_{false};
    std::atomic<bool> requests_enabled_{true};
    std::atomic<int> strategy_{kDNSStrategyLocalFirst};

    std::mutex init_mutex_;
    bool initialized_ = false;
    std::shared_ptr<KivoConnectionMonitor> monitor_;
    uint32_t monitor_id_ = 0;
};

}  // namespace CONNECTION
}  // namespace KIVO
