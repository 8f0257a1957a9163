// The HTTP facade over the real DNS module: a request to "localhost" is
// resolved by the DNS module, connected by address and answered.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "connection/dns/kivo_connection_dns.h"
#include "connection/http/kivo_connection_http.h"
#include "connection/pool/kivo_connection_thread_pool.h"
#include "http_test_support.h"

namespace kivo_http_test {
namespace {

TEST(HttpFacadeTest, LocalhostRequestGoesThroughTheDnsModule) {
    FakeHttp fake;
    ASSERT_TRUE(fake.running()) << fake.error();
    fake.Route("/facade", R"({"status":200,"body":"through"})");

    auto pool = KivoConnectionThreadPool::GetInstance();
    auto dns = KivoConnectionDNS::GetInstance();
    auto http = KivoConnectionHttp::GetInstance();
    ASSERT_EQ(http, KivoConnectionHttp::GetInstance());
    pool->Init(15, 60000);
    ASSERT_EQ(0u, dns->Init());
    ASSERT_EQ(0, http->Init());
    EXPECT_EQ(0, http->SetRootCertificate("-----BEGIN CERTIFICATE-----"));

    HttpRequestConfig config;
    config.max_tries = 3;
    config.allow_host_fallback = false;
    Results results;
    const std::string url = "http://localhost:" + std::to_string(fake.port()) + "/facade";
    KivoConnectionHttp* facade = http.get();
    ASSERT_NE(0u, http->StartRequest(
                      [facade, url](unsigned, std::shared_ptr<HttpClient> client) {
                          return static_cast<unsigned>(facade->HttpClientGet(client, url));
                      },
                      results.Completion(), config));
    ASSERT_TRUE(results.Wait(1));
    auto context = results.at(0);
    EXPECT_EQ(0u, context->error);
    ASSERT_TRUE(context->body);
    EXPECT_EQ("through", *context->body);
    ASSERT_FALSE(context->collected_data->dns_results.empty());
    EXPECT_FALSE(context->collected_data->attempts.back().connect_ip.empty());
    // The attempt's success was fed back: the address is now the reached one.
    EXPECT_TRUE(dns->DNSResolve("localhost", 2000, false).reached_recently);

    http->UnInit();
    dns->UnInit();
    pool->UnInit();
}

}  // namespace
}  // namespace kivo_http_test
