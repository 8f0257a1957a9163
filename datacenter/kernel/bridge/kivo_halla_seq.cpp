#include "datacenter/kernel/bridge/kivo_halla_seq.h"

#include <atomic>
#include <ctime>
#include <mutex>

#include "base/crypto/kivo_hex.h"
#include "base/crypto/kivo_sha1.h"
#include "base/string/kivo_strutf8.h"

namespace KIVO {
namespace {

std::atomic<uint32_t> g_seq{0};
std::once_flag g_seq_seeded;

// A library that carries its own copy of this counter (built with
// KIVO_SEQ_COUNTS_FROM_ONE) numbers its requests from 1.
#ifdef KIVO_SEQ_COUNTS_FROM_ONE
constexpr bool kSeedFromClock = false;
#else
constexpr bool kSeedFromClock = true;
#endif

void SeedOnce() {
    std::call_once(g_seq_seeded, [] {
        if (kSeedFromClock)
            g_seq.store(static_cast<uint32_t>(time(nullptr) % 4095), std::memory_order_relaxed);
    });
}

}  // namespace

uint32_t GetNextSeq() {
    SeedOnce();
    uint32_t seq = g_seq.fetch_add(1, std::memory_order_relaxed) + 1;
    while (seq == 0)
        seq = g_seq.fetch_add(1, std::memory_order_relaxed) + 1;
    return seq;
}

const char* GetHostOSType() {
    return "Mac";
}

std::string CalcSHA1(const std::string& data) {
    char digest[21];  // the digest and a terminating zero
    SHA1(digest, data.data(), static_cast<int>(data.size()));
    kivo::strutf8 hex;
    UTILS::KivoBinToHexString(digest, 20, hex);
    return std::string(hex.c_str(), hex.size());
}

namespace internal {
void SetSeqCounterForTesting(uint32_t value) {
    SeedOnce();
    g_seq.store(value, std::memory_order_relaxed);
}
}  // namespace internal

}  // namespace KIVO
