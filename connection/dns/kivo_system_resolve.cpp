/*
 * Copies the addresses kivonet_getaddrinfo finds into text and family pairs; the error text is
 * dropped, so a failed lookup and one without addresses look alike to the caller.
 */
#include "connection/dns/kivo_system_resolve.h"

#include "base/socket/kivo_net.h"
#include "base/string/kivo_strutf8.h"

namespace KIVO {
namespace CONNECTION {

DNSAddressList SystemResolve(const std::string& host) {
    DNSAddressList out;
    kivonet_addrlist list;
    char looked_up = 0;
    kivo::strutf8 error;
    if (!kivonet_getaddrinfo(host.c_str(), &list, &looked_up, &error))
        return out;
    for (int i = 0; i < list.count; ++i)
        out.emplace_back(list.addrs[i].ip.c_str(), list.addrs[i].family);
    return out;
}

}  // namespace CONNECTION
}  // namespace KIVO
