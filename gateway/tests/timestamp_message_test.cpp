// The time-stamp message format and the clock arithmetic.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "gateway/modules/gateway_timestamp_message.h"

namespace {

using namespace KIVO::GATEWAY;

const std::string kTag = "{F6A7C5F8066B41F19112DC5DB4270DDC}";

unsigned XorOf(const std::string& text) {
    unsigned char check = 0;
    for (unsigned char c : text)
        check ^= c;
    return check;
}

TEST(TimestampMessage, CarriesTagTimeAndTheXorOfWhatPrecedes) {
    const std::string head = kTag + ":42";
    ASSERT_EQ(head.size(), 37u);
    EXPECT_EQ(BuildTimestampMessage(42), head + ":" + std::to_string(XorOf(head)));
    const std::string negative = BuildTimestampMessage(-7);
    EXPECT_EQ(negative.compare(0, kTag.size() + 3, kTag + ":-7"), 0) << negative;
    // The largest value stays within the documented 59 bytes.
    EXPECT_LE(BuildTimestampMessage(INT64_MIN).size(), 59u);
}

TEST(TimestampMessage, ReadsOnlyExactMessages) {
    std::string time;
    ASSERT_TRUE(ReadTimestampMessage(BuildTimestampMessage(1700000000123), &time));
    EXPECT_EQ(time, "1700000000123");
    ASSERT_TRUE(ReadTimestampMessage(BuildTimestampMessage(-5), &time));
    EXPECT_EQ(time, "-5");

    const std::string head = kTag + ":42";
    const std::string wrong_check = head + ":" + std::to_string(XorOf(head) + 1);
    const std::string good = BuildTimestampMessage(42);
    for (const std::string& bad :
         {std::string(), wrong_check, kTag, kTag + ":", kTag + "::12", kTag + ":42", good + "x",
          "x" + good, std::string("{F6A7C5F8066B41F19112DC5DB4270DDD}:42:0"),
          kTag + "::" + std::to_string(XorOf(kTag + ":"))}) {
        EXPECT_FALSE(ReadTimestampMessage(bad, &time)) << bad;
    }
}

// What a payload's log line shows: the printable ASCII range from the space
// to the tilde as it is, anything else and the backslash escaped.
TEST(TimestampMessage, PayloadsAreCountedAndShownByTheirPrintableBytes) {
    EXPECT_EQ(CountUnprintable(""), 0u);
    EXPECT_EQ(CountUnprintable(std::string(" ~az\x1f\x7f\x80\0", 8)), 4u);
    EXPECT_EQ(EscapedHead(std::string("a b\\\x01~\x7f\xff", 8), 100), "a b\\x5c\\x01~\\x7f\\xff");
    EXPECT_EQ(EscapedHead("abcdef", 3), "abc");
    EXPECT_EQ(EscapedHead("abc", 3), "abc");
    EXPECT_EQ(EscapedHead("", 3), "");
}

TEST(ServerClock, OffsetFromTheMidpointOfRequestAndReply) {
    // Asked at 100 ms, answered at 300 ms with server time 900.
    EXPECT_EQ(ServerOffsetFromReply(100, 300000, 900), 700);
    // Each half truncated on its own.
    EXPECT_EQ(ServerOffsetFromReply(101, 301999, 1000), 1000 - (50 + 150));
}

TEST(ServerClock, AFarServerTimeHoldsAtTheEndOfTheRange) {
    EXPECT_EQ(ServerOffsetFromReply(100, 300000, std::numeric_limits<int64_t>::min()),
              std::numeric_limits<int64_t>::min());
}

TEST(ClockArithmetic, SumsAndDifferencesHoldAtTheEndsOfTheRange) {
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    struct Case {
        int64_t a, b, difference, sum;
    };
    const Case cases[] = {
        {5, 3, 2, 8},
        {-5, 3, -8, -2},
        {kMin, 1, kMin, kMin + 1},
        {kMin, -1, kMin + 1, kMin},
        {kMax, -1, kMax, kMax - 1},
        {kMax, 1, kMax - 1, kMax},
        {0, kMin, kMax, kMin},
        {-1, kMin, kMax, kMin},
        {kMin, kMax, kMin, -1},
        {kMax, kMax, 0, kMax},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaturatedSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ(SaturatedAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    }
}

TEST(ServerClock, RetriesSlowDownFromTheSixthReply) {
    for (uint32_t previous = 0; previous <= 4; ++previous) {
        EXPECT_EQ(RetryDelayMs(previous, 5000), 5000) << previous;
        EXPECT_EQ(RetryDelayMs(previous, 1000), 1000) << previous;
    }
    EXPECT_EQ(RetryDelayMs(5, 5000), 10000);
    EXPECT_EQ(RetryDelayMs(9, 1000), 10000);
}

TEST(MediaClock, SmoothsThreeQuartersOldOneQuarterNew) {
    EXPECT_EQ(SmoothMediaOffset(200, 100), 175);
    EXPECT_EQ(SmoothMediaOffset(-201, -3), -150);
    EXPECT_EQ(SmoothMediaOffset(7, 7), 3 + 1);
}

}  // namespace
