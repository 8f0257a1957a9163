// The push client's user number and its log lines' bound.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "datacenter/kernel/modules/push/push_environment.h"
#include "datacenter/kernel/modules/push/push_log.h"
#include "datacenter/tests/push_test_environment.h"

namespace {

TEST(PushEnvironment, TheUserNumberIsTheNumericIdOrTheLeadingDigitsOfTheTextOne) {
    constexpr uint64_t kMax = UINT64_MAX;
    const struct {
        uint64_t uint_id;
        const char* text;
        uint64_t expected;
    } cases[] = {
        {42, "7", 42},
        {0, "", 0},
        {0, "123", 123},
        {0, "1020", 1020},
        {0, "0", 0},
        {0, "12a3", 12},
        {0, "x12", 0},
        {0, "18446744073709551614", kMax - 1},
        {0, "18446744073709551615", kMax},
        {0, "18446744073709551616", kMax},
        {0, "99999999999999999999999", kMax},
    };
    for (const auto& c : cases) {
        push_test::TestEnvironment environment;
        environment.uint_user_id = c.uint_id;
        environment.def_user_id = c.text;
        EXPECT_EQ(KIVO::PushUserId(&environment), c.expected) << c.text;
    }
    EXPECT_EQ(KIVO::PushUserId(nullptr), 0u);
}

std::string g_seen;

TEST(PushEnvironment, ALogLineIsCutAtTenThousandTwoHundredAndFortyBytes) {
    KIVO::PUSH::NotifyPushLogObserver(
        [](int, const char*, int, const char* text) { g_seen = text; }, 2, "f", 1, "%s",
        std::string(20000, 'x').c_str());
    EXPECT_EQ(g_seen.size(), 10240u);
    KIVO::PUSH::NotifyPushLogObserver(
        [](int, const char*, int, const char* text) { g_seen = text; }, 2, "f", 1, "%s %d", "ok", 5);
    EXPECT_EQ(g_seen, "ok 5");
}

}  // namespace
