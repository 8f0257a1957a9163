#include "platform/stand_in_log/call_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kivo::stand_in::CallLog;

// What a real engine's log keeps: a few hundred calls.
constexpr size_t kKept = 512;

// A client calls the stand-ins for hours: the log keeps the latest calls
// only, while the counts keep every call.
TEST(CallLogTest, KeepsTheLatestCallsAndCountsEveryOne) {
    CallLog log;
    const size_t total = kKept * 3 + 7;
    for (size_t i = 0; i < total; ++i)
        log.Record(i % 2 == 0 ? "even" : "odd", "[" + std::to_string(i) + "]");

    EXPECT_EQ(log.Count("even") + log.Count("odd"), static_cast<int>(total));
    const std::string dump = log.Dump();
    size_t lines = 0;
    for (const char c : dump)
        lines += c == '\n' ? 1 : 0;
    EXPECT_EQ(lines, kKept);
    // Oldest kept first, latest last.
    const size_t first = total - kKept;
    EXPECT_EQ(dump.substr(0, dump.find('\n')),
              std::string(first % 2 == 0 ? "even" : "odd") + " [" + std::to_string(first) + "]");
    EXPECT_EQ(dump.substr(dump.rfind('\n', dump.size() - 2) + 1),
              "even [" + std::to_string(total - 1) + "]\n");

    std::string args;
    ASSERT_TRUE(log.Args("odd", 0, &args));
    EXPECT_EQ(args, "[" + std::to_string(total - 2) + "]");
    // The oldest kept call of "even" is the last one found; one more back
    // was dropped.
    const int keptEven = static_cast<int>(kKept / 2);
    ASSERT_TRUE(log.Args("even", keptEven - 1, &args));
    EXPECT_EQ(args, "[" + std::to_string(first + (first % 2)) + "]");
    EXPECT_FALSE(log.Args("even", keptEven, &args));
}

}  // namespace
