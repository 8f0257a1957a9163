// The zip of a log upload, its system-information file, its generated name
// and the signatures, without a network.
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/crypto/kivo_base64.h"
#include "datacenter/kernel/upload/kivo_halla_oss_sign.h"
#include "datacenter/kernel/upload/kivo_halla_upload.h"
#include "datacenter/kernel/upload/upload_text_rules.h"
#include "testing/fake_service.h"

namespace {

using KIVO::KivoHallaUpload;
using KIVO::UploadParam;

// Binary mode keeps the bytes as given. The stream is a temporary that closes at the end of the
// statement, so the content is flushed before the zip code reads the file.
void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

struct Entry {
    std::string name;
    std::string content;
    // The packed date as the archive stores it; date_sum comes from the same date after minizip
    // has unpacked it.
    unsigned long dos_date;
    int date_sum;  // every field of the broken-down date added up
};

// Entries come back in archive order, which lets a test check what was stored last. An archive
// that cannot be opened gives an empty list, so check the size before using back().
std::vector<Entry> ReadZip(const std::string& path) {
    std::vector<Entry> entries;
    unzFile zip = unzOpen(path.c_str());
    if (!zip)
        return entries;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        unz_file_info info;
        // Minizip ends the name with a zero only when it is shorter than the buffer, so entry
        // names have to stay below 512 bytes.
        char name[512];
        unzGetCurrentFileInfo(zip, &info, name, sizeof(name), nullptr, 0, nullptr, 0);
        Entry entry{
            name, "", info.dosDate,
            static_cast<int>(info.tmu_date.tm_sec + info.tmu_date.tm_min + info.tmu_date.tm_hour +
                             info.tmu_date.tm_mday + info.tmu_date.tm_mon + info.tmu_date.tm_year)};
        unzOpenCurrentFile(zip);
        char buffer[65536];
        int got;
        // The read returns a byte count, 0 at the end and a negative value on error. Both of the
        // latter end the loop, so a broken entry shows up as content that is too short.
        while ((got = unzReadCurrentFile(zip, buffer, sizeof(buffer))) > 0)
            entry.content.append(buffer, got);
        unzCloseCurrentFile(zip);
        entries.push_back(entry);
    }
    unzClose(zip);
    return entries;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A last line without a newline is kept, and a trailing newline adds no empty line.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool IsDecimal(const std::string& text) {
    // Without the empty check an empty string would pass, because find_first_not_of finds nothing
    // in it.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

class LogZipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = kivo::testing::MakeTempDirectory("log_zip");
        settings_.log_folder = folder_ + "/";  // one trailing separator is cut
        // kivoapplog1.txt is listed on purpose: the symlink of that name must be left out for
        // being a link, not for its name.
        settings_.uploadable_log_names = {"kivoavlog.txt", "kivoapplog.txt", "kivogatewaylog.txt",
                                          "kivoapplog1.txt"};
        settings_.app_name = "Halla";
        settings_.app_version = "2.3.1.0";
        settings_.account = "alice@example.org";
        settings_.user_id = "1234";
        settings_.info_product_id = "77";
        settings_.system_version = "Linux 6.1";
        settings_.storage_info = "disk 10G free";
        settings_.device_id = "dev-1";
        KIVO::KivoHallaUploadEnv env;
        // The settings are fetched through this function when needed, so a test can change
        // settings_ after SetUp and the next call sees the change.
        env.settings = [this] { return settings_; };
        env.next_seq = [] { return 1u; };
        // This value and the memory figure are exact in binary, so their printed text can be
        // compared literally.
        env.cpu_usage = [] { return 12.5; };
        env.memory_usage = [] { return 256.25; };
        upload_ = std::make_unique<KivoHallaUpload>(env);
    }
    void TearDown() override {
        // The uploader goes first, while the folder and the settings_ its function reads still
        // exist.
        upload_.reset();
        std::string command = "rm -rf '" + folder_ + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }

    std::string folder_;
    KIVO::UploadSettings settings_;
    std::unique_ptr<KivoHallaUpload> upload_;
};

// Each file stands for one rule: a plain log, a nested log, an empty one, an unlisted name, an
// oversized one and a link. Only the first two are packed, and with the system information they
// make three entries.
TEST_F(LogZipTest, ZipsOnlyNamedNonEmptySmallFilesWithFlatNamesAndSysteminfoLast) {
    WriteFile(folder_ + "/kivoapplog.txt", "app log");
    ASSERT_EQ(mkdir((folder_ + "/a").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((folder_ + "/a/b").c_str(), 0700), 0);
    WriteFile(folder_ + "/a/b/kivoapplog.txt", "nested log");
    WriteFile(folder_ + "/kivogatewaylog.txt", "");
    WriteFile(folder_ + "/notes.txt", "not a log");
    // 101 MiB, sparse: over the per-file limit, so left out.
    WriteFile(folder_ + "/kivoavlog.txt", "");
    ASSERT_EQ(truncate((folder_ + "/kivoavlog.txt").c_str(), 101ll * 1024 * 1024), 0);
    // The name is listed and the target is small and not empty, so being a link is the only ground
    // left for skipping it.
    ASSERT_EQ(
        symlink((folder_ + "/kivoapplog.txt").c_str(), (folder_ + "/kivoapplog1.txt").c_str()), 0);

    auto param = upload_->MakeUploadParam();
    param->zip_name = "report";
    ASSERT_TRUE(upload_->MakeZip(param));
    // The configured folder ends in a separator, yet only one stands before the name. The ".zip"
    // is added by MakeZip.
    EXPECT_EQ(param->zip_path, folder_ + "/report.zip");

    std::vector<Entry> entries = ReadZip(param->zip_path);
    ASSERT_EQ(entries.size(), 3u);
    // The logs are compared as a map, so the order in which the folder is read does not matter;
    // only the last place is fixed.
    std::map<std::string, std::string> logs;
    for (size_t i = 0; i + 1 < entries.size(); ++i)
        logs[entries[i].name] = entries[i].content;
    EXPECT_EQ(logs, (std::map<std::string, std::string>{{"kivoapplog.txt", "app log"},
                                                        {"a_b_kivoapplog.txt", "nested log"}}));
    EXPECT_EQ(entries.back().name, "systeminfo.txt");
    // A zeroed date record: minizip stores it as day 0 of month 1 of 1980, 00:00:00.
    for (const Entry& entry : entries) {
        // The upper half, 0x0020, is the date: day bits 0, month bits 1, and 0 years after 1980.
        // The lower half is the time, all zero.
        EXPECT_EQ(entry.dos_date, 0x00200000u) << entry.name;
        // Minizip counts unpacked months from 0, so month 1 adds nothing and the sum is the year
        // alone.
        EXPECT_EQ(entry.date_sum, 1980) << entry.name;
    }
}

TEST_F(LogZipTest, SysteminfoLinesInOrderWithErrorLineOnlyWhenGiven) {
    for (const std::string error : {"", "segfault"}) {
        std::vector<std::string> lines = SplitLines(upload_->MakeSysteminfoText(error));
        std::vector<std::string> expected = {"user_id: 1234", "user_account: alice@example.org",
                                             "product_id: 77", "app_name: Halla",
                                             "app_version: 2.3.1.0"};
        if (!error.empty())
            expected.push_back("error_content: segfault");
        // The line index of the time: 5 without an error, 6 when error_content comes before it.
        size_t time_line = expected.size();
        // The labels are uneven (no space after "system_version:", no colon after "cpu_usage") and
        // the storage text starts on a line of its own. The comparison holds them to exactly this
        // form.
        expected.insert(expected.end(),
                        {"current_time: ", "system_version:Linux 6.1", "cpu_usage 12.5",
                         "memory_usage: 256.25", "storage_info: ", "disk 10G free"});
        ASSERT_EQ(lines.size(), expected.size()) << error;
        EXPECT_TRUE(IsDecimal(lines[time_line].substr(strlen("current_time: "))));
        // The clock cannot be predicted, so once its digits are checked the value is cut off and
        // the rest is compared whole.
        lines[time_line] = "current_time: ";
        EXPECT_EQ(lines, expected) << error;
    }
}

// Random bytes hardly compress, so the archive stays near 2 MiB: over a limit of 1 and under a
// limit of 3. Zeros would shrink to a few kilobytes and pass both.
TEST_F(LogZipTest, ZipOverTheMaxSizeFails) {
    std::string noise(2 * 1024 * 1024, '\0');
    std::mt19937 random(7);
    for (char& c : noise)
        c = static_cast<char>(random());
    WriteFile(folder_ + "/kivoapplog.txt", noise);
    settings_.upload_max_size_mib = 1;
    auto param = upload_->MakeUploadParam();
    param->zip_name = "big";
    EXPECT_FALSE(upload_->MakeZip(param));
    // The same param is used again, which shows that the limit is read on each MakeZip and that a
    // refused attempt does not block a later one.
    settings_.upload_max_size_mib = 3;
    EXPECT_TRUE(upload_->MakeZip(param));
}

TEST_F(LogZipTest, ZipInAFolderThatCannotBeWrittenFails) {
    // This folder is never created, so the archive has nowhere to go.
    settings_.log_folder = folder_ + "/missing";
    auto param = upload_->MakeUploadParam();
    EXPECT_FALSE(upload_->MakeZip(param));
}

TEST_F(LogZipTest, GeneratedNames) {
    struct Case {
        int type;
        std::string add_to_name;
        std::string con_token_id;
        bool test_env;
        bool alpha_env;
        // Everything after the 14-digit time. Row two reads: add_to_name "x", used for type 2 but
        // dropped for type 3, then app name, version, 0 for the empty token, user id 1234 and the
        // environment.
        std::string after_stamp;
    } cases[] = {
        {0, "", "", false, false, "_mac_Halla_2.3.1.0_0_1234_online"},
        {2, "x", "", false, false, "_mac_x_Halla_2.3.1.0_0_1234_online"},
        {3, "x", "", false, false, "_mac_Halla_2.3.1.0_0_1234_online"},
        {0, "", "tok9", true, false, "_mac_Halla_2.3.1.0_tok9_1234_test"},
        {0, "", "", false, true, "_mac_Halla_2.3.1.0_0_1234_alpha"},
    };
    for (const Case& c : cases) {
        // Both flags are set in every round, so none carries over from the row before.
        settings_.test_env = c.test_env;
        settings_.alpha_env = c.alpha_env;
        auto param = upload_->MakeUploadParam();
        param->type = c.type;
        param->add_to_name = c.add_to_name;
        param->con_token_id = c.con_token_id;
        std::string name = upload_->MakeZipName(param);
        // A name shorter than 14 characters would make substr(14) throw instead of failing the
        // test cleanly.
        ASSERT_GT(name.size(), 14u);
        EXPECT_TRUE(IsDecimal(name.substr(0, 14))) << name;  // local time, %Y%m%d%H%M%S
        EXPECT_EQ(name.substr(14), c.after_stamp);
        EXPECT_EQ(upload_->MakeZipName(param), name);  // kept for later steps
    }
}

TEST(UploadSignTest, AuthSignIsMd5OfTheJoinedFields) {
    UploadParam param;
    param.app_sign = "sig";
    param.device_id = "dev";
    param.product_id = "10000";
    param.app_name = "Halla";
    param.app_version = "2.3.1.0";
    param.user_id = "1234";
    param.zip_name = "report";
    // The fields are joined without separators: app sign, device id, the third argument "2", the
    // time in decimal, product id, app name, version, user id and zip name. The param holds
    // "report"; ".zip" is added for the signature.
    std::string joined = "sigdev2" + std::string("1700000000") + "10000Halla2.3.1.01234report.zip";
    unsigned char digest[16];
    EVP_Digest(joined.data(), joined.size(), digest, nullptr, EVP_md5(), nullptr);
    // Two digits for each of 16 bytes plus the final zero. Each snprintf also writes a zero, which
    // the next one overwrites.
    char hex[33];
    for (int i = 0; i < 16; ++i)
        snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    EXPECT_EQ(KIVO::UPLOAD::MakeSign(1700000000ull, param, "2"), std::string(hex));
}

TEST(UploadSignTest, OssHeadersInOrderWithHmacSha1Signature) {
    KIVO::OSS oss;
    oss.access_key_id = "id1";
    oss.access_key_secret = "secret1";
    oss.security_token = "tok1";
    oss.bucket_name = "bucket";
    oss.end_point = "oss.example.test";
    oss.object_name = "logs/report.zip";
    std::string date = KIVO::UPLOAD::FormatGMTTime(0);
    EXPECT_EQ(date, "Thu, 01 Jan 1970 00:00:00 GMT");
    // Fixed times with known texts show that the result is in GMT with English names, whatever the
    // local zone.
    EXPECT_EQ(KIVO::UPLOAD::FormatGMTTime(1700000000), "Tue, 14 Nov 2023 22:13:20 GMT");

    // The empty second line is the place of the content MD5, which is not sent. The token header
    // is signed without a space after its colon, though the header itself has one.
    std::string to_sign = "PUT\n\napplication/x-www-form-urlencoded\n" + date +
                          "\nx-oss-security-token:tok1\n/bucket/logs/report.zip";
    unsigned char mac[20];
    unsigned int mac_length = 0;
    // 7 is the length of "secret1"; the two must change together.
    HMAC(EVP_sha1(), "secret1", 7, reinterpret_cast<const unsigned char*>(to_sign.data()),
         to_sign.size(), mac, &mac_length);
    std::string signature = KIVO::UTILS::KivoBase64Encode(mac, mac_length);
    EXPECT_EQ(KIVO::UPLOAD::MakeOssSign(oss, date), signature);
    EXPECT_EQ(KIVO::UPLOAD::MakeOssHeaders(oss, date),
              (std::vector<std::string>{
                  "Date: " + date, "Content-Type: application/x-www-form-urlencoded",
                  "Authorization: OSS id1:" + signature, "x-oss-security-token: tok1"}));
    // The bucket moves into the host name here, while the signed text has it as the first part of
    // the path.
    EXPECT_EQ(KIVO::UPLOAD::MakeOssUrl("https", oss),
              "https://bucket.oss.example.test/logs/report.zip");
}

TEST(UploadTextRulesTest, ZipNamesThatCouldLeaveTheLogFolderAreRefused) {
    // A single dot inside a name is accepted, a leading dot or two in a row are not. The name with
    // a zero byte needs its explicit length, or it would be tested as plain "a".
    struct {
        std::string name;
        bool safe;
    } cases[] = {{"report", true}, {"crash1", true},
                 {"a.b", true},    {"", false},
                 {"../x", false},  {"a/b", false},
                 {"a\\b", false},  {".hidden", false},
                 {"..", false},    {std::string("a\0b", 3), false},
                 {"x..y", false}};
    for (const auto& c : cases)
        EXPECT_EQ(KIVO::UPLOAD::IsSafeZipName(c.name), c.safe) << c.name;
}

TEST(UploadTextRulesTest, LoggedRepliesKeepNoSecrets) {
    std::string plain =
        "{\"ret\":{\"code\":0},\"oss\":{\"bucket_name\":\"b\",\"access_key_secret\":\"S3\","
        "\"security_token\":\"T0K\"},\"room_token\":\"R\"}";
    std::string logged = KIVO::UPLOAD::LoggableReply(plain);
    // Only the secret values may vanish; ordinary fields have to stay readable in the log.
    EXPECT_NE(logged.find("\"bucket_name\":\"b\""), std::string::npos) << logged;
    EXPECT_EQ(logged.find("S3"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("T0K"), std::string::npos) << logged;
    // The quotes are part of the search because a bare R could turn up elsewhere in the text.
    EXPECT_EQ(logged.find("\"R\""), std::string::npos) << logged;
    // A reply made of a lone "s" field is replaced by its length: the braces, "s", the colon and
    // "00ff" with quotes are 12 bytes.
    EXPECT_EQ(KIVO::UPLOAD::LoggableReply("{\"s\":\"00ff\"}"), "<encrypted, 12 bytes>");
    std::string pending = KIVO::UPLOAD::LoggablePendingText("{\"type\":4,\"appsign\":\"A5\"}");
    EXPECT_EQ(pending.find("A5"), std::string::npos) << pending;
}

}  // namespace
