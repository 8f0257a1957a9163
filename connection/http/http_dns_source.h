// Where the HTTP module gets a host's addresses and reports how they fared.
// The default source is the connection layer's DNS module; a module may be
// given another (a test's fixed answers). Called on the HTTP module's task.
#pragma once

#include <memory>
#include <string>

#include "connection/dns/kivo_dns_data.h"

namespace KIVO {
namespace CONNECTION {

class IHttpDnsSource {
  public:
    virtual ~IHttpDnsSource() = default;
    // Waits at most timeout_ms; an empty answer when nothing is known.
    virtual DNSData DNSResolve(const std::string& domain, int timeout_ms, bool https) = 0;
    // type: 1 could not connect, 2 secure handshake failed, 3 reached.
    virtual void DNSFeedback(const std::string& domain,
                             const std::string& ip,
                             bool https,
                             int type) = 0;
};

// The DNS module behind the KivoConnectionDNS facade.
std::shared_ptr<IHttpDnsSource> MakeDnsModuleSource();

}  // namespace CONNECTION
}  // namespace KIVO
