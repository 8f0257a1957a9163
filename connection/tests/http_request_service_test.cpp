// Requests through the HTTP module against the fake HTTP server: headers and
// bodies, statuses and retries, bad input, the frequency limit and teardown.
#include <rapidjson/document.h>

#include <atomic>
#include <ctime>

#include "base/socket/kivo_fevent.h"
#include "base/socket/kivo_task_io.h"
#include "base/task/kivo_queue_runner.h"
#include "http_test_fixture.h"

namespace kivo_http_test {
namespace {

using KIVO::CONNECTION::kHttpBadArgument;

// HttpClientPost adds the JSON content type itself, behind whatever the builder has added before,
// so the order of the headers on the wire shows the order of the calls.
TEST_F(HttpModuleTest, PostSendsAddedHeaderThenJsonContentTypeThenBody) {
    fake_.Route("/post", R"({"status":200,"body":"done"})");
    HttpImpl* http = http_.get();
    const std::string url = fake_.Url("/post");
    auto context = Run(
        [http, url](unsigned, std::shared_ptr<HttpClient> client) {
            http->HttpClientAddHeader(client, "X-Kivo-Trace: 42");
            return static_cast<unsigned>(http->HttpClientPost(client, url, R"({"a":1})"));
        },
        Tries(1));
    ASSERT_TRUE(context);
    EXPECT_EQ(0u, context->error);
    EXPECT_EQ(200, context->status);
    ASSERT_TRUE(context->body);
    EXPECT_EQ("done", *context->body);
    // Response headers are not handed back unless keep_headers asks for them.
    EXPECT_FALSE(context->headers);

    rapidjson::Document doc;
    fake_.Requests(&doc);
    ASSERT_EQ(1u, doc["requests"].Size());
    const auto& request = doc["requests"][0];
    EXPECT_STREQ("POST", request["method"].GetString());
    EXPECT_STREQ(R"({"a":1})", request["body"].GetString());
    // Positions start at -1, so the trace header needs a check of its own: with it missing, the
    // content type at 0 or later would still compare as greater.
    int trace_at = -1, type_at = -1, i = 0;
    for (const auto& header : request["headers"].GetArray()) {
        const std::string name = header[0].GetString();
        if (name == "X-Kivo-Trace")
            trace_at = i;
        if (name == "Content-Type") {
            type_at = i;
            EXPECT_STREQ("application/json; charset=utf-8", header[1].GetString());
        }
        ++i;
    }
    EXPECT_GE(trace_at, 0);
    EXPECT_GT(type_at, trace_at);
}

// A builder that returns anything but 0 ends the request with that value as its error. Nothing is
// sent, and the remaining tries are not used.
TEST_F(HttpModuleTest, BuilderResultEndsRequestOnceWithThatError) {
    Results results;
    ASSERT_NE(0u, http_->StartRequest([](unsigned, std::shared_ptr<HttpClient>) { return 5u; },
                                      results.Completion(), Tries(3)));
    ASSERT_TRUE(results.Wait(1));
    // Gives a second completion 300 ms to turn up; the wait is expected to run out.
    EXPECT_FALSE(WaitFor([&] { return results.count() > 1; }, 300));
    EXPECT_EQ(5u, results.at(0)->error);
    // The status reads 200 although no server was asked, so only the error tells whether a request
    // succeeded.
    EXPECT_EQ(200, results.at(0)->status);
    EXPECT_FALSE(results.at(0)->body);
    EXPECT_EQ(0u, fake_.RequestCount());
}

// Only 200 counts as success. Of the other statuses, 429, 204 and 299 end the request at once,
// while 404, 300 and 500 use up all their tries.
TEST_F(HttpModuleTest, StatusesDecideRetriesAndResult) {
    struct Case {
        int status;
        uint32_t tries;
        size_t expected_requests;
    } cases[] = {{404, 3, 3}, {429, 3, 1}, {204, 3, 1}, {299, 3, 1}, {300, 2, 2}, {500, 2, 2}};
    for (const Case& c : cases) {
        // Every status has a path of its own, so each case gets just the answer meant for it.
        const std::string path = "/status" + std::to_string(c.status);
        fake_.Route(path, R"({"status":)" + std::to_string(c.status) + R"(,"body":"x"})");
        auto context = Run(GetBuilder(fake_.Url(path)), Tries(c.tries));
        ASSERT_TRUE(context) << c.status;
        // The status is added to 1300000, so a 404 ends as 1300404. The body is dropped even
        // though the server sent one.
        EXPECT_EQ(1300000u + c.status, context->error) << c.status;
        EXPECT_EQ(c.status, context->status);
        EXPECT_FALSE(context->body) << c.status;
        EXPECT_EQ(c.expected_requests, context->collected_data->attempts.size()) << c.status;
    }
    // A plain success is never tried again, whatever the tries allowed.
    fake_.Route("/ok", R"({"status":200,"body":"x"})");
    auto ok = Run(GetBuilder(fake_.Url("/ok")), Tries(3));
    ASSERT_TRUE(ok);
    EXPECT_EQ(0u, ok->error);
    EXPECT_EQ(1u, ok->collected_data->attempts.size());
    ASSERT_TRUE(ok->body);
    EXPECT_EQ("x", *ok->body);
    // The server's own count, 11 in all, confirms that the recorded attempts match the requests
    // really sent.
    EXPECT_EQ(3u + 1u + 1u + 1u + 2u + 2u + 1u, fake_.RequestCount());
}

TEST_F(HttpModuleTest, KeptHeadersAreHandedBackOnSuccess) {
    fake_.Route("/headers", R"({"status":200,"body":"b","headers":{"X-Reply":"yes"}})");
    HttpRequestConfig config = Tries(1);
    config.keep_headers = true;
    auto context = Run(GetBuilder(fake_.Url("/headers")), config);
    ASSERT_TRUE(context);
    ASSERT_TRUE(context->headers);
    // Searched as a substring, because the kept text holds the server's other headers too.
    EXPECT_NE(std::string::npos, context->headers->find("X-Reply: yes"));
    EXPECT_EQ(fake_.Url("/headers"), context->collected_data->url);
}

// A refused start shows only in the return value: 0 where the module hands out the id, false where
// the caller brings its own. The completion is never called, so a caller must not wait for it.
TEST_F(HttpModuleTest, StartBeforeInitOrWithoutCallbacksStartsNothing) {
    auto idle = std::make_shared<HttpImpl>();
    Results results;
    EXPECT_EQ(0u, idle->StartRequest(GetBuilder(fake_.Url("/x")), results.Completion(), Tries(1)));
    EXPECT_FALSE(
        idle->StartRequest(77, GetBuilder(fake_.Url("/x")), results.Completion(), Tries(1)));
    EXPECT_EQ(0u, http_->StartRequest(nullptr, results.Completion(), Tries(1)));
    EXPECT_EQ(0u, http_->StartRequest(GetBuilder(fake_.Url("/x")), nullptr, Tries(1)));
    EXPECT_TRUE(ConnLogCapture::Has("req or rsp is nullptr, will not launch req!"));
    EXPECT_FALSE(WaitFor([&] { return results.count() > 0; }, 200));
    EXPECT_EQ(static_cast<int>(KIVO::CONNECTION::kHttpNotStarted), idle->SetRootCertificate("x"));
    EXPECT_EQ(static_cast<int>(kHttpBadArgument), http_->SetRootCertificate(""));
}

// Makes all the calls from one builder, on a live client. The braced list is evaluated from left
// to right, so the results line up with the expected codes: fifteen bad arguments, then 1100002,
// 1103001 and one more bad argument.
TEST_F(HttpModuleTest, BadInputIsRefusedWithItsCode) {
    const std::string url = fake_.Url("/any");
    std::vector<int> got;
    HttpImpl* http = http_.get();
    auto context = Run(
        [&got, http, url](unsigned, std::shared_ptr<HttpClient> client) {
            // An empty client pointer, which the module's calls must refuse instead of using.
            std::shared_ptr<HttpClient> none;
            got = {
                http->HttpClientGet(none, url),
                http->HttpClientAddHeader(client, ""),
                http->HttpClientSetUserAgent(client, ""),
                http->HttpClientSetContentType(client, ""),
                http->HttpClientAddMultiFilePart(client, "", "r", "/tmp/x"),
                http->HttpClientAddMultiFilePart(client, "p", "", "/tmp/x"),
                http->HttpClientAddMultiFilePart(client, "p", "r", ""),
                http->HttpClientAddMultiDataPart(client, "", "d"),
                http->HttpClientAddMultiDataPart(client, "p", ""),
                http->HttpClientPost(client, "", "data"),
                http->HttpClientPost(client, url, ""),
                http->HttpClientGet(client, ""),
                http->HttpClientGet(client, "127.0.0.1/no-scheme"),
                http->HttpClientPut(client, url, ""),
                http->HttpClientDownload(client, url, ""),
                http->HttpClientMultiPost(client, url),
                http->HttpClientPut(client, url, "/nonexistent/kivo/upload.bin"),
                http->HttpClientCancel(none),
            };
            // A non-zero result ends the request here, so none of the calls above leads to a
            // transfer.
            return 9u;
        },
        Tries(1));
    ASSERT_TRUE(context);
    EXPECT_EQ(9u, context->error);
    const int bad = static_cast<int>(kHttpBadArgument);
    // The 1100002 of HttpClientMultiPost also shows that the refused parts before it left nothing
    // behind in the client.
    const std::vector<int> expected = {bad, bad, bad, bad, bad, bad, bad,     bad,     bad,
                                       bad, bad, bad, bad, bad, bad, 1100002, 1103001, bad};
    EXPECT_EQ(expected, got);
    EXPECT_EQ(0u, fake_.RequestCount());
}

// The 62 URLs differ only in their query, from n=0 to n=61, yet they count as one: the query is
// left out of the comparison. The 62nd still gets an id, and its completion reports 1101001.
TEST_F(HttpModuleTest, FrequencyLimitRefusesThe62ndRequestPerUrlAndCanBeTurnedOff) {
    fake_.Route("/freq", R"({"status":200,"body":"ok"})");
    Results results;
    for (int i = 0; i < 62; ++i) {
        ASSERT_NE(0u, http_->StartRequest(GetBuilder(fake_.Url("/freq?n=" + std::to_string(i))),
                                          results.Completion(), Tries(1)));
    }
    ASSERT_TRUE(results.Wait(62, 60000));
    int refused = 0, passed = 0;
    for (const auto& context : results.all()) {
        refused += context->error == 1101001u ? 1 : 0;
        passed += context->error == 0u ? 1 : 0;
    }
    EXPECT_EQ(61, passed);
    EXPECT_EQ(1, refused);

    // A limit of 0 turns the check off, so the path that has just met its limit is accepted again.
    http_->SetRequestFreqLimit(0);
    Results more;
    for (int i = 0; i < 5; ++i) {
        http_->StartRequest(GetBuilder(fake_.Url("/freq")), more.Completion(), Tries(1));
    }
    ASSERT_TRUE(more.Wait(5));
    for (const auto& context : more.all())
        EXPECT_EQ(0u, context->error);
}

// UnInit has to end requests that are already waiting for the server, whose answers are still up
// to 4 s away.
TEST_F(HttpModuleTest, UnInitCompletesEveryRunningRequestOnceWithNotStarted) {
    fake_.Route("/slow", R"({"status":200,"body":"late","delay_ms":4000})");
    Results results;
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(0u, http_->StartRequest(GetBuilder(fake_.Url("/slow")), results.Completion(),
                                          Tries(3)));
    // All three have reached the server, so none can end merely because it was never started.
    ASSERT_TRUE(WaitFor([&] { return fake_.RequestCount() == 3; }));
    http_->UnInit();
    // Checked without waiting: the completions must have run by the time UnInit returns, and none
    // may follow later.
    ASSERT_EQ(3u, results.count());
    for (const auto& context : results.all())
        EXPECT_EQ(1100001u, context->error);
    EXPECT_FALSE(WaitFor([&] { return results.count() > 3; }, 300));
    // A second Init starts the module again.
    ASSERT_EQ(0, http_->Init());
    fake_.Route("/fast", R"({"status":200,"body":"ok"})");
    auto context = Run(GetBuilder(fake_.Url("/fast")), Tries(1));
    ASSERT_TRUE(context);
    EXPECT_EQ(0u, context->error);
}

// The last answers of a wave leave few transfers running: the idle
// connections must still be kept for the next wave.
TEST_F(HttpModuleTest, WavesOfRequestsReuseTheirConnections) {
    fake_.Route("/kib", R"({"status":200,"body":"k"})");
    // Each wave is waited for in full before the next one starts, so no more than this many
    // requests run at once.
    constexpr size_t kWave = 16;
    for (int wave = 0; wave < 3; ++wave) {
        Results results;
        for (size_t i = 0; i < kWave; ++i)
            ASSERT_NE(0u, http_->StartRequest(GetBuilder(fake_.Url("/kib")),
                                              results.Completion(), Tries(1)));
        ASSERT_TRUE(results.Wait(kWave));
        for (const auto& context : results.all())
            ASSERT_EQ(0u, context->error);
    }
    EXPECT_EQ(3 * kWave, fake_.RequestCount());
    // The three waves make 48 requests. The first may open 16 connections, and the other two have
    // to manage with those.
    EXPECT_LE(fake_.Connections(), static_cast<int>(kWave));
}

// The builder's loop turn hands the transfer to libcurl: by the next turn
// its socket waits in the pump, before any timer of that turn is due.
TEST_F(HttpModuleTest, ATransferStartsInTheLoopTurnOfItsBuilder) {
    fake_.Route("/kib", R"({"status":200,"body":"k"})");
    KIVO::UTILS::CKivoQueueRunner runner;
    // Stays at -1 if the posted job never runs, which can't be mistaken for an empty pump.
    std::atomic<int> watched{-1};
    HttpImpl* http = http_.get();
    const std::string url = fake_.Url("/kib");
    Results results;
    ASSERT_NE(0u, http_->StartRequest(
                      [&runner, &watched, http, url](unsigned, std::shared_ptr<HttpClient> client) {
                          // Posted from inside the builder to the task that runs it, so the job
                          // can only run after the builder has returned. It then counts the
                          // sockets in that task's pump.
                          runner.post_job(
                              [&watched] {
                                  watched = kivofe_fdsize(CKIVOTaskIO::GetFevent());
                              },
                              CKIVOTaskBase::GetCurrentTask());
                          return static_cast<unsigned>(http->HttpClientGet(client, url));
                      },
                      results.Completion(), Tries(1)));
    ASSERT_TRUE(results.Wait(1));
    EXPECT_EQ(0u, results.at(0)->error);
    // This request is the only one, so a count of 1 is its own socket, already watched.
    EXPECT_EQ(1, watched.load());
}

// libcurl's time-outs go through one task timer that is kept while libcurl
// moves its wish later: the later time-out still ends its transfer, and no
// sooner than asked.
TEST_F(HttpModuleTest, TimeOutsFireWhenLibcurlMovesItsTimerLater) {
    fake_.Route("/fast", R"({"status":200,"body":"ok"})");
    fake_.Route("/stuck", R"({"status":200,"body":"late","delay_ms":6000})");
    HttpImpl* http = http_.get();
    // Makes a builder with its own time-out, which is set before HttpClientGet prepares the
    // transfer.
    auto with_timeout = [http](const std::string& url, unsigned ms) -> HttpBuilder {
        return [http, url, ms](unsigned, std::shared_ptr<HttpClient> client) {
            http->HttpClientSetTimeout(client, ms);
            return static_cast<unsigned>(http->HttpClientGet(client, url));
        };
    };
    Results results;
    // The shorter time-out comes first. When the fast request ends early, the next moment libcurl
    // cares about moves from about 400 ms to about 1500 ms.
    ASSERT_NE(0u, http_->StartRequest(with_timeout(fake_.Url("/fast"), 400),
                                      results.Completion(), Tries(1)));
    ASSERT_NE(0u, http_->StartRequest(with_timeout(fake_.Url("/stuck"), 1500),
                                      results.Completion(), Tries(1)));
    ASSERT_TRUE(results.Wait(2));
    // Sorted by outcome, because the order of completion is not fixed. If both ended the same way,
    // one pointer would stay empty and the check below would fail.
    std::shared_ptr<HttpContext> fast, stuck;
    for (const auto& context : results.all())
        (context->error == 0 ? fast : stuck) = context;
    ASSERT_TRUE(fast && stuck);
    EXPECT_EQ(kHttpCurlErrorBase + 28, stuck->error);
    // Allows 100 ms of slack below the 1500 ms asked for, but is far above 400 ms, so a timer left
    // at the fast request's time-out would be noticed.
    EXPECT_GE(stuck->end_time - stuck->start_time, 1400);
}

TEST_F(HttpModuleTest, TrustedCertTimeIsNotReplacedByAnUntrustedOne) {
    const unsigned long long now = static_cast<unsigned long long>(time(nullptr));
    // The module keeps the difference from the local clock: a server time 100 s ahead gives an
    // offset of 100. The tolerance of 2 covers seconds that pass between the calls.
    http_->SetCertTime(now + 100, true);
    ASSERT_TRUE(WaitFor([&] { return http_->GetCertTimeOffset() != 0; }));
    EXPECT_NEAR(100, http_->GetCertTimeOffset(), 2);
    EXPECT_TRUE(http_->IsCertTimeTrusted());
    http_->SetCertTime(now + 5000, false);
    // The offset must not change, so it can't show when the call has been handled. Waiting for the
    // log line keeps the next check from passing too early.
    ASSERT_TRUE(WaitFor([] { return ConnLogCapture::Has("already have trust serverTime"); }));
    EXPECT_NEAR(100, http_->GetCertTimeOffset(), 2);
    // A time of 0 clears the stored offset, even though a trusted one was set.
    http_->SetCertTime(0, true);
    ASSERT_TRUE(WaitFor([&] { return http_->GetCertTimeOffset() == 0; }));
}

// The 404 makes the request go through failure and retry, so the log lines of those steps are
// covered as well.
TEST_F(HttpModuleTest, LoggedUrlsNeverCarryTheirQuery) {
    fake_.Route("/signed", R"({"status":404})");
    auto context = Run(GetBuilder(fake_.Url("/signed?signature=TOPSECRET")), Tries(2));
    ASSERT_TRUE(context);
    EXPECT_EQ(1300404u, context->error);
    // Shows that the URL was logged at all; without this, the missing query below would prove
    // nothing.
    EXPECT_TRUE(ConnLogCapture::Has("/signed"));
    EXPECT_FALSE(ConnLogCapture::Has("TOPSECRET"));
    // The record keeps the whole URL.
    EXPECT_EQ(fake_.Url("/signed?signature=TOPSECRET"), context->collected_data->url);
}

}  // namespace
}  // namespace kivo_http_test
