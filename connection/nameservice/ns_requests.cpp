// The name-service requests of the DNS module: each asks every server of the
// address manager's current group at once and answers its handler once.
#include "base/log/kivo_log.h"
#include "connection/dns/kivo_ns_services.h"
#include "connection/nameservice/ns_request_run.h"

namespace KIVO {
namespace CONNECTION {
namespace {

template <class Result>
std::shared_ptr<Result> ErrorResult(uint32_t code, const char* message) {
    auto result = std::make_shared<Result>();
    result->error = code;
    result->message = message;
    return result;
}

// How a request answers, what it tells the address manager and how its
// lines name it: "[class::operation]" under its module tag.
struct RequestStyle {
    const char* tag;
    const char* class_name;
    const char* entry;
    const char* attempt;     // the per-address operation
    const char* wait_check;  // the result check while other attempts run
    const char* final_check;
    const char* no_address;  // the error line's text without servers
    // Init and resolve: no result unless one succeeded, the event delivered,
    // every address reported to the manager. The others: 1004001 without
    // servers, 1004002 without an attempt, else the last result whatever its
    // code; no event, no reports.
    bool init_style;
    int kind;
};

constexpr RequestStyle kInitStyle{"KivoNSInit",
                                  "KivoNSInitRequest",
                                  "RequestInitService",
                                  "RequestServiceWithAddress",
                                  "CheckServiceResult",
                                  "CheckServiceResult",
                                  "service address is empty",
                                  true,
                                  kKivoNSKindInit};
constexpr RequestStyle kResolveStyle{"KivoNSResolve",
                                     "KivoNSResolveRequest",
                                     "ResolveDomain",
                                     "RequestServiceWithAddress",
                                     "CheckServiceResult",
                                     "CheckResolveResult",
                                     "service address is empty",
                                     true,
                                     kKivoNSKindResolve};
constexpr RequestStyle kAddressStyle{"kivons",
                                     "CKivoNSAddressRequest",
                                     "GetKivoNSAddress",
                                     "RequestKivoNSAddress",
                                     "CheckKivoNSRequestResult",
                                     "CheckKivoNSRequestResult",
                                     "server address is empty",
                                     false,
                                     kKivoNSKindAddress};
constexpr RequestStyle kTraceStyle{"net_trace",
                                   "CKivoNSNetworkTraceConfigRequest",
                                   "GetNetworkTraceConfig",
                                   "RequestNetworkTraceConfig",
                                   "CheckNetworkTraceConfigRequestResult",
                                   "CheckNetworkTraceConfigRequestResult",
                                   "server address is empty",
                                   false,
                                   kKivoNSKindNetworkTrace};
constexpr RequestStyle kNtpStyle{"ntp",
                                 "CKivoNSNtpServerConfigRequest",
                                 "GetNtpServerConfig",
                                 "RequestNtpServerConfig",
                                 "CheckNtpServerConfigRequestResult",
                                 "CheckNtpServerConfigRequestResult",
                                 "server address is empty",
                                 false,
                                 kKivoNSKindNtp};
constexpr RequestStyle kNetAgentStyle{"agent_addr",
                                      "CKivoNSNetAgentAddressRequest",
                                      "GetNetAgentAddressInfo",
                                      "RequestNetAgentAddress",
                                      "CheckNetAgentRequestResult",
                                      "CheckNetAgentRequestResult",
                                      "server address is empty",
                                      false,
                                      kKivoNSKindNetAgent};

std::string Named(const RequestStyle& style, const char* operation) {
    return std::string(style.class_name) + "::" + operation;
}

void LogDestroyed(const RequestStyle& style) {
    syslog_ex(1, kivolog_notice, style.tag, __LINE__, "[%s::~%s]", style.class_name,
              style.class_name);
}

template <class Result>
void RunRequest(std::shared_ptr<NSRequestRun>* run_slot,
                const std::weak_ptr<KivoNSAddressManager>& manager_ref,
                const RequestStyle& style,
                const KivoAppInfo& app,
                const NSRequestRun::Starter& starter,
                const KivoNSHandler<Result>& handler) {
    auto manager = manager_ref.lock();
    if (!manager || !handler)
        return;
    const std::vector<NameServerAddressInfo> servers = manager->GetCurrentAddressList();
    if (servers.empty()) {
        syslog_ex(1, kivolog_error, style.tag, __LINE__, "[%s] %s",
                  Named(style, style.entry).c_str(), style.no_address);
        if (style.init_style)
            handler(nullptr, nullptr);
        else
            handler(ErrorResult<Result>(kKivoNSErrorNoAddress, "no kivo ns address"), nullptr);
        return;
    }
    auto run = std::make_shared<NSRequestRun>(
        style.tag, Named(style, style.attempt), Named(style, style.wait_check),
        style.init_style ? manager_ref : std::weak_ptr<KivoNSAddressManager>());
    *run_slot = run;
    const bool init_style = style.init_style;
    const char* tag = style.tag;
    const std::string check = Named(style, style.final_check);
    auto finish = [handler, init_style, tag, check](
                      uint32_t error, const std::shared_ptr<void>& result,
                      const std::shared_ptr<KivoNSRequestEvent>& event) {
        auto typed = std::static_pointer_cast<Result>(result);
        if (error != 0) {
            syslog_ex(1, kivolog_error, tag, __LINE__, "[%s] no request success", check.c_str());
            if (init_style)
                typed = nullptr;
        }
        handler(typed, init_style ? event : nullptr);
    };
    if (run->Start(servers, style.kind, app, starter, finish) > 0)
        return;
    run_slot->reset();
    if (style.init_style)
        handler(nullptr, nullptr);
    else
        handler(ErrorResult<Result>(kKivoNSErrorRequest, "request error"), nullptr);
}

}  // namespace

KivoNSRequest::KivoNSRequest(const std::shared_ptr<KivoNSAddressManager>& manager,
                             const KivoAppInfo& app)
    : manager_(manager), app_(app) {}

KivoNSRequest::~KivoNSRequest() {
    // Stops the transports; a handler on the stack keeps its own reference.
    run_.reset();
}

KivoNSInitRequest::~KivoNSInitRequest() {
    LogDestroyed(kInitStyle);
}

void KivoNSInitRequest::RequestInitService(int timeout_ms,
                                           bool request_flag,
                                           const KivoNSHandler<KivoNSInitResult>& handler) {
    KivoNSInitRequestConfig config;
    config.quelto = true;
    config.dravik = request_flag;
    auto starter = [timeout_ms, config](KivoNSImpl* transport, const std::string& id,
                                        const NSRequestRun::Outcome& outcome) {
        return transport->InitNameService(id, timeout_ms, config,
                                          NSRequestRun::Deliver<KivoNSInitResult>(outcome));
    };
    RunRequest(&run_, manager_, kInitStyle,
               app_, starter, handler);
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
    RunRequest(&run_, manager_, kResolveStyle,
               app_, starter, handler);
}

CKivoNSAddressRequest::~CKivoNSAddressRequest() {
    LogDestroyed(kAddressStyle);
}

void CKivoNSAddressRequest::GetKivoNSAddress(
    int timeout_ms,
    const KivoNSHandler<KivoNSGetServerAddressResult>& handler) {
    auto starter = [timeout_ms](KivoNSImpl* transport, const std::string& id,
                                const NSRequestRun::Outcome& outcome) {
        return transport->GetKivoNSAddressInfo(
            id, timeout_ms, NSRequestRun::Deliver<KivoNSGetServerAddressResult>(outcome));
    };
    RunRequest(&run_, manager_, kAddressStyle,
               app_, starter, handler);
}

CKivoNSNetworkTraceConfigRequest::~CKivoNSNetworkTraceConfigRequest() {
    LogDestroyed(kTraceStyle);
}

void CKivoNSNetworkTraceConfigRequest::GetNetworkTraceConfig(
    int timeout_ms,
    const KivoNSHandler<KivoNSNetworkTraceConfigResult>& handler) {
    auto starter = [timeout_ms](KivoNSImpl* transport, const std::string& id,
                                const NSRequestRun::Outcome& outcome) {
        return transport->GetNetworkTraceConfig(
            id, timeout_ms, NSRequestRun::Deliver<KivoNSNetworkTraceConfigResult>(outcome));
    };
    RunRequest(&run_, manager_, kTraceStyle,
               app_, starter, handler);
}

CKivoNSNtpServerConfigRequest::~CKivoNSNtpServerConfigRequest() {
    LogDestroyed(kNtpStyle);
}

void CKivoNSNtpServerConfigRequest::GetNtpServerConfig(
    int timeout_ms,
    const KivoNSHandler<KivoNSNtpServerConfigResult>& handler) {
    auto starter = [timeout_ms](KivoNSImpl* transport, const std::string& id,
                                const NSRequestRun::Outcome& outcome) {
        return transport->GetNtpServerConfig(
            id, timeout_ms, NSRequestRun::Deliver<KivoNSNtpServerConfigResult>(outcome));
    };
    // Answers like init (no result on failure) but tells the manager nothing
    // and delivers no event.
    auto quiet = [handler](const std::shared_ptr<KivoNSNtpServerConfigResult>& result,
                           const std::shared_ptr<KivoNSRequestEvent>&) {
        handler(result && result->error == 0 ? result : nullptr, nullptr);
    };
    RunRequest<KivoNSNtpServerConfigResult>(
        &run_, manager_, kNtpStyle,
        app_, starter, quiet);
}

CKivoNSNetAgentAddressRequest::~CKivoNSNetAgentAddressRequest() {
    LogDestroyed(kNetAgentStyle);
}

void CKivoNSNetAgentAddressRequest::GetNetAgentAddressInfo(
    int timeout_ms,
    const KivoNSHandler<KivoNSGetNetAgentAddressResult>& handler) {
    auto starter = [timeout_ms](KivoNSImpl* transport, const std::string& id,
                                const NSRequestRun::Outcome& outcome) {
        return transport->GetNetAgentAddressInfo(
            id, timeout_ms, NSRequestRun::Deliver<KivoNSGetNetAgentAddressResult>(outcome));
    };
    RunRequest(&run_, manager_, kNetAgentStyle,
               app_, starter, handler);
}

}  // namespace CONNECTION
}  // namespace KIVO
