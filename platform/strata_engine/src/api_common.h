// Shared by the files of exported functions: the call log entry that every
// exported call makes first (with its forced result, if one is queued), and
// short ways to change or read the engine state under its mutex.
#pragma once

#include <mutex>

#include "platform/strata_engine/kivo_strata_engine.h"
#include "platform/strata_engine/src/call_log.h"
#include "platform/strata_engine/src/engine_core.h"
#include "platform/strata_engine/src/media_sources.h"
#include "platform/strata_engine/src/publishing.h"

// Logs the call; returns the forced result when the test header queued one.
#define KIVO_STRATA_CALL(args)                                                     \
    do {                                                                           \
        int kivo_forced = 0;                                                       \
        if (kivo::strata::CallLog::Get().Record(__func__, (args), &kivo_forced)) { \
            return kivo_forced;                                                    \
        }                                                                          \
    } while (0)
// Logs a call whose result cannot be forced (not an int).
#define KIVO_STRATA_NOTE(args) kivo::strata::CallLog::Get().Record(__func__, (args))

// An exported switch the stand-in keeps no state for: logged, accepted.
#define KIVO_STRATA_ACCEPT(signature, args) \
    int signature {                         \
        KIVO_STRATA_CALL(args);             \
        return 0;                           \
    }

namespace kivo {
namespace strata {

// Runs `change(state)` under the mutex; the engine need not run.
template <typename Change>
auto WithState(const Change& change) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    return change(EngineCore::Get().state());
}

// As WithState, but only while the engine runs.
template <typename Change>
int WhileRunning(const Change& change) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EngineState& state = EngineCore::Get().state();
    if (!state.running) {
        return KIVO_ERROR_ENGINE_NOT_STARTED;
    }
    return change(state);
}

// Changes one channel with `change(state, channel)` and refreshes the
// media; the engine need not run.
template <typename Change>
int OnChannel(int channel, const Change& change) {
    if (!ValidChannel(channel)) {
        return KIVO_ERROR_INVALID_PARAMETER;
    }
    return WithState([&](EngineState& state) {
        change(state, state.channels[channel]);
        RefreshMediaLocked(&state);
        return 0;
    });
}

}  // namespace strata
}  // namespace kivo
