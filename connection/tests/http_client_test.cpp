// The request client's socket registration with the pump of its I/O task:
// readiness reaches the sink, readable-only drops writability, a full pump
// is reported, and a destroyed client is no longer registered.
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "base/socket/kivo_fevent.h"
#include "base/socket/kivo_task_io.h"
#include "conn_wait.h"
#include "connection/base/kivo_conn_base.h"
#include "connection/http/kivo_http_client.h"

namespace {

using namespace KIVO::CONNECTION;

// Counts readiness calls. The counters are atomic because the calls come on the I/O task while the
// test polls them from its own thread.
class CountingSink : public CKivoHttpClientSink {
  public:
    void OnProgress(HttpClient*, int64_t, int64_t, int64_t, int64_t) override {}
    void OnFinished(HttpClient*, int) override {}
    void OnSocketWritable(CURL*, int) override { ++writable; }
    void OnSocketReadable(CURL*, int) override { ++readable; }
    std::atomic<int> writable{0};
    std::atomic<int> readable{0};
};

// Runs a client on a real I/O task over a socket pair: the client watches fds_[0], the test writes
// to fds_[1].
class HttpClientPumpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        task_ = new CKIVOTaskIO("http-client-test", 1, 1);
        ASSERT_TRUE(task_->Start());
        ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, fds_));
    }
    void TearDown() override {
        // The client leaves the pump when it is destroyed, so this must happen on the task and
        // before it stops. The sockets are closed last, when nothing watches them any more.
        OnTask([this] { client_.reset(); });
        task_->Stop();
        task_->Release();
        close(fds_[0]);
        close(fds_[1]);
    }
    // Blocks until the job has run, so jobs may capture locals by reference. A failed assertion
    // only leaves this helper; the test body goes on.
    void OnTask(const std::function<void()>& job) {
        ASSERT_TRUE(KIVO::BASE::CKivoQueueRunner::SyncRunWait(
            BaseImpl::GetInstance()->GetQueueRunner(), job, task_, 5000));
    }
    int IsAdded() {
        int added = -1;
        // The pump is looked up without naming a task, so the call has to be made on the task
        // itself. A result of -1 means the job never ran.
        OnTask([&] { added = kivofe_is_added(CKIVOTaskIO::GetFevent(), fds_[0]); });
        return added;
    }

    CKIVOTaskIO* task_ = nullptr;
    int fds_[2] = {-1, -1};
    CountingSink sink_;
    std::unique_ptr<HttpClient> client_;
};

TEST_F(HttpClientPumpTest, ReadinessReachesTheSinkAndReadableOnlyDropsWritability) {
    bool selected = false;
    OnTask([&] {
        client_.reset(new HttpClient(false));
        client_->SetSink(&sink_);
        client_->SetSocket(fds_[0]);
        selected = client_->SelectEvent(2 | 4);
    });
    ASSERT_TRUE(selected);
    // A new socket pair has room to send and nothing to read, so only the writable count rises.
    ASSERT_TRUE(WaitFor([&] { return sink_.writable.load() >= 1; }));
    EXPECT_EQ(0, sink_.readable.load());

    OnTask([&] { selected = client_->SelectEvent(2); });
    ASSERT_TRUE(selected);
    // Taken after the switch to readable-only has run on the task, so any later rise would mean
    // writability is still being watched.
    const int writable_before = sink_.writable.load();
    ASSERT_EQ(1, write(fds_[1], "x", 1));
    ASSERT_TRUE(WaitFor([&] { return sink_.readable.load() >= 1; }));
    EXPECT_EQ(writable_before, sink_.writable.load());
    EXPECT_EQ(1, IsAdded());

    // The socket stays open; only the client goes, so the registration must have been removed by
    // its destructor.
    OnTask([&] { client_.reset(); });
    EXPECT_EQ(0, IsAdded());
}

TEST_F(HttpClientPumpTest, FullPumpIsReportedAsAFailedSelection) {
    std::vector<int> extra;
    bool selected = true;
    // Filling, selecting and clearing share one job, so the pump gets no turn in between to
    // dispatch the extra sockets.
    OnTask([&] {
        void* pump = CKIVOTaskIO::GetFevent();
        while (kivofe_fdsize(pump) < KIVOFE_CAPACITY) {
            // Each copy has its own descriptor number and so takes up its own place in the pump.
            int fd = dup(fds_[1]);
            extra.push_back(fd);
            kivofe_add(
                pump, fd, 2, 2, [](void*, long long, int, void*) {}, nullptr, nullptr);
        }
        client_.reset(new HttpClient(false));
        client_->SetSink(&sink_);
        client_->SetSocket(fds_[0]);
        selected = client_->SelectEvent(2);
        for (int fd : extra)
            kivofe_unset(pump, fd, KIVOFE_ALL);
    });
    EXPECT_FALSE(selected);
    for (int fd : extra)
        close(fd);
}

// Needs no task or server: empty arguments give 1102001, files that can't be opened 1103001, and a
// multipart post without parts 1100002.
TEST(HttpClientTest, ArgumentErrorsOfTheTransferSetters) {
    HttpClient client(false);
    EXPECT_EQ(1102001, client.Post("http://127.0.0.1:1/", nullptr, 4));
    EXPECT_EQ(1102001, client.Post("http://127.0.0.1:1/", "data", 0));
    EXPECT_EQ(1102001, client.MultiPost(""));
    EXPECT_EQ(1100002, client.MultiPost("http://127.0.0.1:1/"));
    EXPECT_EQ(1102001, client.Put("http://127.0.0.1:1/", ""));
    EXPECT_EQ(1103001, client.Put("http://127.0.0.1:1/", "/nonexistent/kivo/file"));
    EXPECT_EQ(1102001, client.Download("http://127.0.0.1:1/", ""));
    EXPECT_EQ(1103001, client.Download("http://127.0.0.1:1/", "/nonexistent/kivo/file"));
    EXPECT_EQ(0, client.SetUrl(""));
    EXPECT_FALSE(client.IsCancelled());
    EXPECT_EQ(0, client.Cancel());
    EXPECT_TRUE(client.IsCancelled());
    // The preset text shows that the call really clears the string when there has been no
    // connection.
    std::string ip = "unset";
    client.GetPrimaryIP(&ip);
    EXPECT_EQ("", ip);
    client.SetConnectIP("::1", 30, 443);
    client.GetConnectIP(&ip);
    EXPECT_EQ("::1", ip);
    EXPECT_EQ(443, client.GetConnectPort());
    EXPECT_EQ(1000u, (client.SetConnectTimeout(1000), client.connect_timeout_ms()));
}

}  // namespace
