// One blocking lookup of a host through the system resolver, as the address
// list records of the DNS layer: (text, family 2 or 30); empty on failure.
#pragma once

#include <string>

#include "connection/dns/kivo_dns_data.h"

namespace KIVO {
namespace CONNECTION {

DNSAddressList SystemResolve(const std::string& host);

}  // namespace CONNECTION
}  // namespace KIVO
