// Periodic reports on the events lane: sound levels and spectra at the
// monitor's interval, performance at its interval, and publish and play
// quality every two seconds while the engine runs.
#pragma once

#include "platform/strata_engine/src/engine_state.h"

namespace kivo {
namespace strata {

enum class MonitorKind { kSoundLevel, kSpectrum, kPerformance };

// Intervals are clamped to 100..3000 ms (performance: 1000..60000).
int StartMonitor(MonitorKind kind, unsigned int interval_ms);
int StopMonitor(MonitorKind kind);

void StartQualityReportsLocked(EngineState* state);
void StopMonitorsLocked(EngineState* state);

}  // namespace strata
}  // namespace kivo
