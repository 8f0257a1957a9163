#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/kernel/storage/kivo_halla_local_storage.h"
#include "datacenter/tests/dcs_openssl.h"
#include "datacenter/tests/dcs_test_support.h"

namespace {

using KIVO::KivoHallaSettings;

KIVO::tagInitParam Param(const std::string& folder) {
    KIVO::tagInitParam p;
    p.strAppVersion = "1.0.0";
    p.strAppDataFolder = folder;
    p.nClientMode = 1;
    return p;
}

std::string Md5Hex(const std::string& t) {
    return dcs_test::Hex(dcs_test::EvpMd5(t));
}

TEST(Hosts, TestEnvironmentGetsBuiltInTestHosts) {
    const auto b = KIVO::Builtins();
    dcs_test::TempDir dir;
    KivoHallaSettings s;
    s.SetHostConfig(1, "", "", "", "");
    ASSERT_TRUE(s.Init(Param(dir.path())));
    EXPECT_TRUE(s.IsTestEnv());
    EXPECT_FALSE(s.IsAlphaEnv());
    EXPECT_EQ(s.GetAppName(), "Halla_test");
    EXPECT_EQ(s.GetMainDomainHost(""), b->main_api_url[1]);
    EXPECT_EQ(s.GetFeedBackDomainHost(""), b->feedback_test_url);
    EXPECT_EQ(s.GetPushHost(), b->push_access_url[1]);
    EXPECT_EQ(s.GetUpdateHost(), b->update_url[1]);
    EXPECT_EQ(s.GetPushHostIPS(), std::vector<std::string>{b->push_addresses[1]});
    // {CLIENT_MODE} is the digest of the storage key + "test" in environment 1.
    EXPECT_EQ(s.GetPreferenceHost(), b->storage_host_url + "/apppref_v2/" +
                                         Md5Hex(s.GetStorageKey() + "test") + "/2/pref");
}

TEST(Hosts, UnknownEnvironmentFallsBackWithoutEmptyAddresses) {
    const auto b = KIVO::Builtins();
    dcs_test::TempDir dir;
    KivoHallaSettings s;
    s.SetHostConfig(5, "", "", "", "");
    ASSERT_TRUE(s.Init(Param(dir.path())));
    EXPECT_EQ(s.GetAppName(), "Halla");
    EXPECT_EQ(s.GetMainDomainHost(""), b->main_api_url[0]);
    EXPECT_EQ(s.GetUpdateHost(), b->update_url[0]);
    EXPECT_EQ(s.GetFeedBackDomainHost(""), b->feedback_test_url);
    EXPECT_EQ(s.GetPushHost(), "");
    EXPECT_TRUE(s.GetPushHostIPS().empty());
    EXPECT_NE(s.GetProductHost().find("/qvRechargeTest/2/product.json"), std::string::npos);
}

TEST(Hosts, ShortGivenHostsCountAsUnset) {
    const auto b = KIVO::Builtins();
    for (auto c : {std::make_pair("http", false), std::make_pair("h.xyz", true)}) {
        dcs_test::TempDir dir;
        KivoHallaSettings s;
        s.SetHostConfig(0, c.first, "", "", "");
        ASSERT_TRUE(s.Init(Param(dir.path())));
        EXPECT_EQ(s.GetMainDomainHost(""),
                  c.second ? std::string(c.first) + "/" : b->main_api_url[0]);
        EXPECT_NE(s.GetProductHost().find("/qvRecharge/2/"), std::string::npos);
    }
}

TEST(Hosts, TemplatePlaceholders) {
    dcs_test::TempDir dir;
    KivoHallaSettings s;
    ASSERT_TRUE(s.Init(Param(dir.path())));
    EXPECT_EQ(s.ConvertUrlFromTemplate("abcd", ""), "");
    EXPECT_EQ(s.ConvertUrlFromTemplate("{APPNAME}/x", ""), "{APPNAME}/x");
    EXPECT_EQ(s.ConvertUrlFromTemplate("https://h/{appname}/p", ""),
              "https://h/" + Md5Hex("Halla") + "/p");
    EXPECT_EQ(s.ConvertUrlFromTemplate("https://h/{APPNAME}/{APPNAME}", "other"),
              "https://h/" + Md5Hex("other") + "/{APPNAME}");
    EXPECT_EQ(s.ConvertUrlFromTemplate("https://h/{Platform}/{client_mode}", ""),
              "https://h/2/" + Md5Hex(s.GetStorageKey()));
}

TEST(Hosts, AddressParserTable) {
    struct Case {
        std::string text;
        std::vector<std::string> appended;
    } cases[] = {
        {"1.1.1.1;2.2.2.2", {"1.1.1.1", "2.2.2.2"}},
        {"1.1.1.1;2.2.2.2;", {"1.1.1.1", "2.2.2.2"}},
        {";1.1.1.1", {"", "1.1.1.1"}},
        {"x", {}},
        {"xy", {"xy"}},
        {"", {""}},
        {";", {""}},
    };
    KivoHallaSettings s;
    for (const Case& c : cases) {
        std::vector<std::string> list{"kept"};
        s.IPParser(c.text, list);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(list, expected) << c.text;
    }
}

TEST(Hosts, JoiningPaths) {
    KivoHallaSettings s;
    EXPECT_EQ(s.GetMainDomainHost("/a/b"), "/a/b");
    s.SetHostConfig(0, "https://h.example/api", "", "https://f.example/", "");
    EXPECT_EQ(s.GetMainDomainHost("/room/attend"), "https://h.example/api/room/attend");
    EXPECT_EQ(s.GetMainDomainHost("room/attend"), "https://h.example/api/room/attend");
    EXPECT_EQ(s.GetFeedBackDomainHost("/crash_report/auth"), "https://f.example/crash_report/auth");
    EXPECT_FALSE(s.IsRuvo());
    s.SetHostConfig(0, "https://ruvo.example/", "", "", "");
    EXPECT_TRUE(s.IsRuvo());
}

TEST(AppInfo, RecordTable) {
    KivoHallaSettings s;
    s.InitConfigList();
    s.SetAppInfo(
        "{\"device_name\":\"box\",\"mac\":\"aa:bb:cc:dd:ee:0f\",\"imei\":\"123\","
        "\"language\":\"\",\"ip\":5,\"distribution_number\":\"42abc\"}");
    EXPECT_EQ(s.GetAppInfo("device_name"), "box");
    EXPECT_EQ(s.GetAppInfo("mac"), "aa:bb:cc:dd:ee:0f");
    EXPECT_EQ(s.GetAppInfo("mac_md5"), Md5Hex("AABBCCDDEE0F"));
    EXPECT_EQ(s.GetAppInfo("mac1_md5"), Md5Hex("AA:BB:CC:DD:EE:0F"));
    EXPECT_EQ(s.GetAppInfo("imei_md5"), Md5Hex("123"));
    EXPECT_EQ(s.GetAppInfo("language"), "");
    EXPECT_EQ(s.GetAppInfo("ip"), "");
    EXPECT_EQ(s.GetAppInfo("product_id"), "10000");
    EXPECT_EQ(s.GetDistributionNumber(), 42);

    s.SetAppInfo("{\"device_name\":\"box2\"}");
    EXPECT_EQ(s.GetDistributionNumber(), 0);
    EXPECT_EQ(s.GetAppInfo("mac"), "aa:bb:cc:dd:ee:0f");

    for (const char* bad : {"{\"distribution_number\":7}", "{\"distribution_number\":\"abc\"}",
                            "{\"distribution_number\":\"99999999999999999999\"}"}) {
        s.SetDistributionNumber(3);
        s.SetAppInfo(bad);
        EXPECT_EQ(s.GetDistributionNumber(), 0) << bad;
    }
    s.SetDistributionNumber(3);
    s.SetAppInfo("not json");
    EXPECT_EQ(s.GetDistributionNumber(), 0);
    EXPECT_EQ(s.GetAppInfo("device_name"), "box2");
    EXPECT_EQ(s.GetPlatformType(), 2);
    EXPECT_EQ(s.GetPlatformTypeString(), "2");
    EXPECT_EQ(s.GetPlatformName(), "mac");
}

TEST(RootCertificates, RawModeFilesAndHttpsRootUrl) {
    dcs_test::TempDir dir;
    KivoHallaSettings s;
    std::string out;
    EXPECT_FALSE(s.SaveDefaultRootCert("x"));
    EXPECT_FALSE(s.LoadRootCert(out));
    ASSERT_TRUE(s.Init(Param(dir.path())));
    EXPECT_EQ(s.GetRootUrl(), "https://" + KIVO::Builtins()->root_cert_domain + "/root/cert.2017");

    const std::string pem =
        "-----BEGIN CERTIFICATE-----\n" + std::string(300, 'Q') + "\n-----END CERTIFICATE-----\n";
    kivo::strutf8 framed;
    s.GetLocalStorage()->EncryptContent(kivo::strutf8(pem.c_str()), framed, false);
    EXPECT_TRUE(s.SaveDefaultRootCert(std::string(framed.c_str(), framed.size())));
    EXPECT_TRUE(s.LoadDefaultRootCert(out));
    EXPECT_EQ(out, pem);
    EXPECT_TRUE(s.SaveRootCert(std::make_shared<std::string>(framed.c_str(), framed.size())));
    EXPECT_TRUE(s.LoadRootCert(out));
    EXPECT_EQ(out, pem);
    EXPECT_FALSE(s.SaveRootCert(std::make_shared<std::string>("ovik0123456789abcdefkivo")));
    EXPECT_FALSE(s.SaveRootCert(nullptr));
    EXPECT_FALSE(s.SaveDefaultRootCert(""));
}

TEST(AccessHub, FixedValues) {
    const auto b = KIVO::Builtins();
    KivoHallaSettings s;
    EXPECT_EQ(s.GetDefNetAgentDomain(), b->net_agent_domain);
    EXPECT_EQ(s.GetNetAgentBackupInfo().size(), 2u);
    EXPECT_EQ(s.GetQUICAppID(), b->quic_app_id_sdk);
}

}  // namespace
