// The package scheduler inside a real reporter, uploading to the loopback
// report endpoint fake: thresholds, retries with requeues, the loss of
// readiness after code 101, and uploads under a speed limit.
#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "connection/http/kivo_connection_http.h"
#include "datacenter/kernel/reporter/reporter_impl.h"
#include "datacenter/kernel/reporter/reporter_log.h"
#include "datacenter/kernel/reporter/reporter_settings.h"
#include "datacenter/tests/dc_test_support.h"
#include "datacenter/tests/reporter_interface_support.h"
#include "testing/fake_service.h"

namespace kreporter {
namespace {

using KIVO::testing::WaitUntil;
using testing::Answer;

const std::string kAppSignature = "0123456789abcdef0123456789abcdefEXTRA";

// A record of exactly 100 bytes carrying its number.
std::string Record(int n) {
    std::string record =
        R"({"report_type":"Execute","api":"/room/x","n":)" + std::to_string(n) + R"(,"param":")";
    record += std::string(100 - record.size() - 2, 'p') + "\"}";
    return record;
}

class SchedulerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fake_.running()) << fake_.error();
        static int instance = 0;
        reporter_ = std::make_shared<ReporterImpl>("sched" + std::to_string(++instance));
        reporter_->SetCallback(answers_.Callback());
    }
    void TearDown() override { reporter_.reset(); }

    ReporterConfig Config(int speed_kbps = 0) const {
        ReporterConfig config;
        config.name = "halla_native";
        config.app_id = 7;
        config.app_signature = kAppSignature;
        config.device_id = "dev";
        config.base_dir = dir_.path();
        config.speed_kbps = speed_kbps;
        config.extra_fields = {{"halla_version", "3.1"}};
        config.url = "http://127.0.0.1:" + std::to_string(fake_.port()) + "/report";
        return config;
    }
    void Start(int speed_kbps = 0) {
        reporter_->Init(Config(speed_kbps));
        EXPECT_EQ(reporter_->SetCommonInfo(Common()), 0);
    }
    static std::map<std::string, std::string> Common() {
        return {{"uid", "42"}, {"room_id", "r1"}, {"room_type", "1"}, {"deviceid", "dev"}};
    }
    void ReportRange(int first, int count) {
        for (int n = first; n < first + count; ++n)
            reporter_->Report(Record(n), 0);
    }

    void Fake(const std::string& command) {
        rapidjson::Document reply;
        reply.Parse(fake_.Call(command).c_str());
        ASSERT_TRUE(reply.IsObject() && reply["ok"].GetBool()) << command;
    }
    rapidjson::Document Packages() {
        rapidjson::Document doc;
        doc.Parse(fake_.Call(R"({"cmd":"packages"})").c_str());
        return doc;
    }
    size_t PackageCount() { return Packages()["packages"].Size(); }
    // The numbers of the records of acknowledged packages, in arrival order.
    std::vector<int> Acknowledged() {
        rapidjson::Document doc;
        doc.Parse(fake_.Call(R"({"cmd":"records"})").c_str());
        std::vector<int> numbers;
        for (const auto& record : doc["records"].GetArray())
            numbers.push_back(record.HasMember("n") ? record["n"].GetInt() : -1);
        return numbers;
    }
    // Waits until records 0..count-1 were acknowledged, each exactly once.
    void ExpectAllAcknowledgedOnce(int count) {
        EXPECT_TRUE(WaitUntil([&] { return Acknowledged().size() >= static_cast<size_t>(count); },
                              std::chrono::seconds(30)));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::vector<int> numbers = Acknowledged();
        std::sort(numbers.begin(), numbers.end());
        std::vector<int> expected(static_cast<size_t>(count));
        for (int n = 0; n < count; ++n)
            expected[static_cast<size_t>(n)] = n;
        EXPECT_EQ(numbers, expected);
    }
    std::string LogText() {
        ReporterLog probe;  // shares the folder's logger
        probe.Open(dir_.path());
        probe.Flush();
        std::ifstream file(probe.FilePath());
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    bool LogHas(const std::string& part) {
        return WaitUntil([&] { return LogText().find(part) != std::string::npos; });
    }

    testing::ScratchDir dir_;
    kivo::testing::FakeService fake_{
        "report_fake",
        {"--key", DefaultReporterBuiltins().package_key, "--app-signature", kAppSignature}};
    testing::AnswerRecorder answers_;
    std::shared_ptr<ReporterImpl> reporter_;
};

TEST_F(SchedulerTest, UploadsStartAtPackageBytesAndCarryTheFields) {
    Start();
    ReportRange(0, 20);
    reporter_->Report("not json", 0);
    // 2000 bytes stay queued: the scheduler loads from the store instead of sending.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(PackageCount(), 0u);
    ReportRange(20, 15);
    // The first 3000 bytes go; the 500 after them wait until 3000 are queued again.
    EXPECT_TRUE(WaitUntil([&] { return Acknowledged().size() == 30; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(Acknowledged().size(), 30u);
    ReportRange(35, 25);
    ExpectAllAcknowledgedOnce(60);

    // Packages travel side by side: find the one that carried record 0.
    rapidjson::Document packages = Packages();
    const rapidjson::Value* found = nullptr;
    for (const auto& package : packages["packages"].GetArray()) {
        const auto& records = package["records"];
        if (records.Size() > 0 && records[0].HasMember("n") && records[0]["n"].GetInt() == 0)
            found = &package;
    }
    ASSERT_NE(found, nullptr);
    const rapidjson::Value& first = *found;
    EXPECT_TRUE(first["ok"].GetBool()) << first["reason"].GetString();
    EXPECT_STREQ(first["appid"].GetString(), "7");
    EXPECT_STREQ(first["product"].GetString(), "halla_native");
    // The record's members, then the common, extra and version fields.
    std::vector<std::string> names;
    for (const auto& pair : first["record_pairs"][0].GetArray())
        names.push_back(pair[0].GetString());
    EXPECT_EQ(names,
              (std::vector<std::string>{"report_type", "api", "n", "param", "deviceid", "room_id",
                                        "room_type", "uid", "halla_version", "#reporter_version"}));
    EXPECT_STREQ(first["records"][0]["#reporter_version"].GetString(), "0.0.0.1");
    EXPECT_STREQ(first["records"][0]["halla_version"].GetString(), "3.1");
    // A package holds records until their bytes reach 3000.
    EXPECT_EQ(first["records"].Size(), 30u);
    EXPECT_TRUE(LogHas("parse not json error, drop it, continue next content"));
    EXPECT_TRUE(LogHas(" request ("));
    EXPECT_TRUE(LogHas(" erase ("));
    // The one-second tick's summary.
    EXPECT_TRUE(LogHas("TRACE_TYPE_MEM_O_DONE   \t"));
    EXPECT_TRUE(LogHas(" current DB             \t"));
}

TEST_F(SchedulerTest, FailuresAreRetriedRequeuedAndNothingIsLost) {
    // Four rounds of failures for the first ten attempts, then acknowledgements.
    std::string script = R"({"cmd":"script","replies":[)";
    const char* kinds[] = {R"({"status":500})", R"({"raw":"not json"})",
                           R"({"json":{"message":"busy"}})", R"({"json":{"code":"7"}})"};
    for (const char* kind : kinds) {
        for (int i = 0; i < 10; ++i)
            script += std::string(kind) + ",";
    }
    script.back() = ']';
    Fake(script + "}");
    Start();
    ReportRange(0, 60);
    ExpectAllAcknowledgedOnce(60);

    rapidjson::Document packages = Packages();
    const auto& list = packages["packages"];
    ASSERT_GE(list.Size(), 41u);
    // No retry comes sooner than 1.5 s after its failure.
    const int64_t first_ms = list[0]["time_ms"].GetInt64();
    size_t early = 0;
    for (const auto& package : list.GetArray())
        early += package["time_ms"].GetInt64() < first_ms + 1400 ? 1 : 0;
    EXPECT_LE(early, PackageScheduler::kMaxPackages);
    for (const auto& package : list.GetArray())
        EXPECT_TRUE(package["ok"].GetBool()) << package["reason"].GetString();
    EXPECT_TRUE(LogHas("retry times:0, error: connect ec = 1300500"));
    EXPECT_TRUE(LogHas("retry times:1, error: jsonRSP InValid: not json"));
    EXPECT_TRUE(LogHas("retry times:2, error: backend ec = -1(busy)"));
    EXPECT_TRUE(LogHas("retry times:3, error: backend ec = 7(error)"));
}

TEST_F(SchedulerTest, FiveRefusalsStopUploadsUntilCommonInfoAgain) {
    Fake(R"({"cmd":"default","reply":{"json":{"code":101,"message":"who"}}})");
    Start();
    ReportRange(0, 30);
    ASSERT_TRUE(answers_.WaitForAnswer(Answer{2, 4000, 0}));
    // Outstanding replies may still come; then retries stay parked.
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    const size_t parked = PackageCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(PackageCount(), parked);
    EXPECT_TRUE(Acknowledged().empty());

    Fake(R"({"cmd":"default","reply":{"json":{"code":0}}})");
    EXPECT_EQ(reporter_->SetCommonInfo(Common()), 0);
    ExpectAllAcknowledgedOnce(30);
}

TEST_F(SchedulerTest, SpeedLimitedPackagesWaitForTokensAndStillGo) {
    // A 1 KB bucket lets one package go per full bucket; the bucket starts
    // empty, so packages wait for tokens, the second with nothing left queued.
    Start(1);
    ReportRange(0, 60);
    ExpectAllAcknowledgedOnce(60);
}

// Milliseconds of the day of a log line "[YYYY-MM-DD HH:MM:SS.mmm] ...".
int64_t LineMs(const std::string& line) {
    int h = 0, m = 0, sec = 0, ms = 0;
    if (sscanf(line.c_str(), "[%*d-%*d-%*d %d:%d:%d.%d]", &h, &m, &sec, &ms) != 4)
        return -1;
    return ((h * 60 + m) * 60 + sec) * 1000LL + ms;
}

TEST_F(SchedulerTest, RequestTooManyIsRetriedAfterThreeSeconds) {
    Start();
    ASSERT_TRUE(WaitUntil([&] { return reporter_->IsInited(); }));
    reporter_->SyncOnTask([] {});
    // The sender lifted the connection layer's frequency limit at Init; two
    // requests per URL and minute from now on.
    auto http = KIVO::CONNECTION::KivoConnectionHttp::GetInstance();
    http->SetRequestFreqLimit(1);
    ReportRange(0, 30);
    ASSERT_TRUE(LogHas("retry times:1, error: connect ec = 1101001"));
    http->SetRequestFreqLimit(0);

    std::map<std::string, int64_t> first_refusal;
    int64_t shortest = INT64_MAX;
    std::istringstream lines(LogText());
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find(" faild , retry times:");
        if (at == std::string::npos || line.find("connect ec = 1101001") == std::string::npos)
            continue;
        const size_t start = line.rfind("] ", at) + 2;
        const std::string number = line.substr(start, line.find('-', start) - start);
        const bool first = line.find("retry times:0,") != std::string::npos;
        if (first)
            first_refusal[number] = LineMs(line);
        else if (first_refusal.count(number) != 0 &&
                 line.find("retry times:1,") != std::string::npos)
            shortest = std::min(shortest, LineMs(line) - first_refusal[number]);
    }
    EXPECT_NE(shortest, INT64_MAX);
    EXPECT_GE(shortest, 2900);
    ExpectAllAcknowledgedOnce(30);
}

}  // namespace
}  // namespace kreporter
