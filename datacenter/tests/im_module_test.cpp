// The "/im" module's own rules that need no service: the "im_type" of each
// meeting type and the conference id sent as a number.
#include <gtest/gtest.h>

#include "datacenter/kernel/modules/im/im_request_fields.h"

namespace {

TEST(ImRequestFields, ImTypeIsTwoOnlyInLiveAndLargeRooms) {
    const struct {
        int meeting_type;
        unsigned im_type;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 1}, {4, 1}, {5, 2}, {6, 1}, {-1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(KIVO::ImTypeOfMeetingType(c.meeting_type), c.im_type) << c.meeting_type;
}

TEST(ImRequestFields, ConferenceIdAsNumber) {
    const struct {
        const char* text;
        bool ok;
        unsigned long long number;
    } cases[] = {
        {"", true, 0},
        {"0", true, 0},
        {"98765", true, 98765},
        {"18446744073709551615", true, 18446744073709551615ull},
        {"18446744073709551616", false, 0},
        {"12a", false, 0},
        {" 12", false, 0},
        {"-1", false, 0},
        {"+1", false, 0},
    };
    for (const auto& c : cases) {
        unsigned long long number = 7;
        EXPECT_EQ(KIVO::ConferenceIdNumber(c.text, &number), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(number, c.number) << c.text;
        }
    }
}

}  // namespace
