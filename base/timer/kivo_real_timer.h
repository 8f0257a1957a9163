// The timer engine behind CKIVOTimer: each timer is a delayed call on a task,
// tracked by timer id so that restarting and killing are exact.
//
// Every operation takes the engine's lock, so KillTimer is safe from any
// thread. An engine made for one thread still refuses SetTimer from a thread
// other than the task's. Queued timer calls keep the engine referenced, so it
// outlives its owner until the last of them is gone; OnTimer is never called
// once ClearOwner has returned.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "base/base_export.h"
#include "base/task/kivo_refcount.h"
#include "base/thread/kivo_lock.h"
#include "base/timer/kivo_timer.h"

class CKIVOTaskBase;
class CKIVOTimerBase;

// The argument of one queued firing. Counted atomically: the setting thread
// drops its reference while the task thread may already run the call.
class CKIVORealTimerArg : public CRefCountSafe {
  public:
    CKIVORealTimerArg(uint32_t id, uint64_t serial) : id_(id), serial_(serial) {}
    uint32_t id() const { return id_; }
    uint64_t serial() const { return serial_; }

  private:
    uint32_t id_;
    uint64_t serial_;
};

class KIVO_BASE_API CKIVORealTimer : public CRefCountSafe {
  public:
    CKIVORealTimer(CKIVOTimerBase* owner, bool multi_thread);
    ~CKIVORealTimer() override;

    void SetTimer(CKIVOTaskBase* task, uint32_t interval_ms, uint32_t id, bool once);
    void KillTimer(uint32_t id);
    // Waits for a running OnTimer on another thread; afterwards no OnTimer is called.
    void ClearOwner();

    // Run by the task loop for each firing: 1 when the timer is gone, else 0.
    int OnFire(CKIVORealTimerArg* arg);

  private:
    struct Entry {
        CKIVOTaskBase* task;  // referenced
        uint32_t task_id;
        bool once;
        uint64_t serial;
    };

    // Cancels the entry's call and removes it; the task reference goes to `released`.
    void RemoveLocked(std::map<uint32_t, Entry>::iterator it,
                      std::vector<CKIVOTaskBase*>* released);
    static void ReleaseTasks(const std::vector<CKIVOTaskBase*>& tasks);

    const bool multi_thread_;
    kivolock_t lock_;
    std::map<uint32_t, Entry> timers_;
    uint64_t next_serial_ = 1;
    // Held while OnTimer runs and while the owner is cleared.
    std::recursive_mutex owner_mutex_;
    CKIVOTimerBase* owner_;
};
