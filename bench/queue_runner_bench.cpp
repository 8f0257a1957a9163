// Hand-off of a job to a task thread: the connection layer's queue runner
// posting onto a task against a plain std::condition_variable hand-off to a
// waiting worker thread. Latency is one job's trip from the post to its run,
// with the caller spinning on the job's flag; throughput is a burst of jobs.
#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "base/task/kivo_task.h"
#include "connection/runner/kivo_conn_queue_runner.h"
#include "bench/condvar_worker.h"

namespace {

using KIVO::BASE::CKivoQueueRunner;

void SpinUntil(const std::atomic<bool>& flag) {
    while (!flag.load(std::memory_order_acquire)) {
    }
}

// Idle sleep of the task under test, in ms (the layer's own tasks use 10).
void RunnerHandoff(benchmark::State& state, int idle_sleep_ms) {
    CKivoQueueRunner runner;
    auto* task = new CKIVOTaskBase("bench", idle_sleep_ms, 1);
    task->Start();
    std::atomic<bool> ran{false};
    for (auto _ : state) {
        ran.store(false, std::memory_order_relaxed);
        CKivoQueueRunner::AsyncRun(
            &runner, [&ran] { ran.store(true, std::memory_order_release); }, task, 2);
        SpinUntil(ran);
    }
    task->Release();
}

void BM_AsyncRunHandoff_Kivo(benchmark::State& state) {
    RunnerHandoff(state, 1);
}

void BM_AsyncRunHandoffIdle10_Kivo(benchmark::State& state) {
    RunnerHandoff(state, 10);
}

void BM_AsyncRunHandoff_Ref(benchmark::State& state) {
    CondVarWorker worker;
    std::atomic<bool> ran{false};
    for (auto _ : state) {
        ran.store(false, std::memory_order_relaxed);
        worker.Post([&ran] { ran.store(true, std::memory_order_release); });
        SpinUntil(ran);
    }
}

constexpr int kBurst = 1000;

void BM_AsyncRunBurst_Kivo(benchmark::State& state) {
    CKivoQueueRunner runner;
    auto* task = new CKIVOTaskBase("bench", 1, 1);
    task->Start();
    std::atomic<int> ran{0};
    for (auto _ : state) {
        ran.store(0, std::memory_order_relaxed);
        for (int i = 0; i < kBurst; ++i)
            CKivoQueueRunner::AsyncRun(
                &runner, [&ran] { ran.fetch_add(1, std::memory_order_acq_rel); }, task, 2);
        while (ran.load(std::memory_order_acquire) != kBurst) {
        }
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
    task->Release();
}

void BM_AsyncRunBurst_Ref(benchmark::State& state) {
    CondVarWorker worker;
    std::atomic<int> ran{0};
    for (auto _ : state) {
        ran.store(0, std::memory_order_relaxed);
        for (int i = 0; i < kBurst; ++i)
            worker.Post([&ran] { ran.fetch_add(1, std::memory_order_acq_rel); });
        while (ran.load(std::memory_order_acquire) != kBurst) {
        }
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}

BENCHMARK(BM_AsyncRunHandoff_Kivo)->UseRealTime();
BENCHMARK(BM_AsyncRunHandoff_Ref)->UseRealTime();
BENCHMARK(BM_AsyncRunHandoffIdle10_Kivo)->UseRealTime()->Iterations(200);
BENCHMARK(BM_AsyncRunBurst_Kivo)->UseRealTime();
BENCHMARK(BM_AsyncRunBurst_Ref)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
