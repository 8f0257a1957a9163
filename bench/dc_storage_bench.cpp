// Encrypted local files: the hex-mode file form of a 16 KiB document through
// the local storage, against OpenSSL EVP with the same key and IV plus the
// same hex framing.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/dc_bench_openssl.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/kernel/storage/kivo_halla_local_storage.h"

namespace {

const char kStorageKey[] = "bench-storage-key";

std::string Document() {
    std::string doc = "{\"pref\":{";
    while (doc.size() < 16384)
        doc += "\"k" + std::to_string(doc.size()) + "\":\"value text\",";
    doc += "\"end\":1}}";
    return doc;
}

kivo::strutf8 K(const std::string& s) {
    return kivo::strutf8(s.data(), static_cast<unsigned>(s.size()));
}

void BM_LocalFileEncrypt_Kivo(benchmark::State& state) {
    KIVO::KivoHallaLocalStorage storage{kivo::strutf8(kStorageKey)};
    const kivo::strutf8 content = K(Document());
    for (auto _ : state) {
        kivo::strutf8 out;
        storage.EncryptContent(content, out, true);
        benchmark::DoNotOptimize(out.size());
    }
    state.SetBytesProcessed(state.iterations() * content.size());
}

void BM_LocalFileEncrypt_Ref(benchmark::State& state) {
    const std::string key = dc_bench::Md5Hex(kStorageKey);
    const std::string iv = KIVO::Builtins()->storage_hex_iv;
    const std::string content = Document();
    for (auto _ : state) {
        std::string out = "ovik" + dc_bench::Hex(dc_bench::EvpCbc(true, content, key, iv)) + "kivo";
        benchmark::DoNotOptimize(out.size());
    }
    state.SetBytesProcessed(state.iterations() * content.size());
}

void BM_LocalFileDecrypt_Kivo(benchmark::State& state) {
    KIVO::KivoHallaLocalStorage storage{kivo::strutf8(kStorageKey)};
    kivo::strutf8 framed;
    storage.EncryptContent(K(Document()), framed, true);
    for (auto _ : state) {
        kivo::strutf8 out;
        storage.DecryptContent(framed, out, true);
        benchmark::DoNotOptimize(out.size());
    }
    state.SetBytesProcessed(state.iterations() * Document().size());
}

void BM_LocalFileDecrypt_Ref(benchmark::State& state) {
    const std::string key = dc_bench::Md5Hex(kStorageKey);
    const std::string iv = KIVO::Builtins()->storage_hex_iv;
    const std::string framed =
        "ovik" + dc_bench::Hex(dc_bench::EvpCbc(true, Document(), key, iv)) + "kivo";
    for (auto _ : state) {
        const std::string cipher = dc_bench::Unhex(framed.data() + 4, framed.size() - 8);
        std::string out = dc_bench::EvpCbc(false, cipher, key, iv);
        benchmark::DoNotOptimize(out.size());
    }
    state.SetBytesProcessed(state.iterations() * Document().size());
}

BENCHMARK(BM_LocalFileEncrypt_Kivo);
BENCHMARK(BM_LocalFileEncrypt_Ref);
BENCHMARK(BM_LocalFileDecrypt_Kivo);
BENCHMARK(BM_LocalFileDecrypt_Ref);

}  // namespace

BENCHMARK_MAIN();
