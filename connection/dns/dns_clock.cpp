#include "connection/dns/dns_clock.h"

#include <atomic>

#include "base/thread/kivo_time.h"

namespace KIVO {
namespace CONNECTION {
namespace {
std::atomic<DnsClockFn> g_clock{nullptr};
}

int64_t DnsNowMs() {
    DnsClockFn clock = g_clock.load(std::memory_order_acquire);
    return clock ? clock() : kivo_gettimeofday_millisecond();
}

void SetDnsClockForTesting(DnsClockFn clock) {
    g_clock.store(clock, std::memory_order_release);
}

}  // namespace CONNECTION
}  // namespace KIVO
