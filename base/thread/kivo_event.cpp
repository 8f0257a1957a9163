#include "base/thread/kivo_event.h"

#include <pthread.h>
#include <time.h>

#include <cerrno>
#include <new>

#include "base/log/kivo_log.h"

struct kivo_event {
    pthread_mutex_t mutex;
    pthread_cond_t cond;
    bool manual_reset;
    bool signaled;
};

namespace {

int IllegalArgument(int line) {
    syslog(kivolog_error, "event", line, "illegal argument!");
    errno = EINVAL;
    return EINVAL;
}

timespec DeadlineAfter(int64_t timeout_ms) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    int64_t nanoseconds = now.tv_nsec + (timeout_ms % 1000) * 1000000;
    timespec deadline;
    deadline.tv_sec = now.tv_sec + timeout_ms / 1000 + nanoseconds / 1000000000;
    deadline.tv_nsec = nanoseconds % 1000000000;
    return deadline;
}

// Called with the mutex held, once the state is signaled.
void Consume(kivo_event* event) {
    if (!event->manual_reset)
        event->signaled = false;
}

}  // namespace

extern "C" {

kivo_event* kivoevent_create(int manual_reset, int initial_state) {
    kivo_event* event = new (std::nothrow) kivo_event();
    if (!event) {
        syslog(kivolog_error, "event", __LINE__, "out of memory!");
        return nullptr;
    }
    if (pthread_mutex_init(&event->mutex, nullptr) != 0) {
        syslog(kivolog_error, "event", __LINE__, "failed to create mutex for new event!");
        delete event;
        return nullptr;
    }
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    const int result = pthread_cond_init(&event->cond, &attr);
    pthread_condattr_destroy(&attr);
    if (result != 0) {
        syslog(kivolog_error, "event", __LINE__, "failed to create cond for new event!");
        pthread_mutex_destroy(&event->mutex);
        delete event;
        return nullptr;
    }
    event->manual_reset = manual_reset != 0;
    event->signaled = initial_state != 0;
    return event;
}

int kivoevent_destory(kivo_event* event) {
    if (!event)
        return IllegalArgument(__LINE__);
    pthread_cond_destroy(&event->cond);
    pthread_mutex_destroy(&event->mutex);
    delete event;
    return 0;
}

int kivoevent_signal(kivo_event* event) {
    if (!event)
        return IllegalArgument(__LINE__);
    pthread_mutex_lock(&event->mutex);
    event->signaled = true;
    // Waking a single waiter of a manual-reset event would leave the others
    // asleep on a signaled event.
    if (event->manual_reset)
        pthread_cond_broadcast(&event->cond);
    else
        pthread_cond_signal(&event->cond);
    pthread_mutex_unlock(&event->mutex);
    return 0;
}

int kivoevent_issignaled(kivo_event* event) {
    if (!event)
        return IllegalArgument(__LINE__);
    pthread_mutex_lock(&event->mutex);
    const int state = event->signaled ? 1 : 0;
    pthread_mutex_unlock(&event->mutex);
    return state;
}

int kivoevent_reset(kivo_event* event) {
    if (!event)
        return IllegalArgument(__LINE__);
    pthread_mutex_lock(&event->mutex);
    event->signaled = false;
    pthread_mutex_unlock(&event->mutex);
    return 0;
}

int kivoevent_wait(kivo_event* event) {
    if (!event)
        return IllegalArgument(__LINE__);
    pthread_mutex_lock(&event->mutex);
    while (!event->signaled)
        pthread_cond_wait(&event->cond, &event->mutex);
    Consume(event);
    pthread_mutex_unlock(&event->mutex);
    return 0;
}

int kivoevent_timedwait(kivo_event* event, int64_t timeout_ms) {
    if (!event)
        return IllegalArgument(__LINE__);
    if (timeout_ms < 0)
        return kivoevent_wait(event);
    const timespec deadline = DeadlineAfter(timeout_ms);
    pthread_mutex_lock(&event->mutex);
    while (!event->signaled) {
        if (pthread_cond_timedwait(&event->cond, &event->mutex, &deadline) == ETIMEDOUT &&
            !event->signaled) {
            pthread_mutex_unlock(&event->mutex);
            return ETIMEDOUT;
        }
    }
    Consume(event);
    pthread_mutex_unlock(&event->mutex);
    return 0;
}

}  // extern "C"
