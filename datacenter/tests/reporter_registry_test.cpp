#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/task/kivo_task.h"
#include "datacenter/kernel/reporter/kreporter.h"
#include "datacenter/kernel/reporter/reporter_impl.h"
#include "datacenter/tests/reporter_interface_support.h"

namespace kreporter {
namespace {

using testing::AnswerRecorder;
using testing::ScratchDir;

TEST(ReporterRegistry, OneObjectPerNameWithATaskOfItsOwn) {
    std::shared_ptr<Reporter> first = GetReporter("registry_a");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetReporter("registry_a"), first);
    std::shared_ptr<Reporter> other = GetReporter("registry_b");
    EXPECT_NE(other, first);

    auto* a = dynamic_cast<ReporterImpl*>(first.get());
    auto* b = dynamic_cast<ReporterImpl*>(other.get());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->Name(), "registry_a");
    EXPECT_STREQ(a->Task()->GetName(), "kreporterregistry_a");
    EXPECT_STREQ(b->Task()->GetName(), "kreporterregistry_b");
    EXPECT_FALSE(a->Task()->IsStarted());  // until the first Init
}

TEST(ReporterRegistry, ThreadsAskingForANewNameAtOnceGetTheSameObject) {
    std::vector<std::shared_ptr<Reporter>> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = GetReporter("registry_race"); });
    for (std::thread& thread : threads)
        thread.join();
    for (const auto& reporter : seen)
        EXPECT_EQ(reporter, seen[0]);
}

TEST(ReporterRegistry, SetReporterReplacesTheRegisteredObject) {
    auto own = std::make_shared<ReporterImpl>("registry_own");
    SetReporter("registry_set", own);
    EXPECT_EQ(GetReporter("registry_set"), own);
}

TEST(ReporterRegistry, SequenceNumbersAreSharedByAllReportersAndNeverZero) {
    std::shared_ptr<Reporter> a = GetReporter("registry_seq_a");
    std::shared_ptr<Reporter> b = GetReporter("registry_seq_b");
    std::set<uint32_t> numbers;
    uint32_t last = 0;
    for (int i = 0; i < 50; ++i) {
        const uint32_t x = a->Report(std::string("{}"), 9);
        const uint32_t y = b->Report(std::string("{}"), 9);
        EXPECT_NE(x, 0u);
        EXPECT_GT(x, last);
        EXPECT_GT(y, x);
        last = y;
        numbers.insert(x);
        numbers.insert(y);
    }
    EXPECT_EQ(numbers.size(), 100u);
    EXPECT_GT(NextSequence(), last);
}

TEST(ReporterRegistry, ReportersOfDifferentNamesKeepSeparateStores) {
    ScratchDir dir;
    AnswerRecorder answers;
    ReporterConfig config;
    config.app_id = 5;
    config.base_dir = dir.path();
    std::vector<std::shared_ptr<Reporter>> reporters = {GetReporter("registry_store_a"),
                                                        GetReporter("registry_store_b")};
    for (size_t i = 0; i < reporters.size(); ++i) {
        reporters[i]->SetCallback(answers.Callback());
        reporters[i]->Init(config);
        reporters[i]->Report("{\"from\":" + std::to_string(i) + "}", 0);
        reporters[i]->Uninit();
    }
    ASSERT_EQ(answers.WaitFor(4).size(), 4u);  // each Uninit comes after its Report job

    EXPECT_NE(ReporterImpl::StorePath(dir.path(), 5, "registry_store_a"),
              ReporterImpl::StorePath(dir.path(), 5, "registry_store_b"));
    for (size_t i = 0; i < reporters.size(); ++i) {
        auto* impl = dynamic_cast<ReporterImpl*>(reporters[i].get());
        impl->SyncOnTask([] {});
        const std::string path = ReporterImpl::StorePath(dir.path(), 5, impl->Name());
        EXPECT_TRUE(std::filesystem::exists(path + "/CURRENT")) << path;
        std::vector<ReportItem> records;
        impl->SyncOnTask([&] { impl->Buffer().TakeForPackage(1000, &records); });
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(*records[0].value, "{\"from\":" + std::to_string(i) + "}");
        ASSERT_TRUE(records[0].HasKey());
    }
}

}  // namespace
}  // namespace kreporter
