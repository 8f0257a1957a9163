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
#include "connection/tests/conn_log_capture.h"
#include "connection/tests/conn_wait.h"
#include "connection/tests/loopback_port.h"
#include "testing/fake_service.h"

namespace KIVO {
namespace CONNECTION {
namespace {

using kivo::testing::FakeService;

constexpr int kTCP = 0;
constexpr int kUDP = 1;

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

    // The manager's current group becomes exactly `group` (UDP entries and
    // at most one TCP entry after the first): through source 2, whose
    // groups are [first UDP] and then UDP paired with TCP, led by an
    // unusable UDP entry that a reported failure moves past.
    void UseGroup(const std::vector<NameServerAddressInfo>& group) {
        std::vector<NameServerAddressInfo> udp;
        std::vector<NameServerAddressInfo> tcp;
        for (const auto& entry : group)
            (entry.protocol == kTCP ? tcp : udp).push_back(entry);
        if (tcp.empty() && udp.size() == 1) {
            manager_->SetKivoNSServerAddress(udp, 2);
            return;
        }
        NameServerAddressInfo none;
        none.protocol = kUDP;
        std::vector<NameServerAddressInfo> list{none};
        list.insert(list.end(), udp.begin(), udp.end());
        if (udp.empty())
            list.push_back(none);
        list.insert(list.end(), tcp.begin(), tcp.end());
        manager_->SetKivoNSServerAddress(list, 2);
        manager_->NameServiceRequestFailed(none);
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

    // One run of a request to its handler's call, then the request's end:
    // the error of the result it was handed, -1 for none.
    template <class Request, class Result, class Start>
    int64_t RunToTheEnd(const Start& start) {
        Outcome<Result> outcome;
        std::unique_ptr<Request> request;
        Run(&request, [&](Request* r) { start(r, outcome.Handler()); });
        EXPECT_TRUE(outcome.Wait());
        Delete(&request);
        return outcome.result ? int64_t(outcome.result->error) : -1;
    }

    CKIVOTaskBase* task_ = nullptr;
    KIVO::UTILS::CKivoQueueRunner runner_;
    std::shared_ptr<KivoNSAddressManager> manager_;
    KivoAppInfo app_;
    std::unique_ptr<FakeService> fake_;
};

// An entry without an address or without a port is passed over: the
// request goes to the usable entry of its group only.
TEST_F(NameServiceRequestTest, ResolveAnswersOverTcpAndUdpWithTheWholeHead) {
    Set(R"({"cmd": "set", "type": 6, "data": {"ipv4_addrs": ["10.1.1.1"], "ipv6_addrs": ["::2"], "ttl": 30}})");
    NameServerAddressInfo no_port = Server(kUDP);
    no_port.port = 0;
    NameServerAddressInfo no_address = Server(kUDP);
    no_address.ip.clear();
    const struct {
        std::vector<NameServerAddressInfo> group;
        int protocol;
    } cases[] = {
        {{Server(kTCP)}, kTCP},
        {{Server(kUDP)}, kUDP},
        {{no_port, Server(kTCP)}, kTCP},
        {{no_address, Server(kTCP)}, kTCP},
    };
    for (const auto& c : cases) {
        const int protocol = c.protocol;
        SCOPED_TRACE(protocol);
        SCOPED_TRACE(c.group.front().ip + ":" + std::to_string(c.group.front().port));
        fake_->Call(R"({"cmd": "clear"})");
        UseGroup(c.group);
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
        ASSERT_EQ(1u, outcome.event->attempts.size());
        const KivoNSRequestAttempt& attempt = outcome.event->attempts[0];
        EXPECT_EQ(protocol == kUDP ? "udp" : "tcp", attempt.protocol);
        EXPECT_EQ("127.0.0.1", attempt.ip);
        EXPECT_EQ(static_cast<uint32_t>(fake_->port()), attempt.port);
        EXPECT_FALSE(attempt.request_id.empty());
        EXPECT_EQ(0u, attempt.code);
        EXPECT_GE(attempt.end_time, attempt.start_time);
        EXPECT_GE(outcome.event->end_time, outcome.event->start_time);
        const std::string state = fake_->Call(R"({"cmd": "state"})");
        EXPECT_NE(std::string::npos, state.find(protocol == kUDP ? "\"udp\"" : "\"tcp\"")) << state;
        EXPECT_NE(std::string::npos, state.find("\"present\": [1, 2, 3, 4, 5, 7, 8]")) << state;
        EXPECT_NE(std::string::npos, state.find("\"mode\": \"online\"")) << state;
        Delete(&request);
    }
}

TEST_F(NameServiceRequestTest, InitAsksForBothServicesAndDropsAFailedResult) {
    UseGroup({Server(kTCP)});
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
    ASSERT_EQ(1u, failed.event->attempts.size());
    EXPECT_EQ(6200003u, failed.event->attempts[0].code);
    EXPECT_EQ("resolve failed", failed.event->attempts[0].message);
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
        UseGroup({Server(c.protocol)});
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
    UseGroup({Server(kTCP, ClosedPort())});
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
        UseGroup({Server(protocol)});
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
    UseGroup({Server(kUDP, silent.port()), Server(kTCP)});
    Outcome<KivoNSGetNetAgentAddressResult> outcome;
    std::unique_ptr<CKivoNSNetAgentAddressRequest> request;
    Run(&request, [&](CKivoNSNetAgentAddressRequest* r) {
        r->GetNetAgentAddressInfo(30000, outcome.Handler());
    });
    ASSERT_TRUE(outcome.Wait(10000));
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(0u, outcome.result->error);
    ASSERT_EQ(1u, outcome.result->groups.size());
    EXPECT_EQ("r", outcome.result->crypto_rand);
    EXPECT_EQ(std::vector<std::string>{"127.0.0.1:5"}, outcome.result->groups[0].quic_addresses);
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
    manager_->SetKivoNSServerAddress({NameServerAddressInfo()}, 1);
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

// Transports live on an I/O task: a request started elsewhere sends nothing
// and is answered at once as a failed request.
TEST_F(NameServiceRequestTest, ARequestStartedOffTheTaskIsRefusedAtOnce) {
    ConnLogCapture::Install();
    ConnLogCapture::Clear();
    UseGroup({Server(kUDP)});
    fake_->Call(R"({"cmd": "clear"})");
    Outcome<KivoNSGetServerAddressResult> outcome;
    {
        CKivoNSAddressRequest request(manager_, app_);
        request.GetKivoNSAddress(5000, outcome.Handler());
        ASSERT_TRUE(outcome.Wait(0));
    }
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(kKivoNSErrorRequest, outcome.result->error);
    EXPECT_EQ(1, ConnLogCapture::CountLine(kivolog_error, "KivoNSResolve", "[KivoNSRequest::Start] not on a task"));
    EXPECT_NE(std::string::npos, fake_->Call(R"({"cmd": "state"})").find("\"requests\": []"));
}

TEST_F(NameServiceRequestTest, DeletingARunningRequestDropsItsHandler) {
    Set(R"({"cmd": "set", "type": 6, "hold": true, "data": {"ipv4_addrs": ["10.1.1.1"]}})");
    UseGroup({Server(kUDP), Server(kTCP)});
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

TEST_F(NameServiceRequestTest, AResolveWhoseFirstGroupIsSilentMovesTheNextRunOn) {
    FakeService silent("name_service_fake");
    ASSERT_TRUE(silent.running());
    silent.Call(R"({"cmd": "set", "type": 6, "silent": true})");
    Set(R"({"cmd": "set", "type": 6, "data": {"ipv4_addrs": ["10.1.1.1"]}})");
    // Groups [u0 silent], [u1, t0].
    manager_->SetKivoNSServerAddress(
        {Server(kTCP), Server(kUDP, silent.port()), Server(kUDP)}, 2);

    Outcome<KivoNSDomainResolveResult> first;
    std::unique_ptr<KivoNSResolveRequest> request;
    Run(&request, [&](KivoNSResolveRequest* r) { r->ResolveDomain("a.example", 300, first.Handler()); });
    ASSERT_TRUE(first.Wait());
    EXPECT_FALSE(first.result);
    ASSERT_TRUE(first.event);
    ASSERT_EQ(1u, first.event->attempts.size());
    EXPECT_EQ(kKivoNSErrorTimeout, first.event->attempts[0].code);
    EXPECT_EQ(static_cast<uint32_t>(silent.port()), first.event->attempts[0].port);
    Delete(&request);

    Outcome<KivoNSDomainResolveResult> second;
    Run(&request, [&](KivoNSResolveRequest* r) { r->ResolveDomain("a.example", 3000, second.Handler()); });
    ASSERT_TRUE(second.Wait());
    ASSERT_TRUE(second.result);
    ASSERT_TRUE(second.event);
    ASSERT_EQ(2u, second.event->attempts.size());
    int ended = 0;
    for (const auto& attempt : second.event->attempts) {
        EXPECT_EQ(static_cast<uint32_t>(fake_->port()), attempt.port);
        EXPECT_EQ(0u, attempt.code);
        ended += attempt.end_time != 0 ? 1 : 0;
    }
    // The success ended the other attempt, which keeps end time 0.
    EXPECT_EQ(1, ended);
    EXPECT_NE(second.event->attempts[0].protocol, second.event->attempts[1].protocol);
    Delete(&request);
    // The winner is remembered alone.
    ASSERT_EQ(1u, manager_->GetCurrentAddressList().size());
    EXPECT_EQ(fake_->port(), manager_->GetCurrentAddressList()[0].port);
}

TEST_F(NameServiceRequestTest, OnlyInitAndResolveMoveTheAddressManager) {
    FakeService silent("name_service_fake");
    ASSERT_TRUE(silent.running());
    silent.Call(R"({"cmd": "set", "type": 14, "silent": true})");
    silent.Call(R"({"cmd": "set", "type": 1, "silent": true})");
    manager_->SetKivoNSServerAddress({Server(kTCP), Server(kUDP, silent.port()), Server(kUDP)}, 2);
    auto current_port = [&] { return manager_->GetCurrentAddressList()[0].port; };

    Outcome<KivoNSGetNetAgentAddressResult> agent;
    std::unique_ptr<CKivoNSNetAgentAddressRequest> agent_request;
    Run(&agent_request, [&](CKivoNSNetAgentAddressRequest* r) {
        r->GetNetAgentAddressInfo(300, agent.Handler());
    });
    ASSERT_TRUE(agent.Wait());
    ASSERT_TRUE(agent.result);
    EXPECT_EQ(kKivoNSErrorTimeout, agent.result->error);
    Delete(&agent_request);
    EXPECT_EQ(silent.port(), current_port());

    // The time servers' request answers like init but moves nothing either.
    silent.Call(R"({"cmd": "set", "type": 12, "silent": true})");
    Outcome<KivoNSNtpServerConfigResult> ntp;
    std::unique_ptr<CKivoNSNtpServerConfigRequest> ntp_request;
    Run(&ntp_request, [&](CKivoNSNtpServerConfigRequest* r) { r->GetNtpServerConfig(300, ntp.Handler()); });
    ASSERT_TRUE(ntp.Wait());
    EXPECT_FALSE(ntp.result);
    Delete(&ntp_request);
    EXPECT_EQ(silent.port(), current_port());

    Outcome<KivoNSInitResult> init;
    std::unique_ptr<KivoNSInitRequest> init_request;
    Run(&init_request, [&](KivoNSInitRequest* r) { r->RequestInitService(300, false, init.Handler()); });
    ASSERT_TRUE(init.Wait());
    EXPECT_FALSE(init.result);
    Delete(&init_request);
    EXPECT_EQ(fake_->port(), current_port());
}

// Each request's lines name its class and the operation that writes them,
// under its own module tag; the request base's lines carry the resolve
// module's tag whichever request runs. Two attempts that both fail.
TEST_F(NameServiceRequestTest, EveryRequestNamesItsOperationsInItsLines) {
    ConnLogCapture::Install();
    struct Case {
        int type;  // the question's message type at the fake
        const char* tag;
        const char* name;
        const char* attempt;
        const char* check;
        int64_t answer;  // the error handed over; init and ntp give no result when all failed
        std::function<int64_t()> run;
    };
    const Case cases[] = {
        {1, "KivoNSInit", "KivoNSInitRequest", "RequestServiceWithAddress", "CheckServiceResult", -1,
         [this] {
             return RunToTheEnd<KivoNSInitRequest, KivoNSInitResult>(
                 [](KivoNSInitRequest* r, auto h) { r->RequestInitService(3000, false, h); });
         }},
        {16, "kivons", "CKivoNSAddressRequest", "RequestKivoNSAddress",
         "CheckKivoNSRequestResult", 6200003,
         [this] {
             return RunToTheEnd<CKivoNSAddressRequest, KivoNSGetServerAddressResult>(
                 [](CKivoNSAddressRequest* r, auto h) { r->GetKivoNSAddress(3000, h); });
         }},
        {14, "agent_addr", "CKivoNSNetAgentAddressRequest", "RequestNetAgentAddress",
         "CheckNetAgentRequestResult", 6200003,
         [this] {
             return RunToTheEnd<CKivoNSNetAgentAddressRequest, KivoNSGetNetAgentAddressResult>(
                 [](CKivoNSNetAgentAddressRequest* r, auto h) {
                     r->GetNetAgentAddressInfo(3000, h);
                 });
         }},
        {10, "net_trace", "CKivoNSNetworkTraceConfigRequest", "RequestNetworkTraceConfig",
         "CheckNetworkTraceConfigRequestResult", 6200003,
         [this] {
             return RunToTheEnd<CKivoNSNetworkTraceConfigRequest, KivoNSNetworkTraceConfigResult>(
                 [](CKivoNSNetworkTraceConfigRequest* r, auto h) {
                     r->GetNetworkTraceConfig(3000, h);
                 });
         }},
        {12, "ntp", "CKivoNSNtpServerConfigRequest", "RequestNtpServerConfig",
         "CheckNtpServerConfigRequestResult", -1,
         [this] {
             return RunToTheEnd<CKivoNSNtpServerConfigRequest, KivoNSNtpServerConfigResult>(
                 [](CKivoNSNtpServerConfigRequest* r, auto h) { r->GetNtpServerConfig(3000, h); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(R"({"cmd": "set", "type": )" + std::to_string(c.type) +
            R"(, "code": 3, "message": "resolve failed"})");
        manager_ = std::make_shared<KivoNSAddressManager>();
        UseGroup({Server(kUDP), Server(kTCP)});
        ConnLogCapture::Clear();
        EXPECT_EQ(c.answer, c.run());
        const std::string own = std::string("[") + c.name + "::";
        EXPECT_EQ(2, ConnLogCapture::CountLine(kivolog_notice, c.tag,
                                               own + c.attempt + "] code = 6200003"));
        EXPECT_EQ(1, ConnLogCapture::CountLine(kivolog_notice, c.tag,
                                               own + c.check + "] waiting other request finish"));
        EXPECT_EQ(1, ConnLogCapture::CountLine(kivolog_error, c.tag,
                                               own + c.check + "] no request success"));
        EXPECT_EQ(1, ConnLogCapture::CountLine(kivolog_notice, c.tag,
                                               own + "~" + c.name + "]"));
        EXPECT_EQ(2, ConnLogCapture::CountLine(kivolog_notice, "KivoNSResolve",
                                               "[KivoNSRequest::UpdateRequestResult] requestId: "));
        EXPECT_EQ(1, ConnLogCapture::CountLine(kivolog_notice, "KivoNSResolve",
                                               "[KivoNSRequest::CreateNSImpl] start udp request"));
        EXPECT_EQ(1, ConnLogCapture::CountLine(kivolog_notice, "KivoNSResolve",
                                               "[KivoNSRequest::CreateNSImpl] start tcp request"));
    }
}

TEST_F(NameServiceRequestTest, WithoutServersEachRequestSaysSoInItsOwnWords) {
    ConnLogCapture::Install();
    ConnLogCapture::Clear();
    RunToTheEnd<KivoNSInitRequest, KivoNSInitResult>(
        [](KivoNSInitRequest* r, auto h) { r->RequestInitService(1000, false, h); });
    RunToTheEnd<CKivoNSNetAgentAddressRequest, KivoNSGetNetAgentAddressResult>(
        [](CKivoNSNetAgentAddressRequest* r, auto h) { r->GetNetAgentAddressInfo(1000, h); });
    RunToTheEnd<CKivoNSNtpServerConfigRequest, KivoNSNtpServerConfigResult>(
        [](CKivoNSNtpServerConfigRequest* r, auto h) { r->GetNtpServerConfig(1000, h); });
    EXPECT_EQ(1, ConnLogCapture::CountLine(
                     kivolog_error, "KivoNSInit",
                     "[KivoNSInitRequest::RequestInitService] service address is empty"));
    EXPECT_EQ(1, ConnLogCapture::CountLine(
                     kivolog_error, "agent_addr",
                     "[CKivoNSNetAgentAddressRequest::GetNetAgentAddressInfo] server address "
                     "is empty"));
    EXPECT_EQ(1, ConnLogCapture::CountLine(
                     kivolog_error, "ntp",
                     "[CKivoNSNtpServerConfigRequest::GetNtpServerConfig] server address is "
                     "empty"));
}

// The address manager goes while an initial-service attempt runs: its
// result is dropped with a line that names the attempt, and no call follows.
TEST_F(NameServiceRequestTest, AnInitResultAfterTheManagerWentIsDroppedWithItsLine) {
    ConnLogCapture::Install();
    Set(R"({"cmd": "set", "type": 1, "hold": true, "code": 3})");
    UseGroup({Server(kTCP)});
    Outcome<KivoNSInitResult> outcome;
    std::unique_ptr<KivoNSInitRequest> request;
    Run(&request, [&](KivoNSInitRequest* r) { r->RequestInitService(5000, false, outcome.Handler()); });
    ASSERT_TRUE(WaitFor(
        [&] { return fake_->Call(R"({"cmd": "state"})").find("\"tcp\"") != std::string::npos; }));
    ConnLogCapture::Clear();
    manager_.reset();
    Set(R"({"cmd": "release"})");
    ASSERT_TRUE(ConnLogCapture::WaitFor("no pAddressMgr"));
    EXPECT_EQ(1, ConnLogCapture::CountLine(
                     kivolog_error, "KivoNSInit",
                     "[KivoNSInitRequest::RequestServiceWithAddress] no pAddressMgr"));
    Delete(&request);
    EXPECT_FALSE(outcome.called);
}

}  // namespace
}  // namespace CONNECTION
}  // namespace KIVO
