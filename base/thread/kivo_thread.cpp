#include "base/thread/kivo_thread.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

struct kivo_thread {
    pthread_t handle;
    std::atomic<int> signaled{0};
    // Held by the thread and by its creator; the last one frees the record.
    std::atomic<int> owners{2};
    kivothread_proc proc;
    void* arg;
};

namespace {

void DropOwner(kivo_thread* record) {
    if (record->owners.fetch_sub(1) == 1)
        delete record;
}

void* ThreadEntry(void* param) {
    kivo_thread* record = static_cast<kivo_thread*>(param);
    void* result = nullptr;
    if (kivothread_setslot(kKivoSlotThreadRecord, record) == 0)
        result = record->proc(record->arg);
    record->signaled.store(1);
    DropOwner(record);
    return result;
}

int PriorityFor(int priority) {
    const int low = sched_get_priority_min(0);
    const int high = sched_get_priority_max(0);
    if (priority == 0)
        return low;
    if (priority == 1)
        return (low + high) / 2;
    return high;
}

// The OS keeps 15 bytes; cut at a UTF-8 character boundary.
void SetOsThreadName(const char* name) {
    char os_name[kKivoOsThreadNameMax + 1];
    size_t length = strnlen(name, kKivoOsThreadNameMax + 1);
    if (length > kKivoOsThreadNameMax) {
        length = kKivoOsThreadNameMax;
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
            --length;
    }
    memcpy(os_name, name, length);
    os_name[length] = '\0';
    pthread_setname_np(pthread_self(), os_name);
}

}  // namespace

extern "C" {

kivo_thread* kivothread_create(kivothread_proc proc, void* arg, int priority) {
    if (!proc) {
        errno = EINVAL;
        return nullptr;
    }
    kivo_thread* record = new (std::nothrow) kivo_thread();
    if (!record)
        return nullptr;
    record->proc = proc;
    record->arg = arg;

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    sched_param param{};
    param.sched_priority = PriorityFor(priority);
    pthread_attr_setschedparam(&attr, &param);
    const int result = pthread_create(&record->handle, &attr, ThreadEntry, record);
    pthread_attr_destroy(&attr);
    if (result != 0) {
        delete record;
        errno = result;
        return nullptr;
    }
    return record;
}

int kivothread_terminate(kivo_thread* thread, int /*timeout_ms*/) {
    if (!thread) {
        errno = EINVAL;
        return EINVAL;
    }
    thread->signaled.store(1);
    pthread_join(thread->handle, nullptr);
    DropOwner(thread);
    return 0;
}

int kivothread_waitfor(kivo_thread* thread) {
    if (!thread) {
        errno = EINVAL;
        return EINVAL;
    }
    return pthread_join(thread->handle, nullptr);
}

int kivothread_signaled() {
    kivo_thread* self = static_cast<kivo_thread*>(kivothread_getspecific(kKivoSlotThreadRecord));
    if (!self) {
        errno = EINVAL;
        return EINVAL;
    }
    return self->signaled.load();
}

int kivothread_signaled2(kivo_thread* thread) {
    if (!thread) {
        errno = EINVAL;
        return EINVAL;
    }
    return thread->signaled.load();
}

int kivothread_setname(const char* name) {
    if (name)
        SetOsThreadName(name);
    return kivothread_setslot(kKivoSlotThreadName, const_cast<char*>(name));
}

const char* kivothread_getname() {
    return static_cast<const char*>(kivothread_getspecific(kKivoSlotThreadName));
}

uintptr_t kivothread_selfid() {
    thread_local const uintptr_t id = static_cast<uintptr_t>(gettid());
    return id;
}

}  // extern "C"

int kivothread_detach(kivo_thread* thread) {
    if (!thread) {
        errno = EINVAL;
        return EINVAL;
    }
    thread->signaled.store(1);
    const int result = pthread_detach(thread->handle);
    DropOwner(thread);
    return result;
}
