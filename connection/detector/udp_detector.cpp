#include "connection/detector/udp_detector.h"

#include <algorithm>

#include "base/log/kivo_log.h"
#include "base/socket/kivo_socket_factory.h"
#include "base/thread/kivo_time.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "UDPDetect";
constexpr unsigned kReplyTimer = 10003;

}  // namespace

UDPDetector::UDPDetector(std::shared_ptr<IHttpDnsSource> dns_module)
    : detector_(std::move(dns_module)) {}

UDPDetector::~UDPDetector() {
    KillTimer(kKivoAllTimers);
    CloseSocket();
}

bool UDPDetector::StartUDPDetect(uint32_t request_id,
                                 const std::string& target,
                                 int32_t port,
                                 bool use_dns_module,
                                 const std::vector<KivoDetectMessage>& messages,
                                 const DetectProbeCallback& callback) {
    if (target.empty() || port == 0) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[UDPDetector::StartUDPDetect] ip or port is empty");
        return false;
    }
    auto keep = shared_from_this();
    callback_ = callback;
    if (!detector_.Begin(request_id, target, port, use_dns_module, messages, &result_,
                         &address_)) {
        Finish(kDetectNoAddress);
        return true;
    }
    port_ = static_cast<uint16_t>(port);
    socket_ = KIVOCreateNoneProxyUDPSocket();
    if (socket_ != nullptr) {
        socket_->SetSink(this);
        socket_->Create(0, "", 0);
    }
    SendNext(0);
    return true;
}

void UDPDetector::OnCreate(bool, unsigned short, CKIVOIUDPSocket*) {}

void UDPDetector::SendNext(int32_t code_when_done) {
    std::string packet;
    if (!detector_.BuildNextRequest(&packet)) {
        Finish(code_when_done);
        return;
    }
    if (socket_ != nullptr)
        socket_->SendToV6(address_.ip.c_str(), address_.family, port_, packet.data(),
                          static_cast<int>(packet.size()));
    item_ = KivoDetectItem();
    item_.send_time_ms = kivo_gettimeofday_millisecond();
    SetTimer(kDetectReplyTimeoutMs, kReplyTimer, 1);
}

void UDPDetector::OnRecv(const void* data,
                         int len,
                         const char* from_ip,
                         unsigned short from_port,
                         CKIVOIUDPSocket* socket) {
    if (finished_ || socket != socket_ || data == nullptr || len <= 0)
        return;
    if (from_ip == nullptr || address_.ip != from_ip || from_port != port_) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[UDPDetector::OnRecv] datagram from %s:%u ignored", from_ip ? from_ip : "",
                  from_port);
        return;
    }
    auto keep = shared_from_this();
    bool matched = false;
    DetectReply reply;
    // One datagram is one packet: a short one is ignored, not joined to the next.
    detector_.ClearReceived();
    const int32_t code =
        detector_.OnRecvNetData(static_cast<const char*>(data), static_cast<size_t>(len),
                                &matched, &reply);
    if (code != 0) {
        Finish(code);
        return;
    }
    if (!matched)
        return;
    KillTimer(kReplyTimer);
    item_.code = 0;
    item_.payload = std::move(reply.payload);
    item_.recv_time_ms = kivo_gettimeofday_millisecond();
    result_->items.push_back(std::move(item_));
    SendNext(0);
}

void UDPDetector::OnTimer(unsigned int id) {
    if (id != kReplyTimer || finished_)
        return;
    auto keep = shared_from_this();
    item_.code = kDetectNoReply;
    result_->items.push_back(std::move(item_));
    SendNext(kDetectNoReply);
}

void UDPDetector::CloseSocket() {
    if (socket_ == nullptr)
        return;
    socket_->SetSink(nullptr);
    socket_->Close();
    delete socket_;
    socket_ = nullptr;
}

void UDPDetector::Finish(int32_t code) {
    if (finished_)
        return;
    finished_ = true;
    KillTimer(kKivoAllTimers);
    CloseSocket();
    detector_.Reset();
    // Answered messages first, timed-out ones after.
    std::stable_sort(result_->items.begin(), result_->items.end(),
                     [](const KivoDetectItem& a, const KivoDetectItem& b) { return a.code < b.code; });
    EndProbe(&callback_, result_, code);
}

}  // namespace CONNECTION
}  // namespace KIVO
