// Queued calls built from lambdas, for the task and timer tests.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "base/task/kivo_refcount.h"
#include "base/task/kivo_scope_call.h"
#include "base/task/kivo_task.h"

namespace kivo_test {

// A reference-counted call target whose validity a test can switch off.
class Job : public CRefCountSafe {
  public:
    explicit Job(std::function<int()> fn) : fn_(std::move(fn)) {}
    // The parameter is ignored; it gives Run the signature that CScopeCall is used with.
    int Run(CRefCount*) { return fn_(); }
    // Asked on the task thread while a test may call Invalidate from its own, hence the atomic.
    bool IsCallTargetValid() override { return valid_.load(); }
    void Invalidate() { valid_.store(false); }

  private:
    std::function<int()> fn_;
    std::atomic<bool> valid_{true};
};

inline CScopeCall MakeCall(Job* job) {
    return CScopeCall(job, job, &Job::Run);
}

// Drops its own reference after the push, so the queued call becomes the job's owner. If the push
// is refused, the id is 0 and the job is freed here.
inline uint32_t Push(CKIVOTaskBase* task, std::function<void()> fn, int priority = 2) {
    Job* job = new Job([fn] {
        fn();
        return 0;
    });
    const uint32_t id = CKIVOTaskBase::PushTask(task, MakeCall(job), priority);
    job->Release();
    return id;
}

// Mode 0 runs the call once and mode 1 repeats it.
inline uint32_t PushDelayed(CKIVOTaskBase* task,
                            std::function<int()> fn,
                            int64_t delay_ms,
                            int mode = 0) {
    Job* job = new Job(std::move(fn));
    const uint32_t id = CKIVOTaskBase::PushDelayTask(task, MakeCall(job), delay_ms, mode);
    job->Release();
    return id;
}

// Polls a condition for up to `timeout_ms`.
template <class Condition>
bool WaitUntil(Condition condition, int timeout_ms = 30000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    // The condition is tested before the deadline, so one that already holds returns true without
    // sleeping.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace kivo_test
