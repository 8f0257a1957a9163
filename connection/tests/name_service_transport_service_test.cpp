// The name-service transports on their own, against the fake name service on
// loopback: replies in pieces, several packets in one read, refused starts.
// Every delegate deletes its transport inside the call, as the requests do.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <string>

#include "base/socket/kivo_task_io.h"
#include "base/task/kivo_queue_runner.h"
#include "connection/nameservice/ns_tcp_transport.h"
#include "connection/nameservice/ns_udp_transport.h"
#include "connection/tests/conn_log_capture.h"
#include "connection/tests/conn_wait.h"
#include "testing/fake_service.h"

namespace KIVO {
namespace CONNECTION {
namespace {

using kivo::testing::FakeService;

constexpr int kTCP = kKivoNSProtocolTCP;
constexpr int kUDP = kKivoNSProtocolUDP;

// What a delegate was handed.
template <class Result>
struct Seen {
    std::mutex mutex;
    int calls = 0;
    std::shared_ptr<Result> result;

    int count() {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
    // The code the delegate got; 0xFFFFFFFF when it got no result in time.
    uint32_t Error() {
        if (!Wait())
            return 0xFFFFFFFFu;
        std::lock_guard<std::mutex> lock(mutex);
        return result ? result->error : 0xFFFFFFFFu;
    }
    bool Wait() {
        return WaitFor([this] {
            std::lock_guard<std::mutex> lock(mutex);
            return calls > 0;
        });
    }
};

class NameServiceTransportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ConnLogCapture::Install();
        ConnLogCapture::Clear();
        task_ = new CKIVOTaskIO("ns_transport", 1, 1);
        ASSERT_TRUE(task_->Start());
        fake_.reset(new FakeService("name_service_fake"));
        ASSERT_TRUE(fake_->running()) << fake_->error();
        app_.app_id = 7;
    }
    void TearDown() override {
        OnTask([this] { transport_.reset(); });
        fake_.reset();
        task_->Stop();
        task_->Release();
    }

    void OnTask(const std::function<void()>& job) { runner_.sync_job(job, task_); }
    void Set(const std::string& json) {
        ASSERT_NE(std::string::npos, fake_->Call(json).find("\"ok\": true")) << json;
    }
    // On the task: a transport of `kind` aimed at the fake.
    void Make(int protocol, int kind) {
        if (protocol == kUDP)
            transport_.reset(new KivoNSUDPImpl(kind, app_));
        else
            transport_.reset(new KivoNSTCPImpl(kind, app_));
        ASSERT_TRUE(transport_->SetServerAddress("127.0.0.1", 2, fake_->port()));
    }
    // Records the result and deletes the transport from inside the call.
    template <class Result>
    KivoNSDelegate<Result> Record(Seen<Result>* seen) {
        return [this, seen](const std::shared_ptr<Result>& result) {
            {
                std::lock_guard<std::mutex> lock(seen->mutex);
                ++seen->calls;
                seen->result = result;
            }
            transport_.reset();
        };
    }
    int RequestsSeen() {
        const std::string state = fake_->Call(R"({"cmd": "state"})");
        int count = 0;
        for (size_t at = state.find("\"transport\""); at != std::string::npos;
             at = state.find("\"transport\"", at + 1))
            ++count;
        return count;
    }

    CKIVOTaskBase* task_ = nullptr;
    KIVO::UTILS::CKivoQueueRunner runner_;
    std::unique_ptr<FakeService> fake_;
    KivoAppInfo app_;
    std::unique_ptr<KivoNSImpl> transport_;  // used on the task only
};

TEST_F(NameServiceTransportTest, ATcpReplyInPiecesCompletesOnceWhenWhole) {
    // Cut inside the header, then inside the body.
    Set(R"({"cmd": "set", "type": 16, "split": [3, 8], "data": )"
        R"({"ns_addrs": [{"udp": {"ipv4_addrs": ["127.0.0.2"], "port": 9000}}]}})");
    Seen<KivoNSGetServerAddressResult> seen;
    bool started = false;
    OnTask([&] {
        Make(kTCP, kKivoNSKindAddress);
        started = transport_->GetKivoNSAddressInfo("id-1", 10000, Record(&seen));
    });
    ASSERT_TRUE(started);
    ASSERT_TRUE(ConnLogCapture::WaitFor("less than header wait continue"));
    Set(R"({"cmd": "release"})");
    ASSERT_TRUE(ConnLogCapture::WaitFor("not rev body will continue"));
    EXPECT_EQ(0, seen.count());
    Set(R"({"cmd": "release"})");
    ASSERT_EQ(0u, seen.Error());
    ASSERT_EQ(1u, seen.result->addresses.size());
    EXPECT_EQ("127.0.0.2", seen.result->addresses[0].ip);
    EXPECT_EQ(9000, seen.result->addresses[0].port);
    EXPECT_EQ(1, seen.result->addresses[0].protocol);
    EXPECT_EQ(1, seen.count());
}

TEST_F(NameServiceTransportTest, PacketsToSkipDoNotHideTheReplyBehindThem) {
    // TCP: a reply of another request ID in the same write as the right one;
    // UDP: that, after two datagrams too short to be packets.
    Set(R"({"cmd": "set", "type": 12, "wrong_first": true, "runts_first": true, )"
        R"("data": {"ntp_addrs": ["ntp.example"]}})");
    for (int protocol : {kTCP, kUDP}) {
        SCOPED_TRACE(protocol);
        ConnLogCapture::Clear();
        Seen<KivoNSNtpServerConfigResult> seen;
        OnTask([&] {
            Make(protocol, kKivoNSKindNtp);
            EXPECT_TRUE(transport_->GetNtpServerConfig("id-2", 10000, Record(&seen)));
        });
        ASSERT_EQ(0u, seen.Error());
        EXPECT_EQ(std::vector<std::string>{"ntp.example"}, seen.result->servers);
        EXPECT_TRUE(ConnLogCapture::Has("requestId not-id-2 isn't match id-2"));
    }
}

TEST_F(NameServiceTransportTest, EachTransportSaysWhenItGoes) {
    const struct {
        int protocol;
        const char* tag;
        const char* line;
    } cases[] = {{kTCP, "KivoNSTCP", "[KivoNSTCPImpl::~KivoNSTCPImpl]"},
                 {kUDP, "KivoNSUDP", "[KivoNSUDPImpl::~KivoNSUDPImpl]"}};
    for (const auto& c : cases) {
        OnTask([&] { Make(c.protocol, kKivoNSKindResolve); });
        EXPECT_EQ(0, ConnLogCapture::Count(c.line));
        OnTask([&] { transport_.reset(); });
        EXPECT_EQ(1, ConnLogCapture::CountLine(kivolog_notice, c.tag, c.line)) << c.line;
    }
}

// A start without an id: its line's level and spelling by transport and kind.
TEST_F(NameServiceTransportTest, AStartWithoutIdSaysSoAtItsLevel) {
    const struct {
        int protocol;
        int kind;
        esyslog_type level;
        const char* line;
    } cases[] = {
        {kTCP, kKivoNSKindResolve, kivolog_notice,
         "[KivoNSTCPImpl::DomainResolve] requestId  or delegate is nulptr"},
        {kTCP, kKivoNSKindNetworkTrace, kivolog_error,
         "[KivoNSTCPImpl::GetNetworkTraceConfig] requestId  or delegate is nulptr"},
        {kUDP, kKivoNSKindResolve, kivolog_notice,
         "[KivoNSUDPImpl::DomainResolve] requestId  or delegate is nullptr"},
        {kUDP, kKivoNSKindNetworkTrace, kivolog_notice,
         "[KivoNSUDPImpl::GetNetworkTraceConfig] requestId  or delegate is nulptr"},
    };
    for (const auto& c : cases) {
        ConnLogCapture::Clear();
        OnTask([&] {
            Make(c.protocol, c.kind);
            if (c.kind == kKivoNSKindResolve)
                EXPECT_FALSE(transport_->DomainResolve("", 100, "a.example",
                                                       [](const std::shared_ptr<KivoNSDomainResolveResult>&) {}));
            else
                EXPECT_FALSE(transport_->GetNetworkTraceConfig(
                    "", 100, [](const std::shared_ptr<KivoNSNetworkTraceConfigResult>&) {}));
        });
        EXPECT_EQ(1, ConnLogCapture::CountLine(c.level, c.protocol == kTCP ? "KivoNSTCP" : "KivoNSUDP", c.line))
            << c.line;
    }
}

TEST_F(NameServiceTransportTest, AStartOfAnotherKindOrWithoutIdOrDelegateIsRefused) {
    Seen<KivoNSDomainResolveResult> seen;
    for (int protocol : {kTCP, kUDP}) {
        SCOPED_TRACE(protocol);
        OnTask([&] {
            Make(protocol, kKivoNSKindInit);
            EXPECT_FALSE(transport_->DomainResolve("id-3", 100, "a.example", Record(&seen)));
            EXPECT_FALSE(
                transport_->InitNameService("", 100, KivoNSInitRequestConfig(),
                                            [](const std::shared_ptr<KivoNSInitResult>&) {}));
            EXPECT_FALSE(
                transport_->InitNameService("id-3", 100, KivoNSInitRequestConfig(), nullptr));
            EXPECT_FALSE(transport_->SetServerAddress("127.0.0.1", 2, 0));
            EXPECT_FALSE(transport_->SetServerAddress("", 2, 53));
        });
    }
    EXPECT_EQ(2, ConnLogCapture::Count("type 0 is not right"));
    EXPECT_EQ(4, ConnLogCapture::Count("or delegate is nulptr"));
    EXPECT_EQ(0, RequestsSeen());
    EXPECT_EQ(0, seen.count());
}

TEST_F(NameServiceTransportTest, AnUnencodableRequestFailsTheUdpStartOnlyWithoutExtraInput) {
    app_.user_id = std::string(3000, 'u');  // past the body limit of every request
    // The start fails, and says so at error level, only where the UDP kind
    // reports it through its start.
    struct Case {
        int protocol;
        int kind;
        bool started;
        esyslog_type level;
        const char* line;
    } cases[] = {
        {kUDP, kKivoNSKindNetworkTrace, false, kivolog_error,
         "[KivoNSUDPImpl::DoSendNetworkTraceConfigRequest] sendData is empty"},
        {kUDP, kKivoNSKindResolve, true, kivolog_notice,
         "[KivoNSUDPImpl::DoSendResolveRequest] sendData is empty"},
        {kTCP, kKivoNSKindNetworkTrace, true, kivolog_notice,
         "[KivoNSTCPImpl::DoSendNetworkTraceConfigRequest] sendData is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.protocol << "/" << c.kind);
        ConnLogCapture::Clear();
        Seen<KivoNSNetworkTraceConfigResult> trace;
        Seen<KivoNSDomainResolveResult> resolve;
        bool started = false;
        OnTask([&] {
            Make(c.protocol, c.kind);
            started = c.kind == kKivoNSKindResolve
                          ? transport_->DomainResolve("id-4", 200, "a.example", Record(&resolve))
                          : transport_->GetNetworkTraceConfig("id-4", 200, Record(&trace));
            if (!started)
                transport_.reset();
        });
        EXPECT_EQ(c.started, started);
        // Nothing went out: only the time-out ends a started request.
        if (c.started) {
            const uint32_t error = c.kind == kKivoNSKindResolve ? resolve.Error() : trace.Error();
            EXPECT_EQ(kKivoNSErrorTimeout, error);
        }
        EXPECT_EQ(1, ConnLogCapture::CountLine(c.level, c.protocol == kTCP ? "KivoNSTCP" : "KivoNSUDP",
                                               c.line));
        EXPECT_EQ(1, ConnLogCapture::Count("sendData is empty"));
    }
    EXPECT_EQ(0, RequestsSeen());
}

// Without a free descriptor a UDP request has no socket: it says so, sends
// nothing and ends by its time-out.
TEST_F(NameServiceTransportTest, AUdpRequestWithoutASocketEndsByItsTimeOut) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers' own checks open descriptors (a pipe to test whether
    // memory reads), which the exhausted table refuses.
    GTEST_SKIP() << "no descriptors left for the sanitizer's runtime";
#endif
    Seen<KivoNSDomainResolveResult> resolve;
    bool started = false;
    OnTask([&] {
        Make(kUDP, kKivoNSKindResolve);
        rlimit limit{};
        ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
        const int lowest_free = dup(0);
        ASSERT_GE(lowest_free, 0);
        close(lowest_free);
        rlimit none = limit;
        none.rlim_cur = static_cast<rlim_t>(lowest_free);
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
        started = transport_->DomainResolve("id-5", 200, "a.example", Record(&resolve));
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    });
    EXPECT_TRUE(started);
    EXPECT_EQ(kKivoNSErrorTimeout, resolve.Error());
    EXPECT_EQ(1, ConnLogCapture::CountLine(kivolog_error, "KivoNSUDP",
                                           "[KivoNSUDPImpl::DoSendResolveRequest] create socket failed"));
    EXPECT_EQ(0, RequestsSeen());
}

}  // namespace
}  // namespace CONNECTION
}  // namespace KIVO
