// The machine's own devices in the lists: V4L2 capture nodes (/dev/video*)
// and ALSA PCMs, read on the events lane at init and every 2 s while the
// engine runs (the PCM hints only once what they depend on changed,
// pcm_hints_signature.h); what changed is reported as device events. The test header's
// recorded records (EngineState::fake.machine_records) stand in for the
// system's answers; ReadSystemRecords is the only part that asks the system.
#pragma once

#include "platform/strata_engine/src/engine_state.h"

namespace kivo {
namespace strata {

void StartMachineScanLocked(EngineState* state);
void StopMachineScanLocked(EngineState* state);
// One scan on the events lane; returns once it ran.
void ScanMachineDevicesNow();

// VIDIOC_QUERYCAP of every /dev/video<N> that opens, and the PCM hints.
MachineRecords ReadSystemRecords();
// The devices the records describe.
std::vector<MachineDevice> MachineDevicesOf(const MachineRecords& records);

}  // namespace strata
}  // namespace kivo
