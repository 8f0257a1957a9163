#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/kernel/storage/kivo_halla_local_storage.h"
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

std::string Pref(const std::string& members) {
    return "{\"pref\":{" + members + "}}";
}

struct Pair {
    int w, h;
};

Pair Cam(KivoHallaSettings& s) {
    Pair p{0, 0};
    s.GetCamEncodeResolution(&p.w, &p.h);
    return p;
}
Pair Desktop(KivoHallaSettings& s) {
    Pair p{0, 0};
    s.GetDesktopEncodeResolution(&p.w, &p.h);
    return p;
}
Pair Media(KivoHallaSettings& s) {
    Pair p{0, 0};
    s.GetMediaMaxEncodeResolution(&p.w, &p.h);
    return p;
}

TEST(ParsePreference, RequestFrequencyIsClamped) {
    for (auto c : {std::make_pair("5", 30u), std::make_pair("31", 31u), std::make_pair("299", 299u),
                   std::make_pair("1000", 300u), std::make_pair("\"45\"", 45u)}) {
        KivoHallaSettings s;
        ASSERT_TRUE(s.ParsePreference(std::string("{\"req_freq\":") + c.first + "}"));
        EXPECT_EQ(s.GetRequestFrequence(), c.second) << c.first;
    }
}

TEST(ParsePreference, ResolutionPairs) {
    struct Case {
        std::string members;
        Pair (*get)(KivoHallaSettings&);
        Pair expected;
    } cases[] = {
        {"\"cam_encode_w\":160,\"cam_encode_h\":720", Cam, {180, 100}},
        {"\"cam_encode_w\":3840,\"cam_encode_h\":2160", Cam, {1920, 1080}},
        {"\"cam_encode_w\":1920,\"cam_encode_h\":1081", Cam, {1920, 1080}},
        {"\"cam_encode_w\":640,\"cam_encode_h\":360", Cam, {640, 360}},
        {"\"cam_encode_w\":640", Cam, {1280, 720}},
        {"\"cam_encode_w\":-5,\"cam_encode_h\":200", Cam, {180, 100}},
        {"\"desktop_encode_w\":300,\"desktop_encode_h\":600", Desktop, {320, 180}},
        {"\"desktop_encode_h\":600", Desktop, {1280, 614}},
        {"\"media_max_encode_w\":100,\"media_max_encode_h\":100", Media, {320, 180}},
        {"\"media_max_encode_w\":2000,\"media_max_encode_h\":100", Media, {1920, 1080}},
    };
    for (const Case& c : cases) {
        KivoHallaSettings s;
        ASSERT_TRUE(s.ParsePreference(Pref(c.members)));
        const Pair got = c.get(s);
        EXPECT_EQ(got.w, c.expected.w) << c.members;
        EXPECT_EQ(got.h, c.expected.h) << c.members;
    }
}

TEST(ParsePreference, SwitchesModesAndLimits) {
    struct Case {
        std::string members;
        std::string key;
        std::string value;
    } limits[] = {
        {"\"limited_courseware_filesize\":1023", "limited_courseware_filesize", "20971520"},
        {"\"limited_courseware_filesize\":1024", "limited_courseware_filesize", "1024"},
        {"\"limited_courseware_count\":0", "limited_courseware_count", "10"},
        {"\"limited_courseware_count\":4", "limited_courseware_count", "4"},
        {"\"limited_whiteboard_count\":0", "limited_whiteboard_count", "10"},
        {"\"jump_domain\":\"https://j.example\"", "invite_domain", "https://j.example"},
        {"\"pricing_link\":\"https://p.example\"", "pricing_link", "https://p.example"},
        {"\"pricing_link\":\"\"", "pricing_link", ""},  // empty text: the default stays
        {"\"questionnaire_link\":\"https://q.example\"", "questionnaire_link", "https://q.example"},
    };
    for (const Case& c : limits) {
        KivoHallaSettings s;
        s.InitConfigList();
        const std::string before = s.GetConfig(c.key);
        ASSERT_TRUE(s.ParsePreference(Pref(c.members)));
        EXPECT_EQ(s.GetConfig(c.key), c.value.empty() ? before : c.value) << c.members;
    }
    for (auto mode :
         {std::make_pair(0, 1), std::make_pair(4, 1), std::make_pair(3, 3), std::make_pair(2, 2)}) {
        KivoHallaSettings s;
        ASSERT_TRUE(s.ParsePreference(Pref("\"audio_device_mode\":" + std::to_string(mode.first))));
        EXPECT_EQ(s.GetAudioDeviceMode(), mode.second);
    }
    KivoHallaSettings s;
    ASSERT_TRUE(s.ParsePreference(
        Pref("\"control_bit\":4,\"enable_mic_settings\":false,\"enable_cam_settings\":\"TRUE\","
             "\"cam_apply_multilayer\":0,\"media_apply_multilayer\":false,"
             "\"enable_log_settings\":1,\"upload_interval\":600")));
    EXPECT_TRUE(s.TestControlBit(0));
    EXPECT_TRUE(s.TestControlBit(4));
    EXPECT_FALSE(s.TestControlBit(5));
    EXPECT_FALSE(s.IsMicToggleEnabled());
    EXPECT_TRUE(s.IsCamToggleEnabled());
    EXPECT_FALSE(s.IsCamApplyMultilayer());
    EXPECT_FALSE(s.IsMediaApplyMultilayer());
    EXPECT_EQ(s.GetLogSettingsEnabled(), 1);
    EXPECT_EQ(s.GetUploadInterval(), 600u);
}

TEST(ParsePreference, HostMembers) {
    {
        KivoHallaSettings s;  // release, no main domain yet
        ASSERT_TRUE(s.ParsePreference(
            "{\"host\":{\"main\":\"https://main.example/\",\"upd\":\"https://u.example/up\","
            "\"rpt\":\"https://r.example\",\"pref\":\"https://p.example/{PLATFORM}/x\","
            "\"push\":\"http://push.example\"},\"root_domain\":\"root.example\"}"));
        EXPECT_EQ(s.GetMainDomainHost(""), "https://main.example/");
        EXPECT_EQ(s.GetUpdateHost(), "https://u.example/up");
        EXPECT_EQ(s.GetReportHost(), "https://r.example");
        EXPECT_EQ(s.GetPreferenceHost(), "https://p.example/2/x");
        EXPECT_EQ(s.GetPushHost(), "http://push.example");
        EXPECT_EQ(s.GetRootDomain(), "root.example");
    }
    for (int env : {0, 1}) {
        KivoHallaSettings s;
        s.SetHostConfig(env, env == 0 ? "https://given.example/" : "", "", "", "");
        ASSERT_TRUE(s.ParsePreference(
            "{\"host\":{\"main\":\"https://main.example/\",\"upd\":\"https://u.example/up\"}}"));
        EXPECT_EQ(s.GetMainDomainHost(""), env == 0 ? "https://given.example/" : "/") << env;
        EXPECT_EQ(s.GetUpdateHost(), "https://u.example/up") << env;
    }
}

TEST(ParsePreference, PushAddressesNeverBecomeEmpty) {
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        {";", {"9.9.9.9"}},
        {"1.2.3.4;", {"1.2.3.4"}},
        {"x", {"9.9.9.9"}},
        {";1.2.3.4;;5.6.7.8", {"1.2.3.4", "5.6.7.8"}},
    };
    for (const Case& c : cases) {
        KivoHallaSettings s;
        ASSERT_TRUE(s.ParsePreference("{\"host\":{\"push_ips\":\"9.9.9.9\"}}"));
        ASSERT_TRUE(s.ParsePreference(std::string("{\"host\":{\"push_ips\":\"") + c.text + "\"}}"));
        EXPECT_EQ(s.GetPushHostIPS(), c.expected) << c.text;
    }
}

TEST(ParsePreference, DispatchAdvertisingAndContent) {
    KivoHallaSettings s;
    ASSERT_TRUE(s.ParsePreference(
        "{\"unifydispatch2\":{\"enable\":2,\"quic\":\"quic.example:443\",\"http\":\"h.example\"},"
        "\"advertising\":[{\"a\":1}]}"));
    EXPECT_EQ(s.GetUnifyDispatch(), 2);
    EXPECT_EQ(s.GetDispatchQuicHost(), "quic.example:443");
    EXPECT_EQ(s.GetConfig("advertising"), "[{\"a\":1}]");
    ASSERT_TRUE(s.ParsePreference("{\"advertising\":\"txt\"}"));
    EXPECT_EQ(s.GetConfig("advertising"), "\"txt\"");

    const std::string before = s.GetPreferenceCont();
    EXPECT_FALSE(s.ParsePreference("{not json"));
    EXPECT_FALSE(s.ParsePreference(""));
    EXPECT_EQ(s.GetPreferenceCont(), before);
    EXPECT_EQ(s.GetUnifyDispatch(), 2);
    EXPECT_TRUE(s.ParsePreference("{}"));
    EXPECT_EQ(s.GetPreferenceCont(), "{}");
    EXPECT_EQ(s.GetUnifyDispatch(), 2);
}

TEST(ParsePreference, KeepsOnlyTheDocumentItRead) {
    const struct {
        std::string text;
        std::string kept;
    } cases[] = {
        {std::string("{\"req_freq\":60}\0}junk", 21), "{\"req_freq\":60}"},
        {"{\"req_freq\":60}}x", "{\"req_freq\":60}"},
        {"1\xff", "1"},
        {" { \"req_freq\" : 60 } ", "{\"req_freq\":60}"},
    };
    for (const auto& c : cases) {
        KivoHallaSettings s;
        ASSERT_TRUE(s.ParsePreference(c.text)) << c.kept;
        EXPECT_EQ(s.GetPreferenceCont(), c.kept);
    }
}

TEST(ParsePreference, ConfigListDefaults) {
    KivoHallaSettings s;
    s.InitConfigList();
    EXPECT_EQ(s.GetConfig("limited_courseware_count"), "10");
    EXPECT_EQ(s.GetConfig("ios_jump_link_value"), "0");
    EXPECT_EQ(s.GetConfig("no-such-key"), "");
    EXPECT_EQ(s.GetAppInfo("product_id"), "10000");
}

class SavePreferenceTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(store_.Init(Param(dir_.path()))); }
    std::shared_ptr<std::string> Body(const std::string& plain) {
        kivo::strutf8 framed;
        store_.GetLocalStorage()->EncryptContent(kivo::strutf8(plain.c_str()), framed, true);
        return std::make_shared<std::string>(framed.c_str(), framed.size());
    }
    dcs_test::TempDir dir_;
    KivoHallaSettings store_;
};

TEST_F(SavePreferenceTest, SavedDocumentIsAppliedAgainAtTheNextInit) {
    ASSERT_TRUE(store_.SavePreference(Body("{\"req_freq\":77}")));
    EXPECT_EQ(store_.GetRequestFrequence(), 77u);
    const std::string path = store_.GetPreferencePath();
    EXPECT_TRUE(dcs_test::Exists(path));

    KivoHallaSettings next;
    ASSERT_TRUE(next.Init(Param(dir_.path())));
    EXPECT_EQ(next.GetRequestFrequence(), 77u);
    EXPECT_EQ(next.GetPreferenceCont(), "{\"req_freq\":77}");
}

TEST_F(SavePreferenceTest, BadBodiesChangeNothing) {
    ASSERT_TRUE(store_.SavePreference(Body("{\"req_freq\":77}")));
    std::string file_before;
    ASSERT_TRUE(dcs_test::ReadFile(store_.GetPreferencePath(), file_before));

    std::string framed = *Body("{\"req_freq\":99}");
    framed[framed.size() - 6] ^= 1;  // last cipher block
    EXPECT_FALSE(store_.SavePreference(std::make_shared<std::string>(framed)));
    EXPECT_FALSE(store_.SavePreference(Body("not json")));
    EXPECT_FALSE(store_.SavePreference(std::make_shared<std::string>("")));
    EXPECT_FALSE(store_.SavePreference(nullptr));
    EXPECT_EQ(store_.GetRequestFrequence(), 77u);
    EXPECT_EQ(store_.GetPreferenceCont(), "{\"req_freq\":77}");
    std::string file_after;
    ASSERT_TRUE(dcs_test::ReadFile(store_.GetPreferencePath(), file_after));
    EXPECT_EQ(file_after, file_before);
}

TEST(SavePreferenceUninitialised, RefusedWithoutStorage) {
    KivoHallaSettings s;
    EXPECT_FALSE(s.SavePreference(std::make_shared<std::string>("ovik00kivo")));
}

}  // namespace
