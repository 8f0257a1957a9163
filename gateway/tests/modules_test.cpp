// Module helpers: the two result checks, the variant-map JSON helper and the
// room token decryption of the meeting model.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

#include "base/crypto/kivo_hex.h"
#include "gateway/core/sv_gateway_impl.h"
#include "gateway/modules/gateway_json_helpers.h"
#include "gateway/modules/sv_gateway_execute_base.h"
#include "gateway/modules/sv_gateway_meeting_model.h"
#include "gateway/modules/sv_gateway_room_modules.h"
#include "gateway/tests/gateway_log_capture.h"

namespace {

using KIVO::GatewayApiContext;
using KIVO::GatewayApiContextPtr;

GatewayApiContextPtr ContextWith(const char* result) {
    auto context = std::make_shared<GatewayApiContext>();
    context->api = std::make_shared<std::string>("/x/y");
    context->params = std::make_shared<std::string>();
    context->seq = 3;
    if (result)
        context->result = std::make_shared<std::string>(result);
    return context;
}

TEST(GatewayResultChecks, CheckCallbackResult) {
    KIVO::SVGatewayExecuteBase module;
    const std::pair<const char*, bool> cases[] = {
        {nullptr, false},
        {"not json", false},
        {"", false},
        {"{\"data\":{}}", true},
        {"{\"ret\":{\"code\":0}}", true},
        {"{\"ret\":{\"code\":5,\"message\":\"m\"}}", false},
        {"{\"ret\":{\"code\":\"3\"}}", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(module.CheckCallbackResult(ContextWith(c.first)), c.second)
            << (c.first ? c.first : "null");
}

TEST(GatewayResultChecks, ParseCallbackResult) {
    KIVO::SVGatewayExecuteBase module;
    const char kInvalid[] = "{\"ret\":{\"code\":-1002,\"message\":\"rsp invalid\"}}";
    struct Case {
        const char* result;
        bool ok;
        const char* out;   // the ready answer on failure
        const char* data;  // the reader's content on success
        const char* line;  // the failure's line
    };
    const Case cases[] = {
        {nullptr, false, kInvalid, "", "[ParseCallbackResult], seq: 3, api: /x/y, callback result is null"},
        {"[1", false, kInvalid, "", "[ParseCallbackResult], json invalid"},
        {"{\"data\":{}}", false, kInvalid, "", "[ParseCallbackResult], ret json invalid"},
        {"{\"ret\":{\"code\":7,\"message\":\"m\\\"q\"}}", false,
         "{\"ret\":{\"code\":7,\"message\":\"m\\\"q\"}}", "", "[ParseCallbackResult], ret code error"},
        {"{\"ret\":{\"code\":7}}", false, "{\"ret\":{\"code\":7,\"message\":\"rsp invalid\"}}", "",
         "[ParseCallbackResult], ret code error"},
        {"{\"ret\":{\"code\":0},\"data\":{\"a\":[1]}}", true, "", "{\"a\":[1]}", nullptr},
        {"{\"ret\":{}}", true, "", "{\"old\":1}", nullptr},
    };
    gateway_test::GatewayLogCapture& log = gateway_test::GatewayLogCapture::Install();
    for (const Case& c : cases) {
        log.Clear();
        KIVO::UTILS::KivoJsonParser reader("{\"old\":1}");
        std::string out;
        EXPECT_EQ(module.ParseCallbackResult(ContextWith(c.result), reader, out), c.ok)
            << (c.result ? c.result : "null");
        EXPECT_EQ(log.Count("[ParseCallbackResult]"), c.line ? 1 : 0) << (c.result ? c.result : "null");
        if (c.line) {
            EXPECT_EQ(log.Count(c.line), 1) << c.line;
        }
        EXPECT_EQ(out, c.out);
        if (c.ok) {
            EXPECT_EQ(reader.GetContent(), c.data);
        }
    }
}

TEST(GatewayJsonHelpers, ConvertVariantMapToJSON) {
    KIVO::VariantMap map;
    EXPECT_EQ(*KIVO::ConvertVariantMapToJSON("{\"a\":1}", map), "");
    map["b"] = std::string("x");
    map["a"] = 2;
    EXPECT_EQ(*KIVO::ConvertVariantMapToJSON("", map), "{\"a\":2,\"b\":\"x\"}");
    EXPECT_EQ(*KIVO::ConvertVariantMapToJSON("{\"z\":true}", map),
              "{\"z\":true,\"a\":2,\"b\":\"x\"}");
    EXPECT_EQ(*KIVO::ConvertVariantMapToJSON("{broken", map), "");
    EXPECT_EQ(*KIVO::ConvertVariantMapToJSON("[1]", map), "");
}

// An attend that names nothing leaves every member of the records at the
// family's starting value.
TEST(GatewayRoomRecords, EachFamilyStartsItsRecordsWithItsOwnValues) {
    const auto json = [](const std::shared_ptr<const KIVO::RoomRecord>& record) {
        return record ? *KIVO::ConvertVariantMapToJSON("", record->ToMap()) : std::string("none");
    };
    const std::string meeting_user =
        "{\"camera\":1,\"can_share\":1,\"login_timestamp\":0,\"mic\":1,\"nick_name\":\"\",\"role\":1,"
        "\"uid\":0,\"wait\":1}";
    const std::string twin_room =
        "{\"allow_chat\":1,\"allow_turn_on_camera\":1,\"allow_turn_on_mic\":1,\"camera\":1,\"locked\":1,"
        "\"mic\":1,\"room_mode\":1,\"speaker_uid\":0,\"status\":2,\"sync_video_layout\":1,"
        "\"video_layout_type\":1}";
    KIVO::SVGatewayZizizuvAzer meeting;
    KIVO::SVGatewayEdu1v1Room edu;
    KIVO::SVGatewayLargeRoom large;
    KIVO::SVGatewayLiveRoom live;
    const struct {
        KIVO::SVGatewayRoomModule* module;
        std::string room;
        std::string user;
    } cases[] = {
        {&meeting, twin_room, meeting_user},
        {&edu, twin_room,
         "{\"camera\":1,\"can_draw\":1,\"can_share\":1,\"login_timestamp\":0,\"mic\":1,"
         "\"nick_name\":\"\",\"role\":1,\"uid\":0}"},
        {&large,
         "{\"allow_chat\":1,\"allow_raise_hand\":1,\"allow_turn_on_camera\":1,\"allow_turn_on_mic\":1,"
         "\"camera\":1,\"locked\":1,\"mic\":1,\"room_mode\":1,\"speaker_uid\":0,\"status\":1,"
         "\"status_ch_time\":0,\"sync_video_layout\":1,\"video_layout_type\":1}",
         meeting_user},
        {&live,
         "{\"enable_chat\":1,\"enable_raise_hand\":1,\"live_duration\":0,\"live_start_time\":0,"
         "\"live_state\":1,\"online_count\":0,\"room_mode\":1}",
         "none"},
    };
    for (const auto& c : cases) {
        c.module->Login(nullptr, "{}");
        EXPECT_EQ(json(c.module->room()), c.room);
        EXPECT_EQ(json(c.module->user()), c.user);
    }
}

std::string Md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    return KIVO::UTILS::KivoBinToHexString(reinterpret_cast<const char*>(digest), length).c_str();
}

// The room service's side: AES-256-CBC with PKCS#7, written independently.
std::string EncryptedTokenHex(const std::string& plain, const std::string& halladc_version) {
    const std::string key = Md5Hex(halladc_version);
    const std::string iv = Md5Hex(KIVO::SVGatewaySetting::GetSdkVersion()).substr(0, 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr,
                       reinterpret_cast<const unsigned char*>(key.data()),
                       reinterpret_cast<const unsigned char*>(iv.data()));
    std::vector<unsigned char> out(plain.size() + 32);
    int n = 0;
    int tail = 0;
    EVP_EncryptUpdate(ctx, out.data(), &n, reinterpret_cast<const unsigned char*>(plain.data()),
                      static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    return KIVO::UTILS::KivoBinToHexString(reinterpret_cast<const char*>(out.data()),
                                           static_cast<unsigned>(n + tail))
        .c_str();
}

class RoomTokenTest : public ::testing::Test {
  protected:
    // The gateway task is not running in this program: the record is ours.
    RoomTokenTest() { KIVO::SVGatewayImpl::Get()->setting().halladcVersion = "dc-9.1"; }
    KIVO::SVGatewayMeetingModel model_;
};

TEST_F(RoomTokenTest, TokenSuppliesSignatureAndApplicationId) {
    const std::string hex =
        EncryptedTokenHex("{\"app_id\":31,\"app_signature\":\"sig-from-token\"}", "dc-9.1");
    for (const std::string& token : {"01" + hex, hex + "@1"}) {
        KIVO::SVGatewayMeetingModel model;
        model.roomToken = token;
        EXPECT_EQ(model.GetAppSignature(), "sig-from-token") << token;
        EXPECT_EQ(model.appId, 31u);
        model.roomToken.clear();
        EXPECT_EQ(model.GetAppSignature(), "sig-from-token");  // kept
    }
}

// A token that carries its tag at its end is read from its start whatever
// hexadecimal digit it starts with, the ends of each range and upper case
// included.
TEST_F(RoomTokenTest, ATokenWithItsTagAtTheEndIsReadFromEachFirstDigit) {
    for (const char first : {'0', '9', 'a', 'f', 'A', 'F'}) {
        const char lower = static_cast<char>(tolower(static_cast<unsigned char>(first)));
        // The first cipher block follows the application number: try numbers
        // until the text starts with the digit.
        uint32_t app_id = 100;
        std::string hex;
        for (; app_id < 4000; ++app_id) {
            hex = EncryptedTokenHex(
                "{\"app_id\":" + std::to_string(app_id) + ",\"app_signature\":\"up\"}", "dc-9.1");
            if (hex[0] == lower)
                break;
        }
        ASSERT_EQ(hex[0], lower);
        if (first != lower) {
            for (char& c : hex)
                c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        }
        KIVO::SVGatewayMeetingModel model;
        model.roomToken = hex + "@1";
        EXPECT_EQ(model.GetAppSignature(), "up") << first;
        EXPECT_EQ(model.appId, app_id) << first;
    }
}

TEST_F(RoomTokenTest, AGivenSignatureIsNotReplaced) {
    model_.appSignature = "given";
    model_.appId = 5;
    model_.roomToken =
        "01" + EncryptedTokenHex("{\"app_id\":31,\"app_signature\":\"t\"}", "dc-9.1");
    EXPECT_EQ(model_.GetAppSignature(), "given");
    EXPECT_EQ(model_.appId, 5u);
}

TEST_F(RoomTokenTest, BadTokensGiveAnEmptySignature) {
    struct Case {
        std::string token;
        uint32_t app_id;
    };
    const Case cases[] = {
        {"", 0},
        {"0", 0},
        {"01", 0},
        {"01zz", 0},
        {"01" + EncryptedTokenHex("{\"app_id\":31,\"app_signature\":\"t\"}", "other"), 0},
        {"01" + EncryptedTokenHex("not json", "dc-9.1"), 0},
        {"01" + EncryptedTokenHex("{\"app_signature\":\"t\"}", "dc-9.1"), 0},
        {"01" + EncryptedTokenHex("{\"app_id\":44}", "dc-9.1"), 44},
    };
    for (const Case& c : cases) {
        KIVO::SVGatewayMeetingModel model;
        model.roomToken = c.token;
        EXPECT_EQ(model.GetAppSignature(), "") << c.token;
        EXPECT_EQ(model.appId, c.app_id) << c.token;
    }
}

}  // namespace
