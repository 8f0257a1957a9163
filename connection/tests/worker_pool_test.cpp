/*
 * Exercises the two worker pools behind CThreadPoolImpl: one hands out named tasks by kind and
 * takes them back, the other runs posted jobs on tasks of its own. The fixture counts the pool
 * threads before a test and waits for the same count after destroying the pools, so a thread left
 * behind fails the test that made it. Tasks change lists on their own threads, so the tests poll
 * with WaitFor before they check a list that a task moves itself to. Several checks read captured
 * log lines, which makes those log texts part of the tested behaviour.
 */
#include "connection/pool/kivo_thread_pool_impl.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "connection/tests/conn_log_capture.h"
#include "connection/tests/conn_wait.h"

using KIVO::BASE::CKivoQueueRunner;
using KIVO::CONNECTION::CThreadPoolImpl;

namespace {

// Names of this process's threads that belong to worker pools.
int CountPoolThreads() {
    int count = 0;
    DIR* dir = opendir("/proc/self/task");
    // -1 keeps an unreadable folder apart from a count of zero.
    if (!dir)
        return -1;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        // A thread can end between readdir and this open; the read then fails, the name stays
        // empty and the thread is not counted.
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        // rfind with position 0 matches at the start of the name only, so this is a prefix test:
        // "io_1" counts, "manager" does not.
        if (name.rfind("base_", 0) == 0 || name.rfind("io_", 0) == 0)
            ++count;
    }
    closedir(dir);
    return count;
}

class WorkerPoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ConnLogCapture::Install();
        // Has and Count look at the captured lines, so lines of an earlier test must be gone
        // before this one starts.
        ConnLogCapture::Clear();
        // Taken before the pools exist, so that whatever threads they start show up as a surplus.
        baseline_threads_ = CountPoolThreads();
        impl_ = std::make_unique<CThreadPoolImpl>();
    }
    void TearDown() override {
        // Does nothing if the test has already destroyed the pools itself, as IdleExitTest does.
        impl_.reset();
        // Destroying the pools stops every pool thread; a task released on its
        // own thread may still be leaving the kernel's list for a moment.
        EXPECT_TRUE(WaitFor([this] { return CountPoolThreads() == baseline_threads_; }, 2000))
            << CountPoolThreads() << " pool threads left, " << baseline_threads_ << " before";
    }
    std::unique_ptr<CThreadPoolImpl> impl_;
    int baseline_threads_ = 0;
};

TEST_F(WorkerPoolTest, WithoutInitNothingIsHandedOut) {
    EXPECT_EQ(impl_->GetTaskBase(1), nullptr);
    // 0 is the answer for a job that was not taken; an accepted job gets a non-zero number.
    EXPECT_EQ(impl_->AsyncRun([] {}), 0u);
    EXPECT_FALSE(impl_->SyncRun([] {}, 100));
    EXPECT_EQ(impl_->DetachTaskBase(nullptr), 0);
    impl_->UnInit();  // without Init: harmless
}

TEST_F(WorkerPoolTest, SixteenthNamedTaskIsRefused) {
    impl_->Init(15, 60000);
    std::set<CKIVOTaskBase*> tasks;
    for (int i = 0; i < 15; ++i) {
        // Alternates the kinds: 8 tasks of kind 1 and 7 of kind 2. The limit of 15 therefore holds
        // for both kinds together, not for each.
        CKIVOTaskBase* task = impl_->GetTaskBase(i % 2 + 1);
        ASSERT_NE(task, nullptr) << i;
        tasks.insert(task);
    }
    // A set drops duplicates, so 15 entries prove that no task was handed out twice.
    EXPECT_EQ(tasks.size(), 15u);
    EXPECT_EQ(impl_->GetTaskBase(1), nullptr);
    EXPECT_TRUE(ConnLogCapture::Has("[CThreadPool::GetTaskBase] max thread pool"));
    EXPECT_TRUE(ConnLogCapture::Has("[CThreadPool::GetTaskBase] get task error"));
}

TEST_F(WorkerPoolTest, NamesCountPerPoolAcrossKinds) {
    impl_->Init(15, 60000);
    CKIVOTaskBase* io = impl_->GetTaskBase(2);
    CKIVOTaskBase* normal = impl_->GetTaskBase(1);
    ASSERT_NE(io, nullptr);
    ASSERT_NE(normal, nullptr);
    EXPECT_STREQ(io->GetName(), "io_1");
    // The number runs on over the kinds: this is the first "base_" task but the second of its
    // pool, hence 2.
    EXPECT_STREQ(normal->GetName(), "base_2");
    EXPECT_NE(dynamic_cast<CKIVOTaskIO*>(io), nullptr);
    EXPECT_EQ(dynamic_cast<CKIVOTaskIO*>(normal), nullptr);
    EXPECT_TRUE(io->IsStarted());
    // The default pool counts on its own.
    std::string job_thread;
    // GetCurrentTask must be called inside the job, where it names the pool's task. SyncRun has
    // returned true before the string is read, so the job is done writing it.
    ASSERT_TRUE(
        impl_->SyncRun([&] { job_thread = CKIVOTaskBase::GetCurrentTask()->GetName(); }, 10000));
    EXPECT_EQ(job_thread, "base_1");
    // Refused for its kind, not for lack of room: the pool holds 2 of its 15 tasks.
    EXPECT_EQ(impl_->GetTaskBase(3), nullptr);
}

TEST_F(WorkerPoolTest, DetachedTaskIsReusedBeforeANewOneIsMade) {
    impl_->Init(15, 60000);
    CKIVOTaskBase* first = impl_->GetTaskBase(2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(impl_->DetachTaskBase(first), 0);
    auto pool = impl_->named_pool();
    // Detaching does not make the task idle at once; it reaches the idle list a little later.
    ASSERT_TRUE(WaitFor([&] { return pool->IdleCount() == 1; }));
    EXPECT_TRUE(ConnLogCapture::Has("thread pool task to idle list"));
    // Starts the count of created tasks afresh for the check at the end of the test.
    ConnLogCapture::Clear();
    EXPECT_EQ(impl_->GetTaskBase(1) == first, false);  // another kind: a new task
    EXPECT_EQ(impl_->GetTaskBase(2), first);
    EXPECT_TRUE(ConnLogCapture::Has("[CThreadPool::GetTaskBase] get task in idle"));

    // Given back and asked for again before its idle moment: taken from the work list.
    EXPECT_EQ(impl_->DetachTaskBase(first), 0);
    CKIVOTaskBase* again = impl_->GetTaskBase(2);
    EXPECT_EQ(again, first);
    // The one creation since the Clear is the kind 1 task; both requests for kind 2 got the first
    // task back.
    EXPECT_EQ(ConnLogCapture::Count("[CThreadPool::GetTaskBase] create new pTask"), 1);
}

TEST_F(WorkerPoolTest, OwnedTaskStaysInUseHoweverLongItIdles) {
    impl_->Init(15, 100);
    CKIVOTaskBase* task = impl_->GetTaskBase(1);
    ASSERT_NE(task, nullptr);
    CKivoQueueRunner runner;
    // Several idle periods pass while the caller holds the task.
    std::atomic<bool> later{false};
    // The job is delayed by 400 ms against an auto-exit time of 100 ms, and it runs on the held
    // task itself. That it runs at all shows the thread has outlived about four idle periods.
    CKivoQueueRunner::AsyncRun(
        &runner, [&] { later = true; }, task, int64_t{400});
    ASSERT_TRUE(WaitFor([&] { return later.load(); }));
    EXPECT_TRUE(task->IsStarted());
    EXPECT_EQ(impl_->named_pool()->WorkCount(), 1u);
}

TEST_F(WorkerPoolTest, DetachOfAnUnknownTaskIsRefused) {
    impl_->Init(15, 60000);
    CKIVOTaskBase stranger("stranger", 10, 1);
    EXPECT_FALSE(impl_->named_pool()->DetachTaskBase(&stranger));
    EXPECT_FALSE(impl_->named_pool()->DetachTaskBase(nullptr));
    // The outer call answers 0 even where the pool itself says false, so the log line is what
    // shows the refusal here.
    EXPECT_EQ(impl_->DetachTaskBase(&stranger), 0);
    EXPECT_TRUE(ConnLogCapture::Has("[CThreadPoolTaskMgr::DetachTaskBase] pTask"));
}

TEST_F(WorkerPoolTest, DefaultPoolKeepsFiveTasksAndSpreadsJobsByOldestHandOut) {
    impl_->Init(15, 60000);
    std::atomic<bool> release{false};
    std::mutex mutex;
    std::map<std::string, int> jobs_per_task;
    for (int i = 0; i < 20; ++i) {
        EXPECT_NE(impl_->AsyncRun([&] {
            {
                // The inner block frees the mutex before the job waits; held any longer, it would
                // keep the other tasks from counting their jobs.
                std::lock_guard<std::mutex> lock(mutex);
                ++jobs_per_task[CKIVOTaskBase::GetCurrentTask()->GetName()];
            }
            WaitFor([&] { return release.load(); });
        }),
                  0u);
    }
    // Checked while the jobs are still held back, so no task has run out of work and gone idle.
    EXPECT_EQ(impl_->default_pool()->WorkCount(), 5u);
    release = true;
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(mutex);
        int total = 0;
        for (auto& entry : jobs_per_task)
            total += entry.second;
        return total == 20;
    }));
    ASSERT_EQ(jobs_per_task.size(), 5u);
    // 20 jobs over 5 tasks give 4 each. The map needs no lock here: at a total of 20 each job has
    // made its single entry.
    for (auto& entry : jobs_per_task)
        EXPECT_EQ(entry.second, 4) << entry.first;
    EXPECT_TRUE(ConnLogCapture::Has("[CDefaultThreadPool::FindAvalibleTaskBase] get recent work"));
    EXPECT_EQ(ConnLogCapture::Count("[CDefaultThreadPool::FindAvalibleTaskBase] create a new"), 5);
}

TEST_F(WorkerPoolTest, DefaultPoolSyncRunWaitsAndTimesOut) {
    impl_->Init(15, 60000);
    std::thread::id job_thread;
    EXPECT_TRUE(impl_->SyncRun([&] { job_thread = std::this_thread::get_id(); }, 10000));
    EXPECT_NE(job_thread, std::this_thread::get_id());

    std::atomic<bool> release{false};
    std::atomic<bool> finished{false};
    // The wait ends after 50 ms but the job runs on and still uses both flags, so the test must
    // see finished before they go out of scope.
    EXPECT_FALSE(impl_->SyncRun(
        [&] {
            WaitFor([&] { return release.load(); });
            finished = true;
        },
        50));
    release = true;
    ASSERT_TRUE(WaitFor([&] { return finished.load(); }));
    EXPECT_TRUE(impl_->SyncRun([] {}, -1));
    // An empty function is refused up front, with false here and 0 from AsyncRun.
    EXPECT_FALSE(impl_->SyncRun(std::function<void()>(), 100));
    EXPECT_EQ(impl_->AsyncRun(std::function<void()>()), 0u);
}

// An idle task leaves after the auto-exit time and is released on the
// manager task, or on its own thread when Init ran on a thread that is no task.
class IdleExitTest : public WorkerPoolTest, public ::testing::WithParamInterface<bool> {};

TEST_P(IdleExitTest, IdleTaskExitsAfterTheAutoExitTimeAndIsReleased) {
    const bool init_on_task = GetParam();
    CKIVOTaskBase* manager = new CKIVOTaskBase("manager", 1, 1);
    manager->Start();
    CKivoQueueRunner runner;
    constexpr int kAutoExitMs = 300;
    if (init_on_task) {
        // Runs Init on the manager's thread, which makes the manager the current task during the
        // call.
        ASSERT_TRUE(CKivoQueueRunner::SyncRunWait(
            &runner, [&] { impl_->Init(15, kAutoExitMs); }, manager, 10000));
    } else {
        impl_->Init(15, kAutoExitMs);
    }
    auto pool = impl_->default_pool();
    // The task goes idle only after this job, so the time since before it is
    // never shorter than its idle time, however late this thread sees it.
    const auto idle_since = std::chrono::steady_clock::now();
    ASSERT_TRUE(impl_->SyncRun([] {}, 10000));
    ASSERT_TRUE(WaitFor([&] { return pool->IdleCount() == 1; }));
    // The task passes from the idle list through release, so all three lists must be empty before
    // it counts as gone.
    ASSERT_TRUE(WaitFor([&] {
        return pool->IdleCount() == 0 && pool->WorkCount() == 0 && pool->ReleaseCount() == 0;
    }));
    // Allows 20 ms of timer slack: with 300 ms set, at least 280 ms must have passed.
    EXPECT_GE(std::chrono::steady_clock::now() - idle_since,
              std::chrono::milliseconds(kAutoExitMs - 20));
    EXPECT_TRUE(ConnLogCapture::Has("[CThreadPoolBase::OnPoolTaskIdle] thread will auto exit"));
    ASSERT_TRUE(WaitFor(
        [&] { return ConnLogCapture::Has("[CThreadPoolTaskBase::~CThreadPoolTaskBase]"); }));
    // Logged once the release returns, which may be after the destructor's line.
    EXPECT_TRUE(WaitFor(
        [&] { return ConnLogCapture::Has("[CThreadPoolBase::AutoReleasePoolTask] release ok"); }));
    // The pool object still exists here, so the thread has gone through the auto exit and not
    // through the destructor.
    ASSERT_TRUE(WaitFor([&] { return CountPoolThreads() == baseline_threads_; }));

    // The pool makes a new task for the next job.
    ASSERT_TRUE(impl_->SyncRun([] {}, 10000));
    // The new task may already have turned idle after its job, so only the sum of both lists is
    // certain.
    EXPECT_EQ(pool->WorkCount() + pool->IdleCount(), 1u);
    // The pools go before the manager, since they may use it to release their tasks.
    impl_.reset();
    manager->Release();
}

INSTANTIATE_TEST_SUITE_P(Manager, IdleExitTest, ::testing::Bool());

// An idle task waits for its exit moment without polling: a shorter time
// set while it waits brings that moment forward.
TEST_F(WorkerPoolTest, AnIdleTaskFollowsAnAutoExitTimeShortenedWhileItWaits) {
    impl_->Init(15, 3600 * 1000);
    auto pool = impl_->default_pool();
    ASSERT_TRUE(impl_->SyncRun([] {}, 10000));
    ASSERT_TRUE(WaitFor([&] { return pool->IdleCount() == 1; }));
    // The first Init set an hour. The wait below ends after 30 s, so it can succeed only if the
    // waiting task takes up the 200 ms.
    impl_->Init(15, 200);
    EXPECT_TRUE(WaitFor(
        [&] { return ConnLogCapture::Has("[CThreadPoolBase::OnPoolTaskIdle] thread will auto exit"); },
        30000));
}

TEST_F(WorkerPoolTest, TaskHandedOutAgainBeforeTheAutoExitKeepsItsThread) {
    impl_->Init(15, 1000);
    auto pool = impl_->default_pool();
    std::string first_name;
    ASSERT_TRUE(
        impl_->SyncRun([&] { first_name = CKIVOTaskBase::GetCurrentTask()->GetName(); }, 10000));
    for (int i = 0; i < 3; ++i) {
        // Waiting for the idle list makes the next job meet an idle task, not one still at work.
        ASSERT_TRUE(WaitFor([&] { return pool->IdleCount() == 1; }));
        std::string name;
        ASSERT_TRUE(
            impl_->SyncRun([&] { name = CKIVOTaskBase::GetCurrentTask()->GetName(); }, 10000));
        EXPECT_EQ(name, first_name);
    }
    EXPECT_FALSE(ConnLogCapture::Has("thread will auto exit"));
}

TEST_F(WorkerPoolTest, UnInitLeavesTasksRunning) {
    impl_->Init(15, 60000);
    CKIVOTaskBase* task = impl_->GetTaskBase(2);
    ASSERT_NE(task, nullptr);
    impl_->UnInit();
    EXPECT_TRUE(ConnLogCapture::Has("[CThreadPoolBase::UnInit]"));
    EXPECT_TRUE(task->IsStarted());
    EXPECT_TRUE(impl_->SyncRun([] {}, 10000));
    // A second Init only sets the values again.
    EXPECT_EQ(impl_->Init(15, 60000), 0);
    // Still the one task handed out before UnInit: the second Init neither drops it nor adds
    // another.
    EXPECT_EQ(impl_->named_pool()->WorkCount(), 1u);
}

}  // namespace
