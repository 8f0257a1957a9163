// Texts into the engine's fixed-width records and the strict decimal reads
// of outside texts.
#include <gtest/gtest.h>

#include <string>

#include "gateway/engine/command_trust.h"
#include "gateway/engine/decimal_text.h"
#include "gateway/engine/engine_text_fields.h"

namespace {

using KIVO::GATEWAY::CopyUtf8Field;
using KIVO::GATEWAY::FieldText;
using KIVO::GATEWAY::ReadDecimal;

TEST(EngineTextFields, LongTextsAreCutBeforeASequenceThatWouldNotFit) {
    const std::string e = "\xc3\xa9";             // two bytes
    const std::string euro = "\xe2\x82\xac";      // three bytes
    const std::string face = "\xf0\x9f\x98\x80";  // four bytes
    struct Case {
        std::string text;
        std::string kept;  // in a field of 8 bytes: at most 7
    } cases[] = {
        {"abc", "abc"},
        {"1234567", "1234567"},
        {"12345678", "1234567"},
        {"123456" + e, "123456"},
        {"12345" + e, "12345" + e},
        {"12345" + euro, "12345"},
        {"1234" + euro, "1234" + euro},
        {"123" + face + "x", "123" + face},
        {"1234" + face, "1234"},
        {std::string(), std::string()},
    };
    for (const Case& c : cases) {
        char field[8];
        memset(field, 'Z', sizeof(field));
        CopyUtf8Field(field, c.text);
        EXPECT_EQ(FieldText(field), c.kept) << c.text;
        for (size_t i = c.kept.size(); i < sizeof(field); ++i)
            EXPECT_EQ(field[i], '\0') << c.text << " at " << i;
    }
    // The engine's user record: 63 and 255 bytes of text.
    const kivo_user user =
        KIVO::GATEWAY::MakeEngineUser(std::string(70, '1'), std::string(300, 'n'));
    EXPECT_EQ(FieldText(user.user_id), std::string(63, '1'));
    EXPECT_EQ(FieldText(user.user_name), std::string(255, 'n'));
    // A field without its NUL is read to its end, not past it.
    const char unterminated[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(FieldText(unterminated), "abcd");
}

TEST(DecimalText, OnlyPlainDigitsThatFit) {
    const std::pair<const char*, bool> unsigned_cases[] = {
        {"0", true},
        {"123", true},
        {"18446744073709551615", true},
        {"18446744073709551616", false},
        {"", false},
        {"-1", false},
        {"12a", false},
        {" 1", false},
        {"1.0", false},
        {"+1", false},
    };
    for (const auto& c : unsigned_cases) {
        uint64_t value = 77;
        EXPECT_EQ(ReadDecimal(c.first, &value), c.second) << c.first;
        if (!c.second) {
            EXPECT_EQ(value, 77u) << c.first;
        }
    }
    uint64_t big = 0;
    ASSERT_TRUE(ReadDecimal("18446744073709551615", &big));
    EXPECT_EQ(big, 18446744073709551615ULL);

    const std::pair<const char*, bool> signed_cases[] = {
        {"3", true},
        {"-3", true},
        {"9223372036854775807", true},
        {"9223372036854775808", false},
        {"-9223372036854775808", true},
        {"-9223372036854775809", false},
        {"-", false},
        {"x", false},
    };
    for (const auto& c : signed_cases) {
        int64_t value = 0;
        EXPECT_EQ(ReadDecimal(c.first, &value), c.second) << c.first;
    }
    int64_t value = 0;
    ASSERT_TRUE(ReadDecimal("-9223372036854775808", &value));
    EXPECT_EQ(value, INT64_MIN);
    ASSERT_TRUE(ReadDecimal("-42", &value));
    EXPECT_EQ(value, -42);
}

TEST(CommandTrust, HostsAreRoleOneOrFourInAGoodAnswer) {
    const std::string list =
        "{\"ret\":{\"code\":0},\"data\":{\"attendee_list\":[{\"uid\":42,\"role\":1},"
        "{\"uid\":43,\"role\":2},{\"uid\":44,\"role\":4}]}}";
    EXPECT_TRUE(KIVO::IsRoomHost(list, "42"));
    EXPECT_TRUE(KIVO::IsRoomHost(list, "44"));
    EXPECT_FALSE(KIVO::IsRoomHost(list, "43"));
    EXPECT_FALSE(KIVO::IsRoomHost(list, "45"));
    EXPECT_FALSE(KIVO::IsRoomHost(list, "42x"));
    EXPECT_FALSE(KIVO::IsRoomHost(list, ""));
    // A failed answer trusts nobody, whatever it lists.
    std::string failed = list;
    failed.replace(failed.find("\"code\":0"), 8, "\"code\":5");
    EXPECT_FALSE(KIVO::IsRoomHost(failed, "42"));
    EXPECT_FALSE(KIVO::IsRoomHost("not json", "42"));
    for (uint32_t number : {1104u, 1105u, 1108u, 3001u, 3002u, 3003u, 5004u})
        EXPECT_TRUE(KIVO::CommandTrust::NeedsTrust(number)) << number;
    for (uint32_t number : {1107u, 1009u, 2001u, 10000u, 100000u})
        EXPECT_FALSE(KIVO::CommandTrust::NeedsTrust(number)) << number;
}

}  // namespace
