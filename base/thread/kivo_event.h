// Waitable events of the base runtime.
//
// An auto-reset event releases one waiter per signal; a manual-reset event
// stays signaled until reset. Timed waits run on the monotonic clock, so a
// wall-clock step changes no wait. Every function except kivoevent_create logs
// "illegal argument!" for a null event and returns 22 with errno EINVAL.
#pragma once

#include <cstdint>

#include "base/base_export.h"

struct kivo_event;

extern "C" {

// Null after "out of memory!" or a failed mutex / condition set-up.
KIVO_BASE_API kivo_event* kivoevent_create(int manual_reset, int initial_state);
KIVO_BASE_API int kivoevent_destory(kivo_event* event);
// Sets the state; wakes one waiter (all waiters of a manual-reset event).
KIVO_BASE_API int kivoevent_signal(kivo_event* event);
KIVO_BASE_API int kivoevent_issignaled(kivo_event* event);
KIVO_BASE_API int kivoevent_reset(kivo_event* event);
KIVO_BASE_API int kivoevent_wait(kivo_event* event);
// 0 when signaled, ETIMEDOUT on time-out; a negative time-out waits without limit.
KIVO_BASE_API int kivoevent_timedwait(kivo_event* event, int64_t timeout_ms);

}  // extern "C"
