/*
 * Checks how CKivoQueueRunner hands jobs to a task's thread: run or post, post with a priority or
 * a delay, and post and wait. Each test makes its own task, often unstarted so that jobs can pile
 * up in a known order, and posts through the fixture's runner. Completion is seen through atomics
 * or by queuing a later job behind the one under test. Jobs refer to locals of the test, so they
 * must have run, or be known never to run, before the test returns.
 */
#include "connection/runner/kivo_conn_queue_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "connection/tests/conn_log_capture.h"
#include "connection/tests/conn_wait.h"

using KIVO::BASE::CKivoQueueRunner;

namespace {

// A task released at the end of the test, started unless asked otherwise.
class TaskHandle {
  public:
    // An unstarted task still takes posted jobs and holds them until Start(), which lets a test
    // settle the queue before anything runs.
    explicit TaskHandle(bool start = true, const char* name = "qr") {
        task_ = new CKIVOTaskBase(name, 1, 1);
        if (start)
            task_->Start();
    }
    // Locals declared after the handle are destroyed before this release, while the thread may
    // still be running. A test whose job could still touch them has to wait for it first.
    ~TaskHandle() { task_->Release(); }
    CKIVOTaskBase* get() const { return task_; }

  private:
    CKIVOTaskBase* task_;
};

class QueueRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ConnLogCapture::Install();
        ConnLogCapture::Clear();
    }
    // Runs a no-op through the task and waits for it: everything queued before has run.
    void Drain(CKIVOTaskBase* task) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(CKivoQueueRunner::SyncRunWait(
            &runner_, [] {}, task, 10000));
    }
    // Belongs to the fixture, so it outlives the test body and the tasks made there; jobs of a
    // runner that is gone are skipped.
    CKivoQueueRunner runner_;
};

TEST_F(QueueRunnerTest, SyncRunIsInlineOnOwnThreadAndPostsFromOthers) {
    TaskHandle task;
    // Starts at 99 so that the 0 checked below must come from the inner call.
    std::atomic<uint32_t> inner_result{99};
    std::atomic<bool> inner_ran_before_return{false};
    std::atomic<bool> outer_done{false};

    const uint32_t id = CKivoQueueRunner::SyncRun(
        &runner_,
        [&] {
            bool ran = false;
            inner_result = CKivoQueueRunner::SyncRun(
                &runner_, [&] { ran = true; }, task.get());
            // Copied right after the inner call. Had that call been posted, it could not have run
            // yet, because this job occupies the thread.
            inner_ran_before_return = ran;
            outer_done = true;
        },
        task.get());
    EXPECT_NE(id, 0u);
    ASSERT_TRUE(WaitFor([&] { return outer_done.load(); }));
    EXPECT_EQ(inner_result.load(), 0u);
    EXPECT_TRUE(inner_ran_before_return.load());
}

TEST_F(QueueRunnerTest, NullTaskRunsSyncRunInlineAndRefusesTheRest) {
    int ran = 0;
    EXPECT_EQ(CKivoQueueRunner::SyncRun(
                  &runner_, [&] { ++ran; }, nullptr),
              0u);
    EXPECT_EQ(ran, 1);
    // The type of the last argument picks the overload: a plain 2 is a priority, an int64_t a
    // delay in milliseconds. Both refuse a null task with id 0.
    EXPECT_EQ(CKivoQueueRunner::AsyncRun(
                  &runner_, [&] { ++ran; }, nullptr, 2),
              0u);
    EXPECT_EQ(CKivoQueueRunner::AsyncRun(
                  &runner_, [&] { ++ran; }, nullptr, int64_t{50}),
              0u);
    EXPECT_FALSE(CKivoQueueRunner::SyncRunWait(
        &runner_, [&] { ++ran; }, nullptr, 100));
    EXPECT_EQ(ran, 1);
}

TEST_F(QueueRunnerTest, SyncRunWaitRunsOnTaskThreadAndInlineOnItsOwn) {
    TaskHandle task;
    // Plain variables are enough, since the call returns true only after the job has finished.
    std::thread::id job_thread;
    bool nested = false;
    ASSERT_TRUE(CKivoQueueRunner::SyncRunWait(
        &runner_,
        [&] {
            job_thread = std::this_thread::get_id();
            // A limit of 0 fails when the job has to be queued, so true here shows that it ran
            // inline.
            nested = CKivoQueueRunner::SyncRunWait(
                &runner_, [] {}, task.get(), 0);
        },
        task.get(), -1));
    EXPECT_NE(job_thread, std::this_thread::get_id());
    EXPECT_TRUE(nested);  // a wait on its own thread would never end
}

TEST_F(QueueRunnerTest, SyncRunWaitOnUnstartedTaskFailsAtOnceAndNeverRuns) {
    TaskHandle task(false);
    std::atomic<int> ran{0};
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_FALSE(CKivoQueueRunner::SyncRunWait(
        &runner_, [&] { ++ran; }, task.get(), 5000));
    // Far below the 5000 ms limit: the call must see that the task is not running instead of
    // waiting its time out.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(2));
    // If the refused job had stayed in the queue, it would run ahead of the drain once the task
    // starts.
    task.get()->Start();
    Drain(task.get());
    EXPECT_EQ(ran.load(), 0);
}

TEST_F(QueueRunnerTest, SyncRunWaitTimesOutWhileTheJobStillCompletes) {
    TaskHandle task;
    std::atomic<bool> release{false};
    std::atomic<bool> finished{false};
    EXPECT_FALSE(CKivoQueueRunner::SyncRunWait(
        &runner_,
        [&] {
            WaitFor([&] { return release.load(); });
            finished = true;
        },
        task.get(), 50));
    // The job cannot pass its wait until `release` is set below, so only the caller has given up
    // at this point.
    EXPECT_FALSE(finished.load());
    release = true;
    // The late signal goes to the event the job still shares.
    ASSERT_TRUE(WaitFor([&] { return finished.load(); }));
    // `finished` is set inside the job, before the signal that follows it. Draining lets the job
    // end completely while the locals it refers to still exist.
    Drain(task.get());
}

TEST_F(QueueRunnerTest, WaitTimesZeroAndMinusOne) {
    TaskHandle task;
    std::atomic<bool> release{false};
    std::atomic<int> ran{0};
    auto blocked = [&] {
        WaitFor([&] { return release.load(); });
        ++ran;
    };
    EXPECT_FALSE(CKivoQueueRunner::SyncRunWait(&runner_, blocked, task.get(), 0));
    // The test thread is about to block without limit behind the first job, so another thread has
    // to release it.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release = true;
    });
    // Without limit: returns once the job behind the blocked one has run.
    EXPECT_TRUE(CKivoQueueRunner::SyncRunWait(
        &runner_, [&] { ++ran; }, task.get(), -1));
    releaser.join();
    // One from the job whose caller gave up at once and one from the job that was waited for: a
    // time-out does not cancel.
    EXPECT_EQ(ran.load(), 2);
}

TEST_F(QueueRunnerTest, DelayedAsyncRunRunsOnceAfterItsDelay) {
    TaskHandle task;
    std::atomic<int> ran{0};
    const auto begin = std::chrono::steady_clock::now();
    std::atomic<int64_t> ran_after_ms{0};
    EXPECT_NE(CKivoQueueRunner::AsyncRun(
                  &runner_,
                  [&] {
                      // Stored before `ran` goes up, because the test thread reads it as soon as
                      // it sees `ran` at 1.
                      ran_after_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - begin)
                                         .count();
                      ++ran;
                  },
                  task.get(), int64_t{200}),
              0u);
    ASSERT_TRUE(WaitFor([&] { return ran.load() == 1; }));
    // Ten milliseconds below the delay, to leave room for rounding in the timer.
    EXPECT_GE(ran_after_ms.load(), 190);
    // A later marker proves at least three more delay periods passed without a repeat.
    std::atomic<bool> marker{false};
    CKivoQueueRunner::AsyncRun(
        &runner_, [&] { marker = true; }, task.get(), int64_t{700});
    ASSERT_TRUE(WaitFor([&] { return marker.load(); }));
    EXPECT_EQ(ran.load(), 1);
}

TEST_F(QueueRunnerTest, ZeroDelayPostsAtOnceToTheNormalQueue) {
    // Kept unstarted until all three jobs are queued; otherwise the first could run before the
    // others arrive and the order would prove nothing.
    TaskHandle task(false);
    std::mutex mutex;
    std::vector<int> order;
    auto record = [&](int value) {
        return [&, value] {
            std::lock_guard<std::mutex> lock(mutex);
            order.push_back(value);
        };
    };
    CKivoQueueRunner::AsyncRun(&runner_, record(1), task.get(), 1);
    CKivoQueueRunner::AsyncRun(&runner_, record(0), task.get(), int64_t{0});
    // Posted as 1, 0, 2 and run as 0, 2, 1: the zero delay and priority 2 share the normal queue
    // in posting order, and priority 1 comes after them.
    CKivoQueueRunner::AsyncRun(&runner_, record(2), task.get(), 2);
    task.get()->Start();
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return order.size() == 3;
    }));
    // The low-priority call waits until the normal queue is empty.
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1}));
}

TEST_F(QueueRunnerTest, EmptyJobIsSkippedWithAnErrorLog) {
    TaskHandle task;
    const std::function<void()> empty;
    // The post is accepted with a real id; the empty job is noticed only when its turn comes. The
    // job posted next shows that the queue goes on past it.
    EXPECT_NE(CKivoQueueRunner::AsyncRun(&runner_, empty, task.get(), 2), 0u);
    std::atomic<bool> after{false};
    CKivoQueueRunner::AsyncRun(
        &runner_, [&] { after = true; }, task.get(), 2);
    ASSERT_TRUE(WaitFor([&] { return after.load(); }));
    EXPECT_TRUE(ConnLogCapture::Has("empty job, skip it"));

    // The id is 0 here as well, just as for a job that did run inline, so the result of SyncRun
    // does not reveal an empty job.
    EXPECT_EQ(CKivoQueueRunner::SyncRun(&runner_, empty, nullptr), 0u);
    EXPECT_FALSE(CKivoQueueRunner::SyncRunWait(&runner_, empty, task.get(), 1000));
}

TEST_F(QueueRunnerTest, JobsOfADestroyedRunnerAreSkipped) {
    // Unstarted, so that the runner is certainly deleted before either of its jobs gets a turn.
    TaskHandle task(false);
    std::atomic<int> ran{0};
    auto* doomed = new CKivoQueueRunner();
    EXPECT_NE(CKivoQueueRunner::AsyncRun(
                  doomed, [&] { ++ran; }, task.get(), 2),
              0u);
    EXPECT_NE(CKivoQueueRunner::AsyncRun(
                  doomed, [&] { ++ran; }, task.get(), int64_t{20}),
              0u);
    delete doomed;
    task.get()->Start();
    std::atomic<bool> marker{false};
    // Posted through the living runner with 200 ms, so it runs well after the deleted runner's 20
    // ms job has come due.
    CKivoQueueRunner::AsyncRun(
        &runner_, [&] { marker = true; }, task.get(), int64_t{200});
    ASSERT_TRUE(WaitFor([&] { return marker.load(); }));
    EXPECT_EQ(ran.load(), 0);
}

TEST_F(QueueRunnerTest, ManyThreadsPostEveryJobExactlyOnce) {
    TaskHandle task;
    std::atomic<int> ran{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([&] {
            for (int i = 0; i < 500; ++i)
                CKivoQueueRunner::AsyncRun(
                    &runner_, [&] { ++ran; }, task.get(), 2);
        });
    }
    for (auto& poster : posters)
        poster.join();
    // 4 threads with 500 posts each make 2000; a lost post would keep the count below that until
    // the wait runs out.
    ASSERT_TRUE(WaitFor([&] { return ran.load() == 2000; }));
}

}  // namespace
