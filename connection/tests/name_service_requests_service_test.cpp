// The name-service requests against the fake name service on loopback, over
// TCP and UDP: answers, service errors, redirects, time-outs and closes.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "base/socket/kivo_task_io.h"
#include "base/task/kivo_queue_runner.h"
#include "base/task/kivo_task.h"
#include "connection/dns/kivo_ns_services.h"
#include "connection/tests/conn_wait.h"
#include "testing/fake_service.h"

namespace KIVO {
namespace CONNECTION {
namespace {

using kivo::testing::FakeService;

constexpr int kTCP = 0;
constexpr int kUDP = 1;

// A loopback port nobody listens on: bound, noted and closed again.
int ClosedPort() {
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

// What a request handed its handler.
template <class Result>
struct Outcome {
    std::mutex mutex;
    bool called = false;
    int calls = 0;
    std::shared_ptr<Result> result;
    std::shared_ptr<KivoNSRequestEvent> event;

    KivoNSHandler<Result> Handler() {
        return
            [this](const std::shared_ptr<Result>& r, const std::shared_ptr<KivoNSRequestEvent>& e) {
                std::lock_guard<std::mutex> lock(mutex);
                called = true;
                ++calls;
                result = r;
                event = e;
            };
    }
    bool Wait(int limit_ms = 10000) {
        return WaitFor(
            [this] {
                std::lock_guard<std::mutex> lock(mutex);
                return called;
            },
            limit_ms);
    }
};

class NameServiceRequestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The transports' sockets need the event pump of an I/O task.
        task_ = new CKIVOTaskIO("ns_test", 1, 1);
        ASSERT_TRUE(task_->Start());
        manager_ = std::make_shared<KivoNSAddressManager>();
        app_.app_id = 7;
        app_.user_id = "user";
        app_.device_id = "device";
        fake_.reset(new FakeService("name_service_fake"));
        ASSERT_TRUE(fake_->running()) << fake_->error();
    }
    void TearDown() override {
        fake_.reset();
        task_->Stop();
        task_->Release();
    }

    void OnTask(const std::function<void()>& job) { runner_.sync_job(job, task_); }

    void UseServers(std::vector<NameServerAddressInfo> servers) {
        manager_->SetKivoNSServerAddress(servers, 0);
    }
    NameServerAddressInfo Server(int protocol, int port = 0) const {
        NameServerAddressInfo info;
        info.ip = "127.0.0.1";
        info.port = port ? port : fake_->port();
        info.protocol = protocol;
        return info;
    }
    void Set(const std::string& json) {
        ASSERT_NE(std::string::npos, fake_->Call(json).find("\"ok\": true")) << json;
    }

    // Starts a request on the task and keeps it until Delete (or the end).
    template <class Request, class Start>
    void Run(std::unique_ptr<Request>* request, const Start& start) {
        OnTask([&] {
            request->reset(new Request(manager_, app_));
            start(request->get());
        });
    }
    template <class Request>
    void Delete(std::unique_ptr<Request>* request) {
        OnTask([&] { request->reset(); });
    }

    CKIVOTaskBase* task_ = nullptr;
    KIVO::UTILS::CKivoQueueRunner runner_;
    std::shared_ptr<KivoNSAddressManager> manager_;
    KivoNSInitRequestConfig app_;
    std::unique_ptr<FakeService> fake_;
};

TEST_F(NameServiceRequestTest, ResolveAnswersOverTcpAndUdpWithTheWholeHead) {
    Set(R"({"cmd": "set", "type": 6, "data": {"ipv4_addrs": ["10.1.1.1"], "ipv6_addrs": ["::2"], "ttl": 30}})");
    for (int protocol : {kTCP, kUDP}) {
        SCOPED_TRACE(protocol);
        fake_->Call(R"({"cmd": "clear"})");
        UseServers({Server(protocol)});
        Outcome<KivoNSDomainResolveResult> outcome;
        std::unique_ptr<KivoNSResolveRequest> request;
        Run(&request, [&](KivoNSResolveRequest* r) {
            r->ResolveDomain("a.example", 5000, outcome.Handler());
        });
        ASSERT_TRUE(outcome.Wait());
        ASSERT_TRUE(outcome.result);
        EXPECT_EQ(0u, outcome.result->error);
        EXPECT_EQ((DNSAddressList{{"10.1.1.1", 2}, {"::2", 30}}), outcome.result->set.addresses);
        EXPECT_EQ(30000u, outcome.result->ttl_ms);
        ASSERT_TRUE(outcome.event);
        EXPECT_EQ("127.0.0.1:" + std::to_string(fake_->port()), outcome.event->address);
        EXPECT_GE(outcome.event->end_time, outcome.event->start_time);
        const std::string state = fake_->Call(R"({"cmd": "state"})");
        EXPECT_NE(std::string::npos, state.find(protocol == kUDP ? "\"udp\"" : "\"tcp\"")) << state;
        EXPECT_NE(std::string::npos, state.find("\"present\": [1, 2, 3, 4, 5, 7, 8]")) << state;
        EXPECT_NE(std::string::npos, state.find("\"mode\": \"online\"")) << state;
        Delete(&request);
    }
}

TEST_F(NameServiceRequestTest, InitAsksForBothServicesAndDropsAFailedResult) {
    UseServers({Server(kTCP)});
    // One command per line: the control channel reads lines.
    Set(R"({"cmd": "set", "type": 1, "data": {"strategy": 1, "ttl": 60, )"
        R"("ns_addrs": [{"udp": {"ipv4_addrs": ["127.0.0.2"], "port": 9000}}], )"
        R"("quelto_addrs": [{"https": {"domain": "q.example", "ipv4_addrs": ["10.0.0.1"], "port": 443}}]}})");
    Outcome<KivoNSInitResult> ok;
    std::unique_ptr<KivoNSInitRequest> request;
    Run(&request, [&](KivoNSInitRequest* r) { r->RequestInitService(5000, true, ok.Handler()); });
    ASSERT_TRUE(ok.Wait());
    ASSERT_TRUE(ok.result);
    EXPECT_EQ(1, ok.result->strategy);
    ASSERT_EQ(1u, ok.result->ns_addresses.size());
    EXPECT_EQ(1, ok.result->ns_addresses[0].protocol);
    EXPECT_EQ("q.example", ok.result->https_set.text);
    EXPECT_EQ(443, ok.result->https_set.number);
    EXPECT_NE(std::string::npos, fake_->Call(R"({"cmd": "state"})").find("\"service_flags\": 3"));
    Delete(&request);

    Set(R"({"cmd": "set", "type": 1, "code": 3, "message": "resolve failed"})");
    Outcome<KivoNSInitResult> failed;
    Run(&request,
        [&](KivoNSInitRequest* r) { r->RequestInitService(5000, false, failed.Handler()); });
    ASSERT_TRUE(failed.Wait());
    EXPECT_FALSE(failed.result);
    ASSERT_TRUE(failed.event);
    EXPECT_EQ(6200003u, failed.event->error);
    Delete(&request);
}

TEST_F(NameServiceRequestTest, FailuresReachTheHandlerWithTheirCodes) {
    struct Case {
        const char* behaviour;
        int protocol;
        uint32_t error;
    } cases[] = {
        {R"({"cmd": "set", "type": 10, "echo": "wrong"})", kUDP, kKivoNSErrorTimeout},
        {R"({"cmd": "set", "type": 10, "silent": true})", kTCP, kKivoNSErrorTimeout},
        {R"({"cmd": "set", "type": 10, "close": true})", kTCP, kKivoNSErrorClosed},
        {R"({"cmd": "set", "type": 10, "code": 13, "message": "bad"})", kUDP, 6200013u},
        {R"({"cmd": "set", "type": 10, "redirect": [{"udp": {"ipv4_addrs": ["127.0.0.1"], "port": 1}}]})",
         kTCP, 6100003u},
        {R"({"cmd": "set", "type": 10, "redirect": [{"tcp": {"ipv4_addrs": ["127.0.0.1"], "port": 0}}]})",
         kTCP, 6100003u},
        {R"({"cmd": "set", "type": 10, "redirect": [], "redirect_code": 2})", kTCP, 6200002u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        Set(c.behaviour);
        UseServers({Server(c.protocol)});
        Outcome<KivoNSNetworkTraceConfigResult> outcome;
        std::unique_ptr<CKivoNSNetworkTraceConfigRequest> request;
        Run(&request, [&](CKivoNSNetworkTraceConfigRequest* r) {
            r->GetNetworkTraceConfig(400, outcome.Handler());
        });
        ASSERT_TRUE(outcome.Wait());
        ASSERT_TRUE(outcome.result);
        EXPECT_EQ(c.error, outcome.result->error);
        EXPECT_FALSE(outcome.event);
        Delete(&request);
    }
}

TEST_F(NameServiceRequestTest, ARefusedConnectionIsAConnectFailure) {
    UseServers({Server(kTCP, ClosedPort())});
    Outcome<KivoNSGetServerAddressResult> outcome;
    std::unique_ptr<CKivoNSAddressRequest> request;
    Run(&request, [&](CKivoNSAddressRequest* r) { r->GetKivoNSAddress(3000, outcome.Handler()); });
    ASSERT_TRUE(outcome.Wait());
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(6100005u, outcome.result->error);
    Delete(&request);
}

TEST_F(NameServiceRequestTest, ARedirectMovesTheRequestToItsLastUsableAddress) {
    FakeService target("name_service_fake");
    ASSERT_TRUE(target.running());
    target.Call(R"({"cmd": "set", "type": 12, "data": {"ntp_addrs": ["ntp.example", ""]}})");
    const std::string dead = std::to_string(ClosedPort());
    for (int protocol : {kTCP, kUDP}) {
        SCOPED_TRACE(protocol);
        const std::string own = protocol == kUDP ? "udp" : "tcp";
        const std::string other = protocol == kUDP ? "tcp" : "udp";
        // Of the own protocol's entries with an address the last one counts:
        // the answering server, not the dead one before it.
        Set(R"({"cmd": "set", "type": 12, "redirect": [)"
            R"({")" +
            own + R"(": {"ipv4_addrs": ["127.0.0.1"], "port": )" + dead +
            "}}, "
            R"({")" +
            own + R"(": {"ipv4_addrs": ["127.0.0.1"], "port": )" + std::to_string(target.port()) +
            "}}, "
            R"({")" +
            other + R"(": {"ipv4_addrs": ["127.0.0.1"], "port": )" + dead +
            "}}, "
            R"({")" +
            own + R"(": {"ipv4_addrs": [""], "port": )" + dead + "}}]}");
        UseServers({Server(protocol)});
        Outcome<KivoNSNtpServerConfigResult> outcome;
        std::unique_ptr<CKivoNSNtpServerConfigRequest> request;
        Run(&request, [&](CKivoNSNtpServerConfigRequest* r) {
            r->GetNtpServerConfig(3000, outcome.Handler());
        });
        ASSERT_TRUE(outcome.Wait());
        ASSERT_TRUE(outcome.result);
        EXPECT_EQ((std::vector<std::string>{"ntp.example", ""}), outcome.result->servers);
        Delete(&request);
    }
}

TEST_F(NameServiceRequestTest, TheFirstSuccessWinsOverASilentServer) {
    FakeService silent("name_service_fake");
    ASSERT_TRUE(silent.running());
    silent.Call(R"({"cmd": "set", "type": 14, "silent": true})");
    Set(R"({"cmd": "set", "type": 14, "data": {"crypto_rand": "r", "groups": [{"group_name": "g", "quic_addrs": ["127.0.0.1:5"]}]}})");
    UseServers({Server(kUDP, silent.port()), Server(kTCP), NameServerAddressInfo()});
    Outcome<KivoNSGetNetAgentAddressResult> outcome;
    std::unique_ptr<CKivoNSNetAgentAddressRequest> request;
    Run(&request, [&](CKivoNSNetAgentAddressRequest* r) {
        r->GetNetAgentAddressInfo(30000, outcome.Handler());
    });
    ASSERT_TRUE(outcome.Wait(10000));
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(0u, outcome.result->error);
    EXPECT_EQ(std::vector<std::string>{"127.0.0.1:5"}, outcome.result->info.addresses);
    Delete(&request);
    EXPECT_EQ(1, outcome.calls);
}

TEST_F(NameServiceRequestTest, WithoutServersRequestsAnswerAtOnce) {
    Outcome<KivoNSInitResult> init;
    Outcome<KivoNSGetServerAddressResult> list;
    std::unique_ptr<KivoNSInitRequest> init_request;
    std::unique_ptr<CKivoNSAddressRequest> list_request;
    Run(&init_request,
        [&](KivoNSInitRequest* r) { r->RequestInitService(1000, false, init.Handler()); });
    Run(&list_request,
        [&](CKivoNSAddressRequest* r) { r->GetKivoNSAddress(1000, list.Handler()); });
    ASSERT_TRUE(init.Wait(0) && list.Wait(0));
    EXPECT_FALSE(init.result);
    ASSERT_TRUE(list.result);
    EXPECT_EQ(kKivoNSErrorNoAddress, list.result->error);

    // Only unusable addresses: no attempt starts.
    UseServers({NameServerAddressInfo(), Server(2)});
    Outcome<KivoNSGetServerAddressResult> unusable;
    Delete(&list_request);
    Run(&list_request,
        [&](CKivoNSAddressRequest* r) { r->GetKivoNSAddress(1000, unusable.Handler()); });
    ASSERT_TRUE(unusable.Wait(0));
    ASSERT_TRUE(unusable.result);
    EXPECT_EQ(kKivoNSErrorRequest, unusable.result->error);
    Delete(&init_request);
    Delete(&list_request);
}

TEST_F(NameServiceRequestTest, DeletingARunningRequestDropsItsHandler) {
    Set(R"({"cmd": "set", "type": 6, "hold": true, "data": {"ipv4_addrs": ["10.1.1.1"]}})");
    UseServers({Server(kTCP), Server(kUDP)});
    Outcome<KivoNSDomainResolveResult> outcome;
    std::unique_ptr<KivoNSResolveRequest> request;
    Run(&request,
        [&](KivoNSResolveRequest* r) { r->ResolveDomain("a.example", 5000, outcome.Handler()); });
    ASSERT_TRUE(WaitFor([&] {
        const std::string state = fake_->Call(R"({"cmd": "state"})");
        return state.find("\"tcp\"") != std::string::npos &&
               state.find("\"udp\"") != std::string::npos;
    }));
    Delete(&request);
    // Both replies now reach transports that are gone: still no call.
    Set(R"({"cmd": "release"})");
    Set(R"({"cmd": "release"})");
    EXPECT_FALSE(outcome.Wait(800));
}

}  // namespace
}  // namespace CONNECTION
}  // namespace KIVO
