// The reporter's HTTP sender and request builder against a loopback fake.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "connection/http/kivo_http_types.h"
#include "datacenter/kernel/reporter/http_sender.h"
#include "datacenter/kernel/reporter/reporter_settings.h"
#include "datacenter/tests/dc_test_support.h"
#include "testing/fake_service.h"

namespace kreporter {
namespace {

struct Outcome {
    uint32_t seq = 0;
    uint32_t error = 0;
    std::string body;
    std::thread::id thread;
};

class HttpSenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fake_.running()) << fake_.error();
        sender_.Init();
    }

    void Route(const std::string& path, int status, const std::string& body) {
        fake_.Call(R"({"cmd":"route","path":")" + path + R"(","behaviour":{"status":)" +
                   std::to_string(status) + R"(,"body":")" + body + R"("}})");
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(fake_.port()) + path;
    }

    // Sends and waits for the one completion.
    Outcome SendAndWait(const HttpRequest& request, uint32_t* returned_seq) {
        auto outcome = std::make_shared<Outcome>();
        auto done = std::make_shared<std::atomic<int>>(0);
        *returned_seq = sender_.Send(
            request,
            [outcome, done](std::shared_ptr<KIVO::CONNECTION::HttpContext> context) {
                outcome->seq = context->seq;
                outcome->error = context->error;
                outcome->body = context->body ? *context->body : "";
                outcome->thread = std::this_thread::get_id();
                ++*done;
            },
            0);
        EXPECT_TRUE(KIVO::testing::WaitUntil([&] { return done->load() == 1; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(done->load(), 1);
        return *outcome;
    }

    rapidjson::Document Requests() {
        rapidjson::Document doc;
        doc.Parse(fake_.Call(R"({"cmd":"requests"})").c_str());
        return doc;
    }

    static std::string Header(const rapidjson::Value& request, const std::string& name) {
        for (const auto& pair : request["headers"].GetArray()) {
            if (strcasecmp(pair[0].GetString(), name.c_str()) == 0)
                return pair[1].GetString();
        }
        return "<none>";
    }

    kivo::testing::FakeService fake_{"report_fake",
                                     {"--key", DefaultReporterBuiltins().package_key}};
    HttpSender sender_;
};

TEST_F(HttpSenderTest, PostCarriesBodyHeadersAndContentKind) {
    Route("/echo", 200, "hi");
    struct Case {
        int kind;
        const char* type;
    } cases[] = {{HttpRequest::kBinary, "application/octet-stream"},
                 {HttpRequest::kJson, "application/json; charset=utf-8"},
                 {HttpRequest::kForm, "application/x-www-form-urlencoded"}};
    for (const Case& c : cases) {
        HttpRequest request;
        request.url = Url("/echo");
        request.body = std::string("a\0b", 3);
        request.content_kind = c.kind;
        request.headers = {{"X-Kind", std::to_string(c.kind)}};
        uint32_t seq = 0;
        const Outcome outcome = SendAndWait(request, &seq);
        EXPECT_NE(seq, 0u);
        EXPECT_EQ(outcome.seq, seq);
        EXPECT_EQ(outcome.error, 0u);
        EXPECT_EQ(outcome.body, "hi");
        EXPECT_NE(outcome.thread, std::this_thread::get_id());
    }
    rapidjson::Document requests = Requests();
    ASSERT_EQ(requests["requests"].Size(), 3u);
    for (rapidjson::SizeType i = 0; i < 3; ++i) {
        const rapidjson::Value& request = requests["requests"][i];
        EXPECT_STREQ(request["method"].GetString(), "POST");
        EXPECT_STREQ(request["body_b64"].GetString(), "YQBi");
        EXPECT_EQ(Header(request, "Content-Type"), cases[i].type);
        EXPECT_EQ(Header(request, "X-Kind"), std::to_string(cases[i].kind));
    }
}

TEST_F(HttpSenderTest, GetStatusErrorsAndUnknownMethod) {
    Route("/doc", 200, "doc");
    HttpRequest get;
    get.method = HttpRequest::kGet;
    get.url = Url("/doc");
    uint32_t seq = 0;
    EXPECT_EQ(SendAndWait(get, &seq).body, "doc");

    HttpRequest missing;
    missing.url = Url("/missing");
    missing.body = "x";
    EXPECT_EQ(SendAndWait(missing, &seq).error, 1300404u);

    HttpRequest odd;
    odd.method = 7;
    odd.url = Url("/doc");
    odd.body = "x";
    EXPECT_EQ(SendAndWait(odd, &seq).error, kUnknownHttpMethod);

    rapidjson::Document requests = Requests();
    ASSERT_EQ(requests["requests"].Size(), 2u);  // the unknown method never left
    EXPECT_STREQ(requests["requests"][0]["method"].GetString(), "GET");
    EXPECT_GT(sender_.last_send_ms(), 0);
}

}  // namespace
}  // namespace kreporter
