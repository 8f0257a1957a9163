/*
 * Starts, joins, completes and stops DNS lookups. A resolve call searches for its key under a
 * mutex: the first caller starts the work, and later ones only add a waiter or callback to the
 * same entry. The work runs on pool threads, hands its result to callback_, then to the report
 * delegates, and last calls a completion handler that removes the entry and tells those who
 * joined. Whoever takes an entry out first, the completion handler or StopAllRequest, alone must
 * wake its waiters and give back its request and task. Delegates and app info are copied out under
 * their own mutexes before use, while callback_ is called under a shared lock.
 */
#include "connection/dns/dns_resolve_request.h"

#include <utility>

#include "base/log/kivo_log.h"
#include "base/task/kivo_task.h"
#include "base/thread/kivo_event_object.h"
#include "connection/base/kivo_conn_base.h"
#include "connection/pool/kivo_connection_thread_pool.h"
#include "connection/runner/kivo_conn_queue_runner.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "DNSImpl";
constexpr int kPoolTaskIO = 2;
constexpr int kNormalPriority = 2;

// Shared ownership lets a caller leave on time-out while the lookup entry still holds the event
// and signals it later. A signal that comes before the wait is not lost: the event stays signalled
// until one wait consumes it.
std::shared_ptr<CKIVOEvent> MakeSyncWaiter() {
    return std::make_shared<CKIVOEvent>(0, 0);  // auto-reset, unsignalled
}

// True only says that the event was signalled. It does not tell whether the lookup found anything,
// because failed and stopped lookups signal their waiters too.
bool WaitSignalled(const std::shared_ptr<CKIVOEvent>& waiter, int timeout_ms) {
    return waiter->Wait(timeout_ms) == 0;
}

template <class Waiters>
void SignalAll(const Waiters& waiters) {
    for (const auto& waiter : waiters)
        waiter->Signal();
}

// Call it without holding a table mutex: a callback may start another lookup or block for a long
// time.
template <class Callbacks>
void CallAll(const Callbacks& callbacks, bool ok) {
    for (const auto& callback : callbacks) {
        if (callback)
            callback(ok);
    }
}

}  // namespace

// Lookups take weak_from_this(), which stays empty unless a shared_ptr owns the object. Without
// such an owner the jobs would return at once and their callers would get no completion.
DNSResolveRequest::DNSResolveRequest()
    : base_(BaseImpl::GetInstance()), address_manager_(std::make_shared<KivoNSAddressManager>()) {}

// Weak references have already expired here, so jobs still queued return without touching the
// object. StopAllRequest then answers whoever is still joined, which means that dropped callbacks
// can run with false on the destroying thread. That may be a worker thread, since a running system
// lookup can hold the last reference.
DNSResolveRequest::~DNSResolveRequest() {
    address_manager_.reset();
    StopAllRequest();
}

// --- settings --------------------------------------------------------------

void DNSResolveRequest::SetResolveRequestCallback(IDNSResolveRequestCallback* callback) {
    // The exclusive lock waits for every result hand-over that holds callback_mutex_ shared. For
    // that reason an IDNSResolveRequestCallback method must not call this setter on its own
    // thread: it would wait for itself.
    std::unique_lock<std::shared_mutex> lock(callback_mutex_);
    callback_ = callback;
}

// Requests read Config() when they are created, so a change reaches the requests started
// afterwards and not those already running.
void DNSResolveRequest::SetKivoAppInfo(const KivoAppInfo& config) {
    std::lock_guard<std::mutex> lock(config_mutex_);
    config_ = config;
}

KivoAppInfo DNSResolveRequest::Config() const {
    std::lock_guard<std::mutex> lock(config_mutex_);
    return config_;
}

void DNSResolveRequest::SetDNSStrategy(DNSStrategy strategy) {
    strategy_.store(strategy);
}

void DNSResolveRequest::SetKivoNSServerAddress(const std::vector<NameServerAddressInfo>& addresses,
                                               int source) {
    if (address_manager_)
        address_manager_->SetKivoNSServerAddress(addresses, source);
}

void DNSResolveRequest::SetLocalDNSResolveEventDelegate(const LocalReportDelegate& delegate) {
    std::lock_guard<std::mutex> lock(delegates_mutex_);
    local_report_ = delegate;
}

void DNSResolveRequest::SetKivoNSInitRequestEventDelegate(const NSReportDelegate& delegate) {
    std::lock_guard<std::mutex> lock(delegates_mutex_);
    init_report_ = delegate;
}

void DNSResolveRequest::SetKivoNSResolveRequestEventDelegate(const NSReportDelegate& delegate) {
    std::lock_guard<std::mutex> lock(delegates_mutex_);
    resolve_report_ = delegate;
}

void DNSResolveRequest::SetKivoNSInitValueDelegate(const InitValueDelegate& delegate) {
    std::lock_guard<std::mutex> lock(delegates_mutex_);
    init_value_ = delegate;
}

// An empty delegate only clears the old one. The inner scope ends the lock before the query
// starts, because delegates_mutex_ is not recursive and address_update() takes it again when a
// result is delivered.
void DNSResolveRequest::SetKivoNSServerAddressUpdateDelegate(
    const AddressUpdateDelegate& delegate) {
    {
        std::lock_guard<std::mutex> lock(delegates_mutex_);
        address_update_ = delegate;
    }
    if (delegate)
        AutoUpdateKivoNSAddress(kAutoUpdateTimeoutMs);
}

// This and the next four getters return copies, so a delegate runs without delegates_mutex_ and
// may itself call a setter. The price is that a delegate just replaced can still be called once
// through a copy taken earlier.
DNSResolveRequest::LocalReportDelegate DNSResolveRequest::local_report() const {
    std::lock_guard<std::mutex> lock(delegates_mutex_);
    return local_report_;
}

DNSResolveRequest::NSReportDelegate DNSResolveRequest::init_report() const {
    std::lock_guard<std::mutex> lock(delegates_mutex_);
    return init_report_;
}

DNSResolveRequest::NSReportDelegate DNSResolveRequest::resolve_report() const {
    std::lock_guard<std::mutex> lock(delegates_mutex_);
    return resolve_report_;
}

DNSResolveRequest::AddressUpdateDelegate DNSResolveRequest::address_update() const {
    std::lock_guard<std::mutex> lock(delegates_mutex_);
    return address_update_;
}

DNSResolveRequest::InitValueDelegate DNSResolveRequest::init_value() const {
    std::lock_guard<std::mutex> lock(delegates_mutex_);
    return init_value_;
}

// --- pool and task helpers -------------------------------------------------

CKIVOTaskBase* DNSResolveRequest::GetTaskFromPool() {
    auto pool = KivoConnectionThreadPool::GetInstance();
    return pool ? pool->GetTaskBase(kPoolTaskIO) : nullptr;
}

void DNSResolveRequest::ReleaseTaskToPool(CKIVOTaskBase* task) {
    if (!task)
        return;
    if (auto pool = KivoConnectionThreadPool::GetInstance())
        pool->DetachTaskBase(task);
}

// False means that the job was not queued and will not run, so the caller still owns whatever the
// job was to use. Every job gets the same priority, so that a deletion posted later is not
// favoured over the work posted before it.
bool DNSResolveRequest::PostToTask(CKIVOTaskBase* task, const std::function<void()>& job) {
    if (!task || !base_)
        return false;
    return KIVO::BASE::CKivoQueueRunner::AsyncRun(base_->GetQueueRunner(), job, task,
                                                  kNormalPriority) != 0;
}

// Deletion is posted rather than done directly because a completion handler is reached from inside
// the request's own result callback, where the request is still in use. The delete goes through
// the KivoNSRequest base, which therefore needs a virtual destructor.
void DNSResolveRequest::ReleaseRequestObjectInTask(CKIVOTaskBase* task, KivoNSRequest* request) {
    if (!task || !request)
        return;
    // Queued before the task goes back to the pool, so no later user of the
    // task can run ahead of the deletion.
    if (PostToTask(task, [request] { delete request; }))
        return;
    if (!task->IsStarted()) {
        delete request;  // the task no longer runs: nothing can still use it
        return;
    }
    // A running task with a full queue may still be using it: leaking is safer.
    syslog_ex(1, kivolog_error, kTag, __LINE__,
              "[DNSResolveRequest::ReleaseRequestObjectInTask] cannot post the release to %s",
              task->GetName() ? task->GetName() : "");
}

// --- system lookups --------------------------------------------------------

bool DNSResolveRequest::LocalDNSResolve(const std::string& domain,
                                        int timeout_ms,
                                        bool sync,
                                        const Completion& completion) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[DNSResolveRequest::LocalDNSResolve] resolve domain %s, timeout %d sync %d",
              domain.c_str(), timeout_ms, sync ? 1 : 0);
    std::unique_lock<std::recursive_mutex> lock(local_mutex_);
    auto it = local_requests_.find(domain);
    const bool start = it == local_requests_.end();
    if (start) {
        it = local_requests_.emplace(domain, LocalDNSRequestInfo()).first;
        it->second.id = NextId();
    }
    // Copied while the lock is held: after the unlock another thread may erase the entry, and the
    // iterator must not be used again.
    const uint64_t id = it->second.id;
    if (!sync) {
        if (completion)
            it->second.callbacks.push_back(completion);
        if (!start)
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[DNSResolveRequest::LocalDNSResolve] async resolve domain %s already have a "
                      "request",
                      domain.c_str());
        // LocalDNSResolveInner can complete inline when the pool refuses the job. Unlocking first
        // keeps the callbacks from running under local_mutex_.
        lock.unlock();
        if (start)
            LocalDNSResolveInner(
                domain, [this, domain, id](bool ok) { OnLocalResolveComplete(domain, id, ok); });
        return true;
    }
    auto waiter = MakeSyncWaiter();
    // The waiter joins before the lookup starts, so even an inline completion finds it and the
    // wait below returns at once.
    it->second.waiters.push_back(waiter);
    lock.unlock();
    if (start)
        LocalDNSResolveInner(
            domain, [this, domain, id](bool ok) { OnLocalResolveComplete(domain, id, ok); });
    if (WaitSignalled(waiter, timeout_ms))
        return true;
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[DNSResolveRequest::LocalDNSResolve] domain %s is not finish in time",
              domain.c_str());
    return false;
}

// The queued job holds a weak reference and does not keep the object alive. Once it runs, the
// strong reference in the result callback does, which keeps the raw this inside completion valid
// until the result is delivered.
void DNSResolveRequest::LocalDNSResolveInner(const std::string& domain,
                                             const Completion& completion) {
    std::weak_ptr<DNSResolveRequest> weak = weak_from_this();
    auto job = [weak, domain, completion] {
        std::shared_ptr<DNSResolveRequest> self = weak.lock();
        if (!self)
            return;
        ResolveLocalDNSAndNotify(domain, [self, domain, completion](
                                             const DNSAddressList& addresses,
                                             const std::shared_ptr<LocalDNSResolveEvent>& event) {
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[DNSResolveRequest::LocalDNSResolveInner] resolve %s result ip count: %d",
                      domain.c_str(), static_cast<int>(addresses.size()));
            {
                std::shared_lock<std::shared_mutex> lock(self->callback_mutex_);
                if (self->callback_)
                    self->callback_->OnLocalDNSResolveResult(domain, addresses);
            }
            if (event) {
                if (auto delegate = self->local_report())
                    delegate(event);
            }
            // Success means at least one address, whether or not a callback is set. Completion
            // comes last, so a woken synchronous caller can rely on the result having been handed
            // over already.
            completion(!addresses.empty());
        });
    };
    auto pool = KivoConnectionThreadPool::GetInstance();
    // Without a running pool the lookup can never run: fail now rather than
    // leave callers joined to it until StopAllRequest.
    if (!pool || pool->AsyncRun(job) == 0)
        completion(false);
}

// The id tells a late result from a newer lookup of the same domain. If lookup 5 is stopped and
// lookup 6 takes its place, the completion of 5 finds id 6 and leaves that entry alone.
void DNSResolveRequest::OnLocalResolveComplete(const std::string& domain, uint64_t id, bool ok) {
    LocalDNSRequestInfo info;
    {
        std::lock_guard<std::recursive_mutex> lock(local_mutex_);
        auto it = local_requests_.find(domain);
        if (it == local_requests_.end() || it->second.id != id)
            return;
        info = std::move(it->second);
        // Erased before anyone is woken, so a caller that asks again from its callback starts a
        // fresh lookup instead of joining a finished one.
        local_requests_.erase(it);
    }
    SignalAll(info.waiters);
    CallAll(info.callbacks, ok);
}

// --- name-service domain resolves -----------------------------------------

bool DNSResolveRequest::KivoNSResolve(const std::string& domain,
                                      int timeout_ms,
                                      bool sync,
                                      const Completion& completion) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[DNSResolveRequest::KivoNSResolve] resolve domain %s, timeout %d, sync %d",
              domain.c_str(), timeout_ms, sync ? 1 : 0);
    std::unique_lock<std::recursive_mutex> lock(ns_mutex_);
    auto it = ns_requests_.find(domain);
    if (it == ns_requests_.end()) {
        CKIVOTaskBase* task = GetTaskFromPool();
        if (!task) {
            syslog_ex(1, kivolog_error, kTag, __LINE__,
                      "[DNSResolveRequest::KivoNSResolve] get task from pool fail");
            return false;
        }
        KivoNSResolveRequestInfo info;
        info.id = NextId();
        info.task = task;
        const uint64_t id = info.id;
        // The job is posted while ns_mutex_ is held. A result that arrives very early has to wait
        // for that mutex in OnKivoNSResolveComplete, and so cannot miss the entry inserted below.
        info.request = KivoNSResolveInner(domain, timeout_ms, task, [this, domain, id](bool ok) {
            OnKivoNSResolveComplete(domain, id, ok);
        });
        if (!info.request) {
            // KivoNSResolveInner has already deleted its request on failure, so only the task is
            // left to give back.
            ReleaseTaskToPool(task);
            return false;
        }
        it = ns_requests_.emplace(domain, std::move(info)).first;
    } else if (!sync) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[DNSResolveRequest::KivoNSResolve] async resolve domain %s already have a "
                  "request",
                  domain.c_str());
    }
    if (!sync) {
        if (completion)
            it->second.callbacks.push_back(completion);
        return true;
    }
    auto waiter = MakeSyncWaiter();
    it->second.waiters.push_back(waiter);
    // The completion handler needs ns_mutex_ to take the entry out. Waiting with the lock held
    // would keep it from waking this caller.
    lock.unlock();
    if (WaitSignalled(waiter, timeout_ms))
        return true;
    syslog_ex(1, kivolog_warn, kTag, __LINE__,
              "[DNSResolveRequest::KivoNSResolve] domain %s is not finish in time", domain.c_str());
    return false;
}

// Returns a request that the table entry will own, or null when the job could not be queued. The
// job uses the raw pointer: the deletion is posted to the same task behind it, so the request must
// still exist when the job runs.
KivoNSResolveRequest* DNSResolveRequest::KivoNSResolveInner(const std::string& domain,
                                                            int timeout_ms,
                                                            CKIVOTaskBase* task,
                                                            const Completion& completion) {
    auto* request = new KivoNSResolveRequest(address_manager_, Config());
    std::weak_ptr<DNSResolveRequest> weak = weak_from_this();
    auto job = [weak, request, domain, timeout_ms, completion] {
        if (weak.expired())
            return;
        request->ResolveDomain(
            domain, timeout_ms,
            [weak, domain, completion](const std::shared_ptr<KivoNSDomainResolveResult>& result,
                                       const std::shared_ptr<KivoNSRequestEvent>& event) {
                std::shared_ptr<DNSResolveRequest> self = weak.lock();
                if (!self)
                    return;
                bool ok = false;
                {
                    std::shared_lock<std::shared_mutex> lock(self->callback_mutex_);
                    if (self->callback_ && result) {
                        // Without a callback the outcome stays false even if addresses came back,
                        // because nobody received them. The system lookup judges by the addresses
                        // alone.
                        ok = !result->set.addresses.empty();
                        self->callback_->OnKivoNSDomainResolveResult(domain, result->set,
                                                                     result->ttl_ms);
                    }
                }
                if (event) {
                    if (auto delegate = self->resolve_report())
                        delegate(event);
                }
                completion(ok);
            });
    };
    if (!PostToTask(task, job)) {
        delete request;
        return nullptr;
    }
    return request;
}

// Moving the entry out under the lock makes this thread the sole owner of request and task. If
// StopAllRequest was first, the entry is gone and nothing is released twice.
void DNSResolveRequest::OnKivoNSResolveComplete(const std::string& domain, uint64_t id, bool ok) {
    KivoNSResolveRequestInfo info;
    {
        std::lock_guard<std::recursive_mutex> lock(ns_mutex_);
        auto it = ns_requests_.find(domain);
        if (it == ns_requests_.end() || it->second.id != id)
            return;
        info = std::move(it->second);
        ns_requests_.erase(it);
    }
    SignalAll(info.waiters);
    CallAll(info.callbacks, ok);
    // The deletion must be queued while this lookup still holds the task; giving the task back
    // first could let another user's job get ahead of it.
    ReleaseRequestObjectInTask(info.task, info.request);
    ReleaseTaskToPool(info.task);
}

// --- name-service init request ---------------------------------------------

bool DNSResolveRequest::KivoNSInitResolve(int timeout_ms,
                                          bool request_flag,
                                          bool sync,
                                          const Completion& completion) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[DNSResolveRequest::KivoNSInitResolve] timeout %d sync %d", timeout_ms,
              sync ? 1 : 0);
    std::unique_lock<std::recursive_mutex> lock(ns_mutex_);
    if (!init_request_) {
        CKIVOTaskBase* task = GetTaskFromPool();
        if (!task) {
            // No slot stays behind for later callers to join.
            syslog_ex(1, kivolog_error, kTag, __LINE__,
                      "[DNSResolveRequest::KivoNSInitResolve] get task from pool fail");
            return false;
        }
        auto info = std::make_shared<KivoNSInitRequestInfo>();
        info->id = NextId();
        info->task = task;
        const uint64_t id = info->id;
        info->request = KivoNSInitResolveInner(
            timeout_ms, request_flag, task, [this, id](bool ok) { OnKivoNSInitComplete(id, ok); });
        if (!info->request) {
            ReleaseTaskToPool(task);
            return false;
        }
        // Set under the same lock as the post, so an early OnKivoNSInitComplete waits and then
        // finds the matching id.
        init_request_ = info;
    } else if (!sync) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[DNSResolveRequest::KivoNSInitResolve] async resolve already have a request");
    }
    if (!sync) {
        if (completion)
            init_request_->callbacks.push_back(completion);
        return true;
    }
    auto waiter = MakeSyncWaiter();
    init_request_->waiters.push_back(waiter);
    lock.unlock();
    if (WaitSignalled(waiter, timeout_ms))
        return true;
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[DNSResolveRequest::KivoNSInitResolve] is not finish in time");
    return false;
}

KivoNSInitRequest* DNSResolveRequest::KivoNSInitResolveInner(int timeout_ms,
                                                             bool request_flag,
                                                             CKIVOTaskBase* task,
                                                             const Completion& completion) {
    auto* request = new KivoNSInitRequest(address_manager_, Config());
    std::weak_ptr<DNSResolveRequest> weak = weak_from_this();
    auto job = [weak, request, timeout_ms, request_flag, completion] {
        if (weak.expired())
            return;
        request->RequestInitService(
            timeout_ms, request_flag,
            [weak, completion](const std::shared_ptr<KivoNSInitResult>& result,
                               const std::shared_ptr<KivoNSRequestEvent>& event) {
                // If the object is already gone, the result is dropped and completion is not
                // called, since it holds a raw this. The destructor's StopAllRequest answers the
                // callers instead.
                if (std::shared_ptr<DNSResolveRequest> self = weak.lock())
                    self->HandleInitResult(result, event, completion);
            });
    };
    if (!PostToTask(task, job)) {
        delete request;
        return nullptr;
    }
    return request;
}

// Passes the init result to the callback, then the new server addresses to the address manager,
// then to the delegates. A result with a non-zero error is handed over as well; the error only
// turns the outcome to false.
void DNSResolveRequest::HandleInitResult(const std::shared_ptr<KivoNSInitResult>& result,
                                         const std::shared_ptr<KivoNSRequestEvent>& event,
                                         const Completion& completion) {
    bool ok = false;
    bool handed_over = false;
    {
        std::shared_lock<std::shared_mutex> lock(callback_mutex_);
        if (callback_ && result) {
            ok = result->error == 0;
            callback_->OnKivoNSInitResult(result->http_set, result->https_set, result->ttl_ms);
            callback_->OnKivoNSInitServiceResult(result->service_sets[0], result->service_sets[1],
                                                 result->service_sets[2], result->ttl_ms);
            handed_over = true;
        }
    }
    // The delegates run after callback_mutex_ is released, so they may replace the callback.
    // Without a callback or a result this whole step is skipped, while the request event below is
    // still reported.
    if (handed_over) {
        if (address_manager_)
            address_manager_->SetKivoNSServerAddress(result->ns_addresses, 2);
        // Config() is read again here, so the delegate sees the app info of this moment, which can
        // be newer than what the request was created with.
        if (auto delegate = address_update())
            delegate(Config(), result->strategy, result->ns_addresses);
        if (auto delegate = init_value())
            delegate(result->value);
    }
    if (event) {
        if (auto delegate = init_report())
            delegate(event);
    }
    completion(ok);
}

void DNSResolveRequest::OnKivoNSInitComplete(uint64_t id, bool ok) {
    std::shared_ptr<KivoNSInitRequestInfo> info;
    {
        std::lock_guard<std::recursive_mutex> lock(ns_mutex_);
        if (!init_request_ || init_request_->id != id)
            return;
        info = std::move(init_request_);
        init_request_.reset();
    }
    SignalAll(info->waiters);
    CallAll(info->callbacks, ok);
    ReleaseRequestObjectInTask(info->task, info->request);
    ReleaseTaskToPool(info->task);
}

// --- stop ------------------------------------------------------------------

void DNSResolveRequest::StopAllRequest() {
    std::vector<Completion> dropped;
    std::map<std::string, LocalDNSRequestInfo> local;
    {
        std::lock_guard<std::recursive_mutex> lock(local_mutex_);
        local.swap(local_requests_);
    }
    for (auto& entry : local) {
        SignalAll(entry.second.waiters);
        for (auto& callback : entry.second.callbacks)
            dropped.push_back(std::move(callback));
    }

    std::map<std::string, KivoNSResolveRequestInfo> ns;
    std::shared_ptr<KivoNSInitRequestInfo> init;
    {
        std::lock_guard<std::recursive_mutex> lock(ns_mutex_);
        ns.swap(ns_requests_);
        init.swap(init_request_);
    }
    for (auto& entry : ns) {
        SignalAll(entry.second.waiters);
        // Order matters as in the completion handlers: first the deletion is queued, then the task
        // is returned.
        ReleaseRequestObjectInTask(entry.second.task, entry.second.request);
        ReleaseTaskToPool(entry.second.task);
        for (auto& callback : entry.second.callbacks)
            dropped.push_back(std::move(callback));
    }
    if (init) {
        SignalAll(init->waiters);
        ReleaseRequestObjectInTask(init->task, init->request);
        ReleaseTaskToPool(init->task);
        for (auto& callback : init->callbacks)
            dropped.push_back(std::move(callback));
    }

    std::map<std::string, InitResolveWaitInfo> waits;
    {
        std::lock_guard<std::recursive_mutex> lock(wait_mutex_);
        waits.swap(init_waits_);
    }
    // These entries own no request or task, so waking their waiters is all that is needed.
    for (auto& entry : waits)
        SignalAll(entry.second.waiters);

    // Generic because the four slots have different request and callback types. The slot is
    // emptied under its mutex and released outside it; an empty slot is skipped. Query callbacks
    // are discarded with the slot and are not called.
    auto clear_slot = [this](std::recursive_mutex& mutex, auto& slot) {
        std::unique_lock<std::recursive_mutex> lock(mutex);
        auto taken = std::move(slot);
        slot.reset();
        lock.unlock();
        if (taken) {
            ReleaseRequestObjectInTask(taken->task, taken->request);
            ReleaseTaskToPool(taken->task);
        }
    };
    clear_slot(trace_mutex_, trace_slot_);
    clear_slot(ntp_mutex_, ntp_slot_);
    clear_slot(net_agent_mutex_, net_agent_slot_);
    clear_slot(address_mutex_, address_slot_);

    // Dropped asynchronous callers learn the end of their lookup once.
    CallAll(dropped, false);
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[DNSResolveRequest::StopAllRequest]");
}

// --- observers -------------------------------------------------------------

size_t DNSResolveRequest::PendingLocalCount() const {
    std::lock_guard<std::recursive_mutex> lock(local_mutex_);
    return local_requests_.size();
}

// Waiters that timed out stay in the entry until the lookup ends and are still counted, while
// asynchronous calls without a callback are not. One waiting caller, one timed-out caller and one
// callback give 3.
size_t DNSResolveRequest::LocalWaiterCount(const std::string& domain) const {
    std::lock_guard<std::recursive_mutex> lock(local_mutex_);
    auto it = local_requests_.find(domain);
    return it == local_requests_.end() ? 0
                                       : it->second.waiters.size() + it->second.callbacks.size();
}

size_t DNSResolveRequest::PendingKivoNSCount() const {
    std::lock_guard<std::recursive_mutex> lock(ns_mutex_);
    return ns_requests_.size();
}

bool DNSResolveRequest::InitRunning() const {
    std::lock_guard<std::recursive_mutex> lock(ns_mutex_);
    return init_request_ != nullptr;
}

// Counts wait entries, one for each domain, and not the callers blocked on them.
size_t DNSResolveRequest::InitWaitCount() const {
    std::lock_guard<std::recursive_mutex> lock(wait_mutex_);
    return init_waits_.size();
}

}  // namespace CONNECTION
}  // namespace KIVO
