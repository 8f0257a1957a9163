/*
 * Answers local lookups and name-service requests from tables that a test fills through
 * `kivo_fake_ns`. A lookup blocks its caller and may wait until released; a request copies its
 * programmed answer, then `Respond` and `Reply` post it back to the calling task after a delay.
 * `FakeState` holds the answers, counters and holds under one mutex, while a second table records
 * each live request, so that a reply is dropped once its request is deleted. `Reset` starts a new
 * generation, which also frees whatever is still waiting.
 */
#include "testing/fake_name_service/fake_name_service.h"

#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "base/socket/kivo_net.h"
#include "base/task/kivo_queue_runner.h"
#include "connection/dns/kivo_system_resolve.h"
#include "base/task/kivo_task.h"
#include "base/thread/kivo_time.h"

namespace KIVO {
namespace CONNECTION {
namespace {

struct LocalAnswer {
    DNSAddressList addresses;
    int delay_ms = 0;
    bool held = false;
};

// `programmed` is separate from `result` because null is an answer a test may choose. An
// unprogrammed slot leads to a timeout, a programmed null reaches the handler as null.
template <class Result>
struct Answer {
    bool programmed = false;
    std::shared_ptr<Result> result;
    int delay_ms = 0;
};

// `mutex` guards everything except the two atomics, which request constructors and destructors
// change without taking it.
struct FakeState {
    std::mutex mutex;
    // Held lookups and held replies wait on this same condition, so wake-ups use `notify_all` and
    // each waiter checks its own predicate again.
    std::condition_variable released;
    // Raised by `Reset`. A waiter compares it with the value it saw on entry, so it leaves even if
    // the test has set up a new hold before the waiter gets to run.
    uint64_t generation = 0;
    std::map<std::string, LocalAnswer> local;
    std::map<std::string, int> local_counts;
    std::map<std::string, Answer<KivoNSDomainResolveResult>> domains;
    std::map<std::string, int> domain_counts;
    Answer<KivoNSInitResult> init;
    Answer<KivoNSNetworkTraceConfigResult> trace;
    Answer<KivoNSNtpServerConfigResult> ntp;
    Answer<KivoNSGetNetAgentAddressResult> net_agent;
    Answer<KivoNSGetServerAddressResult> address;
    int init_count = 0, trace_count = 0, ntp_count = 0, net_agent_count = 0, address_count = 0;
    int last_address_timeout = -1;
    bool hold_replies = false;
    int held_replies = 0;
    std::atomic<int> live{0};
    std::atomic<int> foreign_deletions{0};
};

// Allocated once and never freed, so threads or requests that outlast static destruction still
// find valid state. `Runner`, `Lives` and `LivesMutex` follow the same pattern.
FakeState& State() {
    static auto* state = new FakeState();
    return *state;
}

KIVO::UTILS::CKivoQueueRunner& Runner() {
    static auto* runner = new KIVO::UTILS::CKivoQueueRunner();
    return *runner;
}

bool IsLoopbackName(const std::string& host) {
    unsigned char buffer[16];
    return host == "localhost" || inet_pton(AF_INET, host.c_str(), buffer) == 1 ||
           inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}


// Records at most one attempt, on the first server in the list, with equal start and end times.
// Without servers the event has no attempts.
std::shared_ptr<KivoNSRequestEvent> MakeEvent(const std::vector<NameServerAddressInfo>& servers,
                                              uint32_t error) {
    auto event = std::make_shared<KivoNSRequestEvent>();
    event->start_time = event->end_time = kivo_gettimeofday_millisecond();
    if (!servers.empty()) {
        KivoNSRequestAttempt attempt;
        attempt.start_time = attempt.end_time = event->start_time;
        attempt.protocol = servers.front().protocol == 0 ? "tcp" : "udp";
        attempt.ip = servers.front().ip;
        attempt.port = static_cast<uint32_t>(servers.front().port);
        attempt.code = error;
        event->attempts.push_back(attempt);
    }
    return event;
}

std::thread::id ThreadOf(const std::shared_ptr<std::thread::id>& id) {
    return id ? *id : std::thread::id();
}

}  // namespace

// --- system resolver -------------------------------------------------------

void ResolveLocalDNSAndNotify(const std::string& host, const LocalDNSResolveHandler& handler) {
    // An empty host is answered at once with a null event and isn't counted.
    if (host.empty()) {
        handler(DNSAddressList(), nullptr);
        return;
    }
    auto event = std::make_shared<LocalDNSResolveEvent>();
    event->host = host;
    event->start_time = kivo_gettimeofday_millisecond();
    DNSAddressList addresses;
    FakeState& state = State();
    {
        std::unique_lock<std::mutex> lock(state.mutex);
        ++state.local_counts[host];
        auto it = state.local.find(host);
        if (it != state.local.end()) {
            const uint64_t generation = state.generation;
            if (it->second.held) {
                // The wait gives up the mutex, so the map may change meanwhile and `it` may no
                // longer be valid. The predicate therefore looks the host up again each time, and
                // a removed entry ends the wait as well.
                state.released.wait(lock, [&] {
                    auto now = state.local.find(host);
                    return state.generation != generation || now == state.local.end() ||
                           !now->second.held;
                });
            } else if (it->second.delay_ms > 0) {
                // Copied before unlocking, since another thread may replace or erase the entry
                // during the sleep.
                const int delay = it->second.delay_ms;
                lock.unlock();
                std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                lock.lock();
            }
            // The addresses are read only now, after the hold or delay. An answer replaced in the
            // meantime is delivered in its new form, and after a `Reset` without a new answer the
            // list is empty.
            auto now = state.local.find(host);
            if (now != state.local.end())
                addresses = now->second.addresses;
        } else if (host[0] != '.' && IsLoopbackName(host)) {
            // The real lookup runs without the mutex, so a slow one doesn't block other threads.
            // Names that are neither programmed nor accepted here end with no addresses.
            lock.unlock();
            addresses = SystemResolve(host);
        }
    }
    event->end_time = kivo_gettimeofday_millisecond();
    for (const auto& address : addresses)
        event->ips.push_back(address.first);
    // Runs on the calling thread after the mutex has been released, so the handler may call the
    // control functions without a deadlock.
    handler(addresses, event);
}

// --- requests --------------------------------------------------------------

namespace {

// What every stand-in request shares: the pending-reply guard and the
// thread it was started on.
struct RequestLife {
    // Shared with the posted job, which can outlive the request: the job reads this flag and never
    // has to touch the request itself.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::shared_ptr<std::thread::id> started_on;
};

std::map<const KivoNSRequest*, RequestLife>& Lives() {
    static auto* lives = new std::map<const KivoNSRequest*, RequestLife>();
    return *lives;
}

std::mutex& LivesMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

// Starting a request again overwrites the recorded thread, so the destructor compares against the
// latest start.
std::shared_ptr<bool> MarkStarted(const KivoNSRequest* request) {
    std::lock_guard<std::mutex> lock(LivesMutex());
    RequestLife& life = Lives()[request];
    life.started_on = std::make_shared<std::thread::id>(std::this_thread::get_id());
    return life.alive;
}

// While replies are held, one that has passed its request's check waits.
void WaitWhileHeld() {
    // Blocks the thread that runs the job, after `Reply` has found the request alive. A test can
    // use this gap to delete the request while its reply is already under way; `held_replies`
    // tells it when a reply has reached this point.
    FakeState& state = State();
    std::unique_lock<std::mutex> lock(state.mutex);
    if (!state.hold_replies)
        return;
    const uint64_t generation = state.generation;
    ++state.held_replies;
    state.released.wait(lock,
                        [&] { return !state.hold_replies || state.generation != generation; });
    --state.held_replies;
}

// Replies on the calling task after delay_ms, unless the request is deleted first.
void Reply(const std::shared_ptr<bool>& alive, int delay_ms, const std::function<void()>& reply) {
    CKIVOTaskBase* task = CKIVOTaskBase::GetCurrentTask();
    auto job = [alive, reply] {
        if (!*alive)
            return;
        WaitWhileHeld();
        reply();
    };
    // Without a current task, or when `post_job` returns 0, the job runs right here and the delay
    // is skipped. The handler is then called before the request method returns.
    if (!task || Runner().post_job(job, task, delay_ms > 0 ? delay_ms : 0) == 0)
        job();
}

template <class Result>
void Respond(const KivoNSRequest* request,
             const std::vector<NameServerAddressInfo>& servers,
             const Answer<Result>& answer,
             int timeout_ms,
             const KivoNSHandler<Result>& handler) {
    auto alive = MarkStarted(request);
    // With nothing programmed, the handler gets a timeout error after the caller's own limit: with
    // `timeout_ms` 3000 the reply is posted with a 3000 ms delay. The lambdas capture by value
    // because the servers and handler are references that may be gone when the job runs.
    if (!answer.programmed) {
        auto result = std::make_shared<Result>();
        result->error = kKivoNSErrorTimeout;
        Reply(alive, timeout_ms, [=] { handler(result, MakeEvent(servers, result->error)); });
        return;
    }
    auto result = answer.result;
    // A programmed null result is passed on as null, and its event then carries the timeout error.
    Reply(alive, answer.delay_ms, [=] {
        handler(result, MakeEvent(servers, result ? result->error : kKivoNSErrorTimeout));
    });
}

}  // namespace

KivoNSRequest::KivoNSRequest(const std::shared_ptr<KivoNSAddressManager>& manager,
                             const KivoAppInfo& app)
    : manager_(manager), app_(app) {
    ++State().live;
    std::lock_guard<std::mutex> lock(LivesMutex());
    Lives()[this];
}

// Clearing the flag makes a posted reply that hasn't checked it yet return without calling its
// handler. The entry must be erased, because a later request may be allocated at the same address
// and would otherwise inherit the cleared flag.
KivoNSRequest::~KivoNSRequest() {
    --State().live;
    std::lock_guard<std::mutex> lock(LivesMutex());
    auto it = Lives().find(this);
    if (it == Lives().end())
        return;
    *it->second.alive = false;
    // A request that was never started has no thread recorded and is not counted, wherever it is
    // deleted.
    if (it->second.started_on && ThreadOf(it->second.started_on) != std::this_thread::get_id())
        ++State().foreign_deletions;
    Lives().erase(it);
}

namespace {
std::vector<NameServerAddressInfo> Servers(const std::weak_ptr<KivoNSAddressManager>& manager) {
    auto strong = manager.lock();
    return strong ? strong->GetCurrentAddressList() : std::vector<NameServerAddressInfo>();
}
}  // namespace

KivoNSInitRequest::~KivoNSInitRequest() = default;

void KivoNSInitRequest::RequestInitService(int timeout_ms,
                                           bool,
                                           const KivoNSHandler<KivoNSInitResult>& handler) {
    // When the manager is gone the request ends silently: no count and no callback. The other
    // request methods begin with the same check.
    if (manager_.expired())
        return;
    auto servers = Servers(manager_);
    Answer<KivoNSInitResult> answer;
    {
        // The answer is copied under the mutex and used after it is released, so reprogramming the
        // slot later doesn't change a reply already under way. The count goes up before the server
        // list is checked, so a request without servers is counted too.
        std::lock_guard<std::mutex> lock(State().mutex);
        ++State().init_count;
        answer = State().init;
    }
    if (servers.empty()) {
        handler(nullptr, nullptr);
        return;
    }
    // Only a successful result is passed on.
    if (answer.programmed && answer.result && answer.result->error != 0)
        answer.result = nullptr;
    // Turns the unprogrammed case into a null result after `timeout_ms`, so this handler never
    // gets the timeout result object that `Respond` would build.
    if (!answer.programmed) {
        answer.programmed = true;
        answer.delay_ms = timeout_ms;
    }
    Respond(this, servers, answer, timeout_ms, handler);
}

KivoNSResolveRequest::~KivoNSResolveRequest() = default;

void KivoNSResolveRequest::ResolveDomain(const std::string& domain,
                                         int timeout_ms,
                                         const KivoNSHandler<KivoNSDomainResolveResult>& handler) {
    if (manager_.expired())
        return;
    auto servers = Servers(manager_);
    Answer<KivoNSDomainResolveResult> answer;
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        ++State().domain_counts[domain];
        // `find` leaves the map untouched for a domain nobody programmed; the default `answer`
        // then leads to the timeout reply.
        auto it = State().domains.find(domain);
        if (it != State().domains.end())
            answer = it->second;
    }
    if (servers.empty()) {
        handler(nullptr, nullptr);
        return;
    }
    Respond(this, servers, answer, timeout_ms, handler);
}

namespace {
// For address, trace and net agent requests an empty server list gives a result carrying an error,
// delivered at once with a null event. The init, domain and NTP requests pass null for both
// instead.
template <class Result>
bool NoAddressAnswer(const std::vector<NameServerAddressInfo>& servers,
                     const KivoNSHandler<Result>& handler) {
    if (!servers.empty())
        return false;
    auto result = std::make_shared<Result>();
    result->error = kKivoNSErrorNoAddress;
    result->message = "no kivo ns address";
    handler(result, nullptr);
    return true;
}
}  // namespace

CKivoNSAddressRequest::~CKivoNSAddressRequest() = default;

void CKivoNSAddressRequest::GetKivoNSAddress(
    int timeout_ms,
    const KivoNSHandler<KivoNSGetServerAddressResult>& handler) {
    if (manager_.expired())
        return;
    auto servers = Servers(manager_);
    Answer<KivoNSGetServerAddressResult> answer;
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        ++State().address_count;
        // Recorded even when the request goes on to fail for lack of servers.
        State().last_address_timeout = timeout_ms;
        answer = State().address;
    }
    if (!NoAddressAnswer(servers, handler))
        Respond(this, servers, answer, timeout_ms, handler);
}

CKivoNSNetworkTraceConfigRequest::~CKivoNSNetworkTraceConfigRequest() = default;

void CKivoNSNetworkTraceConfigRequest::GetNetworkTraceConfig(
    int timeout_ms,
    const KivoNSHandler<KivoNSNetworkTraceConfigResult>& handler) {
    if (manager_.expired())
        return;
    auto servers = Servers(manager_);
    Answer<KivoNSNetworkTraceConfigResult> answer;
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        ++State().trace_count;
        answer = State().trace;
    }
    if (!NoAddressAnswer(servers, handler))
        Respond(this, servers, answer, timeout_ms, handler);
}

CKivoNSNtpServerConfigRequest::~CKivoNSNtpServerConfigRequest() = default;

void CKivoNSNtpServerConfigRequest::GetNtpServerConfig(
    int timeout_ms,
    const KivoNSHandler<KivoNSNtpServerConfigResult>& handler) {
    if (manager_.expired())
        return;
    auto servers = Servers(manager_);
    Answer<KivoNSNtpServerConfigResult> answer;
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        ++State().ntp_count;
        answer = State().ntp;
    }
    if (servers.empty()) {
        handler(nullptr, nullptr);
        return;
    }
    Respond(this, servers, answer, timeout_ms, handler);
}

CKivoNSNetAgentAddressRequest::~CKivoNSNetAgentAddressRequest() = default;

void CKivoNSNetAgentAddressRequest::GetNetAgentAddressInfo(
    int timeout_ms,
    const KivoNSHandler<KivoNSGetNetAgentAddressResult>& handler) {
    if (manager_.expired())
        return;
    auto servers = Servers(manager_);
    Answer<KivoNSGetNetAgentAddressResult> answer;
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        ++State().net_agent_count;
        answer = State().net_agent;
    }
    if (!NoAddressAnswer(servers, handler))
        Respond(this, servers, answer, timeout_ms, handler);
}

}  // namespace CONNECTION
}  // namespace KIVO

// --- test control ----------------------------------------------------------

namespace kivo_fake_ns {

using namespace KIVO::CONNECTION;

namespace {
FakeState& S() {
    return KIVO::CONNECTION::State();
}
template <class Result>
void Program(KIVO::CONNECTION::Answer<Result>& slot,
             const std::shared_ptr<Result>& result,
             int delay_ms) {
    std::lock_guard<std::mutex> lock(S().mutex);
    slot.programmed = true;
    slot.result = result;
    slot.delay_ms = delay_ms;
}
// `value` must stay a reference: passed by value, it would be copied before the mutex is taken.
template <class T>
int Read(const T& value) {
    std::lock_guard<std::mutex> lock(S().mutex);
    return value;
}
}  // namespace

// Held lookups wake, find their entry gone and finish without addresses. `live` and `held_replies`
// are left alone because they follow objects and threads that still exist and will count
// themselves down.
void Reset() {
    std::lock_guard<std::mutex> lock(S().mutex);
    ++S().generation;
    S().local.clear();
    S().local_counts.clear();
    S().domains.clear();
    S().domain_counts.clear();
    S().init = {};
    S().trace = {};
    S().ntp = {};
    S().net_agent = {};
    S().address = {};
    S().init_count = S().trace_count = S().ntp_count = S().net_agent_count = S().address_count = 0;
    S().last_address_timeout = -1;
    S().hold_replies = false;
    S().foreign_deletions = 0;
    S().released.notify_all();
}

void HoldReplies(bool hold) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().hold_replies = hold;
    S().released.notify_all();
}

int HeldReplies() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().held_replies;
}

// Also ends a hold on the host: a waiting lookup wakes, sees `held` false and returns the new
// addresses without waiting for `delay_ms`.
void SetLocalAnswer(const std::string& host, const DNSAddressList& addresses, int delay_ms) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().local[host] = {addresses, delay_ms, false};
    S().released.notify_all();
}

// Nobody needs waking here, since a lookup already held on this host has to go on waiting. It will
// return these addresses once released.
void HoldLocal(const std::string& host, const DNSAddressList& addresses) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().local[host] = {addresses, 0, true};
}

void ReleaseLocal(const std::string& host) {
    std::lock_guard<std::mutex> lock(S().mutex);
    auto it = S().local.find(host);
    if (it != S().local.end())
        it->second.held = false;
    S().released.notify_all();
}

int LocalLookupCount(const std::string& host) {
    std::lock_guard<std::mutex> lock(S().mutex);
    auto it = S().local_counts.find(host);
    return it == S().local_counts.end() ? 0 : it->second;
}

void SetDomainAnswer(const std::string& domain,
                     const std::shared_ptr<KivoNSDomainResolveResult>& result,
                     int delay_ms) {
    std::lock_guard<std::mutex> lock(S().mutex);
    // Doesn't go through `Program`, because `[]` may insert into the map and has to run under the
    // mutex; as an argument it would be evaluated before the lock.
    auto& slot = S().domains[domain];
    slot.programmed = true;
    slot.result = result;
    slot.delay_ms = delay_ms;
}

void SetInitAnswer(const std::shared_ptr<KivoNSInitResult>& result, int delay_ms) {
    Program(S().init, result, delay_ms);
}
void SetTraceAnswer(const std::shared_ptr<KivoNSNetworkTraceConfigResult>& result, int delay_ms) {
    Program(S().trace, result, delay_ms);
}
void SetNtpAnswer(const std::shared_ptr<KivoNSNtpServerConfigResult>& result, int delay_ms) {
    Program(S().ntp, result, delay_ms);
}
void SetNetAgentAnswer(const std::shared_ptr<KivoNSGetNetAgentAddressResult>& result,
                       int delay_ms) {
    Program(S().net_agent, result, delay_ms);
}
void SetAddressAnswer(const std::shared_ptr<KivoNSGetServerAddressResult>& result, int delay_ms) {
    Program(S().address, result, delay_ms);
}

int DomainRequestCount(const std::string& domain) {
    std::lock_guard<std::mutex> lock(S().mutex);
    auto it = S().domain_counts.find(domain);
    return it == S().domain_counts.end() ? 0 : it->second;
}
int InitRequestCount() {
    return Read(S().init_count);
}
int TraceRequestCount() {
    return Read(S().trace_count);
}
int NtpRequestCount() {
    return Read(S().ntp_count);
}
int NetAgentRequestCount() {
    return Read(S().net_agent_count);
}
int AddressRequestCount() {
    return Read(S().address_count);
}
int LastAddressTimeout() {
    return Read(S().last_address_timeout);
}
// Counts request objects that exist now, started or not. `Reset` doesn't clear it, so requests
// left over from an earlier test still show.
int LiveRequestCount() {
    return S().live.load();
}
int ForeignThreadDeletions() {
    return S().foreign_deletions.load();
}

}  // namespace kivo_fake_ns
