#include "base/string/kivo_strutf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "base/string/kivo_strutf16.h"

namespace {

using kivo::strutf8;

std::string text_of(const strutf8& s) {
    return std::string(s.c_str(), s.length());
}

// Length, capacity and whether a buffer is held, in one comparable text.
std::string shape_of(const strutf8& s) {
    return "len=" + std::to_string(s.length()) + " cap=" + std::to_string(s.capacity()) +
           (s.buffer() ? " buf" : " null");
}

struct EdgeCase {
    const char* name;
    std::function<std::string()> run;
    std::string expected;
};

TEST(Strutf8Test, EdgeCaseTable) {
    const std::string three_thousand(3000, 'q');
    const EdgeCase cases[] = {
        {"abc capacity", [] { return shape_of(strutf8("abc")); }, "len=3 cap=8 buf"},
        {"resize(0) releases",
         [] {
             strutf8 s("abc");
             s.resize(0);
             return shape_of(s);
         },
         "len=0 cap=0 null"},
        {"assign 1 byte to capacity 64 shrinks to 4",
         [] {
             strutf8 s(std::string(40, 'x').c_str());
             const std::string before = shape_of(s);
             s = "y";
             return before + " / " + shape_of(s);
         },
         "len=40 cap=64 buf / len=1 cap=4 buf"},
        {"append to 7 bytes of capacity 8 grows to 16",
         [] {
             strutf8 s("123");
             s += "4567";
             const std::string before = shape_of(s);
             s += "8";
             return before + " / " + shape_of(s);
         },
         "len=7 cap=8 buf / len=8 cap=16 buf"},
        {"substr(2, 0)", [] { return text_of(strutf8("abcdef").substr(2, 0)); }, "cdef"},
        {"substr(2, -1)", [] { return text_of(strutf8("abcdef").substr(2, 0xFFFFFFFF)); }, "cdef"},
        {"substr(0, -1)", [] { return text_of(strutf8("abcdef").substr(0, 0xFFFFFFFF)); },
         "abcdef"},
        {"substr(4, 3) runs past the end", [] { return shape_of(strutf8("abcdef").substr(4, 3)); },
         "len=0 cap=0 null"},
        {"substr(7, -1) starts past the end",
         [] { return shape_of(strutf8("abcdef").substr(7, 0xFFFFFFFF)); }, "len=0 cap=0 null"},
        {"substr(6, 0) at the end", [] { return text_of(strutf8("abcdef").substr(6, 0)); }, ""},
        {"folded find from 0", [] { return std::to_string(strutf8("xABCx").find("abc", 0, true)); },
         "1"},
        {"folded find from 2", [] { return std::to_string(strutf8("xABCx").find("abc", 2, true)); },
         "-1"},
        {"unfolded find misses",
         [] { return std::to_string(strutf8("xABCx").find("abc", 0, false)); }, "-1"},
        {"find from the end", [] { return std::to_string(strutf8("abcdef").find("b", 6, false)); },
         "-1"},
        {"find with a negative start",
         [] { return std::to_string(strutf8("abcdef").find("b", -1, false)); }, "-1"},
        {"find of a null or empty pattern",
         [] {
             strutf8 s("abc");
             return std::to_string(s.find(nullptr, 0, false)) + " " +
                    std::to_string(s.find("", 0, false));
         },
         "-1 -1"},
        {"folding touches letters only",
         [] { return std::to_string(strutf8("a[b").find("{", 0, true)); }, "-1"},
        {"reversefind endSkip 0",
         [] { return std::to_string(strutf8("banana").reversefind("a", 0, false)); }, "5"},
        {"reversefind endSkip 1",
         [] { return std::to_string(strutf8("banana").reversefind("a", 1, false)); }, "3"},
        {"reversefind folded",
         [] { return std::to_string(strutf8("BANANA").reversefind("nan", 0, true)); }, "2"},
        {"reversefind longer than the text",
         [] { return std::to_string(strutf8("ab").reversefind("abc", 0, false)); }, "-1"},
        {"trim right", [] { return text_of(strutf8("  ab \r\n").trim(true, false)); }, "  ab"},
        {"trim left", [] { return text_of(strutf8("  ab \r\n").trim(false, true)); }, "ab \r\n"},
        {"trim keeps vertical tab and form feed",
         [] { return text_of(strutf8("\v\fab\f").trim(true, true)); }, "\v\fab\f"},
        {"trim of white space only",
         [] {
             strutf8 s(" \t \t ");
             s.trim(true, true);
             return shape_of(s);
         },
         "len=0 cap=0 null"},
        {"trim right of white space only",
         [] { return shape_of(strutf8(" \t").trim(true, false)); }, "len=0 cap=0 null"},
        {"tolower passes over non-ASCII units",
         [] {
             return text_of(strutf8("\xC3\x84"
                                    "BC")
                                .tolower());
         },
         "\xC3\x84"
         "bc"},
        {"tolower of a three-byte unit",
         [] { return text_of(strutf8("\xE4\xB8\xADXY").tolower()); }, "\xE4\xB8\xADxy"},
        {"toupper", [] { return text_of(strutf8("aZ-q").toupper()); }, "AZ-Q"},
        {"tolower stops at a truncated unit", [] { return text_of(strutf8("A\xE4").tolower()); },
         "a\xE4"},
        {"compare equal", [] { return std::to_string(strutf8("abcd").compare(1, 2, "bc")); }, "0"},
        {"compare past the end", [] { return std::to_string(strutf8("abcd").compare(3, 2, "bc")); },
         "-1"},
        {"compare to the end", [] { return std::to_string(strutf8("abcd").compare(2, 0, "cd")); },
         "0"},
        {"compare against a longer text",
         [] { return std::to_string(strutf8("abcd").compare(1, 2, "bcx") < 0); }, "1"},
        {"replace 3 at 1 by X", [] { return text_of(strutf8("abcdefgh").replace(1, 3, "X")); },
         "aXefgh"},
        {"replace growing past the capacity",
         [] { return text_of(strutf8("abcdefg").replace(7, 0, "hijklmnop")); }, "abcdefghijklmnop"},
        {"replace with the empty text deletes",
         [] { return text_of(strutf8("abcdef").replace(1, 2, "")); }, "adef"},
        {"replace of everything keeps an empty buffer",
         [] { return shape_of(strutf8("abc").replace(0, 3, "")); }, "len=0 cap=8 buf"},
        {"replace out of range",
         [] {
             strutf8 s("abc");
             s.replace(2, 2, "x");
             s.replace(4, 0, "x");
             s.replace(0, 1, nullptr);
             return text_of(s);
         },
         "abc"},
        {"replace by part of its own text",
         [] {
             strutf8 s("abcdefg");
             s.replace(0, 0, s.c_str() + 1);
             return text_of(s);
         },
         "bcdefgabcdefg"},
        {"append substring", [] { return text_of(strutf8("x").append(strutf8("abcdef"), 1, 3)); },
         "xbcd"},
        {"append substring out of range",
         [] { return text_of(strutf8("x").append(strutf8("abc"), 2, 2)); }, "x"},
        {"append its own text",
         [] {
             strutf8 s("abcdefg");
             s += s.c_str();
             return text_of(s) + " " + shape_of(s);
         },
         "abcdefgabcdefg len=14 cap=16 buf"},
        {"operator+", [] { return text_of(strutf8("ab") + "cd" + strutf8("ef")); }, "abcdef"},
        {"format of 3000 characters",
         [three_thousand] {
             strutf8 s;
             s.format("%s", three_thousand.c_str());
             return std::to_string(text_of(s) == three_thousand);
         },
         "1"},
        {"format of 600000 characters leaves it empty",
         [] {
             const std::string big(600000, 'z');
             strutf8 s("old");
             s.format("%s", big.c_str());
             return shape_of(s);
         },
         "len=0 cap=0 null"},
        {"format of 524287 characters fits",
         [] {
             const std::string big(524287, 'z');
             strutf8 s;
             s.format("%s", big.c_str());
             return std::to_string(s.length());
         },
         "524287"},
        {"format of 524288 characters does not",
         [] {
             const std::string big(524288, 'z');
             strutf8 s;
             s.format("%s", big.c_str());
             return std::to_string(s.length());
         },
         "0"},
        {"format of numbers",
         [] {
             strutf8 s;
             s.format("%d-%u-%s-%.2f", -5, 7u, "x", 1.5);
             return text_of(s) + " " + shape_of(s);
         },
         "-5-7-x-1.50 len=11 cap=16 buf"},
        {"format of nothing releases",
         [] {
             strutf8 s("abc");
             s.format("%s", "");
             return shape_of(s);
         },
         "len=0 cap=0 null"},
        {"UTF-16 to UTF-8",
         [] {
             const unsigned short units[] = {0x4E2D, 'a', 0};
             return text_of(strutf8(units));
         },
         "\xE4\xB8\xAD"
         "a"},
        {"invalid UTF-16 gives an empty string",
         [] {
             const unsigned short units[] = {0xD800, 'a', 0};
             return shape_of(strutf8(units));
         },
         "len=0 cap=0 null"},
        {"explicit length keeps zero bytes",
         [] { return std::to_string(strutf8("a\0b", 3).length()); }, "3"},
    };
    for (const EdgeCase& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.name;
}

TEST(Strutf8Test, GrowAndShrinkFollowPowersOfTwo) {
    struct {
        unsigned request;
        unsigned capacity;
    } const grows[] = {{0, 2}, {1, 2}, {2, 4}, {4, 8}, {7, 8}, {8, 16}, {1000, 1024}};
    for (const auto& g : grows) {
        strutf8 s;
        EXPECT_EQ(s.grow(g.request), g.capacity) << g.request;
        EXPECT_EQ(s.grow(1), g.capacity) << "growing never shrinks";
    }
    strutf8 s;
    EXPECT_EQ(s.reserve(100), 128u);
    EXPECT_EQ(s.reserve(50), 0u);
    EXPECT_EQ(s.shrink(200), 128u);
    EXPECT_EQ(s.shrink(3), 4u);
    EXPECT_EQ(s.shrink(0), 0u);
    EXPECT_EQ(s.buffer(), nullptr);
}

TEST(Strutf8Test, ShrinkBelowTheLengthCutsTheText) {
    strutf8 s("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(s.shrink(5), 8u);
    EXPECT_EQ(text_of(s), "abcdefgh");
    EXPECT_EQ(s.c_str()[s.length()], '\0');
}

TEST(Strutf8Test, ResizeKeepsTextAndTerminator) {
    strutf8 s("abc");
    EXPECT_EQ(s.resize(100), 100u);
    EXPECT_EQ(std::memcmp(s.c_str(), "abc", 3), 0);
    EXPECT_EQ(s.c_str()[100], '\0');
    EXPECT_EQ(s.capacity(), 128u);
    s.resize(2);
    EXPECT_EQ(text_of(s), "ab");
    EXPECT_EQ(s.capacity(), 4u);
}

TEST(Strutf8Test, FormatStartsFromALongerCurrentLength) {
    strutf8 s;
    s.resize(5000);
    s.format("%s", std::string(4000, 'k').c_str());
    EXPECT_EQ(s.length(), 4000u);
    EXPECT_EQ(s.capacity(), 4096u);
}

TEST(Strutf8Test, FindAgreesWithANaiveSearch) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> letter(0, 2);
    for (int round = 0; round < 2000; ++round) {
        std::string text(static_cast<size_t>(round % 40), ' ');
        for (char& c : text)
            c = static_cast<char>("abA"[letter(random)]);
        std::string pattern(static_cast<size_t>(1 + round % 5), ' ');
        for (char& c : pattern)
            c = static_cast<char>("abA"[letter(random)]);
        const int start = round % 7;
        const bool fold = round % 2 == 0;
        auto up = [fold](std::string v) {
            if (fold) {
                for (char& c : v)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            return v;
        };
        const size_t expected_pos = static_cast<size_t>(start) < text.size()
                                        ? up(text).find(up(pattern), start)
                                        : std::string::npos;
        const int expected =
            expected_pos == std::string::npos ? -1 : static_cast<int>(expected_pos);
        ASSERT_EQ(strutf8(text.c_str()).find(pattern.c_str(), start, fold), expected)
            << text << " / " << pattern << " from " << start;
    }
}

TEST(Strutf8Test, FindWithALongPattern) {
    const std::string pattern = std::string(60, 'a') + "b";
    const std::string text = std::string(100, 'a') + "b" + std::string(5, 'a');
    EXPECT_EQ(strutf8(text.c_str()).find(pattern.c_str(), 0, false), 40);
    EXPECT_EQ(strutf8(text.c_str()).find(pattern.c_str(), 41, false), -1);
}

TEST(Strutf8Test, CopiesAreDeepAndMovesTakeTheBuffer) {
    strutf8 a("hello");
    strutf8 b(a);
    b.data()[0] = 'j';
    EXPECT_EQ(text_of(a), "hello");
    strutf8 c(std::move(b));
    EXPECT_EQ(text_of(c), "jello");
    EXPECT_EQ(b.buffer(), nullptr);
    a = a;
    EXPECT_EQ(text_of(a), "hello");
    a = static_cast<const char*>(nullptr);
    EXPECT_TRUE(a.empty());
    EXPECT_STREQ(a.c_str(), "");
    EXPECT_TRUE(strutf8("ab") < strutf8("abc"));
    EXPECT_TRUE(strutf8("abc") == strutf8("abc"));
}

TEST(Strutf8Test, ConvertsFromUtf16Objects) {
    kivo::strutf16 wide("\xE4\xB8\xAD\xE6\x96\x87");
    strutf8 narrow(wide);
    EXPECT_EQ(text_of(narrow), "\xE4\xB8\xAD\xE6\x96\x87");
    narrow = kivo::strutf16();
    EXPECT_TRUE(narrow.empty());
}

TEST(Strutf8DeathTest, OversizedLengthAborts) {
    EXPECT_DEATH(
        {
            strutf8 s;
            s.resize(0x80000000u);
        },
        "");
    EXPECT_DEATH(
        {
            strutf8 s;
            s.reserve(0x7FFFFFFFu);
        },
        "");
}

}  // namespace
