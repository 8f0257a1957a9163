// Timers that fire on their owner's task thread.
//
// A class derives from CKIVOTimer, calls SetTimer(interval, id, once) on its
// task's thread (the first call binds the calling thread's task when none is
// bound) and receives OnTimer(id) on that thread. Setting an existing id
// restarts it from now. KillTimer(id) cancels one timer, KillTimer(0xFFFFFFFF)
// all; it may be called from any thread. Destroying the owner cancels every
// timer and no OnTimer follows. Owners destroyed on a thread other than the
// task's must kill their timers in their own destructor, before the object
// stops being the derived class.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/base_export.h"

class CKIVOTaskBase;
class CKIVORealTimer;

// Id that KillTimer reads as "every timer of the owner".
constexpr unsigned int kKivoAllTimers = 0xFFFFFFFFu;

class KIVO_BASE_API CKIVOTimerBase {
  public:
    virtual void OnTimer(unsigned int id) = 0;
    virtual ~CKIVOTimerBase() = default;
};

class KIVO_BASE_API CKIVOTimer : public CKIVOTimerBase {
  public:
    // multiThread: not 0 lets SetTimer run on any thread. task may be null.
    explicit CKIVOTimer(unsigned char multiThread = 0, CKIVOTaskBase* task = nullptr);
    CKIVOTimer(const CKIVOTimer&) = delete;
    CKIVOTimer& operator=(const CKIVOTimer&) = delete;
    ~CKIVOTimer() override;

    // Binding another task kills every timer set on the previous one; null unbinds.
    void SetTimerTask(CKIVOTaskBase* task);
    // once: 0 repeats.
    void SetTimer(unsigned int interval_ms, unsigned int id, unsigned char once);
    void KillTimer(unsigned int id);

  protected:
    CKIVOTaskBase* GetTimerTask() const { return task_.load(std::memory_order_acquire); }

  private:
    CKIVORealTimer* engine_;
    std::atomic<CKIVOTaskBase*> task_{nullptr};  // referenced
};

// Timers on tasks chosen per call; every operation may run on any thread.
class KIVO_BASE_API CKIVOTimer_MultiThread : public CKIVOTimerBase {
  public:
    CKIVOTimer_MultiThread();
    CKIVOTimer_MultiThread(const CKIVOTimer_MultiThread&) = delete;
    CKIVOTimer_MultiThread& operator=(const CKIVOTimer_MultiThread&) = delete;
    ~CKIVOTimer_MultiThread() override;

    // A null task sets nothing.
    void SetTimer(CKIVOTaskBase* task,
                  unsigned int interval_ms,
                  unsigned int id,
                  unsigned char once);
    void KillTimer(unsigned int id);

  private:
    CKIVORealTimer* engine_;
};
