// The document-service request channel, the reply decoder and the token's
// signature and cache, against the document fake over HTTPS.
#include <ctime>

#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "docsview/conversion/kivo_doc_reply.h"
#include "docsview/conversion/kivo_doc_token.h"
#include "docsview/tests/doc_service_fixture.h"
#include "docsview/tests/docs_log_lines.h"

namespace {

using doc_service_test::DocServiceTest;
using kivo_docs_testing::Log;

TEST(DocReplyCodes, RequestLayerFailuresMapToTheLibrarysCodes) {
    const struct {
        uint32_t layer;
        int32_t code;
    } cases[] = {
        {1200004, KIVO::kDocNetworkError}, {1200008, KIVO::kDocNetworkError},
        {1200028, KIVO::kDocNetworkError}, {1200055, KIVO::kDocNetworkError},
        {1200056, KIVO::kDocNetworkError}, {1200003, KIVO::kDocRequestFailed},
        {1200009, KIVO::kDocRequestFailed}, {1200057, KIVO::kDocRequestFailed},
        {2, KIVO::kDocRequestRefused},      {1300404, KIVO::kDocRequestFailed},
        {1300500, KIVO::kDocRequestFailed}, {KIVO::kDocLayerBusy, KIVO::kDocRequestFailed},
        {KIVO::kDocLayerNotSent, KIVO::kDocNotSent},
    };
    for (const auto& c : cases) {
        const KIVO::DocReply reply =
            KIVO::DecodeDocReply(1, c.layer, std::make_shared<std::string>("{\"ret\":{}}"));
        EXPECT_EQ(reply.code, c.code) << c.layer;
        EXPECT_FALSE(reply.usable) << c.layer;
    }
}

TEST(DocReplyCodes, BodiesThatCannotBeReadAreUnreadableReplies) {
    const std::string big(KIVO::kDocMaxReplyBytes + 1, ' ');
    const struct {
        const char* name;
        std::shared_ptr<std::string> body;
        int32_t code;
        bool usable;
    } cases[] = {
        {"no body", nullptr, KIVO::kDocBadReply, false},
        {"empty body", std::make_shared<std::string>(), KIVO::kDocBadReply, false},
        {"not json", std::make_shared<std::string>("<html>"), KIVO::kDocBadReply, false},
        {"an array", std::make_shared<std::string>("[1]"), KIVO::kDocBadReply, false},
        {"no ret", std::make_shared<std::string>("{\"a\":1}"), KIVO::kDocBadReply, false},
        {"bad hex", std::make_shared<std::string>("{\"s\":\"zz01\"}"), KIVO::kDocBadReply, false},
        {"oversized", std::make_shared<std::string>(big), KIVO::kDocBadReply, false},
        {"ret a number", std::make_shared<std::string>("{\"ret\":5,\"x\":1}"), 0, true},
        {"code as text", std::make_shared<std::string>("{\"ret\":{\"code\":\"10001\"}}"), 10001,
         false},
        {"plain and code 0", std::make_shared<std::string>("{\"ret\":{\"code\":0},\"x\":1}"), 0,
         true},
        {"empty s", std::make_shared<std::string>("{\"s\":\"\",\"ret\":{\"code\":0}}"), 0, true},
        {"ret twice", std::make_shared<std::string>("{\"ret\":{},\"ret\":{},\"x\":1}"), 0, true},
    };
    for (const auto& c : cases) {
        const KIVO::DocReply reply = KIVO::DecodeDocReply(1, 0, c.body);
        EXPECT_EQ(reply.code, c.code) << c.name;
        EXPECT_EQ(reply.usable, c.usable) << c.name;
        if (reply.usable) {
            EXPECT_FALSE(reply.doc.HasMember("ret")) << c.name;
        }
    }
}

TEST(DocRequestBody, MembersComeInByteOrderAndAWholeBlockOfPaddingFollowsSixteenBytes) {
    KIVO::DocParams params;
    params["version"] = 1;
    params["app_id"] = 7u;
    params["platform"] = 2u;
    params["Z"] = true;
    EXPECT_EQ(KIVO::DocParamsToJson(params), "{\"Z\":true,\"app_id\":7,\"platform\":2,\"version\":1}");
    EXPECT_EQ(KIVO::DocParamsToBody({}), "");

    KIVO::DocParams sixteen;  // {"a":"12345678"} is 16 bytes
    sixteen["a"] = std::string("12345678");
    ASSERT_EQ(KIVO::DocParamsToJson(sixteen).size(), 16u);
    const std::string body = KIVO::DocParamsToBody(sixteen);
    ASSERT_EQ(body.rfind("{\"s\":\"", 0), 0u);
    const std::string hex = body.substr(6, body.size() - 8);
    EXPECT_EQ(hex.size(), 64u);  // 32 bytes
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
    std::string plain;
    ASSERT_TRUE(KIVO::DecryptJSONBody(body, plain, KIVO::kSorvelGeneralCryptoIndex));
    EXPECT_EQ(plain, KIVO::DocParamsToJson(sixteen));
}

TEST_F(DocServiceTest, TheFakeReadsTheBodyAndItsRepliesDecodeByTheRules) {
    Script("/doc/access",
           "[{\"json\":{\"ret\":{\"code\":0},\"file_hash\":\"h\",\"auth_key\":\"AK\"}},"
           "{\"json\":{\"ret\":{\"code\":0},\"x\":1},\"plain\":true},"
           "{\"body\":\"{\\\"s\\\":\\\"zz\\\"}\"},"
           "{\"json\":{\"x\":1}},"
           "{\"json\":{\"ret\":7,\"x\":1}},"
           "{\"json\":{\"ret\":{\"code\":10013}}},"
           "{\"body\":\"\"},{\"status\":429},{\"status\":500}]");
    KIVO::DocParams params = KIVO::CommonDocParams(*settings_);
    params["file_id"] = std::string("f-1");
    const struct {
        const char* name;
        int32_t code;
        bool usable;
    } expected[] = {{"enciphered", 0, true},     {"plain", 0, true},
                    {"bad hex", -103, false},    {"no ret", -103, false},
                    {"ret a number", 0, true},   {"service code", 10013, false},
                    {"200 without body", -103, false}, {"HTTP 429", -101, false},
                    {"HTTP 500", -101, false}};
    for (const auto& e : expected) {
        const doc_service_test::Answer answer = Send(params, "doc/access");
        const KIVO::DocReply reply = KIVO::DecodeDocReply(answer.seq, answer.code, answer.body);
        EXPECT_EQ(reply.code, e.code) << e.name;
        EXPECT_EQ(reply.usable, e.usable) << e.name;
        if (std::string(e.name) == "enciphered") {
            EXPECT_STREQ(reply.doc["file_hash"].GetString(), "h");
        }
        if (std::string(e.name) == "HTTP 429") {
            EXPECT_EQ(answer.code, KIVO::kDocLayerBusy);
        }
        if (std::string(e.name) == "HTTP 500") {
            EXPECT_EQ(answer.code, 1300500u);
        }
    }
    auto requests = Requests()["requests"];
    ASSERT_EQ(requests.GetSize(), 9u + 5u);  // HTTP 500 is tried six times
    EXPECT_EQ(std::string(requests[0u]["error"]), "");
    EXPECT_EQ(requests[0u]["json"].GetContent(),
              "{\"app_id\":3001,\"device_id\":\"device-7\",\"file_id\":\"f-1\",\"platform\":2}");
}

TEST_F(DocServiceTest, AnAddressShorterThanSixteenCharactersIsNotSent) {
    KIVO::KivoDocsBuiltins changed = *KIVO::DocsBuiltins();
    changed.main_host_release = "https://a";  // + "/" + "doc/x" = 15 characters
    KIVO::SetDocsBuiltins(changed);
    auto settings = std::make_shared<KIVO::KivoSettings>();
    settings->Init(1, reinterpret_cast<const uint8_t*>(doc_service_test::kSign), 32,
                   data_->path() + "/");
    ASSERT_EQ(settings->GetDocDomainHost("doc/x").size(), 15u);
    KIVO::KivoDocChannel channel(settings, nullptr);
    bool called = false;
    EXPECT_EQ(channel.Send(KIVO::CommonDocParams(*settings), "doc/x",
                           [&](uint32_t, uint32_t, std::shared_ptr<std::string>) { called = true; }),
              KIVO::kDocLayerNotSent);
    EXPECT_EQ(channel.Send({}, "doc/access", nullptr), KIVO::kDocLayerNotSent);
    EXPECT_FALSE(called);
}

KIVO::DocParams TokenRequest(KIVO::KivoSettings& settings, int64_t now, const std::string& sign) {
    KIVO::DocParams params = KIVO::CommonDocParams(settings);
    params[KIVO::kVersion] = 1;
    params[KIVO::kTimestamp] = static_cast<uint64_t>(now);
    params[KIVO::kDocumentSignature] = sign;
    return params;
}

TEST_F(DocServiceTest, TheFakeAcceptsTheTokenSignatureAndRefusesAWrongOne) {
    const int64_t now = std::time(nullptr);
    const std::string sign = KIVO::BuildTokenSignature(*settings_, now);
    EXPECT_EQ(sign.size(), 32u);
    EXPECT_EQ(sign, KIVO::BuildTokenSignature(*settings_, now));
    EXPECT_NE(sign, KIVO::BuildTokenSignature(*settings_, now + 1));

    const struct {
        const char* name;
        int64_t stamp;
        std::string sign;
        int32_t code;
    } cases[] = {
        {"right", now, sign, 0},
        {"wrong sign", now, std::string(32, '0'), 10001},
        {"stale stamp", now - 400, KIVO::BuildTokenSignature(*settings_, now - 400), 10001},
    };
    for (const auto& c : cases) {
        const auto answer = Send(TokenRequest(*settings_, c.stamp, c.sign), "doc/get_token");
        const KIVO::DocReply reply = KIVO::DecodeDocReply(answer.seq, answer.code, answer.body);
        EXPECT_EQ(reply.code, c.code) << c.name;
        if (c.code == 0) {
            EXPECT_EQ(std::string(reply.doc["doc_token"].GetString()).rfind("tok-", 0), 0u);
        }
    }
}

TEST(DocTokenCache, ATokenIsUsedOnlyWhileMoreThanSixHundredSecondsRemain) {
    KIVO::KivoDocTokenCache cache;
    EXPECT_FALSE(cache.IsValid(0));
    cache.Store("tok-1", 1000);
    EXPECT_EQ(cache.expiry(), 2800);
    EXPECT_TRUE(cache.IsValid(2800 - 601));
    EXPECT_FALSE(cache.IsValid(2800 - 600));
    EXPECT_FALSE(cache.IsValid(2800));
    EXPECT_FALSE(cache.IsValid(3000));
    cache.Store("", 1000);
    EXPECT_FALSE(cache.IsValid(1000));
    cache.Store("tok-2", 1000);
    cache.Clear();
    EXPECT_FALSE(cache.IsValid(1000));
    EXPECT_EQ(cache.token(), "");
}

TEST_F(DocServiceTest, NoLogLineHoldsATokenASecretASignOrAnAuthKey) {
    Log().Clear();
    Script("/doc/access",
           "[{\"json\":{\"ret\":{\"code\":0},\"doc_token\":\"SECRET-TOKEN\","
           "\"oss\":{\"access_key_secret\":\"SECRET-KEY\",\"security_token\":\"SECRET-STS\"},"
           "\"auth_key\":\"SECRET-AUTH\",\"sign\":\"SECRET-SIGN\"}}]");
    KIVO::DocParams params = KIVO::CommonDocParams(*settings_);
    params[KIVO::kDocumentToken] = std::string("SECRET-REQUEST-TOKEN");
    params[KIVO::kDocumentAuthKey] = std::string("SECRET-REQUEST-AUTH");
    const auto answer = Send(params, "doc/access");
    const KIVO::DocReply reply = KIVO::DecodeDocReply(answer.seq, answer.code, answer.body);
    ASSERT_TRUE(reply.usable);
    // An unreadable reply leaves its line, without the body's text.
    EXPECT_EQ(KIVO::DecodeDocReply(77, 0, std::make_shared<std::string>("SECRET<html>")).code,
              KIVO::kDocBadReply);
    const auto lines = Log().Drain();
    bool decoded_logged = false;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
        decoded_logged = decoded_logged || line.find("recive content") != std::string::npos;
    }
    EXPECT_TRUE(decoded_logged);
    bool invalid_logged = false;
    for (const std::string& line : lines)
        invalid_logged = invalid_logged || line.find("seq: 77, failed to decrypted") != std::string::npos;
    EXPECT_TRUE(invalid_logged);
}

}  // namespace
