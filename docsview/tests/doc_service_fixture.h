// The document fake over HTTPS under a test authority, the real HTTP module
// trusting it, and the library's settings whose main host is the fake. The
// sign and device ID are fixed, so a test can compute what the fake checks.
#pragma once

#include <future>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "base/crypto/kivo_hex.h"
#include "base/json/kivo_json_parser.h"
#include "connection/dns/kivo_connection_dns.h"
#include "connection/http/kivo_connection_http.h"
#include "connection/pool/kivo_connection_thread_pool.h"
#include "docsview/conversion/kivo_doc_channel.h"
#include "docsview/conversion/kivo_doc_codes.h"
#include "docsview/sdk/kivo_docs_builtins.h"
#include "docsview/sdk/kivo_settings.h"
#include "docsview/tests/transfer_fixture.h"
#include "testing/doc_service.h"
#include "testing/temp_directory.h"

namespace doc_service_test {

// 40 bytes: only the first 16 reach the token's signature.
constexpr const char kSign[] = "0123456789abcdefSIGNTAILSIGNTAILSIGNTAIL";
constexpr uint32_t kAppId = 3001;
constexpr const char kDeviceId[] = "device-7";
constexpr const char kBucketHost[] = "bucket.oss.test";

struct Answer {
    uint32_t seq = 0;
    uint32_t code = 0;
    std::shared_ptr<std::string> body;
};

class DocServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace conn = KIVO::CONNECTION;
        conn::KivoConnectionThreadPool::GetInstance()->Init(15, 60000);
        ASSERT_EQ(0u, conn::KivoConnectionDNS::GetInstance()->Init());
        ASSERT_EQ(0, conn::KivoConnectionHttp::GetInstance()->Init());
        tls_ = std::make_unique<kivo::testing::TempDirectory>("docs_tls");
        data_ = std::make_unique<kivo::testing::TempDirectory>("docs_data");
        auto builtins = KIVO::DocsBuiltins();
        kivo::testing::DocService::Options options;
        options.key = builtins->body_key_head + builtins->body_key_tail;
        options.iv = builtins->body_iv_head + builtins->body_iv_tail;
        options.tls_folder = tls_->path();
        options.tls_hosts = {transfer_test::kFilesHost, kBucketHost};
        fake_ = std::make_unique<kivo::testing::DocService>(options);
        ASSERT_TRUE(fake_->running()) << fake_->error();
        ASSERT_EQ(0, conn::KivoConnectionHttp::GetInstance()->SetRootCertificate(
                         transfer_test::ReadAll(tls_->path() + "/ca.pem")));
        original_ = *builtins;
        KIVO::KivoDocsBuiltins changed = original_;
        changed.main_host_release = fake_->Url("");
        KIVO::SetDocsBuiltins(changed);
        settings_ = std::make_shared<KIVO::KivoSettings>();
        settings_->Init(kAppId, reinterpret_cast<const uint8_t*>(kSign), sizeof(kSign) - 1,
                        data_->path() + "/");
        settings_->SetDeviceID(kDeviceId);
        Call("{\"cmd\":\"docs_sign\",\"sign_hex\":\"" +
             std::string(KIVO::UTILS::KivoBinToHexString(kSign, 16).c_str()) + "\"}");
        channel_ = std::make_unique<KIVO::KivoDocChannel>(settings_, nullptr);
    }

    void TearDown() override {
        channel_.reset();
        fake_.reset();
        namespace conn = KIVO::CONNECTION;
        conn::KivoConnectionHttp::GetInstance()->UnInit();
        conn::KivoConnectionDNS::GetInstance()->UnInit();
        conn::KivoConnectionThreadPool::GetInstance()->UnInit();
        KIVO::SetDocsBuiltins(original_);
    }

    std::string Call(const std::string& command) { return fake_->Call(command); }

    // One request through the channel and its completion (60 s at most).
    Answer Send(const KIVO::DocParams& params, const std::string& path) {
        auto promise = std::make_shared<std::promise<Answer>>();
        auto future = promise->get_future();
        const uint32_t seq = channel_->Send(
            params, path, [promise](uint32_t s, uint32_t code, std::shared_ptr<std::string> body) {
                promise->set_value({s, code, std::move(body)});
            });
        EXPECT_NE(seq, KIVO::kDocLayerNotSent);
        if (future.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
            return {0, 0xffffffffu, nullptr};
        return future.get();
    }

    // Sets scripted answers of one path: a JSON array of replies.
    void Script(const std::string& path, const std::string& replies) {
        Call("{\"cmd\":\"doc_reply\",\"path\":\"" + path + "\",\"replies\":" + replies + "}");
    }

    KIVO::UTILS::KivoJsonParser Requests() {
        return KIVO::UTILS::KivoJsonParser(Call("{\"cmd\":\"doc_requests\"}").c_str());
    }

    std::unique_ptr<kivo::testing::TempDirectory> tls_;
    std::unique_ptr<kivo::testing::TempDirectory> data_;
    std::unique_ptr<kivo::testing::DocService> fake_;
    KIVO::KivoDocsBuiltins original_;
    std::shared_ptr<KIVO::KivoSettings> settings_;
    std::unique_ptr<KIVO::KivoDocChannel> channel_;
};

}  // namespace doc_service_test
