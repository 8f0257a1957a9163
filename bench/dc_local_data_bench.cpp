// "/base/set_local_data" from the router call to its answer (the main task,
// the database task and the library's database wrapper), against a raw
// leveldb Put of the same 256-byte value.
#include <benchmark/benchmark.h>

#include <leveldb/db.h>

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/kernel/storage/kivo_halla_dc_data_operation.h"

#include "testing/temp_directory.h"

namespace {

// A fresh folder per call (Google Benchmark runs a benchmark several times),
// inside one private folder that goes at exit; "" when there is none.
std::string TempPath(const char* name) {
    static const kivo::testing::TempDirectory root("dc_local_data_bench");
    static int made = 0;
    if (root.path().empty())
        return std::string();
    return root.path() + "/" + name + std::to_string(++made);
}

const std::string kValue(256, 'v');

struct Answers {
    std::mutex mutex;
    std::condition_variable cv;
    uint32_t last = 0;
};

void BM_LocalDataRoundTrip_Kivo(benchmark::State& state) {
    // The folder first: it then outlives the library's tasks at exit.
    const std::string path = TempPath("kivo");
    if (path.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    KIVO::KivoHallaDCImpl& impl = KIVO::KivoHallaDCImpl::Instance();
    impl.StartThreadIfNeeded();
    impl.GetDataOperation()->Init("Halla", path);
    Answers answers;
    auto router = impl.GetRouter();
    router->RegRouteCallbck(
        [&answers](uint32_t seq, const char*, const char*, void*) {
            std::lock_guard<std::mutex> lock(answers.mutex);
            answers.last = seq;
            answers.cv.notify_all();
        },
        nullptr);
    int i = 0;
    for (auto _ : state) {
        const std::string params =
            "{\"key\":\"key" + std::to_string(i++ % 1000) + "\",\"value\":\"" + kValue + "\"}";
        const uint32_t seq = router->RouteExecute("/base/set_local_data", params);
        std::unique_lock<std::mutex> lock(answers.mutex);
        answers.cv.wait(lock, [&] { return answers.last == seq; });
    }
    router->RegRouteCallbck(nullptr, nullptr);
}

void BM_LocalDataRoundTrip_Ref(benchmark::State& state) {
    const std::string path = TempPath("ref");
    if (path.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    leveldb::Options options;
    options.create_if_missing = true;
    leveldb::DB* raw = nullptr;
    leveldb::DB::Open(options, path, &raw);
    std::unique_ptr<leveldb::DB> db(raw);
    int i = 0;
    for (auto _ : state) {
        const std::string key = "key" + std::to_string(i++ % 1000);
        benchmark::DoNotOptimize(db->Put(leveldb::WriteOptions(), key, kValue).ok());
    }
    db.reset();
    leveldb::DestroyDB(path, leveldb::Options());
}

}  // namespace

BENCHMARK(BM_LocalDataRoundTrip_Kivo);
BENCHMARK(BM_LocalDataRoundTrip_Ref);
BENCHMARK_MAIN();
