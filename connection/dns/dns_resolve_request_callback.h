// How the resolve requests hand their results to the DNS module. Called on
// pool threads with none of the request object's locks held; the implementer
// guards its own state.
#pragma once

#include <cstdint>
#include <string>

#include "connection/dns/kivo_dns_data.h"

namespace KIVO {
namespace CONNECTION {

class IDNSResolveRequestCallback {
  public:
    // A system lookup's addresses; the list may be empty.
    virtual void OnLocalDNSResolveResult(const std::string& domain,
                                         const DNSAddressList& addresses) = 0;
    // The HTTP and HTTPS sets of a successful init request.
    virtual void OnKivoNSInitResult(const NSAddressSet& http_set,
                                    const NSAddressSet& https_set,
                                    uint32_t ttl_ms) = 0;
    // The init result's second group of sets.
    virtual void OnKivoNSInitServiceResult(const NSAddressSet& first,
                                           const NSAddressSet& second,
                                           const NSAddressSet& third,
                                           uint32_t ttl_ms) = 0;
    virtual void OnKivoNSDomainResolveResult(const std::string& domain,
                                             const NSAddressSet& set,
                                             uint32_t ttl_ms) = 0;

  protected:
    ~IDNSResolveRequestCallback() = default;
};

}  // namespace CONNECTION
}  // namespace KIVO
