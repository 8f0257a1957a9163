// The pool logic shared by the named-task pool and the default pool: three
// lists of tasks (in use, idle, told to stop), their creation, idle exit and
// release.
//
// Any thread may call in; the task hooks arrive on the tasks' own threads.
// Every list access is under the pool's lock. A task that stopped is released
// on the manager task (the task Init ran on), or on its own thread when there
// is none. Destroying a pool stops and joins every task it still holds, so no
// pool thread outlives it; tasks a caller still holds become invalid then.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "connection/base/kivo_conn_base.h"
#include "connection/pool/kivo_pool_task.h"

class CThreadPoolBase : public ICPoolTaskEvent {
  public:
    explicit CThreadPoolBase(int pool_type);
    ~CThreadPoolBase() override;

    void Init();
    void UnInit();
    void SetMaxBaseTaskCount(int n);
    void SetThreadAutoExit(int ms);

    void OnPoolTaskStart(CPoolTaskBase* task) override;
    void OnPoolTaskStop(CPoolTaskBase* task) override;
    void OnPoolTaskIdle(CPoolTaskBase* task) override;
    // Runs on the manager task: destroys a stopped task of the release list.
    void AutoReleasePoolTask(CPoolTaskBase* task);

    int pool_type() const { return pool_type_; }
    // Counts of the three lists, for observers; taken under the lock.
    size_t WorkCount();
    size_t IdleCount();
    size_t ReleaseCount();

  protected:
    using TaskList = std::vector<CPoolTaskBase*>;

    // Derived pools hand out a weak reference to themselves for posted releases.
    virtual std::weak_ptr<CThreadPoolBase> WeakSelf() = 0;
    // Stops, joins and releases every task, once; the most derived pool's
    // destructor runs it first (the hooks are virtual calls on this object).
    void ShutDown();

    // The following run with the lock held.
    CPoolTaskBase* CreateTask(int kind);
    bool MoveToTaskBase(CPoolTaskBase* task, TaskList* from, TaskList* to);
    bool AddToTaskBase(CPoolTaskBase* task, TaskList* to);
    static bool Contains(const TaskList& list, const CPoolTaskBase* task);
    static void StartIfStopped(CPoolTaskBase* task);
    // How long an idle-listed task idle for `idle_for_ms` may wait before
    // its auto-exit test passes; -1 when it never does.
    int IdleCheckMs(uint64_t idle_for_ms) const;

    std::mutex lock_;
    int name_counter_ = 0;
    int max_task_count_ = 15;
    int auto_exit_ms_ = 60000;
    std::shared_ptr<KIVO::CONNECTION::BaseImpl> base_;
    CKIVOTaskBase* manager_task_ = nullptr;
    TaskList work_;
    TaskList idle_;
    TaskList release_;
    const int pool_type_;
    bool shutting_down_ = false;
};
