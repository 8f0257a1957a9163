// Internal: the AES S-boxes, GF(2^8) products and round tables, computed at
// compile time from the field arithmetic of FIPS-197.
#pragma once

#include <array>
#include <cstdint>

namespace KIVO {
namespace UTILS {
namespace aes_internal {

constexpr uint8_t gf_xtime(uint8_t x) {
    return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

constexpr uint8_t gf_mul(uint8_t a, uint8_t b) {
    uint8_t product = 0;
    for (int i = 0; i < 8; ++i) {
        if (b & 1)
            product ^= a;
        a = gf_xtime(a);
        b >>= 1;
    }
    return product;
}

constexpr uint8_t rotl8(uint8_t x, int n) {
    return static_cast<uint8_t>((x << n) | (x >> (8 - n)));
}

constexpr std::array<uint8_t, 256> make_sbox() {
    // Walk the multiplicative group with generator 3 to get inverses.
    std::array<uint8_t, 256> exp{};
    std::array<uint8_t, 256> log{};
    uint8_t x = 1;
    for (int i = 0; i < 255; ++i) {
        exp[i] = x;
        log[x] = static_cast<uint8_t>(i);
        x = gf_mul(x, 3);
    }
    std::array<uint8_t, 256> sbox{};
    for (int i = 0; i < 256; ++i) {
        uint8_t inv = i == 0 ? 0 : exp[(255 - log[i]) % 255];
        sbox[i] = static_cast<uint8_t>(inv ^ rotl8(inv, 1) ^ rotl8(inv, 2) ^ rotl8(inv, 3) ^
                                       rotl8(inv, 4) ^ 0x63);
    }
    return sbox;
}

constexpr std::array<uint8_t, 256> make_inv_sbox(const std::array<uint8_t, 256>& sbox) {
    std::array<uint8_t, 256> inv{};
    for (int i = 0; i < 256; ++i)
        inv[sbox[i]] = static_cast<uint8_t>(i);
    return inv;
}

// Products of each byte by 2, 3, 9, 11, 13 and 14, for the column mixing.
struct GfProducts {
    uint8_t by2[256], by3[256], by9[256], by11[256], by13[256], by14[256];
};

constexpr GfProducts make_gf_products() {
    GfProducts p{};
    for (int i = 0; i < 256; ++i) {
        uint8_t b = static_cast<uint8_t>(i);
        p.by2[i] = gf_mul(b, 2);
        p.by3[i] = gf_mul(b, 3);
        p.by9[i] = gf_mul(b, 9);
        p.by11[i] = gf_mul(b, 11);
        p.by13[i] = gf_mul(b, 13);
        p.by14[i] = gf_mul(b, 14);
    }
    return p;
}

constexpr uint32_t rotr32(uint32_t x, int n) {
    return n == 0 ? x : (x >> n) | (x << (32 - n));
}

// Round tables: one column of SubBytes+MixColumns (encryption) or
// InvSubBytes+InvMixColumns (decryption) per byte value, row 0 in the top byte.
struct RoundTables {
    uint32_t te[4][256];
    uint32_t td[4][256];
};

constexpr RoundTables make_round_tables(const std::array<uint8_t, 256>& sbox,
                                        const std::array<uint8_t, 256>& inv_sbox) {
    RoundTables t{};
    for (int i = 0; i < 256; ++i) {
        uint8_t s = sbox[i];
        uint32_t e = (uint32_t{gf_mul(s, 2)} << 24) | (uint32_t{s} << 16) | (uint32_t{s} << 8) |
                     gf_mul(s, 3);
        uint8_t v = inv_sbox[i];
        uint32_t d = (uint32_t{gf_mul(v, 14)} << 24) | (uint32_t{gf_mul(v, 9)} << 16) |
                     (uint32_t{gf_mul(v, 13)} << 8) | gf_mul(v, 11);
        for (int r = 0; r < 4; ++r) {
            t.te[r][i] = rotr32(e, 8 * r);
            t.td[r][i] = rotr32(d, 8 * r);
        }
    }
    return t;
}

inline constexpr std::array<uint8_t, 256> kSbox = make_sbox();
inline constexpr std::array<uint8_t, 256> kInvSbox = make_inv_sbox(kSbox);
inline constexpr GfProducts kGf = make_gf_products();
inline constexpr RoundTables kTables = make_round_tables(kSbox, kInvSbox);

}  // namespace aes_internal
}  // namespace UTILS
}  // namespace KIVO
