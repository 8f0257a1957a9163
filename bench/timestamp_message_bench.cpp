// The stream time-stamp message built, Base64-encoded, decoded and read
// again, one message per iteration, 1M messages: our Base64 against OpenSSL's
// EVP_EncodeBlock / EVP_DecodeBlock around the same message code.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "base/crypto/kivo_base64.h"
#include "gateway/modules/gateway_timestamp_message.h"

namespace {

constexpr int64_t kFirstTime = 1766800000000;  // a server time in ms
constexpr int64_t kMessages = 1000000;

void BM_TimestampMessage_Kivo(benchmark::State& state) {
    int64_t time = kFirstTime;
    for (auto _ : state) {
        const std::string text = KIVO::GATEWAY::BuildTimestampMessage(time++);
        const std::string payload =
            KIVO::UTILS::KivoBase64Encode(text.data(), static_cast<unsigned>(text.size()));
        std::string read;
        const bool ok =
            KIVO::GATEWAY::ReadTimestampMessage(KIVO::UTILS::KivoBase64Decode(payload), &read);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations());
}

// EVP_DecodeBlock keeps the zero bytes of the padding: the text ends at the
// first zero, as the gateway reads the decoded payload.
std::string EvpDecode(const std::string& payload) {
    unsigned char out[128];
    const int n = EVP_DecodeBlock(out, reinterpret_cast<const unsigned char*>(payload.data()),
                                  static_cast<int>(payload.size()));
    if (n < 0)
        return std::string();
    const char* begin = reinterpret_cast<const char*>(out);
    return std::string(begin, strnlen(begin, static_cast<size_t>(n)));
}

void BM_TimestampMessage_Ref(benchmark::State& state) {
    int64_t time = kFirstTime;
    for (auto _ : state) {
        const std::string text = KIVO::GATEWAY::BuildTimestampMessage(time++);
        unsigned char encoded[128];
        const int length =
            EVP_EncodeBlock(encoded, reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
        const std::string payload(reinterpret_cast<const char*>(encoded),
                                  static_cast<size_t>(length));
        std::string read;
        const bool ok = KIVO::GATEWAY::ReadTimestampMessage(EvpDecode(payload), &read);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_TimestampMessage_Kivo)->Iterations(kMessages);
BENCHMARK(BM_TimestampMessage_Ref)->Iterations(kMessages);

}  // namespace

BENCHMARK_MAIN();
