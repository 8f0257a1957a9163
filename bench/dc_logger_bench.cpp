// The app log line of the data-centre library against a plain spdlog logger
// over spdlog's own rotating file sink, writing the same line.
#include <benchmark/benchmark.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <string>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/log/kivo_halla_logger.h"

namespace {

const char kLine[] =
    "[room] attend finished, seq: 4711, code: 0, room_id: 1234567890, elapsed 37 ms";
constexpr size_t kLimit = 100 * 1024 * 1024;

std::string BenchFolder() {
    static std::string folder = [] {
        char pattern[] = "/tmp/dc_logger_bench_XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

void BM_AppLog_Kivo(benchmark::State& state) {
    KIVO::KivoHallaDCImpl& impl = KIVO::KivoHallaDCImpl::Instance();
    if (!impl.GetLogger(KIVO::LoggerType::App) &&
        impl.SetLogFolder((BenchFolder() + "/kivo").c_str(), kLimit, false) != 0) {
        state.SkipWithError("log folder");
        return;
    }
    for (auto _ : state)
        KIVO::KivoHallaLogger::writeAppLog(2, kLine);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppLog_Kivo);

void BM_AppLog_Ref(benchmark::State& state) {
    static auto logger = std::make_shared<spdlog::logger>(
        "ref", std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
                   BenchFolder() + "/ref/refapplog.txt", kLimit, 3, false));
    // The app log flushes info lines once its flush rule has run: same here.
    logger->flush_on(spdlog::level::info);
    for (auto _ : state)
        logger->log(spdlog::level::info, "{}", kLine);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppLog_Ref);

}  // namespace

BENCHMARK_MAIN();
