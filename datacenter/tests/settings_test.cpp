#include "datacenter/kernel/settings/kivo_halla_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <cinttypes>
#include <sstream>
#include <string>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/kernel/storage/kivo_halla_local_storage.h"
#include "datacenter/tests/dcs_openssl.h"
#include "datacenter/tests/dcs_test_support.h"

namespace {

using KIVO::KivoHallaSettings;

KIVO::tagInitParam Param(const std::string& folder,
                         const std::string& version = "2.3.1",
                         int mode = 1) {
    KIVO::tagInitParam p;
    p.strAppVersion = version;
    p.strAppDataFolder = folder;
    p.nClientMode = mode;
    return p;
}

std::string Md5Hex(const std::string& t) {
    return dcs_test::Hex(dcs_test::EvpMd5(t));
}

// Writes a hex-mode local file the way the store would.
void WriteLocalFile(const std::string& storageKey,
                    const std::string& path,
                    const std::string& content) {
    KIVO::KivoHallaLocalStorage storage{kivo::strutf8(storageKey.c_str())};
    ASSERT_TRUE(
        storage.SaveContent(kivo::strutf8(content.c_str()), kivo::strutf8(path.c_str()), true));
}

TEST(SettingsInit, VersionTable) {
    struct Case {
        const char* version;
        bool ok;
        const char* text;
        uint64_t packed;
    } cases[] = {
        {"2.3.1", true, "2.3.1.0", 2ull << 40 | 3ull << 32 | 1ull << 24},
        {"2.3.1.7", true, "2.3.1.7", 2ull << 40 | 3ull << 32 | 1ull << 24 | 7},
        {"300.2.1.0", true, "300.2.1.0", 44ull << 40 | 2ull << 32 | 1ull << 24},
        {"2.3", false, "", 0},
        {"1.2.3.4.5", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        dcs_test::TempDir dir;
        KivoHallaSettings s;
        EXPECT_EQ(s.Init(Param(dir.path(), c.version)), c.ok) << c.version;
        EXPECT_EQ(s.IsInitialised(), c.ok);
        if (c.ok) {
            EXPECT_EQ(s.GetAppVersionString(), c.text);
            EXPECT_EQ(s.GetAppVersion(), c.packed);
        }
    }
}

TEST(SettingsInit, FolderOfOneCharacterFailsTwoPasses) {
    dcs_test::TempDir dir;
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    KivoHallaSettings one, two;
    EXPECT_FALSE(one.Init(Param("a")));
    EXPECT_TRUE(two.Init(Param("ab")));
    EXPECT_EQ(two.GetAppDataFolder().substr(0, 3), "ab/");
    ASSERT_EQ(chdir(old), 0);
}

TEST(SettingsInit, EnvironmentNamesStorageKeyAndSubFolder) {
    const auto b = KIVO::Builtins();
    struct Case {
        int env;
        int mode;
        const char* name;
        std::string key;
    } cases[] = {
        {0, 1, "Halla", b->storage_key_base_sdk},
        {1, 1, "Halla_test", b->storage_key_base_sdk + b->storage_key_suffix_test},
        {2, 2, "Halla_alpha", b->storage_key_base_edition + b->storage_key_suffix_alpha},
        {7, 2, "Halla", b->storage_key_base_edition},
    };
    for (const Case& c : cases) {
        dcs_test::TempDir dir;
        KivoHallaSettings s;
        s.SetHostConfig(c.env, "", "", "", "");
        ASSERT_TRUE(s.Init(Param(dir.path(), "1.0.0", c.mode)));
        EXPECT_EQ(s.GetAppName(), c.name);
        EXPECT_EQ(s.GetStorageKey(), c.key);
        const std::string digest =
            Md5Hex(std::string("appName:") + c.name + ";ClientMode:" + std::to_string(c.mode) +
                   ";envType:" + std::to_string(c.env) + ";storageKey:" + c.key);
        EXPECT_EQ(s.GetAppDataFolder(), dir.path() + digest + "/");
        EXPECT_TRUE(dcs_test::Exists(s.GetAppDataFolder()));
    }
}

TEST(SettingsInit, BackslashFolderKeepsItsSeparator) {
    dcs_test::TempDir dir;
    KivoHallaSettings s;
    ASSERT_TRUE(s.Init(Param(dir.path() + "sub\\")));
    const std::string folder = s.GetAppDataFolder();
    EXPECT_EQ(folder.back(), '\\');
    EXPECT_EQ(folder.substr(0, dir.path().size() + 4), dir.path() + "sub\\");
}

TEST(SettingsInit, SecondInitFailsAndChangesNothing) {
    dcs_test::TempDir dir, other;
    KivoHallaSettings s;
    ASSERT_TRUE(s.Init(Param(dir.path(), "1.2.3")));
    const std::string folder = s.GetAppDataFolder();
    EXPECT_FALSE(s.Init(Param(other.path(), "4.5.6", 2)));
    EXPECT_EQ(s.GetAppDataFolder(), folder);
    EXPECT_EQ(s.GetAppVersionString(), "1.2.3.0");
    EXPECT_EQ(s.GetClientMode(), 1);
    s.Uninit();
    EXPECT_FALSE(s.GetLocalStorage());
    EXPECT_TRUE(s.Init(Param(other.path(), "4.5.6", 2)));
    EXPECT_EQ(s.GetClientMode(), 2);
}

TEST(SettingsInit, UploadableLogNamesInOrder) {
    dcs_test::TempDir dir;
    KivoHallaSettings s;
    ASSERT_TRUE(s.Init(Param(dir.path())));
    const auto names = s.GetUploadableLogNames();
    ASSERT_EQ(names.size(), 32u);
    EXPECT_EQ(names[0], "kivoavlog.txt");
    EXPECT_EQ(names[3], "kivoavlog3.txt");
    EXPECT_EQ(names[4], "kivodocslog.txt");
    EXPECT_EQ(names[13], "kivohalladclog1.txt");
    EXPECT_EQ(names[31], "kivoconnection3.txt");
    s.Uninit();
    EXPECT_EQ(s.GetUploadableLogNames().size(), 32u);
}

TEST(SettingsDefaultUser, MadeIdHasTheShapeAndPersists) {
    dcs_test::TempDir dir;
    std::string id;
    {
        KivoHallaSettings s;
        ASSERT_TRUE(s.Init(Param(dir.path())));
        id = s.GetDefUserID();
        ASSERT_EQ(id.size(), 14u);
        EXPECT_EQ(id[0], '2');
        EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
        EXPECT_EQ(s.GetUserID(), id);
        EXPECT_EQ(s.GetUintUserIDNew(), std::stoull(id));
        s.SetUserID(42);
        EXPECT_EQ(s.GetUserID(), "42");
        EXPECT_EQ(s.GetUintUserIDNew(), 42u);
    }
    KivoHallaSettings again;
    ASSERT_TRUE(again.Init(Param(dir.path())));
    EXPECT_EQ(again.GetDefUserID(), id);
}

class SettingsDetailFile : public ::testing::Test {
  protected:
    // Learns the detail path and storage key of the folder, then plants a file.
    void Plant(const std::string& content) {
        KivoHallaSettings probe;
        ASSERT_TRUE(probe.Init(Param(dir_.path())));
        path_ = probe.GetLastUserDetailPath();
        WriteLocalFile(probe.GetStorageKey(), path_, content);
    }
    dcs_test::TempDir dir_;
    std::string path_;
};

TEST_F(SettingsDetailFile, OnlyTheDefaultUserMembersAreReadBack) {
    {
        KivoHallaSettings s;
        ASSERT_TRUE(s.Init(Param(dir_.path())));
        s.SetCompanyInfo(7, "company", 99);
        s.SetCollectorToken1("ct-one");
        s.SetUserName("alice");
        s.SetDefaultUserName("guest");
        s.SetRoomSDKVersion("r1");
        path_ = s.GetLastUserDetailPath();
    }
    KivoHallaSettings s;
    ASSERT_TRUE(s.Init(Param(dir_.path())));
    std::string id, name;
    int role = 0;
    s.GetDefaultUserInfo(id, name, role);
    EXPECT_EQ(name, "guest");
    EXPECT_EQ(role, 2);
    EXPECT_EQ(s.GetCompanyID(), 0u);
    EXPECT_EQ(s.GetCollectorToken1(), "");
    EXPECT_EQ(s.GetUserName(), "");
    EXPECT_EQ(s.GetRoomSDKVersion(), "unknown");
}

TEST_F(SettingsDetailFile, RoleRulesAndIdReplacement) {
    struct Case {
        const char* role;
        int expected;
    } cases[] = {{"32", 32}, {"3", 2}, {"-1", 2}, {"1", 1}, {"\"32\"", 32}};
    for (const Case& c : cases) {
        Plant(
            std::string("{\"local_def_user_id\":\"123456789012345678\",\"local_def_user_role\":") +
            c.role + "}");
        KivoHallaSettings s;
        ASSERT_TRUE(s.Init(Param(dir_.path())));
        std::string id, name;
        int role = 0;
        s.GetDefaultUserInfo(id, name, role);
        EXPECT_EQ(role, c.expected) << c.role;
        EXPECT_EQ(id, "123456789012345678");  // 18 characters stay
    }
    for (const char* bad : {"abc_def", "1234567890123456789"}) {
        Plant(std::string("{\"local_def_user_id\":\"") + bad + "\",\"local_def_user_role\":1}");
        KivoHallaSettings s;
        ASSERT_TRUE(s.Init(Param(dir_.path())));
        EXPECT_EQ(s.GetDefUserID(), bad);  // Init does not replace a present id
        std::string id, name;
        int role = 0;
        s.GetDefaultUserInfo(id, name, role);
        EXPECT_NE(id, bad);
        EXPECT_EQ(id.size(), 14u);
        EXPECT_EQ(role, 1);
    }
}

TEST_F(SettingsDetailFile, UnchangedSettersWriteNoFile) {
    KivoHallaSettings s;
    ASSERT_TRUE(s.Init(Param(dir_.path())));
    s.SetCompanyInfo(1, "c", 2);
    const std::string path = s.GetLastUserDetailPath();
    ASSERT_TRUE(dcs_test::Exists(path));
    std::remove(path.c_str());
    s.SetCompanyInfo(1, "c", 2);
    s.SetUserName("");
    s.SetDefaultUserName("");
    s.SetCollectorToken1("");
    s.SetRoomEngineVersion("unknown");
    EXPECT_FALSE(dcs_test::Exists(path));
    s.SetUserName("bob");
    EXPECT_TRUE(dcs_test::Exists(path));
}

TEST(SettingsAccessors, NetworkSignAndTokens) {
    KivoHallaSettings s;
    EXPECT_FALSE(s.SetNetworkType(0));
    EXPECT_TRUE(s.SetNetworkType(2));
    EXPECT_FALSE(s.SetNetworkType(2));
    EXPECT_EQ(s.GetNetworkType(), 2);

    EXPECT_TRUE(s.SetAppSign(""));
    EXPECT_EQ(s.GetAppSign(), "");
    s.InitDefAppSign();
    EXPECT_EQ(s.GetAppSign(), KIVO::Builtins()->default_app_sign);
    EXPECT_TRUE(s.SetAppSign("abc"));
    EXPECT_EQ(s.GetAppSign(), "abc");

    s.SetSDKToken("tok");
    s.SetSDKToken("");
    EXPECT_EQ(s.GetSDKToken(), "tok");
    s.SetSecretID(5);
    s.SetPID(6);
    s.SetVerifyType(7);
    EXPECT_EQ(s.GetSecretID() + s.GetPID() + s.GetVerifyType(), 18u);

    s.SetUserServicesString("[1]");
    EXPECT_EQ(s.GetUserServicesString(), "{\"data\":[1]}");
    EXPECT_EQ(s.GetCurrentTimeString().size(), 14u);
    unsigned char mac[6] = {0};
    EXPECT_EQ(s.GetMacAddress(mac), 0);
}

TEST(SettingsAccessors, AppSignExDecryptsTheSignature) {
    KivoHallaSettings s;
    EXPECT_EQ(s.GetAppSignEx(), "");
    s.SetAppSignEx(KIVO::EncryptJSONBody("{\"app_signature\":\"0a0bff\"}", 1));
    EXPECT_EQ(s.GetAppSignEx(), std::string("\x0a\x0b\xff", 3));
    s.SetAppSignEx(KIVO::EncryptJSONBody("{\"other\":1}", 1));
    EXPECT_EQ(s.GetAppSignEx(), "");
    s.SetAppSignEx("{\"s\":\"00ff\"}");
    EXPECT_EQ(s.GetAppSignEx(), "");
}

TEST(SettingsAccessors, ResetRestoresPreferenceValuesOnly) {
    KivoHallaSettings s;
    s.SetRoomID("room");
    ASSERT_TRUE(
        s.ParsePreference("{\"req_freq\":100,\"pref\":{\"control_bit\":5,\"enable_log_settings\":1,"
                          "\"cam_encode_w\":640,\"cam_encode_h\":360,\"audio_device_mode\":2,"
                          "\"upload_interval\":9,\"limited_courseware_count\":3}}"));
    s.Reset();
    int w = 0, h = 0;
    s.GetCamEncodeResolution(&w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    s.GetDesktopEncodeResolution(&w, &h);
    EXPECT_EQ(h, 614);
    EXPECT_EQ(s.GetRoomID(), "");
    EXPECT_FALSE(s.TestControlBit(1));
    EXPECT_EQ(s.GetLogSettingsEnabled(), 3);
    EXPECT_EQ(s.GetAudioDeviceMode(), 1);
    EXPECT_EQ(s.GetConfig("limited_courseware_count"), "10");
    EXPECT_EQ(s.GetRequestFrequence(), 100u);
    EXPECT_EQ(s.GetUploadInterval(), 9u);
}

TEST(SettingsLog, NoAddressesKeysOrTokensInTheLibraryLog) {
    std::ostringstream captured;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(captured);
    auto logger = std::make_shared<spdlog::logger>("dcs-capture", sink);
    logger->set_level(spdlog::level::trace);
    KIVO::KivoHallaDCImpl::Instance().SetLogger(KIVO::LoggerType::Library, logger);

    dcs_test::TempDir dir;
    KivoHallaSettings s;
    ASSERT_TRUE(s.Init(Param(dir.path())));
    rapidjson::Document doc;
    doc.Parse("{\"sdk_token\":\"tok-secret-1\",\"x\":{\"room_token\":\"tok-secret-2\"}}");
    KIVO::BuildReqFromJson(doc, true, 1);
    logger->flush();
    KIVO::KivoHallaDCImpl::Instance().SetLogger(KIVO::LoggerType::Library, nullptr);

    const std::string log = captured.str();
    EXPECT_NE(log.find("defaultUserID:" + s.GetDefUserID()), std::string::npos) << log;
    EXPECT_EQ(log.find(s.GetStorageKey()), std::string::npos);
    EXPECT_EQ(log.find("tok-secret"), std::string::npos);
    char address[64];
    std::snprintf(address, sizeof address, "%08llu",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&s)));
    EXPECT_EQ(log.find(address), std::string::npos);
    std::snprintf(address, sizeof address, "%" PRIxPTR, reinterpret_cast<uintptr_t>(&s));
    EXPECT_EQ(log.find(address), std::string::npos);
}

}  // namespace
