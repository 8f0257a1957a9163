// The access-address dispatch: the local lookup of the default domain races
// the name service (the real client against the fake) through the DNS
// facade; first success wins, two failures give the later code, silence
// gives 5100009.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

#include "connection/agent/net_agent_dispatch.h"
#include "connection/dns/kivo_connection_dns.h"
#include "connection/pool/kivo_connection_thread_pool.h"
#include "connection/tests/access_hub_test_support.h"
#include "connection/tests/conn_recorder.h"
#include "testing/fake_service.h"

namespace KIVO {
namespace CONNECTION {
namespace {

using kivo_hub_test::AgentTask;

class DispatchResults : public Recorder<std::shared_ptr<DispatchInfo>> {
  public:
    // The first result, or null when none came within the limit.
    std::shared_ptr<DispatchInfo> First(int limit_ms = 30000) const {
        return Wait(1, limit_ms) ? values()[0] : nullptr;
    }
};

class DispatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fake_.running()) << fake_.error();
        KivoConnectionThreadPool::GetInstance()->Init(15, 60000);
        dns_ = KivoConnectionDNS::GetInstance();
        dns_->Init();
        NameServerAddressInfo server;
        server.ip = "127.0.0.1";
        server.port = fake_.port();
        dns_->SetKivoNSServerAddress({server}, 1);
    }
    void TearDown() override {
        task_.Run([&] { manager_.reset(); });
        dns_->UnInit();
    }
    void Start(const std::string& domain, DispatchResults* results) {
        task_.Run([&] {
            manager_ = std::make_shared<CNetAgentDispatchManage>(KivoAppInfo(), task_.runner(),
                                                                 task_.task());
        });
        StartAgain(domain, results);
    }
    // On the manager already made.
    void StartAgain(const std::string& domain, DispatchResults* results) {
        task_.Run([&] {
            manager_->StartDispatchRequest(kDispatchReasonInit, domain, results->Callback());
        });
    }

    kivo::testing::FakeService fake_{"name_service_fake"};
    std::shared_ptr<KivoConnectionDNS> dns_;
    AgentTask task_;
    std::shared_ptr<CNetAgentDispatchManage> manager_;
};

TEST_F(DispatchTest, ALocalAnswerWinsWithOneGroupPerAddressAndALaterNameServiceAnswerIsIgnored) {
    fake_.Call(R"({"cmd": "set", "type": 14, "hold": true, "data": {"groups": [{"group_name": "ns"}]}})");
    DispatchResults results;
    Start("localhost", &results);
    auto info = results.First();
    ASSERT_TRUE(info);
    EXPECT_EQ(0u, info->code);
    ASSERT_TRUE(info->address_info);
    ASSERT_FALSE(info->address_info->groups.empty());
    for (const auto& group : info->address_info->groups) {
        EXPECT_EQ("localdns", group.name);
        ASSERT_EQ(1u, group.quic_addresses.size());
        ASSERT_EQ(1u, group.tcp_addresses.size());
        const std::string ip = group.quic_addresses[0].substr(0, group.quic_addresses[0].rfind(':'));
        EXPECT_EQ(ip + ":8000", group.quic_addresses[0]);
        EXPECT_EQ(ip + ":8080", group.tcp_addresses[0]);
    }
    EXPECT_TRUE(info->address_info->random_text.empty());
    EXPECT_FALSE(info->kivons_info);
    ASSERT_TRUE(info->local_dns_info);
    EXPECT_EQ("localhost", info->local_dns_info->domain);
    EXPECT_GE(info->end_time_ms, info->begin_time_ms);
    fake_.Call(R"({"cmd": "release"})");
    EXPECT_EQ(1u, results.values().size());
}

TEST_F(DispatchTest, ASecondStartWhileOneRunsIsIgnoredAndOneAfterItEndsRunsAnew) {
    fake_.Call(
        R"({"cmd": "set", "type": 14, "hold": true, "data": {"groups": [{"group_name": "ns"}]}})");
    DispatchResults first;
    Start("", &first);
    DispatchResults second;
    StartAgain("", &second);
    fake_.Call(R"({"cmd": "release"})");
    auto info = first.First();
    ASSERT_TRUE(info);
    EXPECT_EQ(0u, info->code);
    ASSERT_TRUE(info->address_info);
    ASSERT_EQ(1u, info->address_info->groups.size());
    EXPECT_EQ("ns", info->address_info->groups[0].name);
    // The dispatch ends in the job that delivers its result.
    task_.Run([] {});
    EXPECT_TRUE(second.values().empty());

    fake_.Call(R"({"cmd": "set", "type": 14, "data": {"groups": [{"group_name": "again"}]}})");
    DispatchResults third;
    StartAgain("", &third);
    info = third.First();
    ASSERT_TRUE(info);
    EXPECT_EQ(0u, info->code);
    ASSERT_TRUE(info->address_info);
    ASSERT_EQ(1u, info->address_info->groups.size());
    EXPECT_EQ("again", info->address_info->groups[0].name);
    EXPECT_EQ(1u, first.values().size());
    EXPECT_TRUE(second.values().empty());
}

TEST_F(DispatchTest, TwoFailuresEndWithTheLaterCodeAndBothSubCodes) {
    fake_.Call(R"({"cmd": "set", "type": 14, "code": 5, "message": "none", "delay_ms": 200})");
    DispatchResults results;
    Start(".nothing", &results);
    auto info = results.First();
    ASSERT_TRUE(info);
    EXPECT_EQ(6200005u, info->code);
    ASSERT_TRUE(info->local_dns_info);
    EXPECT_EQ(static_cast<uint32_t>(kAgentErrorLocalLookupEmpty), info->local_dns_info->code);
    ASSERT_TRUE(info->kivons_info);
    EXPECT_EQ(6200005u, info->kivons_info->code);
    // The name service's copy comes along with its failure.
    EXPECT_TRUE(info->address_info);
}

TEST_F(DispatchTest, WithoutADefaultDomainTheNameServiceDecidesAloneAtOnce) {
    struct Case {
        const char* answer;
        uint32_t code;
        const char* group;  // of the result, when it succeeds
    } cases[] = {
        {R"("data": {"crypto_rand": "r", "groups": [{"group_name": "g", "quic_addrs": ["127.0.0.1:9"]}]})",
         0, "g"},
        // Its failure is the result; no time-out waits for a lookup never made.
        {R"("code": 5, "message": "none")", 6200005, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        fake_.Call(std::string(R"({"cmd": "set", "type": 14, )") + c.answer + "}");
        DispatchResults results;
        Start("", &results);
        auto info = results.First();
        ASSERT_TRUE(info);
        EXPECT_EQ(c.code, info->code);
        if (!c.group)
            continue;
        EXPECT_FALSE(info->local_dns_info);
        ASSERT_TRUE(info->address_info);
        ASSERT_EQ(1u, info->address_info->groups.size());
        EXPECT_EQ(c.group, info->address_info->groups[0].name);
    }
}

TEST_F(DispatchTest, SilenceOnBothSidesEndsWithATimeOutAfterThreeSeconds) {
    // Without its resolver object the DNS module starts the local lookup but
    // never answers it, and refuses the name-service query.
    dns_->UnInit();
    DispatchResults results;
    const auto start = std::chrono::steady_clock::now();
    Start("localhost", &results);
    auto info = results.First();
    ASSERT_TRUE(info);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2900));
    EXPECT_EQ(static_cast<uint32_t>(kAgentErrorDispatchTimeout), info->code);
    EXPECT_FALSE(info->address_info);
    EXPECT_EQ(static_cast<uint32_t>(kAgentErrorDispatchTimeout), info->local_dns_info->code);
    EXPECT_EQ(static_cast<uint32_t>(kAgentErrorDispatchTimeout), info->kivons_info->code);
    EXPECT_EQ(1u, results.values().size());
}

}  // namespace
}  // namespace CONNECTION
}  // namespace KIVO
