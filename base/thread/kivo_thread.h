// Threads with a stop flag and a thread-specific data table of the base runtime.
//
// Plain C entry points with an errno contract: 0 (or a value) on success, a
// POSIX error number on failure with errno set. Every function may be called
// from any thread. A thread record lives from kivothread_create to
// kivothread_terminate; terminate each thread exactly once.
#pragma once

#include <cstdint>

#include "base/base_export.h"

struct kivo_thread;
typedef void* (*kivothread_proc)(void* arg);

// Slots below 0 are reserved for the runtime; user slots are 0 and above.
constexpr int kKivoSlotThreadName = static_cast<int>(0x80000000u);
constexpr int kKivoSlotThreadRecord = static_cast<int>(0x80000001u);
constexpr int kKivoSlotTask = static_cast<int>(0x80000002u);
// Distinct slot numbers a process may use, reserved ones included.
constexpr int kKivoSlotCapacity = 1024;
// Longest thread name the OS keeps; the runtime keeps the full name.
constexpr int kKivoOsThreadNameMax = 15;

extern "C" {

// priority: 0 lowest of the platform range, 1 middle, anything else highest.
// Null function: errno EINVAL and null; creation failure: null.
KIVO_BASE_API kivo_thread* kivothread_create(kivothread_proc proc, void* arg, int priority);
// Sets the record's signaled flag, joins the thread and frees the record.
// Never call it from the thread itself. The time-out is ignored.
KIVO_BASE_API int kivothread_terminate(kivo_thread* thread, int timeout_ms);
KIVO_BASE_API int kivothread_waitfor(kivo_thread* thread);
// Signaled flag of the calling thread's record (22 for a foreign thread).
KIVO_BASE_API int kivothread_signaled();
KIVO_BASE_API int kivothread_signaled2(kivo_thread* thread);

// Names the calling thread: the OS gets at most 15 bytes, the name slot keeps
// the caller's pointer (the caller owns the text and keeps it alive).
KIVO_BASE_API int kivothread_setname(const char* name);
KIVO_BASE_API const char* kivothread_getname();

// Slot < 0: errno ERANGE, 34. Table full: errno ENOMEM, 12.
KIVO_BASE_API int kivothread_setspecific(int slot, void* value);
KIVO_BASE_API void* kivothread_getspecific(int slot);

// The calling thread's kernel thread id: unique among running threads, so
// comparing the low 32 bits is exact.
KIVO_BASE_API uintptr_t kivothread_selfid();

}  // extern "C"

// Sets any slot, the reserved ones included; for the runtime's own use.
int kivothread_setslot(int slot, void* value);
// Lets a thread end on its own (for a thread that must drop its own record):
// sets the signaled flag and gives up the caller's hold on the record.
int kivothread_detach(kivo_thread* thread);
