// Mutexes and read-write locks of the base runtime.
//
// A kivolock_t is a non-recursive mutex in storage the caller supplies; a read-write lock is
// allocated by kivorwlock_alloc. A null handle logs "illegal argument!" (tag "lock") and
// returns 22 with errno EINVAL; kivolock_init returns null instead.
#pragma once

#include <pthread.h>

#include "base/base_export.h"

typedef pthread_mutex_t kivolock_t;
struct kivo_rwlock;

extern "C" {

// Returns the storage, or null ("illegal argument!" / "faile to init mutex object!").
KIVO_BASE_API kivolock_t* kivolock_init(kivolock_t* lock);
KIVO_BASE_API int kivolock_destroy(kivolock_t* lock);
KIVO_BASE_API int kivolock_trylock(kivolock_t* lock);
KIVO_BASE_API int kivolock_lock(kivolock_t* lock);
KIVO_BASE_API int kivolock_unlock(kivolock_t* lock);

// Null after "faile to init rwlock object!".
KIVO_BASE_API kivo_rwlock* kivorwlock_alloc();
// Frees the lock; a platform failure logs and returns its error without freeing.
KIVO_BASE_API int kivorwlock_destroy(kivo_rwlock* lock);
KIVO_BASE_API int kivorwlock_tryrdlock(kivo_rwlock* lock);
KIVO_BASE_API int kivorwlock_rdlock(kivo_rwlock* lock);
KIVO_BASE_API int kivorwlock_tryrwlock(kivo_rwlock* lock);
KIVO_BASE_API int kivorwlock_wrlock(kivo_rwlock* lock);
KIVO_BASE_API int kivorwlock_unlock(kivo_rwlock* lock);

}  // extern "C"
