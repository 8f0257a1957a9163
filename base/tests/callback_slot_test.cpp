#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/tests/task_test_util.h"
#include "base/thread/kivo_callback_slot.h"

namespace {

using KIVO::KivoCallbackSlot;
using kivo_test::WaitUntil;

TEST(CallbackSlotTest, CallsSeeTheValueCurrentWhenTheyStart) {
    KivoCallbackSlot<int> slot;
    EXPECT_EQ(slot.Call([](int value) { return value; }), 0);
    slot.Set(7);
    EXPECT_EQ(slot.Get(), 7);
    EXPECT_EQ(slot.Call([](int value) { return value * 2; }), 14);
    slot.Set(0);
    EXPECT_EQ(slot.Call([](int value) { return value; }), 0);
}

// The receiver may be destroyed once Set returns: the call of the old value
// has ended by then.
TEST(CallbackSlotTest, ReplacingWaitsForTheRunningCallOfTheOldValue) {
    KivoCallbackSlot<int> slot;
    slot.Set(1);
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    std::atomic<bool> call_ended{false};
    std::thread caller([&] {
        slot.Call([&](int) {
            entered = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            call_ended = true;
        });
    });
    ASSERT_TRUE(WaitUntil([&] { return entered.load(); }));
    std::atomic<bool> ended_when_set_returned{false};
    std::atomic<bool> set_returned{false};
    std::thread setter([&] {
        slot.Set(2);
        ended_when_set_returned = call_ended.load();
        set_returned = true;
    });
    // The new value is in place while Set still waits for the old call; a
    // call of the new value does not hold Set up.
    ASSERT_TRUE(WaitUntil([&] { return slot.Get() == 2; }));
    std::atomic<bool> new_entered{false};
    std::atomic<bool> new_release{false};
    std::thread new_caller([&] {
        slot.Call([&](int value) {
            EXPECT_EQ(value, 2);
            new_entered = true;
            while (!new_release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    });
    ASSERT_TRUE(WaitUntil([&] { return new_entered.load(); }));
    release = true;
    EXPECT_TRUE(WaitUntil([&] { return set_returned.load(); }));
    new_release = true;
    setter.join();
    caller.join();
    new_caller.join();
    EXPECT_TRUE(ended_when_set_returned);
}

TEST(CallbackSlotTest, ClearingFromInsideTheCallDoesNotWaitForItself) {
    KivoCallbackSlot<int> slot;
    slot.Set(5);
    std::atomic<bool> done{false};
    std::thread caller([&] {
        slot.Call([&](int) { slot.Set(0); });
        done = true;
    });
    const bool returned = WaitUntil([&] { return done.load(); });
    EXPECT_TRUE(returned);
    if (returned)
        caller.join();
    else
        caller.detach();  // it waits for itself; the failure above says so
    EXPECT_EQ(slot.Get(), 0);
}

}  // namespace
