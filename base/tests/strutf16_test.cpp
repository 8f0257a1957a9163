#include "base/string/kivo_strutf16.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/string/kivo_strutf8.h"

namespace {

using kivo::strutf16;

std::vector<unsigned short> units_of(const strutf16& s) {
    return s.data() ? std::vector<unsigned short>(s.data(), s.data() + s.length())
                    : std::vector<unsigned short>();
}

TEST(Strutf16Test, ConvertsUtf8AndCopiesUnits) {
    const strutf16 wide("a\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(units_of(wide), (std::vector<unsigned short>{'a', 0x4E2D, 0xD83D, 0xDE00}));
    EXPECT_EQ(wide.data()[wide.length()], 0);

    const unsigned short raw[] = {'x', 'y', 0, 'z'};
    EXPECT_EQ(strutf16(raw).length(), 2u);
    EXPECT_EQ(strutf16(raw, 4).length(), 4u);
    EXPECT_EQ(strutf16(kivo::strutf8("ok")), strutf16("ok"));

    strutf16 copy(wide);
    copy.data()[0] = 'b';
    EXPECT_EQ(wide.data()[0], 'a');
}

TEST(Strutf16Test, InvalidUtf8LeavesItEmpty) {
    EXPECT_EQ(strutf16("\xC3\x28").data(), nullptr);
    strutf16 s("abc");
    s = "\xC3\x28";
    EXPECT_TRUE(s.empty());
    s = "abc";
    s = kivo::strutf8("\xE4\xB8");  // truncated unit
    EXPECT_TRUE(s.empty());
}

TEST(Strutf16Test, TrimCutsSpaceUnitsOnly) {
    strutf16 spaces("   ");
    spaces.trim(true, true);
    EXPECT_TRUE(spaces.empty());
    EXPECT_EQ(spaces.data(), nullptr);
    EXPECT_EQ(strutf16(" \tab ").trim(true, false), strutf16(" \tab"));
    EXPECT_EQ(strutf16(" \tab ").trim(false, true), strutf16("\tab "));
}

TEST(Strutf16Test, FindAndCase) {
    const strutf16 text("abcabc");
    const unsigned short bc[] = {'b', 'c', 0};
    const unsigned short none[] = {'c', 'x', 0};
    EXPECT_EQ(text.find(bc, 0), 1);
    EXPECT_EQ(text.find(bc, 2), 4);
    EXPECT_EQ(text.find(bc, 5), -1);
    EXPECT_EQ(text.find(none, 0), -1);
    EXPECT_EQ(text.find(bc, 100), -1);

    const unsigned short mixed[] = {'A', 0xC4, 0x4E2D, 'z', 0};
    strutf16 s(mixed);
    s.tolower();
    EXPECT_EQ(units_of(s), (std::vector<unsigned short>{'a', 0xC4, 0x4E2D, 'z'}));
    s.toupper();
    EXPECT_EQ(units_of(s), (std::vector<unsigned short>{'A', 0xC4, 0x4E2D, 'Z'}));
}

TEST(Strutf16Test, AppendGrowsByPowersOfTwo) {
    strutf16 s;
    const unsigned short abc[] = {'a', 'b', 'c', 0};
    s.append(abc);
    EXPECT_EQ(s.capacity(), 8u);
    for (int i = 0; i < 5; ++i)
        s.append(abc);
    EXPECT_EQ(s.length(), 18u);
    EXPECT_EQ(s.capacity(), 32u);
    s.assign(abc, 1);
    EXPECT_EQ(s.capacity(), 4u);
}

TEST(Strutf16DeathTest, OversizedLengthAborts) {
    EXPECT_DEATH(
        {
            strutf16 s;
            s.resize(0x3FFFFFFFu);
        },
        "");
}

}  // namespace
