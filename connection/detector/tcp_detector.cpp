#include "connection/detector/tcp_detector.h"

#include "base/log/kivo_log.h"
#include "base/thread/kivo_time.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "TCPDetect";
constexpr unsigned kReplyTimer = 10004;

}  // namespace

TCPDetector::TCPDetector(std::shared_ptr<IHttpDnsSource> dns_module)
    : detector_(std::move(dns_module)) {}

TCPDetector::~TCPDetector() {
    KillTimer(kKivoAllTimers);
    CloseSocket();
}

bool TCPDetector::StartTCPDetect(uint32_t request_id,
                                 const std::string& target,
                                 int32_t port,
                                 bool use_dns_module,
                                 int32_t connect_timeout_ms,
                                 const std::vector<KivoDetectMessage>& messages,
                                 const DetectProbeCallback& callback) {
    if (target.empty() || port == 0) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[TCPDetector::StartTCPDetect] ip or port is empty");
        return false;
    }
    auto keep = shared_from_this();
    callback_ = callback;
    DetectAddress address;
    if (!detector_.Begin(request_id, target, port, use_dns_module, messages, &result_,
                         &address)) {
        Finish(kDetectNoAddress);
        return true;
    }
    client_ = std::make_shared<KivoSocketClient>();
    client_->SetCallback(this);
    connect_start_ms_ = kivo_gettimeofday_millisecond();
    const unsigned timeout = connect_timeout_ms > 0 ? static_cast<unsigned>(connect_timeout_ms) : 0;
    if (!client_->Connect(address.ip, port, timeout))
        Finish(kDetectConnectFailed);
    return true;
}

void TCPDetector::OnConnected(bool success) {
    if (finished_)
        return;
    auto keep = shared_from_this();
    result_->connect_ms = kivo_gettimeofday_millisecond() - connect_start_ms_;
    connect_start_ms_ = 0;
    if (!success) {
        Finish(kDetectConnectFailed);
        return;
    }
    SendNext();
}

void TCPDetector::SendNext() {
    std::string packet;
    if (!detector_.BuildNextRequest(&packet)) {
        Finish(0);
        return;
    }
    if (!client_ || !client_->Send(packet.data(), static_cast<int>(packet.size()))) {
        syslog_ex(1, kivolog_error, kTag, __LINE__, "[TCPDetector::DoSend] socket error.");
        Finish(kDetectSendFailed);
        return;
    }
    item_ = KivoDetectItem();
    item_.send_time_ms = kivo_gettimeofday_millisecond();
    SetTimer(kDetectReplyTimeoutMs, kReplyTimer, 1);
}

void TCPDetector::OnRecvData(const std::string& bytes) {
    if (finished_)
        return;
    auto keep = shared_from_this();
    const char* data = bytes.data();
    size_t size = bytes.size();
    // Replies that came together are taken one by one: each must answer the
    // request sent after the one before it.
    while (!finished_) {
        bool matched = false;
        DetectReply reply;
        const int32_t code = detector_.OnRecvNetData(data, size, &matched, &reply);
        data = nullptr;
        size = 0;
        if (code != 0) {
            Finish(code);
            return;
        }
        if (!matched)
            return;
        KillTimer(kReplyTimer);
        item_.payload = std::move(reply.payload);
        item_.recv_time_ms = kivo_gettimeofday_millisecond();
        result_->items.push_back(item_);
        SendNext();
    }
}

void TCPDetector::OnConnectClose() {
    if (finished_)
        return;
    auto keep = shared_from_this();
    syslog_ex(1, kivolog_error, kTag, __LINE__, "[TCPDetector::OnClose]");
    Finish(kDetectPeerClosed);
}

void TCPDetector::OnTimer(unsigned int id) {
    if (id != kReplyTimer || finished_)
        return;
    auto keep = shared_from_this();
    syslog_ex(1, kivolog_error, kTag, __LINE__, "[TCPDetector::OnTimer] no reply in %u ms",
              kDetectReplyTimeoutMs);
    Finish(kDetectNoReply);
}

void TCPDetector::CloseSocket() {
    if (!client_)
        return;
    client_->SetCallback(nullptr);
    client_->Close();
    client_.reset();
}

void TCPDetector::Finish(int32_t code) {
    if (finished_)
        return;
    finished_ = true;
    KillTimer(kKivoAllTimers);
    CloseSocket();
    detector_.Reset();
    EndProbe(&callback_, result_, code);
}

}  // namespace CONNECTION
}  // namespace KIVO
