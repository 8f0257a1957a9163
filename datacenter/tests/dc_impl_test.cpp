#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "base/task/kivo_task.h"
#include "datacenter/kernel/core/kivo_ends_with.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_sync_job.h"
#include "datacenter/kernel/reporter/kreporter.h"
#include "datacenter/tests/dc_test_support.h"
#include "datacenter/tests/fake_reporter.h"

namespace KIVO {
namespace {

// Runs first in this program: nothing may have started a task yet.
TEST(DCImpl, BuiltAtLoadWithNoTaskRunningThenStartedOnce) {
    ASSERT_NE(g_pImpl.load(), nullptr);
    KivoHallaDCImpl& impl = KivoHallaDCImpl::Instance();
    EXPECT_EQ(&impl, g_pImpl.load());
    EXPECT_FALSE(impl.GetMainTask()->IsStarted());
    EXPECT_FALSE(impl.GetLogTask()->IsStarted());
    EXPECT_FALSE(impl.GetDnsTask()->IsStarted());
    EXPECT_FALSE(impl.IsInited());
    EXPECT_STREQ(impl.GetMainTask()->GetName(), "halladc_mt");
    EXPECT_STREQ(impl.GetLogTask()->GetName(), "halladc_log");
    EXPECT_STREQ(impl.GetDnsTask()->GetName(), "halladc_dns");

    impl.StartThreadIfNeeded();
    EXPECT_TRUE(impl.GetMainTask()->IsStarted());
    EXPECT_TRUE(impl.GetLogTask()->IsStarted());
    EXPECT_TRUE(impl.GetDnsTask()->IsStarted());
    impl.StartThreadIfNeeded();
    EXPECT_TRUE(impl.GetMainTask()->IsStarted());
}

TEST(DCImpl, PostedJobsRunOnTheMainTask) {
    std::atomic<bool> ran{false};
    std::string thread;
    ASSERT_TRUE(KivoHallaDCImpl::Instance().PostToMainTask([&] {
        thread = testing::CurrentThreadName();
        ran = true;
    }));
    ASSERT_TRUE(testing::WaitUntil([&] { return ran.load(); }));
    EXPECT_EQ(thread, "halladc_mt");
}

TEST(DCImpl, SyncJobRunsOnRunningTasksAndRefusesStoppedOnes) {
    KivoHallaDCImpl& impl = KivoHallaDCImpl::Instance();
    impl.StartThreadIfNeeded();
    std::string thread;
    EXPECT_TRUE(SyncJobOnRunningTask(
        impl.GetRunner(), [&] { thread = testing::CurrentThreadName(); }, impl.GetMainTask()));
    EXPECT_EQ(thread, "halladc_mt");

    // On the task's own thread the job runs inline.
    std::atomic<bool> inner{false};
    std::atomic<bool> outer{false};
    impl.PostToMainTask([&] {
        inner = SyncJobOnRunningTask(
            impl.GetRunner(), [] {}, impl.GetMainTask());
        outer = true;
    });
    ASSERT_TRUE(testing::WaitUntil([&] { return outer.load(); }));
    EXPECT_TRUE(inner.load());

    CKIVOTaskBase* idle = new CKIVOTaskBase("never_runs", 10, 1);
    bool ran = false;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(SyncJobOnRunningTask(
        impl.GetRunner(), [&] { ran = true; }, idle));
    EXPECT_FALSE(ran);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(SyncJobOnRunningTask(
        impl.GetRunner(), [&] { ran = true; }, nullptr));
    idle->Release();
}

TEST(DCImpl, SixtyFourBitValuesAndFlags) {
    KivoHallaDCImpl& impl = KivoHallaDCImpl::Instance();
    impl.SetShareFileSeq(1);
    impl.SetHierarchySeq(2);
    impl.SetMembersSeq(3);
    impl.SetCompanyID(0xFFFFFFFFFFull);
    EXPECT_EQ(impl.GetShareFileSeq(), 1u);
    EXPECT_EQ(impl.GetHierarchySeq(), 2u);
    EXPECT_EQ(impl.GetMembersSeq(), 3u);
    EXPECT_EQ(impl.GetCompanyID(), 0xFFFFFFFFFFull);
    EXPECT_TRUE(impl.IsFirstAppInstance());
    impl.SetFirstAppInstance(false);
    EXPECT_FALSE(impl.IsFirstAppInstance());
    EXPECT_STREQ(KivoHallaDCImpl::GetSDKVersion(),
                 "210628_171116-heads_master-0-gba5a49aeb5-bn185");
}

TEST(DCImpl, ReporterIsTakenByNameAndItsErrorsOnlyLogged) {
    KivoHallaDCImpl& impl = KivoHallaDCImpl::Instance();
    EXPECT_EQ(impl.GetReporter(), nullptr);
    auto reporter = testing::RecordingReporter::Install();
    EXPECT_EQ(impl.GetReporter(), reporter);
    EXPECT_EQ(kreporter::GetReporter("halla_native"), reporter);
    EXPECT_NE(kreporter::GetReporter("other"), nullptr);
    EXPECT_NE(kreporter::GetReporter("other"), reporter);
    reporter->Uninit();  // reports status 0 through the installed function
    impl.SetReporter(nullptr);
}

TEST(EndsWith, SuffixRules) {
    struct {
        const char* text;
        const char* suffix;
        bool expected;
    } cases[] = {
        {"/tmp/logs/", "/", true}, {"/tmp/logs", "/", false}, {"C:\\x\\", "\\", true},
        {"abc", "", false},        {"", "/", false},          {"ab", "abc", false},
        {"abc", "abc", true},      {"abc", nullptr, false},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(EndsWith(kivo::strutf8(entry.text), entry.suffix), entry.expected)
            << entry.text << " / " << (entry.suffix ? entry.suffix : "(null)");
    }
}

}  // namespace
}  // namespace KIVO
