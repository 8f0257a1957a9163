// A running HTTP module with a fixed-answer address source and one fake
// HTTP server per test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "conn_log_capture.h"
#include "connection/http/http_impl.h"
#include "connection/http/kivo_http_codes.h"
#include "http_test_support.h"

namespace kivo_http_test {

// Starts a fake HTTP server and a fresh HttpImpl around each test, so the tests can drive real
// requests and read the outcome in plain sequence. GetBuilder wraps a URL in the callback that
// StartRequest takes, Tries sets the retry limits, and Run puts the two together and blocks until
// the completion arrives. The fake is started in the constructor, so SetUp only has to check it
// before it wires the address source into the module and calls Init.
class HttpModuleTest : public ::testing::Test {
  protected:
    explicit HttpModuleTest(const std::vector<std::string>& fake_args = {}) : fake_(fake_args) {}

    void SetUp() override {
        ConnLogCapture::Install();
        ConnLogCapture::Clear();
        ASSERT_TRUE(fake_.running()) << fake_.error();
        dns_ = std::make_shared<FakeDns>();
        http_ = std::make_shared<HttpImpl>();
        http_->SetDnsSource(dns_);
        ASSERT_EQ(0, http_->Init());
    }
    void TearDown() override {
        // Googletest calls TearDown even after a fatal failure in SetUp, when http_ may still be
        // null.
        if (http_)
            http_->UnInit();
        http_.reset();
    }

    HttpBuilder GetBuilder(const std::string& url) {
        HttpImpl* http = http_.get();
        return [http, url](unsigned, std::shared_ptr<HttpClient> client) {
            return static_cast<unsigned>(http->HttpClientGet(client, url));
        };
    }
    static HttpRequestConfig Tries(uint32_t n, bool fallback = true) {
        HttpRequestConfig config;
        config.max_tries = n;
        config.allow_host_fallback = fallback;
        return config;
    }
    // Runs one request to its end; null when it never completed.
    std::shared_ptr<HttpContext> Run(const HttpBuilder& builder, const HttpRequestConfig& config) {
        Results results;
        // A return of 0 counts as not started, so Run gives up at once and does not sit out the 20
        // s limit.
        if (http_->StartRequest(builder, results.Completion(), config) == 0 || !results.Wait(1))
            return nullptr;
        return results.at(0);
    }

    FakeHttp fake_;
    std::shared_ptr<FakeDns> dns_;
    std::shared_ptr<HttpImpl> http_;
};

}  // namespace kivo_http_test
