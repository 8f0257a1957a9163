/*
 * Wraps a job and an optional done event in a counted argument, binds it to the runner through a
 * scope call and pushes that call to a task. When the call runs, invoke passes control to the
 * argument's Run. The call refers to the runner's holder, which outlives the runner as long as
 * calls still hold it and tells them whether the runner exists.
 */
#include "base/task/kivo_queue_runner.h"

#include <utility>

#include "base/log/kivo_log.h"
#include "base/thread/kivo_thread.h"

namespace KIVO {
namespace UTILS {

namespace {
constexpr char kTag[] = "QueueRunner";
}  // namespace

// Stands in for the runner in queued calls; answers "gone" once cut loose.
class CKivoQueueRunner::ScopeHolder : public CRefCountSafe {
  public:
    explicit ScopeHolder(CKivoQueueRunner* runner) : runner_(runner) {}
    void CutLoose() { runner_.store(nullptr, std::memory_order_release); }
    CRefCountSafe* GetCallHolder() override { return nullptr; }
    // The acquire load pairs with the release store in CutLoose.
    bool IsCallTargetValid() override { return runner_.load(std::memory_order_acquire) != nullptr; }

  private:
    std::atomic<CKivoQueueRunner*> runner_;
};

tagCallTaskArg::tagCallTaskArg(const std::function<void()>& job, std::shared_ptr<CKIVOEvent> done)
    : job_(job), done_(std::move(done)) {}

tagCallTaskArg::~tagCallTaskArg() {
    // Covers a job that was dropped before its turn. After Run, ran_ is set and the event is not
    // signalled a second time.
    if (!ran_ && done_)
        done_->Signal();
}

void tagCallTaskArg::Run() {
    if (job_)
        job_();
    else
        syslog(kivolog_error, kTag, __LINE__, "empty job, skip it!");
    ran_ = true;
    if (done_)
        done_->Signal();
}

CKivoQueueRunner::CKivoQueueRunner() : holder_(new ScopeHolder(this)) {}

CKivoQueueRunner::~CKivoQueueRunner() {
    // Queued calls keep their own references to the holder, so it must be told that the runner is
    // gone before the runner's reference is given up.
    holder_->CutLoose();
    holder_->Release();
}

int CKivoQueueRunner::invoke(tagCallTaskArg* arg) {
    if (arg)
        arg->Run();
    return 0;
}

uint32_t CKivoQueueRunner::post_job(CKivoQueueRunner* runner,
                                    const std::function<void()>& job,
                                    CKIVOTaskBase* task,
                                    int64_t delay_ms,
                                    const std::shared_ptr<CKIVOEvent>& done) {
    if (!runner) {
        syslog(kivolog_error, kTag, __LINE__, "post_job without a runner!");
        // No argument object exists yet, so done is not signalled on this path; a caller has to
        // check for 0 before waiting.
        return 0;
    }
    tagCallTaskArg* arg = new tagCallTaskArg(job, done);
    uint32_t id;
    {
        CScopeCall call(runner->holder_, runner, &CKivoQueueRunner::invoke, arg);
        arg->Release();  // the call holds it now
        id = delay_ms >= 1 ? CKIVOTaskBase::PushDelayTask(task, call, delay_ms, 0)
                           : CKIVOTaskBase::PushTask(task, call, 2);
    }
    return id;
}

uint32_t CKivoQueueRunner::run_job(CKivoQueueRunner* runner,
                                   const std::function<void()>& job,
                                   CKIVOTaskBase* task) {
    if (!task || task->GetThreadId() == static_cast<uint32_t>(kivothread_selfid())) {
        if (job)
            job();
        else
            syslog(kivolog_error, kTag, __LINE__, "empty job, skip it!");
        return 0;
    }
    return post_job(runner, job, task);
}

void CKivoQueueRunner::sync_job(CKivoQueueRunner* runner,
                                const std::function<void()>& job,
                                CKIVOTaskBase* task) {
    if (!task || task->GetThreadId() == static_cast<uint32_t>(kivothread_selfid())) {
        // Waiting on the task's own thread would block the very thread that has to run the job, so
        // it runs inline.
        run_job(runner, job, task);
        return;
    }
    // The event is shared with the queued argument, so it stays alive until both the waiter and
    // the signalling side have let go.
    auto done = std::make_shared<CKIVOEvent>(1, 0);
    if (post_job(runner, job, task, 0, done) == 0)
        return;  // not queued: nothing will ever signal
    done->Wait(-1);
}

}  // namespace UTILS
}  // namespace KIVO
