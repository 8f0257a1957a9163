// The document library's log writer against spdlog's rotating file sink
// with the same sizes (5248000 bytes, 3 files), 10^6 prefixed lines at level
// 2. "Lines": until the lines are on disk; "Caller": what the logging thread
// pays (the writer's disk work runs on its own task).
#include <benchmark/benchmark.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>

#include "docsview/logger/kivo_log_writer_impl.h"
#include "testing/temp_directory.h"

namespace {

const char kLine[] =
    "[KEY_DOCAPI][kivo_docs_get_page_image][512]:seq: 4711, file id: 1234567890, page: 3, rate: 1.5";
constexpr uint64_t kMaxFileSize = 5248000;
constexpr int kFiles = 3;
constexpr int kLines = 1000000;

const std::string& BenchFolder() {
    static const kivo::testing::TempDirectory folder("docs_log_bench");
    return folder.path();
}

KIVO::LOGGER::KivoLogWriterImpl& Writer() {
    static auto* writer = [] {
        auto* w = new KIVO::LOGGER::KivoLogWriterImpl("Bench");
        w->Init(BenchFolder() + "/kivo", "kivodocslog.txt", kMaxFileSize, kFiles);
        w->SetLevel(2);
        return w;
    }();
    return *writer;
}

spdlog::logger& Reference() {
    static auto logger = [] {
        auto l = std::make_shared<spdlog::logger>(
            "ref", std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
                       BenchFolder() + "/ref/refdocslog.txt", kMaxFileSize, kFiles, false));
        // The writer's prefix: time with milliseconds, level, thread.
        l->set_pattern("[%Y-%m-%d %H:%M:%S,%e][%l][thread:%t]%v");
        l->set_level(spdlog::level::warn);
        return l;
    }();
    return *logger;
}

void BM_DocsLogLines_Kivo(benchmark::State& state) {
    auto& writer = Writer();
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i)
            writer.Write(2, kLine, true);
        writer.Flush();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_DocsLogLines_Kivo)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DocsLogLines_Ref(benchmark::State& state) {
    auto& logger = Reference();
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i)
            logger.warn("{}", kLine);
        logger.flush();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_DocsLogLines_Ref)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DocsLogCaller_Kivo(benchmark::State& state) {
    auto& writer = Writer();
    for (auto _ : state)
        writer.Write(2, kLine, true);
    state.SetItemsProcessed(state.iterations());
    writer.Flush();
}
BENCHMARK(BM_DocsLogCaller_Kivo)->Iterations(kLines);

void BM_DocsLogCaller_Ref(benchmark::State& state) {
    auto& logger = Reference();
    for (auto _ : state)
        logger.warn("{}", kLine);
    state.SetItemsProcessed(state.iterations());
    logger.flush();
}
BENCHMARK(BM_DocsLogCaller_Ref)->Iterations(kLines);

}  // namespace

BENCHMARK_MAIN();
