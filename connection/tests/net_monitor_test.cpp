/*
 * Drives a NetMonitorImpl through a fake platform monitor and checks which network types its
 * delegates are told, in what order and when. The fixture hands the implementation a factory that
 * builds a fake when monitoring starts; the fake reports its type from inside Init, so the first
 * registration already delivers a report before it returns. After that a test calls Report to play
 * the platform, and reads back the recorded types, the captured log and the fake's call counters.
 * A last test goes through KivoConnectionMonitor to the real platform monitor and is skipped where
 * none exists.
 */
#include "connection/monitor/net_monitor_impl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "connection/monitor/kivo_connection_monitor.h"
#include "connection/tests/conn_log_capture.h"
#include "connection/tests/conn_wait.h"

using KIVO::CONNECTION::KivoConnectionMonitor;
using KIVO::CONNECTION::KivoConnectionNetType;
using KIVO::CONNECTION::NetMonitor;
using KIVO::CONNECTION::NetMonitorImpl;

namespace {

// A platform monitor the test drives: reports what it is told to, when told.
class FakeNetMonitor : public NetMonitor {
  public:
    // Reports before returning, and not at all when told to fail. A failed start therefore leaves
    // the delegate's list empty until the test calls Report.
    int Init() override {
        ++inits;
        if (init_result == 0)
            CheckCurrentNetType();
        return init_result;
    }
    int Uninit() override {
        ++uninits;
        return 0;
    }
    unsigned int Start() override {
        ++starts;
        return start_result;
    }
    unsigned int Stop() override {
        ++stops;
        return 0;
    }
    // Appends to the caller's list instead of replacing it, and returns false when there is no
    // server. Locked because SetDns may swap the list while a report is reading it.
    bool GetDnsSeverInfo(std::list<std::string>& servers) override {
        std::lock_guard<std::mutex> lock(mutex);
        servers.insert(servers.end(), dns.begin(), dns.end());
        return !dns.empty();
    }
    void CheckCurrentNetType() override { Report(type); }
    void Report(KivoConnectionNetType reported) { NotifyNetChanged(reported); }
    void SetDns(std::list<std::string> servers) {
        std::lock_guard<std::mutex> lock(mutex);
        dns = std::move(servers);
    }

    std::atomic<KivoConnectionNetType> type{2};
    int init_result = 0;
    unsigned int start_result = 0;
    std::atomic<int> inits{0}, uninits{0}, starts{0}, stops{0};
    std::mutex mutex;
    std::list<std::string> dns{"10.0.0.53"};
};

class NetMonitorTest : public ::testing::Test {
  protected:
    // Some tests call this again inside a loop to get a new implementation with no delegates, no
    // last type and an empty log. It leaves the next_ fields alone, and the factory reads them
    // when a fake is built, so they may be set after SetUp but must be set before the first
    // registration.
    void SetUp() override {
        ConnLogCapture::Install();
        ConnLogCapture::Clear();
        impl_ = std::make_unique<NetMonitorImpl>([this]() -> std::shared_ptr<NetMonitor> {
            auto fake = std::make_shared<FakeNetMonitor>();
            fake->init_result = next_init_result_;
            fake->start_result = next_start_result_;
            fake->type = next_type_;
            fakes_.push_back(fake);
            return fake;
        });
    }
    // A delegate that records what it sees.
    uint32_t Watch(std::vector<int>* seen) {
        // Keeps the bare pointer, so the vector has to live until the last report that can reach
        // this delegate.
        return impl_->RegisterMonitorDelegate([this, seen](KivoConnectionNetType type) {
            std::lock_guard<std::mutex> lock(seen_mutex_);
            seen->push_back(type);
        });
    }
    std::vector<int> Seen(const std::vector<int>& seen) {
        std::lock_guard<std::mutex> lock(seen_mutex_);
        return seen;
    }
    // The newest fake. At least one must have been built, which takes a registration or a
    // StartMonitor call first.
    FakeNetMonitor& fake() { return *fakes_.back(); }

    // Owning the fakes here keeps a dropped one alive, so a test can still send reports through
    // it.
    std::vector<std::shared_ptr<FakeNetMonitor>> fakes_;
    int next_init_result_ = 0;
    unsigned int next_start_result_ = 0;
    KivoConnectionNetType next_type_ = 2;
    std::mutex seen_mutex_;
    // Declared last and so destroyed first, while the mutex and the list that its delegates and
    // factory use still exist.
    std::unique_ptr<NetMonitorImpl> impl_;
};

// 32 is the type before any report. Registering the first delegate moves it to 2; the second
// delegate joins a running monitor and gets no replay of the current type, so it hears nothing
// until 0 arrives.
TEST_F(NetMonitorTest, FirstDelegateHearsTwoOnceInsideRegister) {
    EXPECT_EQ(impl_->GetNetType(), 32);
    std::vector<int> first, second;
    const uint32_t id = Watch(&first);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(Seen(first), (std::vector<int>{2}));
    EXPECT_EQ(impl_->GetNetType(), 2);
    ASSERT_EQ(fakes_.size(), 1u);
    EXPECT_EQ(fake().inits.load(), 1);
    EXPECT_EQ(fake().starts.load(), 1);

    const uint32_t id2 = Watch(&second);
    EXPECT_GT(id2, id);
    EXPECT_TRUE(Seen(second).empty());
    EXPECT_EQ(fakes_.size(), 1u);
    fake().Report(0);
    EXPECT_EQ(Seen(first), (std::vector<int>{2, 0}));
    EXPECT_EQ(Seen(second), (std::vector<int>{0}));
}

TEST_F(NetMonitorTest, RepeatedReportsPassOnlyChanges) {
    std::vector<int> seen;
    Watch(&seen);  // reports 2
    // With the 2 from the start, the reports run 2, 2, 0, 0, 2. Each repeat is dropped, which
    // leaves 2, 0, 2.
    for (int type : {2, 0, 0, 2})
        fake().Report(type);
    EXPECT_EQ(Seen(seen), (std::vector<int>{2, 0, 2}));
    EXPECT_TRUE(ConnLogCapture::Has(
        "[NetMonitorImpl::OnReciveNetStateChange], old net type: 0, new net type: 2"));
}

// kept is the server list found when the type changes to 2, fresh the one found when 2 is reported
// again. A repeat is passed on when both lists are non-empty and hold different addresses; order
// does not count.
struct DnsCase {
    const char* name;
    std::list<std::string> kept;
    std::list<std::string> fresh;
    bool renotified;
};

TEST_F(NetMonitorTest, DnsServerChangeRenotifiesTheSameType) {
    const std::vector<DnsCase> cases = {
        {"same servers", {"10.0.0.1", "10.0.0.2"}, {"10.0.0.2", "10.0.0.1"}, false},
        {"one address differs", {"10.0.0.1", "10.0.0.2"}, {"10.0.0.1", "10.0.0.3"}, true},
        {"one more server", {"10.0.0.1"}, {"10.0.0.1", "fd00::53"}, true},
        {"kept list empty", {}, {"10.0.0.1"}, false},
        {"fresh list empty", {"10.0.0.1"}, {}, false},
    };
    for (const DnsCase& c : cases) {
        SCOPED_TRACE(c.name);
        fakes_.clear();
        SetUp();
        std::vector<int> seen;
        next_type_ = 0;
        Watch(&seen);  // reports 0: nothing kept yet
        fake().SetDns(c.kept);
        fake().Report(2);  // a change: the kept list is read now
        fake().SetDns(c.fresh);
        fake().Report(2);
        EXPECT_EQ(Seen(seen),
                  c.renotified ? (std::vector<int>{0, 2, 2}) : (std::vector<int>{0, 2}));
        EXPECT_EQ(ConnLogCapture::Has("dns sever is changed will notify nettype changed"),
                  c.renotified);
        // Drops the delegate before the vector it points to goes out of scope at the end of the
        // round.
        impl_.reset();
    }
}

TEST_F(NetMonitorTest, ServersAreReadOnlyWhenTheNetworkIsThere) {
    std::vector<int> seen;
    Watch(&seen);
    EXPECT_TRUE(ConnLogCapture::Has("[NetMonitorImpl::GetDNSSeverIp] dns sever ip = 10.0.0.53"));
    ConnLogCapture::Clear();
    fake().Report(0);
    fake().Report(0);
    EXPECT_FALSE(ConnLogCapture::Has("dns sever ip"));
}

TEST_F(NetMonitorTest, RemovingTheLastDelegateStopsThePlatformMonitor) {
    std::vector<int> a, b;
    const uint32_t id_a = Watch(&a);
    const uint32_t id_b = Watch(&b);
    // A weak pointer shows whether the implementation let go of the fake: once fakes_ is cleared
    // below, it can expire only if no other owner is left.
    std::weak_ptr<FakeNetMonitor> first = fakes_.back();
    impl_->RemoveMonitorDelegate(id_a);
    EXPECT_EQ(fake().stops.load(), 0);
    impl_->RemoveMonitorDelegate(987654321u);  // unknown: ignored
    EXPECT_EQ(fake().stops.load(), 0);
    impl_->RemoveMonitorDelegate(id_b);
    EXPECT_EQ(fake().stops.load(), 1);
    EXPECT_EQ(fake().uninits.load(), 1);
    // A late report of the dropped monitor reaches nobody.
    fake().Report(0);
    EXPECT_EQ(Seen(b), std::vector<int>{});
    EXPECT_EQ(impl_->GetNetType(), 0);  // the report itself still counts as the last type

    fakes_.clear();
    EXPECT_TRUE(first.expired());
    std::vector<int> c;
    Watch(&c);  // a new platform monitor; 2 differs from 0, so it is told
    EXPECT_EQ(fakes_.size(), 1u);
    EXPECT_EQ(Seen(c), (std::vector<int>{2}));
    impl_->RemoveMonitorDelegate(0);
}

// The last type outlives the stop. The second fake reports 2 again with the same default server,
// so neither a type change nor a server change is seen and b stays empty.
TEST_F(NetMonitorTest, RestartWithAnUnchangedTypeTellsNobody) {
    std::vector<int> a, b;
    impl_->RemoveMonitorDelegate(Watch(&a));
    EXPECT_EQ(Seen(a), (std::vector<int>{2}));
    Watch(&b);
    EXPECT_EQ(fakes_.size(), 2u);
    EXPECT_TRUE(Seen(b).empty());
}

TEST_F(NetMonitorTest, EmptyCallbackGetsZeroAndStartsNothing) {
    EXPECT_EQ(impl_->RegisterMonitorDelegate(NetMonitorImpl::Callback()), 0u);
    EXPECT_TRUE(fakes_.empty());
    impl_->CheckCurrentNetType();  // no platform monitor: nothing happens
    EXPECT_EQ(impl_->GetNetType(), 32);
}

TEST_F(NetMonitorTest, PlatformFailuresKeepTheDelegateRegistered) {
    struct FailCase {
        int init_result;
        unsigned int start_result;
        const char* log;
    };
    // The init failure sends no report, while the two start failures come after Init has already
    // reported 2. The recorded list may thus be {0} or {2, 0}, which is why just its last entry is
    // compared.
    for (const FailCase& c : {FailCase{1, 0, "StartMonitor, init monitor error"},
                              FailCase{0, 0xFFFFFFFFu, "StartMonitor, start monitor error"},
                              FailCase{0, 2, "StartMonitor, start monitor error"}}) {
        SCOPED_TRACE(c.log);
        fakes_.clear();
        SetUp();
        next_init_result_ = c.init_result;
        next_start_result_ = c.start_result;
        std::vector<int> seen;
        EXPECT_NE(Watch(&seen), 0u);
        EXPECT_TRUE(ConnLogCapture::Has(c.log));
        EXPECT_EQ(impl_->StartMonitor(), 1100001);
        // The failed monitor stays in place: its reports still arrive.
        fake().Report(0);
        ASSERT_FALSE(Seen(seen).empty());
        EXPECT_EQ(Seen(seen).back(), 0);
        impl_.reset();
    }
    // Already started (1) is success.
    next_init_result_ = 0;
    next_start_result_ = 1;
    fakes_.clear();
    SetUp();
    next_start_result_ = 1;
    EXPECT_EQ(impl_->StartMonitor(), 0);
}

TEST_F(NetMonitorTest, NoPlatformMonitorIsAStartError) {
    // A factory that yields null ends in the same log line as a failed Init, yet the delegate
    // still gets a valid id and the type stays 32.
    NetMonitorImpl bare([] { return std::shared_ptr<NetMonitor>(); });
    EXPECT_NE(bare.RegisterMonitorDelegate([](KivoConnectionNetType) {}), 0u);
    EXPECT_TRUE(ConnLogCapture::Has("StartMonitor, init monitor error"));
    EXPECT_EQ(bare.GetNetType(), 32);
}

TEST_F(NetMonitorTest, DelegatesRunInIdOrderAndMayCallBackIn) {
    std::vector<int> order;
    uint32_t nested_id = 0;
    impl_->RegisterMonitorDelegate([&](KivoConnectionNetType) { order.push_back(1); });
    const uint32_t second = impl_->RegisterMonitorDelegate([&](KivoConnectionNetType type) {
        order.push_back(2);
        // The new type must be stored before the delegates run, so that one asking from inside its
        // callback sees the value it was just given.
        EXPECT_EQ(impl_->GetNetType(), type);
        // Registers once, not on every report. Adding to the delegates while they are being called
        // must not disturb the round: 3 still follows 2.
        if (!nested_id)
            nested_id = impl_->RegisterMonitorDelegate([&](KivoConnectionNetType) {});
    });
    impl_->RegisterMonitorDelegate([&](KivoConnectionNetType) { order.push_back(3); });
    order.clear();  // the first delegate heard the start
    fake().Report(0);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_NE(nested_id, 0u);
    impl_->RemoveMonitorDelegate(second);
    fake().Report(2);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 3}));
}

TEST_F(NetMonitorTest, DelegatesAreCalledWithoutTheMonitorLock) {
    std::vector<int> seen;
    Watch(&seen);
    // A delegate that waits for another thread using the monitor would hang
    // if the monitor's lock were held around it.
    std::atomic<int> answered{-1};
    impl_->RegisterMonitorDelegate([&](KivoConnectionNetType) {
        // The calls come from a second thread because a recursive lock would let the delegate's
        // own thread back in and hide the problem.
        auto other = std::async(std::launch::async, [&] {
            impl_->GetNetType();
            impl_->RemoveMonitorDelegate(987654321u);
            return 1;
        });
        if (other.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
            answered = other.get();
    });
    std::thread reporter([&] { fake().Report(0); });
    reporter.join();
    EXPECT_EQ(answered.load(), 1);
}

TEST_F(NetMonitorTest, ConcurrentReportsAndRegistrationsEndCleanly) {
    std::vector<int> seen;
    // Stays registered to the end, so the users' removals never take away the last delegate. No
    // restart happens, and the factory does not touch fakes_ while the reporter reads it.
    Watch(&seen);
    std::atomic<bool> stop{false};
    std::thread reporter([&] {
        for (int i = 0; !stop; ++i)
            fake().Report(i % 2 ? 0 : 2);
    });
    std::vector<std::thread> users;
    for (int t = 0; t < 4; ++t) {
        users.emplace_back([&] {
            for (int i = 0; i < 200; ++i)
                impl_->RemoveMonitorDelegate(
                    impl_->RegisterMonitorDelegate([](KivoConnectionNetType) {}));
        });
    }
    for (auto& user : users)
        user.join();
    // Set after the users are joined, so reports keep alternating between 2 and 0 during all 800
    // register and remove pairs.
    stop = true;
    reporter.join();
    EXPECT_EQ(fakes_.size(), 1u);  // the first delegate kept the monitor running throughout
}

TEST(NetMonitorFacadeTest, RealPlatformReportsReachableHere) {
    if (!NetMonitor::Create())
        GTEST_SKIP() << "this build has no platform network monitor";
    auto facade = KivoConnectionMonitor::GetInstance();
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(facade.get(), KivoConnectionMonitor::GetInstance().get());
    std::atomic<int> first{-1};
    const uint32_t id = facade->RegisterMonitorDelegate([&](KivoConnectionNetType type) {
        // Stores the first report and ignores later ones: the exchange succeeds only while first
        // is still -1. A failed exchange overwrites expected, so it is set anew in each call.
        int expected = -1;
        first.compare_exchange_strong(expected, type);
    });
    EXPECT_NE(id, 0u);
    EXPECT_EQ(first.load(), 2);  // reported inside the registration
    EXPECT_EQ(facade->GetNetType(), 2);
    facade->CheckCurrentNetType();
    // The delegate refers to the local first, so it has to be removed before the test returns.
    facade->RemoveMonitorDelegate(id);
    EXPECT_EQ(facade->RegisterMonitorDelegate(nullptr), 0u);
}

}  // namespace
