// The reporter's token-bucket limiter with its real refill thread.
#include <gtest/gtest.h>

#include "datacenter/kernel/reporter/speed_limiter.h"
#include "datacenter/tests/dc_test_support.h"

namespace kreporter {
namespace {

using KIVO::testing::WaitUntil;

bool Full(const SpeedLimiter& limiter) {
    return WaitUntil([&] { return limiter.tokens() == limiter.rate(); });
}

TEST(SpeedLimiterTest, UnsetZeroAndNegativeRates) {
    SpeedLimiter limiter;
    int allowance = -7;
    EXPECT_TRUE(limiter.Acquire(1 << 20, &allowance));
    EXPECT_EQ(allowance, 102400);
    limiter.SetRateKbps(0);
    EXPECT_TRUE(limiter.Acquire(1 << 30, &allowance));
    EXPECT_EQ(allowance, 0);
    EXPECT_EQ(limiter.tokens(), 0);
    limiter.SetRateKbps(-1);
    EXPECT_FALSE(limiter.Acquire(1, &allowance));
}

TEST(SpeedLimiterTest, BucketFillsToOneSecondAndPaysOut) {
    SpeedLimiter limiter;
    limiter.SetRateKbps(100);
    EXPECT_EQ(limiter.rate(), 102400);
    ASSERT_TRUE(Full(limiter));
    int allowance = 0;
    EXPECT_TRUE(limiter.Acquire(3000, &allowance));
    EXPECT_EQ(allowance, 102400 - 1024);
    EXPECT_LE(limiter.tokens(), 102400 - 3000 + 10240);  // a refill pass may come in between
    // The same rate again changes nothing; the bucket refills to the rate only.
    limiter.SetRateKbps(100);
    ASSERT_TRUE(Full(limiter));
    // Past the 1024-byte reserve only a full bucket pays, with the small allowance.
    EXPECT_TRUE(limiter.Acquire(102400 - 1023, &allowance));
    EXPECT_EQ(allowance, 100);
    EXPECT_FALSE(limiter.Acquire(102400 - 1023, &allowance));
}

TEST(SpeedLimiterTest, PackageLargerThanBucketGoesOnlyWhenFull) {
    SpeedLimiter limiter;
    limiter.SetRateKbps(1);
    int allowance = 0;
    EXPECT_FALSE(limiter.Acquire(5000, &allowance));  // tokens start at 0
    ASSERT_TRUE(Full(limiter));
    // A full bucket below 1124 tokens grants the small allowance.
    EXPECT_TRUE(limiter.Acquire(0, &allowance));
    EXPECT_EQ(allowance, 100);
    EXPECT_TRUE(limiter.Acquire(5000, &allowance));
    EXPECT_EQ(allowance, 100);
    EXPECT_LT(limiter.tokens(), 0);
    EXPECT_FALSE(limiter.Acquire(1, &allowance));
    // Back to no limit: everything passes, the refill thread idles.
    limiter.SetRateKbps(0);
    EXPECT_TRUE(limiter.Acquire(1 << 20, &allowance));
}

}  // namespace
}  // namespace kreporter
