// Hands function-object jobs (no arguments, no result) to task threads.
//
// Each job becomes a queued call bound to the runner's scope holder; once the
// runner is destroyed the holder is cut loose and jobs not yet run are skipped.
// Any thread may post. An empty job is skipped at its turn with an error log.
// A done event is signalled after the job has run, or when the job is dropped
// without running (runner gone, task destroyed), so no waiter is left hanging.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/base_export.h"
#include "base/task/kivo_refcount.h"
#include "base/task/kivo_task.h"
#include "base/thread/kivo_event_object.h"

namespace KIVO {
namespace UTILS {

class CKivoQueueRunner;

// The argument of a queued job: owns the job and its share of the done event.
class KIVO_BASE_API tagCallTaskArg : public CRefCountSafe {
  public:
    tagCallTaskArg(const std::function<void()>& job, std::shared_ptr<CKIVOEvent> done);
    ~tagCallTaskArg() override;

    // Runs the job (an empty one is logged and skipped), then signals the event.
    void Run();

  private:
    std::function<void()> job_;
    std::shared_ptr<CKIVOEvent> done_;
    bool ran_ = false;
};

class KIVO_BASE_API CKivoQueueRunner {
  public:
    CKivoQueueRunner();
    CKivoQueueRunner(const CKivoQueueRunner&) = delete;
    CKivoQueueRunner& operator=(const CKivoQueueRunner&) = delete;
    ~CKivoQueueRunner();

    // Queues a copy of job on task: with a delay of 1 ms or more as a one-shot
    // delayed call, otherwise at the tail of the normal queue. Returns the task's
    // call id, 0 when nothing was queued (null runner or task, full queue).
    static uint32_t post_job(CKivoQueueRunner* runner,
                             const std::function<void()>& job,
                             CKIVOTaskBase* task,
                             int64_t delay_ms = 0,
                             const std::shared_ptr<CKIVOEvent>& done = nullptr);
    // Runs job at once when no task is given or the caller is on the task's
    // thread (result 0); otherwise posts it without delay and returns the id.
    static uint32_t run_job(CKivoQueueRunner* runner,
                            const std::function<void()>& job,
                            CKIVOTaskBase* task);
    // Runs job on task and returns once it has run (inline on the task's own
    // thread or without a task). Waits without limit: use it on running tasks.
    static void sync_job(CKivoQueueRunner* runner,
                         const std::function<void()>& job,
                         CKIVOTaskBase* task);

    uint32_t post_job(const std::function<void()>& job,
                      CKIVOTaskBase* task,
                      int64_t delay_ms = 0,
                      const std::shared_ptr<CKIVOEvent>& done = nullptr) {
        return post_job(this, job, task, delay_ms, done);
    }
    uint32_t run_job(const std::function<void()>& job, CKIVOTaskBase* task) {
        return run_job(this, job, task);
    }
    void sync_job(const std::function<void()>& job, CKIVOTaskBase* task) {
        sync_job(this, job, task);
    }

    // The member a queued job runs through on the task thread; always 0.
    int invoke(tagCallTaskArg* arg);

  private:
    class ScopeHolder;
    ScopeHolder* holder_;
};

}  // namespace UTILS
}  // namespace KIVO
