/*
 * Converts text between GBK, UTF-8 and UTF-16 and compares the results with fixed byte and unit
 * sequences. The overloads that fill a string object report 1 for success, while those that fill a
 * pointer return the length and hand over memory the caller frees. In both forms 0 means failure
 * and the output keeps its old value.
 */
#include "base/string/kivo_charset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// "中文测试" in GBK and in UTF-16.
const char kGbk[] = "\xD6\xD0\xCE\xC4\xB2\xE2\xCA\xD4";
// The closing zero is not part of the text, so comparisons stop at kWide + 4.
const unsigned short kWide[] = {0x4E2D, 0x6587, 0x6D4B, 0x8BD5, 0};

std::vector<unsigned short> units_of(const kivo::strutf16& s) {
    return std::vector<unsigned short>(s.data(), s.data() + s.length());
}

TEST(CharsetTest, GbkRoundTrip) {
    kivo::strutf16 wide;
    ASSERT_EQ(kivogbk2utf16(kGbk, 8, wide), 1);
    EXPECT_EQ(units_of(wide), std::vector<unsigned short>(kWide, kWide + 4));

    kivo::strutf8 gbk;
    ASSERT_EQ(kivoutf162gbk(wide.data(), wide.length(), gbk), 1);
    EXPECT_EQ(std::string(gbk.c_str(), gbk.length()), kGbk);

    // Mixed with ASCII, through UTF-8 as well.
    kivo::strutf16 mixed;
    ASSERT_EQ(kivogbk2utf16("ab\xD6\xD0z", 5, mixed), 1);
    kivo::strutf8 utf8;
    ASSERT_EQ(kivoutf162utf8(mixed.data(), mixed.length(), utf8), 1);
    EXPECT_STREQ(utf8.c_str(),
                 "ab\xE4\xB8\xAD"
                 "z");
}

// The returned lengths count units of the output: 8 GBK bytes give 4 UTF-16 units, and those give
// 8 bytes back.
TEST(CharsetTest, PointerForms) {
    unsigned short* units = nullptr;
    ASSERT_EQ(kivogbk2utf16(kGbk, 8, &units), 4);
    EXPECT_EQ(std::vector<unsigned short>(units, units + 4),
              std::vector<unsigned short>(kWide, kWide + 4));
    std::free(units);

    char* bytes = nullptr;
    ASSERT_EQ(kivoutf162gbk(kWide, 4, &bytes), 8);
    EXPECT_EQ(std::string(bytes, 8), kGbk);
    std::free(bytes);

    ASSERT_EQ(kivoutf162utf8(kWide, 2, &bytes), 6);
    EXPECT_STREQ(bytes, "\xE4\xB8\xAD\xE6\x96\x87");
    std::free(bytes);

    // U+1F600 lies above the 16-bit range: less 0x10000 it is 0xF600, whose upper ten bits 0x3D
    // give D83D and lower ten bits 0x200 give DE00.
    ASSERT_EQ(kivoutf82utf16("\xF0\x9F\x98\x80", 4, &units), 2);
    EXPECT_EQ(units[0], 0xD83D);
    EXPECT_EQ(units[1], 0xDE00);
    std::free(units);
}

TEST(CharsetTest, BadInputGivesZeroAndLeavesTheOutput) {
    kivo::strutf16 wide("keep");
    const kivo::strutf16 kept(wide);
    kivo::strutf8 narrow("keep");
    const unsigned short lone_surrogate[] = {'a', 0xD800, 'b'};
    const unsigned short emoji[] = {0xD83D, 0xDE00};

    // The conversions run while this table is being built, so the outputs checked after the loop
    // have been through all of the failures.
    struct {
        const char* name;
        int result;
    } const cases[] = {
        {"invalid UTF-8", kivoutf82utf16("\xC3\x28", 2, wide)},
        {"truncated UTF-8", kivoutf82utf16("\xE4\xB8", 2, wide)},
        {"null UTF-8", kivoutf82utf16(nullptr, 3, wide)},
        {"empty UTF-8", kivoutf82utf16("abc", 0, wide)},
        {"truncated GBK", kivogbk2utf16("a\xD6", 2, wide)},
        {"lone surrogate", kivoutf162utf8(lone_surrogate, 3, narrow)},
        {"no GBK form", kivoutf162gbk(emoji, 2, narrow)},
        {"null UTF-16", kivoutf162gbk(nullptr, 2, narrow)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, 0) << c.name;
    EXPECT_EQ(wide, kept);
    EXPECT_STREQ(narrow.c_str(), "keep");

    // A marker address that is never dereferenced: a failing call must neither write the pointer
    // nor free what it held.
    unsigned short* units = reinterpret_cast<unsigned short*>(0x1);
    EXPECT_EQ(kivoutf82utf16("\xC3\x28", 2, &units), 0);
    EXPECT_EQ(units, reinterpret_cast<unsigned short*>(0x1));
    EXPECT_EQ(kivoutf82utf16("abc", 3, static_cast<unsigned short**>(nullptr)), 0);
}

}  // namespace
