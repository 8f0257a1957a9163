/*
 * Drives the queries of DNSResolveRequest against a fake name service whose answers, delays and
 * held replies each test scripts beforehand. A query is started from the test thread, runs on a
 * pool task and reports through a callback, which a Received object stores under its lock until
 * the test has waited for it. The fake counts the requests made and those still alive, so a test
 * can tell a shared query from a second one and a finished stop from a pending one. Answers must
 * be set before the query starts, and each Received must outlive the queries that hold its
 * callback.
 */
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "connection/dns/dns_resolve_request.h"
#include "connection/tests/conn_log_capture.h"
#include "connection/tests/conn_wait.h"
#include "connection/tests/dns_test_support.h"
#include "testing/fake_name_service/fake_name_service.h"

using namespace KIVO::CONNECTION;
using namespace dns_test;

namespace {

// Records the events one callback receives and the threads it ran on.
template <class Event>
struct Received {
    // Guards both vectors, which are filled on a pool thread and counted on the test thread. Tests
    // read the elements without the lock only after count() has shown them the last callback they
    // expect.
    std::mutex mutex;
    std::vector<std::shared_ptr<Event>> events;
    std::vector<std::thread::id> threads;
    // The returned function keeps a bare pointer to this object, so the object may not move or go
    // away while a query can still call it.
    std::function<void(const std::shared_ptr<Event>&)> fn() {
        return [this](const std::shared_ptr<Event>& event) {
            std::lock_guard<std::mutex> lock(mutex);
            // Event and thread are added under one lock, so the same index in both vectors belongs
            // to the same call.
            events.push_back(event);
            threads.push_back(std::this_thread::get_id());
        };
    }
    size_t count() {
        std::lock_guard<std::mutex> lock(mutex);
        return events.size();
    }
};

class NsQueryTest : public ::testing::Test {
  protected:
    // The pools must be up before a query asks for a task, and the fake is reset before the
    // request exists so that no script or count of an earlier test carries over. The loopback
    // address is needed too: without one a query ends with the client's own error.
    void SetUp() override {
        ConnLogCapture::Install();
        ConnLogCapture::Clear();
        StartPools();
        kivo_fake_ns::Reset();
        request = std::make_shared<DNSResolveRequest>();
        request->SetKivoNSServerAddress(LoopbackServer(), 1);
    }
    // The order matters: the stop ends queries still running, and only then is the request let go.
    // The wait gives the pool tasks time to delete their client requests, after which the fake can
    // say whether one was deleted on a thread other than its own.
    void TearDown() override {
        request->StopAllRequest();
        request.reset();
        kivo_fake_ns::Reset();
        EXPECT_TRUE(WaitFor([] { return kivo_fake_ns::LiveRequestCount() == 0; }));
        EXPECT_EQ(kivo_fake_ns::ForeignThreadDeletions(), 0);
    }
    std::shared_ptr<DNSResolveRequest> request;
};

}  // namespace

TEST_F(NsQueryTest, AbsentResultsCarryTheirOwnCodes) {
    // A null answer makes the client return no result at all, as opposed to a result with an error
    // in it.
    kivo_fake_ns::SetTraceAnswer(nullptr);
    kivo_fake_ns::SetNtpAnswer(nullptr);
    kivo_fake_ns::SetNetAgentAnswer(nullptr);
    Received<KivoNSConfigEvent> trace;
    Received<KivoNSNtpEvent> ntp;
    Received<KivoNetAgentAddressInfoEvent> agent;
    EXPECT_TRUE(request->GetNetworkTraceConfig(1000, trace.fn()));
    EXPECT_TRUE(request->GetNtpServerConfig(1000, ntp.fn()));
    EXPECT_TRUE(request->GetNetAgentAddressInfo(1000, agent.fn()));
    // The three queries finish in any order, so the wait covers them together before any event is
    // read.
    ASSERT_TRUE(
        WaitFor([&] { return trace.count() == 1 && ntp.count() == 1 && agent.count() == 1; }));
    EXPECT_EQ(trace.events[0]->error, 1002001u);
    EXPECT_EQ(ntp.events[0]->error, 1003001u);
    EXPECT_EQ(agent.events[0]->error, 1004002);
    // Callbacks run on the query's pool task, never on the caller's thread.
    EXPECT_NE(trace.threads[0], std::this_thread::get_id());
    EXPECT_NE(agent.threads[0], std::this_thread::get_id());
    EXPECT_TRUE(ConnLogCapture::Has("[DNSResolveRequest::GetNetworkTraceConfig] start"));
    EXPECT_TRUE(ConnLogCapture::Has("[DNSResolveRequest::GetNetAgentAddressInfo] timeout = 1000"));
}

TEST_F(NsQueryTest, ResultsPassTheClientCodeAndContent) {
    auto config = std::make_shared<KivoNSNetworkTraceConfigResult>();
    // The error of this answer is left alone and must arrive as 0.
    config->config = "{\"trace\":1}";
    kivo_fake_ns::SetTraceAnswer(config);
    auto servers = std::make_shared<KivoNSNtpServerConfigResult>();
    servers->servers = {"ntp1.test", "ntp2.test"};
    kivo_fake_ns::SetNtpAnswer(servers);
    auto hubs = std::make_shared<KivoNSGetNetAgentAddressResult>();
    // An error together with content: the event has to carry both, so the groups are still checked
    // below.
    hubs->error = 6200007;
    hubs->crypto_rand = "r";
    hubs->groups.resize(1);
    hubs->groups[0].name = "g";
    hubs->groups[0].quic_addresses = {"192.0.2.5:443"};
    kivo_fake_ns::SetNetAgentAnswer(hubs);
    Received<KivoNSConfigEvent> trace;
    Received<KivoNSNtpEvent> ntp;
    Received<KivoNetAgentAddressInfoEvent> agent;
    request->GetNetworkTraceConfig(1000, trace.fn());
    request->GetNtpServerConfig(1000, ntp.fn());
    request->GetNetAgentAddressInfo(1000, agent.fn());
    ASSERT_TRUE(
        WaitFor([&] { return trace.count() == 1 && ntp.count() == 1 && agent.count() == 1; }));
    EXPECT_EQ(trace.events[0]->error, 0u);
    EXPECT_EQ(trace.events[0]->config, "{\"trace\":1}");
    EXPECT_EQ(ntp.events[0]->servers, servers->servers);
    EXPECT_EQ(agent.events[0]->error, 6200007);
    EXPECT_EQ(agent.events[0]->info.random_text, "r");
    ASSERT_EQ(agent.events[0]->info.groups.size(), 1u);
    EXPECT_EQ(agent.events[0]->info.groups[0].quic_addresses, hubs->groups[0].quic_addresses);

    // With no known server address the client's own code comes through.
    auto bare = std::make_shared<DNSResolveRequest>();
    Received<KivoNSConfigEvent> no_address;
    // The start itself succeeds; the lack of an address shows up only in the event, with a code
    // different from that of an absent result.
    EXPECT_TRUE(bare->GetNetworkTraceConfig(1000, no_address.fn()));
    ASSERT_TRUE(WaitFor([&] { return no_address.count() == 1; }));
    EXPECT_EQ(no_address.events[0]->error, 1004001u);
}

TEST_F(NsQueryTest, SecondCallersWhileAQueryRuns) {
    // The 200 ms delay keeps each first query running while the second call for it comes in.
    kivo_fake_ns::SetTraceAnswer(std::make_shared<KivoNSNetworkTraceConfigResult>(), 200);
    kivo_fake_ns::SetNtpAnswer(std::make_shared<KivoNSNtpServerConfigResult>(), 200);
    kivo_fake_ns::SetNetAgentAnswer(std::make_shared<KivoNSGetNetAgentAddressResult>(), 200);
    Received<KivoNSConfigEvent> trace1, trace2;
    Received<KivoNSNtpEvent> ntp1, ntp2;
    Received<KivoNetAgentAddressInfoEvent> agent1, agent2;
    EXPECT_TRUE(request->GetNetworkTraceConfig(1000, trace1.fn()));
    EXPECT_TRUE(request->GetNetworkTraceConfig(1000, trace2.fn()));
    EXPECT_TRUE(request->GetNtpServerConfig(1000, ntp1.fn()));
    EXPECT_TRUE(request->GetNtpServerConfig(1000, ntp2.fn()));
    EXPECT_TRUE(request->GetNetAgentAddressInfo(1000, agent1.fn()));
    EXPECT_TRUE(request->GetNetAgentAddressInfo(1000, agent2.fn()));
    EXPECT_TRUE(
        ConnLogCapture::Has("[DNSResolveRequest::GetNetworkTraceConfig] already get config"));
    EXPECT_TRUE(ConnLogCapture::Has("[DNSResolveRequest::GetNtpServerConfig] already get config"));
    EXPECT_TRUE(ConnLogCapture::Has(
        "[DNSResolveRequest::GetNetAgentAddressInfo] already get cover delegate"));
    // agent1 is left out because it is never answered; waiting for it would run into the time
    // limit.
    ASSERT_TRUE(WaitFor([&] {
        return trace1.count() == 1 && trace2.count() == 1 && ntp1.count() == 1 &&
               ntp2.count() == 1 && agent2.count() == 1;
    }));
    // One request each; the access-hub query answers its latest caller only.
    EXPECT_EQ(kivo_fake_ns::TraceRequestCount(), 1);
    EXPECT_EQ(kivo_fake_ns::NtpRequestCount(), 1);
    EXPECT_EQ(kivo_fake_ns::NetAgentRequestCount(), 1);
    EXPECT_EQ(agent1.count(), 0u);

    // A finished query leaves its slot empty: the next call starts a new one.
    Received<KivoNSConfigEvent> trace3;
    EXPECT_TRUE(request->GetNetworkTraceConfig(1000, trace3.fn()));
    ASSERT_TRUE(WaitFor([&] { return trace3.count() == 1; }));
    // Two requests now, and trace1 still at one event: the callbacks of the first query were
    // dropped with it and are not called by the second.
    EXPECT_EQ(kivo_fake_ns::TraceRequestCount(), 2);
    EXPECT_EQ(trace1.count(), 1u);
}

TEST_F(NsQueryTest, BadArgumentsStartNothing) {
    Received<KivoNSConfigEvent> trace;
    Received<KivoNSNtpEvent> ntp;
    // A zero time-out and an empty callback are each refused on their own, with false and no
    // request made.
    EXPECT_FALSE(request->GetNetworkTraceConfig(0, trace.fn()));
    EXPECT_FALSE(request->GetNetworkTraceConfig(1000, nullptr));
    EXPECT_FALSE(request->GetNtpServerConfig(0, ntp.fn()));
    EXPECT_FALSE(request->GetNtpServerConfig(1000, nullptr));
    // The access-hub query checks nothing; an empty callback is simply not called.
    kivo_fake_ns::SetNetAgentAnswer(nullptr);
    EXPECT_TRUE(request->GetNetAgentAddressInfo(1000, nullptr));
    // The count goes up when the request is made, not when it ends, so the short sleep after it
    // gives the query time to finish. Calling an empty std::function would throw on the pool
    // thread.
    ASSERT_TRUE(WaitFor([] { return kivo_fake_ns::NetAgentRequestCount() == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(kivo_fake_ns::TraceRequestCount(), 0);
    EXPECT_EQ(kivo_fake_ns::NtpRequestCount(), 0);
    EXPECT_EQ(trace.count() + ntp.count(), 0u);
}

TEST_F(NsQueryTest, StoppedQueriesNeverCallBack) {
    kivo_fake_ns::SetTraceAnswer(std::make_shared<KivoNSNetworkTraceConfigResult>(), 300);
    kivo_fake_ns::SetNetAgentAnswer(std::make_shared<KivoNSGetNetAgentAddressResult>(), 300);
    Received<KivoNSConfigEvent> trace;
    Received<KivoNetAgentAddressInfoEvent> agent;
    EXPECT_TRUE(request->GetNetworkTraceConfig(1000, trace.fn()));
    EXPECT_TRUE(request->GetNetAgentAddressInfo(1000, agent.fn()));
    // The stop comes right after the start, well inside the 300 ms before the answers are due.
    request->StopAllRequest();
    EXPECT_TRUE(WaitFor([] { return kivo_fake_ns::LiveRequestCount() == 0; }));
    // Longer than the 300 ms delay, so an answer still on its way would arrive before the counts
    // are read.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(trace.count() + agent.count(), 0u);
}

// A result that reaches its handler after the stop took its slot is dropped:
// no callback, no delegate, and each request deleted on its own task.
TEST_F(NsQueryTest, AResultArrivingAfterTheStopIsDropped) {
    kivo_fake_ns::SetTraceAnswer(std::make_shared<KivoNSNetworkTraceConfigResult>());
    kivo_fake_ns::SetNtpAnswer(std::make_shared<KivoNSNtpServerConfigResult>());
    kivo_fake_ns::SetNetAgentAnswer(std::make_shared<KivoNSGetNetAgentAddressResult>());
    auto list = std::make_shared<KivoNSGetServerAddressResult>();
    list->addresses = LoopbackServer();
    kivo_fake_ns::SetAddressAnswer(list);
    // Must be set before the queries start, or a reply could get through before the stop.
    kivo_fake_ns::HoldReplies(true);
    Received<KivoNSConfigEvent> trace;
    Received<KivoNSNtpEvent> ntp;
    Received<KivoNetAgentAddressInfoEvent> agent;
    std::atomic<int> updates{0};
    EXPECT_TRUE(request->GetNetworkTraceConfig(1000, trace.fn()));
    EXPECT_TRUE(request->GetNtpServerConfig(1000, ntp.fn()));
    EXPECT_TRUE(request->GetNetAgentAddressInfo(1000, agent.fn()));
    // Setting the delegate starts an address query by itself, which makes the fourth held reply.
    request->SetKivoNSServerAddressUpdateDelegate(
        [&](const KivoAppInfo&, int, const std::vector<NameServerAddressInfo>&) { ++updates; });
    ASSERT_TRUE(WaitFor([] { return kivo_fake_ns::HeldReplies() == 4; }));

    // The stop must come before the replies are let go: it empties the slots first, and each reply
    // then finds its query gone.
    request->StopAllRequest();
    kivo_fake_ns::HoldReplies(false);
    // Each deletion was queued behind its held reply.
    ASSERT_TRUE(WaitFor([] { return kivo_fake_ns::LiveRequestCount() == 0; }));
    // No sleep is needed here: the requests are gone, so the replies ahead of their deletions have
    // already been handled.
    EXPECT_EQ(trace.count() + ntp.count() + agent.count(), 0u);
    EXPECT_EQ(updates.load(), 0);
}

TEST_F(NsQueryTest, NoPoolTaskReturnsFalseAndLeavesNoSlot) {
    auto pool = KivoConnectionThreadPool::GetInstance();
    std::vector<CKIVOTaskBase*> taken;
    // Takes tasks until the pool has none left to give, so the queries below cannot get one.
    while (CKIVOTaskBase* task = pool->GetTaskBase(2))
        taken.push_back(task);
    Received<KivoNSConfigEvent> trace;
    Received<KivoNetAgentAddressInfoEvent> agent;
    // From here until the tasks are given back only EXPECT is used: an ASSERT would leave the test
    // early with the pool still drained for the tests that follow.
    EXPECT_FALSE(request->GetNetworkTraceConfig(1000, trace.fn()));
    EXPECT_FALSE(request->GetNetAgentAddressInfo(1000, agent.fn()));
    EXPECT_TRUE(
        ConnLogCapture::Has("[DNSResolveRequest::GetNetAgentAddressInfo] get task from pool fail"));
    for (CKIVOTaskBase* task : taken)
        pool->DetachTaskBase(task);
    // Nothing stayed behind: the next calls start real queries.
    kivo_fake_ns::SetTraceAnswer(nullptr);
    // A slot left by the failed start would make this call join a query that does not exist, and
    // its callback would never run.
    EXPECT_TRUE(request->GetNetworkTraceConfig(1000, trace.fn()));
    ASSERT_TRUE(WaitFor([&] { return trace.count() == 1; }));
    EXPECT_EQ(kivo_fake_ns::TraceRequestCount(), 1);
}

TEST_F(NsQueryTest, AddressUpdateDelegateStartsOneQuery) {
    auto list = std::make_shared<KivoNSGetServerAddressResult>();
    list->addresses = LoopbackServer();
    // The delay lets the second delegate call below find the first query still running.
    kivo_fake_ns::SetAddressAnswer(list, 200);
    KivoAppInfo config;
    config.app_id = 77;
    config.user_id = "user";
    request->SetKivoAppInfo(config);
    request->SetDNSStrategy(1);
    // The delegate runs off the test thread, hence the atomics. They start with values the
    // delegate does not deliver, so a match proves it wrote them.
    std::atomic<int> calls{0};
    std::atomic<uint32_t> app_id{0};
    std::atomic<int> strategy{-1};
    std::atomic<size_t> size{0};
    auto delegate = [&](const KivoAppInfo& c, int s,
                        const std::vector<NameServerAddressInfo>& addresses) {
        app_id = c.app_id;
        strategy = s;
        size = addresses.size();
        // Raised last, so a test thread that sees 1 also sees the three values stored before it.
        ++calls;
    };
    request->SetKivoNSServerAddressUpdateDelegate(delegate);
    request->SetKivoNSServerAddressUpdateDelegate(delegate);
    EXPECT_TRUE(
        ConnLogCapture::Has("[DNSResolveRequest::AutoUpdateKivoNSAddress] timeout = 10000"));
    EXPECT_TRUE(ConnLogCapture::Has("[DNSResolveRequest::AutoUpdateKivoNSAddress] already"));
    // Two delegate calls while one query runs lead to one request and one callback.
    ASSERT_TRUE(WaitFor([&] { return calls == 1; }));
    EXPECT_EQ(kivo_fake_ns::AddressRequestCount(), 1);
    EXPECT_EQ(kivo_fake_ns::LastAddressTimeout(), 10000);
    EXPECT_EQ(app_id, 77u);
    EXPECT_EQ(strategy, 1);
    EXPECT_EQ(size, 1u);
    EXPECT_TRUE(
        ConnLogCapture::Has("[DNSResolveRequest::AutoUpdateKivoNSAddress] code = 0, ipSize = 1"));

    // An empty delegate starts nothing; a failed list is only logged.
    list->error = 6200003;
    // The first query has ended, so the shared list can be changed and given to the fake again,
    // this time without a delay.
    kivo_fake_ns::SetAddressAnswer(list, 0);
    request->SetKivoNSServerAddressUpdateDelegate(nullptr);
    EXPECT_EQ(kivo_fake_ns::AddressRequestCount(), 1);
    request->SetKivoNSServerAddressUpdateDelegate(delegate);
    // The delegate is not called for a failed list, so the log line is the only sign that the
    // query has ended.
    ASSERT_TRUE(WaitFor([&] {
        return ConnLogCapture::Has("[DNSResolveRequest::AutoUpdateKivoNSAddress] code = 6200003");
    }));
    EXPECT_EQ(calls, 1);
}
