/*
 * Connects the HTTP module's address source to the connection layer's DNS facade by passing each
 * call straight on.
 */
#include "connection/http/http_dns_source.h"

#include "connection/dns/kivo_connection_dns.h"

namespace KIVO {
namespace CONNECTION {

namespace {

class DnsModuleSource : public IHttpDnsSource {
  public:
    DNSData DNSResolve(const std::string& domain, int timeout_ms, bool https) override {
        // The facade is fetched anew on each call. Without one, the lookup gives an empty DNSData
        // and the feedback is dropped.
        if (auto dns = KivoConnectionDNS::GetInstance())
            return dns->DNSResolve(domain, timeout_ms, https);
        return DNSData();
    }

    void DNSFeedback(const std::string& domain,
                     const std::string& ip,
                     bool https,
                     int type) override {
        if (auto dns = KivoConnectionDNS::GetInstance())
            dns->DNSFeedback(domain, ip, https, type);
    }
};

}  // namespace

std::shared_ptr<IHttpDnsSource> MakeDnsModuleSource() {
    return std::make_shared<DnsModuleSource>();
}

}  // namespace CONNECTION
}  // namespace KIVO
