#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "connection/dns/dns_resolve_request.h"
#include "connection/pool/kivo_connection_thread_pool.h"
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

const DNSAddressList kAddresses = {{"192.0.2.1", 2}, {"2001:db8::1", 30}};

class DnsResolveRequestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ConnLogCapture::Install();
        ConnLogCapture::Clear();
        StartPools();
        kivo_fake_ns::Reset();
        request = std::make_shared<DNSResolveRequest>();
        request->SetResolveRequestCallback(&callback);
        request->SetKivoNSServerAddress(LoopbackServer(), 0);
    }
    void TearDown() override {
        kivo_fake_ns::Reset();
        request->StopAllRequest();
        request->SetResolveRequestCallback(nullptr);
        request.reset();
        // Requests are deleted on their own tasks.
        EXPECT_TRUE(WaitFor([] { return kivo_fake_ns::LiveRequestCount() == 0; }));
        EXPECT_EQ(kivo_fake_ns::ForeignThreadDeletions(), 0);
    }

    // A counter of calls and the last flag of one completion callback.
    struct Probe {
        std::atomic<int> calls{0};
        std::atomic<bool> last{false};
        DNSResolveRequest::Completion fn() {
            return [this](bool ok) {
                last = ok;
                ++calls;
            };
        }
    };

    RecordingCallback callback;
    std::shared_ptr<DNSResolveRequest> request;
};

}  // namespace

TEST_F(DnsResolveRequestTest, SynchronousCallersShareOneSystemLookup) {
    kivo_fake_ns::HoldLocal("shared.test", kAddresses);
    Probe never;
    auto first = std::async(std::launch::async, [&] {
        return request->LocalDNSResolve("shared.test", -1, true, never.fn());
    });
    ASSERT_TRUE(WaitFor([&] { return request->LocalWaiterCount("shared.test") == 1; }));
    auto second = std::async(std::launch::async, [&] {
        return request->LocalDNSResolve("shared.test", 10000, true, never.fn());
    });
    ASSERT_TRUE(WaitFor([&] { return request->LocalWaiterCount("shared.test") == 2; }));
    // A time-out of -1 waits without limit.
    EXPECT_EQ(first.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);

    kivo_fake_ns::ReleaseLocal("shared.test");
    EXPECT_TRUE(first.get());
    EXPECT_TRUE(second.get());
    EXPECT_EQ(kivo_fake_ns::LocalLookupCount("shared.test"), 1);
    ASSERT_EQ(callback.LocalCount(), 1u);
    EXPECT_EQ(callback.local[0].second, kAddresses);
    // The callback of a synchronous call is neither kept nor called.
    EXPECT_EQ(never.calls, 0);
    EXPECT_EQ(request->PendingLocalCount(), 0u);
}

TEST_F(DnsResolveRequestTest, AsynchronousJoinIsCalledOnceWithTheSameFlag) {
    kivo_fake_ns::HoldLocal("join.test", kAddresses);
    Probe a, b;
    EXPECT_TRUE(request->LocalDNSResolve("join.test", 2000, false, a.fn()));
    EXPECT_TRUE(request->LocalDNSResolve("join.test", 2000, false, b.fn()));
    EXPECT_TRUE(ConnLogCapture::Has(
        "[DNSResolveRequest::LocalDNSResolve] async resolve domain join.test already have a "
        "request"));
    kivo_fake_ns::ReleaseLocal("join.test");
    ASSERT_TRUE(WaitFor([&] { return a.calls == 1 && b.calls == 1; }));
    EXPECT_TRUE(a.last);
    EXPECT_TRUE(b.last);

    // A lookup that finds nothing completes with false.
    kivo_fake_ns::SetLocalAnswer("empty.test", {});
    Probe c;
    EXPECT_TRUE(request->LocalDNSResolve("empty.test", 2000, false, c.fn()));
    ASSERT_TRUE(WaitFor([&] { return c.calls == 1; }));
    EXPECT_FALSE(c.last);
    EXPECT_EQ(a.calls, 1);
}

TEST_F(DnsResolveRequestTest, TimeoutZeroReturnsAtOnceWhileTheLookupStillFillsTheCache) {
    kivo_fake_ns::HoldLocal("slow.test", kAddresses);
    const auto start = Clock::now();
    EXPECT_FALSE(request->LocalDNSResolve("slow.test", 0, true, nullptr));
    EXPECT_LT(MsSince(start), 1000);
    EXPECT_TRUE(ConnLogCapture::Has(
        "[DNSResolveRequest::LocalDNSResolve] domain slow.test is not finish in time"));
    EXPECT_EQ(callback.LocalCount(), 0u);
    kivo_fake_ns::ReleaseLocal("slow.test");
    ASSERT_TRUE(WaitFor([&] { return callback.LocalCount() == 1; }));
    EXPECT_EQ(callback.local[0].first, "slow.test");
}

TEST_F(DnsResolveRequestTest, EmptyDomainReportsAnEmptyListAndFalse) {
    int reports = 0;
    request->SetLocalDNSResolveEventDelegate(
        [&](const std::shared_ptr<LocalDNSResolveEvent>&) { ++reports; });
    Probe probe;
    EXPECT_TRUE(request->LocalDNSResolve("", 2000, false, probe.fn()));
    ASSERT_TRUE(WaitFor([&] { return probe.calls == 1; }));
    EXPECT_FALSE(probe.last);
    ASSERT_EQ(callback.LocalCount(), 1u);
    EXPECT_TRUE(callback.local[0].second.empty());
    EXPECT_EQ(reports, 0);

    // A real lookup carries its report event to the delegate.
    Probe local;
    EXPECT_TRUE(request->LocalDNSResolve("localhost", 2000, false, local.fn()));
    ASSERT_TRUE(WaitFor([&] { return local.calls == 1; }));
    EXPECT_TRUE(local.last);
    EXPECT_EQ(reports, 1);
}

TEST_F(DnsResolveRequestTest, StopAllRequestFreesWaitersAndTellsAsyncCallersFalseOnce) {
    kivo_fake_ns::HoldLocal("stop.test", kAddresses);
    Probe async_caller;
    EXPECT_TRUE(request->LocalDNSResolve("stop.test", 2000, false, async_caller.fn()));
    auto waiting = std::async(std::launch::async, [&] {
        return request->LocalDNSResolve("stop.test", 10000, true, nullptr);
    });
    ASSERT_TRUE(WaitFor([&] { return request->LocalWaiterCount("stop.test") == 2; }));
    const auto start = Clock::now();
    request->StopAllRequest();
    EXPECT_TRUE(waiting.get());
    EXPECT_LT(MsSince(start), 5000);
    EXPECT_EQ(async_caller.calls, 1);
    EXPECT_FALSE(async_caller.last);
    EXPECT_TRUE(ConnLogCapture::Has("[DNSResolveRequest::StopAllRequest]"));

    // The late result still reaches the module, and no caller hears of it again.
    kivo_fake_ns::ReleaseLocal("stop.test");
    ASSERT_TRUE(WaitFor([&] { return callback.LocalCount() == 1; }));
    EXPECT_EQ(async_caller.calls, 1);
}

TEST_F(DnsResolveRequestTest, DomainResolvesShareOneRequestOnAnIoTask) {
    kivo_fake_ns::SetDomainAnswer("ns.test", DomainResult(kAddresses, 30000), 100);
    // Reports come from whichever pool task ran the request.
    std::atomic<int> reports{0};
    request->SetKivoNSResolveRequestEventDelegate(
        [&](const std::shared_ptr<KivoNSRequestEvent>&) { ++reports; });
    Probe a, b;
    EXPECT_TRUE(request->KivoNSResolve("ns.test", 2000, false, a.fn()));
    EXPECT_TRUE(request->KivoNSResolve("ns.test", 2000, false, b.fn()));
    EXPECT_TRUE(request->KivoNSResolve("ns.test", 2000, true, nullptr));
    ASSERT_TRUE(WaitFor([&] { return a.calls == 1 && b.calls == 1; }));
    EXPECT_TRUE(a.last && b.last);
    EXPECT_EQ(kivo_fake_ns::DomainRequestCount("ns.test"), 1);
    ASSERT_EQ(callback.DomainCount(), 1u);
    EXPECT_EQ(callback.domains[0].second.addresses, kAddresses);
    EXPECT_EQ(callback.domain_ttl, 30000u);
    EXPECT_EQ(reports.load(), 1);
    EXPECT_EQ(request->PendingKivoNSCount(), 0u);

    // An absent result and an empty list both complete with false; the empty
    // list is still handed to the module.
    kivo_fake_ns::SetDomainAnswer("none.test", nullptr, 0);
    kivo_fake_ns::SetDomainAnswer("blank.test", DomainResult({}), 0);
    Probe none, blank;
    request->KivoNSResolve("none.test", 2000, false, none.fn());
    request->KivoNSResolve("blank.test", 2000, false, blank.fn());
    ASSERT_TRUE(WaitFor([&] { return none.calls == 1 && blank.calls == 1; }));
    EXPECT_FALSE(none.last);
    EXPECT_FALSE(blank.last);
    EXPECT_EQ(callback.DomainCount(), 2u);

    // A synchronous resolve that outlasts its time-out.
    kivo_fake_ns::SetDomainAnswer("late.test", DomainResult(kAddresses), 3000);
    EXPECT_FALSE(request->KivoNSResolve("late.test", 50, true, nullptr));
    EXPECT_TRUE(ConnLogCapture::Has(
        "[DNSResolveRequest::KivoNSResolve] domain late.test is not finish in time"));
}

TEST_F(DnsResolveRequestTest, NoPoolTaskFailsAtOnceAndLeavesNoEntry) {
    auto pool = KivoConnectionThreadPool::GetInstance();
    std::vector<CKIVOTaskBase*> taken;
    while (CKIVOTaskBase* task = pool->GetTaskBase(2))
        taken.push_back(task);
    ASSERT_FALSE(taken.empty());

    const auto start = Clock::now();
    EXPECT_FALSE(request->KivoNSResolve("full.test", 5000, true, nullptr));
    EXPECT_FALSE(request->KivoNSResolve("full.test", 5000, false, nullptr));
    EXPECT_FALSE(request->KivoNSInitResolve(5000, true, true, nullptr));
    EXPECT_FALSE(request->KivoNSInitResolve(5000, true, false, nullptr));
    EXPECT_LT(MsSince(start), 2000);
    EXPECT_EQ(request->PendingKivoNSCount(), 0u);
    EXPECT_FALSE(request->InitRunning());
    EXPECT_TRUE(ConnLogCapture::Has("[DNSResolveRequest::KivoNSResolve] get task from pool fail"));
    EXPECT_TRUE(
        ConnLogCapture::Has("[DNSResolveRequest::KivoNSInitResolve] get task from pool fail"));

    for (CKIVOTaskBase* task : taken)
        pool->DetachTaskBase(task);
    // With tasks back, the next call starts a request.
    kivo_fake_ns::SetDomainAnswer("full.test", DomainResult(kAddresses), 0);
    EXPECT_TRUE(request->KivoNSResolve("full.test", 5000, true, nullptr));
}

TEST_F(DnsResolveRequestTest, InitResultReachesCallbacksDelegatesAndManager) {
    kivo_fake_ns::SetInitAnswer(InitResult(kAddresses, {{"192.0.2.80", 2}}, 45000), 50);
    std::atomic<int> updates{0}, values{0}, reports{0};
    std::atomic<int> update_strategy{-1};
    std::atomic<uint64_t> value{0};
    request->SetKivoNSInitValueDelegate([&](uint64_t v) {
        value = v;
        ++values;
    });
    request->SetKivoNSInitRequestEventDelegate(
        [&](const std::shared_ptr<KivoNSRequestEvent>&) { ++reports; });
    // Set without a running query: the address update is triggered by the init result.
    Probe a, b;
    EXPECT_TRUE(request->KivoNSInitResolve(2000, true, false, a.fn()));
    EXPECT_TRUE(request->KivoNSInitResolve(2000, true, false, b.fn()));
    EXPECT_TRUE(request->KivoNSInitResolve(2000, true, true, nullptr));
    ASSERT_TRUE(WaitFor([&] { return a.calls == 1 && b.calls == 1; }));
    EXPECT_TRUE(a.last && b.last);
    EXPECT_EQ(kivo_fake_ns::InitRequestCount(), 1);
    ASSERT_EQ(callback.InitCount(), 1u);
    EXPECT_EQ(callback.init[0].first.addresses, kAddresses);
    EXPECT_EQ(callback.init[0].second.text, "https");
    EXPECT_EQ(callback.init_ttl, 45000u);
    ASSERT_EQ(callback.service.size(), 1u);
    EXPECT_EQ(callback.service[0].number, 9);
    EXPECT_EQ(value, 4242u);
    EXPECT_EQ(values, 1);
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(request->InitRunning());

    request->SetKivoNSServerAddressUpdateDelegate([&](const KivoAppInfo&, int strategy,
                                                      const std::vector<NameServerAddressInfo>&) {
        update_strategy = strategy;
        ++updates;
    });
    // Installing the delegate started one address-list query (unprogrammed: it
    // times out with an error and only logs). A second init feeds the delegate.
    EXPECT_TRUE(WaitFor([] { return kivo_fake_ns::LastAddressTimeout() == 10000; }));
    EXPECT_EQ(kivo_fake_ns::AddressRequestCount(), 1);
    EXPECT_TRUE(request->KivoNSInitResolve(2000, true, true, nullptr));
    EXPECT_TRUE(WaitFor([&] { return updates == 1; }));
    EXPECT_EQ(update_strategy, 1);

    // A failed init request completes with false and hands nothing over.
    auto failed = InitResult(kAddresses, kAddresses);
    failed->error = 6200001;
    kivo_fake_ns::SetInitAnswer(failed, 0);
    Probe c;
    EXPECT_TRUE(request->KivoNSInitResolve(2000, true, false, c.fn()));
    ASSERT_TRUE(WaitFor([&] { return c.calls == 1; }));
    EXPECT_FALSE(c.last);
    EXPECT_EQ(callback.InitCount(), 2u);
}

// --- the init-strategy race ---------------------------------------------------

namespace {

struct RaceCase {
    const char* name;
    DNSStrategy strategy;
    int local_delay;  // -1: held (never answers in time); -2: answers nothing
    int init_delay;   // -1: never in time; -2: answers nothing
    int64_t min_ms;
    int64_t max_ms;
    bool woken;
};

}  // namespace

TEST_F(DnsResolveRequestTest, InitStrategyWakesTheCallerByTheRules) {
    // Expected time 1000 ms, longest wait 3000 ms; margins allow a slow machine.
    const int kExpect = 1000;
    const int kMaxWait = 3000;
    const std::vector<RaceCase> cases = {
        {"preferred local side wakes at once", 0, 300, -1, 250, 900, true},
        {"other side waits for the expected time", 0, -1, 100, 950, 2500, true},
        {"preferred side during the settle wait wakes early", 0, 500, 100, 450, 950, true},
        {"name service preferred with strategy 1", 1, -1, 100, 50, 900, true},
        {"local side waits with strategy 1", 1, 100, -1, 950, 2500, true},
        {"other strategy values prefer neither side", 7, 100, -1, 950, 2500, true},
        {"both sides failing wakes at once", 0, -2, -2, 0, 900, true},
        // One side failing ends nothing: the other side's rule decides.
        {"a failed preferred side leaves the other to settle", 0, -2, 100, 950, 2500, true},
        {"a failed other side leaves the preferred one", 0, 300, -2, 250, 900, true},
        {"the other side after the expected time wakes at once", 0, -1, 1300, 1250, 2500, true},
        {"nothing in time ends at the longest wait", 0, -1, -1, 2950, 5000, false},
    };
    for (const auto& race : cases) {
        SCOPED_TRACE(race.name);
        kivo_fake_ns::Reset();
        const std::string domain = "race.test";
        if (race.local_delay == -1)
            kivo_fake_ns::HoldLocal(domain, kAddresses);
        else
            kivo_fake_ns::SetLocalAnswer(domain,
                                         race.local_delay == -2 ? DNSAddressList() : kAddresses,
                                         race.local_delay < 0 ? 0 : race.local_delay);
        if (race.init_delay == -1)
            kivo_fake_ns::SetInitAnswer(InitResult(kAddresses, kAddresses), 20000);
        else
            kivo_fake_ns::SetInitAnswer(
                race.init_delay == -2 ? nullptr : InitResult(kAddresses, kAddresses),
                race.init_delay < 0 ? 0 : race.init_delay);
        const auto start = Clock::now();
        const bool woken =
            request->DNSInitResolveStrategy(domain, true, kMaxWait, kExpect, race.strategy);
        const int64_t elapsed = MsSince(start);
        EXPECT_EQ(woken, race.woken);
        EXPECT_GE(elapsed, race.min_ms);
        EXPECT_LT(elapsed, race.max_ms);
        EXPECT_EQ(request->InitWaitCount(), race.woken ? 0u : 1u);
        // Clear the running lookups before the next case.
        kivo_fake_ns::Reset();
        request->StopAllRequest();
    }
    EXPECT_TRUE(
        ConnLogCapture::Has("[DNSResolveRequest::DNSInitResolveStrategy] domain = race.test  "
                            "waitMaxTimerOut = 3000 expectMaxTime = 1000, strategy = 0"));
    EXPECT_TRUE(ConnLogCapture::Has(
        "[DNSResolveRequest::DNSInitResolveStrategy] domain race.test is not finish in time"));
    EXPECT_EQ(ConnLogCapture::Count("[DNSResolveRequest::DNSInitResolveStrategy] wait = "),
              static_cast<int>(cases.size()));
}

// A side that answers after the caller was woken says so in its line.
TEST_F(DnsResolveRequestTest, ASideAnsweringAfterTheWakeSaysSo) {
    const struct {
        int strategy;
        int local_delay, init_delay;
        const char* line;
    } cases[] = {
        {0, 100, 500, "[DNSResolveRequest::OnKivoNSResolveResultStrategy] maybe local dns ok!"},
        {1, 500, 100, "[DNSResolveRequest::OnLocalDNSResolveResultStrategy] maybe kivo ns ok!"},
    };
    for (const auto& c : cases) {
        kivo_fake_ns::Reset();
        ConnLogCapture::Clear();
        kivo_fake_ns::SetLocalAnswer("late.test", kAddresses, c.local_delay);
        kivo_fake_ns::SetInitAnswer(InitResult(kAddresses, kAddresses), c.init_delay);
        EXPECT_TRUE(request->DNSInitResolveStrategy("late.test", true, 3000, 1000, c.strategy));
        EXPECT_TRUE(ConnLogCapture::WaitFor(c.line, 10000)) << c.line;
        kivo_fake_ns::Reset();
        request->StopAllRequest();
    }
}
