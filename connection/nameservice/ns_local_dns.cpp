#include "connection/nameservice/ns_local_dns.h"

#include <set>

#include "base/log/kivo_log.h"
#include "base/socket/kivo_net.h"
#include "base/string/kivo_strutf8.h"
#include "base/thread/kivo_time.h"
#include "connection/dns/kivo_ns_services.h"

namespace KIVO {
namespace CONNECTION {
namespace {

constexpr int kFamilyV4 = 2;
constexpr int kFamilyV6 = 30;
constexpr size_t kIPv6Ahead = 2;

}  // namespace

DNSAddressList OrderLocalAddresses(const DNSAddressList& entries, unsigned* duplicates) {
    std::set<std::string> seen;
    DNSAddressList v4;
    DNSAddressList v6;
    *duplicates = 0;
    for (const auto& entry : entries) {
        if (entry.first.empty())
            continue;
        if (!seen.insert(entry.first).second) {
            ++*duplicates;
            continue;
        }
        if (entry.second == kFamilyV4)
            v4.push_back(entry);
        else
            v6.emplace_back(entry.first, kFamilyV6);
    }
    DNSAddressList result;
    DNSAddressList later;
    for (const auto& entry : v6) {
        if (result.size() < kIPv6Ahead)
            result.push_back(entry);
        else
            later.push_back(entry);
    }
    result.insert(result.end(), v4.begin(), v4.end());
    result.insert(result.end(), later.begin(), later.end());
    return result;
}

DNSAddressList ResolveLocalDNS(const std::string& host) {
    if (host.empty() || host[0] == '.')
        return DNSAddressList();
    kivonet_addrlist list;
    char looked_up = 0;
    kivo::strutf8 error;
    kivonet_getaddrinfo(host.c_str(), &list, &looked_up, &error);
    DNSAddressList entries;
    for (int i = 0; i < list.count; ++i)
        entries.emplace_back(list.addrs[i].ip.c_str(), list.addrs[i].family);
    unsigned duplicates = 0;
    DNSAddressList result = OrderLocalAddresses(entries, &duplicates);
    size_t ipv4 = 0;
    for (const auto& entry : result)
        ipv4 += entry.second == kFamilyV4 ? 1 : 0;
    syslog_ex(1, kivolog_notice, "LocalDNS", __LINE__,
              "[ResolveLocalDNS] domain %s, errormsg = [%s] count(iparray: %u, duplicate: %u, "
              "ipv4: %u, ipv6: %u, ipv6 limit: %d result: %u)",
              host.c_str(), error.c_str(), static_cast<unsigned>(list.count), duplicates,
              static_cast<unsigned>(ipv4), static_cast<unsigned>(result.size() - ipv4),
              static_cast<int>(kIPv6Ahead), static_cast<unsigned>(result.size()));
    return result;
}

void ResolveLocalDNSAndNotify(const std::string& host, const LocalDNSResolveHandler& handler) {
    if (!handler)
        return;
    if (host.empty()) {
        handler(DNSAddressList(), nullptr);
        return;
    }
    auto event = std::make_shared<LocalDNSResolveEvent>();
    event->host = host;
    event->start_time = kivo_gettimeofday_millisecond();
    DNSAddressList addresses = ResolveLocalDNS(host);
    for (const auto& address : addresses)
        event->ips.push_back(address.first);
    event->end_time = kivo_gettimeofday_millisecond();
    handler(addresses, event);
}

}  // namespace CONNECTION
}  // namespace KIVO
