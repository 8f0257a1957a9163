#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/task/kivo_task.h"
#include "base/thread/kivo_time.h"
#include "connection/monitor/kivo_connection_monitor.h"
#include "connection/dns/dns_clock.h"
#include "connection/dns/dns_impl.h"
#include "connection/dns/kivo_connection_dns.h"
#include "connection/tests/conn_log_capture.h"
#include "connection/tests/conn_wait.h"
#include "connection/tests/dns_test_support.h"
#include "testing/fake_name_service/fake_name_service.h"

using namespace KIVO::CONNECTION;
using namespace dns_test;

namespace {

using Clock = std::chrono::steady_clock;

int64_t MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

std::atomic<int64_t> g_now{0};
int64_t TestNow() {
    return g_now.load();
}

const DNSAddressList kLocal = {{"192.0.2.1", 2}, {"192.0.2.2", 2}};
const DNSAddressList kNameService = {{"198.51.100.1", 2}, {"2001:db8::5", 30}};

std::vector<std::string> Ips(const DNSData& data) {
    std::vector<std::string> out;
    for (const auto& info : data.ips)
        out.push_back(info.ip);
    return out;
}

}  // namespace

// Runs before any pool is started in this process (ctest runs every test in a
// process of its own; a whole-binary run keeps this order).
TEST(DnsModuleWithoutPoolTest, CachedAsyncAnswerIsDeliveredAtOnce) {
    // The captured lines must outlive the pool threads that log at exit.
    ConnLogCapture::Install();
    ConnLogCapture::Clear();
    kivo_fake_ns::Reset();
    DNSImpl dns;
    dns.Init();
    dns.PreResolveDomain("nopool.test");
    // Nothing can run the lookup: it ends at once and leaves no stale entry.
    EXPECT_EQ(dns.GetResolveRequest()->PendingLocalCount(), 0u);
    dns.OnLocalDNSResolveResult("nopool.test", kLocal);

    std::shared_ptr<DNSData> answer;
    const auto caller = std::this_thread::get_id();
    std::thread::id delivered_on;
    EXPECT_TRUE(dns.LocalDNSAnsyncResolve("nopool.test", [&](const std::shared_ptr<DNSData>& data) {
        answer = data;
        delivered_on = std::this_thread::get_id();
    }));
    ASSERT_TRUE(answer);
    EXPECT_EQ(delivered_on, caller);
    EXPECT_EQ(Ips(*answer), Ips(dns.LocalDNSResolve("nopool.test", 0)));
    EXPECT_TRUE(answer->local_from_cache);

    // An uncached domain fails at once with a null answer.
    std::atomic<int> calls{0};
    std::shared_ptr<DNSData> failed = std::make_shared<DNSData>();
    EXPECT_TRUE(dns.LocalDNSAnsyncResolve("uncached.test", [&](const std::shared_ptr<DNSData>& d) {
        failed = d;
        ++calls;
    }));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(failed);
    dns.UnInit();
}

namespace {

class DnsModuleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ConnLogCapture::Install();
        ConnLogCapture::Clear();
        StartPools();
        kivo_fake_ns::Reset();
        dns = std::make_unique<DNSImpl>();
        dns->Init();
        dns->SetKivoNSServerAddress(LoopbackServer(), 0);
    }
    void TearDown() override {
        SetDnsClockForTesting(nullptr);
        kivo_fake_ns::Reset();
        dns->UnInit();
        dns.reset();
        EXPECT_TRUE(WaitFor([] { return kivo_fake_ns::LiveRequestCount() == 0; }));
    }
    void UseTestClock() {
        g_now = kivo_gettimeofday_millisecond();
        SetDnsClockForTesting(&TestNow);
    }
    std::unique_ptr<DNSImpl> dns;
};

}  // namespace

// The start and the end of the module are lines of the connection log; the
// end forgets the cached domains, so a start after it looks them up again.
TEST_F(DnsModuleTest, InitAndUnInitWriteTheirLinesAndTheEndEmptiesTheCache) {
    EXPECT_EQ(1, ConnLogCapture::CountLine(kivolog_notice, "DNSImpl", "[DNSImpl::Init]"));
    EXPECT_EQ(0, ConnLogCapture::Count("[DNSImpl::UnInit]"));
    kivo_fake_ns::SetLocalAnswer("again.test", kLocal);
    EXPECT_EQ(dns->DNSResolve("again.test", 2000, false).ips.size(), 2u);
    dns->UnInit();
    EXPECT_EQ(1, ConnLogCapture::CountLine(kivolog_notice, "DNSImpl", "[DNSImpl::UnInit]"));
    EXPECT_EQ(1, ConnLogCapture::CountLine(kivolog_notice, "DNSImpl", "[DNSImpl::Reset]"));
    // Stopped, it hears the network no more (the monitor's first report of
    // the network, which may have come while it ran, is left out).
    ConnLogCapture::Clear();
    KivoConnectionMonitor::GetInstance()->NotifyDelegatesForTest(kKivoNetTypeReachable);
    EXPECT_FALSE(ConnLogCapture::Has("[DNSImpl::CleanCache]"));
    dns->Init();
    dns->SetKivoNSServerAddress(LoopbackServer(), 0);
    ConnLogCapture::Clear();
    DNSData after = dns->DNSResolve("again.test", 2000, false);
    EXPECT_FALSE(after.local_from_cache);
    EXPECT_TRUE(ConnLogCapture::Has("[DNSImpl::GetDNSCache] add domain again.test first time to cache"));
    EXPECT_EQ(kivo_fake_ns::LocalLookupCount("again.test"), 2);
}

TEST_F(DnsModuleTest, FirstLookupWaitsThenTheCacheAnswers) {
    kivo_fake_ns::SetLocalAnswer("first.test", kLocal, 100);
    const auto start = Clock::now();
    DNSData first = dns->DNSResolve("first.test", 2000, false);
    EXPECT_GE(MsSince(start), 90);
    EXPECT_TRUE(
        ConnLogCapture::Has("[DNSImpl::GetDNSCache] add domain first.test first time to cache"));
    EXPECT_EQ(Ips(first), (std::vector<std::string>{"192.0.2.1", "192.0.2.2"}));
    EXPECT_FALSE(first.local_from_cache);
    EXPECT_GE(first.end_time, first.start_time);

    ConnLogCapture::Clear();
    DNSData second = dns->DNSResolve("first.test", 2000, false);
    EXPECT_TRUE(second.local_from_cache);
    EXPECT_EQ(Ips(second), Ips(first));
    EXPECT_EQ(kivo_fake_ns::LocalLookupCount("first.test"), 1);
    EXPECT_FALSE(ConnLogCapture::Has("first time to cache"));

    // At most five addresses in an answer.
    DNSAddressList many;
    for (int i = 1; i <= 8; ++i)
        many.emplace_back("203.0.113." + std::to_string(i), 2);
    kivo_fake_ns::SetLocalAnswer("many.test", many);
    EXPECT_EQ(dns->DNSResolve("many.test", 2000, false).ips.size(), 5u);
}

TEST_F(DnsModuleTest, ExpiredCacheAnswersAtOnceAndRefreshesInTheBackground) {
    UseTestClock();
    kivo_fake_ns::SetLocalAnswer("ttl.test", kLocal);
    ASSERT_EQ(dns->DNSResolve("ttl.test", 2000, false).ips.size(), 2u);
    g_now += 300000;
    dns->DNSResolve("ttl.test", 2000, false);
    EXPECT_EQ(kivo_fake_ns::LocalLookupCount("ttl.test"), 1);

    g_now += 1;
    kivo_fake_ns::SetLocalAnswer("ttl.test", {{"192.0.2.3", 2}}, 300);
    const auto start = Clock::now();
    DNSData stale = dns->DNSResolve("ttl.test", 2000, false);
    EXPECT_LT(MsSince(start), 250);
    EXPECT_TRUE(stale.local_from_cache);
    EXPECT_EQ(stale.ips.size(), 2u);
    ASSERT_TRUE(WaitFor([&] { return dns->CacheEntries("ttl.test", false).size() == 3; }));
    EXPECT_EQ(kivo_fake_ns::LocalLookupCount("ttl.test"), 2);
}

TEST_F(DnsModuleTest, NetworkReportsOtherThanNoneEmptyTheTables) {
    kivo_fake_ns::SetLocalAnswer("net.test", kLocal);
    dns->DNSResolve("net.test", 2000, false);
    dns->OnNetworkChanged(0);
    EXPECT_TRUE(
        ConnLogCapture::Has("[DNSImpl::Init] not clear the  dns cache when type change none"));
    EXPECT_EQ(dns->CacheEntries("net.test", false).size(), 2u);

    dns->OnNetworkChanged(2);
    EXPECT_TRUE(ConnLogCapture::Has("[DNSImpl::CleanCache]"));
    EXPECT_TRUE(dns->CacheEntries("net.test", false).empty());
    // Not expired, but empty: the next lookup waits for the resolver again.
    DNSData after = dns->DNSResolve("net.test", 2000, false);
    EXPECT_FALSE(after.local_from_cache);
    EXPECT_EQ(after.ips.size(), 2u);
    EXPECT_EQ(kivo_fake_ns::LocalLookupCount("net.test"), 2);
}

TEST_F(DnsModuleTest, FeedbackReordersAndCreatesTheCacheOfANewDomain) {
    EXPECT_EQ(dns->DNSFeedback("fresh.test", "192.0.2.1", false, 3), 0);
    EXPECT_TRUE(dns->HasCache("fresh.test", false));
    EXPECT_TRUE(dns->CacheEntries("fresh.test", false).empty());

    kivo_fake_ns::SetLocalAnswer("fb.test", kLocal);
    dns->DNSResolve("fb.test", 2000, false);
    dns->DNSFeedback("fb.test", "192.0.2.1", false, 1);
    DNSData data = dns->DNSResolve("fb.test", 2000, false);
    EXPECT_EQ(Ips(data), (std::vector<std::string>{"192.0.2.2", "192.0.2.1"}));
    dns->DNSFeedback("fb.test", "192.0.2.1", false, 3);
    data = dns->DNSResolve("fb.test", 2000, false);
    ASSERT_FALSE(Ips(data).empty());
    EXPECT_EQ(Ips(data).front(), "192.0.2.1");
    EXPECT_TRUE(data.reached_recently);
}

TEST_F(DnsModuleTest, BackupInfoOfOrdinaryDomains) {
    kivo_fake_ns::SetLocalAnswer("a.test", kLocal);
    kivo_fake_ns::SetLocalAnswer("b.test", {{"192.0.2.50", 2}});
    dns->DNSResolve("a.test", 2000, false);
    dns->DNSResolve("b.test", 2000, false);
    dns->SetBackupInfo("a.test", "b.test", "192.0.2.99");
    EXPECT_EQ(dns->CacheEntries("a.test", false).size(), 2u);
    EXPECT_TRUE(dns->CacheEntries("b.test", false).empty());

    DNSData a = dns->DNSResolve("a.test", 2000, false);
    EXPECT_EQ(a.backup_domain, "b.test");
    EXPECT_EQ(a.backup_ip, "192.0.2.99");
    DNSData b = dns->DNSResolve("b.test", 2000, false);
    EXPECT_EQ(b.backup_domain, "a.test");
    EXPECT_EQ(b.backup_ip, "192.0.2.99");
    EXPECT_EQ(Ips(b), (std::vector<std::string>{"192.0.2.50"}));
}

TEST_F(DnsModuleTest, FlexibleDomainTakesTheInitServicePath) {
    dns->EnableKivoNS(true);
    dns->SetFlexibleDomain("flex.test");
    dns->SetBackupInfo("flex.test", "flexbak.test", "192.0.2.77");
    // The name service answers first and settles; the preferred resolver ends the race.
    kivo_fake_ns::SetLocalAnswer("flex.test", kLocal, 150);
    kivo_fake_ns::SetInitAnswer(InitResult({{"198.51.100.10", 2}}, kNameService, 60000), 0);
    const auto start = Clock::now();

    DNSData https = dns->DNSResolve("flex.test", 2000, true);
    EXPECT_TRUE(ConnLogCapture::Has(
        "[DNSImpl::DNSResolveInitService]resolve by strategy init service, domain: flex.test"));
    EXPECT_LT(MsSince(start), 450);
    EXPECT_FALSE(https.local_from_cache);
    // Local first (3 places) with two local addresses: 2 local, 3 name-service places.
    EXPECT_EQ(Ips(https),
              (std::vector<std::string>{"192.0.2.1", "192.0.2.2", "198.51.100.1", "2001:db8::5"}));
    EXPECT_EQ(https.backup_domain, "flexbak.test");
    ASSERT_TRUE(WaitFor([&] { return dns->CacheEntries("flex.test", false).size() == 3; }));
    DNSData http = dns->DNSResolve("flex.test", 2000, false);
    EXPECT_TRUE(http.local_from_cache && http.ns_from_cache);
    EXPECT_EQ(Ips(http).back(), "198.51.100.10");

    // The backup domain shares the init result and answers the other way round.
    DNSData backup = dns->DNSResolve("flexbak.test", 2000, true);
    EXPECT_EQ(backup.backup_domain, "flex.test");
    EXPECT_EQ(backup.backup_ip, "192.0.2.77");
    EXPECT_TRUE(backup.ns_from_cache);
    EXPECT_FALSE(dns->CacheEntries("flexbak.test", true).empty());

    // An appointed address for the flexible domain turns the backup into an
    // ordinary domain.
    dns->SetAppointedIp("flex.test", "192.0.2.8");
    EXPECT_FALSE(dns->HasCache("flexbak.test", true));
    ConnLogCapture::Clear();
    kivo_fake_ns::SetLocalAnswer("flexbak.test", {{"192.0.2.60", 2}});
    dns->DNSResolve("flexbak.test", 2000, true);
    EXPECT_TRUE(
        ConnLogCapture::Has("[DNSImpl::GetDNSCache] add domain flexbak.test first time to cache"));
}

// Five places in every answer of the flexible domain, split between the
// sources by the name service's state and the strategy.
TEST_F(DnsModuleTest, InitServiceAnswerSplitsItsPlacesByStrategy) {
    dns->EnableKivoNS(true);
    dns->SetFlexibleDomain("split.test");
    DNSAddressList local, name_service;
    for (int i = 1; i <= 6; ++i) {
        local.emplace_back("192.0.2." + std::to_string(i), 2);
        name_service.emplace_back("198.51.100." + std::to_string(i), 2);
    }
    kivo_fake_ns::SetLocalAnswer("split.test", local);
    kivo_fake_ns::SetInitAnswer(InitResult(name_service, name_service, 600000), 0);
    dns->DNSResolve("split.test", 2000, true);
    ASSERT_TRUE(WaitFor([&] { return dns->CacheEntries("split.test", true).size() == 12; }));
    struct {
        bool name_service;
        int strategy;
        size_t local_places;
    } cases[] = {
        {true, 0, 3},
        {true, 1, 2},
        {false, 0, 5},
        {false, 1, 5},
    };
    for (const auto& c : cases) {
        dns->EnableKivoNS(c.name_service);
        dns->SetDNSStrategy(c.strategy);
        const std::vector<std::string> ips = Ips(dns->DNSResolve("split.test", 2000, true));
        ASSERT_EQ(ips.size(), 5u) << c.name_service << c.strategy;
        const size_t locals = static_cast<size_t>(std::count_if(
            ips.begin(), ips.end(), [](const std::string& ip) { return ip.rfind("192.0.2.", 0) == 0; }));
        EXPECT_EQ(locals, c.local_places) << c.name_service << " " << c.strategy;
    }
}

// A known domain whose addresses were all dropped: local first asks the
// local resolver again and answers with what it found, not with the name
// service's addresses.
TEST_F(DnsModuleTest, LocalFirstAnswersAnEmptiedCacheFromTheLocalResolver) {
    dns->EnableKivoNS(true);
    dns->SetDNSStrategy(0);
    EXPECT_EQ(dns->DNSFeedback("emptied.test", "192.0.2.1", false, 3), 0);
    ASSERT_TRUE(dns->HasCache("emptied.test", false));
    kivo_fake_ns::SetLocalAnswer("emptied.test", kLocal);
    kivo_fake_ns::SetDomainAnswer("emptied.test", DomainResult(kNameService), 0);
    DNSData data = dns->DNSResolve("emptied.test", 2000, false);
    EXPECT_EQ(Ips(data), (std::vector<std::string>{"192.0.2.1", "192.0.2.2"}));
    EXPECT_FALSE(data.local_from_cache);
    EXPECT_EQ(kivo_fake_ns::LocalLookupCount("emptied.test"), 1);
    EXPECT_EQ(kivo_fake_ns::DomainRequestCount("emptied.test"), 0);
}

// Each way of looking a domain up names it in its first line.
TEST_F(DnsModuleTest, EachLookupPathNamesItsDomainInItsLines) {
    kivo_fake_ns::SetLocalAnswer("local.test", kLocal);
    dns->DNSResolve("local.test", 1500, false);
    EXPECT_EQ(1, ConnLogCapture::CountLine(kivolog_notice, "DNSImpl",
                                           "[DNSImpl::LocalDNSResolve] resolve domain local.test, timeout 1500"));
    dns->EnableKivoNS(true);
    dns->SetDNSStrategy(1);
    kivo_fake_ns::SetDomainAnswer("nsfirst.test", DomainResult(kNameService), 0);
    dns->DNSResolve("nsfirst.test", 2000, false);
    EXPECT_EQ(1, ConnLogCapture::CountLine(kivolog_notice, "DNSImpl",
                                           "[DNSImpl::DNSResolveDomainKivoNSFirst] resolve daomain "
                                           "nsfirst.test, wait time 2000"));
}

TEST_F(DnsModuleTest, StrategiesFallBackToTheOtherSource) {
    dns->EnableKivoNS(true);
    kivo_fake_ns::SetLocalAnswer("fallback.test", {});
    kivo_fake_ns::SetDomainAnswer("fallback.test", DomainResult(kNameService), 50);
    const int64_t before = kivo_gettimeofday_millisecond();
    DNSData data = dns->DNSResolve("fallback.test", 2000, false);
    EXPECT_EQ(Ips(data), (std::vector<std::string>{"198.51.100.1", "2001:db8::5"}));
    EXPECT_GE(data.start_time, before);
    EXPECT_LE(data.start_time, before + 100);
    EXPECT_FALSE(data.ns_from_cache);
    EXPECT_EQ(kivo_fake_ns::LocalLookupCount("fallback.test"), 1);
    // The name service's own lookup then answers from its cache, asking nothing.
    DNSData cached = dns->KivoNSResolve("fallback.test", 2000);
    EXPECT_TRUE(cached.ns_from_cache);
    EXPECT_EQ(Ips(cached), (std::vector<std::string>{"198.51.100.1", "2001:db8::5"}));
    EXPECT_EQ(kivo_fake_ns::DomainRequestCount("fallback.test"), 1);

    dns->SetDNSStrategy(1);
    kivo_fake_ns::SetDomainAnswer("nsfirst.test", DomainResult({}), 0);
    kivo_fake_ns::SetLocalAnswer("nsfirst.test", kLocal);
    data = dns->DNSResolve("nsfirst.test", 2000, false);
    EXPECT_EQ(Ips(data), (std::vector<std::string>{"192.0.2.1", "192.0.2.2"}));
    EXPECT_EQ(kivo_fake_ns::DomainRequestCount("nsfirst.test"), 1);

    // The name service disabled: its lookup answers nothing and starts nothing.
    dns->EnableKivoNS(false);
    EXPECT_TRUE(dns->KivoNSResolve("fallback.test", 2000).ips.empty());
    EXPECT_EQ(kivo_fake_ns::DomainRequestCount("fallback.test"), 1);
}

TEST_F(DnsModuleTest, NameServiceDataExpiresAndRefreshesInTheBackground) {
    UseTestClock();
    dns->EnableKivoNS(true);
    dns->SetDNSStrategy(1);
    kivo_fake_ns::SetDomainAnswer("nsttl.test", DomainResult(kNameService, 1000));
    DNSData first = dns->DNSResolve("nsttl.test", 2000, false);
    EXPECT_EQ(Ips(first), (std::vector<std::string>{"198.51.100.1", "2001:db8::5"}));
    EXPECT_FALSE(first.ns_from_cache);
    EXPECT_TRUE(dns->DNSResolve("nsttl.test", 2000, false).ns_from_cache);
    EXPECT_EQ(kivo_fake_ns::DomainRequestCount("nsttl.test"), 1);
    g_now += 1001;
    DNSData stale = dns->DNSResolve("nsttl.test", 2000, false);
    EXPECT_TRUE(stale.ns_from_cache);
    EXPECT_EQ(stale.ips.size(), 2u);
    EXPECT_TRUE(WaitFor([] { return kivo_fake_ns::DomainRequestCount("nsttl.test") == 2; }));
    // The name-service entries carry the set's text and number.
    EXPECT_EQ(dns->CacheEntries("nsttl.test", false).at("198.51.100.1").ns_number, 3);

    // Installing an address-update delegate starts one list query of 10000 ms.
    dns->SetKivoNSAddressDelegate(
        [](const KivoAppInfo&, int, const std::vector<NameServerAddressInfo>&) {});
    EXPECT_TRUE(WaitFor([] { return kivo_fake_ns::LastAddressTimeout() == 10000; }));
    EXPECT_EQ(kivo_fake_ns::AddressRequestCount(), 1);
}

TEST_F(DnsModuleTest, DisablingRequestsFreesAWaitingLookup) {
    kivo_fake_ns::HoldLocal("held.test", kLocal);
    auto waiting =
        std::async(std::launch::async, [&] { return dns->LocalDNSResolve("held.test", 10000); });
    ASSERT_TRUE(
        WaitFor([&] { return dns->GetResolveRequest()->LocalWaiterCount("held.test") == 1; }));
    const auto start = Clock::now();
    dns->EnableDNSRequest(false);
    DNSData data = waiting.get();
    EXPECT_LT(MsSince(start), 5000);
    EXPECT_TRUE(data.ips.empty());
    EXPECT_FALSE(
        ConnLogCapture::Has("[DNSImpl::LocalDNSResolve] resolve domain held.test timeout"));

    // With requests disabled the strategies answer from the cache only.
    dns->EnableKivoNS(true);
    EXPECT_TRUE(dns->DNSResolve("other.test", 2000, false).ips.empty());
    EXPECT_TRUE(
        ConnLogCapture::Has("[DNSImpl::DNSResolveDomainLocalFirst] enable false dns moudle"));
    EXPECT_EQ(kivo_fake_ns::LocalLookupCount("other.test"), 0);
    dns->EnableDNSRequest(true);
}

TEST_F(DnsModuleTest, AsynchronousLookups) {
    std::atomic<int> calls{0};
    auto count = [&](const std::shared_ptr<DNSData>&) { ++calls; };
    EXPECT_FALSE(dns->LocalDNSAnsyncResolve("", count));

    kivo_fake_ns::SetLocalAnswer("async.test", kLocal, 50);
    std::shared_ptr<DNSData> answer;
    std::mutex mutex;
    EXPECT_TRUE(dns->LocalDNSAnsyncResolve("async.test", [&](const std::shared_ptr<DNSData>& d) {
        std::lock_guard<std::mutex> lock(mutex);
        answer = d;
        ++calls;
    }));
    EXPECT_TRUE(dns->HasCache("async.test", false));
    ASSERT_TRUE(WaitFor([&] { return calls == 1; }));
    {
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_TRUE(answer);
        EXPECT_EQ(Ips(*answer), (std::vector<std::string>{"192.0.2.1", "192.0.2.2"}));
    }

    // Cached: delivered through the pool.
    const auto caller = std::this_thread::get_id();
    std::atomic<bool> off_caller{false};
    EXPECT_TRUE(dns->LocalDNSAnsyncResolve("async.test", [&](const std::shared_ptr<DNSData>& d) {
        off_caller = d && d->local_from_cache && std::this_thread::get_id() != caller;
        ++calls;
    }));
    ASSERT_TRUE(WaitFor([&] { return calls == 2; }));
    EXPECT_TRUE(off_caller);

    // A failed lookup answers null; an empty callback is simply not called.
    kivo_fake_ns::SetLocalAnswer("nothing.test", {});
    std::shared_ptr<DNSData> failed = std::make_shared<DNSData>();
    EXPECT_TRUE(dns->LocalDNSAnsyncResolve("nothing.test", [&](const std::shared_ptr<DNSData>& d) {
        std::lock_guard<std::mutex> lock(mutex);
        failed = d;
        ++calls;
    }));
    ASSERT_TRUE(WaitFor([&] { return calls == 3; }));
    EXPECT_FALSE(failed);
    EXPECT_TRUE(dns->LocalDNSAnsyncResolve("async.test", nullptr));
}

TEST_F(DnsModuleTest, TimerRefreshAndPreResolve) {
    UseTestClock();
    dns->DNSFeedback("never.test", "192.0.2.1", false, 3);
    dns->PreResolveDomain("pre.test");
    ASSERT_TRUE(WaitFor([&] { return kivo_fake_ns::LocalLookupCount("pre.test") == 1; }));
    kivo_fake_ns::SetLocalAnswer("warm.test", kLocal);
    dns->PreResolveDomain("warm.test");
    ASSERT_TRUE(WaitFor([&] { return dns->CacheEntries("warm.test", false).size() == 2; }));

    dns->OnTimer(1);
    dns->OnTimer(DNSImpl::kRefreshTimerId);
    EXPECT_TRUE(ConnLogCapture::Has("[DNSImpl::OnTimer] fired"));
    EXPECT_EQ(kivo_fake_ns::LocalLookupCount("warm.test"), 1);
    g_now += 300001;
    dns->OnTimer(DNSImpl::kRefreshTimerId);
    EXPECT_TRUE(WaitFor([] { return kivo_fake_ns::LocalLookupCount("warm.test") == 2; }));
    // The flexible domain's name-service data is refreshed by the init request.
    dns->EnableKivoNS(true);
    dns->SetFlexibleDomain("flex.test");
    dns->OnKivoNSInitResult(Set("http", kNameService, 1), Set("https", kNameService, 2), 1000);
    dns->OnTimer(DNSImpl::kRefreshTimerId);
    EXPECT_EQ(kivo_fake_ns::InitRequestCount(), 0);
    g_now += 1001;
    dns->OnTimer(DNSImpl::kRefreshTimerId);
    EXPECT_TRUE(WaitFor([] { return kivo_fake_ns::InitRequestCount() == 1; }));

    // A lookup that found nothing still counts as an update; a cache never
    // updated is never expired.
    EXPECT_TRUE(WaitFor([] { return kivo_fake_ns::LocalLookupCount("pre.test") == 2; }));
    EXPECT_EQ(kivo_fake_ns::LocalLookupCount("never.test"), 0);
}

TEST_F(DnsModuleTest, BadInputIsHarmless) {
    EXPECT_TRUE(dns->DNSResolve("", 2000, false).ips.empty());
    EXPECT_TRUE(dns->LocalDNSResolve("", -1).ips.empty());
    EXPECT_TRUE(dns->KivoNSResolve("", 2000).ips.empty());
    dns->PreResolveDomain("");
    EXPECT_EQ(dns->DNSFeedback("", "192.0.2.1", false, 3), 0);
    EXPECT_EQ(dns->DNSFeedback("x.test", "", false, 3), 0);
    EXPECT_FALSE(dns->HasCache("x.test", false));
    dns->SetFlexibleDomain("");
    dns->SetBackupInfo("", "b.test", "192.0.2.1");
    dns->SetAppointedIp("", "192.0.2.1");
    EXPECT_FALSE(dns->HasCache("", false));
    EXPECT_FALSE(dns->HasCache("b.test", false));

    // Wait time 0 returns at once with nothing, while the lookup still fills the cache.
    kivo_fake_ns::SetLocalAnswer("zero.test", kLocal, 200);
    const auto start = Clock::now();
    EXPECT_TRUE(dns->LocalDNSResolve("zero.test", 0).ips.empty());
    EXPECT_LT(MsSince(start), 150);
    EXPECT_TRUE(ConnLogCapture::Has("[DNSImpl::LocalDNSResolve] resolve domain zero.test timeout"));
    EXPECT_TRUE(WaitFor([&] { return dns->CacheEntries("zero.test", false).size() == 2; }));
    kivo_fake_ns::SetLocalAnswer("forever.test", kLocal, 50);
    EXPECT_EQ(dns->LocalDNSResolve("forever.test", -1).ips.size(), 2u);
}

TEST_F(DnsModuleTest, LifecycleAndForwarding) {
    // A second Init registers nothing again and keeps the resolve request object.
    auto request = dns->GetResolveRequest();
    ConnLogCapture::Clear();
    EXPECT_TRUE(dns->Init());
    EXPECT_FALSE(ConnLogCapture::Has("NetMonitorImpl::RegisterMonitorDelegate"));
    EXPECT_EQ(dns->GetResolveRequest(), request);
    // Init ran on a thread that is no task: the refresh timer is not armed.
    EXPECT_EQ(CKIVOTaskBase::GetCurrentTask(), nullptr);

    std::atomic<int> values{0};
    dns->SetKivoNSInitValueDelegate([&](uint64_t) { ++values; });
    kivo_fake_ns::SetTraceAnswer(nullptr);
    std::atomic<uint32_t> code{0};
    EXPECT_TRUE(dns->GetNetworkTraceConfig(
        1000, [&](const std::shared_ptr<KivoNSConfigEvent>& e) { code = e->error; }));
    EXPECT_TRUE(WaitFor([&] { return code == 1002001u; }));

    EXPECT_TRUE(dns->UnInit());
    EXPECT_TRUE(dns->UnInit());  // without Init
    EXPECT_FALSE(dns->GetResolveRequest());
    EXPECT_FALSE(dns->GetNtpServerConfig(1000, [](const std::shared_ptr<KivoNSNtpEvent>&) {}));
    EXPECT_FALSE(dns->GetNetAgentAddressInfo(1000, nullptr));
    EXPECT_TRUE(dns->LocalDNSResolve("after.test", 100).ips.empty());

    EXPECT_TRUE(dns->Init());
    EXPECT_NE(dns->GetResolveRequest(), request);
    EXPECT_EQ(ConnLogCapture::Count("NetMonitorImpl::RegisterMonitorDelegate"), 1);
}

TEST(DnsFacadeTest, OneModulePerProcess) {
    StartPools();
    kivo_fake_ns::Reset();
    auto dns = KivoConnectionDNS::GetInstance();
    EXPECT_EQ(dns, KivoConnectionDNS::GetInstance());
    EXPECT_EQ(dns->Init(), 0u);
    kivo_fake_ns::SetLocalAnswer("facade.test", kLocal);
    EXPECT_EQ(dns->DNSResolve("facade.test", 2000, false).ips.size(), 2u);
    EXPECT_EQ(dns->DNSFeedback("facade.test", "192.0.2.2", false, 3), 0);
    EXPECT_EQ(dns->LocalDNSResolve("facade.test", 2000).ips.front().ip, "192.0.2.2");

    // The switches reach the module.
    ConnLogCapture::Install();
    const struct {
        std::function<void()> call;
        const char* line;
    } switches[] = {
        {[&] { dns->EnableKivoNS(true); }, "[DNSImpl::EnableKivoNS] enable: 1"},
        {[&] { dns->EnableKivoNS(false); }, "[DNSImpl::EnableKivoNS] enable: 0"},
        {[&] { dns->EnableDNSRequest(false); }, "[DNSImpl::EnableDNSRequest] enable: 0"},
        {[&] { dns->EnableDNSRequest(true); }, "[DNSImpl::EnableDNSRequest] enable: 1"},
        {[&] { dns->SetDNSStrategy(1); }, "[DNSImpl::SetDNSStrategy] strategy: 1"},
        {[&] { dns->SetDNSStrategy(0); }, "[DNSImpl::SetDNSStrategy] strategy: 0"},
        {[&] { dns->SetFlexibleDomain("flex.test"); }, "[DNSImpl::SetFlexibleDomain] flex.test"},
        {[&] { dns->SetNetAgentDomain("agent.test"); }, "[DNSImpl::SetNetAgentDomain] domain = agent.test"},
        {[&] { dns->SetBackupInfo("facade.test", "bak.test", "198.51.100.7"); },
         "[DNSImpl::SetBackupInfo] domain: facade.test, backupDomain: bak.test, ip: 198.51.100.7"},
        {[&] { dns->SetAppointedIp("facade.test", "198.51.100.8"); },
         "[DNSImpl::SetAppointedIp] domain facade.test, ip 198.51.100.8"},
    };
    for (const auto& s : switches) {
        ConnLogCapture::Clear();
        s.call();
        EXPECT_EQ(1, ConnLogCapture::CountLine(kivolog_notice, "DNSImpl", s.line)) << s.line;
    }

    // So do the name service's delegates: its lookup's report, its first
    // answer's value.
    std::atomic<int> reports{0};
    std::atomic<uint64_t> value{0};
    dns->SetKivoNSResolveReportDelegate([&](const std::shared_ptr<KivoNSRequestEvent>&) { ++reports; });
    dns->SetKivoNSInitValueDelegate([&](uint64_t v) { value = v; });
    dns->EnableKivoNS(true);
    dns->SetKivoNSServerAddress(LoopbackServer(), 0);
    kivo_fake_ns::SetDomainAnswer("report.test", DomainResult(kNameService), 0);
    EXPECT_FALSE(dns->KivoNSResolve("report.test", 2000).ips.empty());
    EXPECT_TRUE(WaitFor([&] { return reports == 1; }));
    kivo_fake_ns::SetInitAnswer(InitResult({{"198.51.100.10", 2}}, kNameService, 60000), 0);
    dns->SetFlexibleDomain("flexfacade.test");
    dns->DNSResolve("flexfacade.test", 2000, true);
    EXPECT_TRUE(WaitFor([&] { return value == 4242u; }));
    EXPECT_TRUE(dns->UnInit());
}

// Concurrent cached lookups, expiries, completions, feedback and network
// changes end without a deadlock.
TEST_F(DnsModuleTest, StressEndsUnderAWatchdog) {
    UseTestClock();
    const std::vector<std::string> domains = {"s1.test", "s2.test", "s3.test", "s4.test"};
    for (const auto& domain : domains) {
        kivo_fake_ns::SetLocalAnswer(domain, kLocal, 1);
        dns->DNSResolve(domain, 2000, false);
    }
    std::atomic<bool> stop{false};
    // Shared with callbacks that may still be queued on the pool.
    auto async_asked = std::make_shared<std::atomic<int>>(0);
    auto async_answers = std::make_shared<std::atomic<int>>(0);
    auto work = std::async(std::launch::async, [&] {
        std::vector<std::thread> threads;
        for (int t = 0; t < 6; ++t) {
            threads.emplace_back([&, t] {
                std::mt19937 random(t);
                while (!stop) {
                    const std::string& domain = domains[random() % domains.size()];
                    switch (random() % 7) {
                        case 0:
                        case 1:
                            dns->DNSResolve(domain, 200, false);
                            break;
                        case 2:
                            g_now += 100000;  // expiries start background lookups
                            break;
                        case 3:
                            dns->OnLocalDNSResolveResult(domain, kLocal);
                            break;
                        case 4:
                            dns->DNSFeedback(domain, "192.0.2.1", false, 1 + random() % 3);
                            break;
                        case 5:
                            ++*async_asked;
                            dns->LocalDNSAnsyncResolve(
                                domain, [async_answers](const std::shared_ptr<DNSData>&) {
                                    ++*async_answers;
                                });
                            break;
                        default:
                            if (random() % 50 == 0)
                                dns->OnNetworkChanged(2);
                            dns->OnTimer(DNSImpl::kRefreshTimerId);
                            break;
                    }
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::seconds(4));
        stop = true;
        for (auto& thread : threads)
            thread.join();
    });
    if (work.wait_for(std::chrono::seconds(90)) != std::future_status::ready) {
        ADD_FAILURE() << "DNS stress did not end: deadlock";
        std::_Exit(1);
    }
    // Every asynchronous caller is answered exactly once.
    EXPECT_TRUE(WaitFor([&] { return async_answers->load() == async_asked->load(); }));
    EXPECT_GT(async_answers->load(), 0);
}
