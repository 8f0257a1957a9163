// One sample of the statistics page's machine figures from /proc (process
// and machine CPU, used memory) against getrusage(2) and sysinfo(2).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/sysinfo.h>

#include "platform/widget_toolkit/kivo_mac_utils.h"

namespace {

void BM_SystemFigures_Kivo(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(KivoMacUtils::getCpuSelfUsage());
        benchmark::DoNotOptimize(KivoMacUtils::getCpuTotalUsage());
        benchmark::DoNotOptimize(KivoMacUtils::getUsedMemoryMBSize());
    }
}
BENCHMARK(BM_SystemFigures_Kivo);

void BM_SystemFigures_Ref(benchmark::State& state) {
    for (auto _ : state) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        struct sysinfo info {};
        sysinfo(&info);
        benchmark::DoNotOptimize(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
        benchmark::DoNotOptimize(info.totalram - info.freeram);
    }
}
BENCHMARK(BM_SystemFigures_Ref);

}  // namespace

BENCHMARK_MAIN();
