// The net agent end to end against the fake access hub (multi-TCP and QUIC
// through its front) and the fake name service: HTTP requests over the link,
// configuration requests and the address refresh, proxy streams, redirects,
// network changes, dispatch failures and the backup hosts.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "connection/agent/net_agent_clock.h"
#include "connection/agent/net_agent_connect.h"
#include "connection/agent/net_agent_impl.h"
#include "connection/agent/net_agent_settings.h"
#include "connection/dns/kivo_connection_dns.h"
#include "connection/monitor/kivo_connection_monitor.h"
#include "connection/pool/kivo_connection_thread_pool.h"
#include "connection/tests/access_hub_test_support.h"
#include "connection/tests/conn_log_capture.h"
#include "connection/tests/conn_recorder.h"
#include "connection/tests/loopback_port.h"
#include "testing/fake_service.h"

namespace KIVO {
namespace CONNECTION {
namespace {

using kivo_hub_test::HubFake;

class Completions : public Recorder<std::shared_ptr<HttpContext>> {
  public:
    std::vector<std::shared_ptr<HttpContext>> contexts() const { return values(); }
};

class ProxyOwner : public INetAgentProxyCallback {
  public:
    void OnProxyConnect(uint32_t, int connected, int32_t error) override {
        std::lock_guard<std::mutex> lock(mutex);
        connects.emplace_back(connected, error);
    }
    void OnProxyDataAck(uint32_t, uint64_t tx_id) override {
        std::lock_guard<std::mutex> lock(mutex);
        acks.push_back(tx_id);
    }
    void OnProxyRecvData(uint32_t, const std::string& data) override {
        std::lock_guard<std::mutex> lock(mutex);
        received.push_back(data);
    }
    void OnProxyClose(uint32_t, int32_t error) override {
        std::lock_guard<std::mutex> lock(mutex);
        closes.push_back(error);
    }
    void OnProxyAppConfig(uint32_t, const std::string& text) override {
        std::lock_guard<std::mutex> lock(mutex);
        configs.push_back(text);
    }
    template <class T>
    T Get(const T& field) {
        std::lock_guard<std::mutex> lock(mutex);
        return field;
    }
    std::mutex mutex;
    std::vector<std::pair<int, int32_t>> connects;
    std::vector<uint64_t> acks;
    std::vector<std::string> received;
    std::vector<int32_t> closes;
    std::vector<std::string> configs;
};

// The name-service fake as the source of the agent's dispatch, for one test:
// the DNS module asks it, and is stopped again however the test ends.
class DispatchSource {
  public:
    DispatchSource() {
        KivoConnectionThreadPool::GetInstance()->Init(15, 60000);
        dns_->Init();
        NameServerAddressInfo server;
        server.ip = "127.0.0.1";
        server.port = fake_.port();
        server.protocol = 1;
        dns_->SetKivoNSServerAddress({server}, 1);
    }
    ~DispatchSource() { dns_->UnInit(); }
    // Dispatch answers name one group "ns" with the hub's multi-TCP port; a
    // held one waits for {"cmd": "release"}.
    void Answer(int hub_port, bool hold) {
        fake_.Call(std::string(R"({"cmd": "set", "type": 14, "hold": )") +
                   (hold ? "true" : "false") +
                   R"(, "data": {"groups": [{"group_name": "ns", "mtcp_addrs": ["127.0.0.1:)" +
                   std::to_string(hub_port) + R"("]}]}})");
    }
    kivo::testing::FakeService& fake() { return fake_; }

  private:
    kivo::testing::FakeService fake_{"name_service_fake"};
    std::shared_ptr<KivoConnectionDNS> dns_ = KivoConnectionDNS::GetInstance();
};

class NetAgentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        settings_ = GetNetAgentSettings();
        tls_ = kivo::testing::MakeTempDirectory("agent_tls");
        hub_.reset(new HubFake({"--front", KIVO_QUIC_FRONT, "--tls", tls_}));
        ASSERT_TRUE(hub_->running()) << hub_->error();
        const std::string ports = hub_->Call(R"({"cmd": "ports"})");
        quic_port_ = std::atoi(ports.c_str() + ports.find("\"quic\": ") + 8);
        NetAgentSettings with_ca = settings_;
        with_ca.hub_ca_file = tls_ + "/ca.pem";
        SetNetAgentSettings(with_ca);
        agent_ = std::make_shared<NetAgentImpl>();
    }
    void TearDown() override {
        agent_->UnInit();
        agent_.reset();
        ResetNetAgentClockForTest();
        SetNetAgentSettings(settings_);
    }

    // Addresses of this hub: QUIC through the front, multi-TCP direct.
    KivoNetAgentAddressInfo HubAddresses(bool quic = true, bool tcp = true) {
        KivoNetAgentAddressInfo info;
        info.groups.resize(1);
        info.groups[0].name = "test";
        if (quic)
            info.groups[0].quic_addresses = {"127.0.0.1:" + std::to_string(quic_port_)};
        if (tcp)
            info.groups[0].tcp_addresses = {"127.0.0.1:" + std::to_string(hub_->port())};
        return info;
    }
    void StartWith(KivoNetAgentAddressInfo info) {
        agent_->Init();
        KivoAppInfo app;
        app.app_id = 77;
        agent_->SetAppInfo(app);
        agent_->SetDispatchResult(&info);
    }
    // Moves the clock on and runs the agent's tick at once.
    void Tick(int64_t ms) {
        RunOnAgent([&] {
            AdvanceNetAgentClockForTest(ms);
            agent_->OnTimer(NetAgentImpl::kTickTimerId);
        });
    }
    uint32_t State() {
        std::atomic<uint32_t> state{99};
        RunOnAgent([&] { state = agent_->GetAgentState(); });
        return state;
    }
    // A "kpush" proxy connect for `owner`; its sequence number.
    unsigned ConnectPushProxy(const std::shared_ptr<ProxyOwner>& owner,
                              unsigned timeout_ms = 5000) {
        NetAgentProxyConnectRequest request;
        request.service = "kpush";
        request.target_ip = "10.0.0.1";
        request.port = 80;
        request.owner = owner;
        return static_cast<unsigned>(agent_->ConnectProxy(request, timeout_ms));
    }
    // Sends on proxy `seq` and waits for the hub to see it: the hub's last
    // type-17 stream is then this proxy's.
    void SendPushPayload(unsigned seq, uint64_t* stream = nullptr) {
        const size_t sent = hub_->FramesOfType(17).size();
        NetAgentProxyDataExtra extra;
        extra.service_name = "kpush";
        ASSERT_EQ(0, agent_->SendProxyData(seq, "payload", extra));
        ASSERT_TRUE(hub_->WaitForFrames(17, sent + 1));
        if (stream)
            *stream = hub_->FramesOfType(17).back().stream;
    }
    // A "kpush" proxy the hub connected, with one payload sent on it.
    void OpenPushProxy(const std::shared_ptr<ProxyOwner>& owner,
                       unsigned* seq_out = nullptr,
                       uint64_t* stream = nullptr) {
        const unsigned seq = ConnectPushProxy(owner);
        ASSERT_NE(0u, seq);
        ASSERT_TRUE(WaitFor([&] { return !owner->Get(owner->connects).empty(); }));
        ASSERT_EQ(std::make_pair(1, 0), owner->Get(owner->connects)[0]);
        ASSERT_NO_FATAL_FAILURE(SendPushPayload(seq, stream));
        if (seq_out)
            *seq_out = seq;
    }
    struct ProxyEvent {
        ProxyServicesConnectEvent event;
        unsigned stream;
        ProxyServicesConnectInfo info;
    };
    // The proxy's service-connection events from now on.
    Recorder<ProxyEvent> RecordProxyEvents() {
        Recorder<ProxyEvent> events;
        auto record = events.Callback();
        agent_->SetNetAgentProxyServicesConnectEventDelegate(
            [record](const ProxyServicesConnectEvent& event, unsigned stream,
                     const ProxyServicesConnectInfo& info) {
                record({event, stream, info});
            });
        return events;
    }
    static std::vector<ProxyEvent> EventsOf(const Recorder<ProxyEvent>& events,
                                            ProxyServicesConnectEvent kind) {
        std::vector<ProxyEvent> found;
        for (const ProxyEvent& event : events.values())
            if (event.event == kind)
                found.push_back(event);
        return found;
    }
    // Report delegates record into a test's locals and must go before them,
    // also when an assertion ends the test early: TearDown's UnInit would
    // call them on dead locals. Declared after those locals, this clears
    // every delegate and waits until the agent has taken the change.
    class DelegatesCleared {
      public:
        explicit DelegatesCleared(NetAgentTest* test) : test_(test) {}
        DelegatesCleared(const DelegatesCleared&) = delete;
        DelegatesCleared& operator=(const DelegatesCleared&) = delete;
        ~DelegatesCleared() {
            test_->agent_->SetReportDispatchEventDelegate(nullptr);
            test_->agent_->SetReportNetAgentConnectEventDelegate(nullptr);
            test_->agent_->SetReportNetAgentDisconnectEventDelegate(nullptr);
            test_->agent_->SetReportNetAgentProxyEventDelegate(nullptr);
            test_->agent_->SetNetAgentProxyServicesConnectEventDelegate(nullptr);
            test_->RunOnAgent([] {});
        }

      private:
        NetAgentTest* const test_;
    };
    void RunOnAgent(const std::function<void()>& job) {
        ASSERT_TRUE(KIVO::BASE::CKivoQueueRunner::SyncRunWait(agent_->GetQueueRunner(), job,
                                                              agent_->GetAgentTask(), 10000));
    }
    // The hub sends one message on `stream`; `body` is `"fields": {...}` or
    // `"body_hex": "..."`.
    void HubSend(int type, uint64_t stream, const std::string& body = R"("body_hex": "")") {
        hub_->Call(R"({"cmd": "send", "type": )" + std::to_string(type) + R"(, "stream": )" +
                   std::to_string(stream) + ", " + body + "}");
    }
    void HubAck(uint64_t stream, uint64_t tx_id) {
        HubSend(18, stream, R"("fields": {"tx_id": ")" + std::to_string(tx_id) + R"("})");
    }
    static uint64_t TxIdOf(const kivo_hub_test::HubFrame& upward) {
        const std::string key = "\"tx_id\":\"";
        const size_t at = upward.fields.find(key);
        return at == std::string::npos ? 0 : std::stoull(upward.fields.substr(at + key.size()));
    }
    // Multi-TCP: the hub saw StreamClosed on `stream`.
    bool WaitForStreamClosed(uint64_t stream) {
        return WaitFor([&] {
            for (const auto& closed : hub_->FramesOfType(2))
                if (closed.stream == stream)
                    return true;
            return false;
        });
    }
    unsigned Request(Completions* completions, uint32_t tries = 1, bool keep_headers = false) {
        NetAgentHttpRequest request;
        request.service = "sorvel";
        request.path = "/room/attend";
        request.user_id = "u1";
        request.headers = {{"Content-Type", "application/json"}, {"charset", "utf-8"}};
        request.body = "{\"s\":\"00\"}";
        HttpRequestConfig config;
        config.max_tries = tries;
        config.keep_headers = keep_headers;
        return agent_->StartHttpRequest(request, completions->Callback(), &config);
    }

    NetAgentSettings settings_;
    std::string tls_;
    std::unique_ptr<HubFake> hub_;
    int quic_port_ = 0;
    std::shared_ptr<NetAgentImpl> agent_;
    // For requests still open when the test ends: TearDown's UnInit ends them.
    Completions open_;
};

TEST_F(NetAgentTest, ARequestTravelsOverQuicWithItsHeadersAndComesBackWithTheReply) {
    hub_->Call(R"({"cmd": "set", "http": {"status": 200, "headers": [["A", "1"], ["B", "2"]], "body": "hello"}})");
    KivoNetAgentAddressInfo info = HubAddresses();
    info.http_access_text = "http-text";
    info.proxy_access_text = "proxy-text";
    StartWith(info);
    Completions completions;
    ASSERT_NE(0u, Request(&completions, 6, true));
    ASSERT_TRUE(completions.Wait(1));
    auto context = completions.contexts()[0];
    EXPECT_EQ(0u, context->error);
    EXPECT_EQ(200, context->status);
    ASSERT_TRUE(context->body);
    EXPECT_EQ("hello", *context->body);
    ASSERT_TRUE(context->headers);
    EXPECT_EQ("A:1\r\nB:2\r\n", *context->headers);
    ASSERT_EQ(1u, context->agent_data->details.size());
    const auto& detail = *context->agent_data->details[0];
    EXPECT_EQ(0, detail.code);
    EXPECT_EQ("127.0.0.1", detail.address);
    EXPECT_EQ(quic_port_, detail.port);
    EXPECT_LE(detail.begin_time_ms, detail.connect_begin_time_ms);
    EXPECT_LE(detail.connect_begin_time_ms, detail.connect_time_ms);
    EXPECT_LE(detail.connect_time_ms, detail.send_time_ms);
    EXPECT_LE(detail.send_time_ms, detail.reply_time_ms);
    EXPECT_FALSE(detail.request_id.empty());
    auto frames = hub_->FramesOfType(4);
    ASSERT_EQ(1u, frames.size());
    EXPECT_EQ("quic", frames[0].transport);
    EXPECT_NE(std::string::npos, frames[0].fields.find("\"service_name\":\"sorvel\""));
    EXPECT_NE(std::string::npos, frames[0].fields.find("\"path\":\"/room/attend\""));
    EXPECT_NE(std::string::npos, frames[0].fields.find("\"method_name\":\"post\""));
    EXPECT_NE(std::string::npos, frames[0].fields.find("\"access_text\":\"http-text\""));
    EXPECT_NE(std::string::npos, frames[0].fields.find("\"app_id\":77"));
    EXPECT_NE(std::string::npos, frames[0].fields.find("{\"name\":\"Content-Type\",\"value\":\"application/json\"}"));
    // After connecting: heartbeat, configuration, and one address refresh,
    // which may follow the reply.
    EXPECT_TRUE(hub_->WaitForFrames(26, 1));
    EXPECT_EQ(1u, hub_->FramesOfType(26).size());
    EXPECT_EQ(AgentConnected, State());
    // The link asks for its configuration as this application.
    ASSERT_EQ(1u, hub_->FramesOfType(14).size());
    EXPECT_NE(std::string::npos, hub_->FramesOfType(14)[0].fields.find("\"app_id\":77"));
}

TEST_F(NetAgentTest, RepliesAreFinalRetriedOrDroppedByTheirStatus) {
    struct Case {
        const char* http;
        uint32_t tries;
        uint32_t error;
        int64_t status;
        size_t sent;
        int32_t first_try_code;
    } cases[] = {
        {R"({"status": 204, "headers": [["A", "1"]]})", 6, 5600204, 204, 1, 0},
        {R"({"status": 429})", 6, 5600429, 429, 1, 0},
        {R"({"status": 503})", 6, 5600503, 200, 6, 5600503},
        {R"([{"drop": 20005}, {"status": 200, "body": "ok"}])", 6, 0, 200, 2, 5220005},
    };
    StartWith(HubAddresses(false, true));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.http);
        hub_->Call(R"({"cmd": "clear"})");
        hub_->Call(std::string(R"({"cmd": "set", "http": )") + c.http + "}");
        Completions completions;
        ASSERT_NE(0u, Request(&completions, c.tries));
        ASSERT_TRUE(completions.Wait(1));
        auto context = completions.contexts()[0];
        EXPECT_EQ(c.error, context->error);
        EXPECT_EQ(c.status, context->status);
        EXPECT_FALSE(context->headers);  // not asked to keep them
        EXPECT_EQ(c.sent, hub_->FramesOfType(4).size());
        EXPECT_EQ(c.sent, context->agent_data->details.size());
        EXPECT_EQ(c.first_try_code, context->agent_data->details[0]->code);
    }
}

TEST_F(NetAgentTest, RequestsBeforeTheAgentRunsAreRefusedOrEndAtOnce) {
    Completions completions;
    NetAgentHttpRequest request;
    request.service = "s";
    EXPECT_EQ(0u, agent_->StartHttpRequest(request, completions.Callback(), nullptr));
    request.path = "/p";
    EXPECT_EQ(0u, agent_->StartHttpRequest(request, nullptr, nullptr));
    agent_->Init();
    ASSERT_NE(0u, agent_->StartHttpRequest(request, completions.Callback(), nullptr));
    ASSERT_TRUE(completions.Wait(1));
    EXPECT_EQ(static_cast<uint32_t>(kAgentErrorNotStarted), completions.contexts()[0]->error);
    // A proxy connect's owner hears it too, and nothing of it stays pending:
    // its time-out passes without a second word.
    auto owner = std::make_shared<ProxyOwner>();
    ASSERT_NE(0u, ConnectPushProxy(owner));
    Tick(6000);
    EXPECT_EQ((std::vector<std::pair<int, int32_t>>{{0, kAgentErrorNotStarted}}),
              owner->Get(owner->connects));
    // No connection yet: no stream, and the code says there is no link.
    RunOnAgent([&] {
        NetAgentStreamOrigin origin;
        int32_t error = 0;
        EXPECT_FALSE(agent_->GetLinkStream(&error, &origin));
        EXPECT_EQ(kLinkErrorNoCurrentLink, error);
        error = 0;
        EXPECT_FALSE(agent_->CreateLinkStream(&error, &origin));
        EXPECT_EQ(kLinkErrorNoCurrentLink, error);
    });
    // A running agent refuses an empty path too, and never completes it.
    NetAgentHttpRequest pathless = request;
    pathless.path.clear();
    EXPECT_EQ(0u, agent_->StartHttpRequest(pathless, completions.Callback(), nullptr));
    RunOnAgent([] {});
    EXPECT_EQ(1u, completions.contexts().size());
    EXPECT_EQ(static_cast<int>(kAgentErrorBadProxyArguments),
              agent_->SendProxyData(0, "x", NetAgentProxyDataExtra()));
    EXPECT_EQ(static_cast<int>(kAgentErrorBadProxyArguments),
              agent_->SendProxyData(5, "", NetAgentProxyDataExtra()));
}

TEST_F(NetAgentTest, ATryLongerThanTenSecondsEndsWithATimeOut) {
    hub_->Call(R"({"cmd": "set", "http": {"silent": true}})");
    StartWith(HubAddresses(false, true));
    Completions completions;
    ASSERT_NE(0u, Request(&completions, 1));
    ASSERT_TRUE(hub_->WaitForFrames(4, 1));
    AdvanceNetAgentClockForTest(11000);
    ASSERT_TRUE(completions.Wait(1, 5000));
    EXPECT_EQ(static_cast<uint32_t>(kAgentErrorTimeout), completions.contexts()[0]->error);
    // The timed-out try gives its stream back.
    const uint64_t stream = hub_->FramesOfType(4)[0].stream;
    EXPECT_TRUE(WaitForStreamClosed(stream));
}

TEST_F(NetAgentTest, ALinkFullOfStreamsGetsASecondConnectionForTheNextRequest) {
    hub_->Call(R"({"cmd": "set", "http": {"silent": true}})");
    StartWith(HubAddresses(false, true));
    // The link's own requests (heartbeat, configuration, address refresh)
    // are answered and their streams closed before the test fills the link.
    ASSERT_TRUE(hub_->WaitForFrames(26, 1));
    ASSERT_TRUE(WaitFor([&] {
        std::set<uint64_t> open;
        for (const auto& frame : hub_->Frames()) {
            if (frame.type == 2)
                open.erase(frame.stream);
            else if (frame.type >= 0)
                open.insert(frame.stream);
        }
        return open.empty();
    }));
    ConnLogCapture::Install();
    ConnLogCapture::Clear();

    // Unanswered, the first hundred hold every stream of the link: the next
    // request opens another connection beside the full one, which stays, and
    // travels on it. (A heartbeat due meanwhile may hold one stream too.)
    for (size_t i = 0; i <= kLinkMaxStreams; ++i)
        ASSERT_NE(0u, Request(&open_, 1));
    ASSERT_TRUE(hub_->WaitForFrames(4, kLinkMaxStreams + 1));
    std::map<int, size_t> per_connection;
    for (const auto& request : hub_->FramesOfType(4))
        ++per_connection[request.conn];
    ASSERT_EQ(2u, per_connection.size());
    EXPECT_GE(per_connection.begin()->second, kLinkMaxStreams - 1);
    EXPECT_LE(per_connection.begin()->second, kLinkMaxStreams);
    EXPECT_EQ(2, hub_->OpenConnections());
    EXPECT_EQ(1, ConnLogCapture::Count("start another connect, error 0"));
    EXPECT_TRUE(open_.contexts().empty());
}

TEST_F(NetAgentTest, WithTheHubDownARequestEndsOnceAfterItsTriesAndConnectingStops) {
    KivoNetAgentAddressInfo info;
    info.groups.resize(1);
    info.groups[0].name = "down";
    info.groups[0].tcp_addresses = {"127.0.0.1:" + std::to_string(ClosedPort())};
    StartWith(info);
    std::mutex mutex;
    std::vector<std::shared_ptr<NetAgentConnectData>> connects;
    const DelegatesCleared cleared(this);
    agent_->SetReportNetAgentConnectEventDelegate([&](const std::shared_ptr<NetAgentConnectData>& data) {
        std::lock_guard<std::mutex> lock(mutex);
        connects.push_back(data);
    });
    Completions completions;
    ASSERT_NE(0u, Request(&completions, 6));
    ASSERT_TRUE(WaitFor([&] { return State() == AgentConnecting; }));
    // Each poll moves the clock past one try.
    ASSERT_TRUE(WaitFor([&] {
        AdvanceNetAgentClockForTest(11000);
        return completions.contexts().size() == 1;
    }, 30000));
    auto context = completions.contexts()[0];
    EXPECT_EQ(static_cast<uint32_t>(kAgentErrorTimeout), context->error);
    EXPECT_EQ(6u, context->agent_data->details.size());
    // Stopped within the job that ended the request, not by a later give-up.
    EXPECT_EQ(AgentDisconnected, State());
    EXPECT_EQ(1u, completions.contexts().size());
    EXPECT_TRUE(hub_->FramesOfType(4).empty());
    {
        // Many refusals, of which the report keeps ten.
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_EQ(1u, connects.size());
        EXPECT_EQ(NetAgentConnect::kMaxFailedAttempts, connects[0]->attempts.size());
    }
}

TEST_F(NetAgentTest, ANetworkLossEndsEveryRequestAndItsReturnDispatchesAgain) {
    hub_->Call(R"({"cmd": "set", "http": {"silent": true}})");
    StartWith(HubAddresses(false, true));
    Completions completions;
    ASSERT_NE(0u, Request(&completions, 6));
    ASSERT_NE(0u, Request(&completions, 6));
    ASSERT_TRUE(hub_->WaitForFrames(4, 2));
    ConnLogCapture::Install();
    ConnLogCapture::Clear();
    agent_->NotifyNetworkChange(0);
    ASSERT_TRUE(completions.Wait(2));
    for (const auto& context : completions.contexts())
        EXPECT_EQ(static_cast<uint32_t>(kAgentErrorNetworkChanged), context->error);
    EXPECT_EQ(AgentDisconnected, State());
    EXPECT_FALSE(ConnLogCapture::Has("[CNetAgentDispatchManage::StartDispatchRequest]"));
    agent_->NotifyNetworkChange(1);
    EXPECT_TRUE(ConnLogCapture::WaitFor("[CNetAgentDispatchManage::StartDispatchRequest] reason = 1"));
    EXPECT_TRUE(WaitFor([&] {
        const uint32_t state = State();
        return state == AgentDispatching || state == AgentDispatchFailed;
    }));
}

TEST_F(NetAgentTest, AConnectionsCallbackAfterUnInitIsIgnored) {
    StartWith(HubAddresses(false, true));
    Completions completions;
    ASSERT_NE(0u, Request(&completions, 1));
    ASSERT_TRUE(completions.Wait(1));
    auto reports = std::make_shared<std::atomic<int>>(0);
    agent_->SetReportNetAgentConnectEventDelegate(
        [reports](const std::shared_ptr<NetAgentConnectData>&) { ++*reports; });
    agent_->SetReportNetAgentDisconnectEventDelegate(
        [reports](const std::shared_ptr<NetAgentDisconnectData>&) { ++*reports; });
    RunOnAgent([] {});
    agent_->UnInit();
    // What a connection still reporting would call; the agent's task has
    // stopped, so the calls come straight from here.
    auto data = std::make_shared<NetAgentConnectData>();
    auto disconnect = std::make_shared<NetAgentDisconnectData>();
    agent_->OnConnectSuccess(nullptr, data);
    agent_->OnConnectAbort(nullptr, data, disconnect);
    agent_->OnConnectClose(nullptr, disconnect);
    EXPECT_EQ(AgentUnInit, agent_->GetAgentState());
    EXPECT_EQ(0, reports->load());
    EXPECT_EQ(1u, completions.contexts().size());
}

TEST_F(NetAgentTest, ConfigurationRequestsEndWithTheHubsCodeOrTheirTimeOut) {
    hub_->Call(R"({"cmd": "set", "app_config": {"code": 7, "text": "cfg"}})");
    StartWith(HubAddresses(false, true));
    Recorder<std::shared_ptr<NetAgentInitConfigResult>> results;
    EXPECT_EQ(
        0u, agent_->GetInitConfigByAgent(kNetAgentBusinessInit, 3000, "q", 5, results.Callback()));
    ASSERT_TRUE(results.Wait(1));
    EXPECT_EQ(5700007u, results.values()[0]->code);
    EXPECT_EQ("cfg", results.values()[0]->config_text);
    EXPECT_EQ(kNetAgentBusinessInit, results.values()[0]->business_type);
    ASSERT_EQ(1u, hub_->FramesOfType(23).size());

    hub_->Call(R"({"cmd": "set", "app_config": {"silent": true}})");
    const auto start = std::chrono::steady_clock::now();
    agent_->GetInitConfigByAgent(kNetAgentBusinessBypass, 3000, "q", 5, results.Callback());
    ASSERT_TRUE(results.Wait(2, 8000));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3000));
    EXPECT_EQ(static_cast<uint32_t>(kAgentErrorTimeout), results.values()[1]->code);
    // The unanswered request's stream is closed.
    ASSERT_EQ(2u, hub_->FramesOfType(23).size());
    const uint64_t stream = hub_->FramesOfType(23)[1].stream;
    EXPECT_TRUE(WaitForStreamClosed(stream));
    // Only one address refresh went out for the connect.
    EXPECT_EQ(1u, hub_->FramesOfType(26).size());
}

TEST_F(NetAgentTest, AFailedRefreshIsSentAgainOnTheNextConnectUntilOneSucceeds) {
    hub_->Call(R"({"cmd": "set", "dispatch": {"code": 9}})");
    StartWith(HubAddresses(false, true));
    ConnLogCapture::Install();
    ConnLogCapture::Clear();
    std::mutex mutex;
    std::vector<uint32_t> refreshes;
    const DelegatesCleared cleared(this);
    agent_->SetReportDispatchEventDelegate([&](const std::shared_ptr<DispatchInfo>& info) {
        std::lock_guard<std::mutex> lock(mutex);
        if (info->refresh_info)
            refreshes.push_back(info->code);
    });
    auto refresh_codes = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return refreshes;
    };
    // A request makes the agent connect; it is answered, and the connect's
    // refresh (if any) reported, before the hub drops the link.
    Completions completions;
    auto connect = [&](size_t requests, size_t refreshes_seen) {
        ASSERT_NE(0u, Request(&completions, 1));
        ASSERT_TRUE(completions.Wait(requests));
        ASSERT_TRUE(WaitFor([&] { return refresh_codes().size() == refreshes_seen; }));
    };
    auto drop = [&] {
        hub_->Call(R"({"cmd": "drop"})");
        ASSERT_TRUE(WaitFor([&] { return State() == AgentDisconnected; }));
    };
    connect(1, 1);
    EXPECT_EQ(std::vector<uint32_t>{9}, refresh_codes());
    drop();
    // The success names this hub again, so the next connect reaches it.
    hub_->Call(R"({"cmd": "set", "dispatch": {"code": 0, "groups": [{"name": "test", )"
               R"("tcp_addresses": ["127.0.0.1:)" +
               std::to_string(hub_->port()) + R"("]}]}})");
    connect(2, 2);
    EXPECT_EQ((std::vector<uint32_t>{9, 0}), refresh_codes());
    drop();
    // The third connect sends none. A refresh would leave in the job that
    // sent the first request on the link, so before a later request's frame.
    connect(3, 2);
    ASSERT_NE(0u, Request(&completions, 1));
    ASSERT_TRUE(completions.Wait(4));
    EXPECT_EQ(2u, hub_->FramesOfType(26).size());
    EXPECT_EQ((std::vector<uint32_t>{9, 0}), refresh_codes());
    for (const auto& context : completions.contexts())
        EXPECT_EQ(0u, context->error);
    // The log names each reply as a refresh, not as a redirect.
    EXPECT_EQ(2, ConnLogCapture::Count("[NetAgentImpl::OnEventNetAgentAddressUpdate] type = 2(1: "
                                       "AgentRedirect 2:AgentRefreshConnected)"));
    EXPECT_FALSE(ConnLogCapture::Has("[NetAgentImpl::OnEventNetAgentAddressUpdate] type = 1("));
}

TEST_F(NetAgentTest, BadRepliesAreLoggedAndTheirStreamsClosed) {
    // The longest heartbeat time-out, so moving the clock loses no link.
    hub_->Call(R"({"cmd": "set", "config": {"hb_interval": 10, "hb_timeout": 30}, )"
               R"("http": [{"silent": true}, {"type": 16}, {"status": 200, "body": "ok"}]})");
    StartWith(HubAddresses(false, true));
    ConnLogCapture::Install();
    ConnLogCapture::Clear();
    Completions completions;
    ASSERT_NE(0u, Request(&completions, 3));
    ASSERT_TRUE(hub_->WaitForFrames(4, 1));
    // A reply that does not parse ends the try at once.
    hub_->Call(R"({"cmd": "send", "type": 5, "stream": "last:4", "body_hex": "ff"})");
    ASSERT_TRUE(hub_->WaitForFrames(4, 2));
    EXPECT_TRUE(ConnLogCapture::WaitFor("parse data error"));
    // A message of another type is dropped, and its stream does not stay
    // open on the link; the try waits for its time-out.
    EXPECT_TRUE(ConnLogCapture::WaitFor("unexpected type 16"));
    EXPECT_TRUE(WaitForStreamClosed(hub_->FramesOfType(4)[1].stream));
    EXPECT_TRUE(completions.contexts().empty());
    AdvanceNetAgentClockForTest(11000);
    ASSERT_TRUE(completions.Wait(1, 5000));
    auto context = completions.contexts()[0];
    EXPECT_EQ(0u, context->error);
    ASSERT_EQ(3u, context->agent_data->details.size());
    EXPECT_EQ(kAgentErrorParse, context->agent_data->details[0]->code);
    EXPECT_EQ(kAgentErrorTimeout, context->agent_data->details[1]->code);
    EXPECT_EQ(0, context->agent_data->details[2]->code);
    EXPECT_EQ(AgentConnected, State());
}

TEST_F(NetAgentTest, AnEmptyConfigurationReplyClosesItsStream) {
    hub_->Call(R"({"cmd": "set", "app_config": {"silent": true}})");
    StartWith(HubAddresses(false, true));
    // Shared with the callback, which the agent may call after the test.
    auto results = std::make_shared<std::atomic<int>>(0);
    agent_->GetInitConfigByAgent(
        kNetAgentBusinessInit, 60000, "q", 5,
        [results](const std::shared_ptr<NetAgentInitConfigResult>&) { ++*results; });
    ASSERT_TRUE(hub_->WaitForFrames(23, 1));
    hub_->Call(R"({"cmd": "send", "type": 24, "stream": "last:23", "body_hex": ""})");
    EXPECT_TRUE(WaitForStreamClosed(hub_->FramesOfType(23)[0].stream));
    EXPECT_EQ(0, results->load());
}

TEST_F(NetAgentTest, AProxyStreamAcknowledgesBreaksIsReusedAndCarriesRedirects) {
    StartWith(HubAddresses(false, true));
    ConnLogCapture::Install();
    ConnLogCapture::Clear();
    const Recorder<ProxyEvent> events = RecordProxyEvents();
    auto has_event = [&](ProxyServicesConnectEvent event) {
        return !EventsOf(events, event).empty();
    };
    auto owner = std::make_shared<ProxyOwner>();
    const unsigned seq = ConnectPushProxy(owner);
    ASSERT_NE(0u, seq);
    ASSERT_TRUE(WaitFor([&] { return !owner->Get(owner->connects).empty(); }));
    EXPECT_EQ(std::make_pair(1, 0), owner->Get(owner->connects)[0]);
    NetAgentProxyDataExtra extra;
    extra.service_name = "kpush";
    extra.need_ack = true;
    EXPECT_EQ(0, agent_->SendProxyData(seq, "payload", extra));
    ASSERT_TRUE(hub_->WaitForFrames(17, 1));
    EXPECT_NE(std::string::npos, hub_->FramesOfType(17)[0].fields.find("\"service\":\"SERVICE_PUSH\""));
    ASSERT_TRUE(WaitFor([&] { return owner->Get(owner->acks).size() == 1; }));
    EXPECT_EQ(TxIdOf(hub_->FramesOfType(17)[0]), owner->Get(owner->acks)[0]);
    const uint64_t broken_stream = hub_->FramesOfType(17)[0].stream;
    auto send = [&](int type, const std::string& body) { HubSend(type, broken_stream, body); };
    auto ack = [&](uint64_t tx_id) { HubAck(broken_stream, tx_id); };

    // The same acknowledgement again, or one for a send that asked for none,
    // tells the owner nothing; bodies that do not parse are dropped. Each
    // step's last message shows the ones before it were handled.
    ASSERT_NO_FATAL_FAILURE(SendPushPayload(seq));
    ack(TxIdOf(hub_->FramesOfType(17)[0]));
    ack(TxIdOf(hub_->FramesOfType(17)[1]));
    send(21, R"("body_hex": "ff")");
    send(21, R"("fields": {"data": "ZG93bg=="})");
    ASSERT_TRUE(WaitFor([&] { return !owner->Get(owner->received).empty(); }));
    EXPECT_EQ(std::vector<std::string>{"down"}, owner->Get(owner->received));
    EXPECT_EQ(1u, owner->Get(owner->acks).size());
    send(25, R"("body_hex": "ff")");
    send(25, R"("fields": {"config_text": "cfg"})");
    ASSERT_TRUE(WaitFor([&] { return !owner->Get(owner->configs).empty(); }));
    EXPECT_EQ(std::vector<std::string>{"cfg"}, owner->Get(owner->configs));

    // A send still waiting for its acknowledgement when the stream breaks
    // is forgotten: its late acknowledgement never reaches the stream's next
    // owner.
    hub_->Call(R"({"cmd": "set", "ack": false})");
    EXPECT_EQ(0, agent_->SendProxyData(seq, "unanswered", extra));
    ASSERT_TRUE(hub_->WaitForFrames(17, 3));
    const uint64_t unanswered = TxIdOf(hub_->FramesOfType(17)[2]);
    send(20, R"("body_hex": "")");
    ASSERT_TRUE(WaitFor([&] { return owner->Get(owner->closes).size() == 1; }));
    EXPECT_EQ(kAgentErrorProxyBroken, owner->Get(owner->closes)[0]);
    // Re-established by the hub, the stream serves the next connect.
    send(19, R"("fields": {"elapse_ms": 5, "source": 1})");
    ASSERT_TRUE(WaitFor([&] { return has_event(kProxyEventEstablished); }));
    EXPECT_TRUE(has_event(kProxyEventAcked));
    EXPECT_TRUE(has_event(kProxyEventBroken));
    auto second = std::make_shared<ProxyOwner>();
    const unsigned reused = ConnectPushProxy(second);
    ASSERT_TRUE(WaitFor([&] { return !second->Get(second->connects).empty(); }));
    ack(unanswered);
    hub_->Call(R"({"cmd": "set", "ack": true})");
    EXPECT_EQ(0, agent_->SendProxyData(reused, "again", extra));
    ASSERT_TRUE(hub_->WaitForFrames(17, 4));
    EXPECT_EQ(broken_stream, hub_->FramesOfType(17)[3].stream);
    ASSERT_TRUE(WaitFor([&] { return !second->Get(second->acks).empty(); }));
    EXPECT_EQ(std::vector<uint64_t>{TxIdOf(hub_->FramesOfType(17)[3])}, second->Get(second->acks));
    EXPECT_EQ(1u, owner->Get(owner->acks).size());

    // A request in flight when the redirect comes is sent again on the new link.
    hub_->Call(R"({"cmd": "set", "http": [{"silent": true}, {"status": 200, "body": "ok"}]})");
    Completions completions;
    ASSERT_NE(0u, Request(&completions, 6));
    ASSERT_TRUE(hub_->WaitForFrames(4, 1));

    // The redirect names a group of its own: the agent reconnects to it.
    hub_->Call(std::string(R"({"cmd": "send", "type": 22, "stream": "last:17", "fields": {"groups": [)"
                           R"({"name": "moved", "tcp_addresses": ["127.0.0.1:)") +
               std::to_string(hub_->port()) + R"("]}]}})");
    ASSERT_TRUE(WaitFor([&] {
        bool moved = false;
        RunOnAgent([&] {
            moved = agent_->address_manager() && !agent_->address_manager()->groups().empty() &&
                    agent_->address_manager()->groups()[0].name == "moved";
        });
        return moved;
    }));
    ASSERT_TRUE(WaitFor([&] { return State() == AgentConnected; }));
    ASSERT_TRUE(completions.Wait(1));
    auto context = completions.contexts()[0];
    EXPECT_EQ(0u, context->error);
    ASSERT_EQ(2u, context->agent_data->details.size());
    EXPECT_EQ(kAgentErrorRedirected, context->agent_data->details[0]->code);
    EXPECT_EQ(0, context->agent_data->details[1]->code);
    EXPECT_EQ(2u, hub_->FramesOfType(4).size());
    // A redirect without texts keeps the current ones: the new link still
    // encrypts as the hub expects.
    EXPECT_EQ(3, hub_->FramesOfType(4)[1].flag);
    EXPECT_EQ(1, hub_->FramesOfType(4)[1].random_ok);
    // The proxy that carried it ends with the redirect's code, and the log
    // names the address update a redirect.
    EXPECT_EQ(std::vector<int32_t>{kAgentErrorRedirected}, second->Get(second->closes));
    const auto closed = EventsOf(events, kProxyEventStreamClosed);
    ASSERT_EQ(1u, closed.size());
    EXPECT_EQ(kAgentErrorRedirected, closed[0].info.error_code);
    EXPECT_EQ(1, ConnLogCapture::Count("[NetAgentImpl::OnEventNetAgentAddressUpdate] type = 1(1: "
                                       "AgentRedirect 2:AgentRefreshConnected)"));
}

TEST_F(NetAgentTest, ARedirectsTextsReplaceTheCurrentOnesForTheNewLink) {
    StartWith(HubAddresses(false, true));
    auto owner = std::make_shared<ProxyOwner>();
    ASSERT_NO_FATAL_FAILURE(OpenPushProxy(owner));

    // The hub's new streams take the redirect's texts.
    const std::string random = "Zr8QwNf2LpXc6VbTm1KsHd4Ye7JgAa3U";
    const std::string secret = "0123456789abcdef";
    hub_->Call(R"({"cmd": "set", "crypto": {"secret": ")" + secret + R"(", "random": ")" + random +
               "\"}}");
    hub_->Call(std::string(R"({"cmd": "send", "type": 22, "stream": "last:17", "fields": {)") +
               R"("rand": ")" + random + R"(", "secret": ")" + secret +
               R"(", "groups": [{"name": "moved", "tcp_addresses": ["127.0.0.1:)" +
               std::to_string(hub_->port()) + R"("]}]}})");
    ASSERT_TRUE(WaitFor([&] {
        bool moved = false;
        RunOnAgent([&] {
            moved = agent_->address_manager() && !agent_->address_manager()->groups().empty() &&
                    agent_->address_manager()->groups()[0].name == "moved";
        });
        return moved;
    }));
    ASSERT_TRUE(WaitFor([&] { return State() == AgentConnected; }));
    const size_t before = hub_->FramesOfType(4).size();
    Completions completions;
    ASSERT_NE(0u, Request(&completions, 1));
    ASSERT_TRUE(completions.Wait(1));
    EXPECT_EQ(0u, completions.contexts()[0]->error);
    ASSERT_EQ(before + 1, hub_->FramesOfType(4).size());
    EXPECT_EQ(1, hub_->FramesOfType(4).back().random_ok);
}

TEST_F(NetAgentTest, ABrokenProxyStreamKeptForReuseIsClosedOnceItsTimeOutPassed) {
    // The longest heartbeat time-out, so moving the clock loses no link.
    hub_->Call(R"({"cmd": "set", "config": {"stream_reuse_timeout": 15, "hb_interval": 10, )"
               R"("hb_timeout": 30}})");
    StartWith(HubAddresses(false, true));
    const Recorder<ProxyEvent> events = RecordProxyEvents();
    auto closed = [&] { return EventsOf(events, kProxyEventStreamClosed); };
    auto owner = std::make_shared<ProxyOwner>();
    uint64_t stream = 0;
    ASSERT_NO_FATAL_FAILURE(OpenPushProxy(owner, nullptr, &stream));
    hub_->Call(R"({"cmd": "send", "type": 20, "stream": "last:17", "body_hex": ""})");
    ASSERT_TRUE(WaitFor([&] { return owner->Get(owner->closes).size() == 1; }));

    Tick(14000);
    EXPECT_TRUE(closed().empty());
    Tick(2000);
    ASSERT_EQ(1u, closed().size());
    EXPECT_EQ(kAgentErrorTimeout, closed()[0].info.error_code);
    EXPECT_EQ(15000, closed()[0].info.reuse_timeout_ms);
    EXPECT_TRUE(WaitForStreamClosed(stream));
}

TEST_F(NetAgentTest, AListedStreamIsHandedOutOnlyWhileTheHubServesItAndLeavesTheListWhenClosed) {
    // The longest heartbeat time-out, so moving the clock loses no link.
    hub_->Call(R"({"cmd": "set", "config": {"hb_interval": 10, "hb_timeout": 30}})");
    StartWith(HubAddresses(false, true));
    ConnLogCapture::Install();
    ConnLogCapture::Clear();
    const Recorder<ProxyEvent> events = RecordProxyEvents();
    auto broken = [&] { return EventsOf(events, kProxyEventBroken).size(); };
    std::shared_ptr<ProxyOwner> owners[3];
    uint64_t streams[3] = {};
    for (int i = 0; i < 3; ++i)
        owners[i] = std::make_shared<ProxyOwner>();
    ASSERT_NO_FATAL_FAILURE(OpenPushProxy(owners[0], nullptr, &streams[0]));
    const std::string state_of_first =
        "[CNetAgentProxyRequestMgr::SetLongLinkStreamStateCanUse] longlinkStreamID = " +
        std::to_string(streams[0]) + " state = ";
    // Broken, re-established, broken again: the hub no longer serves it.
    HubSend(20, streams[0]);
    ASSERT_TRUE(WaitFor([&] { return broken() == 1; }));
    HubSend(19, streams[0]);
    ASSERT_TRUE(WaitFor([&] { return !EventsOf(events, kProxyEventEstablished).empty(); }));
    HubSend(20, streams[0]);
    ASSERT_TRUE(WaitFor([&] { return broken() == 2; }));
    EXPECT_EQ(1, ConnLogCapture::Count(state_of_first + "2"));
    EXPECT_EQ(1, ConnLogCapture::Count(state_of_first + "1"));
    // So the next connect gets a stream of its own, and the listed one goes;
    // as it does after a break the hub never repaired.
    ASSERT_NO_FATAL_FAILURE(OpenPushProxy(owners[1], nullptr, &streams[1]));
    EXPECT_NE(streams[0], streams[1]);
    EXPECT_TRUE(WaitForStreamClosed(streams[0]));
    HubSend(20, streams[1]);
    ASSERT_TRUE(WaitFor([&] { return broken() == 3; }));
    ASSERT_NO_FATAL_FAILURE(OpenPushProxy(owners[2], nullptr, &streams[2]));
    EXPECT_NE(streams[1], streams[2]);
    EXPECT_TRUE(WaitForStreamClosed(streams[1]));

    // A listed stream whose link goes reports its close once and leaves the
    // list: its reuse time-out later closes nothing more.
    HubSend(20, streams[2]);
    ASSERT_TRUE(WaitFor([&] { return broken() == 4; }));
    hub_->Call(R"({"cmd": "drop"})");
    ASSERT_TRUE(WaitFor([&] { return !EventsOf(events, kProxyEventStreamClosed).empty(); }));
    const std::string removed = "[CNetAgentProxyRequestMgr::RemoveStreamReuseLongLinkList] ";
    EXPECT_TRUE(ConnLogCapture::Has(removed + "longlinkStreamID = " + std::to_string(streams[2])));
    Tick(16000);
    const auto closed = EventsOf(events, kProxyEventStreamClosed);
    ASSERT_EQ(1u, closed.size());
    EXPECT_EQ(streams[2], closed[0].stream);
    EXPECT_EQ(0, closed[0].info.error_code);
    // Each owner heard of its break once; stopping the agent tells none again.
    agent_->UnInit();
    for (const auto& owner : owners)
        EXPECT_EQ(std::vector<int32_t>{kAgentErrorProxyBroken}, owner->Get(owner->closes));
}

TEST_F(NetAgentTest, AProxyStreamClosedUnderItsOwnerTellsItWhy) {
    struct Case {
        bool quic;
        const char* close;
        int32_t owner_code;
        int32_t event_code;
    } cases[] = {
        {false, R"({"cmd": "drop"})", kAgentErrorProxyStreamClosed, 0},
        {true, R"({"cmd": "front", "op": "reset"})", kAgentErrorQuicBase + 7, 7},
        // The peer's error is any number: the code holds at int32's end.
        {true, R"({"cmd": "front", "op": "reset", "code": 2147483000})", INT32_MAX, 2147483000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.close);
        agent_->UnInit();
        agent_ = std::make_shared<NetAgentImpl>();
        hub_->Call(R"({"cmd": "clear"})");
        // No heartbeat meanwhile: the proxy's stream is the last the front
        // saw data on, which is the one it resets.
        hub_->Call(R"({"cmd": "set", "config": {"hb_interval": 10, "hb_timeout": 30}})");
        StartWith(HubAddresses(c.quic, !c.quic));
        const Recorder<ProxyEvent> events = RecordProxyEvents();
        auto owner = std::make_shared<ProxyOwner>();
        const unsigned seq = ConnectPushProxy(owner);
        ASSERT_TRUE(WaitFor([&] { return !owner->Get(owner->connects).empty(); }));
        ASSERT_TRUE(hub_->WaitForFrames(26, 1));
        ASSERT_NO_FATAL_FAILURE(SendPushPayload(seq));
        hub_->Call(c.close);
        ASSERT_TRUE(WaitFor([&] { return !owner->Get(owner->closes).empty(); }));
        EXPECT_EQ(std::vector<int32_t>{c.owner_code}, owner->Get(owner->closes));
        const auto closed = EventsOf(events, kProxyEventStreamClosed);
        ASSERT_EQ(1u, closed.size());
        EXPECT_EQ(c.event_code, closed[0].info.error_code);
        // Told once: stopping the agent tells the owner nothing more.
        agent_->UnInit();
        EXPECT_EQ(std::vector<int32_t>{c.owner_code}, owner->Get(owner->closes));
    }
}

TEST_F(NetAgentTest, ANetworkLossEndsOpenAndListedProxyStreamsWithItsCode) {
    StartWith(HubAddresses(false, true));
    const Recorder<ProxyEvent> events = RecordProxyEvents();
    auto listed = std::make_shared<ProxyOwner>();
    auto open = std::make_shared<ProxyOwner>();
    uint64_t listed_stream = 0;
    uint64_t open_stream = 0;
    ASSERT_NO_FATAL_FAILURE(OpenPushProxy(listed, nullptr, &listed_stream));
    ASSERT_NO_FATAL_FAILURE(OpenPushProxy(open, nullptr, &open_stream));
    HubSend(20, listed_stream);
    ASSERT_TRUE(WaitFor([&] { return !listed->Get(listed->closes).empty(); }));
    agent_->NotifyNetworkChange(0);
    ASSERT_TRUE(WaitFor([&] { return !open->Get(open->closes).empty(); }));
    EXPECT_EQ(std::vector<int32_t>{kAgentErrorNetworkChanged}, open->Get(open->closes));
    EXPECT_EQ(std::vector<int32_t>{kAgentErrorProxyBroken}, listed->Get(listed->closes));
    // Both streams report their close with the loss's code, each once: the
    // link going down afterwards adds nothing.
    EXPECT_EQ(AgentDisconnected, State());
    std::set<unsigned> closed;
    for (const ProxyEvent& event : EventsOf(events, kProxyEventStreamClosed)) {
        EXPECT_EQ(kAgentErrorNetworkChanged, event.info.error_code);
        EXPECT_TRUE(closed.insert(event.stream).second) << event.stream;
    }
    EXPECT_EQ((std::set<unsigned>{static_cast<unsigned>(listed_stream),
                                  static_cast<unsigned>(open_stream)}),
              closed);
}

TEST_F(NetAgentTest, ADisconnectedProxyClosesOnlyItsOwnStreamAndTellsNoOne) {
    hub_->Call(R"({"cmd": "set", "ack": false})");
    StartWith(HubAddresses(false, true));
    const Recorder<ProxyEvent> events = RecordProxyEvents();
    auto first = std::make_shared<ProxyOwner>();
    auto second = std::make_shared<ProxyOwner>();
    unsigned first_seq = 0;
    unsigned second_seq = 0;
    uint64_t first_stream = 0;
    uint64_t second_stream = 0;
    ASSERT_NO_FATAL_FAILURE(OpenPushProxy(first, &first_seq, &first_stream));
    ASSERT_NO_FATAL_FAILURE(OpenPushProxy(second, &second_seq, &second_stream));
    ASSERT_NE(first_stream, second_stream);
    NetAgentProxyDataExtra extra;
    extra.service_name = "kpush";
    extra.need_ack = true;
    EXPECT_EQ(0, agent_->SendProxyData(second_seq, "asks", extra));
    ASSERT_TRUE(hub_->WaitForFrames(17, 3));
    const uint64_t asked = TxIdOf(hub_->FramesOfType(17)[2]);
    agent_->DisconnectProxy(first_seq);
    EXPECT_TRUE(WaitForStreamClosed(first_stream));
    // A send on the disconnected proxy goes nowhere; the other still sends
    // on its own stream, which the hub sees next, and still gets the
    // acknowledgement it waits for.
    EXPECT_EQ(0, agent_->SendProxyData(first_seq, "gone", extra));
    ASSERT_NO_FATAL_FAILURE(SendPushPayload(second_seq));
    const auto sent = hub_->FramesOfType(17);
    ASSERT_EQ(4u, sent.size());
    EXPECT_EQ(second_stream, sent[3].stream);
    HubAck(second_stream, asked);
    ASSERT_TRUE(WaitFor([&] { return !second->Get(second->acks).empty(); }));
    EXPECT_EQ(std::vector<uint64_t>{asked}, second->Get(second->acks));
    for (const auto& frame : hub_->FramesOfType(2))
        EXPECT_NE(second_stream, frame.stream);
    EXPECT_TRUE(first->Get(first->closes).empty());
    EXPECT_TRUE(second->Get(second->closes).empty());
    EXPECT_TRUE(EventsOf(events, kProxyEventStreamClosed).empty());
}

TEST_F(NetAgentTest, APendingProxyConnectEndsWithWhatEndedIt) {
    struct Case {
        const char* name;
        std::function<void(unsigned seq)> end;
        int32_t code;     // to the owner; 0: the owner hears nothing
        bool agent_runs;  // afterwards
    } cases[] = {
        // With the tick before it, past the 5 s the connect was given.
        {"time-out", [this](unsigned) { Tick(2000); }, kAgentErrorProxyConnectTimeout, true},
        {"network loss", [this](unsigned) { agent_->NotifyNetworkChange(0); },
         kAgentErrorNetworkChanged, true},
        {"stop", [this](unsigned) { agent_->UnInit(); }, kAgentErrorStopped, false},
        {"disconnect", [this](unsigned seq) { agent_->DisconnectProxy(seq); }, 0, true},
    };
    KivoNetAgentAddressInfo down;
    down.groups.resize(1);
    down.groups[0].name = "down";
    down.groups[0].tcp_addresses = {"127.0.0.1:" + std::to_string(ClosedPort())};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        agent_->UnInit();
        agent_ = std::make_shared<NetAgentImpl>();
        StartWith(down);
        const Recorder<std::shared_ptr<NetAgentCollectedData>> reports;
        agent_->SetReportNetAgentProxyEventDelegate(reports.Callback());
        auto owner = std::make_shared<ProxyOwner>();
        const unsigned seq = ConnectPushProxy(owner);
        ASSERT_TRUE(WaitFor([&] { return State() == AgentConnecting; }));
        // Before its time-out a tick ends nothing.
        Tick(4000);
        EXPECT_TRUE(owner->Get(owner->connects).empty());
        c.end(seq);
        if (c.agent_runs) {
            // Nothing pending keeps the agent connecting: it stops in the job
            // that ended the connect, and a later time-out finds nothing.
            EXPECT_EQ(AgentDisconnected, State());
            Tick(6000);
        }
        if (c.code == 0) {
            EXPECT_TRUE(owner->Get(owner->connects).empty());
            EXPECT_TRUE(reports.values().empty());
            continue;
        }
        EXPECT_EQ((std::vector<std::pair<int, int32_t>>{{0, c.code}}), owner->Get(owner->connects));
        // The report says the connect tries ran out of time, whatever ended them.
        ASSERT_EQ(1u, reports.values().size());
        const auto& details = reports.values()[0]->details;
        ASSERT_FALSE(details.empty());
        EXPECT_EQ(kAgentErrorProxyConnectTimeout, details.back()->code);
        EXPECT_NE(0u, details.back()->end_time_ms);
    }
}

TEST_F(NetAgentTest, AProxyConnectWithoutRoomForAStreamTriesAgainUntilItsTimeOut) {
    // The link's heartbeat and configuration streams take the front's two.
    hub_->Call(R"({"cmd": "front", "op": "limit", "streams": 2})");
    hub_->Call(R"({"cmd": "set", "config": {"hb_interval": 10, "hb_timeout": 30}})");
    StartWith(HubAddresses(true, false));
    ConnLogCapture::Install();
    ConnLogCapture::Clear();
    const Recorder<std::shared_ptr<NetAgentCollectedData>> reports;
    agent_->SetReportNetAgentProxyEventDelegate(reports.Callback());
    auto owner = std::make_shared<ProxyOwner>();
    ConnectPushProxy(owner);
    const std::string refused =
        "[CNetAgentProxyRequestMgr::DoStartProxyConnect] cannot create stream";
    ASSERT_TRUE(WaitFor([&] { return ConnLogCapture::Count(refused) >= 2; }));
    Tick(6000);
    EXPECT_EQ((std::vector<std::pair<int, int32_t>>{{0, kAgentErrorProxyConnectTimeout}}),
              owner->Get(owner->connects));
    // One connect try per attempt, the last ended by the time-out.
    ASSERT_EQ(1u, reports.values().size());
    const auto& details = reports.values()[0]->details;
    EXPECT_GE(details.size(), 2u);
    EXPECT_EQ(kAgentErrorProxyConnectTimeout, details.back()->code);
}

TEST_F(NetAgentTest, RequestsAskedWhileADispatchRunsWaitForItAndADispatchAloneConnectsNothing) {
    DispatchSource source;
    ASSERT_TRUE(source.fake().running());
    source.Answer(hub_->port(), false);
    agent_->Init();
    agent_->SetDispatchResult(nullptr);
    // Nothing waits for a link, so the addresses are only kept.
    ASSERT_TRUE(WaitFor([&] { return State() == AgentDispatchSucceed; }));
    EXPECT_EQ(0, hub_->OpenConnections());

    // Each kind of request, alone, makes the agent connect once the
    // dispatch it waited for answers. Asking returns "answered".
    using Answered = std::function<bool()>;
    struct Case {
        const char* kind;
        std::function<Answered()> ask;
    } cases[] = {
        {"proxy",
         [&]() -> Answered {
             auto owner = std::make_shared<ProxyOwner>();
             EXPECT_NE(0u, ConnectPushProxy(owner));
             return [owner] {
                 return owner->Get(owner->connects) == std::vector<std::pair<int, int32_t>>{{1, 0}};
             };
         }},
        {"http",
         [&]() -> Answered {
             auto completions = std::make_shared<Completions>();
             EXPECT_NE(0u, Request(completions.get(), 1));
             return [completions] {
                 const auto contexts = completions->contexts();
                 return contexts.size() == 1 && contexts[0]->error == 0;
             };
         }},
        {"configuration",
         [&]() -> Answered {
             const Recorder<std::shared_ptr<NetAgentInitConfigResult>> configs;
             agent_->GetInitConfigByAgent(kNetAgentBusinessInit, 60000, "q", 5, configs.Callback());
             return [configs] {
                 const auto values = configs.values();
                 return values.size() == 1 && values[0]->code == 0;
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        agent_->UnInit();
        agent_ = std::make_shared<NetAgentImpl>();
        source.Answer(hub_->port(), true);
        agent_->Init();
        agent_->SetDispatchResult(nullptr);
        ASSERT_TRUE(WaitFor([&] { return State() == AgentDispatching; }));
        const Answered answered = c.ask();
        RunOnAgent([] {});
        EXPECT_FALSE(answered());
        source.fake().Call(R"({"cmd": "release"})");
        ASSERT_TRUE(WaitFor(answered, 30000));
        EXPECT_EQ(AgentConnected, State());
    }
}

TEST_F(NetAgentTest, CloseActionsMoveToTheNextAddressOrTheNextGroup) {
    struct Case {
        int hub_action;
        uint32_t code;
        const char* next;
    } cases[] = {
        {3, kAgentErrorCloseActionBase + 3, "127.0.0.2"},
        {5, kAgentErrorCloseActionBase + 4, "127.0.0.3"},
        {4, kAgentErrorCloseActionBase + 5, "127.0.0.1"},
    };
    const std::string port = ":" + std::to_string(hub_->port());
    KivoNetAgentAddressInfo info;
    info.groups.resize(2);
    info.groups[0].name = "one";
    info.groups[0].tcp_addresses = {"127.0.0.1" + port, "127.0.0.2" + port};
    info.groups[1].name = "two";
    info.groups[1].tcp_addresses = {"127.0.0.3" + port};
    hub_->Call(R"({"cmd": "set", "http": {"silent": true}})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hub_action);
        agent_->UnInit();
        agent_ = std::make_shared<NetAgentImpl>();
        std::mutex mutex;
        std::vector<uint32_t> codes;
        StartWith(info);
        const DelegatesCleared cleared(this);
        agent_->SetReportNetAgentDisconnectEventDelegate(
            [&](const std::shared_ptr<NetAgentDisconnectData>& data) {
                std::lock_guard<std::mutex> lock(mutex);
                codes.push_back(data->code);
            });
        // The action comes on the stream of a request left unanswered.
        hub_->Call(R"({"cmd": "clear"})");
        Completions completions;
        ASSERT_NE(0u, Request(&completions, 1));
        ASSERT_TRUE(hub_->WaitForFrames(4, 1));
        hub_->Call(R"({"cmd": "send", "type": 3, "stream": "last:4", "fields": {"action": )" +
                   std::to_string(c.hub_action) + "}}");
        ASSERT_TRUE(WaitFor([&] { return State() == AgentDisconnected; }));
        ASSERT_TRUE(completions.Wait(1));
        {
            std::lock_guard<std::mutex> lock(mutex);
            ASSERT_EQ(1u, codes.size());
            EXPECT_EQ(c.code, codes[0]);
        }
        RunOnAgent([&] {
            EXPECT_EQ(c.next, agent_->address_manager()->GetConnectAddress(kLinkKindMultiTCP).host);
        });
    }
}

TEST_F(NetAgentTest, ASilencedFrontLosesTheQuicLinkAndTheNextConnectStartsBothLinks) {
    hub_->Call(R"({"cmd": "set", "config": {"hb_interval": 1, "hb_timeout": 3}})");
    StartWith(HubAddresses());
    std::mutex mutex;
    std::vector<uint32_t> codes;
    std::vector<std::shared_ptr<NetAgentConnectData>> connects;
    const DelegatesCleared cleared(this);
    agent_->SetReportNetAgentDisconnectEventDelegate(
        [&](const std::shared_ptr<NetAgentDisconnectData>& data) {
            std::lock_guard<std::mutex> lock(mutex);
            codes.push_back(data->code);
        });
    agent_->SetReportNetAgentConnectEventDelegate([&](const std::shared_ptr<NetAgentConnectData>& data) {
        std::lock_guard<std::mutex> lock(mutex);
        connects.push_back(data);
    });
    Completions first;
    ASSERT_NE(0u, Request(&first, 1));
    ASSERT_TRUE(first.Wait(1));
    ASSERT_EQ("quic", hub_->FramesOfType(4).at(0).transport);

    hub_->Call(R"({"cmd": "front", "op": "silence", "on": true})");
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return !codes.empty();
    }, 10000));
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(static_cast<uint32_t>(kAgentErrorQuicBase + kQuicLinkHeartbeatTimeout), codes[0]);
    }
    RunOnAgent([&] { EXPECT_EQ(kLinkModeBoth, agent_->address_manager()->GetLinkMode()); });
    // Both links start together; multi-TCP wins without waiting for QUIC to fail.
    Completions second;
    ASSERT_NE(0u, Request(&second, 1));
    // Well before QUIC's 10 s handshake time-out would end the first attempt.
    ASSERT_TRUE(second.Wait(1, 6000));
    EXPECT_EQ(0u, second.contexts()[0]->error);
    EXPECT_EQ("tcp", hub_->FramesOfType(4).back().transport);
    {
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_EQ(2u, connects.size());
        // In the order they ended.
        const auto& attempts = connects[1]->attempts;
        ASSERT_EQ(2u, attempts.size());
        EXPECT_EQ(kLinkKindMultiTCP, attempts[0]->link_kind);
        EXPECT_EQ(0, attempts[0]->code);
        EXPECT_EQ(kLinkKindQuic, attempts[1]->link_kind);
        EXPECT_EQ(kAgentErrorEndedByAgent, attempts[1]->code);
    }
}

TEST_F(NetAgentTest, WithoutDispatchAnswersTheBackupHostsAreUsedAfterTwoRetries) {
    DispatchSource source;
    ASSERT_TRUE(source.fake().running());
    source.fake().Call(R"({"cmd": "set", "type": 14, "silent": true})");
    NetAgentSettings settings = GetNetAgentSettings();
    settings.backup_quic_port = quic_port_;
    settings.backup_tcp_port = hub_->port();
    SetNetAgentSettings(settings);

    std::mutex mutex;
    std::vector<std::shared_ptr<DispatchInfo>> reports;
    agent_->Init();
    const DelegatesCleared cleared(this);
    agent_->SetReportDispatchEventDelegate([&](const std::shared_ptr<DispatchInfo>& info) {
        std::lock_guard<std::mutex> lock(mutex);
        reports.push_back(info);
    });
    agent_->SetNetAgentBackupInfo({"127.0.0.1"});
    const auto start = std::chrono::steady_clock::now();
    agent_->SetDispatchResult(nullptr);
    // Only a request that waits for a link makes the agent connect. Its try
    // is kept from timing out (the clock goes back a minute), so only the
    // connect that the choice of the backup hosts starts can serve it.
    Completions completions;
    ASSERT_NE(0u, Request(&completions, 6));
    RunOnAgent([] {});
    AdvanceNetAgentClockForTest(-60000);
    ASSERT_TRUE(completions.Wait(1, 30000));
    EXPECT_EQ(0u, completions.contexts()[0]->error);
    EXPECT_EQ(1u, completions.contexts()[0]->agent_data->details.size());
    EXPECT_EQ(AgentConnected, State());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2 * 3000 + 2000));
    {
        // Three failed dispatches; the connect's address refresh reports too.
        std::lock_guard<std::mutex> lock(mutex);
        size_t dispatches = 0;
        for (const auto& report : reports) {
            if (report->refresh_info)
                continue;
            ++dispatches;
            EXPECT_NE(0u, report->code);
        }
        EXPECT_EQ(3u, dispatches);
    }
    RunOnAgent([&] {
        ASSERT_TRUE(agent_->address_manager());
        ASSERT_EQ(1u, agent_->address_manager()->groups().size());
        EXPECT_EQ("hard_code_group", agent_->address_manager()->groups()[0].name);
    });
}

TEST_F(NetAgentTest, ADispatchAnswerForAnAppThatChangedMeanwhileIsDropped) {
    struct Case {
        const char* change;
        std::function<void(KivoAppInfo*)> apply;
        bool kept;
    } cases[] = {
        {"mode", [](KivoAppInfo* app) { app->mode = 0; }, false},
        {"device", [](KivoAppInfo* app) { app->device_id = "other"; }, false},
        {"user", [](KivoAppInfo* app) { app->user_id = "other"; }, true},
    };
    DispatchSource source;
    ASSERT_TRUE(source.fake().running());
    auto answer = [&](bool hold) { source.Answer(hub_->port(), hold); };
    auto named = [&] {
        bool found = false;
        RunOnAgent([&] {
            found = agent_->address_manager() && !agent_->address_manager()->groups().empty() &&
                    agent_->address_manager()->groups()[0].name == "ns";
        });
        return found;
    };
    ConnLogCapture::Install();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        agent_->UnInit();
        agent_ = std::make_shared<NetAgentImpl>();
        ConnLogCapture::Clear();
        answer(true);
        agent_->Init();
        KivoAppInfo app;
        app.app_id = 77;
        agent_->SetAppInfo(app);
        agent_->SetDispatchResult(nullptr);
        ASSERT_TRUE(WaitFor([&] { return State() == AgentDispatching; }));
        c.apply(&app);
        agent_->SetAppInfo(app);
        source.fake().Call(R"({"cmd": "release"})");
        if (c.kept) {
            ASSERT_TRUE(WaitFor([&] { return State() == AgentDispatchSucceed; }));
            EXPECT_TRUE(named());
            continue;
        }
        ASSERT_TRUE(ConnLogCapture::WaitFor("[NetAgentImpl::CheckDispatchState] appInfo is changed",
                                            30000));
        EXPECT_FALSE(named());
        // The dropped answer leaves no dispatch behind: the next one runs.
        answer(false);
        agent_->NotifyNetworkChange(1);
        ASSERT_TRUE(WaitFor([&] { return State() == AgentDispatchSucceed; }));
        EXPECT_TRUE(named());
    }
}

TEST_F(NetAgentTest, WhenEveryAddressFailedTheAgentAsksForNewOnesAndUsesThem) {
    DispatchSource source;
    ASSERT_TRUE(source.fake().running());
    source.Answer(hub_->port(), false);
    KivoNetAgentAddressInfo down;
    down.groups.resize(1);
    down.groups[0].name = "down";
    down.groups[0].tcp_addresses = {"127.0.0.1:" + std::to_string(ClosedPort())};
    StartWith(down);
    Completions completions;
    ASSERT_NE(0u, Request(&completions, 6));
    ASSERT_TRUE(completions.Wait(1, 30000));
    EXPECT_EQ(0u, completions.contexts()[0]->error);
    EXPECT_EQ(1u, hub_->FramesOfType(4).size());
    RunOnAgent([&] { EXPECT_EQ("ns", agent_->address_manager()->groups().at(0).name); });
}

TEST_F(NetAgentTest, TheAddressesThatComeWithAFailedDispatchAreNotUsed) {
    DispatchSource source;
    ASSERT_TRUE(source.fake().running());
    source.fake().Call(R"({"cmd": "set", "type": 14, "code": 5, "message": "none", "data": )"
                       R"({"groups": [{"group_name": "ns", "mtcp_addrs": ["127.0.0.1:1"]}]}})");
    agent_->Init();
    const Recorder<std::shared_ptr<DispatchInfo>> reports;
    agent_->SetReportDispatchEventDelegate(reports.Callback());
    agent_->SetDispatchResult(nullptr);
    ASSERT_TRUE(reports.Wait(1));
    EXPECT_EQ(6200005u, reports.values()[0]->code);
    // The name service's copy came with the failure, and stays unused.
    EXPECT_TRUE(reports.values()[0]->address_info);
    RunOnAgent([&] {
        EXPECT_TRUE(!agent_->address_manager() || agent_->address_manager()->groups().empty());
    });
}

TEST_F(NetAgentTest, UnInitEndsEveryOpenRequestWithTheStopCodeAndClosesTheLink) {
    hub_->Call(R"({"cmd": "set", "http": {"silent": true}, "app_config": {"silent": true}})");
    StartWith(HubAddresses(false, true));
    Completions completions;
    ASSERT_NE(0u, Request(&completions, 1));
    const Recorder<std::shared_ptr<NetAgentInitConfigResult>> configs;
    agent_->GetInitConfigByAgent(kNetAgentBusinessInit, 60000, "q", 5, configs.Callback());
    auto owner = std::make_shared<ProxyOwner>();
    ASSERT_NO_FATAL_FAILURE(OpenPushProxy(owner));
    ASSERT_TRUE(hub_->WaitForFrames(4, 1));
    ASSERT_TRUE(hub_->WaitForFrames(23, 1));
    agent_->UnInit();
    ASSERT_EQ(1u, completions.contexts().size());
    EXPECT_EQ(static_cast<uint32_t>(kAgentErrorStopped), completions.contexts()[0]->error);
    ASSERT_EQ(1u, configs.values().size());
    EXPECT_EQ(static_cast<uint32_t>(kAgentErrorStopped), configs.values()[0]->code);
    EXPECT_EQ(std::vector<int32_t>{kAgentErrorStopped}, owner->Get(owner->closes));
    EXPECT_FALSE(agent_->GetAgentTask()->IsStarted());
    EXPECT_TRUE(WaitFor([&] { return hub_->OpenConnections() == 0; }));
}

TEST_F(NetAgentTest, TheSystemsNetworkChangesReachTheAgentOnceWhileItRuns) {
    hub_->Call(R"({"cmd": "set", "http": {"silent": true}})");
    StartWith(HubAddresses(false, true));
    ConnLogCapture::Install();
    ConnLogCapture::Clear();
    Completions completions;
    ASSERT_NE(0u, Request(&completions, 6));
    ASSERT_TRUE(hub_->WaitForFrames(4, 1));
    auto monitor = KivoConnectionMonitor::GetInstance();
    monitor->NotifyDelegatesForTest(kKivoNetTypeNone);
    ASSERT_TRUE(completions.Wait(1));
    EXPECT_EQ(static_cast<uint32_t>(kAgentErrorNetworkChanged), completions.contexts()[0]->error);
    const std::string handled = "[NetAgentImpl::HandleNetworkChange] 0, current state";
    EXPECT_EQ(1, ConnLogCapture::Count(handled));
    // Stopped and started again, it is told once more, not twice.
    agent_->UnInit();
    StartWith(HubAddresses(false, true));
    RunOnAgent([] {});
    monitor->NotifyDelegatesForTest(kKivoNetTypeNone);
    RunOnAgent([] {});
    EXPECT_EQ(2, ConnLogCapture::Count(handled));
}

TEST(NetAgentConnectRetry, DelaysGrowAfterTenFailuresAndStayAtTwoSeconds) {
    const std::pair<uint32_t, int64_t> table[] = {{1, 0},     {10, 0},     {11, 100},
                                                  {20, 1000}, {30, 2000}, {31, 2000}, {100, 2000}};
    for (const auto& entry : table)
        EXPECT_EQ(entry.second, NetAgentConnect::RetryDelayMs(entry.first)) << entry.first;
}

}  // namespace
}  // namespace CONNECTION
}  // namespace KIVO
