// The agent and detector facades: what they do without an implementation,
// their own checks, and one-to-one forwarding to an installed one.
#include <gtest/gtest.h>

#include "connection/agent/kivo_connection_agent.h"
#include "connection/detector/kivo_connection_net_detect.h"
#include "http_test_support.h"

namespace {

using namespace KIVO::CONNECTION;

// Stands in for a real agent. It stores the arguments it gets, and its calls return different
// fixed numbers (41, 7, 8, 9), so a facade that forwards to the wrong operation or replaces the
// result is caught.
class RecordingAgent : public INetAgent {
  public:
    int Init() override {
        ++inits;
        return 0;
    }
    void UnInit() override { ++uninits; }
    void SetAppInfo(const KivoAppInfo& info) override { app = info; }
    void SetUserInfo(const std::string& id) override { user = id; }
    void SetNetAgentDefaultDomain(const std::string& d) override { domain = d; }
    void SetNetAgentBackupInfo(const std::vector<std::string>& a) override { backups = a; }
    // Only whether the pointer is null is kept, never the pointer itself, so a test may pass the
    // address of a local.
    void SetDispatchResult(KivoNetAgentAddressInfo* info) override {
        ++dispatches;
        null_dispatch = info == nullptr;
    }
    void SetRequestFreqLimit(unsigned l) override { limit = l; }
    // The completion is never called; tests look only at the id and at what was recorded. A null
    // config is recorded as 0 tries, which cannot be confused with the 6 used below.
    unsigned StartHttpRequest(const NetAgentHttpRequest& request,
                              const NetAgentHttpCompletion&,
                              const HttpRequestConfig* config) override {
        path = request.path;
        tries = config ? config->max_tries : 0;
        return 41;
    }
    int ConnectProxy(const NetAgentProxyConnectRequest&, unsigned) override { return 7; }
    void DisconnectProxy(unsigned) override {}
    unsigned GetInitConfigByAgent(NetAgentBusinessType,
                                  int,
                                  const std::string&,
                                  unsigned long long,
                                  const NetAgentInitConfigCallback&) override {
        return 8;
    }
    int SendProxyData(unsigned, const std::string&, const NetAgentProxyDataExtra&) override {
        return 9;
    }
    // The delegate setters do nothing, as no test here examines them.
    void SetNetAgentProxyServicesConnectEventDelegate(
        const ProxyServicesConnectDelegate&) override {}
    void SetDispatchResultUpdateDelegate(const DispatchResultUpdateDelegate&) override {}
    void SetReportDispatchEventDelegate(const ReportDispatchEventDelegate&) override {}
    void SetReportNetAgentConnectEventDelegate(const ReportConnectEventDelegate&) override {}
    void SetReportNetAgentDisconnectEventDelegate(const ReportDisconnectEventDelegate&) override {}
    void SetReportNetAgentProxyEventDelegate(const ReportProxyEventDelegate&) override {}

    // Counters rather than flags, so that a call forwarded twice would show.
    int inits = 0, uninits = 0, dispatches = 0;
    bool null_dispatch = false;
    unsigned limit = 0, tries = 0;
    KivoAppInfo app;
    std::string user, domain, path;
    std::vector<std::string> backups;
};

// Records which operation each call reached, with its request and id.
class RecordingDetector : public INetDetector {
  public:
    void UnInit() override { calls.push_back("uninit"); }
    uint32_t StartTCPDetect(const KivoNetDetectRequest& request,
                            const KivoNetDetectCallback& callback) override {
        // The operations return 11, 22 and 33, so an id reveals which one was reached.
        return Started("tcp " + request.target, callback, 11);
    }
    void StopTCPDetect(uint32_t id) override { calls.push_back("stop tcp " + std::to_string(id)); }
    uint32_t StartUDPDetect(const KivoNetDetectRequest& request,
                            const KivoNetDetectCallback& callback) override {
        return Started("udp " + request.target, callback, 22);
    }
    void StopUDPDetect(uint32_t id) override { calls.push_back("stop udp " + std::to_string(id)); }
    uint32_t StartHTTPDetect(const KivoHttpDetectRequest& request,
                             const KivoNetDetectCallback& callback) override {
        return Started("http " + request.url, callback, 33);
    }
    void StopHTTPDetect(uint32_t id) override {
        calls.push_back("stop http " + std::to_string(id));
    }
    // Calls the delegate before returning, so the test needs no wait to see that the one it gave
    // the facade arrived intact. An empty delegate is recorded but not called.
    void SetReportDetectDelegate(const KivoDetectReportDelegate& delegate) override {
        calls.push_back("delegate");
        if (delegate)
            delegate(std::make_shared<KivoDetectReportInfo>());
    }

    std::vector<std::string> calls;

  private:
    // Shared by the three start operations. The callback runs synchronously with the same id that
    // is then returned, so a caller sees the result before it has the id. A null callback is
    // skipped.
    uint32_t Started(const std::string& call, const KivoNetDetectCallback& callback, uint32_t id) {
        calls.push_back(call);
        if (callback) {
            auto result = std::make_shared<KivoNetDetectResult>();
            result->request_id = id;
            callback(result);
        }
        return id;
    }
};

TEST(AgentFacadeTest, WithoutAgentInitRefusesAndNothingIsSent) {
    auto facade = KivoConnectionAgent::GetInstance();
    // The facade is one object for the whole process, so an agent left by another test must be
    // removed first.
    facade->SetAgent(nullptr);
    // With no agent installed, Init reports this error code rather than success.
    EXPECT_EQ(1102001, facade->Init());
    // Has nothing to forward to and must simply return.
    facade->UnInit();
    NetAgentHttpRequest request;
    request.service = "svc";
    request.path = "/x";
    // The request has a service, a path and a completion, so the 0 comes from the missing agent
    // alone.
    EXPECT_EQ(0u, facade->StartHttpRequest(
                      request, [](std::shared_ptr<HttpContext>) {}, HttpRequestConfig()));
    EXPECT_EQ(facade, KivoConnectionAgent::GetInstance());
}

// Installs an agent, sends one call of each kind through the facade, then compares what the agent
// recorded.
TEST(AgentFacadeTest, ForwardsToTheInstalledAgentAndRefusesEmptyCompletion) {
    auto agent = std::make_shared<RecordingAgent>();
    auto facade = KivoConnectionAgent::GetInstance();
    facade->SetAgent(agent);
    EXPECT_EQ(0, facade->Init());
    KivoAppInfo info;
    info.app_id = 12;
    info.user_id = "u1";
    facade->SetAppInfo(info);
    facade->SetNetAgentDefaultDomain("hub.kivo.test");
    facade->SetNetAgentBackupInfo({"127.0.0.1:443"});
    facade->SetDispatchResult(nullptr);
    facade->SetRequestFreqLimit(30);

    NetAgentHttpRequest request;
    request.service = "svc";
    request.path = "/room/get";
    HttpRequestConfig config;
    config.max_tries = 6;
    // An empty completion is refused by the facade itself. The agent's path is still empty
    // afterwards, which shows that the request never got there.
    EXPECT_EQ(0u, facade->StartHttpRequest(request, nullptr, config));
    EXPECT_EQ("", agent->path);
    // The same request with a completion goes through, and the agent's own id 41 comes back
    // unchanged.
    EXPECT_EQ(41u, facade->StartHttpRequest(
                       request, [](std::shared_ptr<HttpContext>) {}, config));
    EXPECT_EQ("/room/get", agent->path);
    // The facade takes the config by reference and the agent by pointer; the value 6 shows that
    // the caller's settings survive that step.
    EXPECT_EQ(6u, agent->tries);
    EXPECT_EQ(7, facade->ConnectProxy(NetAgentProxyConnectRequest(), 1));
    EXPECT_EQ(9, facade->SendProxyData(1, "d", NetAgentProxyDataExtra()));
    facade->UnInit();

    // Exactly one each: neither installing the agent nor the other calls may trigger Init or
    // UnInit.
    EXPECT_EQ(1, agent->inits);
    EXPECT_EQ(1, agent->uninits);
    EXPECT_EQ(12u, agent->app.app_id);
    EXPECT_EQ("hub.kivo.test", agent->domain);
    EXPECT_EQ(std::vector<std::string>{"127.0.0.1:443"}, agent->backups);
    // The null result was passed on as null, not filtered out by the facade.
    EXPECT_TRUE(agent->null_dispatch);
    EXPECT_EQ(30u, agent->limit);
    // Uninstalls the agent because the facade outlives this test and would otherwise keep it for
    // the next one.
    facade->SetAgent(nullptr);
}

TEST(AgentFacadeTest, ProxyAndConfigCallsAnswerZeroWithoutAgentAndForwardWithOne) {
    auto facade = KivoConnectionAgent::GetInstance();
    facade->SetAgent(nullptr);
    EXPECT_EQ(0, facade->ConnectProxy(NetAgentProxyConnectRequest(), 1));
    EXPECT_EQ(0, facade->SendProxyData(1, "d", NetAgentProxyDataExtra()));
    // The callback is null here and again below, where the agent is reached and answers 8. Unlike
    // StartHttpRequest, this call does not insist on a callback.
    EXPECT_EQ(0u, facade->GetInitConfigByAgent(NetAgentBusinessType(), 10, "t", 1, nullptr));

    auto agent = std::make_shared<RecordingAgent>();
    facade->SetAgent(agent);
    EXPECT_EQ(8u, facade->GetInitConfigByAgent(NetAgentBusinessType(), 10, "t", 1, nullptr));
    KivoNetAgentAddressInfo info;
    // Complements the null case of the previous test: a real address must arrive as non-null, and
    // exactly once.
    facade->SetDispatchResult(&info);
    EXPECT_EQ(1, agent->dispatches);
    EXPECT_FALSE(agent->null_dispatch);
    facade->SetAgent(nullptr);
}

TEST(DetectorFacadeTest, EmptyUrlOrNoDetectorStartsNothingAndInitHasNoEffect) {
    auto facade = KivoConnectionNetDetect::GetInstance();
    facade->SetDetector(nullptr);
    // Must return quietly even though no detector is installed.
    facade->Init();
    KivoHttpDetectRequest request;
    request.url = "http://backup.kivo.test/ping";
    // The URL is valid, so only the missing detector can explain the 0.
    EXPECT_EQ(0u, facade->StartHTTPDetect(request, nullptr));

    auto detector = std::make_shared<kivo_http_test::FakeDetector>();
    facade->SetDetector(detector);
    KivoHttpDetectRequest empty;
    // Now a detector is present, so the 0 comes from the empty URL. The fake's empty request list
    // confirms that the facade stopped it.
    EXPECT_EQ(0u, facade->StartHTTPDetect(empty, nullptr));
    EXPECT_TRUE(detector->http().empty());
    // A null callback is accepted, and the id comes from the fake detector.
    EXPECT_EQ(1u, facade->StartHTTPDetect(request, nullptr));
    // Must hold before the first element is read.
    ASSERT_EQ(1u, detector->http().size());
    EXPECT_EQ(request.url, detector->http()[0].url);
    facade->SetDetector(nullptr);
}

// Drives each facade operation once and compares the detector's full call list, so a swapped,
// repeated or extra call fails the test.
TEST(DetectorFacadeTest, EachOperationReachesItsOwnDetectorOperation) {
    auto detector = std::make_shared<RecordingDetector>();
    auto facade = KivoConnectionNetDetect::GetInstance();
    facade->SetDetector(detector);
    std::vector<uint32_t> delivered;
    // Collects ids by reference. The recording detector calls back during the start call, so
    // delivered is complete as soon as the three starts return.
    auto callback = [&](const std::shared_ptr<KivoNetDetectResult>& result) {
        delivered.push_back(result->request_id);
    };
    KivoNetDetectRequest tcp;
    tcp.target = "t.kivo.test";
    KivoNetDetectRequest udp;
    udp.target = "u.kivo.test";
    KivoHttpDetectRequest http;
    http.url = "http://h.kivo.test/ping";
    // Init has nothing to start and must not stop the installed detector.
    facade->Init();
    EXPECT_TRUE(detector->calls.empty());
    EXPECT_EQ(11u, facade->StartTCPDetect(tcp, callback));
    EXPECT_EQ(22u, facade->StartUDPDetect(udp, callback));
    EXPECT_EQ(33u, facade->StartHTTPDetect(http, callback));
    // The ids 1, 2 and 3 differ from those returned above, which shows that the facade passes on
    // the caller's id without looking it up.
    facade->StopTCPDetect(1);
    facade->StopUDPDetect(2);
    facade->StopHTTPDetect(3);
    int reports = 0;
    // Counts only non-null reports. The detector calls the delegate during this call, so one
    // report is expected.
    facade->SetReportDetectDelegate(
        [&](const std::shared_ptr<KivoDetectReportInfo>& info) { reports += info ? 1 : 0; });
    facade->UnInit();

    // The list is in call order, and each entry carries the target or id, so operation, argument
    // and order are checked together.
    EXPECT_EQ((std::vector<std::string>{"tcp t.kivo.test", "udp u.kivo.test",
                                        "http http://h.kivo.test/ping", "stop tcp 1", "stop udp 2",
                                        "stop http 3", "delegate", "uninit"}),
              detector->calls);
    // The callbacks received the same ids that the start calls returned, in the same order.
    EXPECT_EQ((std::vector<uint32_t>{11, 22, 33}), delivered);
    EXPECT_EQ(1, reports);
    facade->SetDetector(nullptr);
    // With the detector removed, the same requests that worked above now start nothing.
    EXPECT_EQ(0u, facade->StartTCPDetect(tcp, callback));
    EXPECT_EQ(0u, facade->StartUDPDetect(udp, callback));
}

}  // namespace
