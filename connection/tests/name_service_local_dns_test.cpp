// System-resolver lookups and the order the DNS module gets their addresses in.
#include <gtest/gtest.h>

#include "connection/dns/kivo_ns_services.h"
#include "connection/nameservice/ns_local_dns.h"

namespace KIVO {
namespace CONNECTION {
namespace {

TEST(NameServiceLocalDns, TwoIPv6AheadThenIPv4ThenTheRestWithoutRepeats) {
    unsigned duplicates = 0;
    const DNSAddressList entries = {{"a::1", 30}, {"10.0.0.2", 2}, {"c::3", 30}, {"", 2},
                                    {"d::4", 30}, {"10.0.0.5", 2}, {"a::1", 30}};
    EXPECT_EQ((DNSAddressList{
                  {"a::1", 30}, {"c::3", 30}, {"10.0.0.2", 2}, {"10.0.0.5", 2}, {"d::4", 30}}),
              OrderLocalAddresses(entries, &duplicates));
    EXPECT_EQ(1u, duplicates);
}

TEST(NameServiceLocalDns, LiteralsAndRefusedHosts) {
    EXPECT_EQ((DNSAddressList{{"::1", 30}}), ResolveLocalDNS("::1"));
    EXPECT_EQ((DNSAddressList{{"127.0.0.1", 2}}), ResolveLocalDNS("127.0.0.1"));
    EXPECT_TRUE(ResolveLocalDNS(".hidden").empty());
    EXPECT_TRUE(ResolveLocalDNS("").empty());
}

TEST(NameServiceLocalDns, NotifyReportsTheLookup) {
    int calls = 0;
    ResolveLocalDNSAndNotify(
        "::1", [&](const DNSAddressList& list, const std::shared_ptr<LocalDNSResolveEvent>& event) {
            ++calls;
            EXPECT_EQ(1u, list.size());
            ASSERT_TRUE(event);
            EXPECT_EQ("::1", event->host);
            EXPECT_EQ(std::vector<std::string>{"::1"}, event->ips);
            EXPECT_GE(event->end_time, event->start_time);
        });
    ResolveLocalDNSAndNotify(
        "", [&](const DNSAddressList& list, const std::shared_ptr<LocalDNSResolveEvent>& event) {
            ++calls;
            EXPECT_TRUE(list.empty());
            EXPECT_FALSE(event);
        });
    ResolveLocalDNSAndNotify(
        ".x", [&](const DNSAddressList& list, const std::shared_ptr<LocalDNSResolveEvent>& event) {
            ++calls;
            EXPECT_TRUE(list.empty());
            ASSERT_TRUE(event);
            EXPECT_TRUE(event->ips.empty());
        });
    EXPECT_EQ(3, calls);
}

}  // namespace
}  // namespace CONNECTION
}  // namespace KIVO
