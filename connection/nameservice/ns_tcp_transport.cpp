#include "connection/nameservice/ns_tcp_transport.h"

#include "base/log/kivo_log.h"
#include "base/socket/kivo_socket.h"
#include "base/socket/kivo_socket_factory.h"
#include "connection/nameservice/ns_codec.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "KivoNSTCP";
constexpr unsigned kConnectTimeoutMs = 2000;
constexpr int kReadable = 2;
constexpr int kWritable = 4;

}  // namespace

KivoNSTCPImpl::KivoNSTCPImpl(int kind, const KivoAppInfo& app)
    : core_(kind, app, kKivoNSProtocolTCP, this) {}

KivoNSTCPImpl::~KivoNSTCPImpl() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoNSTCPImpl::~KivoNSTCPImpl]");
    KillTimer(kKivoAllTimers);
    DropConnecting();
    DropConnected();
}

bool KivoNSTCPImpl::SetServerAddress(const std::string& ip, int family, int port) {
    return core_.SetServerAddress(ip, family, port);
}

bool KivoNSTCPImpl::Started(bool begun) {
    if (!begun)
        return false;
    DoConnectRequest();
    return true;
}

bool KivoNSTCPImpl::InitNameService(const std::string& request_id,
                                    int timeout_ms,
                                    const KivoNSInitRequestConfig& switches,
                                    const KivoNSInitDelegate& delegate) {
    return Started(core_.BeginInit(request_id, timeout_ms, switches, delegate));
}

bool KivoNSTCPImpl::DomainResolve(const std::string& request_id,
                                  int timeout_ms,
                                  const std::string& domain,
                                  const KivoNSResolveDelegate& delegate) {
    return Started(core_.BeginResolve(request_id, timeout_ms, domain, delegate));
}

bool KivoNSTCPImpl::GetNetworkTraceConfig(const std::string& request_id,
                                          int timeout_ms,
                                          const KivoNSNetworkTraceDelegate& delegate) {
    return Started(core_.BeginNetworkTrace(request_id, timeout_ms, delegate));
}

bool KivoNSTCPImpl::GetNtpServerConfig(const std::string& request_id,
                                       int timeout_ms,
                                       const KivoNSNtpDelegate& delegate) {
    return Started(core_.BeginNtp(request_id, timeout_ms, delegate));
}

bool KivoNSTCPImpl::GetNetAgentAddressInfo(const std::string& request_id,
                                           int timeout_ms,
                                           const KivoNSNetAgentDelegate& delegate) {
    return Started(core_.BeginNetAgent(request_id, timeout_ms, delegate));
}

bool KivoNSTCPImpl::GetKivoNSAddressInfo(const std::string& request_id,
                                         int timeout_ms,
                                         const KivoNSAddressDelegate& delegate) {
    return Started(core_.BeginAddress(request_id, timeout_ms, delegate));
}

void KivoNSTCPImpl::DropConnecting() {
    if (connecting_ != nullptr) {
        connecting_->SetSink(nullptr);
        delete connecting_;
        connecting_ = nullptr;
    }
}

void KivoNSTCPImpl::DropConnected() {
    if (connected_ != nullptr) {
        connected_->SetSink(nullptr);
        delete connected_;
        connected_ = nullptr;
    }
}

void KivoNSTCPImpl::DoConnectRequest() {
    buffer_.ClearRecvData();
    buffer_.ClearSendData();
    DropConnected();
    DropConnecting();
    connecting_ = KIVOCreateCnnTCPSocket();
    if (connecting_ == nullptr) {
        // A proxy is set: no direct connection; the time-out ends the request.
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[KivoNSTCPImpl::DoConnectRequest] no connecting socket");
        return;
    }
    connecting_->SetSink(this);
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[KivoNSTCPImpl::DoConnectRequest] connect ip: %s, port: %d", core_.ip().c_str(),
              core_.port());
    connecting_->Connect(core_.ip().c_str(), core_.port(), kConnectTimeoutMs);
}

void KivoNSTCPImpl::OnConnected(bool success, CKIVOITCPCnnSocket* socket, bool) {
    if (socket != connecting_)
        return;
    if (!success) {
        core_.ReportRequestError(kKivoNSErrorConnect);
        return;
    }
    DropConnected();
    const long long handle = connecting_->DetachHandle();
    DropConnecting();
    connected_ = KIVOCreateTCPSocket();
    if (connected_ == nullptr) {
        kivosocket_close(handle);
        core_.ReportRequestError(kKivoNSErrorConnect);
        return;
    }
    connected_->SetSink(this);
    // A connection nobody hears could only end by the time-out.
    if (!connected_->Attach(handle) || !connected_->SelectEvent(kReadable | kWritable, false)) {
        core_.ReportRequestError(kKivoNSErrorConnect);
        return;
    }
    DoSendRequest();
}

void KivoNSTCPImpl::DoSendRequest() {
    const std::string packet = core_.BuildRequest();
    if (packet.empty())
        return;  // the time-out ends the request
    buffer_.AppendSendData(packet.data(), static_cast<int>(packet.size()));
    if (!DoSend())
        core_.ReportRequestError(kKivoNSErrorSend);
}

bool KivoNSTCPImpl::DoSend() {
    const std::string& pending = buffer_.GetSendData();
    if (pending.empty())
        return true;
    if (connected_ == nullptr)
        return false;
    const int sent = connected_->Send(pending.data(), static_cast<int>(pending.size()));
    if (sent < 0) {
        syslog_ex(1, kivolog_error, kTag, __LINE__, "[KivoNSTCPImpl::DoSend] socket error.");
        return false;
    }
    if (sent == 0 || buffer_.RemoveSendData(sent) > 0)
        connected_->SelectEvent(kWritable, false);
    return true;
}

void KivoNSTCPImpl::OnSend(CKIVOITCPSocket* socket) {
    if (socket == connected_ && !DoSend())
        core_.ReportRequestError(kKivoNSErrorSend);
}

void KivoNSTCPImpl::OnRecv(CKIVOITCPSocket* socket) {
    if (socket != connected_)
        return;
    const int unread = socket->GetUnreadDataLen();
    if (unread <= 0)
        return;
    std::string chunk(static_cast<size_t>(unread), '\0');
    const int got = socket->Recv(&chunk[0], unread);
    if (got <= 0)
        return;
    buffer_.AppendRecvData(chunk.data(), got);
    // Bytes of more than one packet may have come in one read.
    while (!buffer_.GetRecvData().empty()) {
        const std::string& received = buffer_.GetRecvData();
        if (received.size() < kNSHeaderSize) {
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[KivoNSTCPImpl::OnRecv] less than header wait continue");
            return;
        }
        const size_t size = kNSHeaderSize + NSBodyLength(received);
        if (received.size() < size) {
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[KivoNSTCPImpl::OnRecv] not rev body will continue");
            return;
        }
        const std::string packet = received.substr(0, size);
        buffer_.RemoveRecvData(static_cast<int>(size));
        switch (core_.HandlePacket(packet)) {
            case KivoNSTransportCore::Outcome::kReported:
                return;  // the owner may have deleted this transport
            case KivoNSTransportCore::Outcome::kRedirected:
                DoConnectRequest();
                return;
            case KivoNSTransportCore::Outcome::kIgnored:
                break;
        }
    }
}

void KivoNSTCPImpl::OnClose(CKIVOITCPSocket* socket) {
    if (socket == connected_)
        core_.ReportRequestError(kKivoNSErrorClosed);
}

void KivoNSTCPImpl::OnTimer(unsigned int id) {
    if (id == core_.timer_id())
        core_.ReportRequestError(kKivoNSErrorTimeout);
}

}  // namespace CONNECTION
}  // namespace KIVO
