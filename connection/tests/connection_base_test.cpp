/*
 * Checks BaseImpl: the process-wide instance, the mask of module bits, the net task tied to that
 * mask, and the queue runner that posts jobs. Tests that change the mask or stop the task build a
 * BaseImpl of their own, so the shared instance is left alone. Removing the last module bit stops
 * the net task, and asking for the task starts it again.
 */
#include "connection/base/kivo_conn_base.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "base/socket/kivo_task_io.h"
#include "connection/pool/kivo_connection_thread_pool.h"
#include "connection/tests/conn_wait.h"

using KIVO::BASE::CKivoQueueRunner;
using KIVO::CONNECTION::BaseImpl;
using KIVO::CONNECTION::kKivoModuleNetDetect;

namespace {

TEST(ConnectionBaseTest, OneObjectPerProcessFromEveryThread) {
    std::vector<std::thread> threads;
    // One slot per thread, sized beforehand, so the threads write without a lock and the results
    // are read after the joins.
    std::vector<BaseImpl*> seen(8, nullptr);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&seen, i] { seen[i] = BaseImpl::GetInstance().get(); });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(std::set<BaseImpl*>(seen.begin(), seen.end()).size(), 1u);
    EXPECT_EQ(seen[0], BaseImpl::GetInstance().get());
    EXPECT_NE(BaseImpl::GetInstance()->GetQueueRunner(), nullptr);
}

TEST(ConnectionBaseTest, FacadesAreSingletonsOfTheirOwn) {
    auto pool = KIVO::CONNECTION::KivoConnectionThreadPool::GetInstance();
    EXPECT_EQ(pool.get(), KIVO::CONNECTION::KivoConnectionThreadPool::GetInstance().get());
    // The two types differ, so the addresses are compared as void pointers.
    EXPECT_NE(static_cast<void*>(pool.get()), static_cast<void*>(BaseImpl::GetInstance().get()));
}

TEST(ConnectionBaseTest, ModuleMaskStopsAndRestartsTheNetTask) {
    BaseImpl base;
    base.RemoveModuleRef(kKivoModuleNetDetect);  // before any task: only the bit
    EXPECT_EQ(base.GetModuleMask(), 0);

    base.AddModuleRef(kKivoModuleNetDetect);
    CKIVOTaskIO* task = base.GetNetTask();
    ASSERT_NE(task, nullptr);
    EXPECT_STREQ(task->GetName(), "net");
    EXPECT_TRUE(task->IsStarted());
    EXPECT_EQ(base.GetNetTask(), task);

    base.RemoveModuleRef(kKivoModuleNetDetect);
    EXPECT_EQ(base.GetModuleMask(), 0);
    // The base keeps the stopped task object, so the pointer taken earlier can still be queried.
    EXPECT_FALSE(task->IsStarted());

    EXPECT_EQ(base.GetNetTask(), task);  // the same object, running again
    EXPECT_TRUE(task->IsStarted());
    // An empty job that completes within the limit proves that the restarted task really processes
    // its queue, not just that it reports being started.
    EXPECT_TRUE(CKivoQueueRunner::SyncRunWait(
        base.GetQueueRunner(), [] {}, task, 10000));

    // A bit that was never set still stops the task once the mask is empty.
    base.RemoveModuleRef(kKivoModuleNetDetect);
    EXPECT_FALSE(task->IsStarted());
}

// Sixteen threads each set their own bit over and over. If an update were a plain read and write,
// one thread could overwrite another's bit and the mask would fall short of 0xFFFF.
TEST(ConnectionBaseTest, ConcurrentModuleBitsAreNotLost) {
    BaseImpl base;
    std::vector<std::thread> threads;
    for (int bit = 0; bit < 16; ++bit) {
        threads.emplace_back([&base, bit] {
            for (int i = 0; i < 1000; ++i)
                base.AddModuleRef(1 << bit);
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(base.GetModuleMask(), 0xFFFF);
}

// Six threads race for the first call; a set holding one pointer means that all of them got the
// same task.
TEST(ConnectionBaseTest, ConcurrentFirstNetTaskIsCreatedOnce) {
    BaseImpl base;
    std::vector<std::thread> threads;
    std::vector<CKIVOTaskIO*> tasks(6, nullptr);
    for (int i = 0; i < 6; ++i)
        threads.emplace_back([&, i] { tasks[i] = base.GetNetTask(); });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(std::set<CKIVOTaskIO*>(tasks.begin(), tasks.end()).size(), 1u);
}

TEST(ConnectionBaseTest, JobQueuedWhenItsOwnerDiedIsSkipped) {
    // The task is created but not started, so the job stays queued while its owner goes away.
    CKIVOTaskBase* task = new CKIVOTaskBase("owner", 1, 1);
    std::atomic<int> ran{0};
    {
        // The inner scope destroys the base, and with it the runner that queued the job, before
        // the task ever runs.
        BaseImpl base;
        EXPECT_NE(CKivoQueueRunner::AsyncRun(
                      base.GetQueueRunner(), [&] { ++ran; }, task, 2),
                  0u);
    }
    task->Start();
    // A second, living runner waits for a job on the same task, giving the task its chance to
    // reach the orphaned job before the counter is read.
    CKivoQueueRunner other;
    EXPECT_TRUE(CKivoQueueRunner::SyncRunWait(
        &other, [] {}, task, 10000));
    EXPECT_EQ(ran.load(), 0);
    task->Release();
}

TEST(ConnectionBaseTest, JobOnItsOwnNetTaskMayUseTheBaseWhileItStops) {
    BaseImpl base;
    base.AddModuleRef(kKivoModuleNetDetect);
    CKIVOTaskIO* task = base.GetNetTask();
    std::atomic<bool> entered{false};
    std::atomic<bool> done{false};
    CKivoQueueRunner::AsyncRun(
        base.GetQueueRunner(),
        [&] {
            // Tells the test thread that the job is running, so that the module bit is removed in
            // the middle of it.
            entered = true;
            // The mask reaches 0 once RemoveModuleRef has begun, so the next call overlaps with
            // the stop.
            WaitFor([&] { return base.GetModuleMask() == 0; });
            base.GetNetTask();  // would deadlock if the stop waited under the mutex
            done = true;
        },
        task, 2);
    ASSERT_TRUE(WaitFor([&] { return entered.load(); }));
    base.RemoveModuleRef(kKivoModuleNetDetect);
    // Read without waiting: RemoveModuleRef must return only after the running job has ended. The
    // job's captured locals depend on that as well.
    EXPECT_TRUE(done.load());
}

}  // namespace
