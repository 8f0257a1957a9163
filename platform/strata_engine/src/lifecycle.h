// Starting and stopping the one engine, its configuration and the debug
// reports of the C interface.
#pragma once

#include "platform/strata_engine/kivo_strata_engine.h"

namespace kivo {
namespace strata {

int SetEngineConfig(const kivo_engine_config& config);
int InitEngine(unsigned int app_id, const char* app_sign, bool is_test_env, int scenario);
int UninitEngineAsync();
// Everything back to a fresh process (test header); not on an engine thread.
void ResetEngine();

// A text owned by the calling thread.
const char* DebugInfoText(int module, const char* func_name, int error_code);

}  // namespace strata
}  // namespace kivo
