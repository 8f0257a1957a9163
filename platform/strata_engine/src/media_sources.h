// The media the engine generates follows its state: after a change of
// publishing, preview, camera, playing, rendering or media players, the
// caller refreshes the sources (engine mutex held) and the video lane's
// timers start or stop to match.
#pragma once

#include "platform/strata_engine/src/engine_state.h"

namespace kivo {
namespace strata {

void RefreshMediaLocked(EngineState* state);

}  // namespace strata
}  // namespace kivo
