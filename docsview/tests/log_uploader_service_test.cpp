// The document library's log upload against the feedback fake and its
// object store: packing, the authorisation body and sign, the signed PUT and
// every way an upload ends.
#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "base/crypto/kivo_base64.h"
#include "base/task/kivo_queue_runner.h"
#include "base/task/kivo_task.h"
#include "connection/dns/kivo_connection_dns.h"
#include "connection/http/kivo_connection_http.h"
#include "connection/pool/kivo_connection_thread_pool.h"
#include "docsview/logger/kivo_log_mgr_impl.h"
#include "docsview/logger/kivo_log_scramble.h"
#include "docsview/logger/kivo_log_uploader_impl.h"
#include "docsview/logger/kivo_log_writer_impl.h"
#include "docsview/sdk/kivo_docs_builtins.h"
#include "docsview/sdk/kivo_docs_log.h"
#include "testing/fake_name_service/fake_name_service.h"
#include "testing/fake_service.h"
#include "testing/temp_directory.h"

namespace {

namespace conn = KIVO::CONNECTION;
using KIVO::LOGGER::KivoLogErrorCode;
using KIVO::LOGGER::KivoLogUploaderImpl;
using KIVO::LOGGER::KivoLogUploadPkg;

const char kAppSign[] = "4a8d2f6c1e9b07d35c8a1f4e6b2d9c70";

bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

// The clean-up follows the result callback in the same worker job: a marker
// queued behind it has run once that job is done.
void DrainWorker() {
    auto* manager = KIVO::LOGGER::KivoLogMgrImpl::Instance();
    KIVO::UTILS::CKivoQueueRunner::sync_job(manager->GetQueueRunner(), [] {},
                                            manager->GetWorkerTask());
}

struct Outcome {
    int code = 1;
    std::shared_ptr<KivoLogUploadPkg> pkg;
    bool on_worker = false;
};

class Outcomes {
  public:
    KIVO::LOGGER::KivoLogUploadCallback Callback() {
        return [this](const std::shared_ptr<KivoLogUploadPkg>& pkg, KivoLogErrorCode code,
                      const void* context) {
            std::lock_guard<std::mutex> lock(mutex_);
            Outcome o;
            o.code = code;
            o.pkg = pkg;
            o.on_worker = CKIVOTaskBase::GetCurrentTask() ==
                              KIVO::LOGGER::KivoLogMgrImpl::Instance()->GetWorkerTask() &&
                          context == this;
            outcomes_.push_back(o);
            changed_.notify_all();
        };
    }
    Outcome Wait(size_t n) {
        Outcome o;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            EXPECT_TRUE(changed_.wait_for(lock, std::chrono::seconds(60),
                                          [&] { return outcomes_.size() >= n; }))
                << "no outcome " << n;
            if (outcomes_.size() >= n)
                o = outcomes_[n - 1];
        }
        DrainWorker();
        return o;
    }

    size_t Count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return outcomes_.size();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Outcome> outcomes_;
};

class LogUploaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto b = KIVO::DefaultDocsBuiltins();
        fake_ = std::make_unique<kivo::testing::FakeService>(
            "feedback_fake", std::vector<std::string>{"--key", b.body_key_head + b.body_key_tail,
                                                      "--iv", b.body_iv_head + b.body_iv_tail});
        ASSERT_TRUE(fake_->running()) << fake_->error();
        KIVO::KivoDocsBuiltins changed = b;
        const std::string base = "http://127.0.0.1:" + std::to_string(fake_->port());
        changed.feedback_release_url = base + "/";
        changed.feedback_test_url = base + "/test/";
        changed.oss_scheme = "http";
        KIVO::SetDocsBuiltins(changed);
        conn::KivoConnectionThreadPool::GetInstance()->Init(15, 60000);
        ASSERT_EQ(0u, conn::KivoConnectionDNS::GetInstance()->Init());
        ASSERT_EQ(0, conn::KivoConnectionHttp::GetInstance()->Init());
        kivo_fake_ns::SetLocalAnswer("bucket.oss.test", {{"127.0.0.1", 2}});
        end_point_ = "oss.test:" + std::to_string(fake_->port());

        Call(R"({"cmd":"docs_sign","app_sign":")" + std::string(kAppSign) + "\"}");
        SetOss("secret");
        GrantWith(Credentials("secret"));

        uploader_ = std::make_shared<KivoLogUploaderImpl>("test");
        uploader_->Init("123", kAppSign, "KivoDocs", "1.0.0");
    }
    void TearDown() override {
        uploader_.reset();
        conn::KivoConnectionHttp::GetInstance()->UnInit();
        conn::KivoConnectionDNS::GetInstance()->UnInit();
        conn::KivoConnectionThreadPool::GetInstance()->UnInit();
        kivo_fake_ns::Reset();
        KIVO::SetDocsBuiltins(KIVO::DefaultDocsBuiltins());
    }

    std::string Call(const std::string& command) { return fake_->Call(command); }
    void SetOss(const std::string& secret) {
        Call(R"({"cmd":"oss","bucket":"bucket","object":"logs/a.zip","id":"key-id","secret":")" +
             secret + R"(","token":"sts-token","end_point":")" + end_point_ + "\"}");
    }
    std::string Credentials(const std::string& secret, const std::string& id = "key-id") {
        return R"({"end_point":")" + end_point_ +
               R"(","access_key_id":")" + id + R"(","access_key_secret":")" + secret +
               R"(","security_token":"sts-token","bucket_name":"bucket","object_name":"logs/a.zip"})";
    }
    void GrantWith(const std::string& oss, int code = 0) {
        Call(R"({"cmd":"reply","path":"/crash_report/auth","json":{"ret":{"code":)" +
             std::to_string(code) + R"(},"oss":)" + oss + "}}");
    }
    rapidjson::Document Command(const std::string& command) {
        rapidjson::Document doc;
        doc.Parse(Call(command).c_str());
        return doc;
    }
    std::string File(const std::string& name, const std::string& content) {
        const std::string path = dir_.path() + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    Outcome UploadFiles(const std::vector<std::string>& files) {
        uploader_->UploadFiles(files, outcomes_.Callback(), &outcomes_);
        return outcomes_.Wait(++count_);
    }

    std::unique_ptr<kivo::testing::FakeService> fake_;
    std::string end_point_;
    std::shared_ptr<KivoLogUploaderImpl> uploader_;
    kivo::testing::TempDirectory dir_{"docs_upload"};
    Outcomes outcomes_;
    size_t count_ = 0;
};

TEST_F(LogUploaderTest, AWritersLogsArePackedAuthorisedSignedAndPut) {
    auto writer = KIVO::LOGGER::GetLogWriter("UploadedModule");
    writer->Init(dir_.path(), "kivodocslog.txt", 1 << 20, 3);
    writer->Write(1, "a log line", false);
    writer->Uninit();  // stops the shared worker: the upload starts it again
    ASSERT_EQ(uploader_->AddModules({"UploadedModule", "NoSuchModule", "UploadedModule"}), 2u);

    uploader_->Upload(outcomes_.Callback(), &outcomes_);
    Outcome done = outcomes_.Wait(1);
    ASSERT_EQ(done.code, 0);
    EXPECT_TRUE(done.on_worker);
    ASSERT_TRUE(done.pkg);
    EXPECT_EQ(done.pkg->GetUploadedUrl(), "http://bucket." + end_point_ + "/logs/a.zip");
    EXPECT_EQ(done.pkg->zip_path, dir_.path() + "/" + done.pkg->file_name);
    EXPECT_FALSE(Exists(done.pkg->zip_path));

    rapidjson::Document bodies = Command(R"({"cmd":"decrypted"})");
    ASSERT_EQ(bodies["bodies"].Size(), 1u);
    const auto& auth = bodies["bodies"][0];
    EXPECT_TRUE(auth["sign_ok"].GetBool());
    std::vector<std::string> order;
    for (const auto& key : auth["order"].GetArray())
        order.push_back(key.GetString());
    EXPECT_EQ(order, (std::vector<std::string>{"app_id", "app_name", "app_version", "auth_type",
                                               "file_name", "file_path", "platform", "product_id",
                                               "sign", "timestamp"}));
    const auto& json = auth["json"];
    EXPECT_TRUE(json["app_id"].IsInt());
    EXPECT_EQ(json["app_id"].GetInt(), 123);
    EXPECT_EQ(json["platform"].GetInt(), 2);
    EXPECT_EQ(json["product_id"].GetInt(), 10000);
    EXPECT_EQ(json["auth_type"].GetInt(), 2);
    EXPECT_EQ(json["timestamp"].GetInt64(), done.pkg->timestamp);
    EXPECT_EQ(json["file_name"].GetString(), done.pkg->file_name);

    rapidjson::Document puts = Command(R"({"cmd":"puts"})");
    ASSERT_EQ(puts["puts"].Size(), 1u);
    const auto& put = puts["puts"][0];
    EXPECT_TRUE(put["ok"].GetBool()) << put["reason"].GetString();
    ASSERT_TRUE(put["entries"].IsArray());
    std::vector<std::string> names;
    for (const auto& entry : put["entries"].GetArray())
        names.push_back(entry[0].GetString());
    EXPECT_EQ(names, (std::vector<std::string>{"kivodocslog1.txt", "systeminfo.txt"}));
}

TEST_F(LogUploaderTest, GivenFilesArePackedOnceInSortedOrderThenTheSystemInformation) {
    const std::string b = File("b.txt", "bee");
    const std::string a = File("a.txt", "ay");
    std::string windows = a;
    for (char& c : windows) {
        if (c == '/')
            c = '\\';
    }
    Outcome done = UploadFiles({b, "", a, windows, dir_.path() + "/missing.txt", File("empty", "")});
    ASSERT_EQ(done.code, 0);
    EXPECT_EQ(done.pkg->folder, dir_.path() + "/");

    rapidjson::Document puts = Command(R"({"cmd":"puts"})");
    const auto& entries = puts["puts"][0]["entries"];
    ASSERT_EQ(entries.Size(), 3u);
    auto content = [&](unsigned i) {
        const std::string b64 = entries[i][2].GetString();
        return KIVO::UTILS::KivoBase64Decode(b64);
    };
    EXPECT_STREQ(entries[0][0].GetString(), "a.txt");
    EXPECT_EQ(content(0), "ay");
    EXPECT_STREQ(entries[1][0].GetString(), "b.txt");
    EXPECT_STREQ(entries[2][0].GetString(), "systeminfo.txt");
    EXPECT_EQ(KIVO::LOGGER::ScrambleLogText(content(2)), "default Extra info\n");
}

TEST_F(LogUploaderTest, TheExtraInformationIsPackedWhenItIsNotEmptyAndBelowTenMebibytes) {
    const std::string log = File("one.log", "line");
    const std::vector<std::pair<size_t, bool>> cases = {
        {0, false}, {10485760, false}, {10485759, true}};
    for (const auto& c : cases) {
        const std::string extra(c.first, 'e');
        uploader_->SetExtraInfoCallback(
            [extra](const std::shared_ptr<KivoLogUploadPkg>&, const void*) { return extra; },
            nullptr);
        ASSERT_EQ(UploadFiles({log}).code, 0) << c.first;
    }
    rapidjson::Document puts = Command(R"({"cmd":"puts"})");
    ASSERT_EQ(puts["puts"].Size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& entries = puts["puts"][static_cast<unsigned>(i)]["entries"];
        const bool has_info = entries.Size() == 2u;
        EXPECT_EQ(has_info, cases[i].second) << cases[i].first;
        if (has_info) {
            EXPECT_EQ(entries[1][1].GetInt64(), static_cast<int64_t>(cases[i].first + 1));
        }
    }
}

TEST_F(LogUploaderTest, AFileOfOneHundredMebibytesIsPackedAndOneByteMoreIsLeftOut) {
    auto sparse = [&](const std::string& name, off_t size) {
        const std::string path = dir_.path() + "/" + name;
        std::ofstream(path).close();
        EXPECT_EQ(truncate(path.c_str(), size), 0);
        return path;
    };
    Outcome done = UploadFiles({sparse("at_limit.log", 104857600), sparse("over.log", 104857601)});
    ASSERT_EQ(done.code, 0);
    rapidjson::Document puts = Command(R"({"cmd":"puts"})");
    const auto& entries = puts["puts"][0]["entries"];
    ASSERT_EQ(entries.Size(), 2u);
    EXPECT_STREQ(entries[0][0].GetString(), "at_limit.log");
    EXPECT_EQ(entries[0][1].GetInt64(), 104857600);
    EXPECT_STREQ(entries[1][0].GetString(), "systeminfo.txt");
}

TEST_F(LogUploaderTest, UploadsThatCannotBePackedEndWithTheirCodeAndLeaveNoZip) {
    const std::string log = File("one.log", "line");
    // No writer at all.
    uploader_->Upload(outcomes_.Callback(), &outcomes_);
    EXPECT_EQ(outcomes_.Wait(++count_).code, -5);
    uploader_->Upload("NoSuchModule", outcomes_.Callback(), &outcomes_);
    EXPECT_EQ(outcomes_.Wait(++count_).code, -5);
    // Nothing to pack.
    EXPECT_EQ(UploadFiles({"", ""}).code, -3);
    Outcome unreadable = UploadFiles({dir_.path() + "/gone.log"});
    EXPECT_EQ(unreadable.code, -3);
    EXPECT_FALSE(Exists(unreadable.pkg->zip_path));

    // An empty zip name ends before any zip exists; a name gets ".zip".
    const std::string keep = File("keep.zip", "not ours");
    uploader_->SetZipNameCallback([](const std::shared_ptr<KivoLogUploadPkg>&, const void*) {
        return std::string();
    }, nullptr);
    Outcome unnamed = UploadFiles({log});
    EXPECT_EQ(unnamed.code, -4);
    EXPECT_TRUE(unnamed.pkg->zip_path.empty());
    EXPECT_TRUE(Exists(keep));
    for (const std::string name : {"ab", "x.ZIP", "named.zip", ".zip"}) {
        uploader_->SetZipNameCallback(
            [name](const std::shared_ptr<KivoLogUploadPkg>&, const void*) { return name; },
            nullptr);
        uploader_->SetMaxZipBytes(10);  // every real zip is larger
        Outcome big = UploadFiles({log});
        EXPECT_EQ(big.code, -9) << name;
        const std::string expected =
            name == std::string("named.zip") || name == ".zip" ? name : name + ".zip";
        EXPECT_EQ(big.pkg->file_name, expected);
        EXPECT_FALSE(Exists(big.pkg->zip_path)) << name;
    }
    EXPECT_EQ(uploader_->SetZipNameCallback(nullptr, nullptr), -1);
    EXPECT_EQ(uploader_->SetFilePathCallback(nullptr, nullptr), -1);
    EXPECT_EQ(uploader_->SetExtraInfoCallback(nullptr, nullptr), -1);
    rapidjson::Document bodies = Command(R"({"cmd":"decrypted"})");
    EXPECT_EQ(bodies["bodies"].Size(), 0u) << "nothing was sent";
}

TEST_F(LogUploaderTest, UploadsBeforeInitAndAfterUninitDoNothing) {
    auto uploader = std::make_shared<KivoLogUploaderImpl>("idle");
    // Each would fail at its first step, so had one run, its report would
    // come before that of the upload made once initialised.
    auto tryEveryForm = [&] {
        uploader->Upload(outcomes_.Callback(), &outcomes_);
        uploader->Upload("NoSuchModule", outcomes_.Callback(), &outcomes_);
        uploader->Upload(std::vector<std::string>{"NoSuchModule"}, outcomes_.Callback(), &outcomes_);
        uploader->UploadFiles({""}, outcomes_.Callback(), &outcomes_);
    };
    auto initialisedUpload = [&] {
        uploader->Init("123", kAppSign, "KivoDocs", "1.0.0");
        uploader->UploadFiles({""}, outcomes_.Callback(), &outcomes_);
        return outcomes_.Wait(++count_).code;
    };
    tryEveryForm();
    EXPECT_EQ(initialisedUpload(), -3);
    EXPECT_EQ(outcomes_.Count(), 1u);

    uploader->Uninit();
    tryEveryForm();
    EXPECT_EQ(initialisedUpload(), -3);
    EXPECT_EQ(outcomes_.Count(), 2u);
}

TEST_F(LogUploaderTest, RefusedAuthorisationsAndPutsEndInMinusThirteenWithoutAZip) {
    const std::string log = File("one.log", "line");
    struct Case {
        std::string name;
        std::string reply;  // the fake's "reply" command fields after the path
        bool put_sent;
    };
    const std::string granted = R"("json":{"ret":{"code":0},"oss":)" + Credentials("secret") + "}";
    const std::vector<Case> cases = {
        {"http 403", R"("json":{"ret":{"code":0}},"status":403)", false},
        {"service code 10010", R"("json":{"ret":{"code":10010},"oss":)" + Credentials("secret") + "}",
         false},
        {"plain reply without s", granted + R"(,"plain":true)", false},
        {"no credentials", R"("json":{"ret":{"code":0}})", false},
        {"empty key id", R"("json":{"ret":{"code":0},"oss":)" + Credentials("secret", "") + "}",
         false},
        {"reply not an object", R"("json":[1])", false},
        {"no ret", R"("json":{"oss":)" + Credentials("secret") + "}", false},
        {"ret a number", R"("json":{"ret":0,"oss":)" + Credentials("secret") + "}", false},
        {"secret missing, token a number",
         R"("json":{"ret":{"code":0},"oss":{"end_point":")" + end_point_ +
             R"(","access_key_id":"key-id","security_token":7,"bucket_name":"bucket","object_name":"logs/a.zip"}})",
         false},
        {"empty end point", R"("json":{"ret":{"code":0},"oss":{"end_point":"","access_key_id":"key-id","access_key_secret":"secret","security_token":"sts-token","bucket_name":"bucket","object_name":"logs/a.zip"}})", false},
        {"empty bucket", R"("json":{"ret":{"code":0},"oss":{"end_point":")" + end_point_ + R"(","access_key_id":"key-id","access_key_secret":"secret","security_token":"sts-token","bucket_name":"","object_name":"logs/a.zip"}})", false},
        {"empty object", R"("json":{"ret":{"code":0},"oss":{"end_point":")" + end_point_ + R"(","access_key_id":"key-id","access_key_secret":"secret","security_token":"sts-token","bucket_name":"bucket","object_name":""}})", false},
        {"wrong secret, put refused", R"("json":{"ret":{"code":0},"oss":)" + Credentials("other") + "}",
         true},
    };
    size_t puts_before = 0;
    for (const Case& c : cases) {
        Call(R"({"cmd":"reply","path":"/crash_report/auth",)" + c.reply + "}");
        Outcome end = UploadFiles({log});
        EXPECT_EQ(end.code, -13) << c.name;
        EXPECT_FALSE(end.pkg->uploaded) << c.name;
        EXPECT_EQ(end.pkg->GetUploadedUrl(), "") << c.name;
        EXPECT_FALSE(Exists(end.pkg->zip_path)) << c.name;
        rapidjson::Document puts = Command(R"({"cmd":"puts"})");
        EXPECT_EQ(puts["puts"].Size(), puts_before + (c.put_sent ? 1 : 0)) << c.name;
        puts_before = puts["puts"].Size();
    }

    // A wrong application sign is refused by the service.
    GrantWith(Credentials("secret"));
    uploader_->SetAppSign("ffffffffffffffffffffffffffffffff");
    EXPECT_EQ(UploadFiles({log}).code, -13);
}

TEST_F(LogUploaderTest, TheTestEnvironmentAsksTheTestServer) {
    uploader_->SetTestEnv(true);
    EXPECT_EQ(uploader_->MakeFeedbackUrl("crash_report/auth"),
              KIVO::DocsBuiltins()->feedback_test_url + "crash_report/auth");
    uploader_->SetTestEnv(false);
    EXPECT_EQ(uploader_->MakeFeedbackUrl("crash_report/auth"),
              KIVO::DocsBuiltins()->feedback_release_url + "crash_report/auth");
}

TEST_F(LogUploaderTest, TheLibrarysUploadIsSetUpOnceAndSendsItsLogEachTime) {
    KIVO::KivoLogInit(dir_.path(), 4);
    KIVO::KivoLogPrint(3, "Upload", 1, "KEY_UPLOAD", "a line to send");
    KIVO::KivoLogUpload(1, "1400000100");
    KIVO::KivoLogUpload(2, "changed-later-is-ignored");
    rapidjson::Document puts;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    do {
        puts = Command(R"({"cmd":"puts"})");
    } while (puts["puts"].Size() < 2 && std::chrono::steady_clock::now() < deadline);
    ASSERT_EQ(puts["puts"].Size(), 2u);
    for (const auto& put : puts["puts"].GetArray()) {
        EXPECT_TRUE(put["ok"].GetBool()) << put["reason"].GetString();
        const auto& entries = put["entries"];
        ASSERT_EQ(entries.Size(), 2u);
        EXPECT_STREQ(entries[0][0].GetString(), "kivodocslog1.txt");
        EXPECT_EQ(KIVO::LOGGER::ScrambleLogText(
                      KIVO::UTILS::KivoBase64Decode(std::string(entries[1][2].GetString()))),
                  "Logs of KivoDocs\n");
    }
    rapidjson::Document bodies = Command(R"({"cmd":"decrypted"})");
    ASSERT_EQ(bodies["bodies"].Size(), 2u);
    for (const auto& body : bodies["bodies"].GetArray()) {
        EXPECT_TRUE(body["sign_ok"].GetBool());
        EXPECT_STREQ(body["json"]["file_path"].GetString(), "1400000100");
        EXPECT_STREQ(body["json"]["app_name"].GetString(), "KivoDocs");
        EXPECT_EQ(body["json"]["app_id"].GetInt(), 1400000100);
    }
    KIVO::KivoLogUnInit();
}

TEST(LogUploaderNamesTest, DefaultsAndTheDefaultZipName) {
    auto uploader = std::make_shared<KivoLogUploaderImpl>("names");
    uploader->Init("", "", "", "");
    uploader->Init("9", "s", "n", "v");
    EXPECT_EQ(uploader->GetAppID(), "0");
    EXPECT_EQ(uploader->GetAppSign(), "0");
    EXPECT_EQ(uploader->GetAppName(), "unknown");
    EXPECT_EQ(uploader->GetAppVersion(), "0.0.0");
    uploader->SetAppName("");
    EXPECT_EQ(uploader->GetAppName(), "unknown");

    struct tm when {};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 15;
    when.tm_hour = 9;
    when.tm_min = 30;
    when.tm_sec = 12;
    when.tm_isdst = -1;
    const time_t at = mktime(&when);
    uploader->SetClock([at] { return at; });
    auto pkg = std::make_shared<KivoLogUploadPkg>();
    pkg->seq = 7;
    EXPECT_EQ(uploader->GetDefaultZipName(pkg), "20240315093012_7_mac.zip");

    pkg->timestamp = 1710495012;
    pkg->file_path = "P";
    pkg->file_name = "F.zip";
    uploader->SetAppSign("S");
    uploader->SetAppName("N");
    uploader->SetAppVersion("V");
    // md5("S" "2" "1710495012" "10000" "N" "V" "P" "F.zip")
    EXPECT_EQ(uploader->MakeAuthSign(*pkg), "a402cc46cbd25b1e0e5ca71364571378");
    uploader->SetAppID("12ab");
    EXPECT_NE(uploader->MakeAuthParams(*pkg).find("\"app_id\":12,"), std::string::npos);
    uploader->SetAppID("x1");
    EXPECT_NE(uploader->MakeAuthParams(*pkg).find("\"app_id\":0,"), std::string::npos);
}

}  // namespace
