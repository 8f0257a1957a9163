// Its own program: a regular-time hook, once installed, stays for the process.
#include <gtest/gtest.h>

#include <time.h>

#include <regex>
#include <string>

#include "base/log/kivo_log.h"

namespace {

std::string g_line;

int Capture(esyslog_type, const char*, int, const char* text, int) {
    g_line = text;
    return 0;
}

uint32_t FixedTime() {
    return 1000000000u;  // 2001-09-09 01:46:40 UTC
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

}  // namespace
