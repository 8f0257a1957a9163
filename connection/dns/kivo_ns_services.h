// What the DNS layer uses of the name-service client: the system-resolver
// helper, the address manager, the request objects and their records.
//
// The declarations are the client's (kivo_ns_client); the address manager
// lives here with the DNS module. DNS and HTTP tests that script system
// lookups link the stand-in of testing/fake_name_service instead of the
// client: it implements the same declarations.
//
// Threads: a request is started, answers and is deleted on one task (the
// task it was started on); its handler runs there, once. Deleting a request
// drops a pending handler.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/socket/kivo_socket.h"
#include "connection/agent/kivo_net_agent_address.h"
#include "connection/base/kivo_app_info.h"
#include "connection/dns/kivo_dns_data.h"

namespace KIVO {
namespace CONNECTION {

// Error codes of the name-service client's results.
constexpr uint32_t kKivoNSErrorDecode = 6100001;
constexpr uint32_t kKivoNSErrorServiceBase = 6200000;
constexpr uint32_t kKivoNSErrorTimeout = 6100004;
constexpr uint32_t kKivoNSErrorClosed = 6100006;
constexpr uint32_t kKivoNSErrorSend = 7000003;
constexpr uint32_t kKivoNSErrorNoAddress = 1004001;
constexpr uint32_t kKivoNSErrorRequest = 1004002;

// Report record of one system lookup.
struct LocalDNSResolveEvent {
    int64_t start_time = 0;
    int64_t end_time = 0;
    std::string host;
    std::vector<std::string> ips;
};

using LocalDNSResolveHandler =
    std::function<void(const DNSAddressList&, const std::shared_ptr<LocalDNSResolveEvent>&)>;

// Runs the system lookup of host on the calling thread (blocking), then calls
// handler once. An empty host answers at once with an empty list and no event.
void ResolveLocalDNSAndNotify(const std::string& host, const LocalDNSResolveHandler& handler);

// NameServerAddressInfo::protocol.
constexpr int kKivoNSProtocolTCP = 0;
constexpr int kKivoNSProtocolUDP = 1;

// One name-service server address. Unusable (no transport is started for
// it) while ip is empty or port is 0.
struct NameServerAddressInfo {
    // 0 TCP, 1 UDP.
    int protocol = kKivoNSProtocolTCP;
    std::string ip;
    // 2 IPv4, 30 IPv6.
    int family = KIVO_AF_INET;
    int port = 0;
};

// The services the initial-service request asks for.
struct KivoNSInitRequestConfig {
    bool quelto = true;
    bool dravik = false;
};

// One attempt of a request on one address. An attempt that was aborted
// keeps end_time 0 and code 0.
struct KivoNSRequestAttempt {
    int64_t start_time = 0;
    int64_t end_time = 0;
    uint32_t code = 0;
    std::string message;
    // "tcp" or "udp".
    std::string protocol;
    std::string ip;
    uint32_t port = 0;
    std::string request_id;
    std::string extra_text;
    std::vector<std::string> extra_list;
};

// Report record of one run of a request.
struct KivoNSRequestEvent {
    int64_t start_time = 0;
    int64_t end_time = 0;
    std::vector<KivoNSRequestAttempt> attempts;
};

// The name-service server addresses of three sources, merged into an ordered
// list of groups: source 2 (the initial-service reply's UDP addresses, each
// after the first paired with a TCP one), then source 1 (the first address
// over UDP, then every address over UDP and TCP), then source 0 (its first
// two addresses over UDP, then over TCP). Hands out the current group (or
// the last address that answered, alone) and moves on when an address of it
// fails. Thread-safe: one recursive mutex guards every operation.
class KivoNSAddressManager {
  public:
    KivoNSAddressManager();
    // Replaces the list of source 0, 1 or 2 (empty clears it); any other
    // source stores nothing. Every call rebuilds the total list, returns to
    // its first group and forgets the last successful address.
    void SetKivoNSServerAddress(const std::vector<NameServerAddressInfo>& addresses, int source);
    std::vector<NameServerAddressInfo> GetCurrentAddressList();
    // Forgets the remembered address when the ip matches it, else advances
    // when the current group holds this ip over this protocol; the index
    // wraps to the first group after the last.
    void NameServiceRequestFailed(const NameServerAddressInfo& address);
    void NameServiceRequestSuccessed(const NameServerAddressInfo& address);

  private:
    void UpdateTotalAddressList();
    void Advance();

    std::recursive_mutex mutex_;
    std::vector<std::vector<NameServerAddressInfo>> total_;
    uint32_t index_ = 0;
    NameServerAddressInfo last_success_;
    std::vector<NameServerAddressInfo> sources_[3];
};

class NSRequestRun;

// Base of the name-service requests: the identity, the address manager
// (weakly) and the running attempts. Destroying a request ends its attempts
// without a callback.
class KivoNSRequest {
  public:
    KivoNSRequest(const std::shared_ptr<KivoNSAddressManager>& manager, const KivoAppInfo& app);
    virtual ~KivoNSRequest();

  protected:
    std::weak_ptr<KivoNSAddressManager> manager_;
    KivoAppInfo app_;
    std::shared_ptr<NSRequestRun> run_;
};

struct KivoNSInitResult {
    uint32_t error = 0;
    std::string message;
    int32_t strategy = 0;
    std::vector<NameServerAddressInfo> ns_addresses;
    NSAddressSet http_set;  // first group
    NSAddressSet https_set;
    NSAddressSet service_sets[3];  // second group
    uint32_t ttl_ms = 0;
    uint64_t value = 0;
};

struct KivoNSDomainResolveResult {
    uint32_t error = 0;
    std::string message;
    NSAddressSet set;
    uint32_t ttl_ms = 0;
};

struct KivoNSGetServerAddressResult {
    uint32_t error = 0;
    std::string message;
    std::vector<NameServerAddressInfo> addresses;
};

struct KivoNSNetworkTraceConfigResult {
    uint32_t error = 0;
    std::string message;
    std::string config;
};

struct KivoNSNtpServerConfigResult {
    uint32_t error = 0;
    std::string message;
    std::vector<std::string> servers;
};

// The access-hub dispatch content; the codec fills crypto_rand,
// crypto_secret (secrets: never log them) and the groups, in reply order
// and then "opt_ports".
struct KivoNSGetNetAgentAddressResult {
    uint32_t error = 0;
    std::string message;
    uint64_t reserved_word = 0;
    std::string crypto_rand;
    std::string crypto_secret;
    std::string http_access_text;
    std::string proxy_access_text;
    std::string spare_text;
    std::vector<NetAgentAddressGroup> groups;
};

template <class Result>
using KivoNSHandler =
    std::function<void(const std::shared_ptr<Result>&, const std::shared_ptr<KivoNSRequestEvent>&)>;

// Init and resolve report every attempt's address to the address manager
// and deliver their event; the other requests do neither.
class KivoNSInitRequest : public KivoNSRequest {
  public:
    using KivoNSRequest::KivoNSRequest;
    ~KivoNSInitRequest() override;
    // No result unless the request succeeded (error 0).
    void RequestInitService(int timeout_ms,
                            bool request_flag,
                            const KivoNSHandler<KivoNSInitResult>& handler);
};

class KivoNSResolveRequest : public KivoNSRequest {
  public:
    using KivoNSRequest::KivoNSRequest;
    ~KivoNSResolveRequest() override;
    void ResolveDomain(const std::string& domain,
                       int timeout_ms,
                       const KivoNSHandler<KivoNSDomainResolveResult>& handler);
};

class CKivoNSAddressRequest : public KivoNSRequest {
  public:
    using KivoNSRequest::KivoNSRequest;
    ~CKivoNSAddressRequest() override;
    void GetKivoNSAddress(int timeout_ms,
                          const KivoNSHandler<KivoNSGetServerAddressResult>& handler);
};

class CKivoNSNetworkTraceConfigRequest : public KivoNSRequest {
  public:
    using KivoNSRequest::KivoNSRequest;
    ~CKivoNSNetworkTraceConfigRequest() override;
    void GetNetworkTraceConfig(int timeout_ms,
                               const KivoNSHandler<KivoNSNetworkTraceConfigResult>& handler);
};

class CKivoNSNtpServerConfigRequest : public KivoNSRequest {
  public:
    using KivoNSRequest::KivoNSRequest;
    ~CKivoNSNtpServerConfigRequest() override;
    void GetNtpServerConfig(int timeout_ms,
                            const KivoNSHandler<KivoNSNtpServerConfigResult>& handler);
};

class CKivoNSNetAgentAddressRequest : public KivoNSRequest {
  public:
    using KivoNSRequest::KivoNSRequest;
    ~CKivoNSNetAgentAddressRequest() override;
    void GetNetAgentAddressInfo(int timeout_ms,
                                const KivoNSHandler<KivoNSGetNetAgentAddressResult>& handler);
};

}  // namespace CONNECTION
}  // namespace KIVO
