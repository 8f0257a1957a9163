// System-resolver lookups and the order the DNS module gets their addresses in.
#include <gtest/gtest.h>

#include "connection/dns/kivo_ns_services.h"
#include "connection/nameservice/ns_local_dns.h"
#include "connection/tests/conn_log_capture.h"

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
    // Refused before any lookup: nothing is asked, nothing is logged.
    ConnLogCapture::Install();
    ConnLogCapture::Clear();
    EXPECT_TRUE(ResolveLocalDNS(".hidden").empty());
    EXPECT_TRUE(ResolveLocalDNS("").empty());
    EXPECT_EQ(0, ConnLogCapture::CountLine(kivolog_notice, "LocalDNS", "[ResolveLocalDNS] domain"));
}

TEST(NameServiceLocalDns, TheLookupsLineCountsEachFamily) {
    ConnLogCapture::Install();
    const struct {
        const char* host;
        const char* counts;
    } cases[] = {
        {"127.0.0.1", "count(iparray: 1, duplicate: 0, ipv4: 1, ipv6: 0, ipv6 limit: 2 result: 1)"},
        {"::1", "count(iparray: 1, duplicate: 0, ipv4: 0, ipv6: 1, ipv6 limit: 2 result: 1)"},
    };
    for (const auto& c : cases) {
        ConnLogCapture::Clear();
        ResolveLocalDNS(c.host);
        EXPECT_EQ(1, ConnLogCapture::CountLine(kivolog_notice, "LocalDNS",
                                               std::string("[ResolveLocalDNS] domain ") + c.host +
                                                   ", errormsg = [] " + c.counts))
            << c.host;
    }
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
