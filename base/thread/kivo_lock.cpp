#include "base/thread/kivo_lock.h"

#include <cerrno>
#include <new>

#include "base/log/kivo_log.h"

struct kivo_rwlock {
    pthread_rwlock_t lock;
};

namespace {

int IllegalArgument(int line) {
    syslog(kivolog_error, "lock", line, "illegal argument!");
    errno = EINVAL;
    return EINVAL;
}

}  // namespace

extern "C" {

kivolock_t* kivolock_init(kivolock_t* lock) {
    if (!lock) {
        syslog(kivolog_error, "lock", __LINE__, "illegal argument!");
        return nullptr;
    }
    if (pthread_mutex_init(lock, nullptr) != 0) {
        syslog(kivolog_error, "lock", __LINE__, "faile to init mutex object!");
        return nullptr;
    }
    return lock;
}

int kivolock_destroy(kivolock_t* lock) {
    return lock ? pthread_mutex_destroy(lock) : IllegalArgument(__LINE__);
}

int kivolock_trylock(kivolock_t* lock) {
    return lock ? pthread_mutex_trylock(lock) : IllegalArgument(__LINE__);
}

int kivolock_lock(kivolock_t* lock) {
    return lock ? pthread_mutex_lock(lock) : IllegalArgument(__LINE__);
}

int kivolock_unlock(kivolock_t* lock) {
    return lock ? pthread_mutex_unlock(lock) : IllegalArgument(__LINE__);
}

kivo_rwlock* kivorwlock_alloc() {
    kivo_rwlock* lock = new (std::nothrow) kivo_rwlock();
    if (!lock || pthread_rwlock_init(&lock->lock, nullptr) != 0) {
        syslog(kivolog_error, "lock", __LINE__, "faile to init rwlock object!");
        delete lock;
        return nullptr;
    }
    return lock;
}

int kivorwlock_destroy(kivo_rwlock* lock) {
    if (!lock)
        return IllegalArgument(__LINE__);
    const int result = pthread_rwlock_destroy(&lock->lock);
    if (result != 0) {
        syslog(kivolog_error, "lock", __LINE__, "faile to destroy rwlock object!");
        errno = result;
        return result;
    }
    delete lock;
    return 0;
}

int kivorwlock_tryrdlock(kivo_rwlock* lock) {
    return lock ? pthread_rwlock_tryrdlock(&lock->lock) : IllegalArgument(__LINE__);
}

int kivorwlock_rdlock(kivo_rwlock* lock) {
    return lock ? pthread_rwlock_rdlock(&lock->lock) : IllegalArgument(__LINE__);
}

int kivorwlock_tryrwlock(kivo_rwlock* lock) {
    return lock ? pthread_rwlock_trywrlock(&lock->lock) : IllegalArgument(__LINE__);
}

int kivorwlock_wrlock(kivo_rwlock* lock) {
    return lock ? pthread_rwlock_wrlock(&lock->lock) : IllegalArgument(__LINE__);
}

int kivorwlock_unlock(kivo_rwlock* lock) {
    return lock ? pthread_rwlock_unlock(&lock->lock) : IllegalArgument(__LINE__);
}

}  // extern "C"
