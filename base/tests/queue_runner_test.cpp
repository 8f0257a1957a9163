/*
 * Runs CKivoQueueRunner against a live CKIVOTaskBase and checks, from the test thread, what the
 * posted jobs did on the task's thread. The fixture gives each test a freshly started task. Jobs
 * report back through atomics, a mutex-guarded vector or a done event, and the tests poll with
 * WaitUntil or block on that event before they look at the results. Job ids matter as well:
 * non-zero means queued, while 0 means refused or already run inline.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/task/kivo_queue_runner.h"
#include "base/task/kivo_task.h"
#include "base/tests/log_capture.h"
#include "base/tests/task_test_util.h"
#include "base/thread/kivo_event_object.h"
#include "base/thread/kivo_thread.h"
#include "base/thread/kivo_time.h"

namespace {

using KIVO::UTILS::CKivoQueueRunner;
using kivo_test::LogCapture;
using kivo_test::WaitUntil;

class QueueRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The capture is one shared instance, so a message logged by an earlier test could
        // otherwise satisfy a Contains check here.
        LogCapture::Instance().Clear();
        task_ = new CKIVOTaskBase("runner", 1, 1);
        ASSERT_TRUE(task_->Start());
    }
    void TearDown() override {
        // gtest calls TearDown even when the ASSERT in SetUp failed, so task_ may not have been
        // started at this point.
        task_->Stop();
        task_->Release();
    }

    CKIVOTaskBase* task_ = nullptr;
    CKivoQueueRunner runner_;
};

TEST_F(QueueRunnerTest, PostedJobsRunInOrderOnTheTask) {
    std::mutex mutex;
    std::vector<int> order;
    std::atomic<uint32_t> thread{0};
    for (int i = 0; i < 50; ++i) {
        const uint32_t id = CKivoQueueRunner::post_job(
            &runner_,
            [&, i] {
                // The lock is held until the job ends, so a reader that sees 50 entries also sees
                // the last store to thread.
                std::lock_guard<std::mutex> lock(mutex);
                order.push_back(i);
                thread = static_cast<uint32_t>(kivothread_selfid());
            },
            task_);
        EXPECT_NE(id, 0u);
    }
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return order.size() == 50;
    }));
    // All 50 jobs have finished by now, so order is read without the lock.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_EQ(thread.load(), task_->GetThreadId());
}

TEST_F(QueueRunnerTest, DelayedJobRunsOnceAfterItsDelay) {
    std::atomic<int> runs{0};
    std::atomic<uint64_t> ran_at{0};
    const uint64_t posted = kivo_gettickcount64();
    runner_.post_job(
        [&] {
            ++runs;
            ran_at = kivo_gettickcount64();
        },
        task_, 50);
    ASSERT_TRUE(WaitUntil([&] { return runs.load() == 1; }));
    EXPECT_GE(ran_at.load() - posted, 50u);
    // 120 ms is more than two further delays of 50 ms, so a job that repeated would push runs past
    // 1.
    kivo_msleep(120);
    EXPECT_EQ(runs.load(), 1);
}

TEST_F(QueueRunnerTest, DoneEventIsSignalledAfterTheJob) {
    auto done = std::make_shared<CKIVOEvent>();
    std::atomic<bool> ran{false};
    runner_.post_job(
        [&] {
            // The sleep makes an event signalled too early visible: ran would still be false when
            // Wait returns.
            kivo_msleep(10);
            ran = true;
        },
        task_, 0, done);
    ASSERT_EQ(done->Wait(5000), 0);
    EXPECT_TRUE(ran.load());
}

TEST_F(QueueRunnerTest, RunJobRunsInlineOnItsTaskOrWithoutOne) {
    bool inline_ran = false;
    EXPECT_EQ(runner_.run_job([&] { inline_ran = true; }, nullptr), 0u);
    EXPECT_TRUE(inline_ran);

    // From the task's own thread the job runs before run_job returns.
    std::atomic<bool> checked{false};
    runner_.post_job(
        [&] {
            bool ran = false;
            EXPECT_EQ(runner_.run_job([&] { ran = true; }, task_), 0u);
            EXPECT_TRUE(ran);
            checked = true;
        },
        task_);
    ASSERT_TRUE(WaitUntil([&] { return checked.load(); }));

    // From elsewhere it is queued.
    std::atomic<uint32_t> ran_on{0};
    // ran_on uses 0 for "not run yet", which relies on thread ids being non-zero.
    EXPECT_NE(runner_.run_job([&] { ran_on = static_cast<uint32_t>(kivothread_selfid()); }, task_),
              0u);
    ASSERT_TRUE(WaitUntil([&] { return ran_on.load() != 0; }));
    EXPECT_EQ(ran_on.load(), task_->GetThreadId());
}

TEST_F(QueueRunnerTest, SyncJobReturnsAfterTheJobRan) {
    int value = 0;  // written on the task, read here after sync_job
    runner_.sync_job(
        [&] {
            kivo_msleep(20);
            value = 7;
        },
        task_);
    EXPECT_EQ(value, 7);

    // On the task itself it runs inline instead of waiting for itself.
    std::atomic<bool> nested{false};
    runner_.sync_job([&] { runner_.sync_job([&] { nested = true; }, task_); }, task_);
    EXPECT_TRUE(nested.load());
}

TEST_F(QueueRunnerTest, JobsOfADestroyedRunnerAreSkipped) {
    auto runner = std::make_unique<CKivoQueueRunner>();
    std::atomic<bool> ran{false};
    auto done = std::make_shared<CKIVOEvent>();
    // The 40 ms delay leaves time to destroy the runner before the job is due.
    runner->post_job([&] { ran = true; }, task_, 40, done);
    runner.reset();
    // Dropping the job releases a waiter rather than leaving it hanging.
    ASSERT_EQ(done->Wait(5000), 0);
    EXPECT_FALSE(ran.load());
}

TEST_F(QueueRunnerTest, EmptyJobIsSkippedWithALog) {
    std::atomic<bool> after{false};
    // An empty job is still queued and gets an id; it is skipped when its turn comes. The job
    // posted after it shows that the task carried on.
    EXPECT_NE(runner_.post_job(std::function<void()>(), task_), 0u);
    runner_.post_job([&] { after = true; }, task_);
    ASSERT_TRUE(WaitUntil([&] { return after.load(); }));
    EXPECT_TRUE(LogCapture::Instance().Contains("empty job, skip it!"));
    runner_.run_job(std::function<void()>(), nullptr);  // inline: same
}

TEST_F(QueueRunnerTest, RefusedPostsReturnZero) {
    std::atomic<bool> ran{false};
    EXPECT_EQ(runner_.post_job([&] { ran = true; }, nullptr), 0u);
    EXPECT_EQ(CKivoQueueRunner::post_job(
                  nullptr, [&] { ran = true; }, task_),
              0u);
    // A job that could not be queued is not waited for.
    CKivoQueueRunner::sync_job(
        nullptr, [&] { ran = true; }, task_);
    // Gives a job that was queued by mistake time to run and set the flag.
    kivo_msleep(10);
    EXPECT_FALSE(ran.load());
}

TEST_F(QueueRunnerTest, ManyThreadsPostConcurrently) {
    std::atomic<int> runs{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        // Four threads post 500 jobs each, 2000 in all. Every seventh, starting with i = 0, has a
        // 1 ms delay, so delayed and immediate posts mix.
        posters.emplace_back([&] {
            for (int i = 0; i < 500; ++i)
                runner_.post_job([&] { ++runs; }, task_, i % 7 == 0 ? 1 : 0);
        });
    }
    for (auto& poster : posters)
        poster.join();
    ASSERT_TRUE(WaitUntil([&] { return runs.load() == 2000; }, 20000));
}

}  // namespace
