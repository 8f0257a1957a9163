// Our rotating log file front-end against spdlog's own rotating file sink:
// lines per second for the same lines, pattern and rotation settings.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include <spdlog/sinks/rotating_file_sink.h>

#include "base/logfile/logger.h"

namespace {

// WriteLines drives both loggers through one template, so the pattern, the arguments and the flush
// match. Each benchmark prepares an empty folder, writes inside an inner scope so that the logger
// is gone by its end, and then deletes the folder.
constexpr std::size_t kMaxSize = 4 * 1024 * 1024;
constexpr std::size_t kBackups = 3;
const char kPattern[] = "[%Y-%m-%d %H:%M:%S.%e][%t][%l] %v";

std::filesystem::path Folder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("kivo_logfile_bench_" + std::to_string(::getpid())) / name;
    // A benchmark function can be run several times while the iteration count is settled, so files
    // left by an earlier run are cleared first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

template <typename Logger>
void WriteLines(benchmark::State& state, Logger& log) {
    log.set_pattern(kPattern);
    int i = 0;
    for (auto _ : state) {
        log.info("[KivoHallaRoom::OnReply] seq {} code {} cost {} ms room 9876543210", i, 0,
                 i % 97);
        ++i;
    }
    // The final flush falls after the timed loop; rotations that happen while writing fall inside
    // it.
    log.flush();
    state.SetItemsProcessed(state.iterations());
}

void BM_LogFile_Kivo(benchmark::State& state) {
    const auto folder = Folder("kivo");
    {
        auto log = klogger::make_rotating_logger("bench", (folder / "app.log").string(), kMaxSize,
                                                 kBackups);
        log->set_headinfo("bench head info");
        WriteLines(state, *log);
    }
    std::filesystem::remove_all(folder);
}

void BM_LogFile_Ref(benchmark::State& state) {
    const auto folder = Folder("ref");
    {
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            (folder / "app.log").string(), kMaxSize, kBackups);
        // Built directly, the logger is not entered in spdlog's registry, so a repeated run can
        // reuse the name.
        spdlog::logger log("bench", sink);
        WriteLines(state, log);
    }
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_LogFile_Kivo);
BENCHMARK(BM_LogFile_Ref);

}  // namespace

BENCHMARK_MAIN();
