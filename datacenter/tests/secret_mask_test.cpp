#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "datacenter/kernel/route/kivo_report_record.h"
#include "datacenter/kernel/route/kivo_secret_mask.h"

namespace KIVO {
namespace {

TEST(SecretMask, BlanksSecretMembersAtAnyDepth) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"{\"sdk_token\":\"abc\",\"x\":1}", "{\"sdk_token\":\"\",\"x\":1}"},
        {"{\"a\":{\"b\":[{\"app_signature\":\"s\"}]}}",
         "{\"a\":{\"b\":[{\"app_signature\":\"\"}]}}"},
        {"[{\"room_token\":{\"deep\":1}}]", "[{\"room_token\":\"\"}]"},
        {"{\"user_password\":\"p\",\"aes_key\":\"k\",\"Secret\":\"q\"}",
         "{\"user_password\":\"\",\"aes_key\":\"\",\"Secret\":\"\"}"},
        {"{\"keyword\":\"stays\",\"room_id\":\"r\"}", "{\"keyword\":\"stays\",\"room_id\":\"r\"}"},
        {"{\"data\":{\"usersig\":\"u\",\"user_sig\":\"v\",\"signal\":1}}",
         "{\"data\":{\"usersig\":\"\",\"user_sig\":\"\",\"signal\":1}}"},
        {"{\"plain\":1}", "{\"plain\":1}"},
        // Texts are masked by what they hold: JSON, or a page quoting it.
        {"{\"message\":\"{\\\"room_token\\\":\\\"x\\\",\\\"n\\\":1}\"}",
         "{\"message\":\"{\\\"room_token\\\":\\\"\\\",\\\"n\\\":1}\"}"},
        {"[\"<p>\\\"sdk_token\\\": \\\"t\\\"</p>\",\"token free\"]",
         "[\"<p>\\\"sdk_token\\\": \\\"\\\"</p>\",\"token free\"]"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(MaskSecrets(entry.in), entry.out) << entry.in;
}

TEST(SecretMask, TextsThatAreNotJsonAreMaskedByTheirQuotedNames) {
    EXPECT_EQ(MaskSecrets("{\"sdk_token\" : \"abc\", \"x\":"), "{\"sdk_token\" : \"\", \"x\":");
    EXPECT_EQ(MaskSecrets("{\"room_token\":\"unterminated"), "{\"room_token\":\"");
    EXPECT_EQ(MaskSecrets("{\"a\":\"x\\\"sdk_token\"}}"), "{\"a\":\"x\\\"sdk_token\"}}");
    EXPECT_EQ(MaskSecrets("no secrets here"), "no secrets here");
    EXPECT_EQ(MaskSecrets(""), "");
}

TEST(SecretMask, DeepNestingDoesNotExhaustTheStack) {
    std::string deep(200000, '[');
    const std::string masked = MaskSecrets(deep + "\"token\"");
    EXPECT_FALSE(masked.empty());
}

TEST(ReportRecord, ParamIsRawWhenJsonAndQuotedOtherwise) {
    struct {
        const char* param;
        const char* record;
    } cases[] = {
        {"{\"a\":1}", "{\"report_type\":\"Execute\", \"api\":\"/x/y\",\"param\":{\"a\":1}}"},
        {"", "{\"report_type\":\"Execute\", \"api\":\"/x/y\",\"param\":\"\"}"},
        {"bad \"json",
         "{\"report_type\":\"Execute\", \"api\":\"/x/y\",\"param\":\"bad \\\"json\"}"},
        {"{\"a\":1} trailing",
         "{\"report_type\":\"Execute\", \"api\":\"/x/y\",\"param\":\"{\\\"a\\\":1} trailing\"}"},
    };
    for (const auto& entry : cases) {
        const std::string record = BuildReportRecord("Execute", "/x/y", entry.param);
        EXPECT_EQ(record, entry.record);
        rapidjson::Document doc;
        doc.Parse(record.c_str());
        EXPECT_FALSE(doc.HasParseError()) << record;
    }
    const std::string odd_api = BuildReportRecord("Notify", "/a\"b", "{}");
    rapidjson::Document doc;
    doc.Parse(odd_api.c_str());
    ASSERT_FALSE(doc.HasParseError()) << odd_api;
    EXPECT_STREQ(doc["api"].GetString(), "/a\"b");
}

}  // namespace
}  // namespace KIVO
