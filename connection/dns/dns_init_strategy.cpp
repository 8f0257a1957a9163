// The init-strategy race of DNSResolveRequest: the system lookup of the
// flexible domain against the name-service init request.
#include <utility>

#include "base/log/kivo_log.h"
#include "base/task/kivo_task.h"
#include "base/thread/kivo_event_object.h"
#include "base/thread/kivo_time.h"
#include "connection/base/kivo_conn_base.h"
#include "connection/dns/dns_resolve_request.h"
#include "connection/runner/kivo_conn_queue_runner.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "DNSImpl";
constexpr int kLocalFailed = 1;
constexpr int kKivoNSFailed = 2;

}  // namespace

bool DNSResolveRequest::DNSInitResolveStrategy(const std::string& domain,
                                               bool request_flag,
                                               int max_wait_ms,
                                               int expect_ms,
                                               DNSStrategy strategy) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[DNSResolveRequest::DNSInitResolveStrategy] domain = %s  waitMaxTimerOut = %d "
              "expectMaxTime = %d, strategy = %d",
              domain.c_str(), max_wait_ms, expect_ms, strategy);
    auto waiter = std::make_shared<CKIVOEvent>(1, 0);  // manual reset
    AddInitResolveWaiter(domain, waiter);
    const uint64_t start = kivo_gettickcount_millisecond();
    std::weak_ptr<DNSResolveRequest> weak = weak_from_this();
    LocalDNSResolve(domain, max_wait_ms, false,
                    [weak, domain, start, expect_ms, strategy](bool ok) {
                        if (auto self = weak.lock())
                            self->OnLocalDNSResolveResultStrategy("InitResolve", domain, start,
                                                                  expect_ms, strategy, ok);
                    });
    KivoNSInitResolve(max_wait_ms, request_flag, false,
                      [weak, domain, start, expect_ms, strategy](bool ok) {
                          if (auto self = weak.lock())
                              self->OnKivoNSResolveResultStrategy("InitResolve", domain, start,
                                                                  expect_ms, strategy, ok);
                      });
    const bool woken = waiter->Wait(max_wait_ms) == 0;
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[DNSResolveRequest::DNSInitResolveStrategy] wait = %llu domain = %s",
              static_cast<unsigned long long>(kivo_gettickcount_millisecond() - start),
              domain.c_str());
    if (!woken)
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[DNSResolveRequest::DNSInitResolveStrategy] domain %s is not finish in time",
                  domain.c_str());
    return woken;
}

void DNSResolveRequest::OnLocalDNSResolveResultStrategy(const char* sources,
                                                        const std::string& domain,
                                                        uint64_t start_ms,
                                                        int expect_ms,
                                                        DNSStrategy strategy,
                                                        bool ok) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[DNSResolveRequest::OnLocalDNSResolveResultStrategy] bResolveSuc = %d sources = %s "
              "domain = %s",
              ok ? 1 : 0, sources, domain.c_str());
    OnStrategySideResult("OnLocalDNSResolveResultStrategy", kLocalFailed,
                         strategy == kDNSStrategyLocalFirst, domain, start_ms, expect_ms, ok);
}

void DNSResolveRequest::OnKivoNSResolveResultStrategy(const char* sources,
                                                      const std::string& domain,
                                                      uint64_t start_ms,
                                                      int expect_ms,
                                                      DNSStrategy strategy,
                                                      bool ok) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[DNSResolveRequest::OnKivoNSResolveResultStrategy] bResolveSuc = %d sources = %s "
              "domain = %s",
              ok ? 1 : 0, sources, domain.c_str());
    OnStrategySideResult("OnKivoNSResolveResultStrategy", kKivoNSFailed,
                         strategy == kDNSStrategyKivoNSFirst, domain, start_ms, expect_ms, ok);
}

void DNSResolveRequest::OnStrategySideResult(const char* side,
                                             int own_failed_state,
                                             bool preferred,
                                             const std::string& domain,
                                             uint64_t start_ms,
                                             int expect_ms,
                                             bool ok) {
    uint64_t id = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(wait_mutex_);
        auto it = init_waits_.find(domain);
        if (it != init_waits_.end())
            id = it->second.id;
    }
    if (id == 0) {
        if (own_failed_state == kKivoNSFailed)
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[DNSResolveRequest::OnKivoNSResolveResultStrategy] maybe local dns ok!");
        else
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[DNSResolveRequest::OnLocalDNSResolveResultStrategy] maybe kivo ns ok!");
        return;
    }
    if (!ok) {
        OnInitResolvePartFailed(domain, own_failed_state);
        return;
    }
    if (preferred) {
        FinishInitResolveWait(domain, id);
        return;
    }
    // The side that is not preferred settles only after the expected time,
    // giving the preferred side its chance. The wait is a delayed job on
    // this thread's task, never a sleep that holds a pool thread.
    const uint64_t now = kivo_gettickcount_millisecond();
    const uint64_t expect = expect_ms > 0 ? static_cast<uint64_t>(expect_ms) : 0;
    CKIVOTaskBase* task = CKIVOTaskBase::GetCurrentTask();
    if (now < start_ms || now - start_ms >= expect || !task || !base_) {
        FinishInitResolveWait(domain, id);
        return;
    }
    const int64_t delay = static_cast<int64_t>(expect - (now - start_ms));
    std::weak_ptr<DNSResolveRequest> weak = weak_from_this();
    std::string side_name = side;
    auto job = [weak, domain, id, now, side_name] {
        auto self = weak.lock();
        if (!self)
            return;
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[DNSResolveRequest::%s] wait = %llu domain = %s", side_name.c_str(),
                  static_cast<unsigned long long>(kivo_gettickcount_millisecond() - now),
                  domain.c_str());
        self->FinishInitResolveWait(domain, id);
    };
    if (KIVO::BASE::CKivoQueueRunner::AsyncRun(base_->GetQueueRunner(), job, task, delay) == 0)
        FinishInitResolveWait(domain, id);
}

uint64_t DNSResolveRequest::AddInitResolveWaiter(const std::string& domain, const Waiter& waiter) {
    std::lock_guard<std::recursive_mutex> lock(wait_mutex_);
    auto it = init_waits_.find(domain);
    if (it == init_waits_.end()) {
        it = init_waits_.emplace(domain, InitResolveWaitInfo()).first;
        it->second.id = NextId();
    }
    it->second.waiters.push_back(waiter);
    return it->second.id;
}

bool DNSResolveRequest::IsInitResolveWaiting(const std::string& domain) const {
    std::lock_guard<std::recursive_mutex> lock(wait_mutex_);
    return init_waits_.count(domain) != 0;
}

bool DNSResolveRequest::OnInitResolvePartFailed(const std::string& domain, int own_state) {
    std::vector<Waiter> waiters;
    {
        std::lock_guard<std::recursive_mutex> lock(wait_mutex_);
        auto it = init_waits_.find(domain);
        if (it == init_waits_.end())
            return false;
        if (it->second.failed == 0 || it->second.failed == own_state) {
            it->second.failed = own_state;
            return false;
        }
        waiters = std::move(it->second.waiters);
        init_waits_.erase(it);
    }
    for (const auto& waiter : waiters)
        waiter->Signal();
    return true;
}

bool DNSResolveRequest::FinishInitResolveWait(const std::string& domain, uint64_t id) {
    std::vector<Waiter> waiters;
    {
        std::lock_guard<std::recursive_mutex> lock(wait_mutex_);
        auto it = init_waits_.find(domain);
        if (it == init_waits_.end() || it->second.id != id)
            return false;
        waiters = std::move(it->second.waiters);
        init_waits_.erase(it);
    }
    for (const auto& waiter : waiters)
        waiter->Signal();
    return true;
}

}  // namespace CONNECTION
}  // namespace KIVO
