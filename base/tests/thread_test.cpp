#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include <pthread.h>

#include "base/tests/log_capture.h"
#include "base/thread/kivo_thread.h"
#include "base/thread/kivo_time.h"

namespace {

void* ReadSignaledFlag(void* arg) {
    *static_cast<int*>(arg) = kivothread_signaled();
    return nullptr;
}

void* NameThread(void* arg) {
    const char* name = static_cast<const char*>(arg);
    kivothread_setname(name);
    return nullptr;
}

TEST(ThreadTest, CreateRunsFunctionAndTerminateFreesRecord) {
    int seen = -1;
    kivo_thread* thread = kivothread_create(ReadSignaledFlag, &seen, 1);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(kivothread_waitfor(thread), 0);
    EXPECT_EQ(seen, 0);  // still running while the function ran
    EXPECT_EQ(kivothread_signaled2(thread), 1);
    EXPECT_EQ(kivothread_terminate(thread, 0), 0);
}

TEST(ThreadTest, EveryPriorityStartsAThread) {
    for (int priority : {0, 1, 2, 99}) {
        int seen = -1;
        kivo_thread* thread = kivothread_create(ReadSignaledFlag, &seen, priority);
        ASSERT_NE(thread, nullptr) << priority;
        EXPECT_EQ(kivothread_terminate(thread, 0), 0);
        EXPECT_NE(seen, -1);  // the function ran
    }
}

TEST(ThreadTest, NullArgumentsGiveEinval) {
    errno = 0;
    EXPECT_EQ(kivothread_create(nullptr, nullptr, 1), nullptr);
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    EXPECT_EQ(kivothread_terminate(nullptr, 0), EINVAL);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(kivothread_waitfor(nullptr), EINVAL);
    EXPECT_EQ(kivothread_signaled2(nullptr), EINVAL);
}

TEST(ThreadTest, ForeignThreadHasNoSignaledFlag) {
    int result = 0;
    std::thread([&] { result = kivothread_signaled(); }).join();
    EXPECT_EQ(result, EINVAL);
}

TEST(ThreadTest, LongNameIsKeptWholeAndCutForTheOs) {
    static const char kName[] = "a-very-long-thread-name-indeed";
    std::string os_name;
    const char* stored = nullptr;
    std::thread([&] {
        EXPECT_EQ(kivothread_setname(kName), 0);
        stored = kivothread_getname();
        char buffer[64] = {};
        pthread_getname_np(pthread_self(), buffer, sizeof(buffer));
        os_name = buffer;
    }).join();
    EXPECT_EQ(stored, kName);
    EXPECT_EQ(os_name, std::string(kName, 15));
}

TEST(ThreadTest, OsNameIsNotCutInsideACharacter) {
    // 14 ASCII bytes then a two-byte character: the OS name stops before it.
    static const char kName[] = "abcdefghijklmn\xC3\xA9xyz";
    std::string os_name;
    std::thread([&] {
        kivothread_setname(kName);
        char buffer[64] = {};
        pthread_getname_np(pthread_self(), buffer, sizeof(buffer));
        os_name = buffer;
    }).join();
    EXPECT_EQ(os_name, "abcdefghijklmn");
}

TEST(ThreadTest, NameAndSlotsArePerThread) {
    static const char kName[] = "worker";
    kivo_thread* thread = kivothread_create(NameThread, const_cast<char*>(kName), 1);
    ASSERT_NE(thread, nullptr);
    kivothread_terminate(thread, 0);
    EXPECT_EQ(kivothread_getname(), nullptr);

    int value = 0;
    ASSERT_EQ(kivothread_setspecific(7, &value), 0);
    EXPECT_EQ(kivothread_getspecific(7), &value);
    void* other = &value;
    std::thread([&] { other = kivothread_getspecific(7); }).join();
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(kivothread_getspecific(123456), nullptr);  // never set
}

TEST(ThreadTest, NegativeSlotIsOutOfRange) {
    errno = 0;
    EXPECT_EQ(kivothread_setspecific(-1, nullptr), ERANGE);
    EXPECT_EQ(errno, ERANGE);
}

TEST(ThreadTest, SelfIdDiffersBetweenThreads) {
    uintptr_t other = kivothread_selfid();
    std::thread([&] { other = kivothread_selfid(); }).join();
    EXPECT_NE(static_cast<uint32_t>(other), static_cast<uint32_t>(kivothread_selfid()));
    EXPECT_EQ(kivothread_selfid(), kivothread_selfid());
}

TEST(TimeTest, ClocksAgree) {
    const int64_t seconds = kivo_gettimeofday_second();
    const int64_t ms = kivo_gettimeofday_millisecond();
    const int64_t us = kivo_gettimeofday_microsecond();
    EXPECT_NEAR(static_cast<double>(ms / 1000), static_cast<double>(seconds), 2.0);
    EXPECT_NEAR(static_cast<double>(us / 1000), static_cast<double>(ms), 2000.0);
    const uint32_t low = static_cast<uint32_t>(kivo_gettickcount64());
    EXPECT_LE(kivo_gettickcount() - low, 1000u);
    EXPECT_GE(kivo_gettickcount_millisecond(), kivo_gettickcount64() - 1);
}

TEST(TimeTest, SleepAdvancesTheMonotonicClock) {
    const uint64_t before = kivo_gettickcount64();
    EXPECT_EQ(kivo_msleep(30), 0);
    EXPECT_GE(kivo_gettickcount64() - before, 29u);
}

TEST(TimeTest, UtcOffsetFollowsTheZone) {
    const char* saved = getenv("TZ");
    std::string saved_tz = saved ? saved : "";
    setenv("TZ", "UTC-2", 1);  // POSIX sign: two hours east
    tzset();
    EXPECT_EQ(kivo_gettimeoffsetutc(), 120);
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(kivo_gettimeoffsetutc(), 0);
    if (saved)
        setenv("TZ", saved_tz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
