// The name-service client as far as this build has one: system lookups are
// real, and every request to the name service answers at once as one with no
// server to ask. The DNS module then uses the system resolver alone.
//
// Linked into the deliverables only (target kivo_ns_unavailable); tests link
// the controllable stand-in of testing/fake_name_service instead.
#include "connection/dns/kivo_ns_services.h"

#include "base/thread/kivo_time.h"
#include "connection/dns/kivo_system_resolve.h"

namespace KIVO {
namespace CONNECTION {
namespace {

// The answer of a request with no name-service server to ask: no result and
// no event, on the calling thread, as when the address list is empty.
template <class Result>
void AnswerNoServer(const KivoNSHandler<Result>& handler) {
    if (handler)
        handler(nullptr, nullptr);
}

}  // namespace

void ResolveLocalDNSAndNotify(const std::string& host, const LocalDNSResolveHandler& handler) {
    if (!handler)
        return;
    if (host.empty()) {
        handler(DNSAddressList(), nullptr);
        return;
    }
    auto event = std::make_shared<LocalDNSResolveEvent>();
    event->host = host;
    event->start_time = kivo_gettimeofday_millisecond();
    DNSAddressList addresses = SystemResolve(host);
    event->end_time = kivo_gettimeofday_millisecond();
    for (const auto& address : addresses)
        event->ips.push_back(address.first);
    handler(addresses, event);
}

KivoNSRequest::KivoNSRequest(const std::shared_ptr<KivoNSAddressManager>& manager,
                             const KivoNSInitRequestConfig& config)
    : manager_(manager), config_(config) {}

KivoNSRequest::~KivoNSRequest() = default;

KivoNSInitRequest::~KivoNSInitRequest() = default;

void KivoNSInitRequest::RequestInitService(int,
                                           bool,
                                           const KivoNSHandler<KivoNSInitResult>& handler) {
    AnswerNoServer(handler);
}

KivoNSResolveRequest::~KivoNSResolveRequest() = default;

void KivoNSResolveRequest::ResolveDomain(const std::string&,
                                         int,
                                         const KivoNSHandler<KivoNSDomainResolveResult>& handler) {
    AnswerNoServer(handler);
}

CKivoNSAddressRequest::~CKivoNSAddressRequest() = default;

void CKivoNSAddressRequest::GetKivoNSAddress(
    int,
    const KivoNSHandler<KivoNSGetServerAddressResult>& handler) {
    AnswerNoServer(handler);
}

CKivoNSNetworkTraceConfigRequest::~CKivoNSNetworkTraceConfigRequest() = default;

void CKivoNSNetworkTraceConfigRequest::GetNetworkTraceConfig(
    int,
    const KivoNSHandler<KivoNSNetworkTraceConfigResult>& handler) {
    AnswerNoServer(handler);
}

CKivoNSNtpServerConfigRequest::~CKivoNSNtpServerConfigRequest() = default;

void CKivoNSNtpServerConfigRequest::GetNtpServerConfig(
    int,
    const KivoNSHandler<KivoNSNtpServerConfigResult>& handler) {
    AnswerNoServer(handler);
}

CKivoNSNetAgentAddressRequest::~CKivoNSNetAgentAddressRequest() = default;

void CKivoNSNetAgentAddressRequest::GetNetAgentAddressInfo(
    int,
    const KivoNSHandler<KivoNSGetNetAgentAddressResult>& handler) {
    AnswerNoServer(handler);
}

}  // namespace CONNECTION
}  // namespace KIVO
