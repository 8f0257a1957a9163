// The network detector against the fake detection server (TCP and UDP probes)
// and the fake HTTP server (HTTP probes): outcomes and their items, reply
// time-outs, replies that do not match, keys of pending probes, stops,
// reports, and the HTTP module's backup-domain ping through the facade.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

#include "base/thread/kivo_time.h"
#include "conn_log_capture.h"
#include "connection/detector/http_detector.h"
#include "connection/detector/kivo_connection_net_detect.h"
#include "connection/detector/net_detector_impl.h"
#include "connection/dns/kivo_connection_dns.h"
#include "connection/http/http_impl.h"
#include "connection/http/kivo_connection_http.h"
#include "connection/pool/kivo_connection_thread_pool.h"
#include "http_test_support.h"
#include "kivodetect.pb.h"
#include "loopback_port.h"

namespace {

using namespace KIVO::CONNECTION;
using kivo_http_test::Answer;
using kivo_http_test::FakeDns;
using kivo_http_test::FakeHttp;

class DetectFake {
  public:
    DetectFake() : service_("detect_fake") {}
    bool running() const { return service_.running(); }
    int port() const { return service_.port(); }
    void Set(const std::string& knobs) { service_.Call(R"({"cmd":"set",)" + knobs.substr(1)); }
    void Clear() { service_.Call(R"({"cmd":"clear"})"); }
    void State(rapidjson::Document* doc) { doc->Parse(service_.Call(R"({"cmd":"state"})").c_str()); }

  private:
    kivo::testing::FakeService service_;
};

template <class T>
class Recorder {
  public:
    std::function<void(const std::shared_ptr<T>&)> Callback() {
        return [this](const std::shared_ptr<T>& value) {
            std::lock_guard<std::mutex> lock(mutex_);
            values_.push_back(value);
            times_.push_back(kivo_gettimeofday_millisecond());
        };
    }
    size_t count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return values_.size();
    }
    bool Wait(size_t n = 1, int limit_ms = 15000) {
        return WaitFor([&] { return count() >= n; }, limit_ms);
    }
    std::shared_ptr<T> at(size_t i) {
        std::lock_guard<std::mutex> lock(mutex_);
        return values_.at(i);
    }
    int64_t time(size_t i) {
        std::lock_guard<std::mutex> lock(mutex_);
        return times_.at(i);
    }

  private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<T>> values_;
    std::vector<int64_t> times_;
};

using Outcomes = Recorder<KivoNetDetectResult>;
using Reports = Recorder<KivoDetectReportInfo>;

std::vector<int32_t> Codes(const KivoNetDetectResult& result) {
    std::vector<int32_t> codes;
    for (const auto& item : result.items)
        codes.push_back(item.code);
    return codes;
}

class NetDetectorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ConnLogCapture::Install();
        ConnLogCapture::Clear();
        ASSERT_TRUE(fake_.running());
        base_ = std::make_shared<BaseImpl>();
        dns_ = std::make_shared<FakeDns>();
        detector_ = std::make_shared<NetDetectorImpl>(base_, dns_);
        detector_->Init();
    }
    void TearDown() override {
        detector_->UnInit();
        detector_.reset();
        base_.reset();
    }
    KivoNetDetectRequest Request(size_t messages, int port = 0) {
        KivoNetDetectRequest request;
        request.target = "127.0.0.1";
        request.port = port ? port : fake_.port();
        request.connect_timeout_ms = 2000;
        for (size_t i = 1; i <= messages; ++i)
            request.messages.push_back({"m" + std::to_string(i), static_cast<uint32_t>(i)});
        return request;
    }
    std::vector<rapidjson::Value> Requests(rapidjson::Document* doc, const char* transport) {
        fake_.State(doc);
        std::vector<rapidjson::Value> out;
        for (auto& request : (*doc)["requests"].GetArray())
            if (std::string(request["transport"].GetString()) == transport)
                out.emplace_back(request, doc->GetAllocator());
        return out;
    }

    DetectFake fake_;
    std::shared_ptr<BaseImpl> base_;
    std::shared_ptr<FakeDns> dns_;
    std::shared_ptr<NetDetectorImpl> detector_;
};

// --- UDP ----------------------------------------------------------------------

TEST_F(NetDetectorTest, UdpFirstOfThreeAnsweredTheRestTimeOutAndEndTheProbe) {
    fake_.Set(R"({"answer":1})");
    Outcomes outcomes;
    const uint32_t id = detector_->StartUDPDetect(Request(3), outcomes.Callback());
    ASSERT_NE(0u, id);
    ASSERT_TRUE(outcomes.Wait());
    const auto result = outcomes.at(0);
    EXPECT_EQ(id, result->request_id);
    EXPECT_EQ(6100004, result->error_code);
    ASSERT_EQ((std::vector<int32_t>{0, 6100004, 6100004}), Codes(*result));
    EXPECT_EQ("pong:1", result->items[0].payload);
    EXPECT_GT(result->items[0].recv_time_ms, 0);
    EXPECT_EQ(0, result->items[1].recv_time_ms);
    // Two waits of 2000 ms after the first reply.
    EXPECT_GE(result->end_time_ms - result->items[0].recv_time_ms, 3900);
    EXPECT_EQ("127.0.0.1", result->ip);
    EXPECT_EQ(fake_.port(), result->port);
    EXPECT_EQ(0, result->cost_ms);

    rapidjson::Document doc;
    const auto sent = Requests(&doc, "udp");
    ASSERT_EQ(3u, sent.size());
    std::set<std::string> ids;
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(1, sent[i]["type"].GetInt());
        EXPECT_EQ(static_cast<int>(i + 1), sent[i]["fields"]["number"].GetInt());
        EXPECT_EQ("m" + std::to_string(i + 1), std::string(sent[i]["payload"].GetString()));
        ids.insert(sent[i]["fields"]["req_id"].GetString());
    }
    EXPECT_EQ(3u, ids.size());
}

TEST_F(NetDetectorTest, UdpRepliesThatDoNotAnswerTheWaitingRequestEndTheProbe) {
    struct Case {
        const char* knobs;
        size_t messages;
        int32_t code;
        size_t items;
    } cases[] = {
        {R"({"wrong_id":true})", 2, 6100002, 0},
        {R"({"type":1})", 2, 6100001, 0},
        // The reply to the first message comes while the second one waits.
        {R"({"delay_ms":2600})", 2, 6100002, 1},
        {R"({})", 2, 0, 2},
    };
    for (const auto& c : cases) {
        fake_.Clear();
        fake_.Set(c.knobs);
        Outcomes outcomes;
        ASSERT_NE(0u, detector_->StartUDPDetect(Request(c.messages), outcomes.Callback()));
        ASSERT_TRUE(outcomes.Wait()) << c.knobs;
        EXPECT_EQ(c.code, outcomes.at(0)->error_code) << c.knobs;
        EXPECT_EQ(c.items, outcomes.at(0)->items.size()) << c.knobs;
    }
}

TEST_F(NetDetectorTest, UdpReadsOnlyWholePacketsFromTheProbedAddressAndPort) {
    // This test is the server: one socket probed, one other sender.
    int probed = socket(AF_INET, SOCK_DGRAM, 0);
    int other = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, bind(probed, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    socklen_t length = sizeof(address);
    getsockname(probed, reinterpret_cast<sockaddr*>(&address), &length);

    Outcomes outcomes;
    ASSERT_NE(0u, detector_->StartUDPDetect(Request(1, ntohs(address.sin_port)),
                                            outcomes.Callback()));
    pollfd wait{probed, POLLIN, 0};
    ASSERT_EQ(1, poll(&wait, 1, 5000));
    char packet[4096];
    sockaddr_in client{};
    socklen_t client_length = sizeof(client);
    const ssize_t got = recvfrom(probed, packet, sizeof(packet), 0,
                                 reinterpret_cast<sockaddr*>(&client), &client_length);
    ASSERT_GT(got, 8);
    const size_t body = (static_cast<uint8_t>(packet[2]) << 8) | static_cast<uint8_t>(packet[3]);
    proto_detect::DetectRequest request;
    ASSERT_TRUE(request.ParseFromArray(packet + 8, static_cast<int>(body)));

    auto reply = [&](const std::string& payload) {
        proto_detect::DetectResponse response;
        response.set_req_id(request.req_id());
        const std::string encoded = response.SerializeAsString();
        std::string out = {static_cast<char>(0xAF), 0, 0, static_cast<char>(encoded.size()), 0,
                           static_cast<char>(payload.size()), 0, 2};
        return out + encoded + payload;
    };
    auto send = [&](int from, const std::string& bytes) {
        sendto(from, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&client),
               client_length);
    };
    send(other, reply("from elsewhere"));
    send(probed, std::string("\xAF\x00\x00", 3));
    send(probed, reply("right"));
    ASSERT_TRUE(outcomes.Wait());
    EXPECT_EQ(0, outcomes.at(0)->error_code);
    ASSERT_EQ(1u, outcomes.at(0)->items.size());
    EXPECT_EQ("right", outcomes.at(0)->items[0].payload);
    close(probed);
    close(other);
}

// --- TCP ----------------------------------------------------------------------

TEST_F(NetDetectorTest, TcpExchangesRunToTheirEndOrStopAtTheFirstFault) {
    struct Case {
        const char* knobs;
        size_t messages;
        int32_t code;
        size_t items;
        // The second message is too large for a packet.
        bool oversized = false;
    } cases[] = {
        {R"({})", 2, 0, 2},
        {R"({})", 0, 0, 0},
        // Each byte of the reply comes on its own.
        {R"({"split":true})", 1, 0, 1},
        {R"({"close":1})", 3, 6100006, 1},
        {R"({"wrong_id":true})", 1, 6100002, 0},
        {R"({"type":1})", 1, 6100001, 0},
        // A message too large for a packet ends the exchange there.
        {R"({})", 3, 0, 1, true},
    };
    for (const auto& c : cases) {
        fake_.Clear();
        fake_.Set(c.knobs);
        KivoNetDetectRequest request = Request(c.messages);
        if (c.oversized)
            request.messages[1].payload.assign(2048, 'x');
        Outcomes outcomes;
        const uint32_t id = detector_->StartTCPDetect(request, outcomes.Callback());
        ASSERT_NE(0u, id);
        ASSERT_TRUE(outcomes.Wait()) << c.knobs;
        const auto result = outcomes.at(0);
        EXPECT_EQ(id, result->request_id);
        EXPECT_EQ(c.code, result->error_code) << c.knobs;
        ASSERT_EQ(c.items, result->items.size()) << c.knobs;
        for (size_t i = 0; i < c.items; ++i) {
            EXPECT_EQ("pong:" + std::to_string(i + 1), result->items[i].payload);
            EXPECT_LE(result->items[i].send_time_ms, result->items[i].recv_time_ms);
        }
        EXPECT_GE(result->cost_ms, 0);
        EXPECT_LE(result->start_time_ms, result->dns_begin_ms);
        EXPECT_LE(result->dns_end_ms, result->end_time_ms);
        // The fake counts a connection on its own thread, possibly after the
        // probe has already reported.
        rapidjson::Document doc;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            fake_.State(&doc);
            if (doc["connections"].GetInt() >= 1)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < deadline);
        EXPECT_EQ(1, doc["connections"].GetInt()) << c.knobs;
    }
}

TEST_F(NetDetectorTest, TcpSilenceEndsTheProbeAfterTwoSecondsRefusalAtOnce) {
    fake_.Set(R"({"answer":0})");
    Outcomes silent;
    ASSERT_NE(0u, detector_->StartTCPDetect(Request(2), silent.Callback()));
    ASSERT_TRUE(silent.Wait());
    const auto result = silent.at(0);
    EXPECT_EQ(6100004, result->error_code);
    EXPECT_TRUE(result->items.empty());
    const int64_t waited = result->end_time_ms - result->start_time_ms;
    EXPECT_GE(waited, 1950);
    EXPECT_LT(waited, 4000);

    Outcomes refused;
    ASSERT_NE(0u, detector_->StartTCPDetect(Request(1, ClosedPort()), refused.Callback()));
    ASSERT_TRUE(refused.Wait());
    EXPECT_EQ(1001004, refused.at(0)->error_code);
}

TEST_F(NetDetectorTest, TargetsResolveThroughTheDnsModuleWhenAsked) {
    dns_->Set("detect.kivo.test", Answer({{"127.0.0.1", 2}}));
    Outcomes found, missing, tcp_missing;
    KivoNetDetectRequest request = Request(1);
    request.target = "detect.kivo.test";
    request.use_dns_module = true;
    ASSERT_NE(0u, detector_->StartTCPDetect(request, found.Callback()));
    request.target = "nowhere.kivo.test";
    ASSERT_NE(0u, detector_->StartUDPDetect(request, missing.Callback()));
    ASSERT_NE(0u, detector_->StartTCPDetect(request, tcp_missing.Callback()));
    ASSERT_TRUE(found.Wait());
    ASSERT_TRUE(missing.Wait());
    ASSERT_TRUE(tcp_missing.Wait());
    EXPECT_EQ(0, found.at(0)->error_code);
    EXPECT_EQ("detect.kivo.test", found.at(0)->ip);
    for (Outcomes* outcome : {&missing, &tcp_missing}) {
        EXPECT_EQ(1000404, outcome->at(0)->error_code);
        EXPECT_TRUE(outcome->at(0)->items.empty());
    }
}

// --- keys, stops, reports -----------------------------------------------------

TEST_F(NetDetectorTest, ASecondProbeOfAPendingTargetIsAnsweredAndTheFirstGoesOn) {
    fake_.Set(R"({"answer":0})");
    Outcomes first_tcp, second_tcp, first_udp, second_udp;
    const uint32_t tcp1 = detector_->StartTCPDetect(Request(1), first_tcp.Callback());
    const uint32_t tcp2 = detector_->StartTCPDetect(Request(1), second_tcp.Callback());
    const uint32_t udp1 = detector_->StartUDPDetect(Request(1), first_udp.Callback());
    const uint32_t udp2 = detector_->StartUDPDetect(Request(1), second_udp.Callback());
    ASSERT_TRUE(second_tcp.Wait());
    ASSERT_TRUE(second_udp.Wait());
    EXPECT_EQ(tcp2, second_tcp.at(0)->request_id);
    EXPECT_EQ(1001010, second_tcp.at(0)->error_code);
    EXPECT_EQ(udp2, second_udp.at(0)->request_id);
    EXPECT_EQ(1001009, second_udp.at(0)->error_code);
    EXPECT_EQ(0, second_tcp.at(0)->end_time_ms);
    ASSERT_TRUE(first_tcp.Wait());
    ASSERT_TRUE(first_udp.Wait());
    EXPECT_EQ(tcp1, first_tcp.at(0)->request_id);
    EXPECT_EQ(6100004, first_tcp.at(0)->error_code);
    EXPECT_EQ(udp1, first_udp.at(0)->request_id);
    EXPECT_EQ(1u, second_tcp.count());
}

TEST_F(NetDetectorTest, ReportsComeForTcpWhenAskedNeverForUdpAndNotAfterAStop) {
    Reports reports;
    detector_->SetReportDetectDelegate(reports.Callback());
    KivoNetDetectRequest request = Request(1);
    request.need_report = true;
    request.report_tag = 9;
    Outcomes tcp, udp;
    ASSERT_NE(0u, detector_->StartTCPDetect(request, tcp.Callback()));
    ASSERT_NE(0u, detector_->StartUDPDetect(request, udp.Callback()));
    ASSERT_TRUE(tcp.Wait());
    ASSERT_TRUE(udp.Wait());
    ASSERT_TRUE(reports.Wait());
    const auto report = reports.at(0);
    EXPECT_EQ(0u, report->detect_type);
    EXPECT_EQ(9, report->report_tag);
    EXPECT_EQ("127.0.0.1:" + std::to_string(fake_.port()), report->key);
    EXPECT_EQ(0, report->error_code);
    EXPECT_EQ(tcp.at(0)->end_time_ms, report->end_time_ms);

    // A stopped probe ends without callback or report; the other goes on.
    fake_.Set(R"({"answer":0})");
    Outcomes stopped, kept;
    const uint32_t id = detector_->StartTCPDetect(request, stopped.Callback());
    dns_->Set("other.kivo.test", Answer({{"127.0.0.1", 2}}));
    KivoNetDetectRequest other = request;
    other.target = "other.kivo.test";
    other.use_dns_module = true;
    ASSERT_NE(0u, detector_->StartTCPDetect(other, kept.Callback()));
    detector_->StopTCPDetect(id);
    ASSERT_TRUE(kept.Wait());
    EXPECT_EQ(6100004, kept.at(0)->error_code);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(0u, stopped.count());
    ASSERT_EQ(2u, reports.count());
    EXPECT_EQ("other.kivo.test:" + std::to_string(fake_.port()), reports.at(1)->key);

    // UnInit forgets what is pending.
    Outcomes dropped;
    ASSERT_NE(0u, detector_->StartUDPDetect(other, dropped.Callback()));
    detector_->UnInit();
    std::this_thread::sleep_for(std::chrono::milliseconds(2600));
    EXPECT_EQ(0u, dropped.count());
    EXPECT_EQ(1u, udp.count());
}

// An outcome is logged, handed to the callback, reported and only then
// forgotten; an UnInit from the callback is queued behind that delivery.
TEST_F(NetDetectorTest, AnOutcomeIsLoggedToldAndReportedBeforeAnUnInitFromItsCallback) {
    Reports reports;
    detector_->SetReportDetectDelegate(reports.Callback());
    KivoNetDetectRequest request = Request(1);
    request.need_report = true;
    const std::string logged = "[NetDetectorImpl::NotifyTCPDetectResult] key 127.0.0.1:" +
                               std::to_string(fake_.port()) + ", error 0";
    const std::string cleared = "[NetDetectorImpl::UnInit] enter";
    std::mutex mutex;
    bool logged_first = false;
    bool reported_first = true;
    bool cleared_inside = true;
    Outcomes outcomes;
    KivoNetDetectCallback record = outcomes.Callback();
    auto detector = detector_;
    ASSERT_NE(0u, detector_->StartTCPDetect(
                      request, [&, record, detector](const std::shared_ptr<KivoNetDetectResult>& r) {
                          {
                              std::lock_guard<std::mutex> lock(mutex);
                              logged_first = ConnLogCapture::Has(logged);
                              reported_first = reports.count() > 0;
                              detector->UnInit();
                              cleared_inside = ConnLogCapture::Has(cleared);
                          }
                          record(r);
                      }));
    ASSERT_TRUE(outcomes.Wait());
    ASSERT_TRUE(ConnLogCapture::WaitFor(cleared, 15000));
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_TRUE(logged_first);
    EXPECT_FALSE(reported_first);
    EXPECT_FALSE(cleared_inside);
    EXPECT_TRUE(ConnLogCapture::Has("[NetDetectorImpl::UnInit] begin"));
    // The delivery under way still reached the delegate.
    EXPECT_EQ(1u, reports.count());
    EXPECT_EQ(1, ConnLogCapture::Count(logged));
}

TEST_F(NetDetectorTest, BadRequestsAreRefusedAtOnce) {
    Outcomes outcomes;
    KivoNetDetectRequest request = Request(1);
    request.port = 0;
    EXPECT_EQ(0u, detector_->StartTCPDetect(request, outcomes.Callback()));
    EXPECT_EQ(0u, detector_->StartUDPDetect(request, outcomes.Callback()));
    request.port = 70000;
    EXPECT_EQ(0u, detector_->StartTCPDetect(request, outcomes.Callback()));
    request = Request(1);
    request.target.clear();
    EXPECT_EQ(0u, detector_->StartTCPDetect(request, outcomes.Callback()));
    EXPECT_EQ(0u, detector_->StartUDPDetect(request, outcomes.Callback()));
    EXPECT_EQ(0u, detector_->StartTCPDetect(Request(1), nullptr));
    EXPECT_EQ(0u, detector_->StartUDPDetect(Request(1), nullptr));
    EXPECT_TRUE(ConnLogCapture::Has("[NetDetectorImpl::StartUDPDetect] detect callback is nullptr"));
    EXPECT_EQ(0u, detector_->StartHTTPDetect(KivoHttpDetectRequest(), outcomes.Callback()));
    EXPECT_FALSE(outcomes.Wait(1, 300));
}

// --- HTTP ---------------------------------------------------------------------

TEST(HttpProbePortTest, TheUrlsOwnPortElseTheSchemesLowerCase) {
    const std::pair<const char*, int32_t> cases[] = {
        {"https://a.kivo.test/ping", 443}, {"http://a.kivo.test/ping", 80},
        {"HTTPS://a.kivo.test/ping", 80},  {"http://a.kivo.test/https", 80},
        {"http://a.kivo.test:8080/", 8080}, {"https://[::1]:8443/x", 8443},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, HTTPDetector::ProbePort(c.first)) << c.first;
}

class HttpProbeTest : public NetDetectorTest {
  protected:
    void SetUp() override {
        NetDetectorTest::SetUp();
        ASSERT_TRUE(http_fake_.running());
        ASSERT_EQ(0, KivoConnectionHttp::GetInstance()->Init());
        http_fake_.Route("/probe", R"({"status":200,"body":"hello"})");
    }
    KivoHttpDetectRequest Probe(bool post_json) {
        KivoHttpDetectRequest request;
        request.url = http_fake_.Url("/probe");
        request.host = "127.0.0.1";
        request.post_json = post_json;
        return request;
    }
    FakeHttp http_fake_;
};

TEST_F(HttpProbeTest, PostSendsTheIdentityAndKeepsTheReplyGetKeepsNothing) {
    Outcomes posts, get;
    ASSERT_NE(0u, detector_->StartHTTPDetect(Probe(true), posts.Callback()));
    ASSERT_TRUE(posts.Wait());
    ASSERT_NE(0u, detector_->StartHTTPDetect(Probe(true), posts.Callback()));
    ASSERT_TRUE(posts.Wait(2));
    ASSERT_NE(0u, detector_->StartHTTPDetect(Probe(false), get.Callback()));
    ASSERT_TRUE(get.Wait());

    const auto post = posts.at(0);
    EXPECT_EQ(0, post->error_code);
    EXPECT_EQ("127.0.0.1", post->ip);
    EXPECT_EQ(http_fake_.port(), post->port);
    EXPECT_EQ(post->end_time_ms - post->start_time_ms, post->cost_ms);
    ASSERT_EQ(1u, post->items.size());
    EXPECT_EQ("hello", post->items[0].payload);
    EXPECT_EQ(0, get.at(0)->error_code);
    EXPECT_TRUE(get.at(0)->items.empty());

    rapidjson::Document doc;
    http_fake_.Requests(&doc);
    const auto& requests = doc["requests"];
    ASSERT_EQ(3u, requests.Size());
    const std::regex body(
        R"re(\{"appid":0,"biz_type":0,"mode":1,"id_name":"","reqid":"(\d+-\d+)"\})re");
    std::smatch first, second;
    const std::string body0 = requests[0]["body"].GetString();
    const std::string body1 = requests[1]["body"].GetString();
    ASSERT_TRUE(std::regex_match(body0, first, body)) << body0;
    ASSERT_TRUE(std::regex_match(body1, second, body)) << body1;
    EXPECT_NE(first[1].str(), second[1].str());
    EXPECT_EQ("POST", std::string(requests[0]["method"].GetString()));
    EXPECT_EQ("application/json; charset=utf-8",
              kivo_http_test::HeaderOf(requests[0], "Content-Type"));
    EXPECT_EQ("GET", std::string(requests[2]["method"].GetString()));
}

// A probe is one attempt: a failed answer is its outcome, never tried again.
TEST_F(HttpProbeTest, AFailedProbeIsNotTriedAgain) {
    for (const char* behaviour : {R"({"status":500,"body":"down"})", R"({"status":404})"}) {
        http_fake_.Route("/probe", behaviour);
        const size_t before = http_fake_.RequestCount();
        Outcomes outcomes;
        ASSERT_NE(0u, detector_->StartHTTPDetect(Probe(false), outcomes.Callback()));
        ASSERT_TRUE(outcomes.Wait()) << behaviour;
        EXPECT_NE(0, outcomes.at(0)->error_code) << behaviour;
        EXPECT_EQ(before + 1, http_fake_.RequestCount()) << behaviour;
    }
}

TEST_F(HttpProbeTest, AddressesComeFromTheDnsModuleWhenAskedAndTheirAbsenceIsReported) {
    const std::string authority = "probe.kivo.test:" + std::to_string(http_fake_.port());
    DNSData answer = Answer({{"127.0.0.1", 2}});
    answer.start_time = 1000;
    answer.end_time = 1005;
    dns_->Set("probe.kivo.test", answer);
    KivoHttpDetectRequest request;
    request.url = "http://" + authority + "/probe";
    request.use_dns_module = true;
    Outcomes found, missing, hostless;
    ASSERT_NE(0u, detector_->StartHTTPDetect(request, found.Callback()));
    ASSERT_TRUE(found.Wait());
    EXPECT_EQ(0, found.at(0)->error_code);
    EXPECT_EQ("127.0.0.1", found.at(0)->ip);
    EXPECT_EQ(1000, found.at(0)->dns_begin_ms);
    EXPECT_EQ(1005, found.at(0)->dns_end_ms);
    rapidjson::Document doc;
    http_fake_.Requests(&doc);
    ASSERT_EQ(1u, doc["requests"].Size());
    EXPECT_EQ(authority, kivo_http_test::HeaderOf(doc["requests"][0], "Host"));

    request.url = "http://nowhere.kivo.test/probe";
    ASSERT_NE(0u, detector_->StartHTTPDetect(request, missing.Callback()));
    request.url = "no-scheme/probe";
    ASSERT_NE(0u, detector_->StartHTTPDetect(request, hostless.Callback()));
    ASSERT_TRUE(missing.Wait());
    ASSERT_TRUE(hostless.Wait());
    EXPECT_EQ(1000404, missing.at(0)->error_code);
    EXPECT_EQ("", missing.at(0)->ip);
    EXPECT_EQ(80, missing.at(0)->port);
    EXPECT_EQ(1001006, hostless.at(0)->error_code);
    EXPECT_EQ(1u, http_fake_.RequestCount());
}

TEST_F(HttpProbeTest, PendingUrlsAnswerTheSecondProbeOrGiveWayToAnUnwatchedOne) {
    http_fake_.Route("/slow", R"({"status":200,"body":"late","delay_ms":600})");
    Reports reports;
    detector_->SetReportDetectDelegate(reports.Callback());
    KivoHttpDetectRequest plain = Probe(false);
    plain.url = http_fake_.Url("/slow");
    Outcomes first, second;
    const uint32_t id = detector_->StartHTTPDetect(plain, first.Callback());
    ASSERT_NE(0u, detector_->StartHTTPDetect(plain, second.Callback()));
    ASSERT_TRUE(second.Wait());
    EXPECT_EQ(1001005, second.at(0)->error_code);
    ASSERT_TRUE(first.Wait());
    EXPECT_EQ(id, first.at(0)->request_id);
    EXPECT_EQ(0, first.at(0)->error_code);

    // Through the DNS module the key carries the port; a probe without a
    // callback replaces the pending one, whose outcome then never comes.
    dns_->Set("127.0.0.1", Answer({{"127.0.0.1", 2}}));
    KivoHttpDetectRequest watched = plain;
    watched.use_dns_module = true;
    watched.need_report = true;
    Outcomes replaced;
    ASSERT_NE(0u, detector_->StartHTTPDetect(watched, replaced.Callback()));
    ASSERT_NE(0u, detector_->StartHTTPDetect(watched, nullptr));
    ASSERT_TRUE(reports.Wait());
    EXPECT_EQ(1u, reports.count());
    EXPECT_EQ(1u, reports.at(0)->detect_type);
    EXPECT_EQ(plain.url + ":0", reports.at(0)->key);
    EXPECT_EQ(0, reports.at(0)->report_tag);
    EXPECT_TRUE(WaitFor([&] { return http_fake_.RequestCount() >= 3; }, 5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_EQ(0u, replaced.count());
    EXPECT_EQ(1u, reports.count());
}

// The HTTP module pings a failing domain's backup through the facade's own
// detector, which reaches the HTTP fake and reports under "URL:0".
TEST(DetectorFacadeServiceTest, BackupDomainPingReachesTheServerThroughTheFacadesDetector) {
    FakeHttp fake;
    ASSERT_TRUE(fake.running());
    fake.Route("/ping", R"({"status":200,"body":"pong"})");
    // The probe resolves the backup domain through the real DNS module.
    auto pool = KivoConnectionThreadPool::GetInstance();
    pool->Init(15, 60000);
    ASSERT_EQ(0u, KivoConnectionDNS::GetInstance()->Init());
    ASSERT_EQ(0, KivoConnectionHttp::GetInstance()->Init());
    auto facade = KivoConnectionNetDetect::GetInstance();
    Reports reports;
    facade->SetReportDetectDelegate(reports.Callback());

    auto dns = std::make_shared<FakeDns>();
    const std::string backup = "127.0.0.1:" + std::to_string(fake.port());
    dns->Set("svc.kivo.test", Answer({{"127.0.0.1", 2}}, "", backup));
    auto http = std::make_shared<HttpImpl>();
    http->SetDnsSource(dns);
    ASSERT_EQ(0, http->Init());
    kivo_http_test::Results results;
    const std::string url = "http://svc.kivo.test:" + std::to_string(ClosedPort()) + "/api";
    HttpImpl* raw = http.get();
    HttpRequestConfig config;
    config.max_tries = 2;
    ASSERT_NE(0u, http->StartRequest(
                      [raw, url](unsigned, std::shared_ptr<HttpClient> client) {
                          return static_cast<unsigned>(raw->HttpClientGet(client, url));
                      },
                      results.Completion(), config));
    ASSERT_TRUE(results.Wait(1));
    ASSERT_TRUE(reports.Wait());
    EXPECT_EQ("http://" + backup + "/ping:0", reports.at(0)->key);
    EXPECT_EQ(0, reports.at(0)->error_code);
    rapidjson::Document doc;
    fake.Requests(&doc);
    ASSERT_GE(doc["requests"].Size(), 1u);
    EXPECT_EQ("GET", std::string(doc["requests"][0]["method"].GetString()));
    EXPECT_EQ("/ping", std::string(doc["requests"][0]["path"].GetString()));
    facade->SetReportDetectDelegate(nullptr);
    http->UnInit();
    KivoConnectionHttp::GetInstance()->UnInit();
    KivoConnectionDNS::GetInstance()->UnInit();
    pool->UnInit();
}

}  // namespace
