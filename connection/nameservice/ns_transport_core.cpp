#include "connection/nameservice/ns_transport_core.h"

#include "base/log/kivo_log.h"
#include "base/socket/kivo_socket.h"
#include "base/timer/kivo_timer.h"
#include "connection/dns/kivo_system_resolve.h"
#include "connection/nameservice/ns_codec.h"
#include "connection/util/kivo_conn_util.h"

namespace KIVO {
namespace CONNECTION {
namespace {

// The operations of each kind, by kind number, as the log lines name them.
struct KindNames {
    const char* start;
    const char* send;
    const char* recv;
};

constexpr KindNames kKindNames[] = {
    {"InitNameService", "DoSendInitRequest", "RecvInitResponse"},
    {"DomainResolve", "DoSendResolveRequest", "RecvResolveResponse"},
    {"GetNetworkTraceConfig", "DoSendNetworkTraceConfigRequest", "RecvNetworkTraceConfigResponse"},
    {"GetNtpServerConfig", "DoSendNtpServerConfigRequest", "RecvNtpServerConfigResponse"},
    {"GetNetAgentAddressInfo", "DoSendNetAgentAddressRequest", "RecvNetAgentAddressResponse"},
    {"GetKivoNSAddressInfo", "DoSendKivoNSAddressRequest", "RecvKivoNSAddressResponse"},
};

constexpr int kKindCount = sizeof(kKindNames) / sizeof(kKindNames[0]);

const KindNames& NamesOf(int kind) {
    return kKindNames[kind >= 0 && kind < kKindCount ? kind : 0];
}

constexpr int kMaxPort = 65535;

}  // namespace

int KivoNSAddressFamily(const std::string& ip) {
    return ip.find(':') == std::string::npos ? KIVO_AF_INET : KIVO_AF_INET6;
}

KivoNSTransportCore::KivoNSTransportCore(int kind,
                                         const KivoAppInfo& app,
                                         int protocol,
                                         CKIVOTimer* timer)
    : kind_(kind),
      app_(app),
      protocol_(protocol),
      timer_base_(protocol == kKivoNSProtocolUDP ? 10000u : 10001u),
      timer_(timer) {}

const char* KivoNSTransportCore::tag() const {
    return protocol_ == kKivoNSProtocolUDP ? "KivoNSUDP" : "KivoNSTCP";
}

const char* KivoNSTransportCore::name() const {
    return protocol_ == kKivoNSProtocolUDP ? "KivoNSUDPImpl" : "KivoNSTCPImpl";
}

const char* KivoNSTransportCore::start_name() const {
    return NamesOf(kind_).start;
}

const char* KivoNSTransportCore::send_name() const {
    return NamesOf(kind_).send;
}

bool KivoNSTransportCore::SetServerAddress(const std::string& ip, int family, int port) {
    // Redirects bring ports from the wire: only real port numbers are kept.
    if (ip.empty() || port <= 0 || port > kMaxPort)
        return false;
    const DNSAddressList found = SystemResolve(ip);
    if (!found.empty()) {
        ip_ = found.front().first;
        family_ = found.front().second;
    } else {
        ip_ = ip;
        family_ = family;
    }
    port_ = port;
    return true;
}

bool KivoNSTransportCore::Accept(int kind, const std::string& request_id, bool has_delegate) const {
    const char* start = NamesOf(kind).start;
    if (kind != kind_) {
        syslog_ex(1, kivolog_notice, tag(), __LINE__, "[%s::%s] type %d is not right", name(),
                  start, kind_);
        return false;
    }
    if (request_id.empty() || !has_delegate) {
        const bool udp = protocol_ == kKivoNSProtocolUDP;
        const esyslog_type level =
            !udp && kind >= kKivoNSKindNetworkTrace ? kivolog_error : kivolog_notice;
        // The UDP domain resolve has always spelt this line its own way.
        if (udp && kind == kKivoNSKindResolve) {
            syslog_ex(1, level, tag(), __LINE__, "[%s::%s] requestId %s or delegate is nullptr",
                      name(), start, request_id.c_str());
        } else {
            syslog_ex(1, level, tag(), __LINE__, "[%s::%s] requestId %s or delegate is nulptr",
                      name(), start, request_id.c_str());
        }
        return false;
    }
    return true;
}

void KivoNSTransportCore::Arm(const std::string& request_id, int timeout_ms) {
    request_id_ = request_id;
    seq_ = KIVO::AV::KivoGetNextSeq();
    timer_->SetTimer(timeout_ms > 0 ? static_cast<unsigned int>(timeout_ms) : 0u, timer_id(), 1);
}

template <class Delegate>
bool KivoNSTransportCore::Begin(int kind,
                                const std::string& request_id,
                                int timeout_ms,
                                Delegate* slot,
                                const Delegate& delegate) {
    if (!Accept(kind, request_id, static_cast<bool>(delegate)))
        return false;
    *slot = delegate;
    Arm(request_id, timeout_ms);
    return true;
}

bool KivoNSTransportCore::BeginInit(const std::string& request_id,
                                    int timeout_ms,
                                    const KivoNSInitRequestConfig& switches,
                                    const KivoNSInitDelegate& delegate) {
    if (!Begin(kKivoNSKindInit, request_id, timeout_ms, &init_, delegate))
        return false;
    switches_ = switches;
    return true;
}

bool KivoNSTransportCore::BeginResolve(const std::string& request_id,
                                       int timeout_ms,
                                       const std::string& domain,
                                       const KivoNSResolveDelegate& delegate) {
    if (!Begin(kKivoNSKindResolve, request_id, timeout_ms, &resolve_, delegate))
        return false;
    domain_ = domain;
    return true;
}

bool KivoNSTransportCore::BeginNetworkTrace(const std::string& request_id,
                                            int timeout_ms,
                                            const KivoNSNetworkTraceDelegate& delegate) {
    return Begin(kKivoNSKindNetworkTrace, request_id, timeout_ms, &trace_, delegate);
}

bool KivoNSTransportCore::BeginNtp(const std::string& request_id,
                                   int timeout_ms,
                                   const KivoNSNtpDelegate& delegate) {
    return Begin(kKivoNSKindNtp, request_id, timeout_ms, &ntp_, delegate);
}

bool KivoNSTransportCore::BeginNetAgent(const std::string& request_id,
                                        int timeout_ms,
                                        const KivoNSNetAgentDelegate& delegate) {
    return Begin(kKivoNSKindNetAgent, request_id, timeout_ms, &agent_, delegate);
}

bool KivoNSTransportCore::BeginAddress(const std::string& request_id,
                                       int timeout_ms,
                                       const KivoNSAddressDelegate& delegate) {
    return Begin(kKivoNSKindAddress, request_id, timeout_ms, &address_, delegate);
}

std::string KivoNSTransportCore::BuildRequest() const {
    std::string packet;
    switch (kind_) {
        case kKivoNSKindInit:
            packet =
                EncodeGetEntrancesRequest(request_id_, switches_.quelto, switches_.dravik, app_);
            break;
        case kKivoNSKindResolve:
            packet = EncodeResolveDomainRequest(request_id_, domain_, app_);
            break;
        case kKivoNSKindNetworkTrace:
            packet = EncodeGetDetectConfigAddrRequest(request_id_, app_);
            break;
        case kKivoNSKindNtp:
            packet = EncodeGetNtpAddrsRequest(request_id_, app_);
            break;
        case kKivoNSKindNetAgent:
            packet = EncodeAccesshubDispatchRequest(request_id_, app_);
            break;
        case kKivoNSKindAddress:
            packet = EncodeGetKivoNSAddrsRequest(request_id_, app_);
            break;
        default:
            break;
    }
    if (packet.empty()) {
        // Only the UDP kinds that report it through their start say it loudly.
        const esyslog_type level =
            protocol_ == kKivoNSProtocolUDP && kind_ >= kKivoNSKindNetworkTrace ? kivolog_error
                                                                                : kivolog_notice;
        syslog_ex(1, level, tag(), __LINE__, "[%s::%s] sendData is empty", name(), send_name());
    }
    return packet;
}

template <class Result>
void KivoNSTransportCore::Deliver(KivoNSDelegate<Result>* slot,
                                  const std::shared_ptr<Result>& result) {
    timer_->KillTimer(kKivoAllTimers);
    // The local copy outlives the transport if the owner deletes it inside.
    KivoNSDelegate<Result> delegate;
    delegate.swap(*slot);
    if (delegate)
        delegate(result);
}

template <class Result>
void KivoNSTransportCore::Fail(KivoNSDelegate<Result>* slot,
                               uint32_t code,
                               const std::string& message) {
    if (!*slot)
        return;
    auto result = std::make_shared<Result>();
    result->error = code;
    result->message = message;
    Deliver(slot, result);
}

void KivoNSTransportCore::Report(uint32_t code, const std::string& message) {
    timer_->KillTimer(kKivoAllTimers);
    switch (kind_) {
        case kKivoNSKindInit:
            return Fail(&init_, code, message);
        case kKivoNSKindResolve:
            return Fail(&resolve_, code, message);
        case kKivoNSKindNetworkTrace:
            return Fail(&trace_, code, message);
        case kKivoNSKindNtp:
            return Fail(&ntp_, code, message);
        case kKivoNSKindNetAgent:
            return Fail(&agent_, code, message);
        case kKivoNSKindAddress:
            return Fail(&address_, code, message);
        default:
            return;
    }
}

void KivoNSTransportCore::ReportRequestError(uint32_t code) {
    Report(code, GetKivoNSErrorMessage(code));
}

bool KivoNSTransportCore::HasDelegate() const {
    return init_ || resolve_ || trace_ || ntp_ || agent_ || address_;
}

template <class Result>
KivoNSTransportCore::Outcome KivoNSTransportCore::Reply(KivoNSDelegate<Result>* slot,
                                                        void (*decode)(const std::string&,
                                                                       std::string*,
                                                                       Result*),
                                                        const std::string& packet,
                                                        const char* handler) {
    // A reply to a kind this transport does not run, or one already reported.
    if (!*slot)
        return Outcome::kIgnored;
    auto result = std::make_shared<Result>();
    std::string echoed;
    decode(packet, &echoed, result.get());
    if (result->error != 0) {
        syslog_ex(1, kivolog_error, tag(), __LINE__, "[%s::%s] error: %d", name(), handler,
                  static_cast<int>(result->error));
    } else if (echoed != request_id_) {
        syslog_ex(1, kivolog_notice, tag(), __LINE__, "[%s::%s] requestId %s isn't match %s",
                  name(), handler, echoed.c_str(), request_id_.c_str());
        return Outcome::kIgnored;
    }
    Deliver(slot, result);
    return Outcome::kReported;
}

KivoNSTransportCore::Outcome KivoNSTransportCore::Redirect(const std::string& packet) {
    if (!HasDelegate())
        return Outcome::kIgnored;
    KivoNSRedirectResult redirect;
    std::string echoed;
    DecodeRedirect(packet, &echoed, &redirect);
    if (redirect.error != 0) {
        syslog_ex(1, kivolog_error, tag(), __LINE__, "[%s::RecvRedirectResponse] error: %d", name(),
                  static_cast<int>(redirect.error));
        Report(redirect.error, redirect.message);
        return Outcome::kReported;
    }
    if (echoed != request_id_) {
        syslog_ex(1, kivolog_notice, tag(), __LINE__,
                  "[%s::RecvRedirectResponse] requestId %s isn't match %s", name(), echoed.c_str(),
                  request_id_.c_str());
        return Outcome::kIgnored;
    }
    // Of the entries this transport can use, the last one with an address wins.
    const int other_protocol =
        protocol_ == kKivoNSProtocolUDP ? kKivoNSProtocolTCP : kKivoNSProtocolUDP;
    const NameServerAddressInfo* chosen = nullptr;
    for (const NameServerAddressInfo& entry : redirect.addresses) {
        if (entry.protocol != other_protocol && !entry.ip.empty())
            chosen = &entry;
    }
    syslog_ex(1, kivolog_notice, tag(), __LINE__,
              "[%s::RecvRedirectResponse] redirect ip %s, port %d", name(),
              chosen ? chosen->ip.c_str() : "", chosen ? chosen->port : 0);
    if (chosen && SetServerAddress(chosen->ip, KivoNSAddressFamily(chosen->ip), chosen->port))
        return Outcome::kRedirected;
    ReportRequestError(kKivoNSErrorEmptyRedirect);
    return Outcome::kReported;
}

KivoNSTransportCore::Outcome KivoNSTransportCore::HandlePacket(const std::string& packet) {
    switch (NSPacketType(packet)) {
        case kNSGetEntrancesResponse:
            return Reply(&init_, &DecodeGetEntrancesResponse, packet, kKindNames[0].recv);
        case kNSRedirect:
            return Redirect(packet);
        case kNSResolveDomainResponse:
            return Reply(&resolve_, &DecodeResolveDomainResponse, packet, kKindNames[1].recv);
        case kNSDetectConfigResponse:
            return Reply(&trace_, &DecodeGetDetectConfigAddrResponse, packet, kKindNames[2].recv);
        case kNSNtpAddrsResponse:
            return Reply(&ntp_, &DecodeGetNtpAddrsResponse, packet, kKindNames[3].recv);
        case kNSAccesshubResponse:
            return Reply(&agent_, &DecodeAccesshubDispatchResponse, packet, kKindNames[4].recv);
        case kNSKivoNSAddrsResponse:
            return Reply(&address_, &DecodeGetKivoNSAddrsResponse, packet, kKindNames[5].recv);
        default:
            return Outcome::kIgnored;
    }
}

}  // namespace CONNECTION
}  // namespace KIVO
