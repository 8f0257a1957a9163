/*
 * Checks ::crc32 and KIVO::UTILS::MurmurHash64A against slow reference versions kept in the
 * anonymous namespace. Inputs come mostly from Pattern, which yields the same bytes on each run,
 * so a failure can be repeated. The CRC tests feed data whole and in pieces, handing the result of
 * one call to the next as its starting value. The Murmur tests work out the full 64-bit hash and
 * compare the function under test with its low 32 bits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "base/crypto/kivo_crc32.h"
#include "base/crypto/kivo_murmur.h"
#include "base/tests/crypto_oracle.h"

using kivo_test::Bytes;
using kivo_test::Pattern;

namespace {

unsigned int Crc(unsigned int crc, const Bytes& data) {
    return ::crc32(crc, data.data(), static_cast<int>(data.size()));
}

// The length is passed apart from the text so that a test can hand over zero or a negative count.
unsigned int Crc(unsigned int crc, const char* text, int len) {
    return ::crc32(crc, reinterpret_cast<const unsigned char*>(text), len);
}

// Bitwise CRC-32, one bit per step.
unsigned int CrcBitwise(const Bytes& data) {
    // Starting from all ones, not zero, makes leading zero bytes change the result.
    uint32_t c = 0xffffffffu;
    for (unsigned char b : data) {
        c ^= b;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

// MurmurHash64A written out from its definition, for the 64-bit value.
uint64_t Murmur64(const unsigned char* data, int len, uint64_t seed) {
    const uint64_t m = 0xc6a4a7935bd1e995ull;
    uint64_t h = seed ^ (static_cast<uint64_t>(len) * m);
    int i = 0;
    for (; i + 8 <= len; i += 8) {
        uint64_t k;
        std::memcpy(&k, data + i, 8);  // little-endian host
        k *= m;
        k ^= k >> 47;
        k *= m;
        h ^= k;
        h *= m;
    }
    const int tail = len - i;
    // Tail byte t lands at bit 8 * t: with 9 bytes, one block is mixed and data[8] goes into the
    // lowest bits.
    for (int t = tail - 1; t >= 0; --t)
        h ^= uint64_t{data[i + t]} << (8 * t);
    if (tail)
        h *= m;
    h ^= h >> 47;
    h *= m;
    h ^= h >> 47;
    return h;
}

}  // namespace

TEST(Crc32, CheckValueSplitFeedingAndNoData) {
    EXPECT_EQ(Crc(0, "123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc(Crc(0, "1234", 4), "56789", 5), 0xCBF43926u);
    EXPECT_EQ(Crc(0x12345678u, "x", 0), 0x12345678u);
    EXPECT_EQ(Crc(0x12345678u, "x", -5), 0x12345678u);
    EXPECT_EQ(::crc32(0x9u, nullptr, 10), 0x9u);
}

TEST(Crc32, MatchesBitwiseReferenceOverLengthsAndSplits) {
    const Bytes data = Pattern(4099, 5);
    // Lengths around the 64-byte rounds and 16-byte blocks of the folding
    // path, with tails for the tables.
    for (size_t len : {1, 7, 8, 9, 15, 16, 17, 63, 64, 65, 79, 80, 127, 128, 129, 1000, 4099}) {
        const Bytes part(data.begin(), data.begin() + len);
        const unsigned int ref = CrcBitwise(part);
        EXPECT_EQ(Crc(0, part), ref) << len;
        // For len 1 the splits 1 and 3 are skipped while len / 2 is 0, so an empty first piece is
        // fed too.
        for (size_t split : {size_t{1}, size_t{3}, len / 2}) {
            if (split >= len)
                continue;
            const Bytes a(part.begin(), part.begin() + split), b(part.begin() + split, part.end());
            EXPECT_EQ(Crc(Crc(0, a), b), ref) << len << "/" << split;
        }
    }
}

TEST(Murmur, EmptyKeyTailsAndBlocks) {
    EXPECT_EQ(KIVO::UTILS::MurmurHash64A("", 0, 0), 0u);
    const Bytes data = Pattern(40, 9);
    for (int len : {0, 1, 7, 8, 9, 15, 16, 17, 40}) {
        for (unsigned seed : {0u, 1u, 0xdeadbeefu}) {
            const uint64_t full = Murmur64(data.data(), len, seed);
            EXPECT_EQ(KIVO::UTILS::MurmurHash64A(data.data(), len, seed),
                      static_cast<unsigned int>(full))
                << len << "/" << seed;
        }
    }
    // Every tail byte counts.
    const unsigned char a[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    unsigned char b[9];
    for (int i = 0; i < 9; ++i) {
        std::memcpy(b, a, 9);
        b[i] ^= 0x40;
        EXPECT_NE(KIVO::UTILS::MurmurHash64A(a, 9, 0), KIVO::UTILS::MurmurHash64A(b, 9, 0)) << i;
    }
}
