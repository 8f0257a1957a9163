// Local key-value database: one write and one read of a 256-byte value
// through the library's database wrapper (value scrambling included), against
// raw leveldb with the same options.
#include <benchmark/benchmark.h>

#include <leveldb/cache.h>
#include <leveldb/db.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "datacenter/kernel/storage/kivo_halla_database_operation.h"

#include "testing/temp_directory.h"

namespace {

// A fresh folder per call (Google Benchmark runs a benchmark several times),
// inside one private folder that goes at exit; "" when there is none.
std::string TempPath(const char* name) {
    static const kivo::testing::TempDirectory root("dc_db_bench");
    static int made = 0;
    if (root.path().empty())
        return std::string();
    return root.path() + "/" + name + std::to_string(++made);
}

const std::string kValue(256, 'v');

void BM_DbWriteRead_Kivo(benchmark::State& state) {
    const std::string path = TempPath("kivo");
    if (path.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    KIVO::KivoHallaDataBaseOperation db("0123456789abcdef");
    db.OpenDB(path);
    int i = 0;
    std::string out;
    for (auto _ : state) {
        const std::string key = "key" + std::to_string(i++ % 1000);
        db.AddData(key, kValue);
        benchmark::DoNotOptimize(db.ReadData(key, out));
    }
    db.DeleteDB(path);
}

void BM_DbWriteRead_Ref(benchmark::State& state) {
    const std::string path = TempPath("ref");
    if (path.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    leveldb::Options options;
    options.create_if_missing = true;
    std::unique_ptr<leveldb::Cache> cache(leveldb::NewLRUCache(1048576));
    options.block_cache = cache.get();
    options.write_buffer_size = 1048576;
    leveldb::DB* raw = nullptr;
    leveldb::DB::Open(options, path, &raw);
    std::unique_ptr<leveldb::DB> db(raw);
    leveldb::ReadOptions read;
    read.verify_checksums = false;
    int i = 0;
    std::string out;
    for (auto _ : state) {
        const std::string key = "key" + std::to_string(i++ % 1000);
        db->Put(leveldb::WriteOptions(), key, kValue);
        benchmark::DoNotOptimize(db->Get(read, key, &out).ok());
    }
    db.reset();
    leveldb::DestroyDB(path, leveldb::Options());
}

BENCHMARK(BM_DbWriteRead_Kivo);
BENCHMARK(BM_DbWriteRead_Ref);

}  // namespace

BENCHMARK_MAIN();
