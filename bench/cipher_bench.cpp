// AES-128-CBC: our cipher against OpenSSL's EVP on the same input, building
// the key schedule per call as the cipher object does.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <vector>

#include "base/crypto/kivo_crypto.h"

namespace {

// Pseudo-random filler from a fixed start value, so two calls with the same n give the same bytes
// and a shorter result is a prefix of a longer one. The two sides of a comparison can therefore
// each make their own copy and still work on equal input.
std::vector<unsigned char> Input(size_t n) {
    std::vector<unsigned char> v(n);
    unsigned x = 7;
    for (auto& b : v) {
        // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on: from 7 the first x
        // is 3429651764.
        x = x * 1103515245u + 12345u;
        // Takes bits 16 to 23, because the lowest bits of such a generator repeat after very few
        // steps. For the first x, 3429651764 >> 16 is 52332, which the cast cuts to 108.
        b = static_cast<unsigned char>(x >> 16);
    }
    return v;
}

const std::vector<unsigned char> kKey = Input(16);
const std::vector<unsigned char> kIv = Input(32);

// No output size is passed on, only a pointer, so out must already have its full length when this
// is called.
void KivoEncrypt(const std::vector<unsigned char>& in, std::vector<unsigned char>& out) {
    KIVO::UTILS::kivo_aes_encrypt_cbc(
        reinterpret_cast<const char*>(in.data()), static_cast<unsigned>(in.size()),
        reinterpret_cast<char*>(out.data()), kKey.data(), 16, kIv.data());
}

void KivoDecrypt(const std::vector<unsigned char>& in, std::vector<unsigned char>& out) {
    KIVO::UTILS::kivo_aes_decrypt_cbc(
        reinterpret_cast<const char*>(in.data()), static_cast<unsigned>(in.size()),
        reinterpret_cast<char*>(out.data()), kKey.data(), 16, kIv.data());
}

// The context comes from the caller and is reused, so its allocation stays out of the timing while
// key and IV are set afresh on each call.
void EvpRun(EVP_CIPHER_CTX* ctx,
            bool encrypt,
            const std::vector<unsigned char>& in,
            std::vector<unsigned char>& out) {
    int len = 0;
    EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, kKey.data(), kIv.data(), encrypt);
    // Has to follow the init call, which sets up the context. Without padding the input must be
    // whole 16-byte blocks, and the output is as long as the input. It also lets the decrypt run
    // take arbitrary bytes, which would otherwise fail the padding check at the end.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_CipherUpdate(ctx, out.data(), &len, in.data(), static_cast<int>(in.size()));
    // With whole blocks and no padding nothing is left to write here, so len ends as 0.
    EVP_CipherFinal_ex(ctx, out.data() + len, &len);
}

void BM_Aes128CbcEncrypt1MiB_Kivo(benchmark::State& state) {
    const auto in = Input(1 << 20);
    std::vector<unsigned char> out(in.size());
    for (auto _ : state) {
        KivoEncrypt(in, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}

void BM_Aes128CbcEncrypt1MiB_Ref(benchmark::State& state) {
    const auto in = Input(1 << 20);
    // One block more than the input, since an EVP update may in general write past the input
    // length. The result itself is still in.size() bytes.
    std::vector<unsigned char> out(in.size() + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    for (auto _ : state) {
        EvpRun(ctx, true, in, out);
        benchmark::DoNotOptimize(out.data());
    }
    EVP_CIPHER_CTX_free(ctx);
    state.SetBytesProcessed(state.iterations() * in.size());
}

void BM_Aes128CbcDecrypt1MiB_Kivo(benchmark::State& state) {
    const auto in = Input(1 << 20);
    std::vector<unsigned char> out(in.size());
    for (auto _ : state) {
        KivoDecrypt(in, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}

void BM_Aes128CbcDecrypt1MiB_Ref(benchmark::State& state) {
    const auto in = Input(1 << 20);
    std::vector<unsigned char> out(in.size() + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    for (auto _ : state) {
        EvpRun(ctx, false, in, out);
        benchmark::DoNotOptimize(out.data());
    }
    EVP_CIPHER_CTX_free(ctx);
    state.SetBytesProcessed(state.iterations() * in.size());
}

void BM_Aes128Cbc1KiBx10000_Kivo(benchmark::State& state) {
    const auto in = Input(1024);
    std::vector<unsigned char> out(in.size());
    for (auto _ : state) {
        // Each call handles only 64 blocks, so the set-up per call weighs far more here than in
        // the 1 MiB runs.
        for (int i = 0; i < 10000; ++i) {
            KivoEncrypt(in, out);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * in.size() * 10000);
}

void BM_Aes128Cbc1KiBx10000_Ref(benchmark::State& state) {
    const auto in = Input(1024);
    std::vector<unsigned char> out(in.size() + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            EvpRun(ctx, true, in, out);
            benchmark::DoNotOptimize(out.data());
        }
    }
    EVP_CIPHER_CTX_free(ctx);
    // The inner loop has to be counted in: one iteration covers 1024 * 10000 = 10,240,000 bytes.
    state.SetBytesProcessed(state.iterations() * in.size() * 10000);
}

}  // namespace

BENCHMARK(BM_Aes128CbcEncrypt1MiB_Kivo);
BENCHMARK(BM_Aes128CbcEncrypt1MiB_Ref);
BENCHMARK(BM_Aes128CbcDecrypt1MiB_Kivo);
BENCHMARK(BM_Aes128CbcDecrypt1MiB_Ref);
BENCHMARK(BM_Aes128Cbc1KiBx10000_Kivo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Aes128Cbc1KiBx10000_Ref)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
