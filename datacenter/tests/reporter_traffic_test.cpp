// The reporter's byte counters, their two-second rate, the summary lines and
// the one-second tick on a real task.
#include <atomic>

#include <gtest/gtest.h>

#include "base/task/kivo_task.h"
#include "datacenter/kernel/reporter/traffic_stats.h"
#include "datacenter/kernel/reporter/traffic_summary.h"
#include "datacenter/tests/dc_test_support.h"

namespace kreporter {
namespace {

constexpr int64_t kT = 1700000000000;  // a 100-ms period boundary

TEST(TrafficStatsTest, SlotsAddWithinAPeriodAndReplaceAcrossPeriods) {
    TrafficStats stats;
    stats.AddAt(TRACE_TYPE_MEM_I_API, 100, kT);
    stats.AddAt(TRACE_TYPE_MEM_I_API, 50, kT + 99);
    EXPECT_EQ(stats.SnapshotAt(kT + 100)[TRACE_TYPE_MEM_I_API].rate, 75u);
    // Two seconds later the same slot: its bytes are replaced, not added to.
    stats.AddAt(TRACE_TYPE_MEM_I_API, 10, kT + 2000);
    TrafficFigures figures = stats.SnapshotAt(kT + 2000)[TRACE_TYPE_MEM_I_API];
    EXPECT_EQ(figures.rate, 5u);
    EXPECT_EQ(figures.total, 160u);
    EXPECT_EQ(figures.count, 3u);
    // Slots older than two seconds leave the rate.
    stats.AddAt(TRACE_TYPE_DB_O_DROP, 4000, kT + 2100);
    EXPECT_EQ(stats.SnapshotAt(kT + 4101)[TRACE_TYPE_DB_O_DROP].rate, 0u);
    EXPECT_EQ(stats.SnapshotAt(kT + 4100)[TRACE_TYPE_DB_O_DROP].rate, 2000u);
    EXPECT_EQ(stats.SnapshotAt(kT).count(TRACE_TYPE_MEM_O_DONE), 0u);
}

TEST(TrafficSummaryTest, LinesInOrderWithZerosForAbsentKinds) {
    TrafficSnapshot empty;
    std::vector<std::string> lines = TrafficSummaryLines(empty, 0, 0);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "TRACE_TYPE_MEM_I_API    \t0\t0");
    EXPECT_EQ(lines[1], "TRACE_TYPE_MEM_O_DONE   \t0\t0");
    EXPECT_EQ(lines[2], "TRACE_TYPE_MEM_O_DUMP   \t0\t0");
    EXPECT_EQ(lines[3], "TRACE_TYPE_MEM_I_LOAD   \t0\t0");
    EXPECT_EQ(lines[4], "TRACE_TYPE_DB_I_BACKUP  \t0\t0");
    EXPECT_EQ(lines[5], "TRACE_TYPE_DB_I_EXIT    \t0\t0");
    EXPECT_EQ(lines[6], "TRACE_TYPE_DB_O_DROP    \t0\t0");
    EXPECT_EQ(lines[7], "TRACE_TYPE_DB_O_DONE    \t0\t0");
    EXPECT_EQ(lines[8], " current MEM(KB)        \t0KB");
    EXPECT_EQ(lines[9], " current DB             \t0MB\n");

    TrafficStats stats;
    stats.Add(TRACE_TYPE_MEM_I_API, 1024);
    stats.Add(TRACE_TYPE_MEM_I_API, 1024);
    lines = TrafficSummaryLines(stats.Snapshot(), 5 * 1024 + 1023, (3 << 20) - 1);
    EXPECT_EQ(lines[0], "TRACE_TYPE_MEM_I_API    \t1\t2");
    EXPECT_EQ(lines[8], " current MEM(KB)        \t5KB");
    EXPECT_EQ(lines[9], " current DB             \t2MB\n");
}

TEST(TrafficStatsTest, TickRunsOnTheTaskEverySecondUntilStopped) {
    CKIVOTaskBase* task = KIVOTaskCreate("kreportertick", 10);
    ASSERT_TRUE(task->Start());
    std::atomic<int> ticks{0};
    std::atomic<bool> on_task{true};
    std::atomic<uint64_t> total{0};
    {
        TrafficStats stats;
        stats.Add(TRACE_TYPE_DB_I_BACKUP, 2048);
        stats.Start(task, [&](const TrafficSnapshot& snapshot) {
            if (CKIVOTaskBase::GetCurrentTask() != task)
                on_task = false;
            auto found = snapshot.find(TRACE_TYPE_DB_I_BACKUP);
            total = found == snapshot.end() ? 0 : found->second.total;
            ++ticks;
        });
        EXPECT_TRUE(
            KIVO::testing::WaitUntil([&] { return ticks.load() >= 2; }, std::chrono::seconds(10)));
        stats.Stop();
    }
    const int seen = ticks.load();
    EXPECT_TRUE(on_task.load());
    EXPECT_EQ(total.load(), 2048u);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_LE(ticks.load(), seen + 1);
    task->Release();
}

}  // namespace
}  // namespace kreporter
