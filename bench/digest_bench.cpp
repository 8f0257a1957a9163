// Digests, CRC-32 and Base64 against OpenSSL's EVP and zlib on the same input.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "base/crypto/kivo_base64.h"
#include "base/crypto/kivo_crc32.h"
#include "base/crypto/kivo_iot_sha1.h"
#include "base/crypto/kivo_md5.h"

namespace {

const std::vector<unsigned char>& Input() {
    static const std::vector<unsigned char> data = [] {
        std::vector<unsigned char> v(1 << 20);
        unsigned x = 11;
        for (auto& b : v) {
            x = x * 1103515245u + 12345u;
            b = static_cast<unsigned char>(x >> 16);
        }
        return v;
    }();
    return data;
}

void EvpDigest(const EVP_MD* md, benchmark::State& state) {
    const auto& in = Input();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    for (auto _ : state) {
        EVP_Digest(in.data(), in.size(), digest, &len, md, nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}

void BM_Md5_1MiB_Kivo(benchmark::State& state) {
    const auto& in = Input();
    unsigned char digest[16];
    for (auto _ : state) {
        kivo::Md5HashBuffer(digest, in.data(), static_cast<unsigned>(in.size()));
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}

void BM_Md5_1MiB_Ref(benchmark::State& state) {
    EvpDigest(EVP_md5(), state);
}

void BM_Sha1_1MiB_Kivo(benchmark::State& state) {
    const auto& in = Input();
    unsigned char digest[20];
    for (auto _ : state) {
        iot_sha1_context ctx;
        iot_sha1_init(&ctx);
        iot_sha1_starts(&ctx);
        iot_sha1_update(&ctx, in.data(), in.size());
        iot_sha1_finish(&ctx, digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}

void BM_Sha1_1MiB_Ref(benchmark::State& state) {
    EvpDigest(EVP_sha1(), state);
}

void BM_Crc32_1MiB_Kivo(benchmark::State& state) {
    const auto& in = Input();
    for (auto _ : state) {
        unsigned int crc = ::crc32(0u, in.data(), static_cast<int>(in.size()));
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}

void BM_Crc32_1MiB_Ref(benchmark::State& state) {
    const auto& in = Input();
    for (auto _ : state) {
        uLong crc =
            ::crc32(0UL, static_cast<const Bytef*>(in.data()), static_cast<uInt>(in.size()));
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}

void BM_Base64Encode_1MiB_Kivo(benchmark::State& state) {
    const auto& in = Input();
    std::string out(base64_enc_len(static_cast<int>(in.size())) + 1, '\0');
    for (auto _ : state) {
        int n = base64_encode(&out[0], reinterpret_cast<const char*>(in.data()),
                              static_cast<int>(in.size()));
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}

void BM_Base64Encode_1MiB_Ref(benchmark::State& state) {
    const auto& in = Input();
    std::string out(base64_enc_len(static_cast<int>(in.size())) + 1, '\0');
    for (auto _ : state) {
        int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]), in.data(),
                                static_cast<int>(in.size()));
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}

}  // namespace

BENCHMARK(BM_Md5_1MiB_Kivo);
BENCHMARK(BM_Md5_1MiB_Ref);
BENCHMARK(BM_Sha1_1MiB_Kivo);
BENCHMARK(BM_Sha1_1MiB_Ref);
BENCHMARK(BM_Crc32_1MiB_Kivo);
BENCHMARK(BM_Crc32_1MiB_Ref);
BENCHMARK(BM_Base64Encode_1MiB_Kivo);
BENCHMARK(BM_Base64Encode_1MiB_Ref);

BENCHMARK_MAIN();
