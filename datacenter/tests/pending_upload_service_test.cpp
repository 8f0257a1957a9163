// Pending crash uploads ("upload.txt") and the error-report record, against
// the fake feedback service and object store.
#include <fstream>
#include <thread>

#include "datacenter/tests/upload_service_fixture.h"

namespace {

using upload_test::Exists;
using upload_test::ReadAll;

class PendingUploadTest : public upload_test::UploadServiceFixture {
  protected:
    bool WaitUntil(const std::function<bool()>& done, int ms = 10000) {
        for (int waited = 0; waited < ms; waited += 20) {
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return done();
    }
    std::string Pending() { return folder_ + "/upload.txt"; }
    void Record(const std::string& text) { upload_->SetCheckInfo(text); }
};

TEST_F(PendingUploadTest, PcCrashUploadsTheGivenZipThenRecordsTheErrorAndCleansUp) {
    std::ofstream(folder_ + "/crash1.zip") << "zip bytes";
    const std::string text =
        "{\"type\":4,\"zipname\":\"crash1\",\"content\":\"segfault\",\"appsign\":\"s1\","
        "\"userid\":\"77\",\"systemversion\":\"Linux 6\"}";
    Record(text);
    EXPECT_EQ(ReadAll(Pending()), text);
    upload_->CheckUpload();
    ASSERT_TRUE(WaitUntil([&] { return !Bodies("/crash_report/create").empty(); }));
    ASSERT_TRUE(WaitUntil([&] { return !Exists(Pending()); }));
    EXPECT_FALSE(Exists(folder_ + "/crash1.zip"));

    ASSERT_FALSE(Bodies("/crash_report/auth").empty());
    KIVO::UTILS::KivoJsonParser auth = Bodies("/crash_report/auth")[0]["json"];
    EXPECT_EQ(std::string(auth["file_name"]), "crash1.zip");
    EXPECT_EQ(static_cast<int>(auth["auth_type"]), 1);
    EXPECT_EQ(std::string(auth["user_id"]), "77");
    ASSERT_FALSE(Bodies("/crash_report/create").empty());
    KIVO::UTILS::KivoJsonParser record = Bodies("/crash_report/create")[0]["json"];
    EXPECT_EQ(std::string(record["error_content"]), "segfault");
    EXPECT_EQ(std::string(record["file_name"]), "crash1.zip");
    EXPECT_EQ(std::string(record["system_version"]), "Linux 6");
    EXPECT_FALSE(record.HasMember("auth_type"));
    KIVO::UTILS::KivoJsonParser puts = Puts();
    ASSERT_EQ(puts.GetSize(), 1u);
    EXPECT_TRUE(static_cast<bool>(puts[0]["ok"])) << std::string(puts[0]["reason"]);
    EXPECT_EQ(static_cast<int>(puts[0]["size"]), 9);
    EXPECT_TRUE(recorder_.Copy().empty());  // crash uploads report no result
}

TEST_F(PendingUploadTest, PcCrashWithoutItsZipKeepsThePendingFile) {
    Record("{\"type\":4,\"zipname\":\"crash1\"}");
    upload_->CheckUpload();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(Exists(Pending()));
    EXPECT_TRUE(Bodies("/crash_report/auth").empty());
}

TEST_F(PendingUploadTest, CrashTypesTwoAndThreeZipTheCurrentLogs) {
    struct {
        std::string text;
        bool carries_x;
    } cases[] = {{"{\"type\":\"2\",\"add_to_name\":\"x\",\"user_id\":\"55\"}", true},
                 {"{\"type\":3,\"add_to_name\":\"x\",\"user_id\":\"55\"}", false}};
    size_t count = 0;
    for (const auto& c : cases) {
        Record(c.text);
        upload_->CheckUpload();
        ++count;
        ASSERT_TRUE(WaitUntil([&] { return Bodies("/crash_report/create").size() == count; }));
        ASSERT_TRUE(WaitUntil([&] { return !Exists(Pending()); }));
        KIVO::UTILS::KivoJsonParser auth = Bodies("/crash_report/auth").back()["json"];
        std::string file = auth["file_name"];
        EXPECT_EQ(file.find("_mac_x_") != std::string::npos, c.carries_x) << file;
        EXPECT_NE(file.find("_55_online.zip"), std::string::npos) << file;
        EXPECT_EQ(static_cast<int>(auth["auth_type"]), 1);
    }
}

TEST_F(PendingUploadTest, TextsThatStartNothingStay) {
    const std::string texts[] = {"{\"type\":0}",
                                 "{\"type\":1}",
                                 "{\"type\":7}",
                                 "not json",
                                 "{\"zipname\":\"crash1\"}",
                                 "{\"type\":4,\"zipname\":\"../crash1\"}"};
    std::ofstream(folder_ + "/crash1.zip") << "zip bytes";
    for (const std::string& text : texts) {
        Record(text);
        upload_->CheckUpload();
        EXPECT_EQ(ReadAll(Pending()), text);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(Bodies("/crash_report/auth").empty());
    EXPECT_TRUE(recorder_.Copy().empty());
}

TEST_F(PendingUploadTest, FailedPutKeepsBothFilesForTheNextTry) {
    std::ofstream(folder_ + "/crash2.zip") << "zip bytes";
    Record("{\"type\":4,\"zipname\":\"crash2\"}");
    SetOss("wrong");
    upload_->CheckUpload();
    ASSERT_TRUE(WaitUntil([&] { return Puts().GetSize() == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(Exists(Pending()));
    EXPECT_TRUE(Exists(folder_ + "/crash2.zip"));
    EXPECT_TRUE(Bodies("/crash_report/create").empty());

    SetOss();
    upload_->CheckUpload();
    ASSERT_TRUE(WaitUntil([&] { return !Exists(Pending()); }));
    EXPECT_FALSE(Exists(folder_ + "/crash2.zip"));
}

TEST_F(PendingUploadTest, AFailedAuthorisationDropsThePendingUpload) {
    std::ofstream(folder_ + "/crash3.zip") << "zip bytes";
    Record("{\"type\":4,\"zipname\":\"crash3\"}");
    Reply("/crash_report/auth", AuthReply(2));
    upload_->CheckUpload();
    ASSERT_TRUE(WaitUntil([&] { return !Exists(Pending()); }));
    EXPECT_FALSE(Exists(folder_ + "/crash3.zip"));
    EXPECT_TRUE(recorder_.Copy().empty());
}

TEST_F(PendingUploadTest, ATextRecordedDuringTheUploadSurvivesItsSuccess) {
    std::ofstream(folder_ + "/crash4.zip") << "zip bytes";
    Record("{\"type\":4,\"zipname\":\"crash4\"}");
    Reply("/crash_report/auth", AuthReply(0), ",\"delay_ms\":800");
    upload_->CheckUpload();
    ASSERT_TRUE(WaitUntil([&] { return Bodies("/crash_report/auth").size() == 1; }));
    const std::string newer = "{\"type\":4,\"zipname\":\"crash5\"}";
    Record(newer);
    ASSERT_TRUE(WaitUntil([&] { return !Bodies("/crash_report/create").empty(); }));
    ASSERT_TRUE(WaitUntil([&] { return !Exists(folder_ + "/crash4.zip"); }));
    EXPECT_EQ(ReadAll(Pending()), newer);
}

TEST_F(PendingUploadTest, ErrorReportRecordIsSentOnlyAfterASuccessfulPut) {
    auto param = Param("crash6", KIVO::kUploadTypePcCrash);
    uint32_t seq = 1;
    OnMain([&] { seq = upload_->CreateErrorReportRecord(param, 1300403); });
    EXPECT_EQ(seq, 0u);
    Reply("/crash_report/create", "{\"ret\":{\"code\":13}}");
    OnMain([&] { seq = upload_->CreateErrorReportRecord(param, 0); });
    EXPECT_NE(seq, 0u);
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> lock(settings_mutex_);
        return !app_errors_.empty();
    }));
    std::lock_guard<std::mutex> lock(settings_mutex_);
    EXPECT_EQ(app_errors_[0], std::make_pair(seq, 13));
}

}  // namespace
