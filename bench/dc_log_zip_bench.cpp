// Zipping a log folder: the uploader's MakeZip against the zip command on
// the same files (skipped when zip is not installed).
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "datacenter/kernel/upload/kivo_halla_upload.h"
#include "testing/temp_directory.h"

namespace {

// Removed with its files at exit; "" when there is none.
const std::string& Folder() {
    // Declared before folder because the initializer below uses its path.
    static const kivo::testing::TempDirectory temp("kivo_zip_bench");
    // Runs once, on the first call, and both benchmarks call Folder() before their timed loops, so
    // writing the files is not measured.
    static const std::string folder = [] {
        const std::string& path = temp.path();
        // The empty path is kept as the result, and callers test for it to skip their run.
        if (path.empty())
            return path;
        // The fixed seed gives the same log text on each run, which keeps the compression work
        // comparable.
        std::mt19937 random(5);
        const char* names[] = {"kivoapplog.txt", "kivohalladclog.txt", "kivogatewaylog.txt",
                               "kivoconnection.txt"};
        for (const char* name : names) {
            // The stream closes at the end of each pass, so a file is fully written before
            // anything zips it.
            std::ofstream out(path + "/" + name);
            for (int line = 0; line < 40000; ++line)
                out << "[2026-12-21 18:00:00][" << random() % 100000 << "][notice][halladc_mt] "
                    << "request seq " << random() % 5000 << " answered in " << random() % 900
                    << " ms\n";
        }
        return path;
    }();
    return folder;
}

void BM_LogZip_Kivo(benchmark::State& state) {
    if (Folder().empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    KIVO::KivoHallaUploadEnv env;
    env.settings = [] {
        KIVO::UploadSettings settings;
        settings.log_folder = Folder();
        // These names must match the files written by Folder() and the list in the zip command
        // below, or the two sides would compress different data.
        settings.uploadable_log_names = {"kivoapplog.txt", "kivohalladclog.txt",
                                         "kivogatewaylog.txt", "kivoconnection.txt"};
        return settings;
    };
    env.next_seq = [] { return 1u; };
    KIVO::KivoHallaUpload upload(env);
    for (auto _ : state) {
        // A new parameter object for each pass, but with the same zip name, so the passes share
        // one archive name and a single remove after the loop is enough.
        auto param = std::make_shared<KIVO::UploadParam>();
        param->zip_name = "bench_kivo";
        if (!upload.MakeZip(param))
            state.SkipWithError("MakeZip failed");
    }
    remove((Folder() + "/bench_kivo.zip").c_str());
}

void BM_LogZip_Ref(benchmark::State& state) {
    // The shell returns non-zero when it cannot find the command.
    if (system("command -v zip >/dev/null 2>&1") != 0) {
        state.SkipWithError("zip is not installed");
        return;
    }
    if (Folder().empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    // The old archive is deleted first because zip would otherwise update it instead of building a
    // new one. The && chain makes a failure in any step show up as a non-zero status. Starting the
    // shell and the rm are part of the measured time.
    std::string command = "cd '" + Folder() +
                          "' && rm -f bench_ref.zip && zip -q -6 bench_ref.zip kivoapplog.txt "
                          "kivohalladclog.txt kivogatewaylog.txt kivoconnection.txt";
    for (auto _ : state) {
        if (system(command.c_str()) != 0)
            state.SkipWithError("zip failed");
    }
    remove((Folder() + "/bench_ref.zip").c_str());
}

// Wall time: the reference runs in a child process.
BENCHMARK(BM_LogZip_Kivo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LogZip_Ref)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
