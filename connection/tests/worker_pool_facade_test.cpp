// The process-wide pool facade. Its threads outlive each test, so it runs in
// a program of its own and the pool tests can count threads exactly.
#include "connection/pool/kivo_connection_thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>

#include "connection/tests/conn_wait.h"

using KIVO::CONNECTION::KivoConnectionThreadPool;

namespace {

TEST(WorkerPoolFacadeTest, ForwardsToItsPools) {
    auto facade = KivoConnectionThreadPool::GetInstance();
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(facade->Init(15, 60000), 0);
    std::atomic<bool> ran{false};
    EXPECT_NE(facade->AsyncRun([&] { ran = true; }), 0u);
    ASSERT_TRUE(WaitFor([&] { return ran.load(); }));
    CKIVOTaskBase* task = facade->GetTaskBase(2);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(facade->DetachTaskBase(task), 0);
    EXPECT_TRUE(facade->SyncRun([] {}, 10000));
    facade->UnInit();
}

}  // namespace
