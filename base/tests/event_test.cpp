#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "base/tests/log_capture.h"
#include "base/thread/kivo_event.h"
#include "base/thread/kivo_lock.h"
#include "base/thread/kivo_time.h"

namespace {

using kivo_test::LogCapture;

class EventTest : public ::testing::Test {
  protected:
    void SetUp() override { LogCapture::Instance().Clear(); }
};

TEST_F(EventTest, TimedWaitOfZeroOnUnsignaledEventTimesOut) {
    kivo_event* event = kivoevent_create(0, 0);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(kivoevent_timedwait(event, 0), ETIMEDOUT);
    const uint64_t before = kivo_gettickcount64();
    EXPECT_EQ(kivoevent_timedwait(event, 50), ETIMEDOUT);
    EXPECT_GE(kivo_gettickcount64() - before, 49u);
    kivoevent_destory(event);
}

TEST_F(EventTest, AutoResetReleasesOneWaitPerSignal) {
    kivo_event* event = kivoevent_create(0, 1);
    EXPECT_EQ(kivoevent_issignaled(event), 1);
    EXPECT_EQ(kivoevent_timedwait(event, 0), 0);
    EXPECT_EQ(kivoevent_issignaled(event), 0);
    EXPECT_EQ(kivoevent_timedwait(event, 20), ETIMEDOUT);  // the second wait blocks
    kivoevent_destory(event);
}

TEST_F(EventTest, ManualResetStaysSignaledUntilReset) {
    kivo_event* event = kivoevent_create(1, 0);
    kivoevent_signal(event);
    EXPECT_EQ(kivoevent_wait(event), 0);
    EXPECT_EQ(kivoevent_timedwait(event, 0), 0);
    EXPECT_EQ(kivoevent_reset(event), 0);
    EXPECT_EQ(kivoevent_timedwait(event, 0), ETIMEDOUT);
    kivoevent_destory(event);
}

TEST_F(EventTest, InfiniteWaitReturnsOnceSignaledFromAnotherThread) {
    kivo_event* event = kivoevent_create(0, 0);
    std::thread signaler([&] {
        kivo_msleep(20);
        kivoevent_signal(event);
    });
    EXPECT_EQ(kivoevent_timedwait(event, -1), 0);
    signaler.join();
    kivoevent_destory(event);
}

TEST_F(EventTest, ManualResetSignalWakesEveryWaiter) {
    kivo_event* event = kivoevent_create(1, 0);
    std::atomic<int> woken{0};
    std::thread a([&] { woken += kivoevent_timedwait(event, 10000) == 0; });
    std::thread b([&] { woken += kivoevent_timedwait(event, 10000) == 0; });
    kivo_msleep(30);
    kivoevent_signal(event);
    a.join();
    b.join();
    EXPECT_EQ(woken.load(), 2);
    kivoevent_destory(event);
}

TEST_F(EventTest, NullEventIsAnIllegalArgument) {
    int (*const calls[])(kivo_event*) = {kivoevent_destory, kivoevent_signal, kivoevent_issignaled,
                                         kivoevent_reset, kivoevent_wait};
    for (auto call : calls) {
        errno = 0;
        EXPECT_EQ(call(nullptr), EINVAL);
        EXPECT_EQ(errno, EINVAL);
    }
    EXPECT_EQ(kivoevent_timedwait(nullptr, 1), EINVAL);
    const auto lines = LogCapture::Instance().Lines();
    ASSERT_EQ(lines.size(), 6u);
    for (const auto& line : lines) {
        EXPECT_NE(line.find("[error ]"), std::string::npos) << line;
        EXPECT_NE(line.find("[event:"), std::string::npos) << line;
        EXPECT_NE(line.find("]: illegal argument!"), std::string::npos) << line;
    }
}

TEST_F(EventTest, MutexLocksAndReportsBusy) {
    kivolock_t storage;
    kivolock_t* lock = kivolock_init(&storage);
    ASSERT_EQ(lock, &storage);
    EXPECT_EQ(kivolock_lock(lock), 0);
    int busy = 0;
    std::thread([&] { busy = kivolock_trylock(lock); }).join();
    EXPECT_EQ(busy, EBUSY);
    EXPECT_EQ(kivolock_unlock(lock), 0);
    EXPECT_EQ(kivolock_trylock(lock), 0);
    EXPECT_EQ(kivolock_unlock(lock), 0);
    EXPECT_EQ(kivolock_destroy(lock), 0);
}

TEST_F(EventTest, ReadWriteLockSharesReadersAndExcludesWriters) {
    kivo_rwlock* lock = kivorwlock_alloc();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(kivorwlock_rdlock(lock), 0);
    int second_reader = -1;
    int writer = -1;
    std::thread([&] {
        second_reader = kivorwlock_tryrdlock(lock);
        if (second_reader == 0)
            kivorwlock_unlock(lock);
        writer = kivorwlock_tryrwlock(lock);
    }).join();
    EXPECT_EQ(second_reader, 0);
    EXPECT_EQ(writer, EBUSY);
    EXPECT_EQ(kivorwlock_unlock(lock), 0);
    EXPECT_EQ(kivorwlock_wrlock(lock), 0);
    EXPECT_EQ(kivorwlock_unlock(lock), 0);
    EXPECT_EQ(kivorwlock_destroy(lock), 0);
}

TEST_F(EventTest, NullLocksAreIllegalArguments) {
    int (*const mutex_calls[])(kivolock_t*) = {kivolock_destroy, kivolock_trylock, kivolock_lock,
                                               kivolock_unlock};
    for (auto call : mutex_calls) {
        errno = 0;
        EXPECT_EQ(call(nullptr), EINVAL);
        EXPECT_EQ(errno, EINVAL);
    }
    int (*const rw_calls[])(kivo_rwlock*) = {kivorwlock_destroy, kivorwlock_tryrdlock,
                                             kivorwlock_rdlock,  kivorwlock_tryrwlock,
                                             kivorwlock_wrlock,  kivorwlock_unlock};
    for (auto call : rw_calls) {
        errno = 0;
        EXPECT_EQ(call(nullptr), EINVAL);
        EXPECT_EQ(errno, EINVAL);
    }
    errno = 0;
    EXPECT_EQ(kivolock_init(nullptr), nullptr);
    EXPECT_EQ(errno, 0);  // init leaves errno alone
    const auto lines = LogCapture::Instance().Lines();
    ASSERT_EQ(lines.size(), 11u);
    for (const auto& line : lines) {
        EXPECT_NE(line.find("[lock:"), std::string::npos) << line;
        EXPECT_NE(line.find("]: illegal argument!"), std::string::npos) << line;
    }
}

}  // namespace
