#include "connection/nameservice/ns_udp_transport.h"

#include "base/log/kivo_log.h"
#include "base/socket/kivo_socket_factory.h"
#include "connection/nameservice/ns_codec.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "KivoNSUDP";

bool HasExtraInput(int kind) {
    return kind == kKivoNSKindInit || kind == kKivoNSKindResolve;
}

}  // namespace

KivoNSUDPImpl::KivoNSUDPImpl(int kind, const KivoAppInfo& app)
    : core_(kind, app, kKivoNSProtocolUDP, this) {}

KivoNSUDPImpl::~KivoNSUDPImpl() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoNSUDPImpl::~KivoNSUDPImpl]");
    KillTimer(kKivoAllTimers);
    DropSocket();
}

bool KivoNSUDPImpl::SetServerAddress(const std::string& ip, int family, int port) {
    return core_.SetServerAddress(ip, family, port);
}

void KivoNSUDPImpl::LogSend() const {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoNSUDPImpl::%s] send udp to %s:%d",
              HasExtraInput(core_.kind()) ? core_.send_name() : core_.start_name(),
              core_.ip().c_str(), core_.port());
}

bool KivoNSUDPImpl::Started(bool begun) {
    if (!begun)
        return false;
    const bool sent = DoSendRequest();
    return HasExtraInput(core_.kind()) || sent;
}

bool KivoNSUDPImpl::InitNameService(const std::string& request_id,
                                    int timeout_ms,
                                    const KivoNSInitRequestConfig& switches,
                                    const KivoNSInitDelegate& delegate) {
    return Started(core_.BeginInit(request_id, timeout_ms, switches, delegate));
}

bool KivoNSUDPImpl::DomainResolve(const std::string& request_id,
                                  int timeout_ms,
                                  const std::string& domain,
                                  const KivoNSResolveDelegate& delegate) {
    return Started(core_.BeginResolve(request_id, timeout_ms, domain, delegate));
}

// The kinds without extra input say where they send before their checks.
bool KivoNSUDPImpl::GetNetworkTraceConfig(const std::string& request_id,
                                          int timeout_ms,
                                          const KivoNSNetworkTraceDelegate& delegate) {
    LogSend();
    return Started(core_.BeginNetworkTrace(request_id, timeout_ms, delegate));
}

bool KivoNSUDPImpl::GetNtpServerConfig(const std::string& request_id,
                                       int timeout_ms,
                                       const KivoNSNtpDelegate& delegate) {
    LogSend();
    return Started(core_.BeginNtp(request_id, timeout_ms, delegate));
}

bool KivoNSUDPImpl::GetNetAgentAddressInfo(const std::string& request_id,
                                           int timeout_ms,
                                           const KivoNSNetAgentDelegate& delegate) {
    LogSend();
    return Started(core_.BeginNetAgent(request_id, timeout_ms, delegate));
}

bool KivoNSUDPImpl::GetKivoNSAddressInfo(const std::string& request_id,
                                         int timeout_ms,
                                         const KivoNSAddressDelegate& delegate) {
    LogSend();
    return Started(core_.BeginAddress(request_id, timeout_ms, delegate));
}

void KivoNSUDPImpl::DropSocket() {
    if (socket_ != nullptr) {
        socket_->SetSink(nullptr);
        socket_->Close();
        delete socket_;
        socket_ = nullptr;
    }
}

bool KivoNSUDPImpl::DoSendRequest() {
    if (HasExtraInput(core_.kind()))
        LogSend();
    DropSocket();
    socket_ = KIVOCreateNoneProxyUDPSocket();
    if (socket_ == nullptr || !socket_->Create(0, "", 0)) {
        // Nothing can come back; the time-out ends the request.
        syslog_ex(1, kivolog_error, kTag, __LINE__, "[KivoNSUDPImpl::%s] create socket failed",
                  core_.send_name());
    } else {
        socket_->SetSink(this);
    }
    const std::string packet = core_.BuildRequest();
    if (packet.empty())
        return false;
    // A lost datagram is not noticed here: the time-out covers it.
    if (socket_ != nullptr)
        socket_->SendToV6(core_.ip().c_str(), core_.family(),
                          static_cast<unsigned short>(core_.port()), packet.data(),
                          static_cast<int>(packet.size()));
    return true;
}

void KivoNSUDPImpl::OnCreate(bool, unsigned short, CKIVOIUDPSocket*) {}

void KivoNSUDPImpl::OnRecv(const void* data,
                           int length,
                           const char*,
                           unsigned short,
                           CKIVOIUDPSocket* socket) {
    if (socket != socket_ || data == nullptr || length < static_cast<int>(kNSHeaderSize))
        return;
    const std::string packet(static_cast<const char*>(data), static_cast<size_t>(length));
    if (packet.size() < kNSHeaderSize + NSBodyLength(packet))
        return;
    if (core_.HandlePacket(packet) == KivoNSTransportCore::Outcome::kRedirected)
        DoSendRequest();
}

void KivoNSUDPImpl::OnTimer(unsigned int id) {
    if (id == core_.timer_id())
        core_.ReportRequestError(kKivoNSErrorTimeout);
}

}  // namespace CONNECTION
}  // namespace KIVO
