// What the DNS layer uses of the name-service client: the system-resolver
// helper, the address manager, the request objects and their records.
//
// The declarations are the client's; its implementation lives with the
// client. Until that exists, programs link the stand-in of
// testing/fake_name_service, which implements these same declarations.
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

// One name-service server address.
struct NameServerAddressInfo {
    std::string ip;
    int port = 0;
    int protocol = 0;
};

// The configuration every name-service request copies.
struct KivoNSInitRequestConfig {
    uint32_t app_id = 0;
    uint32_t biz_type = 0;
    int32_t mode = 1;
    std::string user_id;
    std::string device_id;
};

// Report record of one name-service request.
struct KivoNSRequestEvent {
    int64_t start_time = 0;
    int64_t end_time = 0;
    std::string address;
    uint32_t error = 0;
};

// The name-service server addresses of three sources (0, 1, 2), merged.
// Thread-safe.
class KivoNSAddressManager {
  public:
    KivoNSAddressManager();
    // Replaces the list of source 0, 1 or 2 (empty clears it); other sources
    // change nothing.
    void SetKivoNSServerAddress(const std::vector<NameServerAddressInfo>& addresses, int source);
    std::vector<NameServerAddressInfo> GetAddresses() const;

  private:
    mutable std::recursive_mutex mutex_;
    std::vector<NameServerAddressInfo> sources_[3];
    std::vector<NameServerAddressInfo> merged_;
};

class KivoNSRequest {
  public:
    KivoNSRequest(const std::shared_ptr<KivoNSAddressManager>& manager,
                  const KivoNSInitRequestConfig& config);
    virtual ~KivoNSRequest();

  protected:
    std::weak_ptr<KivoNSAddressManager> manager_;
    KivoNSInitRequestConfig config_;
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

// The access-hub dispatch result; the DNS layer copies it whole.
struct KivoNetAgentAddressInfo {
    std::vector<std::string> addresses;
    std::string region;
};

struct KivoNSGetNetAgentAddressResult {
    uint32_t error = 0;
    std::string message;
    KivoNetAgentAddressInfo info;
};

template <class Result>
using KivoNSHandler =
    std::function<void(const std::shared_ptr<Result>&, const std::shared_ptr<KivoNSRequestEvent>&)>;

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
