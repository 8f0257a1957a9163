// The app log line of the data-centre library against a plain spdlog logger
// over spdlog's own rotating file sink, writing the same line.
#include <benchmark/benchmark.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <string>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/log/kivo_halla_logger.h"
#include "testing/temp_directory.h"

namespace {

const char kLine[] =
    "[room] attend finished, seq: 4711, code: 0, room_id: 1234567890, elapsed 37 ms";
constexpr size_t kLimit = 100 * 1024 * 1024;

// Removed with its logs at exit; "" when there is none.
const std::string& BenchFolder() {
    static const kivo::testing::TempDirectory folder("dc_logger_bench");
    return folder.path();
}

void BM_AppLog_Kivo(benchmark::State& state) {
    // The folder first: it then outlives the library's tasks at exit.
    if (BenchFolder().empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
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
    if (BenchFolder().empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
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
