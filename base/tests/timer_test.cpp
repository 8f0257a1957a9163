#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/task/kivo_task.h"
#include "base/tests/log_capture.h"
#include "base/tests/task_test_util.h"
#include "base/thread/kivo_thread.h"
#include "base/thread/kivo_time.h"
#include "base/timer/kivo_timer.h"

namespace {

using kivo_test::LogCapture;
using kivo_test::Push;
using kivo_test::WaitUntil;

constexpr int kIds = 8;

class Owner : public CKIVOTimer {
  public:
    explicit Owner(CKIVOTaskBase* task = nullptr) : CKIVOTimer(0, task) {}
    ~Owner() override { KillTimer(kKivoAllTimers); }

    void OnTimer(unsigned int id) override {
        if (id < kIds) {
            ++fires[id];
            last_fire_ms[id] = kivo_gettickcount64();
        }
        if (on_timer)
            on_timer(this, id);
    }

    std::function<void(Owner*, unsigned int)> on_timer;
    std::atomic<int> fires[kIds] = {};
    std::atomic<uint64_t> last_fire_ms[kIds] = {};
};

class TimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LogCapture::Instance().Clear();
        task_ = new CKIVOTaskBase("timer", 1, 1);
        ASSERT_TRUE(task_->Start());
        ASSERT_TRUE(WaitUntil([&] { return task_->GetThreadId() != 0; }));
    }
    void TearDown() override {
        task_->Stop();
        task_->Release();
    }

    // Runs fn on the task thread and waits for it.
    void RunOnTask(std::function<void()> fn, CKIVOTaskBase* task = nullptr) {
        std::atomic<bool> done{false};
        Push(task ? task : task_, [&] {
            fn();
            done = true;
        });
        ASSERT_TRUE(WaitUntil([&] { return done.load(); }));
    }

    CKIVOTaskBase* task_ = nullptr;
};

TEST_F(TimerTest, RestartCountsFromTheRestart) {
    Owner* owner = nullptr;
    uint64_t restarted_at = 0;
    RunOnTask([&] {
        owner = new Owner();
        owner->SetTimer(300, 5, 1);
    });
    kivo_msleep(150);
    RunOnTask([&] {
        restarted_at = kivo_gettickcount64();
        owner->SetTimer(300, 5, 1);
    });
    ASSERT_TRUE(WaitUntil([&] { return owner->fires[5].load() == 1; }));
    EXPECT_GE(owner->last_fire_ms[5].load() - restarted_at, 300u);
    kivo_msleep(50);
    EXPECT_EQ(owner->fires[5].load(), 1);  // the first arming never fires
    RunOnTask([&] { delete owner; });
}

TEST_F(TimerTest, RepeatingTimerKeepsFiring) {
    Owner* owner = nullptr;
    RunOnTask([&] {
        owner = new Owner();
        owner->SetTimer(5, 1, 0);
        owner->SetTimer(0, 2, 1);  // interval 0: the next loop turn
    });
    ASSERT_TRUE(WaitUntil([&] { return owner->fires[1].load() >= 3; }));
    EXPECT_EQ(owner->fires[2].load(), 1);
    RunOnTask([&] { delete owner; });
}

TEST_F(TimerTest, OneShotReArmedInsideOnTimerFiresAgain) {
    Owner* owner = nullptr;
    RunOnTask([&] {
        owner = new Owner();
        owner->on_timer = [](Owner* self, unsigned int id) {
            if (self->fires[id].load() == 1)
                self->SetTimer(10, id, 1);
        };
        owner->SetTimer(10, 3, 1);
    });
    ASSERT_TRUE(WaitUntil([&] { return owner->fires[3].load() == 2; }));
    kivo_msleep(40);
    EXPECT_EQ(owner->fires[3].load(), 2);
    RunOnTask([&] { delete owner; });
}

TEST_F(TimerTest, KillInsideOnTimerStopsARepeatingTimer) {
    Owner* owner = nullptr;
    RunOnTask([&] {
        owner = new Owner();
        owner->on_timer = [](Owner* self, unsigned int id) { self->KillTimer(id); };
        owner->SetTimer(2, 4, 0);
    });
    ASSERT_TRUE(WaitUntil([&] { return owner->fires[4].load() == 1; }));
    kivo_msleep(40);
    EXPECT_EQ(owner->fires[4].load(), 1);
    RunOnTask([&] { delete owner; });
}

TEST_F(TimerTest, KillAllStopsEveryTimer) {
    Owner* owner = nullptr;
    RunOnTask([&] {
        owner = new Owner();
        owner->SetTimer(30, 1, 0);
        owner->SetTimer(30, 2, 1);
        owner->SetTimer(40, 3, 0);
        owner->KillTimer(kKivoAllTimers);
    });
    kivo_msleep(100);
    for (int id = 1; id <= 3; ++id)
        EXPECT_EQ(owner->fires[id].load(), 0) << id;
    RunOnTask([&] { delete owner; });
}

TEST_F(TimerTest, SetTimerFromAForeignThreadSetsNothing) {
    Owner owner(task_);
    owner.SetTimer(5, 1, 0);
    const std::string expected = "SetTimer fail, in other thread curthread[" +
                                 std::to_string(static_cast<uint32_t>(kivothread_selfid())) +
                                 "] != [" + std::to_string(task_->GetThreadId()) + "]";
    EXPECT_TRUE(LogCapture::Instance().Contains(expected));
    EXPECT_TRUE(LogCapture::Instance().Contains("][Timer:"));
    kivo_msleep(40);
    EXPECT_EQ(owner.fires[1].load(), 0);
}

TEST_F(TimerTest, NoTaskToBindLogsAndSetsNothing) {
    Owner owner;
    owner.KillTimer(3);  // never bound: nothing happens
    owner.SetTimer(5, 1, 0);
    EXPECT_TRUE(LogCapture::Instance().Contains("SetTimer Fail, Task = NULL"));
}

TEST_F(TimerTest, NoOnTimerAfterTheOwnerIsDestroyed) {
    std::atomic<int> fires{0};
    RunOnTask([&] {
        Owner* owner = new Owner();
        owner->on_timer = [&](Owner*, unsigned int) { ++fires; };
        owner->SetTimer(10, 1, 0);
        owner->SetTimer(10, 2, 1);
        delete owner;
    });
    kivo_msleep(60);
    EXPECT_EQ(fires.load(), 0);
}

TEST_F(TimerTest, ChangingTheTaskKillsTheTimersOfTheFirst) {
    CKIVOTaskBase* second = new CKIVOTaskBase("timer2", 1, 1);
    ASSERT_TRUE(second->Start());
    Owner* owner = nullptr;
    RunOnTask([&] {
        owner = new Owner();
        owner->SetTimer(20, 1, 0);
        owner->SetTimerTask(second);
    });
    kivo_msleep(60);
    EXPECT_EQ(owner->fires[1].load(), 0);
    RunOnTask([&] { owner->SetTimer(5, 2, 1); }, second);
    ASSERT_TRUE(WaitUntil([&] { return owner->fires[2].load() == 1; }));
    RunOnTask([&] { delete owner; }, second);
    second->Stop();
    second->Release();
}

TEST_F(TimerTest, StaleFiringOfAKilledTimerIsDropped) {
    // Kill and re-set inside one turn: the old call may already be due.
    Owner* owner = nullptr;
    RunOnTask([&] {
        owner = new Owner();
        owner->SetTimer(0, 6, 1);
        owner->SetTimer(200, 6, 1);
    });
    kivo_msleep(60);
    EXPECT_EQ(owner->fires[6].load(), 0);
    RunOnTask([&] { delete owner; });
}

// The cross-thread cases below are the ones ThreadSanitizer watches.
TEST_F(TimerTest, KillTimerFromAnotherThreadIsClean) {
    Owner* owner = nullptr;
    RunOnTask([&] {
        owner = new Owner();
        for (unsigned int id = 1; id <= 4; ++id)
            owner->SetTimer(1, id, 0);
    });
    ASSERT_TRUE(WaitUntil([&] { return owner->fires[4].load() >= 3; }));
    std::thread killer([&] {
        owner->KillTimer(1);
        owner->KillTimer(2);
        owner->KillTimer(kKivoAllTimers);
    });
    killer.join();
    // At most one firing was already past its lookup when the kill came.
    int before[kIds];
    kivo_msleep(20);
    for (int id = 1; id <= 4; ++id)
        before[id] = owner->fires[id].load();
    kivo_msleep(40);
    for (int id = 1; id <= 4; ++id)
        EXPECT_EQ(owner->fires[id].load(), before[id]) << id;
    RunOnTask([&] { delete owner; });
}

class MultiOwner : public CKIVOTimer_MultiThread {
  public:
    ~MultiOwner() override { KillTimer(kKivoAllTimers); }
    void OnTimer(unsigned int id) override {
        ++fires;
        fired_on = static_cast<uint32_t>(kivothread_selfid());
        (void)id;
    }
    std::atomic<int> fires{0};
    std::atomic<uint32_t> fired_on{0};
};

TEST_F(TimerTest, MultiThreadTimerIsSetFromAnyThreadAndFiresOnItsTask) {
    MultiOwner* owner = new MultiOwner();
    std::thread setter([&] { owner->SetTimer(task_, 2, 7, 0); });
    setter.join();
    owner->SetTimer(nullptr, 2, 8, 0);  // null task: nothing
    ASSERT_TRUE(WaitUntil([&] { return owner->fires.load() >= 3; }));
    EXPECT_EQ(owner->fired_on.load(), task_->GetThreadId());
    // Destroyed on a foreign thread while firing: no OnTimer once it is gone.
    delete owner;
}

}  // namespace
