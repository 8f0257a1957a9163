// The process-wide request sequence numbers and small identity helpers.
//
// GetNextSeq: any thread; one atomic add. Seeded once per process with the
// wall-clock seconds modulo 4095, so the first seq lies in 1..4095 (a copy
// built with KIVO_SEQ_COUNTS_FROM_ONE starts at 1). 0 means
// "refused" across the system, so the counter skips it when it wraps.
#pragma once

#include <cstdint>
#include <string>

namespace KIVO {

uint32_t GetNextSeq();
// The host system name the User-Agent carries ("Mac": the service knows
// this client family by it).
const char* GetHostOSType();
// SHA-1 of the bytes as 40 lower-case hexadecimal characters.
std::string CalcSHA1(const std::string& data);

namespace internal {
// Moves the counter so that the next seq is value + 1 (tests of the wrap).
void SetSeqCounterForTesting(uint32_t value);
}  // namespace internal

}  // namespace KIVO
