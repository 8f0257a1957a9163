#include "base/thread/kivo_time.h"

#include <sys/time.h>
#include <time.h>

extern "C" {

int kivo_msleep(uint32_t ms) {
    timespec duration;
    duration.tv_sec = ms / 1000;
    duration.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    return nanosleep(&duration, nullptr);
}

int64_t kivo_gettimeofday_second() {
    return static_cast<int64_t>(time(nullptr));
}

int64_t kivo_gettimeofday_millisecond() {
    timeval now;
    if (gettimeofday(&now, nullptr) != 0)
        return 0;
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

int64_t kivo_gettimeofday_microsecond() {
    timeval now;
    if (gettimeofday(&now, nullptr) != 0)
        return 0;
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_usec;
}

uint64_t kivo_gettickcount64() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

uint64_t kivo_gettickcount_millisecond() {
    return kivo_gettickcount64();
}

uint32_t kivo_gettickcount() {
    return static_cast<uint32_t>(kivo_gettickcount64());
}

int kivo_gettimeoffsetutc() {
    time_t now = time(nullptr);
    tm local;
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // extern "C"
