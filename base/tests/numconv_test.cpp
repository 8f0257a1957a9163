/*
 * Tests the conversions between text and integers, the digit and wide-string helpers and the
 * random functions. The parsing tests check both the return value and the number left in the
 * output, because a refused text still stores what was accumulated up to that point, wrapped to
 * the width of the type.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "base/thread/kivo_numconv.h"

namespace {

// The value is what the output must hold afterwards, for refused texts too. It is a long long so
// that one table type serves signed and unsigned 32-bit results.
struct Case {
    const char* text;
    bool ok;
    long long value;
};

TEST(NumconvTest, Str2Int) {
    // Blanks around the number, a sign and a 0x prefix are accepted. Parsing stops at the first
    // bad character and keeps the digits before it, so "12a" fails with 12. The last row wraps
    // modulo 2^32 to 1215752191, a positive number that is still refused.
    const Case cases[] = {
        {"  -0x10  ", true, -16},
        {"12a", false, 12},
        {"", false, 0},
        {nullptr, false, 0},
        {"   ", true, 0},
        {" - ", true, 0},
        {"0x", true, 0},
        {"+42", true, 42},
        {"0XfF", true, 255},
        {"2147483647", true, 2147483647},
        {"2147483648", false, INT32_MIN},   // wrapped accumulation
        {"-2147483648", false, INT32_MIN},  // the most negative value is refused
        {"0x80000000", false, INT32_MIN},
        {"1 2", false, 1},
        {"--1", false, 0},
        {"99999999999", false, static_cast<int32_t>(static_cast<uint32_t>(99999999999ULL))},
    };
    for (const Case& c : cases) {
        // No row expects 77, so a call that left the output untouched would be noticed.
        int value = 77;
        EXPECT_EQ(kivo_str2int(c.text, &value), c.ok ? 1 : 0) << (c.text ? c.text : "null");
        EXPECT_EQ(value, c.value) << (c.text ? c.text : "null");
    }
}

TEST(NumconvTest, Str2Uint32) {
    const Case cases[] = {
        {"4294967295", true, 4294967295LL},  {"4294967296", false, 0}, {"-1", false, 0},
        {"+0xFFFFFFFF", true, 4294967295LL}, {" 7 ", true, 7},
    };
    for (const Case& c : cases) {
        uint32_t value = 77;
        EXPECT_EQ(kivo_str2uint32(c.text, &value), c.ok ? 1 : 0) << c.text;
        EXPECT_EQ(value, static_cast<uint32_t>(c.value)) << c.text;
    }
}

TEST(NumconvTest, Str2Int64AndUint64) {
    int64_t value = 0;
    EXPECT_EQ(kivo_str2int64("9223372036854775807", &value), 1);
    EXPECT_EQ(value, INT64_MAX);
    // The smallest value is refused although the output holds it; the lowest accepted one is
    // -INT64_MAX.
    EXPECT_EQ(kivo_str2int64("-9223372036854775808", &value), 0);
    EXPECT_EQ(value, INT64_MIN);
    EXPECT_EQ(kivo_str2int64("-0x7fffffffffffffff", &value), 1);
    EXPECT_EQ(value, -INT64_MAX);
    EXPECT_EQ(kivo_str2int64("99999999999999999999", &value), 0);

    uint64_t unsigned_value = 0;
    EXPECT_EQ(kivo_str2uint64("18446744073709551615", &unsigned_value), 1);
    EXPECT_EQ(unsigned_value, UINT64_MAX);
    EXPECT_EQ(kivo_str2uint64("18446744073709551616", &unsigned_value), 0);
    EXPECT_EQ(unsigned_value, 0u);  // wrapped
    EXPECT_EQ(kivo_str2uint64("-5", &unsigned_value), 0);
}

TEST(NumconvTest, NumberToTextPrintsUnsigned) {
    char* text = nullptr;
    int length = 0;
    // The signed function prints the bits as unsigned, so -1 becomes 2^64 - 1. The text is
    // allocated for the caller, who must free it.
    ASSERT_EQ(kivo_int642str(-1, &text, &length), 1);
    EXPECT_STREQ(text, "18446744073709551615");
    EXPECT_EQ(length, 20);
    free(text);
    ASSERT_EQ(kivo_uint642str(1234, &text, &length), 1);
    EXPECT_STREQ(text, "1234");
    EXPECT_EQ(length, 4);
    free(text);
    EXPECT_EQ(kivo_uint642str(1, nullptr, &length), 0);
    EXPECT_EQ(kivo_int642str(1, &text, nullptr), 0);
}

TEST(NumconvTest, DigitsAndWideLength) {
    EXPECT_EQ(kivo_isalldigit("0123456789"), 1);
    EXPECT_EQ(kivo_isalldigit(""), 1);
    EXPECT_EQ(kivo_isalldigit("12 3"), 0);
    EXPECT_EQ(kivo_isalldigit("-1"), 0);
    // The length counts 16-bit units up to the first zero, so 0x4E2D counts once and the 'c' is
    // not reached.
    const uint16_t wide[] = {'a', 0x4E2D, 'b', 0, 'c'};
    EXPECT_EQ(kivo_strlen(wide), 3);
    EXPECT_EQ(kivo_strlen(nullptr), 0);
}

TEST(NumconvTest, RandomStaysInRangeAndVaries) {
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        const int value = kivo_rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
        seen.insert(value);
    }
    // Among 32768 equally likely values, 1000 draws give about 985 different ones, so 900 leaves
    // ample room for chance.
    EXPECT_GT(seen.size(), 900u);
    unsigned char* block = kivo_rand16();
    ASSERT_NE(block, nullptr);
    free(block);
}

}  // namespace
