// The name-service requests of the DNS module: each asks every server of the
// address manager at once and answers its handler once.
#include <map>
#include <mutex>

#include "base/log/kivo_log.h"
#include "connection/dns/kivo_ns_services.h"
#include "connection/nameservice/ns_request_run.h"

namespace KIVO {
namespace CONNECTION {
namespace {

// The request classes are declared without room for a run of their own; a
// request's run lives here from its start until the request is deleted.
std::mutex& RunsMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

std::map<const KivoNSRequest*, std::shared_ptr<NSRequestRun>>& Runs() {
    static auto* runs = new std::map<const KivoNSRequest*, std::shared_ptr<NSRequestRun>>();
    return *runs;
}

std::shared_ptr<NSRequestRun> NewRun(const KivoNSRequest* request, const char* tag) {
    auto run = std::make_shared<NSRequestRun>(tag);
    std::lock_guard<std::mutex> lock(RunsMutex());
    Runs()[request] = run;
    return run;
}

template <class Result>
std::shared_ptr<Result> ErrorResult(uint32_t code, const char* message) {
    auto result = std::make_shared<Result>();
    result->error = code;
    result->message = message;
    return result;
}

// How a request answers when it cannot or could not get an answer.
enum class Failures {
    kEmpty,       // no result; the run's last failure is dropped
    kLastResult,  // 1004001 without servers, 1004002 without an attempt, else the last result
};

template <class Result>
void RunRequest(const KivoNSRequest* request,
                const std::weak_ptr<KivoNSAddressManager>& manager_ref,
                const char* tag,
                const char* name,
                Failures failures,
                bool deliver_event,
                int kind,
                const KivoNSInitRequestConfig& app,
                const NSRequestRun::Starter& starter,
                const KivoNSHandler<Result>& handler) {
    auto manager = manager_ref.lock();
    if (!manager || !handler)
        return;
    const std::vector<NameServerAddressInfo> servers = manager->GetAddresses();
    if (servers.empty()) {
        syslog_ex(1, kivolog_error, tag, __LINE__, "[%s] service address is empty", name);
        if (failures == Failures::kEmpty)
            handler(nullptr, nullptr);
        else
            handler(ErrorResult<Result>(kKivoNSErrorNoAddress, "no kivo ns address"), nullptr);
        return;
    }
    auto run = NewRun(request, tag);
    auto finish = [handler, failures, deliver_event, tag](
                      uint32_t error, const std::shared_ptr<void>& result,
                      const std::shared_ptr<KivoNSRequestEvent>& event) {
        auto typed = std::static_pointer_cast<Result>(result);
        if (error != 0) {
            syslog_ex(1, kivolog_error, tag, __LINE__,
                      "[KivoNSRequest::CheckResult] no request success");
            if (failures == Failures::kEmpty)
                typed = nullptr;
        }
        handler(typed, deliver_event ? event : nullptr);
    };
    if (run->Start(servers, kind, app, starter, finish) > 0)
        return;
    if (failures == Failures::kEmpty)
        handler(nullptr, nullptr);
    else
        handler(ErrorResult<Result>(kKivoNSErrorRequest, "request error"), nullptr);
}

}  // namespace

KivoNSRequest::KivoNSRequest(const std::shared_ptr<KivoNSAddressManager>& manager,
                             const KivoNSInitRequestConfig& config)
    : manager_(manager), config_(config) {}

KivoNSRequest::~KivoNSRequest() {
    std::shared_ptr<NSRequestRun> run;
    {
        std::lock_guard<std::mutex> lock(RunsMutex());
        auto it = Runs().find(this);
        if (it == Runs().end())
            return;
        run = std::move(it->second);
        Runs().erase(it);
    }
    // Stops the transports outside the lock; a handler on the stack keeps
    // its own reference.
    run.reset();
}

KivoNSInitRequest::~KivoNSInitRequest() = default;

void KivoNSInitRequest::RequestInitService(int timeout_ms,
                                           bool request_flag,
                                           const KivoNSHandler<KivoNSInitResult>& handler) {
    KivoNSEntranceSwitches switches;
    switches.quelto = 1;
    switches.dravik = request_flag ? 1 : 0;
    auto starter = [timeout_ms, switches](KivoNSImpl* transport, const std::string& id,
                                          const NSRequestRun::Outcome& outcome) {
        return transport->InitNameService(id, timeout_ms, switches,
                                          NSRequestRun::Deliver<KivoNSInitResult>(outcome));
    };
    RunRequest(this, manager_, "KivoNSInit", "KivoNSInitRequest::RequestInitService",
               Failures::kEmpty, true, kKivoNSKindInit, config_, starter, handler);
}

KivoNSResolveRequest::~KivoNSResolveRequest() = default;

void KivoNSResolveRequest::ResolveDomain(const std::string& domain,
                                         int timeout_ms,
                                         const KivoNSHandler<KivoNSDomainResolveResult>& handler) {
    auto starter = [timeout_ms, domain](KivoNSImpl* transport, const std::string& id,
                                        const NSRequestRun::Outcome& outcome) {
        return transport->DomainResolve(id, timeout_ms, domain,
                                        NSRequestRun::Deliver<KivoNSDomainResolveResult>(outcome));
    };
    RunRequest(this, manager_, "KivoNSResolve", "KivoNSResolveRequest::ResolveDomain",
               Failures::kEmpty, true, kKivoNSKindResolve, config_, starter, handler);
}

CKivoNSAddressRequest::~CKivoNSAddressRequest() = default;

void CKivoNSAddressRequest::GetKivoNSAddress(
    int timeout_ms,
    const KivoNSHandler<KivoNSGetServerAddressResult>& handler) {
    auto starter = [timeout_ms](KivoNSImpl* transport, const std::string& id,
                                const NSRequestRun::Outcome& outcome) {
        return transport->GetKivoNSAddressInfo(
            id, timeout_ms, NSRequestRun::Deliver<KivoNSGetServerAddressResult>(outcome));
    };
    RunRequest(this, manager_, "kivons", "CKivoNSAddressRequest::GetKivoNSAddress",
               Failures::kLastResult, false, kKivoNSKindAddress, config_, starter, handler);
}

CKivoNSNetworkTraceConfigRequest::~CKivoNSNetworkTraceConfigRequest() = default;

void CKivoNSNetworkTraceConfigRequest::GetNetworkTraceConfig(
    int timeout_ms,
    const KivoNSHandler<KivoNSNetworkTraceConfigResult>& handler) {
    auto starter = [timeout_ms](KivoNSImpl* transport, const std::string& id,
                                const NSRequestRun::Outcome& outcome) {
        return transport->GetNetworkTraceConfig(
            id, timeout_ms, NSRequestRun::Deliver<KivoNSNetworkTraceConfigResult>(outcome));
    };
    RunRequest(this, manager_, "net_trace",
               "CKivoNSNetworkTraceConfigRequest::GetNetworkTraceConfig", Failures::kLastResult,
               false, kKivoNSKindNetworkTrace, config_, starter, handler);
}

CKivoNSNtpServerConfigRequest::~CKivoNSNtpServerConfigRequest() = default;

void CKivoNSNtpServerConfigRequest::GetNtpServerConfig(
    int timeout_ms,
    const KivoNSHandler<KivoNSNtpServerConfigResult>& handler) {
    auto starter = [timeout_ms](KivoNSImpl* transport, const std::string& id,
                                const NSRequestRun::Outcome& outcome) {
        return transport->GetNtpServerConfig(
            id, timeout_ms, NSRequestRun::Deliver<KivoNSNtpServerConfigResult>(outcome));
    };
    RunRequest(this, manager_, "ntp", "CKivoNSNtpServerConfigRequest::GetNtpServerConfig",
               Failures::kEmpty, false, kKivoNSKindNtp, config_, starter, handler);
}

CKivoNSNetAgentAddressRequest::~CKivoNSNetAgentAddressRequest() = default;

void CKivoNSNetAgentAddressRequest::GetNetAgentAddressInfo(
    int timeout_ms,
    const KivoNSHandler<KivoNSGetNetAgentAddressResult>& handler) {
    auto starter = [timeout_ms](KivoNSImpl* transport, const std::string& id,
                                const NSRequestRun::Outcome& outcome) {
        return transport->GetNetAgentAddressInfo(
            id, timeout_ms, NSRequestRun::Deliver<KivoNSGetNetAgentAddressResult>(outcome));
    };
    RunRequest(this, manager_, "agent_addr",
               "CKivoNSNetAgentAddressRequest::GetNetAgentAddressInfo", Failures::kLastResult,
               false, kKivoNSKindNetAgent, config_, starter, handler);
}

}  // namespace CONNECTION
}  // namespace KIVO
