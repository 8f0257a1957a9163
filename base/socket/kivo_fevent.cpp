#include "base/socket/kivo_fevent.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "base/log/kivo_log.h"
#include "base/socket/kivo_fevent_poll.h"
#include "base/thread/kivo_time.h"

namespace {

struct Registration {
    long long handle;
    int wanted;
    int persistent;
    kivofe_callback callback;
    kivofe_release release;
    void* user;
    long long deadlineSec;
    int deadlineUsec;
    uint64_t serial;
};

struct Pump {
    Pump() : wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~Pump() {
        if (wakeFd >= 0) {
            close(wakeFd);
        }
    }
    Registration records[KIVOFE_CAPACITY];
    int count = 0;
    int capacity = KIVOFE_CAPACITY;
    // Readable while a wake is pending; polled beside the registrations.
    int wakeFd;
};

// A handle that fired in this pass: a copy of its registration and the marks.
struct Fired {
    Registration copy;
    int events;
};

struct Now {
    long long sec;
    int usec;
};

// How long a wait lasts at most on a pump whose wake descriptor could not be
// made: a pushed call waits no longer than this.
constexpr int kUnwakeableWaitMs = 10;

std::atomic<uint64_t> g_serial{0};
std::atomic<kivo_fevent_internal::PollFunction> g_poll{&::poll};

int Poll(pollfd* entries, nfds_t count, int timeoutMs) {
    return g_poll.load(std::memory_order_relaxed)(entries, count, timeoutMs);
}

// Deadlines run on the monotonic clock so that a wall-clock step cannot make
// a time-out fire early or hours late.
Now CurrentTime() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return Now{static_cast<long long>(ts.tv_sec), static_cast<int>(ts.tv_nsec / 1000)};
}

bool HasDeadline(const Registration& r) {
    return r.deadlineSec != 0 || r.deadlineUsec != 0;
}

bool DeadlineReached(const Registration& r, const Now& t) {
    if (!HasDeadline(r)) {
        return false;
    }
    return r.deadlineSec < t.sec || (r.deadlineSec == t.sec && r.deadlineUsec <= t.usec);
}

// The poll entries of the registrations that wait for readiness, and the
// registration with the earliest deadline (null when none has one).
int CollectEntries(const Pump& p, pollfd* entries, const Registration** earliest) {
    int entryCount = 0;
    *earliest = nullptr;
    for (int i = 0; i < p.count; ++i) {
        const Registration& r = p.records[i];
        if (r.wanted & (KIVOFE_READ | KIVOFE_WRITE)) {
            short wanted = 0;
            if (r.wanted & KIVOFE_READ) {
                wanted |= POLLIN;
            }
            if (r.wanted & KIVOFE_WRITE) {
                wanted |= POLLOUT;
            }
            entries[entryCount++] = pollfd{static_cast<int>(r.handle), wanted, 0};
        }
        const Registration* e = *earliest;
        if (HasDeadline(r) &&
            (e == nullptr || r.deadlineSec < e->deadlineSec ||
             (r.deadlineSec == e->deadlineSec && r.deadlineUsec < e->deadlineUsec))) {
            *earliest = &r;
        }
    }
    return entryCount;
}

// Milliseconds, rounded up, until the deadline of `r` (0 when reached).
int MsUntil(const Registration& r, const Now& t) {
    const long long left = (r.deadlineSec - t.sec) * 1000000LL + (r.deadlineUsec - t.usec);
    if (left <= 0) {
        return 0;
    }
    const long long ms = (left + 999) / 1000;
    return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

void DrainWake(const Pump& p) {
    uint64_t drained = 0;
    ssize_t got = read(p.wakeFd, &drained, sizeof(drained));
    (void)got;
}

Pump* AsPump(void* pump) {
    return static_cast<Pump*>(pump);
}

Registration* LowerBound(Pump* p, long long handle) {
    return std::lower_bound(p->records, p->records + p->count, handle,
                            [](const Registration& r, long long h) { return r.handle < h; });
}

Registration* Find(Pump* p, long long handle) {
    Registration* r = LowerBound(p, handle);
    if (r == p->records + p->count || r->handle != handle) {
        return nullptr;
    }
    return r;
}

void Remove(Pump* p, Registration* r) {
    Registration* end = p->records + p->count;
    std::memmove(r, r + 1, static_cast<size_t>(end - (r + 1)) * sizeof(Registration));
    --p->count;
}

int Fail(int code) {
    errno = code;
    return code;
}

int AddRegistration(void* pump,
                    const char* what,
                    long long handle,
                    int events,
                    int persistent,
                    kivofe_callback callback,
                    void* user,
                    unsigned timeoutMs,
                    kivofe_release release) {
    Pump* p = AsPump(pump);
    if (p == nullptr || events == 0 || handle < 0 || callback == nullptr) {
        syslog(kivolog_error, "fevent", __LINE__, "%s illegal argument!", what);
        return Fail(EINVAL);
    }
    Registration* at = LowerBound(p, handle);
    if (at != p->records + p->count && at->handle == handle) {
        syslog(kivolog_error, "fevent", __LINE__, "file aready existed!");
        return Fail(EEXIST);
    }
    if (p->count >= p->capacity) {
        syslog(kivolog_error, "fevent", __LINE__, "out of memory!");
        return Fail(ENOMEM);
    }
    Registration* end = p->records + p->count;
    std::memmove(at + 1, at, static_cast<size_t>(end - at) * sizeof(Registration));
    ++p->count;
    Registration r{};
    r.handle = handle;
    r.wanted = events;
    r.persistent = persistent;
    r.callback = callback;
    r.release = release;
    r.user = user;
    if (timeoutMs > 0) {
        const Now t = CurrentTime();
        kivofe_deadline_after(t.sec, t.usec, timeoutMs, &r.deadlineSec, &r.deadlineUsec);
    }
    r.serial = g_serial.fetch_add(1) + 1;
    *at = r;
    return 0;
}

void Mark(Fired* fired, int* firedCount, const Registration& r, int bit) {
    for (int i = *firedCount - 1; i >= 0; --i) {
        if (fired[i].copy.handle == r.handle) {
            fired[i].events |= bit;
            return;
        }
    }
    fired[*firedCount] = Fired{r, bit};
    ++*firedCount;
}

void MarkIfDue(Fired* fired, int* firedCount, const Registration& r, const Now& t) {
    if (DeadlineReached(r, t)) {
        Mark(fired, firedCount, r, KIVOFE_TIMEOUT);
    }
}

// poll() refused the list as a whole: find the bad handles one by one.
void SweepBadHandles(Pump* p, int startCount, const Now& t, Fired* fired, int* firedCount) {
    if (startCount < 2) {
        if (p->count > 0) {
            Mark(fired, firedCount, p->records[0], KIVOFE_ERROR);
        }
        return;
    }
    for (int i = 0; i < p->count; ++i) {
        const Registration& r = p->records[i];
        pollfd probe{static_cast<int>(r.handle), POLLIN | POLLPRI, 0};
        // A bad handle fails the probe (EBADF) or, on Linux, comes back
        // as POLLNVAL.
        const int rc = Poll(&probe, 1, 0);
        if ((rc == -1 && errno == EBADF) || (rc == 1 && (probe.revents & POLLNVAL))) {
            Mark(fired, firedCount, r, KIVOFE_ERROR);
        } else {
            MarkIfDue(fired, firedCount, r, t);
        }
    }
}

void MarkPolled(Pump* p,
                const pollfd* entries,
                int entryCount,
                const Now& t,
                Fired* fired,
                int* firedCount) {
    for (int i = 0; i < entryCount; ++i) {
        const pollfd& e = entries[i];
        const Registration* r = Find(p, e.fd);
        if (r == nullptr) {
            continue;
        }
        bool marked = false;
        if ((r->wanted & KIVOFE_READ) && (e.revents & POLLIN)) {
            Mark(fired, firedCount, *r, KIVOFE_READ);
            marked = true;
        }
        if ((r->wanted & KIVOFE_WRITE) && (e.revents & POLLOUT)) {
            Mark(fired, firedCount, *r, KIVOFE_WRITE);
            marked = true;
        }
        if (e.revents & (POLLERR | POLLHUP | POLLNVAL)) {
            Mark(fired, firedCount, *r, KIVOFE_ERROR);
            marked = true;
        }
        if (!marked) {
            MarkIfDue(fired, firedCount, *r, t);
        }
    }
}

void Dispatch(Pump* p, Fired* fired, int firedCount) {
    for (int i = 0; i < firedCount; ++i) {
        const Registration& copy = fired[i].copy;
        Registration* r = Find(p, copy.handle);
        if (r == nullptr || r->serial != copy.serial) {
            continue;  // ended, or ended and added again, by an earlier callback
        }
        const int events = fired[i].events;
        const int delivered = events & (r->wanted | KIVOFE_TIMEOUT | KIVOFE_ERROR);
        if (events & (KIVOFE_TIMEOUT | KIVOFE_ERROR)) {
            r->wanted = 0;
        } else {
            r->wanted &= ~(delivered & (KIVOFE_READ | KIVOFE_WRITE) & ~r->persistent);
        }
        copy.callback(p, copy.handle, delivered, copy.user);
        r = Find(p, copy.handle);
        if (r != nullptr && r->serial == copy.serial && r->wanted == 0) {
            Remove(p, r);
            if (copy.release != nullptr) {
                copy.release(p, copy.handle, copy.user);
            }
        }
    }
}

}  // namespace

void kivofe_deadline_after(long long sec, int usec, unsigned ms, long long* outSec, int* outUsec) {
    long long s = sec + ms / 1000;
    long long u = usec + static_cast<long long>(ms % 1000) * 1000;
    s += u / 1000000;
    u %= 1000000;
    *outSec = s;
    *outUsec = static_cast<int>(u);
}

void* kivofe_alloc() {
    return new (std::nothrow) Pump();
}

int kivofe_free(void* pump) {
    delete AsPump(pump);
    return 0;
}

int kivofe_wake(void* pump) {
    Pump* p = AsPump(pump);
    if (p == nullptr || p->wakeFd < 0) {
        return 22;
    }
    const uint64_t one = 1;
    // A full counter still leaves the descriptor readable: the wake is pending.
    ssize_t written = write(p->wakeFd, &one, sizeof(one));
    (void)written;
    return 0;
}

int kivofe_fdsize(void* pump) {
    return pump == nullptr ? 0 : AsPump(pump)->count;
}

int kivofe_clearup(void* pump) {
    if (pump != nullptr) {
        AsPump(pump)->count = 0;
    }
    return 0;
}

int kivofe_add(void* pump,
               long long handle,
               int events,
               int persistent,
               kivofe_callback callback,
               void* user,
               kivofe_release release) {
    return AddRegistration(pump, "add", handle, events, persistent, callback, user, 0, release);
}

int kivofe_addonce(void* pump,
                   long long handle,
                   int events,
                   kivofe_callback callback,
                   void* user,
                   unsigned timeoutMs,
                   kivofe_release release) {
    return AddRegistration(pump, "addonce", handle, events, 0, callback, user, timeoutMs, release);
}

int kivofe_is_added(void* pump, long long handle) {
    return pump != nullptr && Find(AsPump(pump), handle) != nullptr ? 1 : 0;
}

int kivofe_set(void* pump, long long handle, int events) {
    Registration* r = pump == nullptr ? nullptr : Find(AsPump(pump), handle);
    if (r == nullptr) {
        syslog(kivolog_error, "fevent", __LINE__, "file not found!");
        return Fail(EBADF);
    }
    r->wanted |= events;
    return 0;
}

int kivofe_unset(void* pump, long long handle, int events) {
    Pump* p = AsPump(pump);
    Registration* r = p == nullptr ? nullptr : Find(p, handle);
    if (r == nullptr) {
        return Fail(EBADF);
    }
    r->wanted &= ~events;
    if (r->wanted == 0) {
        const Registration ended = *r;
        Remove(p, r);
        if (ended.release != nullptr) {
            ended.release(p, handle, ended.user);
        }
    }
    return 0;
}

int kivofe_loop(void* pump) {
    return kivofe_loop_wait(pump, 1);
}

int kivofe_loop_wait(void* pump, int maxWaitMs) {
    Pump* p = AsPump(pump);
    if (p == nullptr) {
        return 0;
    }
    const int startCount = p->count;
    pollfd entries[KIVOFE_CAPACITY + 1];
    const Registration* earliest = nullptr;
    const int entryCount = CollectEntries(*p, entries, &earliest);
    // Only deadlines read the clock; a pass runs on every loop turn.
    const Now t = earliest != nullptr ? CurrentTime() : Now{0, 0};

    Fired fired[KIVOFE_CAPACITY];
    int firedCount = 0;
    bool timeoutPass = false;
    if (earliest != nullptr && DeadlineReached(*earliest, t)) {
        timeoutPass = true;
    } else {
        int waitMs = maxWaitMs > 0 ? 1 : 0;
        if (earliest != nullptr && waitMs > 0) {
            const long long left =
                (earliest->deadlineSec - t.sec) * 1000000LL + (earliest->deadlineUsec - t.usec);
            waitMs = left < 1000 ? 0 : 1;
        }
        int polledCount = entryCount;
        if (waitMs > 0 && p->wakeFd >= 0) {
            entries[polledCount++] = pollfd{p->wakeFd, POLLIN, 0};
        }
        // Nothing to look at and no time to wait (a task without sockets, on
        // each turn): poll() would only cost a system call.
        int rc = polledCount == 0 && waitMs == 0
                     ? 0
                     : Poll(entries, static_cast<nfds_t>(polledCount), waitMs);
        if (polledCount > entryCount && rc > 0 && (entries[entryCount].revents & POLLIN)) {
            DrainWake(*p);
            --rc;
        }
        if (rc == -1) {
            if (errno != EBADF && errno != ERANGE) {
                kivo_msleep(10);
                return 0;
            }
            SweepBadHandles(p, startCount, t, fired, &firedCount);
        } else if (rc == 0) {
            timeoutPass = true;
        } else {
            MarkPolled(p, entries, entryCount, t, fired, &firedCount);
        }
    }
    if (timeoutPass) {
        for (int i = 0; i < p->count; ++i) {
            MarkIfDue(fired, &firedCount, p->records[i], t);
        }
        if (firedCount == 0) {
            return 0;
        }
    }
    Dispatch(p, fired, firedCount);
    return firedCount;
}

int kivofe_wait(void* pump, int maxWaitMs) {
    Pump* p = AsPump(pump);
    if (p == nullptr) {
        return 0;
    }
    const Now t = CurrentTime();
    pollfd entries[KIVOFE_CAPACITY + 1];
    const Registration* earliest = nullptr;
    int count = CollectEntries(*p, entries, &earliest);
    int waitMs = maxWaitMs < 0 ? -1 : maxWaitMs;
    if (earliest != nullptr) {
        const int untilDeadline = MsUntil(*earliest, t);
        waitMs = waitMs < 0 ? untilDeadline : std::min(waitMs, untilDeadline);
    }
    if (p->wakeFd < 0 && (waitMs < 0 || waitMs > kUnwakeableWaitMs)) {
        waitMs = kUnwakeableWaitMs;  // nothing could end a longer wait early
    }
    if (waitMs == 0) {
        return 0;
    }
    const int wakeIndex = count;
    if (p->wakeFd >= 0) {
        entries[count++] = pollfd{p->wakeFd, POLLIN, 0};
    }
    int rc = Poll(entries, static_cast<nfds_t>(count), waitMs);
    if (rc > 0 && p->wakeFd >= 0 && (entries[wakeIndex].revents & POLLIN)) {
        DrainWake(*p);
        --rc;
    }
    return rc > 0 ? rc : 0;
}

namespace kivo_fevent_internal {

void SetPollFunction(PollFunction function) {
    g_poll.store(function ? function : &::poll, std::memory_order_relaxed);
}

}  // namespace kivo_fevent_internal
