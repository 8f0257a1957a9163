// The DES block function and key schedule (FIPS 46-3). Bit positions in the
// tables below count from 1 at the most significant bit, as the standard
// writes them; the lookup tables are derived from them at compile time.
#include <array>

#include "base/rsa/des.h"
#include "base/rsa/secure_wipe.h"

namespace {

// clang-format off
constexpr unsigned char kInitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2,
    60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6,
    64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17, 9,  1,
    59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5,
    63, 55, 47, 39, 31, 23, 15, 7,
};

// Entry n-1 names the S-box output bit that becomes bit n: bit 1 comes from bit 16, and bit 17
// from bit 2. MakeSpTable folds this step into its entries, so the rounds never apply it
// separately.
constexpr unsigned char kRoundPermutation[32] = {
    16, 7,  20, 21, 29, 12, 28, 17,
    1,  15, 23, 26, 5,  18, 31, 10,
    2,  8,  24, 14, 32, 27, 3,  9,
    19, 13, 30, 6,  22, 11, 4,  25,
};

// The first 28 entries fill C and the last 28 fill D. Bits 8, 16 and so on up to 64, the lowest
// bit of each key byte, appear nowhere, so keys that differ only in those bits give the same
// schedule.
constexpr unsigned char kPermutedChoice1[56] = {
    57, 49, 41, 33, 25, 17, 9,
    1,  58, 50, 42, 34, 26, 18,
    10, 2,  59, 51, 43, 35, 27,
    19, 11, 3,  60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15,
    7,  62, 54, 46, 38, 30, 22,
    14, 6,  61, 53, 45, 37, 29,
    21, 13, 5,  28, 20, 12, 4,
};

// Numbers 1 to 28 pick from C and 29 to 56 from D. The first 24 entries draw on C alone and the
// last 24 on D alone, so chunks 0 to 3 of a round key come from C and chunks 4 to 7 from D.
constexpr unsigned char kPermutedChoice2[48] = {
    14, 17, 11, 24, 1,  5,
    3,  28, 15, 6,  21, 10,
    23, 19, 12, 4,  26, 8,
    16, 7,  27, 20, 13, 2,
    41, 52, 31, 37, 47, 55,
    30, 40, 51, 45, 33, 48,
    44, 49, 39, 56, 34, 53,
    46, 42, 50, 36, 29, 32,
};
// clang-format on

constexpr unsigned char kKeyRotations[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

constexpr unsigned char kSBoxes[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}},
};

using BytePermutation = std::array<std::array<uint64_t, 256>, 8>;

// For each byte position of a 64-bit input and each byte value, the output
// bits that a permutation draws from them; a permutation is then eight
// lookups. `inverse` builds the inverse permutation's table.
constexpr BytePermutation MakeBytePermutation(const unsigned char (&table)[64], bool inverse) {
    // Must start at zero, because the loops below only OR bits in.
    BytePermutation result{};
    for (int out = 1; out <= 64; out++) {
        int from = table[out - 1];
        int to = out;
        if (inverse) {
            from = out;
            to = table[out - 1];
        }
        // Split the source bit into a byte, counted from the most significant, and a bit within
        // it. For output bit 1 of the initial permutation the source is 58, giving byte 7 and bit
        // 6, so each value of byte 7 with bit 6 set gains 1 << 63. For the inverse, source 1 and
        // target 58 give byte 0, bit 7 and 1 << 6.
        int position = (from - 1) / 8;
        int bit = 7 - (from - 1) % 8;
        for (int v = 0; v < 256; v++) {
            if ((v >> bit) & 1)
                result[position][v] |= (uint64_t)1 << (64 - to);
        }
    }
    return result;
}

constexpr BytePermutation kIpTable = MakeBytePermutation(kInitialPermutation, false);
// Built from the same source table as kIpTable, so the two undo each other by construction.
constexpr BytePermutation kFpTable = MakeBytePermutation(kInitialPermutation, true);

using SpTable = std::array<std::array<uint32_t, 64>, 8>;

// S-box j followed by the round permutation, indexed by the 6-bit chunk.
constexpr SpTable MakeSpTable() {
    SpTable result{};
    for (int j = 0; j < 8; j++) {
        for (int v = 0; v < 64; v++) {
            // The outer two bits of the chunk select the row and the middle four the column. For v
            // = 27 (011011) the row is 1 and the column 13, so box 0 yields 5.
            int row = ((v >> 4) & 2) | (v & 1);
            int column = (v >> 1) & 0xf;
            // Box 0 lands in the top four bits and box 7 in the lowest four. The 5 from box 0
            // becomes 0x50000000, bits 2 and 4, which the round permutation sends to bits 17 and
            // 31: the entry is 0x00008002.
            uint32_t nibble = (uint32_t)kSBoxes[j][row][column] << (28 - 4 * j);
            uint32_t permuted = 0;
            for (int out = 1; out <= 32; out++) {
                if ((nibble >> (32 - kRoundPermutation[out - 1])) & 1)
                    permuted |= (uint32_t)1 << (32 - out);
            }
            result[j][v] = permuted;
        }
    }
    return result;
}

constexpr SpTable kSpTable = MakeSpTable();

// Each input bit feeds exactly one output bit, so the eight looked-up values never share a set bit
// and can be combined with OR.
uint64_t Permute(const BytePermutation& table, uint64_t x) {
    uint64_t result = 0;
    for (int position = 0; position < 8; position++)
        result |= table[position][(x >> (56 - 8 * position)) & 0xff];
    return result;
}

inline uint32_t RotateRight(uint32_t x, unsigned int n) {
    // The & 31 keeps the left shift below 32 even for n = 0, where a shift by 32 would be
    // undefined in C++; the result is then x itself.
    return (x >> n) | (x << ((32 - n) & 31));
}

// The 6-bit chunks of one round key: word 0 holds chunks 0, 2, 4, 6 and word
// 1 chunks 1, 3, 5, 7, one per byte from the bottom.
inline uint32_t RoundFunction(uint32_t r, const uint32_t* roundKey) {
    uint32_t result = 0;
    for (int j = 0; j < 8; j++) {
        // The standard's expansion step, done by rotation: each chunk overlaps its neighbours by
        // one bit at either end. For j = 0 the rotation is 27 and leaves bits 32, 1, 2, 3, 4, 5;
        // for j = 7 the count is -1, which & 31 turns into 31, leaving bits 28 to 32 and then 1.
        uint32_t expanded = RotateRight(r, (unsigned int)(27 - 4 * j) & 31) & 0x3f;
        uint32_t keyChunk = (roundKey[j & 1] >> (8 * (j >> 1))) & 0x3f;
        // The boxes fill disjoint bits after the permutation, so OR is enough to merge them.
        result |= kSpTable[j][expanded ^ keyChunk];
    }
    return result;
}

}  // namespace

extern "C" {

// Packs bytes most significant first whatever the host byte order, as desfunc expects: bytes[0]
// holds bits 1 to 8 of the block. Going byte by byte also puts no alignment demand on the input.
void scrunch(uint32_t words[2], const unsigned char bytes[8]) {
    for (int w = 0; w < 2; w++) {
        const unsigned char* p = bytes + 4 * w;
        words[w] = ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) |
                   (uint32_t)p[3];
    }
}

// The exact reverse of scrunch; desfunc's output words pass through here to become bytes.
void unscrunch(unsigned char bytes[8], const uint32_t words[2]) {
    for (int w = 0; w < 2; w++) {
        unsigned char* p = bytes + 4 * w;
        p[0] = (unsigned char)(words[w] >> 24);
        p[1] = (unsigned char)(words[w] >> 16);
        p[2] = (unsigned char)(words[w] >> 8);
        p[3] = (unsigned char)words[w];
    }
}

// Expands the key into 16 pairs of words in the layout RoundFunction reads. The direction is fixed
// here, not in desfunc, which runs the same rounds for encryption and decryption.
void deskey(uint32_t keySchedule[32], const unsigned char key[8], int encrypt) {
    uint64_t k = 0;
    for (int i = 0; i < 8; i++)
        k = (k << 8) | key[i];

    // C and D as one 56-bit value, C in the top 28 bits.
    uint64_t cd = 0;
    for (int i = 0; i < 56; i++)
        cd = (cd << 1) | ((k >> (64 - kPermutedChoice1[i])) & 1);

    uint32_t c = (uint32_t)(cd >> 28) & 0x0fffffff;
    uint32_t d = (uint32_t)cd & 0x0fffffff;
    for (int round = 0; round < 16; round++) {
        // The rotations add up to 28 over the 16 rounds, so C and D end where they started.
        for (int s = 0; s < kKeyRotations[round]; s++) {
            // A rotation within 28 bits: c >> 27 brings the top bit round to the bottom, and the
            // mask drops the bit pushed into position 28.
            c = ((c << 1) | (c >> 27)) & 0x0fffffff;
            d = ((d << 1) | (d >> 27)) & 0x0fffffff;
        }
        uint64_t joined = ((uint64_t)c << 28) | d;
        uint32_t words[2] = {0, 0};
        for (int j = 0; j < 8; j++) {
            uint32_t chunk = 0;
            for (int b = 0; b < 6; b++) {
                int bit = kPermutedChoice2[6 * j + b];
                // Bit numbers count from the top of the 56-bit value, so the first entry, 14, is
                // reached by a shift of 42.
                chunk = (chunk << 1) | (uint32_t)((joined >> (56 - bit)) & 1);
            }
            words[j & 1] |= chunk << (8 * (j >> 1));
        }
        // Decryption needs the round keys in reverse order: round 0 then goes to slot 15, words 30
        // and 31.
        int slot = encrypt ? round : 15 - round;
        keySchedule[2 * slot] = words[0];
        keySchedule[2 * slot + 1] = words[1];
    }
    kivo_rsa::SecureWipe(&k, sizeof(k));
    kivo_rsa::SecureWipe(&cd, sizeof(cd));
}

// Transforms the block in place. block[0] carries bits 1 to 32, as scrunch produces them.
void desfunc(uint32_t block[2], const uint32_t keySchedule[32]) {
    uint64_t x = Permute(kIpTable, ((uint64_t)block[0] << 32) | block[1]);
    uint32_t left = (uint32_t)(x >> 32);
    uint32_t right = (uint32_t)x;
    for (int round = 0; round < 16; round++) {
        uint32_t next = left ^ RoundFunction(right, &keySchedule[2 * round]);
        left = right;
        right = next;
    }
    // The halves go back in swapped order, which cancels the exchange made by the last round. This
    // is what lets the same routine invert itself when given the reversed schedule.
    x = Permute(kFpTable, ((uint64_t)right << 32) | left);
    block[0] = (uint32_t)(x >> 32);
    block[1] = (uint32_t)x;
}

}  // extern "C"
