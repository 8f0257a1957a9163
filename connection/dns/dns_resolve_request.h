// The engine that runs the DNS module's lookups: system lookups on the
// default worker pool, name-service domain resolves and the init request on
// I/O pool tasks, the init-strategy race, and the name-service queries.
//
// Created shared (make_shared; jobs hold weak references) by the DNS module,
// which sets the callback right after. Any thread may call. Concurrent
// lookups of one key share one running lookup. Synchronous callers block on
// their own event up to the time-out (-1 waits without limit). No lock of
// this object is held while waiters are woken, completion callbacks run or
// results are handed to the callback interface. A completion callback is
// called once: with the lookup's outcome, or false when StopAllRequest
// drops it. The callback pointer is not owned; SetResolveRequestCallback
// (nullptr) waits for a result hand-over in progress, so its owner may go
// afterwards.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "connection/dns/dns_query_events.h"
#include "connection/dns/dns_resolve_request_callback.h"
#include "connection/dns/kivo_dns_data.h"
#include "connection/dns/kivo_ns_services.h"

class CKIVOEvent;
class CKIVOTaskBase;

namespace KIVO {
namespace CONNECTION {

class BaseImpl;

class DNSResolveRequest : public std::enable_shared_from_this<DNSResolveRequest> {
  public:
    using Completion = std::function<void(bool)>;
    using LocalReportDelegate = std::function<void(const std::shared_ptr<LocalDNSResolveEvent>&)>;
    using NSReportDelegate = std::function<void(const std::shared_ptr<KivoNSRequestEvent>&)>;
    using AddressUpdateDelegate = std::function<
        void(const KivoAppInfo&, int, const std::vector<NameServerAddressInfo>&)>;
    using InitValueDelegate = std::function<void(uint64_t)>;
    using TraceCallback = std::function<void(const std::shared_ptr<KivoNSConfigEvent>&)>;
    using NtpCallback = std::function<void(const std::shared_ptr<KivoNSNtpEvent>&)>;
    using NetAgentCallback =
        std::function<void(const std::shared_ptr<KivoNetAgentAddressInfoEvent>&)>;

    // Time-out of the address-list query an address-update delegate starts.
    static constexpr int kAutoUpdateTimeoutMs = 10000;

    DNSResolveRequest();
    DNSResolveRequest(const DNSResolveRequest&) = delete;
    DNSResolveRequest& operator=(const DNSResolveRequest&) = delete;
    ~DNSResolveRequest();

    // Settings.
    void SetResolveRequestCallback(IDNSResolveRequestCallback* callback);
    void SetKivoAppInfo(const KivoAppInfo& config);
    void SetDNSStrategy(DNSStrategy strategy);
    void SetKivoNSServerAddress(const std::vector<NameServerAddressInfo>& addresses, int source);
    void SetLocalDNSResolveEventDelegate(const LocalReportDelegate& delegate);
    void SetKivoNSInitRequestEventDelegate(const NSReportDelegate& delegate);
    void SetKivoNSResolveRequestEventDelegate(const NSReportDelegate& delegate);
    void SetKivoNSInitValueDelegate(const InitValueDelegate& delegate);
    // A non-empty delegate also starts the address-list query.
    void SetKivoNSServerAddressUpdateDelegate(const AddressUpdateDelegate& delegate);

    // Resolves. Asynchronous: true when started or joined (the callback is
    // kept only for asynchronous calls). Synchronous: true when the lookup
    // completed or was stopped before the time-out. The name-service kinds
    // give false at once when no pool task can be had.
    bool LocalDNSResolve(const std::string& domain,
                         int timeout_ms,
                         bool sync,
                         const Completion& completion);
    bool KivoNSResolve(const std::string& domain,
                       int timeout_ms,
                       bool sync,
                       const Completion& completion);
    bool KivoNSInitResolve(int timeout_ms,
                           bool request_flag,
                           bool sync,
                           const Completion& completion);
    // Races the system lookup of domain against the init request and returns
    // when the race is settled (true) or max_wait_ms has passed (false).
    bool DNSInitResolveStrategy(const std::string& domain,
                                bool request_flag,
                                int max_wait_ms,
                                int expect_ms,
                                DNSStrategy strategy);

    // Queries: true when a query was started or one of the kind is running.
    // Callbacks run on the query's pool task.
    bool GetNetworkTraceConfig(int timeout_ms, const TraceCallback& callback);
    bool GetNtpServerConfig(int timeout_ms, const NtpCallback& callback);
    bool GetNetAgentAddressInfo(int timeout_ms, const NetAgentCallback& callback);
    void AutoUpdateKivoNSAddress(int timeout_ms);

    // Wakes every waiter, drops every lookup and query (requests are deleted
    // on their tasks, tasks given back) and tells the dropped asynchronous
    // resolve callers false.
    void StopAllRequest();

    // For observers (tests): running lookups and queries.
    size_t PendingLocalCount() const;
    size_t LocalWaiterCount(const std::string& domain) const;
    size_t PendingKivoNSCount() const;
    bool InitRunning() const;
    size_t InitWaitCount() const;

  private:
    using Waiter = std::shared_ptr<CKIVOEvent>;

    struct LocalDNSRequestInfo {
        uint64_t id = 0;
        std::vector<Waiter> waiters;
        std::vector<Completion> callbacks;
    };
    struct KivoNSResolveRequestInfo {
        uint64_t id = 0;
        CKIVOTaskBase* task = nullptr;
        KivoNSResolveRequest* request = nullptr;
        std::vector<Waiter> waiters;
        std::vector<Completion> callbacks;
    };
    struct KivoNSInitRequestInfo {
        uint64_t id = 0;
        CKIVOTaskBase* task = nullptr;
        KivoNSInitRequest* request = nullptr;
        std::vector<Waiter> waiters;
        std::vector<Completion> callbacks;
    };
    struct InitResolveWaitInfo {
        uint64_t id = 0;
        int failed = 0;
        std::vector<Waiter> waiters;
    };
    template <class Request, class Callback>
    struct QuerySlot {
        uint64_t id = 0;
        CKIVOTaskBase* task = nullptr;
        Request* request = nullptr;
        std::vector<Callback> callbacks;
    };
    using TraceSlot = QuerySlot<CKivoNSNetworkTraceConfigRequest, TraceCallback>;
    using NtpSlot = QuerySlot<CKivoNSNtpServerConfigRequest, NtpCallback>;
    using NetAgentSlot = QuerySlot<CKivoNSNetAgentAddressRequest, NetAgentCallback>;
    using AddressSlot = QuerySlot<CKivoNSAddressRequest, int>;

    void LocalDNSResolveInner(const std::string& domain, const Completion& completion);
    KivoNSResolveRequest* KivoNSResolveInner(const std::string& domain,
                                             int timeout_ms,
                                             CKIVOTaskBase* task,
                                             const Completion& completion);
    KivoNSInitRequest* KivoNSInitResolveInner(int timeout_ms,
                                              bool request_flag,
                                              CKIVOTaskBase* task,
                                              const Completion& completion);
    void OnLocalResolveComplete(const std::string& domain, uint64_t id, bool ok);
    void OnKivoNSResolveComplete(const std::string& domain, uint64_t id, bool ok);
    void OnKivoNSInitComplete(uint64_t id, bool ok);
    void HandleInitResult(const std::shared_ptr<KivoNSInitResult>& result,
                          const std::shared_ptr<KivoNSRequestEvent>& event,
                          const Completion& completion);

    void OnLocalDNSResolveResultStrategy(const char* sources,
                                         const std::string& domain,
                                         uint64_t start_ms,
                                         int expect_ms,
                                         DNSStrategy strategy,
                                         bool ok);
    void OnKivoNSResolveResultStrategy(const char* sources,
                                       const std::string& domain,
                                       uint64_t start_ms,
                                       int expect_ms,
                                       DNSStrategy strategy,
                                       bool ok);
    void OnStrategySideResult(const char* side,
                              int own_failed_state,
                              bool preferred,
                              const std::string& domain,
                              uint64_t start_ms,
                              int expect_ms,
                              bool ok);
    uint64_t AddInitResolveWaiter(const std::string& domain, const Waiter& waiter);
    bool IsInitResolveWaiting(const std::string& domain) const;
    // Both return true when they ended the wait entry.
    bool OnInitResolvePartFailed(const std::string& domain, int own_state);
    bool FinishInitResolveWait(const std::string& domain, uint64_t id);

    void GetNetworkTraceAsync(int timeout_ms, CKIVOTaskBase* task, uint64_t slot_id);
    CKivoNSNtpServerConfigRequest* GetNtpServerInner(int timeout_ms,
                                                     CKIVOTaskBase* task,
                                                     uint64_t slot_id);
    CKivoNSNetAgentAddressRequest* GetNetAgentAddressInner(int timeout_ms,
                                                           CKIVOTaskBase* task,
                                                           uint64_t slot_id);
    void UpdateKivoNSAddressAsync(int timeout_ms, CKIVOTaskBase* task, uint64_t slot_id);

    CKIVOTaskBase* GetTaskFromPool();
    void ReleaseTaskToPool(CKIVOTaskBase* task);
    void ReleaseRequestObjectInTask(CKIVOTaskBase* task, KivoNSRequest* request);
    bool PostToTask(CKIVOTaskBase* task, const std::function<void()>& job);
    KivoAppInfo Config() const;
    uint64_t NextId() { return next_id_.fetch_add(1) + 1; }

    // Copies of the delegates, taken under their mutex.
    LocalReportDelegate local_report() const;
    NSReportDelegate init_report() const;
    NSReportDelegate resolve_report() const;
    AddressUpdateDelegate address_update() const;
    InitValueDelegate init_value() const;

    mutable std::mutex delegates_mutex_;
    LocalReportDelegate local_report_;
    NSReportDelegate init_report_;
    NSReportDelegate resolve_report_;
    AddressUpdateDelegate address_update_;
    InitValueDelegate init_value_;

    mutable std::recursive_mutex local_mutex_;
    std::map<std::string, LocalDNSRequestInfo> local_requests_;
    mutable std::recursive_mutex ns_mutex_;
    std::map<std::string, KivoNSResolveRequestInfo> ns_requests_;
    std::shared_ptr<KivoNSInitRequestInfo> init_request_;
    mutable std::recursive_mutex wait_mutex_;
    std::map<std::string, InitResolveWaitInfo> init_waits_;

    std::recursive_mutex trace_mutex_;
    std::shared_ptr<TraceSlot> trace_slot_;
    std::recursive_mutex address_mutex_;
    std::shared_ptr<AddressSlot> address_slot_;
    std::recursive_mutex ntp_mutex_;
    std::shared_ptr<NtpSlot> ntp_slot_;
    std::recursive_mutex net_agent_mutex_;
    std::shared_ptr<NetAgentSlot> net_agent_slot_;

    mutable std::mutex config_mutex_;
    KivoAppInfo config_;
    std::atomic<int> strategy_{kDNSStrategyLocalFirst};
    // Held shared while results are handed over, exclusively to replace.
    std::shared_mutex callback_mutex_;
    IDNSResolveRequestCallback* callback_ = nullptr;
    std::shared_ptr<BaseImpl> base_;
    std::shared_ptr<KivoNSAddressManager> address_manager_;
    std::atomic<uint64_t> next_id_{0};
};

}  // namespace CONNECTION
}  // namespace KIVO
