// RSA-1024 with PKCS #1 v1.5 blocks: the toolkit against OpenSSL on the same
// key and the same 112-byte input (the size of the chunks the room API
// encrypts).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <vector>

#include "base/rsa/random_pool.h"
#include "base/rsa/rsa_pkcs1.h"
#include "base/tests/rsa_openssl_keys.h"

namespace {

// Times RSA public encryption and private decryption with the toolkit and with OpenSSL on one key.
// The fixture generates the key with OpenSSL, converts it to the toolkit's structures and encrypts
// the input once, so both decrypt benchmarks open the same block. Shared builds it on first use,
// before the timed loop, which keeps key generation out of the figures.
struct Fixture {
    EVP_PKEY* key = nullptr;
    R_PublicKey pub;
    R_PrivateKey priv;
    R_RandomPool pool;
    std::vector<unsigned char> input;
    std::vector<unsigned char> block;  // input encrypted to the key

    // The 1024-bit modulus makes 128-byte blocks, of which PKCS #1 v1.5 padding takes at least 11,
    // leaving 117: the 112 bytes fit. The key has to exist before it is converted and before block
    // is made.
    Fixture() : input(112) {
        key = EVP_RSA_gen(1024);
        rsa_test::FromOpenSsl(key, &pub, &priv);
        R_RandomCreate(&pool);
        // The cast keeps the low eight bits: byte 9 is 286 - 256 = 30.
        for (size_t i = 0; i < input.size(); i++)
            input[i] = (unsigned char)(i * 31 + 7);
        block = rsa_test::OpenSslRsa(key, true, RSA_PKCS1_PADDING, input.data(), input.size());
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_RsaPublicEncrypt_Kivo(benchmark::State& state) {
    Fixture& f = Shared();
    unsigned char out[128];
    unsigned int outLen = 0;
    for (auto _ : state) {
        int status = RSAPublicEncrypt(out, &outLen, f.input.data(), (unsigned int)f.input.size(),
                                      &f.pub, &f.pool);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_RsaPublicEncrypt_Kivo);

void BM_RsaPublicEncrypt_Ref(benchmark::State& state) {
    Fixture& f = Shared();
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(f.key, nullptr);
    EVP_PKEY_encrypt_init(ctx);
    EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
    unsigned char out[128];
    for (auto _ : state) {
        // EVP_PKEY_encrypt reads outLen as the room in out and overwrites it with the size
        // written, so it is set anew each time.
        size_t outLen = sizeof(out);
        int status = EVP_PKEY_encrypt(ctx, out, &outLen, f.input.data(), f.input.size());
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(out);
    }
    EVP_PKEY_CTX_free(ctx);
}
BENCHMARK(BM_RsaPublicEncrypt_Ref);

void BM_RsaPrivateDecrypt_Kivo(benchmark::State& state) {
    Fixture& f = Shared();
    unsigned char out[128];
    unsigned int outLen = 0;
    for (auto _ : state) {
        int status =
            RSAPrivateDecrypt(out, &outLen, f.block.data(), (unsigned int)f.block.size(), &f.priv);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_RsaPrivateDecrypt_Kivo);

void BM_RsaPrivateDecrypt_Ref(benchmark::State& state) {
    Fixture& f = Shared();
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(f.key, nullptr);
    EVP_PKEY_decrypt_init(ctx);
    EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
    unsigned char out[128];
    for (auto _ : state) {
        // A decrypt leaves 112 here, the input size, which the next call would take as the room
        // available.
        size_t outLen = sizeof(out);
        int status = EVP_PKEY_decrypt(ctx, out, &outLen, f.block.data(), f.block.size());
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(out);
    }
    EVP_PKEY_CTX_free(ctx);
}
BENCHMARK(BM_RsaPrivateDecrypt_Ref);

}  // namespace

BENCHMARK_MAIN();
