#include "base/string/kivo_stream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/string/kivo_strutf16.h"
#include "base/string/kivo_strutf8.h"

namespace {

using kivo::stream;

std::string bytes_of(const stream& s) {
    return s.data() ? std::string(reinterpret_cast<const char*>(s.data()), s.length())
                    : std::string();
}

const unsigned char* u(const char* text) {
    return reinterpret_cast<const unsigned char*>(text);
}

TEST(StreamTest, ConstructorsTakeLengthsAsTheyAreGiven) {
    EXPECT_EQ(bytes_of(stream(u("a\0b"), 3)), std::string("a\0b", 3));
    EXPECT_TRUE(stream(u("abc"), 0).empty());
    EXPECT_EQ(bytes_of(stream("abc")), "abc");
    EXPECT_EQ(bytes_of(stream("abc", 2)), "ab");
    const unsigned short units[] = {0x4241, 0x0043, 0};
    EXPECT_EQ(bytes_of(stream(units, 0)), std::string("AB\x43\0", 4));
    EXPECT_EQ(bytes_of(stream(units, 1)), "AB");

    stream s;
    s = kivo::strutf8("xyz");
    EXPECT_EQ(bytes_of(s), "xyz");
    s = kivo::strutf16("A");
    EXPECT_EQ(bytes_of(s), std::string("A\0", 2));
    s = static_cast<const char*>(nullptr);
    EXPECT_EQ(s.data(), nullptr);
    s.assign(u("abc"), 3);
    s.assign(nullptr, 3);
    EXPECT_EQ(s.data(), nullptr);
}

TEST(StreamTest, ReplaceKeepsTheTail) {
    stream s(u("abcdefgh"), 8);
    s.replace(0, 2, u("X"), 1);
    EXPECT_EQ(bytes_of(s), "Xcdefgh");
    s.replace(1, 0, u("12345678901"), 11);
    EXPECT_EQ(bytes_of(s), "X12345678901cdefgh");
    s.replace(0, 12, u(""), 0);
    EXPECT_EQ(bytes_of(s), "cdefgh");
    s.replace(5, 2, u("x"), 1);
    s.replace(0, 1, nullptr, 1);
    EXPECT_EQ(bytes_of(s), "cdefgh");
    s.replace(0, 0, s.data() + 4, 2);
    EXPECT_EQ(bytes_of(s), "ghcdefgh");
    EXPECT_EQ(s.data()[s.length()], 0);
}

TEST(StreamTest, AppendAndPolicy) {
    stream s;
    s.append(u("abc"), 3);
    EXPECT_EQ(s.capacity(), 8u);
    s.append(u("\0\0\0\0\0"), 5);
    EXPECT_EQ(s.length(), 8u);
    EXPECT_EQ(s.capacity(), 16u);
    s.append(s.data(), 8);
    EXPECT_EQ(bytes_of(s), std::string("abc\0\0\0\0\0abc\0\0\0\0\0", 16));
}

TEST(StreamTest, DetachAndAttachHandOverTheBlock) {
    stream s("hello");
    unsigned char* block = s.detach();
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.data(), nullptr);
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(reinterpret_cast<char*>(block), "hello");

    stream t("old");
    t.attach(block, 5);
    EXPECT_EQ(bytes_of(t), "hello");
    EXPECT_EQ(t.capacity(), 5u);
    t.append(u("!"), 1);
    EXPECT_EQ(bytes_of(t), "hello!");

    t.attach(nullptr, 9);
    EXPECT_EQ(t.length(), 0u);
}

TEST(StreamTest, Bits) {
    stream s(u("\x80"), 1);
    EXPECT_EQ(s.bits(0), 1);
    EXPECT_EQ(s.bits(1), 0);
    EXPECT_EQ(s.bits(8), 0);
    EXPECT_EQ(s.bits(0xFFFFFFFFu), 0);

    s.bitset(1, true);
    EXPECT_EQ(s.data()[0], 0xC0);
    s.bitset(0, false);
    EXPECT_EQ(s.data()[0], 0x40);
    s.bitset(20, true);
    EXPECT_EQ(bytes_of(s), std::string("\x40\x00\x08", 3));

    stream mask(u("\x01\x02\x03\x04\x05"), 5);
    s.bitsmerge(mask);
    EXPECT_EQ(bytes_of(s), std::string("\x41\x02\x0B\x04\x05", 5));

    stream other(u("\x0F\xFF"), 2);
    s.bitsand(other);
    EXPECT_EQ(bytes_of(s), std::string("\x01\x02\x0B\x04\x05", 5));
    other.bitsand(stream(u("\x03"), 1));
    EXPECT_EQ(bytes_of(other), std::string("\x03\xFF", 2));
}

}  // namespace
