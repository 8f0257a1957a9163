// The socket event pump: a table of at most 64 registered handles, each with
// the events it waits for, a callback, a release callback and user data. One
// pass (kivofe_loop) waits at most 1 ms for readiness, marks time-outs and
// calls the callbacks.
//
// Threads: a pump belongs to one I/O task; every call, and every callback,
// runs on that task's thread. Errors: the functions return 0 or a POSIX error
// number that is also stored in errno. A registration's release callback runs
// exactly once, when its wanted set becomes empty; kivofe_free and
// kivofe_clearup drop registrations without release calls.
#pragma once

#include "base/base_export.h"

enum {
    KIVOFE_TIMEOUT = 1,
    KIVOFE_READ = 2,
    KIVOFE_WRITE = 4,
    KIVOFE_ERROR = 8,
    KIVOFE_ALL = 255,
};

constexpr int KIVOFE_CAPACITY = 64;

typedef void (*kivofe_callback)(void* pump, long long handle, int events, void* user);
typedef void (*kivofe_release)(void* pump, long long handle, void* user);

KIVO_BASE_API void* kivofe_alloc();
KIVO_BASE_API int kivofe_free(void* pump);
KIVO_BASE_API int kivofe_fdsize(void* pump);
KIVO_BASE_API int kivofe_clearup(void* pump);
// events: 2 and/or 4. 22 for events 0 (or a null pump), 17 for a handle
// already registered, 12 for a full table.
KIVO_BASE_API int kivofe_add(void* pump,
                             long long handle,
                             int events,
                             int persistent,
                             kivofe_callback callback,
                             void* user,
                             kivofe_release release);
// One-shot (persistent 0); timeoutMs > 0 sets a deadline, delivered as 1.
KIVO_BASE_API int kivofe_addonce(void* pump,
                                 long long handle,
                                 int events,
                                 kivofe_callback callback,
                                 void* user,
                                 unsigned timeoutMs,
                                 kivofe_release release);
KIVO_BASE_API int kivofe_is_added(void* pump, long long handle);
// wanted |= events; 9 when the handle is not registered.
KIVO_BASE_API int kivofe_set(void* pump, long long handle, int events);
// wanted &= ~events; an empty set ends the registration (release runs inside
// this call). 9 when the handle is not registered.
KIVO_BASE_API int kivofe_unset(void* pump, long long handle, int events);
// One pass; the number of handles that fired.
KIVO_BASE_API int kivofe_loop(void* pump);
// One pass that waits for readiness only when maxWaitMs > 0 (then at most
// 1 ms, as kivofe_loop); 0 polls without waiting.
KIVO_BASE_API int kivofe_loop_wait(void* pump, int maxWaitMs);
// Waits, calling nothing, until a registered handle is ready, the earliest
// deadline is reached, kivofe_wake is called or maxWaitMs pass (-1: no
// limit); the next pass delivers what ended it. The number of ready
// handles, 0 otherwise. For an idle I/O task.
KIVO_BASE_API int kivofe_wait(void* pump, int maxWaitMs);
// Ends the wait of the current or next pass (or of kivofe_wait) early. Any thread; 22 for a
// null pump.
KIVO_BASE_API int kivofe_wake(void* pump);

// Deadline arithmetic of kivofe_addonce: (sec, usec) + ms, microseconds kept
// below 1000000.
void kivofe_deadline_after(long long sec, int usec, unsigned ms, long long* outSec, int* outUsec);
