#include "gateway/core/gateway_seq.h"

#include <atomic>

namespace KIVO {
namespace GATEWAY {
namespace {
std::atomic<uint32_t> g_sequence{0};
}  // namespace

uint32_t KivoGetNextSeq() {
    uint32_t value = g_sequence.fetch_add(1, std::memory_order_relaxed) + 1;
    if (value == 0)
        value = g_sequence.fetch_add(1, std::memory_order_relaxed) + 1;
    return value;
}

}  // namespace GATEWAY
}  // namespace KIVO
