/*
 * Expands AES keys and enciphers or deciphers single 16-byte blocks, using lookup tables computed
 * at compile time. The block functions hold the state as four big-endian column words and do most
 * of each round through the round tables, while the step functions after them apply one
 * transformation at a time to a 4x4 byte state. aes_key_setup has to fill the schedule before any
 * block call. Decryption first turns that schedule into a reversed one, then runs the same loop
 * shape with the inverse tables. The only shared data is constant.
 */
#include "base/crypto/kivo_aes.h"

#include <cstring>

#include "base/crypto/aes_block.h"
#include "base/crypto/aes_tables.h"

namespace KIVO {
namespace UTILS {

namespace aes_internal {
namespace {

// Byte 0 goes to the top of the word, matching the row 0 position in the round tables. Reading
// byte by byte also works at any alignment and on any host byte order.
inline uint32_t load_be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

inline void store_be32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

inline uint32_t sub_word(uint32_t w) {
    return (uint32_t{kSbox[w >> 24]} << 24) | (uint32_t{kSbox[(w >> 16) & 0xff]} << 16) |
           (uint32_t{kSbox[(w >> 8) & 0xff]} << 8) | kSbox[w & 0xff];
}

// InvMixColumns of one column word, through the decryption tables.
inline uint32_t inv_mix_word(uint32_t w) {
    // The td tables undo the S-box before mixing, so each byte goes through kSbox first to cancel
    // that. Byte 0x00 becomes 0x63, td[0][0x63] is built from kInvSbox[0x63] = 0x00, and only the
    // column mixing is left.
    const auto& td = kTables.td;
    return td[0][kSbox[w >> 24]] ^ td[1][kSbox[(w >> 16) & 0xff]] ^ td[2][kSbox[(w >> 8) & 0xff]] ^
           td[3][kSbox[w & 0xff]];
}

}  // namespace

// 0 stands for an unsupported size; the public functions test for it before they touch a buffer.
// The valid results equal keysize / 32 + 6.
int rounds_for_bits(int keysize) {
    switch (keysize) {
        case 128:
            return 10;
        case 192:
            return 12;
        case 256:
            return 14;
        default:
            return 0;
    }
}

// Needs 4 * (rounds + 1) schedule words and does not check rounds. The whole input is loaded
// before the first store, so in and out may be the same block; the CBC-MAC loops rely on that.
void encrypt_block(const uint8_t in[16], uint8_t out[16], const uint32_t* w, int rounds) {
    const auto& te = kTables.te;
    uint32_t s0 = load_be32(in) ^ w[0];
    uint32_t s1 = load_be32(in + 4) ^ w[1];
    uint32_t s2 = load_be32(in + 8) ^ w[2];
    uint32_t s3 = load_be32(in + 12) ^ w[3];
    const uint32_t* rk = w + 4;
    for (int r = 1; r < rounds; ++r, rk += 4) {
        // One lookup per row does SubBytes and MixColumns; picking row 1 from the next column, row
        // 2 from two further on and row 3 from three further on does ShiftRows. The results wait
        // in t0 to t3 because each new column reads all four old ones.
        uint32_t t0 = te[0][s0 >> 24] ^ te[1][(s1 >> 16) & 0xff] ^ te[2][(s2 >> 8) & 0xff] ^
                      te[3][s3 & 0xff] ^ rk[0];
        uint32_t t1 = te[0][s1 >> 24] ^ te[1][(s2 >> 16) & 0xff] ^ te[2][(s3 >> 8) & 0xff] ^
                      te[3][s0 & 0xff] ^ rk[1];
        uint32_t t2 = te[0][s2 >> 24] ^ te[1][(s3 >> 16) & 0xff] ^ te[2][(s0 >> 8) & 0xff] ^
                      te[3][s1 & 0xff] ^ rk[2];
        uint32_t t3 = te[0][s3 >> 24] ^ te[1][(s0 >> 16) & 0xff] ^ te[2][(s1 >> 8) & 0xff] ^
                      te[3][s2 & 0xff] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    // The last round has no MixColumns, so it uses the bare S-box. By now rk points at the final
    // round key: with 10 rounds the loop ran 9 times and moved it from w + 4 to w + 40.
    auto last = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t k) {
        return ((uint32_t{kSbox[a >> 24]} << 24) | (uint32_t{kSbox[(b >> 16) & 0xff]} << 16) |
                (uint32_t{kSbox[(c >> 8) & 0xff]} << 8) | kSbox[d & 0xff]) ^
               k;
    };
    store_be32(out, last(s0, s1, s2, s3, rk[0]));
    store_be32(out + 4, last(s1, s2, s3, s0, rk[1]));
    store_be32(out + 8, last(s2, s3, s0, s1, rk[2]));
    store_be32(out + 12, last(s3, s0, s1, s2, rk[3]));
}

// Reverses the round order so that decrypt_block can read keys forwards. For 10 rounds dk[0..3] is
// w[40..43] and dk[4..7] comes from w[36..39]. The inner keys pass through InvMixColumns because
// decrypt_block mixes the columns before it adds the key; the first and last keys meet no mixing
// and are copied as they are. dk must not overlap w.
void make_decrypt_schedule(const uint32_t* w, int rounds, uint32_t* dk) {
    for (int c = 0; c < 4; ++c) {
        dk[c] = w[4 * rounds + c];
        dk[4 * rounds + c] = w[c];
    }
    for (int r = 1; r < rounds; ++r) {
        for (int c = 0; c < 4; ++c)
            dk[4 * r + c] = inv_mix_word(w[4 * (rounds - r) + c]);
    }
}

void decrypt_block(const uint8_t in[16], uint8_t out[16], const uint32_t* dk, int rounds) {
    const auto& td = kTables.td;
    uint32_t s0 = load_be32(in) ^ dk[0];
    uint32_t s1 = load_be32(in + 4) ^ dk[1];
    uint32_t s2 = load_be32(in + 8) ^ dk[2];
    uint32_t s3 = load_be32(in + 12) ^ dk[3];
    const uint32_t* rk = dk + 4;
    for (int r = 1; r < rounds; ++r, rk += 4) {
        // Inverse row shifts take rows 1 to 3 from the columns to the left, so column 0 reads s0,
        // s3, s2, s1 where encryption reads s0, s1, s2, s3.
        uint32_t t0 = td[0][s0 >> 24] ^ td[1][(s3 >> 16) & 0xff] ^ td[2][(s2 >> 8) & 0xff] ^
                      td[3][s1 & 0xff] ^ rk[0];
        uint32_t t1 = td[0][s1 >> 24] ^ td[1][(s0 >> 16) & 0xff] ^ td[2][(s3 >> 8) & 0xff] ^
                      td[3][s2 & 0xff] ^ rk[1];
        uint32_t t2 = td[0][s2 >> 24] ^ td[1][(s1 >> 16) & 0xff] ^ td[2][(s0 >> 8) & 0xff] ^
                      td[3][s3 & 0xff] ^ rk[2];
        uint32_t t3 = td[0][s3 >> 24] ^ td[1][(s2 >> 16) & 0xff] ^ td[2][(s1 >> 8) & 0xff] ^
                      td[3][s0 & 0xff] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    auto last = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t k) {
        return ((uint32_t{kInvSbox[a >> 24]} << 24) | (uint32_t{kInvSbox[(b >> 16) & 0xff]} << 16) |
                (uint32_t{kInvSbox[(c >> 8) & 0xff]} << 8) | kInvSbox[d & 0xff]) ^
               k;
    };
    store_be32(out, last(s0, s3, s2, s1, rk[0]));
    store_be32(out + 4, last(s1, s0, s3, s2, rk[1]));
    store_be32(out + 8, last(s2, s1, s0, s3, rk[2]));
    store_be32(out + 12, last(s3, s2, s1, s0, rk[3]));
}

}  // namespace aes_internal

using namespace aes_internal;

void aes_key_setup(const unsigned char key[], unsigned int w[], int keysize) {
    const int rounds = rounds_for_bits(keysize);
    if (rounds == 0)
        return;
    // Key length in words: 4, 6 or 8. The schedule then takes 44, 52 or 60 words, and w must have
    // room for them.
    const int nk = keysize / 32;
    const int total = 4 * (rounds + 1);
    uint32_t rcon = 0x01;
    for (int i = 0; i < nk; ++i)
        w[i] = load_be32(key + 4 * i);
    for (int i = nk; i < total; ++i) {
        uint32_t temp = w[i - 1];
        if (i % nk == 0) {
            // The first word of each key-sized group is rotated left by one byte, substituted and
            // given a round constant in its top byte.
            temp = sub_word((temp << 8) | (temp >> 24)) ^ (rcon << 24);
            // Doubling happens in the AES field, so after 0x80 comes 0x1b rather than an overflow;
            // a 128-bit key ends with 0x36.
            rcon = gf_xtime(static_cast<uint8_t>(rcon));
        } else if (nk > 6 && i % nk == 4) {
            // Only 256-bit keys (nk = 8) get this extra substitution, halfway through each group
            // and without rotation or constant.
            temp = sub_word(temp);
        }
        w[i] = w[i - nk] ^ temp;
    }
}

void aes_encrypt(const unsigned char in[],
                 unsigned char out[],
                 const unsigned int key[],
                 int keysize) {
    const int rounds = rounds_for_bits(keysize);
    if (rounds == 0)
        return;
    encrypt_block(in, out, key, rounds);
}

void aes_decrypt(const unsigned char in[],
                 unsigned char out[],
                 const unsigned int key[],
                 int keysize) {
    const int rounds = rounds_for_bits(keysize);
    if (rounds == 0)
        return;
    uint32_t dk[kAesMaxScheduleWords];
    make_decrypt_schedule(key, rounds, dk);
    decrypt_block(in, out, dk, rounds);
    // The reversed schedule is as sensitive as the key it derives from, so the stack copy is
    // cleared. It is rebuilt on each call.
    secure_zero(dk, sizeof(dk));
}

unsigned int SubWord(unsigned int word) {
    return sub_word(word);
}

void AddRoundKey(unsigned char state[][4], const unsigned int w[]) {
    for (int c = 0; c < 4; ++c) {
        state[0][c] ^= static_cast<uint8_t>(w[c] >> 24);
        state[1][c] ^= static_cast<uint8_t>(w[c] >> 16);
        state[2][c] ^= static_cast<uint8_t>(w[c] >> 8);
        state[3][c] ^= static_cast<uint8_t>(w[c]);
    }
}

void SubBytes(unsigned char state[][4]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            state[r][c] = kSbox[state[r][c]];
}

void InvSubBytes(unsigned char state[][4]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            state[r][c] = kInvSbox[state[r][c]];
}

// Row r moves left by r places, so row 0 needs no work and row 1 turns from a b c d into b c d a.
// The temporary row keeps unread bytes from being overwritten.
void ShiftRows(unsigned char state[][4]) {
    for (int r = 1; r < 4; ++r) {
        unsigned char row[4];
        for (int c = 0; c < 4; ++c)
            row[c] = state[r][(c + r) % 4];
        std::memcpy(state[r], row, 4);
    }
}

void InvShiftRows(unsigned char state[][4]) {
    for (int r = 1; r < 4; ++r) {
        unsigned char row[4];
        // Writes to the shifted index instead of reading from it, which exactly undoes ShiftRows.
        for (int c = 0; c < 4; ++c)
            row[(c + r) % 4] = state[r][c];
        std::memcpy(state[r], row, 4);
    }
}

void MixColumns(unsigned char state[][4]) {
    for (int c = 0; c < 4; ++c) {
        // Every output row depends on all four input bytes, so they are saved before the column is
        // overwritten.
        const uint8_t a0 = state[0][c], a1 = state[1][c], a2 = state[2][c], a3 = state[3][c];
        state[0][c] = kGf.by2[a0] ^ kGf.by3[a1] ^ a2 ^ a3;
        state[1][c] = a0 ^ kGf.by2[a1] ^ kGf.by3[a2] ^ a3;
        state[2][c] = a0 ^ a1 ^ kGf.by2[a2] ^ kGf.by3[a3];
        state[3][c] = kGf.by3[a0] ^ a1 ^ a2 ^ kGf.by2[a3];
    }
}

void InvMixColumns(unsigned char state[][4]) {
    for (int c = 0; c < 4; ++c) {
        const uint8_t a0 = state[0][c], a1 = state[1][c], a2 = state[2][c], a3 = state[3][c];
        state[0][c] = kGf.by14[a0] ^ kGf.by11[a1] ^ kGf.by13[a2] ^ kGf.by9[a3];
        state[1][c] = kGf.by9[a0] ^ kGf.by14[a1] ^ kGf.by11[a2] ^ kGf.by13[a3];
        state[2][c] = kGf.by13[a0] ^ kGf.by9[a1] ^ kGf.by14[a2] ^ kGf.by11[a3];
        state[3][c] = kGf.by11[a0] ^ kGf.by13[a1] ^ kGf.by9[a2] ^ kGf.by14[a3];
    }
}

void xor_buf(const unsigned char in[], unsigned char out[], size_t len) {
    for (size_t i = 0; i < len; ++i)
        out[i] ^= in[i];
}

void increment_iv(unsigned char iv[], int counter_size) {
    if (counter_size <= 0)
        return;
    // A larger size would drive the index below 0.
    if (counter_size > kAesBlockSize)
        counter_size = kAesBlockSize;
    for (int i = kAesBlockSize - 1; i >= kAesBlockSize - counter_size; --i) {
        // Carries on to the next byte only after a wrap to 0. With counter_size 2, an ending of 00
        // ff becomes 01 00, and ff ff becomes 00 00 with byte 13 unchanged.
        if (++iv[i] != 0)
            break;
    }
}

}  // namespace UTILS
}  // namespace KIVO
