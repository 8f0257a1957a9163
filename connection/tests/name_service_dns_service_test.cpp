// The DNS module driving the real name-service client against the fake name
// service: what the deliverables get once they link this client.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>

#include "connection/dns/dns_impl.h"
#include "connection/pool/kivo_connection_thread_pool.h"
#include "connection/tests/conn_wait.h"
#include "testing/fake_service.h"

namespace KIVO {
namespace CONNECTION {
namespace {

class NameServiceDnsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        KivoConnectionThreadPool::GetInstance()->Init(15, 60000);
        fake_.reset(new kivo::testing::FakeService("name_service_fake"));
        ASSERT_TRUE(fake_->running()) << fake_->error();
        dns_ = std::make_unique<DNSImpl>();
        dns_->Init();
        NameServerAddressInfo server;
        server.ip = "127.0.0.1";
        server.port = fake_->port();
        server.protocol = 1;
        dns_->SetKivoNSServerAddress({server}, 0);
        dns_->EnableKivoNS(true);
    }
    void TearDown() override {
        dns_->UnInit();
        dns_.reset();
        fake_.reset();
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
    std::mutex mutex;
    std::shared_ptr<KivoNSNtpEvent> received;
    ASSERT_TRUE(dns_->GetNtpServerConfig(5000, [&](const std::shared_ptr<KivoNSNtpEvent>& event) {
        std::lock_guard<std::mutex> lock(mutex);
        received = event;
    }));
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return received != nullptr;
    }));
    EXPECT_EQ(0, static_cast<int>(received->error));
    EXPECT_EQ((std::vector<std::string>{"ntp1.test", "ntp2.test"}), received->servers);
}

}  // namespace
}  // namespace CONNECTION
}  // namespace KIVO
