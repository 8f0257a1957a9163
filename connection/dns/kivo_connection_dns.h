// Process-wide front of the DNS module; every operation forwards to DNSImpl
// (see there for threads and results). Init gives 0, or 1100001 when the
// module did not start. Any thread may call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/base_export.h"
#include "connection/dns/dns_impl.h"

namespace KIVO {
namespace CONNECTION {

constexpr uint32_t kKivoConnectionNotStarted = 1100001;

// Copying is not disabled; a copy shares impl_ and so acts on the same DNSImpl.
class KIVO_BASE_API KivoConnectionDNS {
  public:
    // Null only after process exit has begun.
    static std::shared_ptr<KivoConnectionDNS> GetInstance();

    // Public, so an object built outside GetInstance is possible; it gets a DNSImpl of its own,
    // and settings made on one front do not pass through the other.
    KivoConnectionDNS();
    virtual ~KivoConnectionDNS();

    uint32_t Init();
    bool UnInit();

    void EnableKivoNS(bool enable);
    void EnableDNSRequest(bool enable);
    // 0 and 1 name the side to prefer, as listed at DNSStrategy; the value is forwarded without a
    // range check.
    void SetDNSStrategy(int strategy);
    void SetFlexibleDomain(const std::string& domain);
    void SetNetAgentDomain(const std::string& domain);
    void SetBackupInfo(const std::string& domain,
                       const std::string& backup_domain,
                       const std::string& backup_ip);
    void SetAppointedIp(const std::string& domain, const std::string& ip);

    void SetAppInfo(const KivoAppInfo& config);
    // KivoNSAddressManager's method of the same name stores lists for sources 0, 1 and 2 and
    // nothing for other numbers.
    void SetKivoNSServerAddress(const std::vector<NameServerAddressInfo>& addresses, int source);
    void SetLocalDNSReportDelegate(const DNSResolveRequest::LocalReportDelegate& delegate);
    void SetKivoNSInitReportDelegate(const DNSResolveRequest::NSReportDelegate& delegate);
    void SetKivoNSResolveReportDelegate(const DNSResolveRequest::NSReportDelegate& delegate);
    void SetKivoNSAddressDelegate(const DNSResolveRequest::AddressUpdateDelegate& delegate);
    void SetKivoNSInitValueDelegate(const DNSResolveRequest::InitValueDelegate& delegate);
    bool GetNetworkTraceConfig(int timeout_ms, const DNSResolveRequest::TraceCallback& callback);
    bool GetNtpServerConfig(int timeout_ms, const DNSResolveRequest::NtpCallback& callback);
    bool GetNetAgentAddressInfo(int timeout_ms,
                                const DNSResolveRequest::NetAgentCallback& callback);

    // DNSData has no error field, so a caller judges the answer by its contents, ips first. It is
    // returned by value: later lookups do not change a copy already handed out.
    DNSData DNSResolve(const std::string& domain, int wait_ms, bool https);
    DNSData LocalDNSResolve(const std::string& domain, int wait_ms);
    DNSData KivoNSResolve(const std::string& domain, int wait_ms);
    bool LocalDNSAnsyncResolve(const std::string& domain, const DNSImpl::AsyncCallback& callback);
    void PreResolveDomain(const std::string& domain);
    int DNSFeedback(const std::string& domain, const std::string& ip, bool https, int type);

  private:
    // Set in the constructor and replaced by no method, which is why the methods dereference it
    // without a null check.
    std::shared_ptr<DNSImpl> impl_;
};

}  // namespace CONNECTION
}  // namespace KIVO
