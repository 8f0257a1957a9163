#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "base/util/kivo_strptime.h"
#include "base/util/kivo_text_trim.h"

namespace {

constexpr int kUntouched = -99;

struct Fields {
    int wday, mday, mon, year, hour, min, sec, yday;
};

struct tm untouched_tm() {
    struct tm tm;
    std::memset(&tm, 0, sizeof tm);
    tm.tm_wday = tm.tm_mday = tm.tm_mon = tm.tm_year = kUntouched;
    tm.tm_hour = tm.tm_min = tm.tm_sec = tm.tm_yday = kUntouched;
    return tm;
}

constexpr int U = kUntouched;

struct ParseCase {
    const char* text;
    const char* format;
    const char* rest;  // null: no match expected
    Fields fields;
};

TEST(TextHelpersTest, StrptimeTable) {
    const ParseCase cases[] = {
        {"Thu, 01 Feb 2024 10:20:30 GMT",
         "%a, %d %b %Y %H:%M:%S ",
         "GMT",
         {4, 1, 1, 54, 10, 20, 30, U}},
        {"thursday 1 february 2024", "%A %e %B %Y", "", {4, 1, 1, 54, U, U, U, U}},
        {"Mondays", "%a", "s", {1, U, U, U, U, U, U, U}},
        {"Sept", "%b", "t", {U, U, 8, U, U, U, U, U}},
        {"69", "%y", "", {U, U, U, -1, U, U, U, U}},
        {"68", "%y", "", {U, U, U, 98, U, U, U, U}},
        {"00", "%Ey", "", {U, U, U, 30, U, U, U, U}},
        {"40", "%d", "0", {U, 4, U, U, U, U, U, U}},
        {"32", "%d", nullptr, {}},
        {"0", "%m", nullptr, {}},
        {"12", "%I", "", {U, U, U, U, 0, U, U, U}},
        {"11", "%l", "", {U, U, U, U, 11, U, U, U}},
        {"12:00:00 AM", "%r", nullptr, {}},
        {"AM", "%p", nullptr, {}},
        {"5", "%q", nullptr, {}},
        {"5", "5%", nullptr, {}},
        {"20245", "%Y", "5", {U, U, U, 54, U, U, U, U}},
        {"02/29/24 23:59:61", "%D %T", "", {U, 29, 1, 54, 23, 59, 61, U}},
        {"7:05", "%R", "", {U, U, U, U, 7, 5, U, U}},
        {"12/31/99 01:02:03", "%c", "", {U, 31, 11, 29, 1, 2, 3, U}},
        {"366", "%j", "", {U, U, U, U, U, U, U, 365}},
        {"367", "%j", nullptr, {}},
        {"53 6", "%U %w", "", {6, U, U, U, U, U, U, U}},
        {"10%x", "%S%%", "x", {U, U, U, U, U, U, 10, U}},
        {"  \t 5", " %S", "", {U, U, U, U, U, U, 5, U}},
        {"5", " %S", "", {U, U, U, U, U, U, 5, U}},
        {"x\n\t5", "x%n%S", "", {U, U, U, U, U, U, 5, U}},
        {"a-5", "a+%S", nullptr, {}},
        {"20 24", "%C %y", "", {U, U, U, 2024, U, U, U, U}},
        {"24 20", "%y %C", "", {U, U, U, 2024, U, U, U, U}},
        {"Thu", "", "Thu", {U, U, U, U, U, U, U, U}},
        {"Foo", "%a", nullptr, {}},
        {"12", "%E", nullptr, {}},
    };
    for (const ParseCase& c : cases) {
        struct tm tm = untouched_tm();
        const char* rest = kivo_strptime(c.text, c.format, &tm);
        if (!c.rest) {
            EXPECT_EQ(rest, nullptr) << c.text << " with " << c.format;
            continue;
        }
        ASSERT_NE(rest, nullptr) << c.text << " with " << c.format;
        EXPECT_STREQ(rest, c.rest) << c.text << " with " << c.format;
        EXPECT_EQ(rest, c.text + std::strlen(c.text) - std::strlen(c.rest));
        const Fields got = {tm.tm_wday, tm.tm_mday, tm.tm_mon, tm.tm_year,
                            tm.tm_hour, tm.tm_min,  tm.tm_sec, tm.tm_yday};
        EXPECT_EQ(std::memcmp(&got, &c.fields, sizeof got), 0)
            << c.text << " with " << c.format << ": wday " << got.wday << " mday " << got.mday
            << " mon " << got.mon << " year " << got.year << " hour " << got.hour << " min "
            << got.min << " sec " << got.sec << " yday " << got.yday;
    }
    EXPECT_EQ(kivo_strptime(nullptr, "%d", nullptr), nullptr);
}

TEST(TextHelpersTest, HttpDateGivesTheCalendarTime) {
    struct tm tm;
    std::memset(&tm, 0, sizeof tm);
    const char* rest =
        kivo_strptime("Thu, 01 Feb 2024 10:20:30 GMT", "%a, %d %b %Y %H:%M:%S ", &tm);
    ASSERT_NE(rest, nullptr);
    EXPECT_STREQ(rest, "GMT");
    tm.tm_year += 70;
    EXPECT_EQ(timegm(&tm), 1706782830);
}

TEST(TextHelpersTest, ConvNumTakesNoMoreDigitsThanTheLimit) {
    struct {
        const char* text;
        int min, max;
        int ok;
        int value;
        int consumed;
    } const cases[] = {
        {"40", 1, 31, 1, 4, 1},         {"32", 1, 31, 0, 0, 2},
        {"20245", 0, 9999, 1, 2024, 4}, {"0", 1, 12, 0, 0, 1},
        {"x1", 0, 9, 0, 0, 0},          {"007", 0, 999, 1, 7, 3},
        {"9", 0, 2147483647, 1, 9, 1},  {"2147483647", 0, 2147483647, 1, 2147483647, 10},
    };
    for (const auto& c : cases) {
        const char* cursor = c.text;
        int value = -1;
        EXPECT_EQ(kivo_conv_num(&cursor, &value, c.min, c.max), c.ok) << c.text;
        EXPECT_EQ(cursor - c.text, c.consumed) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -1) << c.text;
    }
}

TEST(TextHelpersTest, Strncasecmp) {
    char abc[] = "abc", ABD[] = "ABD", ab[] = "ab", AB[] = "AB", empty[] = "";
    EXPECT_EQ(kivo_strncasecmp(abc, ABD, 2), 0);
    EXPECT_EQ(kivo_strncasecmp(abc, ABD, 3), 'c' - 'd');
    EXPECT_EQ(kivo_strncasecmp(ab, AB, 10), 0);
    EXPECT_EQ(kivo_strncasecmp(abc, ab, 10), 'c');
    EXPECT_EQ(kivo_strncasecmp(empty, abc, 0), 0);
    EXPECT_EQ(kivo_strncasecmp(empty, abc, 1), -'a');
}

TEST(TextHelpersTest, TrimCutsSpacesOnly) {
    using KIVO::UTILS::ltrim;
    using KIVO::UTILS::rtrim;
    using KIVO::UTILS::trim;
    EXPECT_EQ(ltrim("  a b  "), "a b  ");
    EXPECT_EQ(rtrim("  a b  "), "  a b");
    EXPECT_EQ(trim("  a b  "), "a b");
    EXPECT_EQ(trim("\ta b\t"), "\ta b\t");
    EXPECT_EQ(trim("    "), "");
    EXPECT_EQ(ltrim("   "), "");
    EXPECT_EQ(rtrim(""), "");
}

}  // namespace
