// A result callback's round trip through the callback centre: stored under a
// sequence number, answered by the engine stand-in on its callback thread
// "strata_cb", called there; against a std::promise / std::future hand-off
// to a condition-variable worker thread. 1M round trips each.
#include <benchmark/benchmark.h>

#include <atomic>
#include <future>
#include <thread>

#include "bench/condvar_worker.h"
#include "engine/kivo_strata_sdk.h"
#include "platform/strata_engine/kivo_strata_fake.h"

namespace {

constexpr int64_t kRoundTrips = 1000000;

void BM_ResultRoundTrip_Kivo(benchmark::State& state) {
    kivo_strata_fake_reset();
    KIVO::STRATA::IKivoStrataEngine* engine = KIVO::STRATA::KivoStrataSDK::createEngine(
        1, "bench-signature", false, KIVO::STRATA::KivoScenarioGeneral, nullptr);
    auto* center = KIVO::STRATA::KivoSingleton<KIVO::STRATA::KivoInternalCallbackCenter>::CreateInstance();
    std::atomic<int64_t> answered{0};
    int seq = 0;
    for (auto _ : state) {
        seq = seq == 1000000000 ? 1 : seq + 1;
        center->insertKivoUploadLogResultCallback(seq, [&answered](int) { ++answered; });
        kivo_strata_fake_fire_upload_log_result(seq, 0);  // returns once delivered
    }
    benchmark::DoNotOptimize(answered.load());
    std::atomic<bool> done{false};
    KIVO::STRATA::KivoStrataSDK::destroyEngine(engine, [&done] { done = true; });
    while (!done)
        std::this_thread::yield();
    kivo_strata_fake_reset();
}
BENCHMARK(BM_ResultRoundTrip_Kivo)->Iterations(kRoundTrips);

void BM_ResultRoundTrip_Ref(benchmark::State& state) {
    CondVarWorker worker;
    int64_t answered = 0;
    for (auto _ : state) {
        std::promise<int> promise;
        std::future<int> future = promise.get_future();
        worker.Post([&promise] { promise.set_value(0); });
        future.get();
        ++answered;
    }
    benchmark::DoNotOptimize(answered);
}
BENCHMARK(BM_ResultRoundTrip_Ref)->Iterations(kRoundTrips);

}  // namespace

BENCHMARK_MAIN();
