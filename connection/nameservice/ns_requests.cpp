// The name-service requests of the DNS module: each asks every server of the
// address manager at once and answers its handler once.
#include <map>
#include <mutex>

#include "base/log/kivo_log.h"
#include "connection/dns/kivo_ns_services.h"
#include "connection/nameservice/ns_codec.h"
#include "connection/nameservice/ns_request_run.h"

namespace KIVO {
namespace CONNECTION {
namespace {

constexpr int kKindInit = 0;
constexpr int kKindResolve = 1;
constexpr int kKindTrace = 2;
constexpr int kKindNtp = 3;
constexpr int kKindNetAgent = 4;
constexpr int kKindAddress = 5;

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
NSTransportKind MakeKind(uint16_t reply_type,
                         std::function<std::string(const std::string&)> encode,
                         void (*decode)(const std::string&, std::string*, Result*)) {
    NSTransportKind kind;
    kind.reply_type = reply_type;
    kind.encode = std::move(encode);
    kind.decode = [decode](const std::string& packet, uint32_t* error, std::string* echoed) {
        auto result = std::make_shared<Result>();
        decode(packet, echoed, result.get());
        *error = result->error;
        return std::static_pointer_cast<void>(result);
    };
    kind.make_error = [](uint32_t code, const std::string& message) {
        auto result = std::make_shared<Result>();
        result->error = code;
        result->message = message;
        return std::static_pointer_cast<void>(result);
    };
    return kind;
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
                const NSTransportKind& kind,
                int timeout_ms,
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
    if (run->Start(servers, kind, timeout_ms, finish) > 0)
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
    const KivoNSInitRequestConfig app = config_;
    const uint8_t dravik = request_flag ? 1 : 0;
    auto kind = MakeKind<KivoNSInitResult>(
        kNSGetEntrancesResponse,
        [app, dravik](const std::string& id) {
            return EncodeGetEntrancesRequest(id, 1, dravik, app);
        },
        &DecodeGetEntrancesResponse);
    RunRequest(this, manager_, "KivoNSInit", "KivoNSInitRequest::RequestInitService",
               Failures::kEmpty, true, kind, timeout_ms, handler);
}

KivoNSResolveRequest::~KivoNSResolveRequest() = default;

void KivoNSResolveRequest::ResolveDomain(const std::string& domain,
                                         int timeout_ms,
                                         const KivoNSHandler<KivoNSDomainResolveResult>& handler) {
    const KivoNSInitRequestConfig app = config_;
    auto kind = MakeKind<KivoNSDomainResolveResult>(
        kNSResolveDomainResponse,
        [app, domain](const std::string& id) {
            return EncodeResolveDomainRequest(id, domain, app);
        },
        &DecodeResolveDomainResponse);
    RunRequest(this, manager_, "KivoNSResolve", "KivoNSResolveRequest::ResolveDomain",
               Failures::kEmpty, true, kind, timeout_ms, handler);
}

CKivoNSAddressRequest::~CKivoNSAddressRequest() = default;

void CKivoNSAddressRequest::GetKivoNSAddress(
    int timeout_ms,
    const KivoNSHandler<KivoNSGetServerAddressResult>& handler) {
    const KivoNSInitRequestConfig app = config_;
    auto kind = MakeKind<KivoNSGetServerAddressResult>(
        kNSKivoNSAddrsResponse,
        [app](const std::string& id) { return EncodeGetKivoNSAddrsRequest(id, app); },
        &DecodeGetKivoNSAddrsResponse);
    RunRequest(this, manager_, "kivons", "CKivoNSAddressRequest::GetKivoNSAddress",
               Failures::kLastResult, false, kind, timeout_ms, handler);
}

CKivoNSNetworkTraceConfigRequest::~CKivoNSNetworkTraceConfigRequest() = default;

void CKivoNSNetworkTraceConfigRequest::GetNetworkTraceConfig(
    int timeout_ms,
    const KivoNSHandler<KivoNSNetworkTraceConfigResult>& handler) {
    const KivoNSInitRequestConfig app = config_;
    auto kind = MakeKind<KivoNSNetworkTraceConfigResult>(
        kNSDetectConfigResponse,
        [app](const std::string& id) { return EncodeGetDetectConfigAddrRequest(id, app); },
        &DecodeGetDetectConfigAddrResponse);
    RunRequest(this, manager_, "net_trace",
               "CKivoNSNetworkTraceConfigRequest::GetNetworkTraceConfig", Failures::kLastResult,
               false, kind, timeout_ms, handler);
}

CKivoNSNtpServerConfigRequest::~CKivoNSNtpServerConfigRequest() = default;

void CKivoNSNtpServerConfigRequest::GetNtpServerConfig(
    int timeout_ms,
    const KivoNSHandler<KivoNSNtpServerConfigResult>& handler) {
    const KivoNSInitRequestConfig app = config_;
    auto kind = MakeKind<KivoNSNtpServerConfigResult>(
        kNSNtpAddrsResponse,
        [app](const std::string& id) { return EncodeGetNtpAddrsRequest(id, app); },
        &DecodeGetNtpAddrsResponse);
    RunRequest(this, manager_, "ntp", "CKivoNSNtpServerConfigRequest::GetNtpServerConfig",
               Failures::kEmpty, false, kind, timeout_ms, handler);
}

CKivoNSNetAgentAddressRequest::~CKivoNSNetAgentAddressRequest() = default;

void CKivoNSNetAgentAddressRequest::GetNetAgentAddressInfo(
    int timeout_ms,
    const KivoNSHandler<KivoNSGetNetAgentAddressResult>& handler) {
    const KivoNSInitRequestConfig app = config_;
    auto kind = MakeKind<KivoNSGetNetAgentAddressResult>(
        kNSAccesshubResponse,
        [app](const std::string& id) { return EncodeAccesshubDispatchRequest(id, app); },
        &DecodeAccesshubDispatchResponse);
    RunRequest(this, manager_, "agent_addr",
               "CKivoNSNetAgentAddressRequest::GetNetAgentAddressInfo", Failures::kLastResult,
               false, kind, timeout_ms, handler);
}

}  // namespace CONNECTION
}  // namespace KIVO
