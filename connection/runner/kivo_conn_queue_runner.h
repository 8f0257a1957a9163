// The connection layer's queue runner: turns std::function jobs into queued
// calls on task threads.
//
// Every call targets the runner's scope holder, so a job whose turn comes
// after the runner was destroyed is skipped (and its waiter times out). Any
// thread may post. A job runs on the task's thread, except when SyncRun or
// SyncRunWait is called on that thread (or SyncRun without a task): then it
// runs inline before the call returns. An empty job is skipped with an error
// log. SyncRunWait must not be called while holding a lock the task needs to
// reach the job. The runner is separate from KIVO::UTILS::CKivoQueueRunner of
// the base library, which serves the data-centre modules.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/base_export.h"
#include "base/task/kivo_refcount.h"
#include "base/task/kivo_task.h"
#include "base/thread/kivo_event_object.h"
#include "connection/runner/kivo_scope_holder.h"

namespace KIVO {
namespace BASE {

class kivo_task_call_base {
  public:
    virtual ~kivo_task_call_base() = default;
};

class CKivoQueueRunner;

// The argument object of one queued job; owns the functor task.
class tagCallTaskArg : public CRefCountSafe {
  public:
    explicit tagCallTaskArg(kivo_task_call_base* task) : task_(task) {}
    ~tagCallTaskArg() override { delete task_; }
    kivo_task_call_base* task() const { return task_; }

  private:
    kivo_task_call_base* task_;
};

class KIVO_BASE_API CKivoQueueRunner {
  public:
    // One job and, when a caller waits for it, the event to signal after it ran.
    class kivo_functor_task : public kivo_task_call_base {
      public:
        kivo_functor_task(std::shared_ptr<CKIVOEvent> done, const std::function<void()>& job)
            : done(std::move(done)), job(job) {}
        std::shared_ptr<CKIVOEvent> done;
        std::function<void()> job;
    };

    using Holder = CScopeHolder<CKivoQueueRunner, false, CRefCountSafe>;

    CKivoQueueRunner();
    CKivoQueueRunner(const CKivoQueueRunner&) = delete;
    CKivoQueueRunner& operator=(const CKivoQueueRunner&) = delete;
    ~CKivoQueueRunner();

    // Posts job to task; priority 1 is the low-priority queue, anything else
    // the normal one. Returns the call id, 0 when nothing was queued (null
    // runner or task, full queue).
    static uint32_t AsyncRun(CKivoQueueRunner* runner,
                             const std::function<void()>& job,
                             CKIVOTaskBase* task,
                             int priority);
    // Posts job to run once after delay_ms (normal queue); a delay below 1
    // posts at once. Pass the delay as int64_t: a plain int literal picks the
    // priority overload above.
    static uint32_t AsyncRun(CKivoQueueRunner* runner,
                             const std::function<void()>& job,
                             CKIVOTaskBase* task,
                             int64_t delay_ms);
    // Runs job inline (result 0) without a task or on the task's own thread;
    // otherwise posts it and returns the id. Never waits.
    static uint32_t SyncRun(CKivoQueueRunner* runner,
                            const std::function<void()>& job,
                            CKIVOTaskBase* task);
    // True when job has run: inline on the task's own thread, or on the task
    // within timeout_ms (a negative time-out waits without limit). A null or
    // unstarted task, or an empty job, gives false at once without running
    // anything. A time-out does not cancel the job; it still runs later.
    static bool SyncRunWait(CKivoQueueRunner* runner,
                            const std::function<void()>& job,
                            CKIVOTaskBase* task,
                            int timeout_ms);

    // What the queued call runs on the task thread; always 0.
    int invoke(tagCallTaskArg* arg);

  private:
    static uint32_t Post(CKivoQueueRunner* runner,
                         const std::function<void()>& job,
                         CKIVOTaskBase* task,
                         int64_t delay_ms,
                         const std::shared_ptr<CKIVOEvent>& done,
                         int priority);
    static bool OnTaskThread(CKIVOTaskBase* task);
    static void RunInline(const std::function<void()>& job);

    Holder* holder_;
};

}  // namespace BASE
}  // namespace KIVO
