// The report package body (signature, JSON layout, zlib, cipher), the reply
// reader and the reporter's utility routines, checked against OpenSSL and zlib.
#include <zlib.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "datacenter/kernel/reporter/package_body_builder.h"
#include "datacenter/kernel/reporter/report_reply.h"
#include "datacenter/kernel/reporter/reporter_log.h"
#include "datacenter/kernel/reporter/reporter_settings.h"
#include "datacenter/kernel/reporter/reporter_utils.h"
#include "datacenter/tests/dc_test_support.h"
#include "datacenter/tests/dcs_openssl.h"
#include "testing/fake_service.h"

namespace kreporter {
namespace {

const char kKey[] = "0123456789abcdef";

std::string Inflate(const std::string& bytes, size_t* used) {
    z_stream stream = {};
    inflateInit(&stream);
    std::string out(1 << 20, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    *used = stream.total_in;
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::string("<inflate failed>");
}

// What the endpoint does: decipher with OpenSSL, inflate, accept only spaces after the stream.
std::string OpenBody(const std::string& body, const std::string& key) {
    const std::string plain = dcs_test::EvpCbc(false, body, key, key, false);
    size_t used = 0;
    std::string text = Inflate(plain, &used);
    EXPECT_EQ(plain.find_first_not_of(' ', used), std::string::npos);
    EXPECT_LT(plain.size() - used, 16u);
    return text;
}

class PackageBodyTest : public ::testing::Test {
  protected:
    PackageBodyTest() {
        common_ = {{"uid", "42"}, {"deviceid", "dev"}};
        extra_ = {{"halla_version", "1.2"}, {"", "dropped"}};
        versions_ = {{"#reporter_version", "0.0.0.1"}};
        input_.app_id = 7;
        input_.app_signature = std::string(32, 'a') + "TAIL";
        input_.product = "halla_native";
        input_.common_fields = &common_;
        input_.extra_fields = &extra_;
        input_.version_fields = &versions_;
    }

    std::string Json(const std::vector<std::string>& records, unsigned long long now = 1700000000) {
        std::vector<const std::string*> texts;
        for (const std::string& record : records)
            texts.push_back(&record);
        return BuildPackageJson(input_, texts, now);
    }

    FieldMap common_, extra_, versions_;
    PackageBodyInput input_;
};

TEST_F(PackageBodyTest, OuterObjectHasMembersInOrderAndInnerAsText) {
    const std::string json = Json({R"({"report_type":"Execute","api":"/room/x"})"});
    const std::string signature =
        dcs_test::Hex(dcs_test::EvpMd5("71700000000" + std::string(32, 'a')));
    const std::string inner =
        R"({"speed_detail":[{"report_type":"Execute","api":"/room/x","deviceid":"dev",)"
        R"("uid":"42","halla_version":"1.2","#reporter_version":"0.0.0.1"}]})";
    rapidjson::Document escaped;
    escaped.SetString(inner.data(), static_cast<rapidjson::SizeType>(inner.size()));
    EXPECT_EQ(json, R"({"appid":"7","timestamp":"1700000000","signature":")" + signature +
                        R"(","product":"halla_native","message_id":1,"s":)" + JsonText(escaped) +
                        "}");
}

TEST_F(PackageBodyTest, FieldsAreAppendedEvenWhenTheRecordHasThem) {
    const std::string json = Json({R"({"uid":"1","n":1.50,"deep":{"a":[1,{"b":null}]}})"});
    rapidjson::Document outer;
    outer.Parse(json.c_str());
    const std::string inner = outer["s"].GetString();
    EXPECT_NE(inner.find(R"({"uid":"1","n":1.50,"deep":{"a":[1,{"b":null}]},"deviceid":"dev",)"
                         R"("uid":"42",)"),
              std::string::npos)
        << inner;
}

TEST_F(PackageBodyTest, RecordsThatAreNotObjectsAreLoggedAndLeftOut) {
    const std::string folder = kivo::testing::MakeTempDirectory("reporter_package");
    ReporterLog log;
    ASSERT_TRUE(log.Open(folder));
    input_.log = &log;
    EXPECT_NE(Json({"[1,2]", "not json", "17", R"({"ok":1})", "{\"cut\":"})
                  .find(R"(\"speed_detail\":[{\"ok\":1,)"),
              std::string::npos);
    EXPECT_NE(Json({"[]", "\"text\""}).find(R"("s":"{\"speed_detail\":[]}")"), std::string::npos);
    log.Flush();
    EXPECT_TRUE(KIVO::testing::WaitUntil([&] {
        std::string text;
        if (FILE* file = fopen(log.FilePath().c_str(), "r")) {
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof(buffer), file)) > 0)
                text.append(buffer, n);
            fclose(file);
        }
        return text.find("parse not json error, drop it, continue next content") !=
                   std::string::npos &&
               text.find("[Package:") != std::string::npos;
    }));
}

TEST_F(PackageBodyTest, SignatureUsesFirst32CharactersOrAllOfAShorterOne) {
    EXPECT_EQ(PackageSignature(7, 1700000000, std::string(32, 'a') + "more"),
              dcs_test::Hex(dcs_test::EvpMd5("71700000000" + std::string(32, 'a'))));
    EXPECT_EQ(PackageSignature(4294967295u, 5, "short"),
              dcs_test::Hex(dcs_test::EvpMd5("42949672955short")));
    EXPECT_EQ(Json({}, 1700000001), Json({}, 1700000001));
    EXPECT_NE(Json({}, 1700000001), Json({}, 1700000002));
}

TEST_F(PackageBodyTest, SealedBodyOpensWithOpenSslAndZlib) {
    const std::string json = Json({R"({"a":"b"})"});
    ReporterBuiltins builtins = DefaultReporterBuiltins();
    builtins.package_key = kKey;
    ASSERT_TRUE(SetReporterBuiltins(builtins));
    const std::string body = SealPackageJson(json);
    ASSERT_TRUE(SetReporterBuiltins(DefaultReporterBuiltins()));
    EXPECT_EQ(body.size() % 16, 0u);
    EXPECT_EQ(OpenBody(body, kKey), json);
    EXPECT_EQ(OpenBody(SealPackageJson(json), DefaultReporterBuiltins().package_key), json);
}

TEST(PackageCipherTest, SpacePaddingOnlyUpToTheNextBlock) {
    struct Case {
        size_t length;
        size_t cipher_length;
    } cases[] = {{1, 16}, {16, 16}, {32, 32}, {33, 48}};
    for (const Case& c : cases) {
        const std::string plain(c.length, 'x');
        const std::string cipher = PackageCipher(plain, kKey);
        ASSERT_EQ(cipher.size(), c.cipher_length) << c.length;
        std::string padded = plain + std::string(c.cipher_length - c.length, ' ');
        EXPECT_EQ(dcs_test::EvpCbc(true, padded, kKey, kKey, false), cipher) << c.length;
    }
    EXPECT_EQ(PackageCipher("", kKey), "");
    EXPECT_EQ(PackageCipher("abc", "short key"), "");
    EXPECT_FALSE(SetReporterBuiltins(ReporterBuiltins{"fifteen chars..", "kRp"}));
    EXPECT_FALSE(SetReporterBuiltins(ReporterBuiltins{kKey, "four"}));
}

TEST(ReportReplyTest, CodeIsReadStrictly) {
    struct Case {
        const char* body;
        bool valid;
        int code;
        const char* message;
    } cases[] = {
        {R"({"code":0})", true, 0, "error"},
        {R"({"code":"0"})", true, 0, "error"},
        {R"({"code":"101","message":"gone"})", true, 101, "gone"},
        {R"({"code":-5})", true, -5, "error"},
        {R"({"message":"no code"})", true, -1, "no code"},
        {R"({"code":"abc"})", true, -1, "error"},
        {R"({"code":"0x"})", true, -1, "error"},
        {R"({"code":0.0})", true, -1, "error"},
        {R"({"code":null})", true, -1, "error"},
        {R"({"code":99999999999})", true, -1, "error"},
        {R"([0])", true, -1, "error"},
        {"<html>", false, -1, "error"},
        {"", false, -1, "error"},
    };
    for (const Case& c : cases) {
        const ReportReply reply = ParseReportReply(c.body);
        EXPECT_EQ(reply.valid_json, c.valid) << c.body;
        EXPECT_EQ(reply.code, c.code) << c.body;
        EXPECT_EQ(reply.message, c.message) << c.body;
    }
}

TEST(ReporterUtilsTest, TextRoutines) {
    EXPECT_EQ(Md5Text("kreporter7halla_native"),
              dcs_test::Hex(dcs_test::EvpMd5("kreporter7halla_native")));
    EXPECT_EQ(HexText(std::string("\x00\xff\x10", 3)), "00ff10");
    EXPECT_EQ(Base64Text("hello!?"), "aGVsbG8hPw==");
    EXPECT_EQ(Base64Bytes("aGVsbG8hPw=="), "hello!?");
    EXPECT_EQ(Base64Bytes("aGVs=bG8="), "hel");
    EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(ReplaceAll("a-b-c", "-", ""), "abc");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(Split("a,,b,", ","), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(Split("ab", ","), (std::vector<std::string>{"ab"}));
    size_t used = 0;
    EXPECT_EQ(Inflate(Compress("text text text"), &used), "text text text");
}

TEST(ReporterUtilsTest, AddressTest) {
    struct Case {
        const char* text;
        bool address;
    } cases[] = {{"10.0.0.1", true},   {"0.1.2.3", false}, {"host.example", false},
                 {"::1", false},       {"fe80::1", true},  {"Fe80::1", true},
                 {"2001:db8::", true}, {"g::1", false},    {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(LooksLikeAddress(c.text), c.address) << c.text;
}

TEST(ReporterUtilsTest, TimeTexts) {
    EXPECT_EQ(ClockText(0), "0");
    const std::string clock = ClockText(1700000000007);
    ASSERT_EQ(clock.size(), std::string("hh:mm:ss.7").size());
    EXPECT_EQ(clock.substr(5, 5), ":20.7");
    EXPECT_EQ(HttpDate("HTTP/1.1 200 OK\r\nDate: Tue, 14 Nov 2023 22:13:20 GMT\r\n\r\n"),
              1700000000);
    EXPECT_EQ(HttpDate("X-Date: Tue, 14 Nov 2023 22:13:20 GMT\r\nDate: Wed, 15 Nov 2023 "
                       "22:13:20 GMT\r\n"),
              1700086400);
    EXPECT_EQ(HttpDate("Date: Tue, 14 Nov 2023 22:13:20 UTC\r\n"), 0);
    EXPECT_EQ(HttpDate("Server: x\r\n"), 0);
}

}  // namespace
}  // namespace kreporter
