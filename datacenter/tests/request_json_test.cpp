/*
 * Checks how request bodies are put together from a caller's JSON text and a variant map, and how
 * they are encrypted and read back. The fixture publishes its settings object, a device id and a
 * system version as the request context; the builder fills "common_data" from that context, so it
 * has to be set before a body is built. An encrypted body is compared with one made independently
 * through OpenSSL and then decrypted again. The last three suites run without the fixture and
 * cover the decryption outcomes, the header texts and "common_data" when there is no context.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/request/kivo_json_members.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/request/kivo_request_context.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/tests/dcs_openssl.h"

namespace {

using KIVO::VariantMap;

// Copies by size rather than up to the first NUL, so a comparison sees the whole text.
std::string S(const kivo::strutf8& t) {
    return std::string(t.c_str(), t.size());
}

std::string BodyKey() {
    std::string key, iv;
    KIVO::GetBodyKey(1, key, iv);
    return key;
}
std::string BodyIv() {
    std::string key, iv;
    KIVO::GetBodyKey(1, key, iv);
    return iv;
}

// Keeps document order and repeated names, which a lookup by name would hide. Text that does not
// parse leaves the document null, so it gives an empty list, the same as {}.
std::vector<std::string> MemberNames(const std::string& json) {
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    std::vector<std::string> names;
    if (doc.IsObject()) {
        for (auto& m : doc.GetObject())
            names.push_back(m.name.GetString());
    }
    return names;
}

class RequestJsonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        settings_ = std::make_shared<KIVO::KivoHallaSettings>();
        settings_->SetSecretID(11);
        settings_->SetAppInfo("{\"device_name\":\"box\",\"mac\":\"aa\"}");
        // The context shares this settings object, so a test may still change settings_ after
        // SetUp and the next body shows the change, as dist_no 7 does in the first test.
        KIVO::SetRequestContext({settings_, "dev-id", "Linux_x86_64_6.1"});
    }
    // The context outlives a single test; an empty one keeps these settings out of the tests that
    // follow.
    void TearDown() override { KIVO::SetRequestContext({}); }
    std::shared_ptr<KIVO::KivoHallaSettings> settings_;
};

// The identity members of "common_data" and where each is read: the MAC goes
// out only as the digest the settings keep of it.
TEST_F(RequestJsonTest, CommonDataValuesComeFromTheSettings) {
    settings_->SetAppInfo("{\"device_name\":\"box\",\"mac\":\"aa:bb\"}");
    settings_->SetDistributionNumber(7);
    // One member is needed here: with an empty map the builder returns an empty text and there
    // would be no "common_data" to look at.
    VariantMap none{{"app_id", 5ull}};
    rapidjson::Document doc;
    doc.Parse(S(KIVO::BuildReqFromVariantMap(9, "{}", none, false, 0)).c_str());
    const auto& common = doc["common_data"];
    ASSERT_TRUE(common.IsObject());
    // The digest is taken over the address without its colons and in upper case, so "aa:bb" is
    // hashed as "AABB".
    EXPECT_EQ(common["mac"].GetString(), dcs_test::Hex(dcs_test::EvpMd5("AABB")));
    EXPECT_EQ(common["mac"].GetString(), settings_->GetAppInfo("mac_md5"));
    EXPECT_STREQ(common["device_name"].GetString(), "box");
    EXPECT_EQ(common["dist_no"].GetInt(), 7);
    EXPECT_EQ(common["seq"].GetUint(), 9u);
    EXPECT_EQ(common["app_version"].GetUint64(), settings_->GetAppVersion());
    EXPECT_EQ(common["app_version_string"].GetString(), settings_->GetAppVersionString());
    EXPECT_EQ(common["client_mode"].GetInt(), settings_->GetClientMode());
}

TEST_F(RequestJsonTest, Seq7BodyOrderCommonDataAndOpenSslEquality) {
    VariantMap map{{"app_id", 5ull}};
    const std::string plain = S(KIVO::BuildReqFromVariantMap(7, "{\"p\":1}", map, false, 0));
    // The caller's "p" leads. "common_data" takes its place among the map's members by key, so it
    // follows "app_id" here but would come before a name such as "secret_id".
    EXPECT_EQ(MemberNames(plain), (std::vector<std::string>{"p", "app_id", "common_data"}));
    rapidjson::Document doc;
    doc.Parse(plain.c_str());
    const auto& common = doc["common_data"];
    EXPECT_EQ(common["seq"].GetUint(), 7u);
    EXPECT_STREQ(common["device_id"].GetString(), "dev-id");
    EXPECT_STREQ(common["system_version"].GetString(), "Linux_x86_64_6.1");
    EXPECT_STREQ(common["device_name"].GetString(), "box");
    EXPECT_EQ(common["secret_id"].GetUint64(), 11u);
    EXPECT_EQ(common["platform"].GetInt(), 2);
    EXPECT_FALSE(common.HasMember("idfa"));
    std::vector<std::string> common_names;
    for (auto& m : common.GetObject())
        common_names.push_back(m.name.GetString());
    EXPECT_EQ(common_names,
              (std::vector<std::string>{"app_version", "app_version_string", "client_mode",
                                        "device_id", "device_name", "dist_no", "mac", "platform",
                                        "secret_id", "seq", "system_version"}));

    // A separate map with the same content, so the second body does not depend on what the first
    // build did to its map.
    VariantMap again{{"app_id", 5ull}};
    const std::string envelope = S(KIVO::BuildReqFromVariantMap(7, "{\"p\":1}", again, false, 1));
    // The envelope is an object with the single member "s", the hex of the CBC ciphertext. Exact
    // equality is possible because index 1 gives the same key and IV on each call, so equal
    // plaintext gives equal ciphertext.
    EXPECT_EQ(
        envelope,
        "{\"s\":\"" + dcs_test::Hex(dcs_test::EvpCbc(true, plain, BodyKey(), BodyIv())) + "\"}");
    std::string decrypted;
    ASSERT_TRUE(KIVO::DecryptJSONBody(envelope, decrypted, 1));
    EXPECT_EQ(decrypted, plain);
}

// Nothing is merged or overwritten: the caller's four members stay as written, then the map's
// members and "common_data" follow in key order. The checks use the name list and the raw text
// because a rapidjson lookup by name stops at the first match.
TEST_F(RequestJsonTest, SameNamedMembersAreSentTwiceTheCallersFirst) {
    VariantMap map{{"app_id", 5ull}, {"secret_id", std::string("lib")}};
    const std::string plain = S(KIVO::BuildReqFromVariantMap(
        3, "{\"secret_id\":\"host\",\"x\":1,\"common_data\":{\"seq\":99},\"app_id\":0}", map, false,
        0));
    EXPECT_EQ(MemberNames(plain),
              (std::vector<std::string>{"secret_id", "x", "common_data", "app_id", "app_id",
                                        "common_data", "secret_id"}));
    EXPECT_EQ(plain.find("{\"secret_id\":\"host\",\"x\":1,\"common_data\":{\"seq\":99},"
                         "\"app_id\":0,\"app_id\":5,\"common_data\":{"),
              0u)
        << plain;
    // The caller's own "common_data" holds seq 99, so a seq of 3 must come from the library's.
    EXPECT_NE(plain.find("\"seq\":3,"), std::string::npos) << plain;
    // The closing brace pins the map's "secret_id" as the last member of the body. The one inside
    // "common_data" is the number 11 and cannot match.
    EXPECT_NE(plain.find(",\"secret_id\":\"lib\"}"), std::string::npos) << plain;
}

TEST_F(RequestJsonTest, ParameterTextsThatAreNotObjectsGiveEmpty) {
    // The list mixes valid JSON of other types with objects that are cut short; the overloads
    // called below all refuse both kinds.
    for (const char* params : {"[1,2]", "5", "\"text\"", "{\"a\":[1,2", "{", "null"}) {
        VariantMap map{{"k", 1}};
        // Encryption is asked for with index 1, yet the refusal is a bare empty text and not an
        // envelope around nothing.
        EXPECT_EQ(S(KIVO::BuildReqFromVariantMap(1, params, map, false, 1)), "") << params;
        EXPECT_EQ(S(KIVO::BuildReqFromVariantMap(1, std::string(params), false, 0)), "") << params;
        EXPECT_EQ(S(KIVO::BuildReqFromVariantMap(std::string(params), false, 0)), "") << params;
        VariantMap map2{{"k", 1}};
        EXPECT_EQ(S(KIVO::BuildReqFromVariantMap(std::string(params), map2, false, 0)), "")
            << params;
    }
    // An empty map is refused in its own right, even next to a valid {}. The overload without a
    // map accepts an empty parameter text and sends "common_data" alone.
    VariantMap empty;
    EXPECT_EQ(S(KIVO::BuildReqFromVariantMap(1, "{}", empty, false, 0)), "");
    EXPECT_EQ(S(KIVO::BuildReqFromVariantMap(empty, false, 0)), "");
    EXPECT_EQ(S(KIVO::BuildNotifyFromVariantMap(empty, false, 0)), "");
    // An empty parameter text is {}.
    EXPECT_EQ(MemberNames(S(KIVO::BuildReqFromVariantMap(1, std::string(), false, 0))),
              std::vector<std::string>{"common_data"});
}

// Whether a value is written depends on its type and on where it stands. One that has no form at
// its place is left out without spoiling the rest.
TEST_F(RequestJsonTest, HeldTypesByPosition) {
    // Inside a nested map "utf8" and "nums" disappear from the output, though the same types are
    // written at the top level, while the list of maps is written. The value 1 << 40 comes through
    // whole as 1099511627776.
    VariantMap nested{{"i", 1},
                      {"u64", static_cast<uint64_t>(1) << 40},
                      {"utf8", kivo::strutf8("no")},
                      {"nums", std::vector<unsigned long long>{1, 2}},
                      {"list", std::list<VariantMap>{VariantMap{{"a", 1}}}}};
    VariantMap top{{"b", true},
                   {"ll", -5ll},
                   {"s", std::string("t")},
                   {"utf8", kivo::strutf8("yes")},
                   {"nums", std::vector<unsigned long long>{1, 2}},
                   {"nested", nested},
                   {"maps", std::vector<VariantMap>{VariantMap{{"x", 1u}}}}};
    EXPECT_EQ(S(KIVO::ConvertVariantMapToJSON(top)),
              "{\"b\":true,\"ll\":-5,\"maps\":[{\"x\":1}],\"nested\":{\"i\":1,\"list\":[{\"a\":1}],"
              "\"u64\":1099511627776},\"nums\":[1,2],\"s\":\"t\",\"utf8\":\"yes\"}");

    rapidjson::Document doc;
    doc.SetObject();
    // A double has no JSON form here, so AddMembers returns false although "i" beside it can be
    // written; a map of plain integers returns true.
    EXPECT_FALSE(KIVO::AddMembers(doc, VariantMap{{"d", 1.5}, {"i", 2}}));
    EXPECT_TRUE(KIVO::AddMembers(doc, VariantMap{{"j", 3}}));

    // At the top of a pair vector the list of maps is dropped, but the same type inside the map
    // "m" is kept, and an empty map in it becomes {}.
    KIVO::VariantVector pairs{{"list", std::list<VariantMap>{VariantMap{{"a", 1}}}},
                              {"m", VariantMap{{"list", std::list<VariantMap>{VariantMap{}}}}},
                              {"z", 0}};
    EXPECT_EQ(S(KIVO::ConvertVariantVectorToJSON(pairs)), "{\"m\":{\"list\":[{}]},\"z\":0}");
}

TEST_F(RequestJsonTest, NotificationAndPlainMaps) {
    VariantMap map{{"n", 1}};
    // A notification wraps the map in "data" and carries no "common_data".
    EXPECT_EQ(S(KIVO::BuildNotifyFromVariantMap(map, false, 0)), "{\"data\":{\"n\":1}}");
    std::string out;
    ASSERT_TRUE(KIVO::DecryptJSONBody(S(KIVO::ConvertVariantMapToJSONCrypt(map, true, 2)), out, 2));
    EXPECT_EQ(out, "{\"n\":1}");
    // With the flag false and index 3 the text stays plain; EncryptJSONBody also hands its input
    // back unchanged for index 3.
    EXPECT_EQ(S(KIVO::ConvertVariantMapToJSONCrypt(map, false, 3)), "{\"n\":1}");
}

TEST_F(RequestJsonTest, LargeBodiesAreNotCut) {
    VariantMap map{{"blob", std::string(600000, 'x')}};
    const std::string plain = S(KIVO::BuildReqFromVariantMap(1, "{}", map, false, 0));
    EXPECT_GT(plain.size(), 600000u);
    // Hex takes two characters for a byte, so 300000 bytes of text must give an envelope of more
    // than 600000.
    VariantMap map2{{"blob", std::string(300000, 'x')}};
    const std::string envelope = S(KIVO::BuildReqFromVariantMap(1, "{}", map2, true, 1));
    EXPECT_GT(envelope.size(), 600000u);
    std::string back;
    EXPECT_TRUE(KIVO::DecryptJSONBody(envelope, back, 1));
    EXPECT_GT(back.size(), 300000u);
}

TEST(DecryptJSONBody, Table) {
    const std::string good = KIVO::EncryptJSONBody("{\"ret\":{\"code\":0}}", 1);
    std::string key, iv;
    KIVO::GetBodyKey(1, key, iv);
    // Two full 16-byte blocks encrypted without added padding. The last byte is 'b', value 98,
    // while a padding count runs from 1 to 16, so decryption has to reject it.
    const std::string bad_pad =
        "{\"s\":\"" +
        dcs_test::Hex(
            dcs_test::EvpCbc(true, std::string(16, 'a') + std::string(16, 'b'), key, iv, false)) +
        "\"}";
    // The explicit length 5 keeps the NUL and "cd" in the plaintext; the decrypted result ends at
    // the NUL and is "ab".
    const std::string nul_inside =
        "{\"s\":\"" + dcs_test::Hex(dcs_test::EvpCbc(true, std::string("ab\0cd", 5), key, iv)) +
        "\"}";
    // Index 0 accepts any text as it is. Index 1 wants JSON, but a body whose "s" is missing,
    // empty or not a string counts as a plain reply and succeeds unchanged. Once "s" holds text it
    // must decrypt; if it does not, the call returns false and the output is the body as received.
    struct Case {
        const char* name;
        std::string body;
        int index;
        bool ok;
        std::string out;
    } cases[] = {
        {"plain reply", "{\"ret\":{\"code\":0}}", 1, true, "{\"ret\":{\"code\":0}}"},
        {"not json", "<html>", 1, false, "<html>"},
        {"index 0", "<html>", 0, true, "<html>"},
        {"empty s", "{\"s\":\"\"}", 1, true, "{\"s\":\"\"}"},
        {"s not a string", "{\"s\":5}", 1, true, "{\"s\":5}"},
        {"index 3", good, 3, false, good},
        {"encrypted", good, 1, true, "{\"ret\":{\"code\":0}}"},
        {"wrong index key", good, 2, false, good},
        {"bad padding", bad_pad, 1, false, bad_pad},
        {"odd hex", "{\"s\":\"abc\"}", 1, false, "{\"s\":\"abc\"}"},
        {"cut at NUL", nul_inside, 1, true, "ab"},
    };
    for (const Case& c : cases) {
        // Starting from a marker shows that the output is replaced in failing cases too.
        std::string out = "stale";
        EXPECT_EQ(KIVO::DecryptJSONBody(c.body, out, c.index), c.ok) << c.name;
        EXPECT_EQ(out, c.out) << c.name;
    }
    // Encrypting for index 3 returns the text itself, whereas decrypting an envelope for index 3
    // fails.
    EXPECT_EQ(KIVO::EncryptJSONBody("{}", 3), "{}");
}

TEST(RequestText, UserAgentAndSignature) {
    EXPECT_EQ(S(KIVO::GetUserAgent("dev-1")), "Mozilla/4.0 (compatible; KIVO 2.0 Mac dev-1;)");
    kivo::stream sign(reinterpret_cast<const unsigned char*>("0123456789abcdefXYZ"), 19);
    kivo::strutf8 out;
    KIVO::CalcHttpRequestSignature(1700000000, 42, sign, out);
    // The hashed text is 42 directly followed by 1700000000 and then the hex of the first 16 bytes
    // of the stream; the trailing "XYZ" does not count.
    EXPECT_EQ(S(out),
              dcs_test::Hex(dcs_test::EvpMd5("421700000000" + dcs_test::Hex("0123456789abcdef"))));
}

TEST(CommonData, WithoutContextCarriesSeqAndZeros) {
    // This suite has no fixture, so it clears the context itself.
    KIVO::SetRequestContext({});
    const VariantMap common = KIVO::BuildCommonData(9);
    // Poco's AnyCast throws unless the held type matches exactly, so these lines also pin "seq" as
    // unsigned int and "secret_id" as unsigned long long.
    EXPECT_EQ(Poco::AnyCast<unsigned int>(common.at("seq")), 9u);
    EXPECT_EQ(Poco::AnyCast<unsigned long long>(common.at("secret_id")), 0u);
    // The same eleven members as with a context: missing sources do not remove names.
    EXPECT_EQ(common.size(), 11u);
}

}  // namespace
