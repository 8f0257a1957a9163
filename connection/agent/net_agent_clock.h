// The wall clock of the net agent's records, requests and links, in
// milliseconds since 1970. Tests move it forward to reach long time-outs
// (tries, idle links, unused and reusable streams) without waiting; nothing
// else sets the offset. Any thread.
#pragma once

#include <cstdint>

namespace KIVO {
namespace CONNECTION {

uint64_t NetAgentNowMs();
// Adds `ms` to every later reading.
void AdvanceNetAgentClockForTest(int64_t ms);
void ResetNetAgentClockForTest();

}  // namespace CONNECTION
}  // namespace KIVO
