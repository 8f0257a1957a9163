// Wall-clock milliseconds of the DNS layer. Tests may replace the clock to
// step over time-to-live and feedback windows; the replacement must be
// installed before lookups run and be safe to call from any thread.
#pragma once

#include <cstdint>

namespace KIVO {
namespace CONNECTION {

using DnsClockFn = int64_t (*)();

// kivo_gettimeofday_millisecond unless a test clock is installed.
int64_t DnsNowMs();
// Null restores the real clock.
void SetDnsClockForTesting(DnsClockFn clock);

}  // namespace CONNECTION
}  // namespace KIVO
