#include "base/crypto/kivo_crc32.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

// Eight tables, so one loop round consumes eight bytes with one lookup each.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

constexpr CrcTables make_tables() {
    CrcTables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i)
        for (int s = 1; s < 8; ++s)
            t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xff];
    return t;
}

constexpr CrcTables kTables = make_tables();

}  // namespace

unsigned int crc32(unsigned int crc, const unsigned char* data, int len) {
    if (!data || len <= 0)
        return crc;
    uint32_t c = ~crc;
    size_t n = static_cast<size_t>(len);
    while (n >= 8) {
        const uint32_t lo = c ^ (uint32_t{data[0]} | (uint32_t{data[1]} << 8) |
                                 (uint32_t{data[2]} << 16) | (uint32_t{data[3]} << 24));
        const uint32_t hi = uint32_t{data[4]} | (uint32_t{data[5]} << 8) |
                            (uint32_t{data[6]} << 16) | (uint32_t{data[7]} << 24);
        c = kTables[7][lo & 0xff] ^ kTables[6][(lo >> 8) & 0xff] ^ kTables[5][(lo >> 16) & 0xff] ^
            kTables[4][lo >> 24] ^ kTables[3][hi & 0xff] ^ kTables[2][(hi >> 8) & 0xff] ^
            kTables[1][(hi >> 16) & 0xff] ^ kTables[0][hi >> 24];
        data += 8;
        n -= 8;
    }
    while (n--)
        c = kTables[0][(c ^ *data++) & 0xff] ^ (c >> 8);
    return ~c;
}
