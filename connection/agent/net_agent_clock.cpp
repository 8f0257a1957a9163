#include "connection/agent/net_agent_clock.h"

#include <atomic>

#include "base/thread/kivo_time.h"

namespace KIVO {
namespace CONNECTION {
namespace {

std::atomic<int64_t> g_offset{0};

}  // namespace

uint64_t NetAgentNowMs() {
    return static_cast<uint64_t>(kivo_gettimeofday_millisecond() + g_offset.load());
}

void AdvanceNetAgentClockForTest(int64_t ms) {
    g_offset.fetch_add(ms);
}

void ResetNetAgentClockForTest() {
    g_offset.store(0);
}

}  // namespace CONNECTION
}  // namespace KIVO
