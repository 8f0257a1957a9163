/*
 * Exercises a table that keeps a callback function and its user context together under a slot
 * number, and the generator of the sequence numbers that identify requests. Each bridge test
 * builds its own table, so slots do not leak between tests. The sequence counter is shared by the
 * process: tests compare numbers with one they have just drawn, until the wrap test moves the
 * counter to the top of its range. Two tests use threads, one to catch a torn function and context
 * pair, the other to catch a number given out twice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "datacenter/kernel/bridge/kivo_halla_callback_bridge.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"

namespace KIVO {
namespace {

// Makes recognisable fake pointers from small integers; they are compared but never called or
// dereferenced.
void* Ptr(uintptr_t value) {
    return reinterpret_cast<void*>(value);
}

TEST(CallbackBridge, SlotsOutsideTheTableAreIgnored) {
    KivoHallaCallbackBridge bridge;
    for (int index : {98, -1, 1000, -98}) {
        bridge.RegisterCallback(index, Ptr(1), Ptr(2));
        EXPECT_EQ(bridge.GetCallbackFunc(index), nullptr) << index;
        EXPECT_EQ(bridge.GetUserContext(index), nullptr) << index;
    }
    // Scans the real slots to show that an ignored index was not folded into one of them, for
    // instance by dropping the sign of -98.
    for (int index = 0; index < kKivoHallaCallbackCount; ++index)
        EXPECT_EQ(bridge.GetCallbackFunc(index), nullptr) << index;
}

TEST(CallbackBridge, RegisterReadClearAndNullFunction) {
    KivoHallaCallbackBridge bridge;
    bridge.RegisterCallback(kKivoHallaCallbackPushMessage, Ptr(10), Ptr(11));
    bridge.RegisterCallback(kKivoHallaCallbackNetworkChanged, Ptr(20), Ptr(21));
    // Slots are registered by name and read by number, which pins the values 96 and 17 that
    // callers may rely on.
    EXPECT_EQ(bridge.GetCallbackFunc(96), Ptr(10));
    EXPECT_EQ(bridge.GetUserContext(96), Ptr(11));
    EXPECT_EQ(bridge.GetCallback(17).function, Ptr(20));
    EXPECT_EQ(bridge.GetCallback(17).context, Ptr(21));

    // A null function empties the slot as a whole: the context 12 passed along with it is not
    // kept.
    bridge.RegisterCallback(96, nullptr, Ptr(12));
    EXPECT_EQ(bridge.GetCallbackFunc(96), nullptr);
    EXPECT_EQ(bridge.GetUserContext(96), nullptr);

    bridge.Clear();
    EXPECT_EQ(bridge.GetCallbackFunc(17), nullptr);
}

// Writers alternate between two matching pairs; a reader must never see a
// function with the other pair's context.
TEST(CallbackBridge, FunctionAndContextAreReadAsOnePair) {
    KivoHallaCallbackBridge bridge;
    // The slot is filled before the threads start. An empty slot would read as null and null, and
    // since 0 is not 0 + 100 the reader would count it as a mismatch.
    bridge.RegisterCallback(95, Ptr(1), Ptr(101));
    std::atomic<bool> stop{false};
    std::atomic<int> mismatches{0};
    std::thread writer([&] {
        for (int i = 0; i < 200000; ++i) {
            if (i % 2)
                bridge.RegisterCallback(95, Ptr(1), Ptr(101));
            else
                bridge.RegisterCallback(95, Ptr(2), Ptr(102));
        }
        stop = true;
    });
    std::thread reader([&] {
        while (!stop) {
            // Function and context come from one call; two separate getters could fall on either
            // side of a write. In a matching pair the context is the function plus 100, so
            // function 1 with context 102 gives itself away.
            KivoHallaCallbackSlot slot = bridge.GetCallback(95);
            if (reinterpret_cast<uintptr_t>(slot.context) !=
                reinterpret_cast<uintptr_t>(slot.function) + 100) {
                ++mismatches;
            }
        }
    });
    writer.join();
    reader.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST(SequenceNumbers, ConsecutiveOnOneThread) {
    const uint32_t first = GetNextSeq();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(GetNextSeq(), first + 1);
}

// Each thread appends to its own vector, and the outer vector is sized before they start, so the
// test needs no lock that could hide a race in GetNextSeq. After sorting, equal numbers are
// neighbours, which is what adjacent_find looks for among the 800000.
TEST(SequenceNumbers, ConcurrentCallsNeverRepeat) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 100000;
    std::vector<std::vector<uint32_t>> taken(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&taken, t] {
            taken[t].reserve(kPerThread);
            for (int i = 0; i < kPerThread; ++i)
                taken[t].push_back(GetNextSeq());
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::vector<uint32_t> all;
    for (const auto& part : taken)
        all.insert(all.end(), part.begin(), part.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kPerThread));
}

// From 4294967294 the next number is the largest 32-bit value. The one after would wrap to 0,
// which is skipped, so 1 follows.
TEST(SequenceNumbers, WrapSkipsZero) {
    internal::SetSeqCounterForTesting(4294967294u);
    EXPECT_EQ(GetNextSeq(), 4294967295u);
    EXPECT_EQ(GetNextSeq(), 1u);
    EXPECT_EQ(GetNextSeq(), 2u);
}

// The digest is lower-case hex, and empty text is hashed like any other.
TEST(IdentityHelpers, Sha1HexAndHostName) {
    EXPECT_EQ(CalcSHA1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(CalcSHA1(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_STREQ(GetHostOSType(), "Mac");
}

}  // namespace
}  // namespace KIVO
