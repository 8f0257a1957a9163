// The DNS module driving the real name-service client against the fake name
// service: what the deliverables get once they link this client.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>

#include "connection/dns/dns_impl.h"
#include "connection/pool/kivo_connection_thread_pool.h"
#include "connection/tests/conn_log_capture.h"
#include "connection/tests/conn_wait.h"
#include "testing/fake_service.h"

namespace KIVO {
namespace CONNECTION {
namespace {

class NameServiceDnsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ConnLogCapture::Install();
        ConnLogCapture::Clear();
        KivoConnectionThreadPool::GetInstance()->Init(15, 60000);
        fake_.reset(new kivo::testing::FakeService("name_service_fake"));
        ASSERT_TRUE(fake_->running()) << fake_->error();
        dns_ = std::make_unique<DNSImpl>();
        dns_->Init();
        NameServerAddressInfo server;
        server.ip = "127.0.0.1";
        server.port = fake_->port();
        server.protocol = 1;
        dns_->SetKivoNSServerAddress({server}, 1);
        dns_->EnableKivoNS(true);
    }
    void TearDown() override {
        dns_->UnInit();
        dns_.reset();
        fake_.reset();
    }
    // The NTP query's one answer through the facade; null when none came.
    std::shared_ptr<KivoNSNtpEvent> NtpAnswer() {
        struct Answer {
            std::mutex mutex;
            std::shared_ptr<KivoNSNtpEvent> event;
        };
        // Shared with the callback, which may come after a failed wait.
        auto answer = std::make_shared<Answer>();
        EXPECT_TRUE(dns_->GetNtpServerConfig(5000, [answer](const std::shared_ptr<KivoNSNtpEvent>& e) {
            std::lock_guard<std::mutex> lock(answer->mutex);
            answer->event = e;
        }));
        WaitFor([&] {
            std::lock_guard<std::mutex> lock(answer->mutex);
            return answer->event != nullptr;
        });
        std::lock_guard<std::mutex> lock(answer->mutex);
        return answer->event;
    }

    std::unique_ptr<kivo::testing::FakeService> fake_;
    std::unique_ptr<DNSImpl> dns_;
};

TEST_F(NameServiceDnsTest, ADomainResolvesThroughTheNameService) {
    fake_->Call(
        R"({"cmd": "set", "type": 6, "data": {"ipv4_addrs": ["198.51.100.7"], "ttl": 60}})");
    DNSData data = dns_->KivoNSResolve("svc.test", 5000);
    ASSERT_EQ(1u, data.ips.size());
    EXPECT_EQ("198.51.100.7", data.ips[0].ip);
    EXPECT_NE(std::string::npos, fake_->Call(R"({"cmd": "state"})").find("svc.test"));
}

TEST_F(NameServiceDnsTest, NtpServersComeBackThroughTheFacadeCallback) {
    fake_->Call(R"({"cmd": "set", "type": 12, "data": {"ntp_addrs": ["ntp1.test", "ntp2.test"]}})");
    const std::shared_ptr<KivoNSNtpEvent> received = NtpAnswer();
    ASSERT_TRUE(received);
    EXPECT_EQ(0, static_cast<int>(received->error));
    EXPECT_EQ((std::vector<std::string>{"ntp1.test", "ntp2.test"}), received->servers);
}

// A failed query reaches the caller as "no result", whatever the attempt's
// own code was, and with no servers.
TEST_F(NameServiceDnsTest, AFailedNtpQueryIsNoResultForTheCaller) {
    fake_->Call(R"({"cmd": "set", "type": 12, "code": 3, "message": "resolve failed", )"
                R"("data": {"ntp_addrs": ["ntp1.test"]}})");
    const std::shared_ptr<KivoNSNtpEvent> received = NtpAnswer();
    ASSERT_TRUE(received);
    EXPECT_EQ(1003001u, received->error);
    EXPECT_TRUE(received->servers.empty());
}

TEST_F(NameServiceDnsTest, AccessHubGroupsArriveApartWithTheirOptPortsGroupAndTexts) {
    fake_->Call(R"({"cmd": "set", "type": 14, "data": {"crypto_rand": "Rr4nd0mT3xt", )"
                R"("crypto_secret": "S3cr3tT3xt", "opt_ports": [7, 9], "groups": [)"
                R"({"group_name": "one", "quic_addrs": ["A:1"], "mtcp_addrs": ["C:3"]}, )"
                R"({"group_name": "two", "quic_addrs": ["B:2"]}]}})");
    std::mutex mutex;
    std::shared_ptr<KivoNetAgentAddressInfoEvent> received;
    auto keep = [&](const std::shared_ptr<KivoNetAgentAddressInfoEvent>& event) {
        std::lock_guard<std::mutex> lock(mutex);
        received = event;
    };
    ASSERT_TRUE(dns_->GetNetAgentAddressInfo(3000, keep));
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return received != nullptr;
    }));
    EXPECT_EQ(0, received->error);
    const KivoNetAgentAddressInfo& info = received->info;
    EXPECT_EQ("Rr4nd0mT3xt", info.random_text);
    EXPECT_EQ("S3cr3tT3xt", info.secret_text);
    ASSERT_EQ(3u, info.groups.size());
    EXPECT_EQ("one", info.groups[0].name);
    EXPECT_EQ(std::vector<std::string>{"A:1"}, info.groups[0].quic_addresses);
    EXPECT_EQ(std::vector<std::string>{"C:3"}, info.groups[0].tcp_addresses);
    EXPECT_EQ("two", info.groups[1].name);
    EXPECT_EQ(std::vector<std::string>{"B:2"}, info.groups[1].quic_addresses);
    EXPECT_EQ("opt_ports", info.groups[2].name);
    EXPECT_EQ((std::vector<std::string>{"A:7", "B:9"}), info.groups[2].quic_addresses);
    EXPECT_EQ((std::vector<std::string>{"C:7", "C:9"}), info.groups[2].tcp_addresses);
    EXPECT_FALSE(ConnLogCapture::Has("Rr4nd0mT3xt"));
    EXPECT_FALSE(ConnLogCapture::Has("S3cr3tT3xt"));

    // An empty random text stays empty; the agent then keeps its own.
    fake_->Call(R"({"cmd": "set", "type": 14, "data": {"crypto_secret": "x", "groups": []}})");
    {
        std::lock_guard<std::mutex> lock(mutex);
        received = nullptr;
    }
    ASSERT_TRUE(dns_->GetNetAgentAddressInfo(3000, keep));
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return received != nullptr;
    }));
    EXPECT_TRUE(received->info.random_text.empty());
    EXPECT_TRUE(received->info.groups.empty());
}

}  // namespace
}  // namespace CONNECTION
}  // namespace KIVO
