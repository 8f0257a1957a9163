// The tasks of the worker thread pools and the interface they report through.
//
// A pool creates its tasks (not started) and holds their one reference; the
// hooks run on each task's own thread and report start, stop and idleness to
// the pool. The pool fields (times, owned, kind) are read and written only
// under the owning pool's lock.
#pragma once

#include <cstdint>

#include "base/socket/kivo_task_io.h"
#include "base/task/kivo_task.h"

class CPoolTaskBase;

class ICPoolTaskEvent {
  public:
    virtual ~ICPoolTaskEvent() = default;
    virtual void OnPoolTaskStart(CPoolTaskBase* task) = 0;
    virtual void OnPoolTaskStop(CPoolTaskBase* task) = 0;
    virtual void OnPoolTaskIdle(CPoolTaskBase* task) = 0;
};

// Task kinds.
constexpr int kPoolTaskNormal = 1;
constexpr int kPoolTaskIO = 2;

class CPoolTaskBase {
  public:
    CPoolTaskBase(ICPoolTaskEvent* pool, int kind) : pool_(pool), kind_(kind) {}
    virtual ~CPoolTaskBase() = default;

    virtual const char* GetName() = 0;
    virtual bool StopPoolTask() = 0;
    virtual bool IsIdle() = 0;
    // The task object itself.
    virtual CKIVOTaskBase* GetTask() = 0;

    uint64_t last_hand_out_ms = 0;
    // Breaks ties of hand-outs within one millisecond: rises with every hand-out.
    uint64_t hand_out_order = 0;
    uint64_t idle_start_ms = 0;
    // How long the idle task may wait before its pool wants to look at it
    // again (its auto-exit moment), -1 for no such moment. Set by the pool's
    // idle hook on the task's own thread, read there by its loop.
    int idle_check_ms = -1;
    bool owned = false;
    int kind() const { return kind_; }

  protected:
    ICPoolTaskEvent* pool() const { return pool_; }

  private:
    ICPoolTaskEvent* pool_;
    int kind_;
};

class CThreadPoolTaskBase : public CKIVOTaskBase, public CPoolTaskBase {
  public:
    CThreadPoolTaskBase(const char* name, ICPoolTaskEvent* pool);
    ~CThreadPoolTaskBase() override;

    const char* GetName() override { return CKIVOTaskBase::GetName(); }
    bool StopPoolTask() override { return Stop(); }
    bool IsIdle() override { return CKIVOTaskBase::IsIdle(); }
    CKIVOTaskBase* GetTask() override { return this; }

    void OnStart() override;
    void OnStop() override;
    void OnIdle() override;

  protected:
    int IdleWaitLimitMs() override { return idle_check_ms; }
};

class CThreadPoolIOTask : public CKIVOTaskIO, public CPoolTaskBase {
  public:
    CThreadPoolIOTask(const char* name, ICPoolTaskEvent* pool);
    ~CThreadPoolIOTask() override;

    const char* GetName() override { return CKIVOTaskBase::GetName(); }
    bool StopPoolTask() override;
    bool IsIdle() override { return CKIVOTaskBase::IsIdle(); }
    CKIVOTaskBase* GetTask() override { return this; }

    void OnStart() override;
    void OnStop() override;
    void OnIdle() override;

  protected:
    int IdleWaitLimitMs() override { return idle_check_ms; }
};

// A new task of `kind` named "base_<n>" or "io_<n>"; null for another kind.
CPoolTaskBase* CreatePoolTask(int kind, int n, ICPoolTaskEvent* pool);
