// The reporter's life cycle end to end against the loopback report endpoint
// fake: records kept before the reporter may upload go out once, and
// acknowledged records leave the store.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "datacenter/kernel/reporter/reporter_impl.h"
#include "datacenter/kernel/reporter/reporter_settings.h"
#include "datacenter/tests/dc_test_support.h"
#include "datacenter/tests/reporter_interface_support.h"
#include "testing/fake_service.h"

namespace kreporter {
namespace {

using KIVO::testing::WaitUntil;
using testing::AnswerRecorder;
using testing::ScratchDir;

const std::string kAppSignature = "fedcba9876543210fedcba9876543210";

// A record of exactly 100 bytes carrying its number.
std::string Record(int n) {
    std::string record =
        R"({"report_type":"Notify","api":"/room/n","n":)" + std::to_string(n) + R"(,"param":")";
    record += std::string(100 - record.size() - 2, 'p') + "\"}";
    return record;
}

class ReporterLifeTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(fake_.running()) << fake_.error(); }

    ReporterConfig Config() const {
        ReporterConfig config;
        config.name = "halla_native";
        config.app_id = 9;
        config.app_signature = kAppSignature;
        config.base_dir = dir_.path();
        config.speed_kbps = 0;
        config.extra_fields = {{"halla_version", "1.2"}};
        config.url = "http://127.0.0.1:" + std::to_string(fake_.port()) + "/report";
        return config;
    }
    static std::map<std::string, std::string> Common() {
        return {{"uid", "42"}, {"room_id", "r9"}, {"room_type", "1"}, {"deviceid", "dev"}};
    }
    // Acknowledged records, in arrival order.
    std::vector<std::map<std::string, std::string>> Acknowledged() {
        rapidjson::Document doc;
        doc.Parse(fake_.Call(R"({"cmd":"records"})").c_str());
        std::vector<std::map<std::string, std::string>> records;
        if (!doc.IsObject() || !doc.HasMember("records") || !doc["records"].IsArray())
            return records;
        for (const auto& record : doc["records"].GetArray()) {
            std::map<std::string, std::string> fields;
            for (const auto& member : record.GetObject()) {
                if (member.value.IsString())
                    fields[member.name.GetString()] = member.value.GetString();
                else if (member.value.IsInt())
                    fields[member.name.GetString()] = std::to_string(member.value.GetInt());
            }
            records.push_back(fields);
        }
        return records;
    }
    std::vector<int> AcknowledgedNumbers() {
        std::vector<int> numbers;
        for (auto& record : Acknowledged())
            if (record.count("n"))
                numbers.push_back(std::stoi(record["n"]));
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    static std::vector<int> Range(int count) {
        std::vector<int> numbers;
        for (int n = 0; n < count; ++n)
            numbers.push_back(n);
        return numbers;
    }

    ScratchDir dir_;
    kivo::testing::FakeService fake_{
        "report_fake",
        {"--key", DefaultReporterBuiltins().package_key, "--app-signature", kAppSignature}};
};

TEST_F(ReporterLifeTest, RecordsReportedBeforeInitGoOutOnceInitAndCommonInfoHaveRun) {
    auto reporter = std::make_shared<ReporterImpl>("life_early");
    for (int n = 0; n < 15; ++n)
        reporter->Report(Record(n), 0);  // no store yet: memory only
    reporter->Init(Config());
    for (int n = 15; n < 30; ++n)
        reporter->Report(Record(n), 0);  // stored on arrival
    EXPECT_EQ(reporter->SetCommonInfo(Common()), 0);

    ASSERT_TRUE(
        WaitUntil([&] { return AcknowledgedNumbers().size() >= 30; }, std::chrono::seconds(20)));
    EXPECT_EQ(AcknowledgedNumbers(), Range(30));
    std::map<std::string, std::string> first = Acknowledged().front();
    EXPECT_EQ(first["uid"], "42");
    EXPECT_EQ(first["room_id"], "r9");
    EXPECT_EQ(first["deviceid"], "dev");
    EXPECT_EQ(first["halla_version"], "1.2");
    EXPECT_EQ(first["#reporter_version"], "0.0.0.1");

    // The acknowledgements emptied the store: a restart has nothing to load.
    EXPECT_TRUE(WaitUntil([&] {
        bool settled = false;
        reporter->SyncOnTask([&] {
            settled = reporter->Buffer().InFlightBytes() == 0 &&
                      reporter->Scheduler().PackageCount() == 0;
        });
        return settled;
    }));
    reporter->Uninit();
    reporter->SyncOnTask([] {});
    reporter.reset();
    auto restarted = std::make_shared<ReporterImpl>("life_early");
    restarted->Init(Config());
    size_t queued = 1;
    restarted->SyncOnTask([&] { queued = restarted->Buffer().QueuedCount(); });
    EXPECT_EQ(queued, 0u);
}

TEST_F(ReporterLifeTest, StoredRecordsOfAnEarlierRunAreUploadedExactlyOnce) {
    {
        AnswerRecorder answers;
        auto first = std::make_shared<ReporterImpl>("life_restart");
        first->SetCallback(answers.Callback());
        first->Init(Config());  // never ready: nothing leaves
        for (int n = 0; n < 30; ++n)
            first->Report(Record(n), 0);
        first->Uninit();
        ASSERT_EQ(answers.WaitFor(2).size(), 2u);
    }
    EXPECT_TRUE(Acknowledged().empty());

    auto second = std::make_shared<ReporterImpl>("life_restart");
    second->Init(Config());
    EXPECT_EQ(second->SetCommonInfo(Common()), 0);
    ASSERT_TRUE(
        WaitUntil([&] { return AcknowledgedNumbers().size() >= 30; }, std::chrono::seconds(20)));
    // A few more scheduler passes must not send anything again.
    second->Resume();
    second->Resume();
    second->SyncOnTask([] {});
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(AcknowledgedNumbers(), Range(30));
}

}  // namespace
}  // namespace kreporter
