/*
 * Exercises the task loop from outside: calls are queued from the test thread or from the loop
 * itself, and the tests check order, delays, cancelling, ids, observers, stopping and process
 * exit. Lambdas travel through Push and PushDelayed, which wrap them in a Job; the loop runs them
 * on its own thread, and results come back through atomics, a locked list or the captured log,
 * which the test polls. Calls capture locals by reference, so a task has to be stopped before
 * those locals go out of scope. Stop ends the loop, while Release drops the reference that new
 * gave the test.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/socket/kivo_task_io.h"
#include "base/task/kivo_task.h"
#include "base/tests/log_capture.h"
#include "base/tests/task_test_util.h"
#include "base/thread/kivo_thread.h"
#include "base/thread/kivo_time.h"

namespace {

using kivo_test::Job;
using kivo_test::LogCapture;
using kivo_test::MakeCall;
using kivo_test::Push;
using kivo_test::PushDelayed;
using kivo_test::WaitUntil;

// A task with a 1 ms idle sleep that can count its OnStop calls and lets a test set the id
// counter.
class TestTask : public CKIVOTaskBase {
  public:
    // The counter is borrowed and may be null; when given, it must outlive the task, because
    // OnStop writes to it as late as the final Release.
    explicit TestTask(const char* name, std::atomic<int>* stops = nullptr)
        : CKIVOTaskBase(name, 1, 1), stops_(stops) {}
    using CKIVOTaskBase::SetNextTaskId;
    // The base handler runs first, so the count goes up only once its work is done.
    void OnStop() override {
        CKIVOTaskBase::OnStop();
        if (stops_)
            ++*stops_;
    }

  private:
    std::atomic<int>* stops_;
};

// The captured log is one instance shared by the tests, so it is emptied before each of them;
// otherwise Contains could match a line that an earlier test left behind.
class TaskTest : public ::testing::Test {
  protected:
    void SetUp() override { LogCapture::Instance().Clear(); }
};

// Collects run order from the task thread.
class Order {
  public:
    // The lock is needed because the task thread appends while the test thread polls Size().
    void Add(int value) {
        std::lock_guard<std::mutex> lock(mutex_);
        values_.push_back(value);
    }
    // Returns a copy, so the caller can index it without holding the lock.
    std::vector<int> Values() {
        std::lock_guard<std::mutex> lock(mutex_);
        return values_;
    }
    // Takes the lock through Values(); locking mutex_ here as well would deadlock, since
    // std::mutex is not recursive.
    size_t Size() { return Values().size(); }

  private:
    std::mutex mutex_;
    std::vector<int> values_;
};

// The queue is filled before Start, so the run order depends on the queue alone and not on a race
// between pushing and running.
TEST_F(TaskTest, LowPriorityCallRunsAfterTheNormalQueue) {
    TestTask* task = new TestTask("prio");
    Order order;
    // Priority 1 is below the helper's default of 2. This call is pushed first, so a plain
    // first-in, first-out queue would put -1 at index 0 instead of index 20.
    Push(
        task, [&] { order.Add(-1); }, 1);
    for (int i = 0; i < 20; ++i)
        Push(task, [&, i] { order.Add(i); });
    ASSERT_TRUE(task->Start());
    // 21 is the one low-priority call plus the 20 normal ones.
    ASSERT_TRUE(WaitUntil([&] { return order.Size() == 21; }));
    const std::vector<int> values = order.Values();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(values[i], i);
    EXPECT_EQ(values[20], -1);
    task->Stop();
    task->Release();
}

TEST_F(TaskTest, DelayedCallsWithEqualDelayRunInPushOrder) {
    TestTask* task = new TestTask("delay");
    Order order;
    // Pushes made within the same millisecond share a due time, so ties have to be settled by push
    // order.
    for (int i = 0; i < 30; ++i)
        PushDelayed(
            task,
            [&, i] {
                order.Add(i);
                return 0;
            },
            20);
    // Pushed last but due about 15 ms before the others, it takes values[0] and moves call i to
    // values[i + 1].
    PushDelayed(
        task,
        [&] {
            order.Add(100);
            return 0;
        },
        5);  // due first
    ASSERT_TRUE(task->Start());
    ASSERT_TRUE(WaitUntil([&] { return order.Size() == 31; }));
    const std::vector<int> values = order.Values();
    EXPECT_EQ(values[0], 100);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(values[i + 1], i);
    task->Stop();
    task->Release();
}

// Pushes a one-shot call delayed `delay_ms` and waits for it: the time from
// the push to its run, 0 when it never ran.
uint64_t TimeToADelayedCall(CKIVOTaskBase* task, int64_t delay_ms) {
    // Doubles as the flag for "has run": zero means not yet.
    std::atomic<uint64_t> ran_at{0};
    // Read before the push, so the result cannot come out shorter than the real wait: pushed at
    // 1000 and run at 1061 gives 61 for a 60 ms delay.
    const uint64_t pushed = kivo_gettickcount64();
    PushDelayed(
        task,
        [&] {
            ran_at = kivo_gettickcount64();
            return 0;
        },
        delay_ms);
    if (!WaitUntil([&] { return ran_at.load() != 0; }))
        return 0;
    return ran_at.load() - pushed;
}

TEST_F(TaskTest, DelayedCallWaitsItsDelay) {
    TestTask* task = new TestTask("wait");
    ASSERT_TRUE(task->Start());
    // The 0 returned for a call that did not run in time fails this bound too.
    EXPECT_GE(TimeToADelayedCall(task, 60), 60u);
    task->Stop();
    task->Release();
}

// Stop has to finish the immediate calls already queued but must neither run nor discard the
// delayed ones that are not yet due.
TEST_F(TaskTest, StopFromAnotherThreadDrainsImmediateCallsOnly) {
    TestTask* task = new TestTask("drain");
    std::atomic<int> ran{0};
    std::atomic<bool> hour_ran{false};
    std::atomic<bool> soon_ran{false};
    const uint32_t hour = PushDelayed(
        task,
        [&] {
            hour_ran = true;
            return 0;
        },
        3600 * 1000);
    PushDelayed(
        task,
        [&] {
            soon_ran = true;
            return 0;
        },
        1500);  // due well after the drain, even on a slow sanitizer build
    // With a sleep of about 1 ms in each call, the queue needs some 100 ms to empty, so Stop
    // arrives while calls are still waiting.
    for (int i = 0; i < 100; ++i)
        Push(task, [&] {
            kivo_msleep(1);
            ++ran;
        });
    ASSERT_NE(hour, 0u);
    ASSERT_TRUE(task->Start());
    ASSERT_TRUE(task->Stop());
    // Read without polling: Stop may return only after the last drained call has run.
    EXPECT_EQ(ran.load(), 100);
    EXPECT_FALSE(task->IsStarted());
    EXPECT_FALSE(soon_ran.load());
    EXPECT_FALSE(hour_ran.load());

    // The queue state survives: after a restart the delayed call runs when due.
    ASSERT_TRUE(task->Start());
    // The call kept its place in the queue across the stop, and the wait covers what is left of
    // its 1500 ms.
    EXPECT_TRUE(WaitUntil([&] { return soon_ran.load(); }));
    EXPECT_FALSE(hour_ran.load());
    EXPECT_FALSE(task->IsIdle());  // the hour-long call is still queued
    task->Stop();
    task->Release();  // destroyed without running it
    EXPECT_FALSE(hour_ran.load());
}

// A repeating call is being run, not waiting, when it cancels itself, so the cancel must also
// prevent it from being queued again.
TEST_F(TaskTest, RepeatingCallThatCancelsItselfNeverRunsAgain) {
    TestTask* task = new TestTask("repeat");
    ASSERT_TRUE(task->Start());
    std::atomic<int> runs{0};
    std::atomic<uint32_t> id{0};
    std::atomic<int> other_runs{0};
    id = PushDelayed(
        task,
        [&] {
            // The task is already running, so the call can start before PushDelayed has returned
            // and id is stored. Spinning until it is nonzero keeps the third run from cancelling
            // id 0, which CancelTask refuses.
            while (id.load() == 0) {
            }
            // This CancelTask form takes no task: it acts on the one whose thread it is called
            // from.
            if (++runs == 3)
                CKIVOTaskBase::CancelTask(id.load());
            return 0;
        },
        2, 1);
    // A second repeating call serves as the clock, proving that the loop kept turning after the
    // cancel.
    PushDelayed(
        task,
        [&] {
            ++other_runs;
            return 0;
        },
        1, 1);
    // Waits for at least 3, not exactly 3, so an extra run shows up in the final check instead of
    // as a timeout.
    ASSERT_TRUE(WaitUntil([&] { return runs.load() >= 3; }));
    const int seen_other = other_runs.load();
    // If seen_other is 6, this waits for 17. Eleven more runs at 1 ms apart cover about five
    // periods of the cancelled 2 ms call.
    ASSERT_TRUE(WaitUntil([&] { return other_runs.load() > seen_other + 10; }));
    EXPECT_EQ(runs.load(), 3);
    task->Stop();
    task->Release();
}

TEST_F(TaskTest, CancelRemovesQueuedCallsAndIgnoresFinishedOnes) {
    TestTask* task = new TestTask("cancel");
    std::atomic<bool> cancelled_ran{false};
    std::atomic<int> ran{0};
    // The calls are pushed before Start, so both cancels below meet calls that are still queued.
    const uint32_t immediate = Push(task, [&] { cancelled_ran = true; });
    const uint32_t delayed = PushDelayed(
        task,
        [&] {
            cancelled_ran = true;
            return 0;
        },
        1);
    const uint32_t kept = Push(task, [&] { ++ran; });
    EXPECT_TRUE(CKIVOTaskBase::CancelTask(task, immediate));
    EXPECT_TRUE(CKIVOTaskBase::CancelTask(task, delayed));
    ASSERT_TRUE(task->Start());
    ASSERT_TRUE(WaitUntil([&] { return ran.load() == 1; }));
    // True means that the request was accepted, not that a call was removed.
    EXPECT_TRUE(CKIVOTaskBase::CancelTask(task, kept));  // already ran: no effect
    // Shows that the cancel of a finished id neither stops the loop nor hits a later call.
    Push(task, [&] { ++ran; });
    ASSERT_TRUE(WaitUntil([&] { return ran.load() == 2; }));
    // Gives the 1 ms delayed call ample time to run if its cancel had been lost.
    kivo_msleep(20);
    EXPECT_FALSE(cancelled_ran.load());

    // Three ways to be refused: id 0, which no call can have, a null task, and the form without a
    // task on a thread that runs none.
    EXPECT_FALSE(CKIVOTaskBase::CancelTask(task, 0));
    EXPECT_FALSE(CKIVOTaskBase::CancelTask(nullptr, 5));
    EXPECT_FALSE(CKIVOTaskBase::CancelTask(5));  // no task on this thread
    EXPECT_TRUE(LogCapture::Instance().Contains("cancel task illegal argument!"));
    task->Stop();
    task->Release();
}

// Id 0 is what a refused push returns, so the counter must step over it when it wraps. The task is
// not started until the end, which keeps the earlier ids in use.
TEST_F(TaskTest, IdCounterWrapsAndSkipsZero) {
    TestTask* task = new TestTask("ids");
    task->SetNextTaskId(0xFFFFFFFEu);
    EXPECT_EQ(Push(task, [] {}), 0xFFFFFFFEu);
    EXPECT_EQ(Push(task, [] {}), 0xFFFFFFFFu);
    EXPECT_EQ(Push(task, [] {}), 1u);
    // Ids still in use are skipped, immediate ones as well as delayed ones.
    task->SetNextTaskId(0xFFFFFFFFu);
    // The counter starts at 0xFFFFFFFF, which is taken, steps over 0, finds 1 taken as well and
    // settles on 2.
    EXPECT_EQ(PushDelayed(
                  task, [] { return 0; }, 10),
              2u);
    EXPECT_EQ(Push(task, [] {}), 3u);
    task->SetNextTaskId(2u);
    // From 2 the search passes the delayed call holding 2 and the immediate one holding 3.
    EXPECT_EQ(Push(task, [] {}), 4u);
    // Ids below the counter after the wrap still cancel their own call.
    std::atomic<int> ran{0};
    // Were the cancel to miss, ran would go from 0 to 100 and then 101, so the wait for exactly 1
    // would time out.
    const uint32_t cancelled = Push(task, [&] { ran += 100; });
    Push(task, [&] { ++ran; });
    EXPECT_TRUE(CKIVOTaskBase::CancelTask(task, cancelled));
    ASSERT_TRUE(task->Start());
    ASSERT_TRUE(WaitUntil([&] { return ran.load() == 1; }));
    task->Stop();
    task->Release();
}

// A task whose idle sleep lasts an hour wakes for every call pushed, whether
// it is asleep by then or about to fall asleep.
TEST_F(TaskTest, SleepingTaskWakesForEachPushedCall) {
    // With an hour of idle sleep, a lost wake cannot be hidden by the next periodic turn: the 30
    // second wait fails first.
    CKIVOTaskBase* task = new CKIVOTaskBase("sleeper", 3600 * 1000, 1);
    ASSERT_TRUE(task->Start());
    std::atomic<int> ran{0};
    for (int i = 1; i <= 300; ++i) {
        // Two pushes out of three come right after the previous call ran, while the loop may still
        // be on its way to sleep; the third waits until it has probably dozed off.
        if (i % 3 == 0)
            kivo_msleep(1);  // asleep by now
        Push(task, [&] { ++ran; });
        // Waiting before the next push means that a later push cannot cover for a wake that was
        // lost.
        ASSERT_TRUE(WaitUntil([&] { return ran.load() == i; })) << i;
    }
    task->Stop();
    task->Release();
}

// A call the loop queues to itself is taken before the loop next waits: with
// an idle sleep of an hour, a chain of calls each queuing its follower (now
// or after 0 ms) ends at once.
TEST_F(TaskTest, CallsQueuedFromTheTaskItselfRunWithoutAWake) {
    // The base loop and the I/O loop are put through the same chain.
    const std::vector<std::function<CKIVOTaskBase*()>> makers = {
        [] { return new CKIVOTaskBase("self", 3600 * 1000, 1); },
        [] { return new CKIVOTaskIO("selfio", 3600 * 1000, 1); },
    };
    for (const auto& make : makers) {
        CKIVOTaskBase* task = make();
        ASSERT_TRUE(task->Start());
        std::atomic<int> ran{0};
        // The lambda refers to itself through the variable step, so step must stay alive until the
        // chain has ended; Stop comes before the loop body ends.
        std::function<void()> step = [&] {
            const int n = ++ran;
            if (n >= 200)
                return;
            // Odd counts queue the follower with a 0 ms delay and even ones queue it as immediate:
            // run 1 delays run 2, run 2 pushes run 3, and so on up to 200.
            if (n % 2 == 0)
                Push(task, step);
            else
                PushDelayed(task, [&] { step(); return 0; }, 0);
        };
        Push(task, step);
        EXPECT_TRUE(WaitUntil([&] { return ran.load() == 200; })) << task->GetName();
        task->Stop();
        task->Release();
    }
}

// Counts its loop turns: an idle loop turns only when there is something to do.
class TurnCountingTask : public CKIVOTaskBase {
  public:
    explicit TurnCountingTask(int idle_sleep_ms) : CKIVOTaskBase("turns", idle_sleep_ms, 1) {}
    // Counts on entry and leaves the work and the return value to the base class.
    bool Eachloop() override {
        ++turns;
        return CKIVOTaskBase::Eachloop();
    }
    std::atomic<int> turns{0};
};

// Reports its own destruction, which shows when the last reference to a queued call has gone.
class TrackedJob : public Job {
  public:
    // The flag is borrowed and must outlive the job; the job's own work is a stub, as the tests
    // look only at its lifetime.
    explicit TrackedJob(std::atomic<bool>* gone) : Job([] { return 0; }), gone_(gone) {}
    ~TrackedJob() override { *gone_ = true; }

  private:
    std::atomic<bool>* gone_;
};

// With a 1 ms idle time a polling loop would turn some 400 times while the
// delayed call waits; this one turns for the push, the due time and the call.
TEST_F(TaskTest, AnIdleTaskTurnsOnlyForPushesAndDueTimes) {
    TurnCountingTask* task = new TurnCountingTask(1);
    ASSERT_TRUE(task->Start());
    std::atomic<bool> first{false};
    // Running one call first takes the loop past its start-up turns before the count is read.
    Push(task, [&] { first = true; });
    ASSERT_TRUE(WaitUntil([&] { return first.load(); }));
    const int before = task->turns.load();
    EXPECT_GE(TimeToADelayedCall(task, 400), 400u);
    // The limit of 6 leaves slack over the three expected turns but is far below what polling
    // would reach.
    EXPECT_LE(task->turns.load() - before, 6);

    // A cancel wakes the loop too: the call's references go at once, not
    // at its due time an hour away.
    std::atomic<bool> gone{false};
    // Pushed without the PushDelayed helper, which would wrap the lambda in a plain Job that
    // cannot report its end.
    TrackedJob* job = new TrackedJob(&gone);
    const uint32_t id = CKIVOTaskBase::PushDelayTask(task, MakeCall(job), 3600 * 1000, 0);
    // From here on the queued call alone keeps the job alive, so gone turns true exactly when the
    // queue lets go of it.
    job->Release();
    ASSERT_NE(id, 0u);
    EXPECT_FALSE(gone.load());
    CKIVOTaskBase::CancelTask(task, id);
    EXPECT_TRUE(WaitUntil([&] { return gone.load(); }));
    task->Stop();
    task->Release();
}

// A cancel made on the loop's own thread needs no wake: the next turn applies
// it, so the call's references go long before its due time.
TEST_F(TaskTest, ACancelFromTheTaskItselfDropsTheCallAtTheNextTurn) {
    const std::vector<std::function<CKIVOTaskBase*()>> makers = {
        [] { return new CKIVOTaskBase("selfcancel", 1, 1); },
        [] { return new CKIVOTaskIO("selfcancelio", 1, 1); },
    };
    for (const auto& make : makers) {
        CKIVOTaskBase* task = make();
        ASSERT_TRUE(task->Start());
        std::atomic<bool> gone{false};
        std::atomic<bool> cancelled{false};
        // The push and the cancel both happen inside a call on the loop's thread, which is what
        // lets CancelTask find the task from the id alone.
        Push(task, [&] {
            TrackedJob* job = new TrackedJob(&gone);
            const uint32_t id =
                CKIVOTaskBase::PushDelayTask(task, MakeCall(job), 3600 * 1000, 0);
            job->Release();
            cancelled = CKIVOTaskBase::CancelTask(id);
        });
        EXPECT_TRUE(WaitUntil([&] { return gone.load(); })) << task->GetName();
        // Already set by now: the loop stores it before this call returns, and the job is dropped
        // on a later turn of the same thread.
        EXPECT_TRUE(cancelled.load());
        task->Stop();
        task->Release();
    }
}

// The forms without a task use the one running on the calling thread. The test thread has none, so
// they return 0 and log the reason, as an explicit null task also gives 0.
TEST_F(TaskTest, PushWithoutATaskIsRefused) {
    Job* job = new Job([] { return 0; });
    EXPECT_EQ(CKIVOTaskBase::PushTask(MakeCall(job)), 0u);
    EXPECT_TRUE(LogCapture::Instance().Contains("][task:"));
    EXPECT_TRUE(LogCapture::Instance().Contains("push task illegal argument!"));
    EXPECT_EQ(CKIVOTaskBase::PushDelayTask(MakeCall(job), 10, 0), 0u);
    EXPECT_TRUE(LogCapture::Instance().Contains("push delay illegal argument!"));
    EXPECT_EQ(CKIVOTaskBase::PushTask(nullptr, MakeCall(job), 2), 0u);
    job->Release();
}

TEST_F(TaskTest, StartTwiceAndStopBeforeStartAreRefused) {
    TestTask* task = new TestTask("twice");
    // Both refusals are logged with the id of the thread that made the call, here the test thread
    // and not the task's.
    const std::string self = std::to_string(static_cast<uint32_t>(kivothread_selfid()));
    // A refused Stop must leave the task usable: the Start below still succeeds.
    EXPECT_FALSE(task->Stop());
    EXPECT_TRUE(LogCapture::Instance().Contains("thread[" + self + "] has not started yet!"));
    EXPECT_FALSE(task->IsStarted());
    ASSERT_TRUE(task->Start());
    EXPECT_TRUE(task->IsStarted());
    EXPECT_FALSE(task->Start());
    EXPECT_TRUE(LogCapture::Instance().Contains("[warn  ]"));
    EXPECT_TRUE(LogCapture::Instance().Contains("thread[" + self + "] aready started!"));
    EXPECT_TRUE(task->Stop());
    task->Release();
}

TEST_F(TaskTest, ReleasingTheLastReferenceWithoutStopEndsTheThread) {
    std::atomic<int> stops{0};
    TestTask* task = new TestTask("nostop", &stops);
    ASSERT_TRUE(task->Start());
    std::atomic<bool> ran{false};
    Push(task, [&] { ran = true; });
    // Makes sure the thread is inside its loop before the last reference goes.
    ASSERT_TRUE(WaitUntil([&] { return ran.load(); }));
    task->Release();  // must not hang
    // Checked without waiting, so Release must have seen the thread through OnStop before it
    // returned.
    EXPECT_EQ(stops.load(), 1);
    EXPECT_TRUE(LogCapture::Instance().Contains("delete a Task[nostop]"));
}

// The last reference goes inside a call that the task itself is running. The thread cannot wait
// for its own end there, so the deletion has to be put off until the loop is done.
TEST_F(TaskTest, LastReleaseOnTheTaskThreadDeletesAfterTheLoop) {
    std::atomic<int> stops{0};
    TestTask* task = new TestTask("selfdel", &stops);
    std::atomic<int> after{0};
    Push(task, [task] { task->Release(); });
    // Queued before Start, so it is already waiting when the call ahead of it releases the task.
    Push(task, [&] { ++after; });  // still drained: the stop only drains
    ASSERT_TRUE(task->Start());    // the task is not touched here after this
    // The log line is the one sign of the end that can be awaited without using the task pointer.
    ASSERT_TRUE(LogCapture::Instance().WaitFor("delete a Task[selfdel]"));
    EXPECT_EQ(stops.load(), 1);
    EXPECT_EQ(after.load(), 1);
}

TEST_F(TaskTest, LongNameIsKeptAndTheTaskRuns) {
    // Linux thread names hold 15 characters plus the terminator, so the system sees
    // "a-task-name-lon" while the task keeps the full name.
    static const char kName[] = "a-task-name-longer-than-fifteen";
    TestTask* task = new TestTask(kName);
    ASSERT_TRUE(task->Start());
    // These are plain variables written on the task thread. Storing ran last and reading it first
    // is what makes them visible to the test thread.
    std::string name;
    std::string os_name;
    CKIVOTaskBase* current = nullptr;
    std::atomic<bool> ran{false};
    Push(task, [&] {
        name = kivothread_getname();
        char buffer[32] = {};
        pthread_getname_np(pthread_self(), buffer, sizeof(buffer));
        os_name = buffer;
        current = CKIVOTaskBase::GetCurrentTask();
        ran = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return ran.load(); }));
    EXPECT_EQ(name, kName);
    EXPECT_EQ(os_name, std::string(kName, 15));
    EXPECT_EQ(current, task);
    EXPECT_STREQ(task->GetName(), kName);
    // The current task belongs to a thread: the same call that gave the task inside the lambda
    // gives null here.
    EXPECT_EQ(CKIVOTaskBase::GetCurrentTask(), nullptr);
    task->Stop();
    task->Release();
}

TEST_F(TaskTest, CallOnAGoneTargetIsSkipped) {
    TestTask* task = new TestTask("gone");
    std::atomic<int> one_shot{0};
    std::atomic<int> repeating{0};
    // The test keeps its own reference to both jobs until the end, because Invalidate is called on
    // them while the queue may already have let them go.
    Job* once = new Job([&] { return ++one_shot; });
    Job* again = new Job([&] { return ++repeating; });
    CKIVOTaskBase::PushTask(task, MakeCall(once), 2);
    const uint32_t repeat_id = CKIVOTaskBase::PushDelayTask(task, MakeCall(again), 1, 1);
    // Done before Start, so the immediate call finds its target gone at its first and only turn.
    once->Invalidate();
    ASSERT_TRUE(task->Start());
    ASSERT_TRUE(WaitUntil([&] { return repeating.load() >= 2; }));
    again->Invalidate();
    // The id in the text ties the message to the repeating call, as the one-shot call is dropped
    // as well.
    const std::string message =
        "object is not valid anymore for task[" + std::to_string(repeat_id) + "], just remove it!";
    ASSERT_TRUE(LogCapture::Instance().WaitFor(message));
    const int seen = repeating.load();
    // Some twenty periods of the 1 ms call, enough for a further run to show.
    kivo_msleep(20);
    EXPECT_EQ(repeating.load(), seen);
    EXPECT_EQ(one_shot.load(), 0);
    task->Stop();
    task->Release();
    once->Release();
    again->Release();
}

TEST_F(TaskTest, ScopeCallStoresItsResult) {
    Job* job = new Job([] { return 42; });
    int result = 0;
    // The null pointer is the argument handed to Job::Run, and result receives what Run returns.
    CScopeCall call(job, job, &Job::Run, static_cast<CRefCount*>(nullptr), &result);
    CScopeCall copy = call;
    EXPECT_EQ(copy(), 42);
    EXPECT_EQ(result, 42);
    job->Invalidate();
    // Validity is asked of the job at the time of the call, so both existing copies are affected,
    // and Run is not entered.
    EXPECT_EQ(call(), kScopeCallTargetGone);
    EXPECT_EQ(CScopeCall()(), kScopeCallTargetGone);
    job->Release();  // the calls still hold it
    // Takes away a reference that belongs to one of the two calls; false shows that another
    // remains. The AddRef below must give it back before call and copy are destroyed.
    EXPECT_FALSE(call.holder()->Release());
    EXPECT_TRUE(copy.holder() == call.holder());
    call.holder()->AddRef();
}

// One notification as the observer saw it, with the check of its times already made.
struct ObservedEvent {
    uint32_t id;
    int type;
    int state;
    bool times_ok;
};

// Guards g_observed, which the observer fills and the test thread reads.
std::mutex g_observed_mutex;
std::vector<ObservedEvent> g_observed;
// Set before the observer is installed, because RecordObserved compares against it without the
// lock.
CKIVOTaskBase* g_observed_task = nullptr;

void RecordObserved(CKIVOTaskBase* task, task_observer_info* info) {
    // A queued call has neither time set, a started one has a start no earlier than its push and
    // no end, and a finished one ends no earlier than it started. Push 100, start 105, end 0 is
    // right for started but not for finished.
    const bool times_ok =
        (info->state == task_state_queued && info->start_time == 0 && info->end_time == 0) ||
        (info->state == task_state_started && info->start_time >= info->push_time &&
         info->end_time == 0) ||
        (info->state == task_state_finished && info->end_time >= info->start_time);
    {
        // Held for the append alone: the push below can enter this observer again on the same
        // thread, which would deadlock on a held mutex. Pushing just for id 1 keeps that from
        // going on without end.
        std::lock_guard<std::mutex> lock(g_observed_mutex);
        g_observed.push_back({info->task_id, info->type, info->state, times_ok});
    }
    // An observer that pushes must not deadlock.
    if (info->state == task_state_queued && info->task_id == 1)
        Push(task, [] {});
    EXPECT_EQ(task, g_observed_task);
}

TEST_F(TaskTest, ObserverSeesEveryStateOutsideTheLock) {
    TestTask* task = new TestTask("observed");
    g_observed_task = task;
    // Installed before the first push, so the queued state of id 1 is seen.
    task->SetTaskObserver(&RecordObserved);
    std::atomic<bool> done{false};
    const uint32_t first = Push(task, [] {});
    const uint32_t delayed = PushDelayed(
        task,
        [&] {
            done = true;
            return 0;
        },
        5);
    ASSERT_TRUE(task->Start());
    ASSERT_TRUE(WaitUntil([&] { return done.load(); }));
    // The finished state comes after the call body has set done, so the list is complete only once
    // the loop has ended.
    task->Stop();
    task->SetTaskObserver(nullptr);
    // Held to the end of the test. The observer was removed first, so Release cannot bring a
    // callback that waits for this mutex.
    std::lock_guard<std::mutex> lock(g_observed_mutex);
    // Picks out the states of one call in the order they arrived, checking type and times on the
    // way.
    auto states_of = [&](uint32_t id, int type) {
        std::vector<int> states;
        for (const ObservedEvent& e : g_observed) {
            if (e.id == id) {
                EXPECT_EQ(e.type, type);
                EXPECT_TRUE(e.times_ok);
                states.push_back(e.state);
            }
        }
        return states;
    };
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(states_of(first, task_type_immediate), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(states_of(delayed, task_type_delayed), (std::vector<int>{1, 2, 3}));
    // Three calls with three states each: first, delayed and the one pushed by the observer.
    EXPECT_EQ(g_observed.size(), 9u);  // the observer's own push included
    task->Release();
    // With a null task the callback must stay uncalled; RecordObserved would try to lock the mutex
    // held here.
    CKIVOTaskBase::Observer(nullptr, &RecordObserved, 1, 1, 1, 0, 0, 0);  // nothing
}

TEST_F(TaskTest, IdleAndStartedFlags) {
    // A null name is accepted and replaced by "unname".
    TestTask* task = new TestTask(nullptr);
    EXPECT_TRUE(LogCapture::Instance().Contains("create a Task[unname]"));
    EXPECT_TRUE(task->IsIdle());
    Push(
        task, [] {}, 1);
    EXPECT_FALSE(task->IsIdle());  // a low-priority call counts too
    Push(task, [] {});
    EXPECT_FALSE(task->IsIdle());
    ASSERT_TRUE(task->Start());
    ASSERT_TRUE(WaitUntil([&] { return task->IsIdle(); }));
    task->Stop();
    // An empty queue is not enough: a stopped task does not count as idle, though one not yet
    // started did above.
    EXPECT_FALSE(task->IsIdle());
    task->Release();
    EXPECT_TRUE(LogCapture::Instance().Contains("delete a Task[unname]["));

    CKIVOTaskBase* created = KIVOTaskCreate("created", 5);
    EXPECT_STREQ(created->GetName(), "created");
    EXPECT_FALSE(created->IsStarted());
    created->Release();
}

// The exit test runs in a child process: the stop at exit closes every task
// of the process for good.
struct ExitWatch {
    std::atomic<bool> loop_ended{false};
    std::atomic<bool> late_push_refused{false};
    std::atomic<bool> late_job_ran{false};
    std::atomic<bool> queued_job_ran{false};
    // Built before the stop is registered, so static destruction reaches it
    // only after that stop: it ends the child with what it saw.
    ~ExitWatch() {
        // Each bit marks one failed expectation, so 0 is a clean pass and 10, for example, means
        // that the late push was accepted (2) and the job queued at exit did not run (8). _Exit
        // ends the process from inside static destruction, where calling exit again is not
        // allowed.
        std::_Exit((loop_ended ? 0 : 1) | (late_push_refused ? 0 : 2) | (late_job_ran ? 4 : 0) |
                   (queued_job_ran ? 0 : 8));
    }
};

class ExitingTask : public CKIVOTaskBase {
  public:
    explicit ExitingTask(ExitWatch* watch) : CKIVOTaskBase("exiting", 1, 1), watch_(watch) {}
    // Lets the holding call in ExitWithARunningTask, which is outside the class, see the stop.
    bool StopRequested() const { return stop_requested(); }
    bool Eachloop() override {
        // The first turn after the stop request tries one push; setting the flag beforehand limits
        // it to that one.
        if (stop_requested() && !tried_late_push_) {
            tried_late_push_ = true;
            // The lambda copies this pointer instead of capturing this, so it does not depend on
            // the task object.
            ExitWatch* watch = watch_;
            watch_->late_push_refused = Push(this, [watch] { watch->late_job_ran = true; }) == 0;
        }
        return CKIVOTaskBase::Eachloop();
    }
    void OnStop() override {
        CKIVOTaskBase::OnStop();
        watch_->loop_ended = true;
    }

  private:
    ExitWatch* watch_;
    bool tried_late_push_ = false;
};

// Globals, because a function registered with atexit takes no arguments.
ExitingTask* g_exiting_task = nullptr;
ExitWatch* g_exit_watch = nullptr;

// Registered after the stop, so it runs just before it: a call queued then
// still runs while the task drains.
void QueueAtExit() {
    ExitWatch* watch = g_exit_watch;
    Push(g_exiting_task, [watch] { watch->queued_job_ran = true; });
}

void ExitWithARunningTask() {
    // Exit handlers and static destructors run in reverse order of registration. Building watch
    // first, then registering the stop and then QueueAtExit gives: queue the call, stop the tasks,
    // destroy watch.
    static ExitWatch watch;
    g_exit_watch = &watch;
    g_exiting_task = new ExitingTask(&watch);
    ExitingTask* task = g_exiting_task;
    task->Start();
    // Holds the task until the stop begins, so the call queued at exit waits.
    Push(task, [task] {
        while (!task->StopRequested())
            kivo_msleep(1);
    });
    CKIVOTaskBase::StopAllAtExit();
    std::atexit(&QueueAtExit);
    // ~ExitWatch replaces this code, so a child that ends with 100 did not get as far as
    // destroying watch.
    std::exit(100);
}

TEST(TaskExitTest, TasksEndBeforeStaticsGoAndCallsPushedDuringTheStopAreDropped) {
    // This style runs the test binary afresh for the child instead of continuing in a fork, which
    // would not carry over the parent's other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithARunningTask(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
