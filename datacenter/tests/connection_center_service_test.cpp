// The connection centre against the fake HTTP server (direct mode) and an
// in-process net agent (agent mode), with replies on a task of the test.
#include "datacenter/kernel/connection/kivo_halla_connection_center.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "connection/agent/kivo_connection_agent.h"
#include "connection/agent/kivo_net_agent.h"
#include "connection/http/kivo_connection_http.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/tests/dcs_test_support.h"
#include "testing/fake_service.h"

namespace {

using KIVO::HallaConnectionCenter;

// One callback as it was seen when it ran. A null body and an empty one both leave "body" empty,
// so has_body is what tells them apart.
struct Reply {
    uint32_t seq = 0;
    std::string body;
    bool has_body = false;
    bool has_headers = false;
    uint32_t error = 0;
    bool on_reply_task = false;
};

// Collects replies from whichever thread delivers them; the mutex guards the list. The callbacks
// keep a plain pointer to this object, so it must outlive each request that may still answer.
class Replies {
  public:
    KIVO::HttpReplyCallback Callback(CKIVOTaskBase* task) {
        return [this, task](uint32_t seq, std::shared_ptr<std::string> body, uint32_t error) {
            Reply r;
            r.seq = seq;
            r.has_body = body != nullptr;
            r.body = body ? *body : "";
            r.error = error;
            // Taken while the callback runs, as the current task can only be asked for on the
            // thread that is executing it.
            r.on_reply_task = CKIVOTaskBase::GetCurrentTask() == task;
            Add(r);
        };
    }
    void Add(const Reply& r) {
        std::lock_guard<std::mutex> lock(mutex_);
        replies_.push_back(r);
        cv_.notify_all();
    }
    // Waits until at least n replies have come since the test began, not n new ones: a second
    // request is awaited with 2. The condition is tested before sleeping, so a reply that came
    // earlier is not missed. False means the time ran out.
    bool WaitFor(size_t n, int ms = 60000) {
        std::unique_lock<std::mutex> lock(mutex_);
        return cv_.wait_for(lock, std::chrono::milliseconds(ms),
                            [&] { return replies_.size() >= n; });
    }
    // Returns a copy, so the caller can read it without the lock. An index not yet filled throws,
    // which is why tests wait for the count first.
    Reply At(size_t i) {
        std::lock_guard<std::mutex> lock(mutex_);
        return replies_.at(i);
    }
    size_t Count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return replies_.size();
    }

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Reply> replies_;
};

// F3: records each request and completes it from its own thread.
class FakeAgent : public KIVO::CONNECTION::INetAgent {
  public:
    int Init() override { return 0; }
    void UnInit() override {}
    void SetAppInfo(const KIVO::CONNECTION::KivoAppInfo& info) override { app_info = info; }
    void SetUserInfo(const std::string&) override {}
    void SetNetAgentDefaultDomain(const std::string& domain) override { default_domain = domain; }
    void SetNetAgentBackupInfo(const std::vector<std::string>& addresses) override {
        backups = addresses;
    }
    void SetDispatchResult(KIVO::CONNECTION::KivoNetAgentAddressInfo*) override {}
    void SetRequestFreqLimit(unsigned) override {}
    // Records the request, then builds the outcome from "status" and hands it to the completion on
    // a new thread. The completion may therefore run before this method has returned its number.
    unsigned StartHttpRequest(const KIVO::CONNECTION::NetAgentHttpRequest& request,
                              const KIVO::CONNECTION::NetAgentHttpCompletion& completion,
                              const KIVO::CONNECTION::HttpRequestConfig* config) override {
        {
            std::lock_guard<std::mutex> lock(mutex);
            requests.push_back(request);
            // The configuration may be null, which is recorded as 0 tries.
            max_tries = config ? config->max_tries : 0;
        }
        auto context = std::make_shared<KIVO::CONNECTION::HttpContext>();
        // Counted up before use, so the first request gets 1.
        context->seq = ++seq;
        context->status = status;
        // The error is derived from the status: 404 gives 5600404, and 200 gives 0.
        context->error = status == 200 ? 0 : 5600000 + static_cast<uint32_t>(status);
        // Any other status leaves the body null, which the test sees as has_body being false.
        if (status == 200)
            context->body = std::make_shared<std::string>("{\"ret\":{\"code\":0}}");
        // Both captures are copies, so the detached thread needs nothing from this object and may
        // outlive it. Completing on a foreign thread also makes the centre bring the reply over to
        // the reply task itself.
        std::thread([completion, context] { completion(context); }).detach();
        return context->seq;
    }
    int ConnectProxy(const KIVO::CONNECTION::NetAgentProxyConnectRequest&, unsigned) override {
        return 0;
    }
    void DisconnectProxy(unsigned) override {}
    unsigned GetInitConfigByAgent(KIVO::CONNECTION::NetAgentBusinessType,
                                  int,
                                  const std::string&,
                                  unsigned long long,
                                  const KIVO::CONNECTION::NetAgentInitConfigCallback&) override {
        return 0;
    }
    int SendProxyData(unsigned,
                      const std::string&,
                      const KIVO::CONNECTION::NetAgentProxyDataExtra&) override {
        return 0;
    }
    void SetNetAgentProxyServicesConnectEventDelegate(
        const KIVO::CONNECTION::ProxyServicesConnectDelegate&) override {}
    void SetDispatchResultUpdateDelegate(
        const KIVO::CONNECTION::DispatchResultUpdateDelegate&) override {}
    void SetReportDispatchEventDelegate(
        const KIVO::CONNECTION::ReportDispatchEventDelegate&) override {}
    void SetReportNetAgentConnectEventDelegate(
        const KIVO::CONNECTION::ReportConnectEventDelegate&) override {}
    void SetReportNetAgentDisconnectEventDelegate(
        const KIVO::CONNECTION::ReportDisconnectEventDelegate&) override {}
    void SetReportNetAgentProxyEventDelegate(
        const KIVO::CONNECTION::ReportProxyEventDelegate&) override {}

    // Guards the request list and max_tries, which StartHttpRequest writes; a test has to hold it
    // while reading them.
    std::mutex mutex;
    std::vector<KIVO::CONNECTION::NetAgentHttpRequest> requests;
    KIVO::CONNECTION::KivoAppInfo app_info;
    std::string default_domain;
    std::vector<std::string> backups;
    uint32_t max_tries = 0;
    std::atomic<unsigned> seq{0};
    // Atomic, since a test changes it between requests to choose the next outcome.
    std::atomic<int64_t> status{200};
};

// Gives each test a centre with its own settings and a task thread for the replies, but does not
// call Init: each test decides when, or whether, the centre starts.
class ConnectionCenterTest : public ::testing::Test {
  protected:
    ConnectionCenterTest() : main_("dcs_mt") {}
    void SetUp() override {
        settings_ = std::make_shared<KIVO::KivoHallaSettings>();
        center_.SetSettings(settings_);
        center_.SetReplyTask(main_.runner(), main_.task());
        center_.SetUserAgent("Mozilla/4.0 (compatible; KIVO 2.0 Mac dev;)");
    }
    // The order matters. UnInit stops the centre first, then Drain lets replies already queued on
    // the task run while replies_ still exists. The agent sits in a process-wide instance, so it
    // is taken out to keep it from the next test.
    void TearDown() override {
        center_.UnInit();
        main_.Drain();
        KIVO::CONNECTION::KivoConnectionAgent::GetInstance()->SetAgent(nullptr);
    }
    // The body is placed inside a JSON string as it is, so a caller must escape quotes for that
    // level too, as the first test does with its "ret" object.
    std::string Route(const std::string& path, int status, const std::string& body) {
        return fake_.Call("{\"cmd\":\"route\",\"path\":\"" + path +
                          "\",\"behaviour\":{\"status\":" + std::to_string(status) +
                          ",\"body\":\"" + body + "\"}}");
    }
    // Ends in a slash, so paths are appended without one: Base() + "gone" asks for /gone.
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(fake_.port()) + "/"; }

    // Members are destroyed in reverse order: replies_ goes first, while the centre and the task
    // thread still exist. That is why TearDown has to finish the outstanding replies beforehand.
    kivo::testing::FakeService fake_{"http_fake"};
    dcs_test::TaskThread main_;
    std::shared_ptr<KIVO::KivoHallaSettings> settings_;
    HallaConnectionCenter center_;
    Replies replies_;
};

TEST_F(ConnectionCenterTest, DirectRepliesRunOnTheReplyTask) {
    ASSERT_TRUE(fake_.running()) << fake_.error();
    Route("/config/getv2", 200, "{\\\"ret\\\":{\\\"code\\\":0}}");
    Route("/gone", 404, "nope");
    // The host for dispatched requests; the relative path "config/getv2" is joined to it.
    // HttpDirectPost takes a full address instead.
    settings_->SetHostConfig(0, Base(), "", "", "");
    ASSERT_TRUE(center_.Init());
    EXPECT_FALSE(center_.IsAgentMode());

    center_.HttpDispatchPost("config/getv2", kivo::strutf8("{\"s\":\"00\"}"),
                             replies_.Callback(main_.task()));
    ASSERT_TRUE(replies_.WaitFor(1));
    Reply ok = replies_.At(0);
    EXPECT_EQ(ok.error, 0u);
    EXPECT_EQ(ok.body, "{\"ret\":{\"code\":0}}");
    EXPECT_NE(ok.seq, 0u);
    EXPECT_TRUE(ok.on_reply_task);
    // The fake returns its recorded requests as text, which is searched for the user agent set in
    // SetUp.
    const std::string recorded = fake_.Call("{\"cmd\":\"requests\"}");
    EXPECT_NE(recorded.find("Mozilla/4.0 (compatible; KIVO 2.0 Mac dev;)"), std::string::npos);

    center_.HttpDirectPost(Base() + "gone", kivo::strutf8("x"), replies_.Callback(main_.task()));
    ASSERT_TRUE(replies_.WaitFor(2));
    // The HTTP status is added to a base: 1300000 + 404. The body "nope" that came with it is not
    // handed on.
    EXPECT_EQ(replies_.At(1).error, 1300404u);
    EXPECT_FALSE(replies_.At(1).has_body);
    EXPECT_TRUE(replies_.At(1).on_reply_task);
}

TEST_F(ConnectionCenterTest, ClosedPortAndGetHeaders) {
    ASSERT_TRUE(fake_.running()) << fake_.error();
    Route("/pref", 200, "doc");
    ASSERT_TRUE(center_.Init());
    // Set last in the callback and read first here, so once it is true the two strings are
    // complete. The locals are captured by reference, so the test must not go on before the
    // callback has run.
    std::atomic<bool> got{false};
    std::string headers, body;
    center_.HttpDirectGet(Base() + "pref?kivotoken=1",
                          [&](uint32_t, std::shared_ptr<std::string> h,
                              std::shared_ptr<std::string> b, uint32_t error) {
                              EXPECT_EQ(error, 0u);
                              headers = h ? *h : "";
                              body = b ? *b : "";
                              got = true;
                          });
    ASSERT_TRUE(dcs_test::WaitFor([&] { return got.load(); }, 60000));
    // Lets the task finish what is queued before the captured strings are read.
    main_.Drain();
    EXPECT_EQ(body, "doc");
    // The header text starts from the status line, so the protocol and code can be found in it.
    EXPECT_NE(headers.find("HTTP/1.1 200"), std::string::npos) << headers;

    // Nothing listens on loopback port 1.
    center_.HttpDirectPost("http://127.0.0.1:1/none", kivo::strutf8("x"),
                           replies_.Callback(main_.task()));
    ASSERT_TRUE(replies_.WaitFor(1));
    EXPECT_EQ(replies_.At(0).error, 1200007u);
    EXPECT_TRUE(replies_.At(0).on_reply_task);
}

TEST_F(ConnectionCenterTest, EmptyAndRefusedRequestsStillAnswerOnce) {
    center_.HttpDispatchPost("", kivo::strutf8("x"), replies_.Callback(main_.task()));
    center_.HttpDispatchPost("misc/x", kivo::strutf8(""), replies_.Callback(main_.task()));
    // Counted without any waiting: a request lacking a path or a body is answered before the call
    // returns, and so not on the reply task.
    ASSERT_EQ(replies_.Count(), 2u);  // at once, on the caller's thread
    // This is -2 held in an unsigned 32-bit number: 4294967296 - 2. The sequence number 0 goes
    // with it, as no request was started.
    EXPECT_EQ(replies_.At(0).error, 4294967294u);
    EXPECT_EQ(replies_.At(0).seq, 0u);
    EXPECT_FALSE(replies_.At(1).has_body);
    EXPECT_FALSE(replies_.At(1).on_reply_task);

    // Not initialised: the request is refused, one error reply follows.
    center_.HttpDirectPost("http://127.0.0.1:1/x", kivo::strutf8("x"),
                           replies_.Callback(main_.task()));
    center_.HttpDispatchPost("misc/x", kivo::strutf8("x"), replies_.Callback(main_.task()));
    // Four in total: the two immediate refusals above and the two that come through the reply
    // task.
    ASSERT_TRUE(replies_.WaitFor(4));
    main_.Drain();
    // The count is taken again after the task has run dry, so a second reply to the same request
    // would show up.
    EXPECT_EQ(replies_.Count(), 4u);
    EXPECT_EQ(replies_.At(2).error, KIVO::kConnectionNotStarted);
    EXPECT_EQ(replies_.At(3).error, KIVO::kConnectionNotStarted);
    EXPECT_TRUE(replies_.At(3).on_reply_task);
}

TEST_F(ConnectionCenterTest, DispatchRouteTakesThePlaceOfTheNetwork) {
    std::vector<std::pair<std::string, std::string>> routed;
    // A route stands in for the network, so these requests work although Init was not called.
    center_.SetDispatchRoute(
        [&](const std::string& path, const kivo::strutf8& body, KIVO::HttpReplyCallback reply) {
            // Copied with its length, so the text does not depend on a terminating zero and stays
            // valid after the call.
            routed.emplace_back(path, std::string(body.c_str(), body.size()));
            // The route answers for itself, and the number 9 it chooses reaches the caller as the
            // reply's sequence number.
            reply(9, std::make_shared<std::string>("answer"), 0);
        });
    center_.HttpDispatchPost("misc/x", kivo::strutf8("{\"a\":1}"), replies_.Callback(main_.task()));
    // Requests without path or body are still refused before any route.
    center_.HttpDispatchPost("", kivo::strutf8("x"), replies_.Callback(main_.task()));
    ASSERT_TRUE(replies_.WaitFor(2));
    main_.Drain();
    // Two requests were made but only one was routed; the one without a path was refused earlier.
    ASSERT_EQ(routed.size(), 1u);
    EXPECT_EQ(routed[0], std::make_pair(std::string("misc/x"), std::string("{\"a\":1}")));
    EXPECT_EQ(replies_.At(0).body, "answer");
    EXPECT_EQ(replies_.At(0).seq, 9u);
    EXPECT_EQ(replies_.At(1).error, 4294967294u);

    // Without the route the centre, not initialised, refuses as before.
    center_.SetDispatchRoute(nullptr);
    center_.HttpDispatchPost("misc/x", kivo::strutf8("x"), replies_.Callback(main_.task()));
    ASSERT_TRUE(replies_.WaitFor(3));
    main_.Drain();
    // Still one: once the route is removed, it is not called again.
    EXPECT_EQ(routed.size(), 1u);
    EXPECT_EQ(replies_.At(2).error, KIVO::kConnectionNotStarted);
}

TEST_F(ConnectionCenterTest, RequestTheHttpModuleRefusesGetsOneErrorReply) {
    ASSERT_TRUE(center_.Init());
    // Shuts down the shared HTTP module after the centre has started, so the centre accepts the
    // request and the refusal comes from the layer below.
    KIVO::CONNECTION::KivoConnectionHttp::GetInstance()->UnInit();
    center_.HttpDirectPost("http://127.0.0.1:1/x", kivo::strutf8("x"),
                           replies_.Callback(main_.task()));
    ASSERT_TRUE(replies_.WaitFor(1));
    main_.Drain();
    // Checked after Drain, so both a missing and a doubled error reply would be noticed.
    EXPECT_EQ(replies_.Count(), 1u);
    EXPECT_EQ(replies_.At(0).error, KIVO::kConnectionNotStarted);
    EXPECT_TRUE(replies_.At(0).on_reply_task);
}

TEST_F(ConnectionCenterTest, AgentModeCarriesPathHeadersAndCodes) {
    auto agent = std::make_shared<FakeAgent>();
    // Has to be in place before Init, which passes the application data and the backup addresses
    // checked below to the agent.
    KIVO::CONNECTION::KivoConnectionAgent::GetInstance()->SetAgent(agent);
    // The value 2 is what selects agent mode; with 1 the centre stays in direct mode.
    ASSERT_TRUE(settings_->ParsePreference("{\"unifydispatch2\":{\"enable\":2}}"));
    settings_->SetUserID(77);
    center_.SetUserAgent("");
    ASSERT_TRUE(center_.Init());
    EXPECT_TRUE(center_.IsAgentMode());
    EXPECT_EQ(agent->app_info.mode, 1);
    EXPECT_EQ(agent->backups.size(), 2u);

    center_.HttpDispatchPost("misc/client_report", kivo::strutf8("{\"s\":\"ab\"}"),
                             replies_.Callback(main_.task()));
    ASSERT_TRUE(replies_.WaitFor(1));
    EXPECT_EQ(replies_.At(0).error, 0u);
    EXPECT_TRUE(replies_.At(0).on_reply_task);
    {
        // Held only for this block. The next request makes the agent take the same mutex, so
        // keeping it longer could block that call.
        std::lock_guard<std::mutex> lock(agent->mutex);
        ASSERT_EQ(agent->requests.size(), 1u);
        const auto& request = agent->requests[0];
        EXPECT_EQ(request.service, "sorvel");
        // The path was given without a leading slash and gets one on its way to the agent. The
        // second request below already has it.
        EXPECT_EQ(request.path, "/misc/client_report");
        // The numeric user id of the settings travels as text.
        EXPECT_EQ(request.user_id, "77");
        EXPECT_EQ(request.body, "{\"s\":\"ab\"}");
        ASSERT_EQ(request.headers.count("User_Agent"), 1u);
        EXPECT_EQ(request.headers.at("User_Agent"), "");
        EXPECT_EQ(request.headers.at("Content-Type"), "application/json");
        EXPECT_EQ(request.headers.at("charset"), "utf-8");
        // Comes from the configuration the centre passes with the request; 0 would mean that it
        // passed none.
        EXPECT_EQ(agent->max_tries, 6u);
    }
    agent->status = 404;
    center_.HttpDispatchPost("/misc/client_report", kivo::strutf8("x"),
                             replies_.Callback(main_.task()));
    ASSERT_TRUE(replies_.WaitFor(2));
    // The agent's own code arrives unchanged: 5600000 + 404, with no further base added by the
    // centre.
    EXPECT_EQ(replies_.At(1).error, 5600404u);
    EXPECT_FALSE(replies_.At(1).has_body);
}

TEST(ConnectionCenterModes, AgentModeOnlyWhenDispatchIsTwoOutsideTest) {
    // Each row changes one condition of the first: disabling wins over dispatch 2, environment 1
    // rules the agent out, and dispatch 1 is not enough, whereas environment 2 still allows it.
    struct Case {
        int env;
        bool disabled;
        int dispatch;
        bool agent;
    } cases[] = {{0, false, 2, true},
                 {0, true, 2, false},
                 {1, false, 2, false},
                 {0, false, 1, false},
                 {2, false, 2, true}};
    for (const Case& c : cases) {
        auto settings = std::make_shared<KIVO::KivoHallaSettings>();
        settings->SetHostConfig(c.env, "", "", "", "");
        settings->SetDisableAgentMode(c.disabled);
        settings->ParsePreference("{\"unifydispatch2\":{\"enable\":" + std::to_string(c.dispatch) +
                                  "}}");
        HallaConnectionCenter center;
        center.SetSettings(settings);
        // Asked without calling Init, so the mode follows from the settings alone.
        EXPECT_EQ(center.IsAgentMode(), c.agent) << c.env << c.disabled << c.dispatch;
    }
}

TEST(ConnectionCenterText, BaseUrlAndErrorRule) {
    struct Case {
        const char* url;
        const char* host;
    } cases[] = {
        {"https://api.example.com:8443/path/x", "api.example.com"},
        {"https://api.example.com", "api.example.com"},
        {"http://127.0.0.1:5000/", "127.0.0.1"},
        {"http://[::1]:8080/x", "["},
        {"api.example.com/x", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HallaConnectionCenter::GetBaseUrl(c.url), c.host) << c.url;

    // One context is used for all three checks, so each builds on the values left by the one
    // before.
    KIVO::CONNECTION::HttpContext context;
    context.status = 200;
    EXPECT_EQ(HallaConnectionCenter::ReplyError(context), 0u);
    context.status = 520;
    // With no error set, a failing status is turned into one: 1000000000 + 520.
    EXPECT_EQ(HallaConnectionCenter::ReplyError(context), 1000000520u);
    context.error = 1200028;
    // The status is still 520 here, which shows that an error already set takes precedence and is
    // returned as it is.
    EXPECT_EQ(HallaConnectionCenter::ReplyError(context), 1200028u);
}

}  // namespace
