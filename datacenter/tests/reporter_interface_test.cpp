#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "datacenter/kernel/reporter/kreporter.h"
#include "datacenter/kernel/reporter/reporter_impl.h"
#include "datacenter/kernel/reporter/reporter_log.h"
#include "datacenter/tests/dc_test_support.h"
#include "datacenter/tests/reporter_interface_support.h"

namespace kreporter {
namespace {

using testing::Answer;
using testing::AnswerRecorder;
using testing::ScratchDir;

class ReporterInterfaceTest : public ::testing::Test {
  protected:
    ReporterInterfaceTest() {
        static std::atomic<int> count{0};
        reporter_ = std::make_shared<ReporterImpl>("interface" + std::to_string(++count));
        reporter_->SetCallback(answers_.Callback());
    }

    ReporterConfig Config() const {
        ReporterConfig config;
        config.name = "halla_native";
        config.app_id = 77;
        config.base_dir = dir_.path();
        return config;
    }

    // Waits until every job posted so far has run.
    void Drain() {
        reporter_->SyncOnTask([] {});
    }

    ScratchDir dir_;
    AnswerRecorder answers_;
    std::shared_ptr<ReporterImpl> reporter_;
};

TEST_F(ReporterInterfaceTest, InitAnswersOnceAndASecondInitKeepsTheFirstConfiguration) {
    ReporterConfig first = Config();
    first.url = "https://127.0.0.1:1/first";
    const uint32_t seq = reporter_->Init(first);
    ReporterConfig second = Config();
    second.url = "https://127.0.0.1:1/second";
    const uint32_t again = reporter_->Init(second);
    EXPECT_NE(seq, 0u);
    EXPECT_GT(again, seq);

    const std::vector<Answer> answers = answers_.WaitFor(2);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], (Answer{kCallbackInit, 0, seq}));
    EXPECT_EQ(answers[1], (Answer{kCallbackInit, kErrorAlreadyInited, again}));
    EXPECT_EQ(reporter_->Config().url, first.url);
    EXPECT_TRUE(reporter_->IsInited());
    EXPECT_FALSE(reporter_->IsReady());
}

TEST_F(ReporterInterfaceTest, CallsBeforeTheFirstInitWaitAndRunFirst) {
    const uint32_t uninit = reporter_->Uninit();
    const int refused = reporter_->SetCommonInfo({});  // no device identity anywhere
    EXPECT_EQ(refused, static_cast<int>(kErrorNoDeviceIdentity));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(answers_.Answers().empty());  // the task has not started

    const uint32_t init = reporter_->Init(Config());
    const std::vector<Answer> answers = answers_.WaitFor(4);
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0], (Answer{kCallbackUninit, kErrorNotInited, uninit}));
    EXPECT_EQ(answers[1], (Answer{kCallbackCommonInfo, kErrorNotInited, 0}));
    EXPECT_EQ(answers[2], (Answer{kCallbackCommonInfo, kErrorNoDeviceIdentity, 0}));
    EXPECT_EQ(answers[3], (Answer{kCallbackInit, 0, init}));
}

TEST_F(ReporterInterfaceTest, UninitShutsDownOnceAndInitWorksAgain) {
    reporter_->Init(Config());
    const uint32_t down = reporter_->Uninit();
    const uint32_t twice = reporter_->Uninit();
    const uint32_t up = reporter_->Init(Config());
    const std::vector<Answer> answers = answers_.WaitFor(4);
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[1], (Answer{kCallbackUninit, 0, down}));
    EXPECT_EQ(answers[2], (Answer{kCallbackUninit, kErrorNotInited, twice}));
    EXPECT_EQ(answers[3], (Answer{kCallbackInit, 0, up}));
}

TEST_F(ReporterInterfaceTest, CommonInfoNeedsADeviceIdentity) {
    const uint32_t init = reporter_->Init(Config());
    ASSERT_TRUE(answers_.WaitForAnswer({kCallbackInit, 0, init}));

    // On an initialised reporter the refusal comes alone.
    EXPECT_EQ(reporter_->SetCommonInfo({{"uid", "5"}, {"deviceid", ""}}),
              static_cast<int>(kErrorNoDeviceIdentity));
    ASSERT_TRUE(answers_.WaitForAnswer({kCallbackCommonInfo, kErrorNoDeviceIdentity, 0}));
    Drain();
    EXPECT_EQ(answers_.Answers().size(), 2u);
    EXPECT_FALSE(reporter_->IsReady());

    EXPECT_EQ(reporter_->SetCommonInfo({{"id_name", "someone"}}), 0);
    Drain();
    EXPECT_TRUE(reporter_->IsReady());
    EXPECT_EQ(reporter_->CommonFields().at("id_name"), "someone");
    EXPECT_EQ(reporter_->Config().extra_fields.count("deviceid"), 0u);
}

TEST_F(ReporterInterfaceTest, TheConfiguredDeviceIdFillsInForTheCommonFields) {
    ReporterConfig config = Config();
    config.device_id = "dev-1";
    reporter_->Init(config);
    Drain();
    EXPECT_EQ(reporter_->SetCommonInfo({{"uid", "5"}, {"room_id", "r"}}), 0);
    Drain();
    EXPECT_TRUE(reporter_->IsReady());
    EXPECT_EQ(reporter_->Config().extra_fields.at("deviceid"), "dev-1");
    EXPECT_EQ(answers_.Answers().size(), 1u);  // only Init's
}

TEST_F(ReporterInterfaceTest, CommonInfoOnAShutDownReporterIsRefusedThroughTheCallback) {
    reporter_->Init(Config());
    reporter_->Uninit();
    EXPECT_EQ(reporter_->SetCommonInfo({{"deviceid", "d"}}), 0);
    ASSERT_TRUE(answers_.WaitForAnswer({kCallbackCommonInfo, kErrorNotInited, 0}));
    Drain();
    EXPECT_FALSE(reporter_->IsReady());
}

TEST_F(ReporterInterfaceTest, PauseSpeedAndTheirResetsChangeTheFlagsInCallOrder) {
    ReporterConfig config = Config();
    config.speed_kbps = 8;
    reporter_->Init(config);
    EXPECT_EQ(reporter_->Pause(), 0);
    EXPECT_EQ(reporter_->SetSpeedLimit(2), 0);
    Drain();
    EXPECT_TRUE(reporter_->IsPaused());
    EXPECT_TRUE(reporter_->IsSpeedLimited());
    EXPECT_EQ(reporter_->Scheduler().Limiter().rate(), 2 * 1024);

    EXPECT_EQ(reporter_->Resume(), 0);
    EXPECT_EQ(reporter_->ResetSpeedLimit(), 0);
    Drain();
    EXPECT_FALSE(reporter_->IsPaused());
    EXPECT_FALSE(reporter_->IsSpeedLimited());
    EXPECT_EQ(reporter_->Scheduler().Limiter().rate(), 8 * 1024);

    reporter_->SetDefaultSpeed(3);  // at once, on this thread
    EXPECT_EQ(reporter_->Config().speed_kbps, 3);
    EXPECT_EQ(reporter_->Scheduler().Limiter().rate(), 3 * 1024);

    reporter_->Pause();
    reporter_->SetSpeedLimit(1);
    reporter_->Uninit();
    reporter_->Init(config);
    Drain();
    EXPECT_FALSE(reporter_->IsPaused());  // Init and Uninit clear both
    EXPECT_FALSE(reporter_->IsSpeedLimited());
}

TEST_F(ReporterInterfaceTest, RecordsReportedBeforeInitAreQueuedInCallOrder) {
    const uint32_t a = reporter_->Report(std::string("{\"n\":1}"), 3);
    const std::string kept = "{\"n\":2}";
    const uint32_t b = reporter_->Report(kept, 3);
    const uint32_t c = reporter_->Report(std::make_shared<std::string>("{\"n\":3}"), 3);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    reporter_->Init(Config());
    Drain();
    std::vector<ReportItem> records;
    reporter_->SyncOnTask([&] { reporter_->Buffer().TakeForPackage(100000, &records); });
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(*records[0].value, "{\"n\":1}");
    EXPECT_EQ(records[1].sequence, b);
    EXPECT_EQ(*records[2].value, "{\"n\":3}");
    reporter_->SyncOnTask([&] { reporter_->Buffer().Requeue(&records, 21); });
}

TEST_F(ReporterInterfaceTest, ANullRecordIsQueuedAsEmptyText) {
    reporter_->Init(Config());
    EXPECT_NE(reporter_->Report(std::shared_ptr<std::string>(), 4), 0u);
    Drain();
    size_t count = 0;
    reporter_->SyncOnTask([&] { count = reporter_->Buffer().QueuedCount(); });
    EXPECT_EQ(count, 1u);
}

TEST_F(ReporterInterfaceTest, TheCallbackMayBeReplacedWhileAnswersArrive) {
    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    std::thread replacer([&] {
        while (!stop.load()) {
            auto counter = std::make_shared<int>(0);
            reporter_->SetCallback([&calls, counter](kreporterContext) {
                ++*counter;
                ++calls;
            });
        }
    });
    for (int i = 0; i < 200; ++i) {
        reporter_->Init(Config());
        reporter_->Uninit();
    }
    Drain();
    stop.store(true);
    replacer.join();
    EXPECT_GT(calls.load(), 0);
}

TEST_F(ReporterInterfaceTest, WithoutACallbackAnswersGoToTheReportersLog) {
    auto silent = std::make_shared<ReporterImpl>("interface_silent");
    ReporterConfig config = Config();
    silent->Init(config);
    silent->Uninit();
    silent->SyncOnTask([] {});
    const std::string path = silent->Log().FilePath();
    EXPECT_EQ(path.rfind(dir_.path() + "/kreporter/logs/kreporter", 0), 0u) << path;
    std::string last;
    EXPECT_TRUE(KIVO::testing::WaitUntil([&] {
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        last = text;
        return text.find("user have not setCallback!") != std::string::npos &&
               text.find("cbid=0,ec=0,seq=") != std::string::npos &&
               text.find("init") != std::string::npos;
    })) << last;
}

TEST_F(ReporterInterfaceTest, TheStoreFolderIsNamedByApplicationAndReporter) {
    EXPECT_EQ(ReporterImpl::StorePath("/data", 0, "halla_native"),
              "/data/kreporter/de22a36f407caacb059999bd28a31422");
    EXPECT_EQ(ReporterImpl::StorePath("/d", 1234, "abc"),
              "/d/kreporter/7bf575db616f44d77c602ce11219a4be");
}

TEST_F(ReporterInterfaceTest, ABackedUpRecordSurvivesARestartOfTheReporter) {
    ReporterConfig config = Config();
    {
        auto first = std::make_shared<ReporterImpl>("interface_restart");
        first->Init(config);
        first->Report(std::string("{\"keep\":true}"), 0);
        first->SyncOnTask([] {});
    }
    auto second = std::make_shared<ReporterImpl>("interface_restart");
    second->Init(config);
    second->SyncOnTask([] {});
    std::vector<ReportItem> records;
    second->SyncOnTask([&] { second->Buffer().TakeForPackage(100000, &records); });
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(*records[0].value, "{\"keep\":true}");
    EXPECT_EQ(records[0].sequence, 0u);
}

}  // namespace
}  // namespace kreporter
