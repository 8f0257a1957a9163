#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "connection/dns/dns_cache.h"
#include "connection/dns/dns_clock.h"
#include "connection/tests/conn_log_capture.h"

using namespace KIVO::CONNECTION;

namespace {

std::atomic<int64_t> g_now{1700000000000};
int64_t TestNow() {
    return g_now.load();
}

class DnsCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_now = 1700000000000;
        SetDnsClockForTesting(&TestNow);
    }
    void TearDown() override { SetDnsClockForTesting(nullptr); }
};

std::vector<std::string> Ips(const DNSData& data) {
    std::vector<std::string> out;
    for (const auto& info : data.ips)
        out.push_back(info.ip);
    return out;
}

DNSAddressList V4(std::initializer_list<const char*> ips) {
    DNSAddressList out;
    for (const char* ip : ips)
        out.emplace_back(ip, 2);
    return out;
}

struct Case {
    const char* name;
    std::function<void(DNSCache&)> steps;
    uint32_t local_count;
    uint32_t ns_count;
    std::vector<std::string> expected;
    bool reached_recently;
};

}  // namespace

TEST_F(DnsCacheTest, AnswerOrderAndFeedbackTable) {
    const std::vector<Case> cases = {
        {"fresh cache answers nothing", [](DNSCache&) {}, 5, 0, {}, false},
        {"byte-wise order of the address texts",
         [](DNSCache& c) {
             c.UpdateLocalDNS(V4({"192.0.2.9", "192.0.2.10"}), 300000);
         },
         5,
         0,
         {"192.0.2.10", "192.0.2.9"},
         false},
        {"reached address first, reached recently",
         [](DNSCache& c) {
             c.UpdateLocalDNS(V4({"192.0.2.9", "192.0.2.10"}), 300000);
             c.IPFeedback("192.0.2.9", 3);
         },
         5,
         0,
         {"192.0.2.9", "192.0.2.10"},
         true},
        {"reached window ends after 600000 ms, order stays",
         [](DNSCache& c) {
             c.UpdateLocalDNS(V4({"192.0.2.9", "192.0.2.10"}), 300000);
             c.IPFeedback("192.0.2.9", 3);
             g_now += 600001;
         },
         5,
         0,
         {"192.0.2.9", "192.0.2.10"},
         false},
        {"reached window includes exactly 600000 ms",
         [](DNSCache& c) {
             c.UpdateLocalDNS(V4({"192.0.2.9"}), 300000);
             c.IPFeedback("192.0.2.9", 3);
             g_now += 600000;
         },
         5,
         0,
         {"192.0.2.9"},
         true},
        {"untried, connect-failed, handshake-failed",
         [](DNSCache& c) {
             c.UpdateLocalDNS(V4({"198.51.100.1", "198.51.100.2", "198.51.100.3"}), 300000);
             c.IPFeedback("198.51.100.1", 1);
             c.IPFeedback("198.51.100.2", 2);
         },
         5,
         0,
         {"198.51.100.3", "198.51.100.1", "198.51.100.2"},
         false},
        {"the later reached address replaces the earlier",
         [](DNSCache& c) {
             c.UpdateLocalDNS(V4({"203.0.113.1", "203.0.113.2"}), 300000);
             c.IPFeedback("203.0.113.2", 3);
             c.IPFeedback("203.0.113.1", 3);
         },
         5,
         0,
         {"203.0.113.1", "203.0.113.2"},
         true},
        {"a duplicate of a local address uses up the name-service place",
         [](DNSCache& c) {
             c.UpdateLocalDNS(V4({"192.0.2.1"}), 300000);
             c.UpdateKivoNS(V4({"192.0.2.1", "192.0.2.2"}), "ns", 7, 60000);
         },
         1,
         1,
         {"192.0.2.1"},
         false},
        {"reached and known from both sources is answered twice",
         [](DNSCache& c) {
             c.UpdateLocalDNS(V4({"192.0.2.1"}), 300000);
             c.UpdateKivoNS(V4({"192.0.2.1", "192.0.2.2"}), "ns", 7, 60000);
             c.IPFeedback("192.0.2.1", 3);
         },
         2,
         2,
         {"192.0.2.1", "192.0.2.1", "192.0.2.2"},
         true},
        {"groups mix sources: untried local, untried name-service, failed local",
         [](DNSCache& c) {
             c.UpdateLocalDNS(V4({"10.0.0.1", "10.0.0.2"}), 300000);
             c.UpdateKivoNS(V4({"10.0.1.1"}), "ns", 1, 60000);
             c.IPFeedback("10.0.0.1", 1);
         },
         3,
         2,
         {"10.0.0.2", "10.0.1.1", "10.0.0.1"},
         false},
        {"counts bound the answer",
         [](DNSCache& c) {
             c.UpdateLocalDNS(V4({"10.0.0.1", "10.0.0.2", "10.0.0.3"}), 300000);
         },
         2,
         0,
         {"10.0.0.1", "10.0.0.2"},
         false},
        {"unknown feedback address and unknown type change nothing",
         [](DNSCache& c) {
             c.UpdateLocalDNS(V4({"10.0.0.1", "10.0.0.2"}), 300000);
             c.IPFeedback("10.9.9.9", 1);
             c.IPFeedback("10.0.0.1", 9);
         },
         5,
         0,
         {"10.0.0.1", "10.0.0.2"},
         false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        g_now = 1700000000000;
        DNSCache cache("example.test");
        test.steps(cache);
        DNSData data;
        cache.GetDNSResult(test.local_count, test.ns_count, data);
        EXPECT_EQ(Ips(data), test.expected);
        EXPECT_EQ(data.reached_recently, test.reached_recently);
    }
}

TEST_F(DnsCacheTest, FeedbackStatesFollowTheReports) {
    DNSCache cache("example.test");
    cache.UpdateLocalDNS(V4({"192.0.2.1", "192.0.2.2"}), 300000);
    cache.IPFeedback("192.0.2.1", 3);
    cache.IPFeedback("192.0.2.2", 3);
    EXPECT_EQ(cache.entries().at("192.0.2.1").state, kDNSStateUntried);
    EXPECT_EQ(cache.entries().at("192.0.2.2").state, kDNSStateReached);

    // The name service resets an address the resolver knew, every time.
    g_now += 10;
    cache.UpdateKivoNS(V4({"192.0.2.2"}), "first", 1, 60000);
    EXPECT_EQ(cache.entries().at("192.0.2.2").state, kDNSStateUntried);
    EXPECT_EQ(cache.entries().at("192.0.2.2").feedback_time, 0);
    EXPECT_EQ(cache.entries().at("192.0.2.2").sources, 3);
    cache.IPFeedback("192.0.2.2", 1);
    cache.UpdateKivoNS(V4({"192.0.2.2"}), "second", 2, 60000);
    EXPECT_EQ(cache.entries().at("192.0.2.2").state, kDNSStateUntried);
    EXPECT_EQ(cache.entries().at("192.0.2.2").ns_text, "second");

    // An address known only from the name service keeps state, text and number.
    cache.UpdateKivoNS(V4({"198.51.100.7"}), "first", 1, 60000);
    cache.IPFeedback("198.51.100.7", 2);
    cache.UpdateKivoNS(V4({"198.51.100.7"}), "second", 2, 60000);
    const DNSCacheEntry& only_ns = cache.entries().at("198.51.100.7");
    EXPECT_EQ(only_ns.state, kDNSStateHandshakeFailed);
    EXPECT_EQ(only_ns.ns_text, "first");
    EXPECT_EQ(only_ns.ns_number, 1);

    // The resolver adds its bit and changes nothing else.
    cache.UpdateLocalDNS(V4({"198.51.100.7"}), 300000);
    EXPECT_EQ(cache.entries().at("198.51.100.7").sources, 3);
    EXPECT_EQ(cache.entries().at("198.51.100.7").state, kDNSStateHandshakeFailed);

    DNSData data;
    cache.GetDNSResult(0, 5, data);
    ASSERT_FALSE(data.ips.empty());
    EXPECT_EQ(data.ips.back().ip, "198.51.100.7");
    EXPECT_EQ(data.ips.back().ns_text, "first");
    EXPECT_EQ(data.ips.back().family, 2);
}

TEST_F(DnsCacheTest, AdjustLocalCountBalancesBySources) {
    struct Split {
        int local, ns;
        uint32_t expected;
    };
    for (const Split& split :
         {Split{4, 1, 4}, Split{2, 10, 2}, Split{1, 6, 1}, Split{5, 5, 3}, Split{0, 0, 0}}) {
        DNSCache cache("example.test");
        DNSAddressList local, ns;
        for (int i = 0; i < split.local; ++i)
            local.emplace_back("10.0.0." + std::to_string(i + 1), 2);
        for (int i = 0; i < split.ns; ++i)
            ns.emplace_back("10.0.1." + std::to_string(i + 1), 2);
        cache.UpdateLocalDNS(local, 300000);
        cache.UpdateKivoNS(ns, "", 0, 60000);
        uint32_t count = 3;
        cache.AdjustLocalCount(5, count);
        EXPECT_EQ(count, split.expected) << split.local << " local, " << split.ns << " ns";
    }
}

TEST_F(DnsCacheTest, ExpiryBackupAndClear) {
    DNSCache cache("example.test");
    EXPECT_FALSE(cache.IsLocalDNSExpired());
    EXPECT_FALSE(cache.IsKivoNSExpired());
    cache.SetBackupInfo("backup.test", "192.0.2.200");
    cache.UpdateLocalDNS(V4({"192.0.2.1"}), 300000);
    cache.UpdateKivoNS(V4({"192.0.2.2"}), "", 0, 1000);
    g_now += 1000;
    EXPECT_FALSE(cache.IsKivoNSExpired());
    g_now += 1;
    EXPECT_TRUE(cache.IsKivoNSExpired());
    EXPECT_FALSE(cache.IsLocalDNSExpired());
    g_now += 300000;
    EXPECT_TRUE(cache.IsLocalDNSExpired());

    DNSData data;
    cache.GetDNSResult(5, 0, data);
    EXPECT_EQ(data.backup_domain, "backup.test");
    EXPECT_EQ(data.backup_ip, "192.0.2.200");

    cache.ClearAddresses();
    EXPECT_TRUE(cache.entries().empty());
    EXPECT_TRUE(cache.IsLocalDNSExpired());
    EXPECT_TRUE(cache.IsKivoNSExpired());
    DNSData after;
    cache.GetDNSResult(5, 5, after);
    EXPECT_TRUE(after.ips.empty());
    EXPECT_EQ(after.backup_domain, "backup.test");
    EXPECT_EQ(cache.GetDomain(), "example.test");
}

// Each update says how many addresses were new to it: an address it already
// has from that source does not count, one from the other source does.
TEST_F(DnsCacheTest, UpdatesCountTheAddressesNewToTheirSource) {
    ConnLogCapture::Install();
    ConnLogCapture::Clear();
    DNSCache cache("a.example");
    cache.UpdateLocalDNS(V4({"10.0.0.1", "10.0.0.2"}), 60000);
    cache.UpdateLocalDNS(V4({"10.0.0.2", "10.0.0.3"}), 60000);
    cache.UpdateKivoNS(V4({"10.0.0.3", "10.0.0.4", "10.0.0.5"}), "ns", 1, 60000);
    cache.UpdateKivoNS(V4({"10.0.0.5", "10.0.0.6"}), "ns", 1, 60000);
    EXPECT_EQ(1, ConnLogCapture::Count("[DNSCache::UpdateLocalDNS] add new ip count 2"));
    EXPECT_EQ(1, ConnLogCapture::Count("[DNSCache::UpdateLocalDNS] add new ip count 1"));
    EXPECT_EQ(1, ConnLogCapture::Count("[DNSCache::UpdateKivoNS] add new ip count 3"));
    EXPECT_EQ(1, ConnLogCapture::Count("[DNSCache::UpdateKivoNS] add new ip count 1"));
}
