#include "connection/detector/detect_probe.h"

#include "base/log/kivo_log.h"
#include "base/thread/kivo_time.h"
#include "connection/dns/kivo_system_resolve.h"
#include "connection/util/kivo_conn_util.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "CDetectBuf";

}  // namespace

bool ResolveDetectHost(IHttpDnsSource* dns_module,
                       bool use_dns_module,
                       const std::string& host,
                       DetectAddress* address,
                       DNSData* dns) {
    if (host.empty())
        return false;
    if (use_dns_module) {
        if (dns_module == nullptr)
            return false;
        DNSData answer = dns_module->DNSResolve(host, kDetectDnsTimeoutMs, true);
        const bool found = !answer.ips.empty();
        if (found) {
            address->ip = answer.ips.front().ip;
            address->family = answer.ips.front().family;
        } else {
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[CNetDetector::GetAddressIP] dns is empty");
        }
        if (dns)
            *dns = std::move(answer);
        return found;
    }
    const DNSAddressList list = SystemResolve(host);
    if (list.empty())
        return false;
    for (const auto& entry : list)
        syslog_ex(1, kivolog_debug, kTag, __LINE__, "[CNetDetector::GetAddressIP] getaddrinfo %s",
                  entry.first.c_str());
    address->ip = list.front().first;
    address->family = list.front().second;
    return true;
}

void EndProbe(DetectProbeCallback* callback,
              const std::shared_ptr<DetectProbeResult>& result,
              int32_t code) {
    result->end_ms = kivo_gettimeofday_millisecond();
    result->error_code = code;
    DetectProbeCallback call = std::move(*callback);
    *callback = nullptr;
    if (call)
        call(result);
}

CNetDetector::CNetDetector(std::shared_ptr<IHttpDnsSource> dns_module)
    : dns_module_(std::move(dns_module)) {}

bool CNetDetector::Begin(uint32_t request_id,
                         const std::string& target,
                         int32_t port,
                         bool use_dns_module,
                         const std::vector<KivoDetectMessage>& messages,
                         std::shared_ptr<DetectProbeResult>* result,
                         DetectAddress* address) {
    auto record = std::make_shared<DetectProbeResult>();
    record->start_ms = kivo_gettimeofday_millisecond();
    record->request_id = request_id;
    record->ip = target;
    record->port = port;
    messages_.assign(messages.begin(), messages.end());
    record->dns_begin_ms = kivo_gettimeofday_millisecond();
    const bool resolved = GetAddressIP(use_dns_module, target, address);
    record->dns_end_ms = kivo_gettimeofday_millisecond();
    *result = std::move(record);
    return resolved;
}

bool CNetDetector::GetAddressIP(bool use_dns_module,
                                const std::string& host,
                                DetectAddress* address) {
    return ResolveDetectHost(dns_module_.get(), use_dns_module, host, address);
}

bool CNetDetector::BuildNextRequest(std::string* packet) {
    if (messages_.empty())
        return false;
    request_id_ = KIVO::BASE::KivoGetRequestID();
    if (!CKivoDetectPacket::EncodeDetectPackage(request_id_, messages_.front(), identity_,
                                                packet))
        return false;
    messages_.pop_front();
    return true;
}

int32_t CNetDetector::OnRecvNetData(const char* data,
                                    size_t size,
                                    bool* matched,
                                    DetectReply* reply) {
    *matched = false;
    if (data && size > 0)
        recv_.append(data, size);
    std::string packet;
    if (!CutDetectPacket(&recv_, &packet))
        return 0;
    std::string received_id;
    if (!CKivoDetectPacket::DecodeDetectPackage(packet.data(), packet.size(), &received_id,
                                                reply)) {
        syslog_ex(1, kivolog_error, kTag, __LINE__, "[CNetDetector::OnRecvNetData] decode data error");
        return kDetectBadReply;
    }
    // With no request in flight nothing can match, not even an empty id.
    if (request_id_.empty() || received_id != request_id_) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[CNetDetector::OnRecvNetData] localReqID=%s,sever=%s", request_id_.c_str(),
                  received_id.c_str());
        return kDetectWrongRequestId;
    }
    *matched = true;
    return 0;
}

void CNetDetector::Reset() {
    recv_.clear();
    request_id_.clear();
}

}  // namespace CONNECTION
}  // namespace KIVO
