// Named task threads with immediate, low-priority and delayed call queues.
//
// Any thread may push, cancel, start or stop; calls run only on the task's own
// thread, one at a time: per loop turn the cancellations, then one immediate
// call (the normal queue first, the low-priority queue only when it is empty),
// then one due delayed call. A turn without work waits until a call is pushed,
// a call is cancelled, a stop is requested or the next delayed call is due
// (an idle thread costs nothing); a derived task that must look again later
// bounds that wait. Stop drains the immediate queues; delayed calls not yet
// due stay queued for the next Start.
//
// Tasks are reference-counted and destroyed through Release: the last Release
// requests the stop and waits for the loop before deleting (a task released for
// the last time on its own thread is deleted once its loop has ended). Derived tasks may override
// the per-turn Eachloop (calling the base turn) and the OnStart / OnStop / OnIdle hooks, and must
// call EndThread first in their destructor when the loop uses their own members.
//
// At process exit (StopAllAtExit) every live task is stopped and joined before
// the static objects built until then are destroyed; from that moment pushes
// and starts are refused everywhere, so a call made during the stop is dropped.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "base/base_export.h"
#include "base/task/kivo_refcount.h"
#include "base/task/kivo_scope_call.h"
#include "base/thread/kivo_lock.h"

struct kivo_thread;
class CKIVOTaskQueues;
struct CKIVOQueuedCall;

// 0 lowest, 1 middle, anything else highest.
typedef int ethread_priority;
// 1 low-priority queue; anything else the normal queue (callers pass 2).
typedef int task_priority;
// 1 repeats at its delay; anything else runs once (callers pass 0).
typedef int etask_mode;

enum task_type { task_type_immediate = 1, task_type_delayed = 2 };
enum task_state_type { task_state_queued = 1, task_state_started = 2, task_state_finished = 3 };

struct task_observer_info {
    uint32_t task_id;
    int32_t type;   // task_type
    int32_t state;  // task_state_type
    uint64_t push_time;
    uint64_t start_time;
    uint64_t end_time;
};

class CKIVOTaskBase;
// Called for every queued, started and finished call, outside the task's lock.
typedef void (*task_observer)(CKIVOTaskBase* task, task_observer_info* info);

class KIVO_BASE_API CKIVOTaskBase : public CRefCountSafe {
  public:
    // `name` may be null. No thread runs until Start. `idle_sleep_ms` is
    // accepted for existing callers and unused: an idle loop waits for its
    // work instead of polling.
    CKIVOTaskBase(const char* name, int idle_sleep_ms, ethread_priority priority);
    ~CKIVOTaskBase() override;

    bool Release() override;

    bool Start();
    // Requests the stop; from another thread it also waits for the thread to end.
    bool Stop();
    bool IsStarted() const;
    bool IsIdle() const;
    // Ends the current wait of an idle loop, as a push does: it looks at its
    // queues again and, finding them empty, calls OnIdle. Any thread.
    void Wake();
    const char* GetName() const;
    // Low 32 bits of the task thread's id, 0 before the loop first starts.
    uint32_t GetThreadId() const { return thread_id_.load(std::memory_order_acquire); }

    static CKIVOTaskBase* GetCurrentTask();
    // Returns the new call's id, or 0 when nothing was queued.
    static uint32_t PushTask(CKIVOTaskBase* task, const CScopeCall& call, task_priority priority);
    static uint32_t PushTask(const CScopeCall& call);
    static uint32_t PushDelayTask(CKIVOTaskBase* task,
                                  const CScopeCall& call,
                                  int64_t delay_ms,
                                  etask_mode mode);
    static uint32_t PushDelayTask(const CScopeCall& call, int64_t delay_ms, etask_mode mode);
    // Marks an id for removal at the next loop turn; true whether or not it is still queued.
    static bool CancelTask(CKIVOTaskBase* task, uint32_t id);
    static bool CancelTask(uint32_t id);

    void SetTaskObserver(task_observer observer);
    static void Observer(CKIVOTaskBase* task,
                         task_observer fn,
                         uint32_t id,
                         int type,
                         int state,
                         uint64_t t1,
                         uint64_t t2,
                         uint64_t t3);

    static void* ThreadProc(void* arg);

    // Registers an exit handler that runs StopAll. Exit handlers run before
    // the static objects built before their registration are destroyed, so
    // call it once the state that the jobs read exists; each call registers
    // one more handler (the later ones find nothing left to stop).
    static void StopAllAtExit();
    // Refuses every further push and start in the process, then stops each
    // live task (its queued immediate calls still run) and joins its thread;
    // the calling thread's own task only gets the stop request. For the exit.
    static void StopAll();

    virtual bool Eachloop();
    virtual void OnStart();
    virtual void OnStop();
    virtual void OnIdle();
    virtual void Runloop();

  protected:
    // Requests the stop and waits for the thread (never for itself). Destructors
    // of derived tasks call it before freeing what their loop turn uses.
    void EndThread();
    // Where the next id search starts.
    void SetNextTaskId(uint32_t id);
    // The longest, in ms, that a turn without work may wait when no delayed
    // call is due sooner; -1 waits for a push, a cancel or a stop. Asked on
    // the task's thread after each such turn (after OnIdle when the queues
    // are empty).
    virtual int IdleWaitLimitMs() { return -1; }
    // Waits until woken or `ms` ms passed (-1: no limit). An I/O task waits
    // in its pump instead, so that its sockets end the wait too.
    virtual void WaitForWork(int ms);
    // Called on the pushing thread after a call was queued or a stop was
    // requested, so a task that waits elsewhere than in its idle sleep (an
    // I/O task in its pump) can end that wait too.
    virtual void OnWakeRequested() {}
    bool stop_requested() const { return stop_.load(std::memory_order_acquire); }

  private:
    // Wake, unless called on the loop's own thread.
    void WakeFromOutside();
    uint32_t Enqueue(const CScopeCall& call, task_priority priority);
    uint32_t EnqueueDelayed(const CScopeCall& call, int64_t delay_ms, etask_mode mode);
    bool OnOwnThread() const;
    // AddRef unless the count already reached 0 (the task is being deleted).
    bool TryAddRef();
    bool ShouldLeaveLoop();
    void RunDelayed(CKIVOQueuedCall&& delayed);
    // How long the turn just done without work may wait.
    int NextWaitMs();
    int64_t WallClockForObserver() const;
    void Report(uint32_t id, int type, int state, uint64_t push, uint64_t start, uint64_t end);

    ethread_priority priority_;
    std::atomic<uint32_t> thread_id_{0};
    std::atomic<kivo_thread*> thread_{nullptr};
    kivolock_t lock_;
    kivolock_t lifecycle_lock_;
    std::unique_ptr<CKIVOTaskQueues> queues_;
    std::string name_;
    std::atomic<task_observer> observer_{nullptr};
    std::atomic<bool> stop_{false};
    std::atomic<bool> delete_when_loop_ends_{false};
    std::mutex wake_mutex_;
    std::condition_variable wake_cv_;
    // A wake only takes the mutex while the loop sleeps or is about to: each
    // side sets its flag before it reads the other's.
    std::atomic<bool> wake_pending_{false};
    std::atomic<bool> idle_sleeping_{false};
};

// A task named `name` with idle sleep `p` and middle priority; not started.
KIVO_BASE_API CKIVOTaskBase* KIVOTaskCreate(const char* name, int p);
