// What the three probes of the network detector share: their result record,
// the address they resolve a target to, and CNetDetector, the message
// exchange of the TCP and UDP probes (one request in flight, a reply counts
// only when it echoes that request's id).
//
// Threads: used on the connection layer's "net" task only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "connection/detector/detect_packet.h"
#include "connection/detector/kivo_net_detect_types.h"
#include "connection/http/http_dns_source.h"

namespace KIVO {
namespace CONNECTION {

// Result codes of the detector and its probes.
constexpr int32_t kDetectNoAddress = 1000404;
constexpr int32_t kDetectStartRefused = 1001003;
constexpr int32_t kDetectConnectFailed = 1001004;
constexpr int32_t kDetectHttpPending = 1001005;
constexpr int32_t kDetectHttpNotStarted = 1001006;
constexpr int32_t kDetectSendFailed = 1001008;
constexpr int32_t kDetectUdpPending = 1001009;
constexpr int32_t kDetectTcpPending = 1001010;
constexpr int32_t kDetectBadReply = 6100001;
constexpr int32_t kDetectWrongRequestId = 6100002;
constexpr int32_t kDetectNoReply = 6100004;
constexpr int32_t kDetectPeerClosed = 6100006;

// How long a message waits for its reply (TCP and UDP).
constexpr unsigned kDetectReplyTimeoutMs = 2000;
// How long a resolution through the DNS module may take.
constexpr int kDetectDnsTimeoutMs = 2000;

struct DetectProbeResult {
    int32_t error_code = 0;
    uint32_t request_id = 0;
    // TCP, UDP: the target as requested. HTTP: the address resolved.
    std::string ip;
    int32_t port = 0;
    // TCP: ms from the connect's start to its outcome.
    int64_t connect_ms = 0;
    int64_t start_ms = 0;
    int64_t end_ms = 0;
    int64_t dns_begin_ms = 0;
    int64_t dns_end_ms = 0;
    std::vector<KivoDetectItem> items;
};

using DetectProbeCallback = std::function<void(const std::shared_ptr<DetectProbeResult>&)>;

struct DetectAddress {
    std::string ip;
    int family = 0;  // 2 or 30
};

// The first address of host, through the DNS module or the system resolver.
// *dns (when given) receives the DNS module's answer, for its times.
bool ResolveDetectHost(IHttpDnsSource* dns_module,
                       bool use_dns_module,
                       const std::string& host,
                       DetectAddress* address,
                       DNSData* dns = nullptr);

// Ends a probe: the end time and code go into result, which is handed to
// the callback (taken out of *callback, so it is called once at most).
void EndProbe(DetectProbeCallback* callback,
              const std::shared_ptr<DetectProbeResult>& result,
              int32_t code);

// The identity the probes send: application 0, business 0, mode 1.
class CNetDetector {
  public:
    explicit CNetDetector(std::shared_ptr<IHttpDnsSource> dns_module);

    // A new result record of a TCP or UDP probe of target; its messages are
    // the ones to send. False when the target has no address (resolution
    // timed either way).
    bool Begin(uint32_t request_id,
               const std::string& target,
               int32_t port,
               bool use_dns_module,
               const std::vector<KivoDetectMessage>& messages,
               std::shared_ptr<DetectProbeResult>* result,
               DetectAddress* address);
    bool GetAddressIP(bool use_dns_module, const std::string& host, DetectAddress* address);
    // The next request packet under a fresh request id; false when no
    // message remains or the next one cannot be encoded (the exchange ends).
    bool BuildNextRequest(std::string* packet);
    // Adds bytes (may be none) and looks at the next whole packet: 0 with
    // *matched clear while none is complete; 6100001 when it does not decode;
    // 6100002 when it answers another request.
    int32_t OnRecvNetData(const char* data, size_t size, bool* matched, DetectReply* reply);
    void ClearReceived() { recv_.clear(); }
    // Empties the buffer and forgets the request in flight.
    void Reset();

  private:
    std::shared_ptr<IHttpDnsSource> dns_module_;
    DetectIdentity identity_;
    std::string request_id_;
    std::string recv_;
    std::deque<KivoDetectMessage> messages_;
};

}  // namespace CONNECTION
}  // namespace KIVO
