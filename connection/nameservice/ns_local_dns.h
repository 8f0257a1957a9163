// Lookups through the system resolver for the DNS module. Stateless; any
// thread; blocks while the resolver works.
#pragma once

#include <string>
#include <vector>

#include "connection/dns/kivo_dns_data.h"

namespace KIVO {
namespace CONNECTION {

// The distinct addresses of host: at most two IPv6 addresses first, then
// every IPv4 address, then the other IPv6 ones. An empty host or one that
// begins with "." gives the empty list without a lookup.
DNSAddressList ResolveLocalDNS(const std::string& host);

// The ordering above, applied to the resolver's entries (exposed for tests).
DNSAddressList OrderLocalAddresses(const DNSAddressList& entries, unsigned* duplicates);

}  // namespace CONNECTION
}  // namespace KIVO
