// The logger's HTTP transport against the loopback HTTP fake: result codes,
// the PUT's header lines, answers on the logger's worker, and a logger stop
// that leaves the shared HTTP client to the library's other requests.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "base/task/kivo_task.h"
#include "connection/dns/kivo_connection_dns.h"
#include "connection/http/kivo_connection_http.h"
#include "connection/pool/kivo_connection_thread_pool.h"
#include "docsview/logger/kivo_log_connection_center.h"
#include "docsview/logger/kivo_log_mgr_impl.h"
#include "testing/fake_name_service/fake_name_service.h"
#include "testing/fake_service.h"
#include "testing/temp_directory.h"

namespace {

namespace conn = KIVO::CONNECTION;
using KIVO::LOGGER::KivoLogMgrImpl;

struct Result {
    uint32_t code = 0;
    std::string body;
    bool on_worker = false;
};

class Results {
  public:
    KIVO::LOGGER::KivoLogHttpCallback Callback() {
        return [this](uint32_t, std::shared_ptr<std::string> body, uint32_t code) {
            Result r;
            r.code = code;
            r.body = body ? *body : std::string();
            r.on_worker =
                CKIVOTaskBase::GetCurrentTask() == KivoLogMgrImpl::Instance()->GetWorkerTask();
            std::lock_guard<std::mutex> lock(mutex_);
            results_.push_back(r);
            changed_.notify_all();
        };
    }
    // The n-th result (1-based), waiting up to 60 s for it.
    Result Wait(size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        EXPECT_TRUE(changed_.wait_for(lock, std::chrono::seconds(60),
                                      [&] { return results_.size() >= n; }))
            << "no result " << n;
        return results_.size() >= n ? results_[n - 1] : Result{};
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Result> results_;
};

class LogConnectionCenterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fake_.running()) << fake_.error();
        conn::KivoConnectionThreadPool::GetInstance()->Init(15, 60000);
        ASSERT_EQ(0u, conn::KivoConnectionDNS::GetInstance()->Init());
        ASSERT_EQ(0, conn::KivoConnectionHttp::GetInstance()->Init());
        base_ = "http://127.0.0.1:" + std::to_string(fake_.port());
    }
    void TearDown() override {
        KivoLogMgrImpl::Instance()->Stop();
        conn::KivoConnectionHttp::GetInstance()->UnInit();
        conn::KivoConnectionDNS::GetInstance()->UnInit();
        conn::KivoConnectionThreadPool::GetInstance()->UnInit();
        kivo_fake_ns::Reset();
    }
    void Route(const std::string& path, const std::string& behaviour) {
        fake_.Call(R"({"cmd":"route","path":")" + path + R"(","behaviour":)" + behaviour + "}");
    }
    rapidjson::Document Requests() {
        rapidjson::Document doc;
        doc.Parse(fake_.Call(R"({"cmd":"requests"})").c_str());
        return doc;
    }

    kivo::testing::FakeService fake_{"http_fake"};
    std::string base_;
    Results results_;
};

TEST_F(LogConnectionCenterTest, ResultsAreZeroForStatus200AndTheLayersCodeOtherwise) {
    Route("/auth", R"({"status":200,"body":"granted"})");
    Route("/gone", R"({"status":404,"body":"no"})");
    auto center = KivoLogMgrImpl::Instance()->GetConnectionCenter();
    center->HttpDirectPost(base_ + "/auth", "{\"a\":1}", results_.Callback());
    Result ok = results_.Wait(1);
    EXPECT_EQ(ok.code, 0u);
    EXPECT_EQ(ok.body, "granted");
    EXPECT_TRUE(ok.on_worker);

    center->HttpDirectPost(base_ + "/gone", "x", results_.Callback());
    EXPECT_EQ(results_.Wait(2).code, 1300404u);

    // A request the client cannot build is answered too, on the worker.
    center->HttpDirectPost("", "x", results_.Callback());
    Result refused = results_.Wait(3);
    EXPECT_EQ(refused.code, 1102001u);
    EXPECT_TRUE(refused.on_worker);

    rapidjson::Document requests = Requests();
    ASSERT_TRUE(requests["requests"].IsArray());
    ASSERT_GE(requests["requests"].Size(), 1u);
    EXPECT_STREQ(requests["requests"][0]["method"].GetString(), "POST");
    EXPECT_STREQ(requests["requests"][0]["body"].GetString(), "{\"a\":1}");
}

TEST_F(LogConnectionCenterTest, APutSendsTheFileWithItsHeaderLinesInOrder) {
    Route("/bucket/object.zip", R"({"status":200})");
    kivo::testing::TempDirectory dir("center_put");
    const std::string path = dir.path() + "/logs.zip";
    std::ofstream(path, std::ios::binary) << "zip bytes";
    const std::vector<std::string> headers = {"Date: Fri, 15 Mar 2024 09:30:12 GMT",
                                              "Content-Type: application/x-www-form-urlencoded",
                                              "Authorization: OSS id:sig", "x-oss-security-token: tok"};
    KivoLogMgrImpl::Instance()->GetConnectionCenter()->HttpDirectPut(
        base_ + "/bucket/object.zip", headers, path, results_.Callback());
    EXPECT_EQ(results_.Wait(1).code, 0u);

    rapidjson::Document requests = Requests();
    ASSERT_EQ(requests["requests"].Size(), 1u);
    const auto& put = requests["requests"][0];
    EXPECT_STREQ(put["method"].GetString(), "PUT");
    EXPECT_STREQ(put["body"].GetString(), "zip bytes");
    std::vector<std::string> names;
    for (const auto& header : put["headers"].GetArray()) {
        const std::string name = header[0].GetString();
        if (name == "Date" || name == "Content-Type" || name == "Authorization" ||
            name == "x-oss-security-token")
            names.push_back(name + ": " + header[1].GetString());
    }
    EXPECT_EQ(names, headers);
}

TEST_F(LogConnectionCenterTest, AfterTheLoggerStopsRequestsOfBothKindsAreStillAnswered) {
    Route("/auth", R"({"status":200,"body":"again"})");
    auto center = KivoLogMgrImpl::Instance()->GetConnectionCenter();
    KivoLogMgrImpl::Instance()->Start();
    KivoLogMgrImpl::Instance()->Stop();
    EXPECT_FALSE(center->IsInited());

    // The library's own requests share the client: it still sends.
    std::mutex mutex;
    std::condition_variable done;
    uint32_t direct_error = 1;
    bool direct_done = false;
    auto http = conn::KivoConnectionHttp::GetInstance();
    const std::string url = base_ + "/auth";
    uint32_t seq = http->StartRequest(
        [http, url](unsigned, std::shared_ptr<conn::HttpClient> client) {
            return static_cast<unsigned>(http->HttpClientPost(client, url, "direct"));
        },
        [&](std::shared_ptr<conn::HttpContext> context) {
            std::lock_guard<std::mutex> lock(mutex);
            direct_error = context->error;
            direct_done = true;
            done.notify_all();
        },
        conn::HttpRequestConfig());
    ASSERT_NE(seq, 0u);
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(60), [&] { return direct_done; }));
    }
    EXPECT_EQ(direct_error, 0u);

    // And the logger's next request starts its worker and centre again.
    center->HttpDirectPost(url, "after stop", results_.Callback());
    Result answered = results_.Wait(1);
    EXPECT_EQ(answered.code, 0u);
    EXPECT_EQ(answered.body, "again");
    EXPECT_TRUE(answered.on_worker);
    EXPECT_TRUE(center->IsInited());
}

}  // namespace
