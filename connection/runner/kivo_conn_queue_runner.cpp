/*
 * Runs jobs on a chosen task's thread: queued, delayed, or with the caller waiting for the end.
 * What cannot run at once goes through Post, which wraps the job and an optional event in a
 * reference-counted argument and pushes a call that reaches invoke on the task. Queued calls refer
 * to the runner through its Holder, which the destructor cuts loose.
 */
#include "connection/runner/kivo_conn_queue_runner.h"

#include "base/log/kivo_log.h"

namespace KIVO {
namespace BASE {

namespace {
constexpr char kTag[] = "CKivoQueueRunner";
constexpr int kNormalPriority = 2;
}  // namespace

CKivoQueueRunner::CKivoQueueRunner() : holder_(new Holder(this)) {}

CKivoQueueRunner::~CKivoQueueRunner() {
    // Calls still queued anywhere now find their target gone and are skipped.
    holder_->CutLoose();
    holder_->Release();
}

bool CKivoQueueRunner::OnTaskThread(CKIVOTaskBase* task) {
    return task != nullptr && CKIVOTaskBase::GetCurrentTask() == task;
}

void CKivoQueueRunner::RunInline(const std::function<void()>& job) {
    // Calling an empty std::function throws std::bad_function_call, so one is logged and skipped
    // instead.
    if (job)
        job();
    else
        syslog_ex(1, kivolog_error, kTag, __LINE__, "[CKivoQueueRunner] empty job, skip it");
}

uint32_t CKivoQueueRunner::Post(CKivoQueueRunner* runner,
                                const std::function<void()>& job,
                                CKIVOTaskBase* task,
                                int64_t delay_ms,
                                const std::shared_ptr<CKIVOEvent>& done,
                                int priority) {
    if (!runner || !task) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[CKivoQueueRunner::Post] runner = %p task = %p, job dropped",
                  static_cast<void*>(runner), static_cast<void*>(task));
        return 0;
    }
    auto* arg = new tagCallTaskArg(new kivo_functor_task(done, job));
    uint32_t id;
    {
        CScopeCall call(runner->holder_, runner, &CKivoQueueRunner::invoke, arg);
        arg->Release();  // the call and its queued copies own it now
        // A delay below 1, negative included, takes the immediate path. Only that path passes the
        // priority on; a delayed job ignores it.
        id = delay_ms < 1 ? CKIVOTaskBase::PushTask(task, call, priority)
                          : CKIVOTaskBase::PushDelayTask(task, call, delay_ms, 0);
    }
    return id;
}

uint32_t CKivoQueueRunner::AsyncRun(CKivoQueueRunner* runner,
                                    const std::function<void()>& job,
                                    CKIVOTaskBase* task,
                                    int priority) {
    return Post(runner, job, task, 0, nullptr, priority);
}

uint32_t CKivoQueueRunner::AsyncRun(CKivoQueueRunner* runner,
                                    const std::function<void()>& job,
                                    CKIVOTaskBase* task,
                                    int64_t delay_ms) {
    return Post(runner, job, task, delay_ms, nullptr, kNormalPriority);
}

// With no task, or already on its thread, the job runs before the return and the result is 0, so 0
// alone does not mean failure. Otherwise the job is only queued and the caller does not wait for
// it.
uint32_t CKivoQueueRunner::SyncRun(CKivoQueueRunner* runner,
                                   const std::function<void()>& job,
                                   CKIVOTaskBase* task) {
    if (!task || OnTaskThread(task)) {
        RunInline(job);
        return 0;
    }
    return Post(runner, job, task, 0, nullptr, kNormalPriority);
}

bool CKivoQueueRunner::SyncRunWait(CKivoQueueRunner* runner,
                                   const std::function<void()>& job,
                                   CKIVOTaskBase* task,
                                   int timeout_ms) {
    if (!task)
        return false;
    if (!job) {
        RunInline(job);  // logs the skip; nothing ran
        return false;
    }
    // Waiting for a job queued to this same thread would block the very thread that has to run it.
    if (OnTaskThread(task)) {
        RunInline(job);
        return true;
    }
    if (!task->IsStarted())
        return false;
    // Shared with the queued call, so the event still exists when the job finishes after the wait
    // has timed out.
    auto done = std::make_shared<CKIVOEvent>(1, 0);
    if (!done->GetHandle())
        return false;
    if (Post(runner, job, task, 0, done, kNormalPriority) == 0)
        return false;  // not queued: nothing would ever signal
    // A timeout returns false but does not withdraw the job, which can still run later; what it
    // captures by reference must live that long.
    return done->Wait(timeout_ms) == 0;
}

int CKivoQueueRunner::invoke(tagCallTaskArg* arg) {
    auto* functor = arg ? static_cast<kivo_functor_task*>(arg->task()) : nullptr;
    if (!functor)
        return 0;
    RunInline(functor->job);
    // Signalled after the job returns, so a waiter that wakes sees its effects.
    if (functor->done)
        functor->done->Signal();
    return 0;
}

}  // namespace BASE
}  // namespace KIVO
