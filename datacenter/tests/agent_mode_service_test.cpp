// The connection centre in agent mode over the real net agent: the name
// service (real client against its fake) dispatches the fake access hub, a
// room request travels as HTTPRequest over QUIC and the hub forwards it to
// the room fake; with the QUIC front gone the next request goes over
// multi-TCP.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "base/socket/kivo_nat64.h"
#include "connection/agent/kivo_connection_agent.h"
#include "connection/agent/net_agent_clock.h"
#include "connection/agent/net_agent_impl.h"
#include "connection/agent/net_agent_settings.h"
#include "connection/dns/kivo_connection_dns.h"
#include "connection/tests/access_hub_test_support.h"
#include "connection/tests/loopback_port.h"
#include "datacenter/kernel/connection/kivo_halla_connection_center.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/tests/room_fake_support.h"

namespace {

using kivo_hub_test::HubFake;
using room_test::RoomFake;

struct Reply {
    bool done = false;
    uint32_t error = 0;
    std::string body;
};

class AgentModeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kivonet_setnat64enabled(false);
        ASSERT_TRUE(room_.running()) << room_.error();
        ASSERT_TRUE(ns_.running()) << ns_.error();
        tls_ = kivo::testing::MakeTempDirectory("agent_mode_tls");
        hub_.reset(new HubFake({"--front", KIVO_QUIC_FRONT, "--tls", tls_}));
        ASSERT_TRUE(hub_->running()) << hub_->error();
        const std::string ports = hub_->Call(R"({"cmd": "ports"})");
        quic_port_ = std::atoi(ports.c_str() + ports.find("\"quic\": ") + 8);
        hub_->Call(R"({"cmd": "set", "http": {"forward": "http://127.0.0.1:)" +
                   std::to_string(room_.port()) + "\"}}");
        if (hub_down_)
            ns_.Call(R"({"cmd": "set", "type": 14, "silent": true})");
        else
            ns_.Call(R"({"cmd": "set", "type": 14, "data": {"groups": [{"group_name": "hub", )"
                     R"("quic_addrs": ["127.0.0.1:)" +
                     std::to_string(quic_port_) + R"("], "mtcp_addrs": ["127.0.0.1:)" +
                     std::to_string(hub_->port()) + "\"]}]}}");

        agent_settings_ = KIVO::CONNECTION::GetNetAgentSettings();
        KIVO::CONNECTION::NetAgentSettings with_ca = agent_settings_;
        with_ca.hub_ca_file = tls_ + "/ca.pem";
        if (hub_down_) {
            // The backup host's ports refuse too.
            with_ca.backup_quic_port = LoopbackPort(SOCK_DGRAM);
            with_ca.backup_tcp_port = ClosedPort();
        }
        KIVO::CONNECTION::SetNetAgentSettings(with_ca);
        // No default domain: the name service alone dispatches.
        KIVO::KivoHallaBuiltins builtins = KIVO::DefaultBuiltins();
        builtins.net_agent_domain = "";
        builtins.net_agent_backup_addresses = {"127.0.0.1"};
        // A fall-back to direct HTTP would reach the room fake.
        const std::string room = "http://127.0.0.1:" + std::to_string(room_.port()) + "/";
        builtins.main_api_url = {room, room, room};
        KIVO::SetBuiltins(builtins);

        settings_ = std::make_shared<KIVO::KivoHallaSettings>();
        ASSERT_TRUE(settings_->ParsePreference("{\"unifydispatch2\":{\"enable\":2}}"));
        center_.SetSettings(settings_);
        center_.SetUserAgent("Mozilla/4.0 (compatible; KIVO 2.0 Mac dev;)");
        // A real agent of the test's own, so its address book can be read.
        agent_ = std::make_shared<KIVO::CONNECTION::NetAgentImpl>();
        KIVO::CONNECTION::KivoConnectionAgent::GetInstance()->SetAgent(agent_);
        ASSERT_TRUE(center_.Init());
        KIVO::CONNECTION::NameServerAddressInfo server;
        server.ip = "127.0.0.1";
        server.port = ns_.port();
        KIVO::CONNECTION::KivoConnectionDNS::GetInstance()->SetKivoNSServerAddress({server}, 1);
    }
    void TearDown() override {
        center_.UnInit();
        KIVO::CONNECTION::KivoConnectionAgent::GetInstance()->SetAgent(
            std::make_shared<KIVO::CONNECTION::NetAgentImpl>());
        KIVO::CONNECTION::ResetNetAgentClockForTest();
        KIVO::SetBuiltins(KIVO::DefaultBuiltins());
        KIVO::CONNECTION::SetNetAgentSettings(agent_settings_);
    }

    // The reply owns what it shares with the wait, so one that comes after
    // the wait gave up writes into nothing of this frame.
    Reply Post(const std::string& path) {
        struct Waiter {
            std::mutex mutex;
            std::condition_variable done;
            Reply reply;
        };
        auto waiter = std::make_shared<Waiter>();
        const kivo::strutf8 body =
            KIVO::BuildReqFromVariantMap(std::string("{\"room_id\":\"42\"}"), false, 1);
        center_.HttpDispatchPost(
            path, body, [waiter](uint32_t, std::shared_ptr<std::string> text, uint32_t error) {
                std::lock_guard<std::mutex> lock(waiter->mutex);
                waiter->reply.done = true;
                waiter->reply.error = error;
                waiter->reply.body = text ? *text : "";
                waiter->done.notify_all();
            });
        std::unique_lock<std::mutex> lock(waiter->mutex);
        EXPECT_TRUE(waiter->done.wait_for(lock, std::chrono::seconds(40),
                                          [&] { return waiter->reply.done; }))
            << path << ": no reply within 40 s";
        return waiter->reply;
    }

    uint32_t LinkMode() {
        std::atomic<uint32_t> mode{0};
        EXPECT_TRUE(KIVO::BASE::CKivoQueueRunner::SyncRunWait(
            agent_->GetQueueRunner(),
            [&] {
                if (agent_->address_manager())
                    mode = agent_->address_manager()->GetLinkMode();
            },
            agent_->GetAgentTask(), 10000));
        return mode;
    }

    size_t DispatchRequests() {
        const std::string state = ns_.Call(R"({"cmd": "state"})");
        size_t count = 0;
        for (size_t at = state.find("\"type\": 14"); at != std::string::npos;
             at = state.find("\"type\": 14", at + 1))
            ++count;
        return count;
    }

    bool hub_down_ = false;
    std::shared_ptr<KIVO::CONNECTION::NetAgentImpl> agent_;
    RoomFake room_;
    kivo::testing::FakeService ns_{"name_service_fake"};
    std::string tls_;
    std::unique_ptr<HubFake> hub_;
    int quic_port_ = 0;
    KIVO::CONNECTION::NetAgentSettings agent_settings_;
    std::shared_ptr<KIVO::KivoHallaSettings> settings_;
    KIVO::HallaConnectionCenter center_;
};

TEST_F(AgentModeTest, ARoomRequestTravelsThroughTheHubOverQuicThenOverMultiTcpWithoutTheFront) {
    // Shared with the delegate, which the process-wide agent keeps.
    struct Connects {
        std::mutex mutex;
        std::vector<std::shared_ptr<KIVO::CONNECTION::NetAgentConnectData>> list;
    };
    auto recorded = std::make_shared<Connects>();
    KIVO::CONNECTION::KivoConnectionAgent::GetInstance()->SetReportNetAgentConnectEventDelegate(
        [recorded](const std::shared_ptr<KIVO::CONNECTION::NetAgentConnectData>& data) {
            std::lock_guard<std::mutex> lock(recorded->mutex);
            recorded->list.push_back(data);
        });

    Reply reply = Post("/room/attend");
    ASSERT_TRUE(reply.done);
    EXPECT_EQ(0u, reply.error) << reply.body;
    auto requests = hub_->FramesOfType(4);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("quic", requests[0].transport);
    const std::string& fields = requests[0].fields;
    EXPECT_NE(std::string::npos, fields.find("\"service_name\":\"sorvel\"")) << fields;
    EXPECT_NE(std::string::npos, fields.find("\"path\":\"/room/attend\"")) << fields;
    for (const char* header : {"\"name\":\"Content-Type\"", "\"name\":\"charset\"",
                               "\"name\":\"User_Agent\""})
        EXPECT_NE(std::string::npos, fields.find(header)) << header;
    // The refresh may follow the reply.
    EXPECT_TRUE(hub_->WaitForFrames(12, 1));
    EXPECT_TRUE(hub_->WaitForFrames(14, 1));
    EXPECT_TRUE(hub_->WaitForFrames(26, 1));
    EXPECT_EQ(1u, hub_->FramesOfType(14).size());
    EXPECT_EQ(1u, hub_->FramesOfType(26).size());
    const std::string received = room_.service().Call(R"({"cmd": "received"})");
    EXPECT_NE(std::string::npos, received.find("/room/attend")) << received;

    // The front closes the connection and goes: QUIC fails at once, and
    // multi-TCP follows 200 ms later.
    const size_t dispatches_before_close = DispatchRequests();
    hub_->Call(R"({"cmd": "front", "op": "close", "code": 3})");
    ASSERT_TRUE(WaitFor([&] { return hub_->OpenConnections() == 0; }));
    hub_->Call(R"({"cmd": "stop_front"})");
    reply = Post("/room/attend");
    EXPECT_EQ(0u, reply.error) << reply.body;
    requests = hub_->FramesOfType(4);
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("tcp", requests[1].transport);
    // The address book keeps to multi-TCP, unless the QUIC failures used up
    // the addresses and a dispatch asked meanwhile replaced the book (which
    // starts over with no mode): on a busy machine that answer can land after
    // the multi-TCP link is up.
    ASSERT_TRUE(WaitFor([&] {
        return LinkMode() == KIVO::CONNECTION::kLinkModeMultiTCP ||
               DispatchRequests() > dispatches_before_close;
    })) << "link mode " << LinkMode();
    std::lock_guard<std::mutex> lock(recorded->mutex);
    ASSERT_EQ(2u, recorded->list.size());
    const auto& attempts = recorded->list[1]->attempts;
    ASSERT_GE(attempts.size(), 2u);
    EXPECT_EQ(KIVO::CONNECTION::kLinkKindQuic, attempts.front()->link_kind);
    EXPECT_NE(0, attempts.front()->code);
    // The multi-TCP success; a QUIC retry still connecting then is closed
    // and recorded after it, cut short by the agent.
    const auto winner = std::find_if(attempts.begin(), attempts.end(),
                                     [](const auto& attempt) { return attempt->code == 0; });
    ASSERT_NE(winner, attempts.end());
    EXPECT_EQ(KIVO::CONNECTION::kLinkKindMultiTCP, (*winner)->link_kind);
    EXPECT_GE((*winner)->begin_time_ms, attempts.front()->end_time_ms + 150);
    for (auto later = winner + 1; later != attempts.end(); ++later) {
        EXPECT_EQ(KIVO::CONNECTION::kLinkKindQuic, (*later)->link_kind);
        EXPECT_EQ(KIVO::CONNECTION::kAgentErrorEndedByAgent, (*later)->code);
    }
}

// The name service is silent and the backup host refuses.
class AgentModeHubDownTest : public AgentModeTest {
  protected:
    void SetUp() override {
        hub_down_ = true;
        AgentModeTest::SetUp();
    }
};

TEST_F(AgentModeHubDownTest, ACallEndsOnceWithTheAgentsCodeAndReachesNoServer) {
    struct Answers {
        std::mutex mutex;
        int calls = 0;
        uint32_t error = 0;
    };
    auto answers = std::make_shared<Answers>();
    const kivo::strutf8 body =
        KIVO::BuildReqFromVariantMap(std::string("{\"room_id\":\"42\"}"), false, 1);
    center_.HttpDispatchPost("/room/attend", body,
                             [answers](uint32_t, std::shared_ptr<std::string>, uint32_t error) {
                                 std::lock_guard<std::mutex> lock(answers->mutex);
                                 ++answers->calls;
                                 answers->error = error;
                             });
    auto calls = [answers] {
        std::lock_guard<std::mutex> lock(answers->mutex);
        return answers->calls;
    };
    // Each poll moves the agent's clock past one try.
    ASSERT_TRUE(WaitFor(
        [&] {
            KIVO::CONNECTION::AdvanceNetAgentClockForTest(11000);
            return calls() > 0;
        },
        40000));
    EXPECT_EQ(1, calls());
    EXPECT_EQ(static_cast<uint32_t>(KIVO::CONNECTION::kAgentErrorTimeout), answers->error);
    EXPECT_TRUE(hub_->FramesOfType(4).empty());
    const std::string received = room_.service().Call(R"({"cmd": "received"})");
    EXPECT_EQ(std::string::npos, received.find("/room/attend")) << received;
}

}  // namespace
