// Address choice and DNS feedback of the HTTP module, TLS trust through the
// root-certificate setting, network changes and the pump's capacity.
#include <rapidjson/document.h>

#include <fstream>
#include <sstream>

#include "connection/detector/kivo_connection_net_detect.h"
#include "http_test_fixture.h"
#include "loopback_port.h"

namespace kivo_http_test {
namespace {

// Copies the whole file through its stream buffer. A file that can't be opened gives an empty
// string and no error, so a missing certificate would first show up in the TLS test as
// SetRootCertificate refusing its argument.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Adds a fake network detector to the module fixture, so that the probes a failing request sets
// off are recorded and can be compared.
class HttpAddressTest : public HttpModuleTest {
  protected:
    void SetUp() override {
        HttpModuleTest::SetUp();
        detector_ = std::make_shared<FakeDetector>();
        KivoConnectionNetDetect::GetInstance()->SetDetector(detector_);
    }
    void TearDown() override {
        // The base tear-down runs first, while the fake detector is still installed. The detector
        // is held by a singleton that outlives the test, so it must be taken out again or the next
        // test would start with this one's.
        HttpModuleTest::TearDown();
        KivoConnectionNetDetect::GetInstance()->SetDetector(nullptr);
    }
    // Shared with the singleton; the test keeps its own pointer to read the recorded probes
    // afterwards.
    std::shared_ptr<FakeDetector> detector_;
};

TEST_F(HttpAddressTest, AttemptsRotateOverAddressesThenUseBackupAddressWithFeedback) {
    // Nothing listens on this port, so each connect fails and the request uses up all six tries
    // without a server.
    const int port = ClosedPort();
    dns_->Set("svc.kivo.test", Answer({{"127.0.0.1", 2}, {"127.0.0.2", 2}, {"127.0.0.3", 2}},
                                      "127.0.0.4", "backup.kivo.test"));
    const std::string url = "http://svc.kivo.test:" + std::to_string(port) + "/api";
    auto context = Run(GetBuilder(url), Tries(6));
    ASSERT_TRUE(context);
    // libcurl's code 7, could not connect, on top of the module's base of 1200000.
    EXPECT_EQ(1200007u, context->error);
    std::vector<std::string> used;
    for (const auto& attempt : context->collected_data->attempts)
        used.push_back(attempt.connect_ip);
    const std::vector<std::string> expected = {"127.0.0.1", "127.0.0.2", "127.0.0.3",
                                               "127.0.0.1", "127.0.0.2", "127.0.0.4"};
    EXPECT_EQ(expected, used);

    // Every attempt reports its own address, the backup address included, in the order of the
    // attempts. Type 1 is what a refused connection reports; the other tests here see 2 for a
    // failed certificate check and 3 for success.
    const auto feedback = dns_->feedback();
    ASSERT_EQ(6u, feedback.size());
    for (size_t i = 0; i < feedback.size(); ++i) {
        EXPECT_EQ("svc.kivo.test", feedback[i].domain);
        EXPECT_EQ(expected[i], feedback[i].ip);
        EXPECT_FALSE(feedback[i].https);
        EXPECT_EQ(1, feedback[i].type);
    }
    // Each of the six failed attempts also starts one probe, aimed at the backup domain and not at
    // the domain of the request.
    const auto probes = detector_->http();
    ASSERT_EQ(6u, probes.size());
    EXPECT_EQ("http://backup.kivo.test/ping", probes[0].url);
    EXPECT_TRUE(probes[0].use_dns_module);
    EXPECT_EQ("", probes[0].host);
    EXPECT_EQ(0, probes[0].port);
    EXPECT_EQ(3000, probes[0].timeout_ms);
    EXPECT_FALSE(probes[0].post_json);
    EXPECT_TRUE(probes[0].need_report);
}

TEST_F(HttpAddressTest, ARetrySwitchesToAReachedBackupDomainFromItsFirstAddress) {
    const int port = ClosedPort();
    // The main domain counts as reached, so the first attempt keeps it; the
    // retry then finds its backup domain reached and moves over.
    DNSData main =
        Answer({{"127.0.0.1", 2}, {"127.0.0.2", 2}, {"127.0.0.3", 2}}, "", "spare.kivo.test");
    main.reached_recently = true;
    dns_->Set("first.kivo.test", main);
    DNSData spare = Answer({{"127.0.0.5", 2}, {"127.0.0.6", 2}});
    spare.reached_recently = true;
    dns_->Set("spare.kivo.test", spare);
    const std::string path = ":" + std::to_string(port) + "/api";
    auto context = Run(GetBuilder("http://first.kivo.test" + path), Tries(3));
    ASSERT_TRUE(context);
    const auto& attempts = context->collected_data->attempts;
    ASSERT_EQ(3u, attempts.size());
    EXPECT_EQ("127.0.0.1", attempts[0].connect_ip);
    EXPECT_EQ("127.0.0.5", attempts[1].connect_ip);
    EXPECT_EQ("127.0.0.6", attempts[2].connect_ip);
    // An attempt's record names the domain it really used; the port and path are carried over
    // unchanged.
    EXPECT_EQ("http://first.kivo.test" + path, attempts[0].url);
    EXPECT_EQ("http://spare.kivo.test" + path, attempts[1].url);
    // One result per domain looked up, not per attempt: three attempts share two.
    EXPECT_EQ(2u, context->collected_data->dns_results.size());
    // The backup domain has no backup domain of its own: nothing more to look up.
    EXPECT_EQ((std::vector<std::string>{"first.kivo.test", "spare.kivo.test"}), dns_->resolved());
}

TEST_F(HttpAddressTest, WithoutBackupAddressTheLastAttemptKeepsRotating) {
    const int port = ClosedPort();
    dns_->Set("rot.kivo.test", Answer({{"127.0.0.1", 2}, {"127.0.0.2", 2}, {"127.0.0.3", 2}}));
    auto context = Run(GetBuilder("http://rot.kivo.test:" + std::to_string(port) + "/"), Tries(6));
    ASSERT_TRUE(context);
    ASSERT_EQ(6u, context->collected_data->attempts.size());
    EXPECT_EQ("127.0.0.3", context->collected_data->attempts[5].connect_ip);
    // No backup domain: no probe.
    EXPECT_TRUE(detector_->http().empty());
}

// The connection goes to the resolved address, but the server must still see the name and port of
// the URL, since a server may choose its site by the Host header.
TEST_F(HttpAddressTest, ConnectToKeepsTheUrlsHostHeader) {
    fake_.Route("/host", R"({"status":200,"body":"ok"})");
    dns_->Set("named.kivo.test", Answer({{"127.0.0.1", 2}}));
    const std::string authority = "named.kivo.test:" + std::to_string(fake_.port());
    auto context = Run(GetBuilder("http://" + authority + "/host"), Tries(1));
    ASSERT_TRUE(context);
    EXPECT_EQ(0u, context->error);
    EXPECT_EQ("127.0.0.1", context->collected_data->attempts[0].connect_ip);
    rapidjson::Document doc;
    fake_.Requests(&doc);
    ASSERT_EQ(1u, doc["requests"].Size());
    EXPECT_EQ(authority, HeaderOf(doc["requests"][0], "Host"));
    ASSERT_EQ(1u, dns_->feedback().size());
    // Success is reported as well as failure, with type 3.
    EXPECT_EQ(3, dns_->feedback()[0].type);
}

// The entry changes two things separately: its text becomes the host name, its number only the
// port connected to. The Host header therefore reads edge.kivo.test:1, still with the URL's port,
// although the request arrives at the fake server's port.
TEST_F(HttpAddressTest, NameServiceTextReplacesTheHostInTheUrl) {
    fake_.Route("/ns", R"({"status":200,"body":"ok"})");
    DNSData answer = Answer({{"127.0.0.1", 2}});
    answer.ips[0].ns_text = "edge.kivo.test";
    answer.ips[0].ns_number = fake_.port();
    dns_->Set("origin.kivo.test", answer);
    // The entry's number is the port to use; the URL's own port is closed.
    auto context = Run(GetBuilder("http://origin.kivo.test:1/ns"), Tries(1));
    ASSERT_TRUE(context);
    EXPECT_EQ(0u, context->error);
    rapidjson::Document doc;
    fake_.Requests(&doc);
    ASSERT_EQ(1u, doc["requests"].Size());
    EXPECT_EQ("edge.kivo.test:1", HeaderOf(doc["requests"][0], "Host"));
}

// A single try leaves no room for a retry, so the change of domain has to happen before the first
// connection.
TEST_F(HttpAddressTest, ReachedBackupDomainReplacesAnUnreachedMainDomain) {
    fake_.Route("/alt", R"({"status":200,"body":"ok"})");
    dns_->Set("main.kivo.test", Answer({{"127.0.0.9", 2}}, "", "alt.kivo.test"));
    DNSData alternative = Answer({{"127.0.0.1", 2}});
    alternative.reached_recently = true;
    dns_->Set("alt.kivo.test", alternative);
    auto context = Run(GetBuilder(fake_.Url("/alt", "main.kivo.test")), Tries(1));
    ASSERT_TRUE(context);
    EXPECT_EQ(0u, context->error);
    // The backup domain's answer takes the place of the main domain's instead of being added to
    // it, hence one result, and that one is marked as reached.
    ASSERT_EQ(1u, context->collected_data->dns_results.size());
    EXPECT_TRUE(context->collected_data->dns_results[0].reached_recently);
    rapidjson::Document doc;
    fake_.Requests(&doc);
    ASSERT_EQ(1u, doc["requests"].Size());
    EXPECT_EQ("alt.kivo.test:" + std::to_string(fake_.port()),
              HeaderOf(doc["requests"][0], "Host"));
    // The URL's own record keeps the main domain.
    EXPECT_EQ(fake_.Url("/alt", "main.kivo.test"), context->collected_data->url);
}

// The second argument of Tries decides whether a request without addresses may go on by host name.
// When it may not, the request ends with no attempt recorded, although three tries were allowed.
TEST_F(HttpAddressTest, NoAddressWithoutHostFallbackEndsBeforeAnyTransfer) {
    auto context = Run(GetBuilder(fake_.Url("/none", "nowhere.kivo.test")), Tries(3, false));
    ASSERT_TRUE(context);
    EXPECT_EQ(1102003u, context->error);
    EXPECT_TRUE(context->collected_data->attempts.empty());
    EXPECT_EQ(0u, fake_.RequestCount());
    EXPECT_TRUE(ConnLogCapture::Has("no dns ip effectiveUrl"));

    // With the fallback libcurl resolves the host itself.
    fake_.Route("/fallback", R"({"status":200,"body":"ok"})");
    auto fallback = Run(GetBuilder(fake_.Url("/fallback")), Tries(1, true));
    ASSERT_TRUE(fallback);
    EXPECT_EQ(0u, fallback->error);
    // The attempt is recorded with an empty address, because the DNS module had none to give.
    EXPECT_EQ("", fallback->collected_data->attempts[0].connect_ip);

    // An empty list with a backup address goes to that address instead.
    fake_.Route("/spare", R"({"status":200,"body":"ok"})");
    // The only try is also the last one, and the backup address serves even though the list has
    // nothing to rotate over.
    dns_->Set("bare.kivo.test", Answer({}, "127.0.0.1"));
    auto spare = Run(GetBuilder(fake_.Url("/spare", "bare.kivo.test")), Tries(1, false));
    ASSERT_TRUE(spare);
    EXPECT_EQ(0u, spare->error);
    EXPECT_EQ("127.0.0.1", spare->collected_data->attempts[0].connect_ip);
}

// The builder asks for 9000 ms, but HttpClientGet replaces that by a value that depends on the
// address: 1000 ms for ::1 and 3000 ms for 127.0.0.1.
TEST_F(HttpAddressTest, ConnectTimeoutFollowsTheAddressFamily) {
    // A second server on the IPv6 loopback; the fixture's own server answers the IPv4 case.
    FakeHttp fake6({"--host", "::1"});
    ASSERT_TRUE(fake6.running()) << fake6.error();
    fake6.Route("/six", R"({"status":200,"body":"ok"})");
    dns_->Set("six.kivo.test", Answer({{"::1", 30}}));
    dns_->Set("four.kivo.test", Answer({{"127.0.0.1", 2}}));
    fake_.Route("/four", R"({"status":200,"body":"ok"})");
    HttpImpl* http = http_.get();
    for (const auto& c :
         {std::make_pair(
              std::string("http://six.kivo.test:") + std::to_string(fake6.port()) + "/six", 1000u),
          std::make_pair(
              std::string("http://four.kivo.test:") + std::to_string(fake_.port()) + "/four",
              3000u)}) {
        unsigned timeout = 0;
        const std::string url = c.first;
        auto context = Run(
            [&timeout, http, url](unsigned, std::shared_ptr<HttpClient> client) {
                http->HttpClientSetConnectTimeout(client, 9000);
                const int result = http->HttpClientGet(client, url);
                // Read inside the builder, straight after HttpClientGet, so the value is the one
                // the transfer starts with.
                timeout = client->connect_timeout_ms();
                return static_cast<unsigned>(result);
            },
            Tries(1));
        ASSERT_TRUE(context);
        EXPECT_EQ(0u, context->error) << url;
        EXPECT_EQ(c.second, timeout) << url;
    }
    EXPECT_EQ(1u, fake6.RequestCount());
}

// The plain module fixture under a suite name of its own; no detector is needed here.
class HttpTlsTest : public HttpModuleTest {};

TEST_F(HttpTlsTest, TrustedRootGivesFeedback3AndUntrustedServerFeedback2) {
    for (bool untrusted : {false, true}) {
        // Each round has a new folder, so the root certificate has to be read and set again each
        // time, and only after the server that fills the folder is running.
        const std::string folder = kivo::testing::MakeTempDirectory("kivo_tls");
        std::vector<std::string> args = {"--tls", folder};
        if (untrusted)
            args.push_back("--untrusted");
        FakeHttp tls(args);
        ASSERT_TRUE(tls.running()) << tls.error();
        tls.Route("/secure", R"({"status":200,"body":"secret-ok"})");
        ASSERT_EQ(0, http_->SetRootCertificate(ReadText(folder + "/ca.pem")));
        // The URL keeps the name localhost, which the certificate check needs, while the
        // connection goes to the address given here.
        dns_->Set("localhost", Answer({{"127.0.0.1", 2}}));
        size_t before = 0;
        std::shared_ptr<HttpContext> context;
        // The handshake must end within the fixed 3 s connect time-out; on a
        // machine loaded with sanitizer builds it can overrun: try again then.
        for (int round = 0; round < 3; ++round) {
            // Taken anew in each round: a timed-out round leaves feedback of its own, and only the
            // last round may count towards the single entry expected below.
            before = dns_->feedback().size();
            context = Run(
                GetBuilder("https://localhost:" + std::to_string(tls.port()) + "/secure"),
                Tries(1));
            ASSERT_TRUE(context);
            if (context->error != 1200028u)  // the transfer timed out
                break;
        }
        const auto feedback = dns_->feedback();
        ASSERT_EQ(before + 1, feedback.size());
        EXPECT_TRUE(feedback.back().https);
        if (untrusted) {
            // Base 1200000 plus libcurl's code 60, the peer's certificate could not be verified.
            EXPECT_EQ(1200060u, context->error);
            EXPECT_EQ(2, feedback.back().type);
        } else {
            EXPECT_EQ(0u, context->error);
            ASSERT_TRUE(context->body);
            EXPECT_EQ("secret-ok", *context->body);
            EXPECT_EQ(3, feedback.back().type);
        }
    }
    EXPECT_FALSE(http_->GetRootCertificate().empty());
}

// Four requests reach the server in the order warm, slow, fresh, after. The slow one only keeps a
// transfer running while the network changes, so its entry, index 1, is left out of the
// comparison.
TEST_F(HttpModuleTest, NetworkChangeWhileRunningForcesNewConnections) {
    fake_.Route("/warm", R"({"status":200,"body":"ok"})");
    fake_.Route("/slow", R"({"status":200,"body":"ok","delay_ms":1500})");
    auto warm = Run(GetBuilder(fake_.Url("/warm")), Tries(1));
    ASSERT_TRUE(warm);
    Results slow;
    ASSERT_NE(0u, http_->StartRequest(GetBuilder(fake_.Url("/slow")), slow.Completion(), Tries(1)));
    // Both requests have arrived, so the slow transfer is certainly under way when the change is
    // announced.
    ASSERT_TRUE(WaitFor([&] { return fake_.RequestCount() == 2; }));
    http_->OnNetTypeChanged(2);
    // The change takes effect some time after the call. Without this wait the next request could
    // still pick up the idle connection of the first.
    ASSERT_TRUE(
        WaitFor([] { return ConnLogCapture::Has("will FOURCE NEW CONNECTION for all new req!"); }));
    auto fresh = Run(GetBuilder(fake_.Url("/warm")), Tries(1));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(0u, fresh->error);
    EXPECT_TRUE(ConnLogCapture::Has("FORCE NEW CONNECTION!"));
    // The module can't become idle before the slow transfer has ended.
    ASSERT_TRUE(slow.Wait(1));
    // Once idle the connection cache is dropped: the next request connects anew.
    ASSERT_TRUE(WaitFor([] { return ConnLogCapture::Has("CLEANUP MULTI HANDLE"); }));
    auto after = Run(GetBuilder(fake_.Url("/warm")), Tries(1));
    ASSERT_TRUE(after);
    rapidjson::Document doc;
    fake_.Requests(&doc);
    ASSERT_EQ(4u, doc["requests"].Size());
    const int first = doc["requests"][0]["connection"].GetInt();
    const int third = doc["requests"][2]["connection"].GetInt();
    const int fourth = doc["requests"][3]["connection"].GetInt();
    // The first connection was idle and could have been reused, so a different number shows that
    // the network change kept the request off it.
    EXPECT_NE(first, third);
    EXPECT_NE(third, fourth);
    EXPECT_NE(first, fourth);
}

TEST_F(HttpModuleTest, TransfersBeyondThePumpsCapacityFailFast) {
    fake_.Route("/hold", R"({"status":200,"body":"ok","delay_ms":2500})");
    Results results;
    // The limit counts requests per URL and would refuse some of these 70 with another error,
    // which would break the sum checked at the end.
    http_->SetRequestFreqLimit(0);
    for (int i = 0; i < 70; ++i)
        ASSERT_NE(0u, http_->StartRequest(GetBuilder(fake_.Url("/hold")), results.Completion(),
                                          Tries(1)));
    // The refused ones end long before the held answers arrive.
    ASSERT_TRUE(WaitFor(
        [&] {
            // The wait of 2000 ms is shorter than the server's delay of 2500 ms, so a refusal seen
            // here did not have to wait for a held transfer to finish.
            for (const auto& context : results.all())
                if (context->error == 1200007u)
                    return true;
            return false;
        },
        2000));
    ASSERT_TRUE(results.Wait(70, 30000));
    int ok = 0, refused = 0;
    for (const auto& context : results.all()) {
        ok += context->error == 0u ? 1 : 0;
        refused += context->error == 1200007u ? 1 : 0;
    }
    // Each request ends in one of two ways, answered or refused for want of room; a third error
    // would make the sum fall short of 70.
    EXPECT_EQ(70, ok + refused);
    // At least 6 refusals out of 70 means that at most 64 transfers were carried at once.
    EXPECT_GE(refused, 6);
    EXPECT_TRUE(ConnLogCapture::Has("cannot be watched"));
}

}  // namespace
}  // namespace kivo_http_test
