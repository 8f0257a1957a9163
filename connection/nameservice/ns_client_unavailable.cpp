// The name-service client as far as this build has one: system lookups are
// real, the address manager merges its three sources, and every request to
// the name service answers at once as one with no server to ask. The DNS
// module then uses the system resolver alone.
//
// Linked into the deliverables only (target kivo_ns_unavailable); tests link
// the controllable stand-in of testing/fake_name_service instead.
#include "connection/dns/kivo_ns_services.h"

#include "base/socket/kivo_net.h"
#include "base/string/kivo_strutf8.h"
#include "base/thread/kivo_time.h"

namespace KIVO {
namespace CONNECTION {
namespace {

DNSAddressList SystemLookup(const std::string& host) {
    DNSAddressList out;
    kivonet_addrlist list;
    char looked_up = 0;
    kivo::strutf8 error;
    if (!kivonet_getaddrinfo(host.c_str(), &list, &looked_up, &error))
        return out;
    for (int i = 0; i < list.count; ++i)
        out.emplace_back(list.addrs[i].ip.c_str(), list.addrs[i].family);
    return out;
}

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
    DNSAddressList addresses = SystemLookup(host);
    event->end_time = kivo_gettimeofday_millisecond();
    for (const auto& address : addresses)
        event->ips.push_back(address.first);
    handler(addresses, event);
}

KivoNSAddressManager::KivoNSAddressManager() = default;

void KivoNSAddressManager::SetKivoNSServerAddress(
    const std::vector<NameServerAddressInfo>& addresses, int source) {
    if (source < 0 || source > 2)
        return;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    sources_[source] = addresses;
    merged_.clear();
    for (const auto& list : sources_)
        merged_.insert(merged_.end(), list.begin(), list.end());
}

std::vector<NameServerAddressInfo> KivoNSAddressManager::GetAddresses() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return merged_;
}

KivoNSRequest::KivoNSRequest(const std::shared_ptr<KivoNSAddressManager>& manager,
                             const KivoNSInitRequestConfig& config)
    : manager_(manager), config_(config) {}

KivoNSRequest::~KivoNSRequest() = default;

KivoNSInitRequest::~KivoNSInitRequest() = default;

void KivoNSInitRequest::RequestInitService(int, bool,
                                           const KivoNSHandler<KivoNSInitResult>& handler) {
    AnswerNoServer(handler);
}

KivoNSResolveRequest::~KivoNSResolveRequest() = default;

void KivoNSResolveRequest::ResolveDomain(const std::string&, int,
                                         const KivoNSHandler<KivoNSDomainResolveResult>& handler) {
    AnswerNoServer(handler);
}

CKivoNSAddressRequest::~CKivoNSAddressRequest() = default;

void CKivoNSAddressRequest::GetKivoNSAddress(
    int, const KivoNSHandler<KivoNSGetServerAddressResult>& handler) {
    AnswerNoServer(handler);
}

CKivoNSNetworkTraceConfigRequest::~CKivoNSNetworkTraceConfigRequest() = default;

void CKivoNSNetworkTraceConfigRequest::GetNetworkTraceConfig(
    int, const KivoNSHandler<KivoNSNetworkTraceConfigResult>& handler) {
    AnswerNoServer(handler);
}

CKivoNSNtpServerConfigRequest::~CKivoNSNtpServerConfigRequest() = default;

void CKivoNSNtpServerConfigRequest::GetNtpServerConfig(
    int, const KivoNSHandler<KivoNSNtpServerConfigResult>& handler) {
    AnswerNoServer(handler);
}

CKivoNSNetAgentAddressRequest::~CKivoNSNetAgentAddressRequest() = default;

void CKivoNSNetAgentAddressRequest::GetNetAgentAddressInfo(
    int, const KivoNSHandler<KivoNSGetNetAgentAddressResult>& handler) {
    AnswerNoServer(handler);
}

}  // namespace CONNECTION
}  // namespace KIVO
