/*
 * Checks the Linux monitor against the machine's real interfaces and a private temporary file
 * standing in for resolv.conf. The fixture writes that file before each test and removes it
 * afterwards, and tests rewrite it to make the report thread notice a change. Results come back
 * through the delegate, on the calling thread for Init and on the monitor's own thread after
 * Start, so what the delegate shares with the test is atomic or locked where both threads may use
 * it.
 */
#include "platform/netmonitor/net_monitor_linux.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "connection/tests/conn_log_capture.h"
#include "connection/tests/conn_wait.h"

using KIVO::CONNECTION::KivoConnectionNetType;
using KIVO::PLATFORM::NetMonitorLinux;

namespace {

class NetMonitorLinuxTest : public ::testing::Test {
  protected:
    // The captured log is cleared first, so a message left by an earlier test cannot satisfy a Has
    // check. mkstemp both picks the unique name and creates the file; only the name is kept, so
    // the descriptor is closed at once.
    void SetUp() override {
        ConnLogCapture::Install();
        ConnLogCapture::Clear();
        char pattern[] = "/tmp/netmon_resolv_XXXXXX";
        const int fd = mkstemp(pattern);
        ASSERT_GE(fd, 0);
        close(fd);
        path_ = pattern;
        WriteResolvConf("nameserver 10.1.1.1\n");
    }
    void TearDown() override { unlink(path_.c_str()); }
    // The stream is a temporary that dies at the end of the statement, so the text is flushed and
    // the file closed before this returns.
    void WriteResolvConf(const std::string& text) { std::ofstream(path_, std::ios::trunc) << text; }
    std::string path_;
};

TEST(NetMonitorLinuxParseTest, ResolvConfServers) {
    struct Case {
        const char* text;
        std::list<std::string> servers;
    };
    // The cases pin down the parser's edges: an address loses its zone (fe80::1%eth0 gives
    // fe80::1) and is lowercased, blanks around the keyword are accepted, and a longer word such
    // as "nameservers" does not count.
    const Case cases[] = {
        {"nameserver 10.255.255.53\n", {"10.255.255.53"}},
        {"# comment\nsearch example\nnameserver 1.2.3.4 # trailing\n;nameserver 5.6.7.8\n",
         {"1.2.3.4"}},
        {"nameserver fe80::1%eth0\nnameserver 2001:DB8::53\n", {"fe80::1", "2001:db8::53"}},
        {"nameserver not-an-address\nnameserver 999.1.1.1\nnameserver\n", {}},
        {"  nameserver\t9.9.9.9  \nnameservers 8.8.8.8\noptions ndots:2\n", {"9.9.9.9"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NetMonitorLinux::ParseResolvConf(c.text), c.servers) << c.text;
}

TEST_F(NetMonitorLinuxTest, ThisMachineIsReachable) {
    // Needs a machine with a usable interface besides loopback; a host with no network fails here.
    EXPECT_EQ(NetMonitorLinux::ReadNetType(), 2);
    auto monitor = std::make_shared<NetMonitorLinux>(path_);
    std::atomic<int> reported{-1};
    std::thread::id report_thread;
    monitor->SetNetChangedDelegate([&](KivoConnectionNetType type) {
        report_thread = std::this_thread::get_id();
        reported = type;
    });
    EXPECT_EQ(monitor->current_type(), 32);
    EXPECT_EQ(monitor->Init(), 0);
    EXPECT_EQ(reported.load(), 2);  // on the calling thread, before Init returned
    EXPECT_EQ(report_thread, std::this_thread::get_id());
    // The list starts with an entry to show that servers are appended and the caller's own entries
    // stay.
    std::list<std::string> servers{"kept"};
    EXPECT_TRUE(monitor->GetDnsSeverInfo(servers));
    EXPECT_EQ(servers, (std::list<std::string>{"kept", "10.1.1.1"}));
}

TEST_F(NetMonitorLinuxTest, StartAndStopResults) {
    auto monitor = std::make_shared<NetMonitorLinux>(path_);
    EXPECT_EQ(monitor->Stop(), 1u);
    EXPECT_TRUE(ConnLogCapture::Has("[NetMonitorLinux::Stop] not started"));
    EXPECT_EQ(monitor->Start(), 0u);
    EXPECT_EQ(monitor->Start(), 1u);
    EXPECT_TRUE(ConnLogCapture::Has("[NetMonitorLinux::Start] already started"));
    EXPECT_EQ(monitor->Stop(), 0u);
    EXPECT_EQ(monitor->Start(), 0u);
    // Uninit on a started monitor stops it by itself, which the Stop after it confirms by
    // returning 1.
    EXPECT_EQ(monitor->Uninit(), 0);
    EXPECT_TRUE(ConnLogCapture::Has("STILL MONITORING, going to stop first"));
    EXPECT_EQ(monitor->Stop(), 1u);

    NetMonitorLinux unshared(path_);  // reports need a shared owner
    EXPECT_EQ(unshared.Start(), 0xFFFFFFFFu);
}

TEST_F(NetMonitorLinuxTest, ResolvConfChangeIsReportedOnTheReportThread) {
    auto monitor = std::make_shared<NetMonitorLinux>(path_, 50);
    std::mutex mutex;
    std::string thread_name;
    std::atomic<int> reports{0};
    monitor->SetNetChangedDelegate([&](KivoConnectionNetType type) {
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        std::lock_guard<std::mutex> lock(mutex);
        thread_name = name;
        EXPECT_EQ(type, 2);
        ++reports;
    });
    ASSERT_EQ(monitor->Init(), 0);
    ASSERT_EQ(monitor->Start(), 0u);
    // Taken after Init, whose own report has already raised the count, so that one cannot end the
    // wait below.
    const int before = reports.load();
    // A different size makes the change visible even within one time-stamp tick.
    WriteResolvConf("nameserver 10.2.2.2\nnameserver 10.3.3.3\n");
    ASSERT_TRUE(WaitFor([&] { return reports.load() > before; }));
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(thread_name, "netmon");
    }
    std::list<std::string> servers;
    EXPECT_TRUE(monitor->GetDnsSeverInfo(servers));
    EXPECT_EQ(servers, (std::list<std::string>{"10.2.2.2", "10.3.3.3"}));
    // The delegate refers to this test's locals, so the monitor is stopped before they go out of
    // scope.
    EXPECT_EQ(monitor->Stop(), 0u);
}

TEST_F(NetMonitorLinuxTest, ReportThreadMayStopAndDropItsMonitor) {
    auto monitor = std::make_shared<NetMonitorLinux>(path_, 50);
    // Shows when the monitor is destroyed without keeping it alive.
    std::weak_ptr<NetMonitorLinux> weak = monitor;
    std::atomic<bool> dropped{false};
    std::shared_ptr<NetMonitorLinux> holder = monitor;
    monitor->SetNetChangedDelegate([&](KivoConnectionNetType) {
        // Once the reference is dropped, a further report must not touch the empty holder.
        if (dropped || !holder)
            return;
        // On the report thread: stop, then release the last reference here.
        holder->Stop();
        holder.reset();
        dropped = true;
    });
    ASSERT_EQ(monitor->Start(), 0u);
    // From here holder is the test's last strong reference, and only the delegate uses it.
    monitor.reset();
    WriteResolvConf("nameserver 10.4.4.4\nnameserver 10.5.5.5\nnameserver 10.6.6.6\n");
    ASSERT_TRUE(WaitFor([&] { return dropped.load(); }));
    // A separate wait, because the report thread may still hold a reference of its own for a
    // moment after the delegate has set dropped.
    ASSERT_TRUE(WaitFor([&] { return weak.expired(); }));
}

TEST_F(NetMonitorLinuxTest, MissingResolvConfGivesNoServers) {
    auto monitor = std::make_shared<NetMonitorLinux>(path_ + ".missing");
    std::list<std::string> servers;
    EXPECT_FALSE(monitor->GetDnsSeverInfo(servers));
    EXPECT_TRUE(servers.empty());
}

}  // namespace
