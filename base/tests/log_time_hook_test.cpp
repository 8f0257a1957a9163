// Its own program: a regular-time hook, once installed, stays for the process.
#include <gtest/gtest.h>

#include <time.h>

#include <regex>
#include <string>
#include <thread>

#include "base/log/kivo_log.h"

namespace {

std::string g_line;

int Capture(esyslog_type, const char*, int, const char* text, int) {
    g_line = text;
    return 0;
}

uint32_t g_regular = 1000000000u;  // 2001-09-09 01:46:40 UTC

uint32_t FixedTime() {
    return g_regular;
}

TEST(LogTimeHookTest, RegularTimeIsPrintedAfterTheDate) {
    setenv("TZ", "UTC", 1);
    tzset();
    ASSERT_EQ(syslog_hook(&Capture), 0);
    ASSERT_EQ(sysregulartime_hook(&FixedTime), 0);
    EXPECT_EQ(sysregulartime_hook(&FixedTime), 17);
    syslog(kivolog_warn, "t", 5, "m");
    const std::regex shape(
        R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\]\[2001-09-09 01:46:40\]\[\d+\]\[warn  \]\[unnamed thread:\d+\]\[t:5\]: m$)");
    EXPECT_TRUE(std::regex_match(g_line, shape)) << g_line;
}

// The stamps are kept for a second per thread: a new second is printed as
// soon as it comes, on this thread as on another.
TEST(LogTimeHookTest, EachNewSecondOfTheRegularTimeIsPrinted) {
    setenv("TZ", "UTC", 1);
    tzset();
    syslog_hook(&Capture);
    sysregulartime_hook(&FixedTime);
    const auto regular = [] {
        syslog(kivolog_warn, "t", 5, "m");
        return g_line.substr(g_line.find("]["), 22);
    };
    g_regular = 1000000000u;
    EXPECT_EQ("][2001-09-09 01:46:40]", regular());
    g_regular = 1000000061u;
    EXPECT_EQ("][2001-09-09 01:47:41]", regular());
    EXPECT_EQ("][2001-09-09 01:47:41]", regular());
    g_regular = 1000000000u;
    std::string other;
    std::thread([&] { other = regular(); }).join();
    EXPECT_EQ("][2001-09-09 01:46:40]", other);
    EXPECT_EQ("][2001-09-09 01:46:40]", regular());
}

}  // namespace
