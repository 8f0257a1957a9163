// kivo::strutf8::format against fmt::format: one log-like line from the same
// arguments, a fresh result each time.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "base/string/kivo_strutf8.h"

namespace {

const char kModule[] = "KivoConnectionHttp";
const char kUrl[] = "https://room.example.test/room/attend?seq=1234567";
constexpr int kLine = 418;
constexpr unsigned kSeq = 1234567u;
constexpr double kSeconds = 0.125;

void BM_StringFormat_Kivo(benchmark::State& state) {
    for (auto _ : state) {
        kivo::strutf8 line;
        line.format("[%s:%d] request seq[%u] url[%s] cost %.3f s, ret %d", kModule, kLine, kSeq,
                    kUrl, kSeconds, -1);
        benchmark::DoNotOptimize(line.c_str());
    }
}
BENCHMARK(BM_StringFormat_Kivo);

void BM_StringFormat_Ref(benchmark::State& state) {
    for (auto _ : state) {
        std::string line = fmt::format("[{}:{}] request seq[{}] url[{}] cost {:.3f} s, ret {}",
                                       kModule, kLine, kSeq, kUrl, kSeconds, -1);
        benchmark::DoNotOptimize(line.data());
    }
}
BENCHMARK(BM_StringFormat_Ref);

}  // namespace

BENCHMARK_MAIN();
