// One million immediate calls pushed onto one task and run there, against a
// plain mutex + condition variable + deque worker doing the same.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "base/task/kivo_refcount.h"
#include "base/task/kivo_scope_call.h"
#include "base/task/kivo_task.h"
#include "base/thread/kivo_event_object.h"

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

class Worker {
  public:
    Worker() : thread_([this] { Run(); }) {}
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    void Post(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

  private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (jobs_.empty())
                return;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stop_ = false;
    std::thread thread_;
};

void BM_TaskQueue_Ref(benchmark::State& state) {
    Worker worker;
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
