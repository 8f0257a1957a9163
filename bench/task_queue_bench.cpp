// One million immediate calls pushed onto one task and run there, against a
// plain mutex + condition variable + deque worker doing the same.
#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "base/task/kivo_refcount.h"
#include "base/task/kivo_scope_call.h"
#include "base/task/kivo_task.h"
#include "base/thread/kivo_event_object.h"
#include "bench/condvar_worker.h"

namespace {

constexpr int kCalls = 1000000;

class Counter : public CRefCountSafe {
  public:
    int Bump(CRefCount*) {
        if (++count_ == target_)
            done_.Signal();
        return 0;
    }
    void Reset(int target) {
        count_ = 0;
        target_ = target;
    }
    void Wait() { done_.Wait(-1); }

  private:
    int count_ = 0;  // touched only on the task thread
    int target_ = 0;
    CKIVOEvent done_{0, 0};
};

void BM_TaskQueue_Kivo(benchmark::State& state) {
    CKIVOTaskBase* task = new CKIVOTaskBase("bench", 1, 1);
    task->Start();
    Counter* counter = new Counter();
    const CScopeCall call(counter, counter, &Counter::Bump);
    for (auto _ : state) {
        counter->Reset(kCalls);
        for (int i = 0; i < kCalls; ++i)
            CKIVOTaskBase::PushTask(task, call, 2);
        counter->Wait();
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
    task->Stop();
    task->Release();
    counter->Release();
}
BENCHMARK(BM_TaskQueue_Kivo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TaskQueue_Ref(benchmark::State& state) {
    CondVarWorker worker;
    int count = 0;
    int target = 0;
    CKIVOEvent done(0, 0);
    const std::function<void()> job = [&] {
        if (++count == target)
            done.Signal();
    };
    for (auto _ : state) {
        count = 0;
        target = kCalls;
        for (int i = 0; i < kCalls; ++i)
            worker.Post(job);
        done.Wait(-1);
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_TaskQueue_Ref)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
