/*
 * Tests the AES block cipher, its round steps and the CBC, CTR and ECB modes built on it. Keys are
 * expanded once into a schedule that the calls then share, and results are compared with FIPS-197
 * values, with OpenSSL or with a second route through the same library. Several tests work in
 * place or reuse one IV across calls, so they also depend on the modes reading a block before
 * overwriting it and leaving the caller's IV unchanged. The last test switches between the table
 * and processor implementations, a setting that outlives a single call and is put back at the end.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>

#include "base/crypto/aes_block.h"
#include "base/crypto/aes_bulk.h"
#include "base/crypto/kivo_aes.h"
#include "base/tests/crypto_oracle.h"

using namespace KIVO::UTILS;
using kivo_test::Bytes;
using kivo_test::EvpCipher;
using kivo_test::FromHex;
using kivo_test::Pattern;
using kivo_test::ToHex;

namespace {

// Wraps the array so that it can be returned by value. It has room for the longest schedule;
// shorter keys fill only the front.
struct Schedule {
    unsigned int w[kAesMaxScheduleWords];
};

// The schedule starts zeroed and key setup ignores sizes it doesn't support, so a key of another
// length would give an all-zero schedule and no error.
Schedule Expand(const Bytes& key) {
    Schedule s{};
    aes_key_setup(key.data(), s.w, static_cast<int>(key.size() * 8));
    return s;
}

// The last round key is kept beside the cipher text so that a fault in key expansion shows apart
// from one in the rounds.
struct KnownAnswer {
    const char* key;
    const char* cipher;
    const char* last_round_key;
};

// FIPS-197 appendix C, plaintext 00112233445566778899aabbccddeeff.
const KnownAnswer kFips197[] = {
    {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a",
     "13111d7fe3944a17f307a78b4d2b30c5"},
    {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191",
     "a4970a331a78dc09c418c271e3a41d5d"},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "8ea2b7ca516745bfeafc49904b496089", "24fc79ccbf0979e9371ac23c6d68de36"},
};

}  // namespace

TEST(AesBlock, Fips197KnownAnswersAndLastRoundKeys) {
    const Bytes plain = FromHex("00112233445566778899aabbccddeeff");
    for (const auto& v : kFips197) {
        const Bytes key = FromHex(v.key);
        const int bits = static_cast<int>(key.size() * 8);
        const Schedule s = Expand(key);
        // One four-word round key per round plus the initial one: 128 bits give 4 * (4 + 7) = 44
        // words, 192 give 52 and 256 give 60.
        const int words = 4 * (bits / 32 + 7);
        char last[33];
        // Printing the words as numbers shows that a schedule word holds its first key byte in the
        // top bits, whatever the byte order of the machine.
        std::snprintf(last, sizeof(last), "%08x%08x%08x%08x", s.w[words - 4], s.w[words - 3],
                      s.w[words - 2], s.w[words - 1]);
        EXPECT_EQ(last, std::string(v.last_round_key)) << bits;

        unsigned char out[16], back[16];
        aes_encrypt(plain.data(), out, s.w, bits);
        EXPECT_EQ(ToHex(out, 16), v.cipher) << bits;
        aes_decrypt(out, back, s.w, bits);
        EXPECT_EQ(ToHex(back, 16), ToHex(plain)) << bits;
    }
}

TEST(AesBlock, UnsupportedKeySizeLeavesScheduleUntouched) {
    unsigned int w[kAesMaxScheduleWords];
    std::memset(w, 0xab, sizeof(w));
    const Bytes key = Pattern(32);
    // The key buffer has 32 bytes, so the 512-bit case relies on the size being refused before the
    // key is read.
    for (int bits : {0, 64, 127, 160, 512}) {
        aes_key_setup(key.data(), w, bits);
        for (unsigned int word : w)
            ASSERT_EQ(word, 0xabababab) << bits;
    }
}

// The round steps compose to the block cipher (FIPS-197 figure 5).
TEST(AesBlock, RoundStepsComposeToTheCipher) {
    for (size_t key_len : {16, 24, 32}) {
        const Bytes key = Pattern(key_len, 7);
        const int bits = static_cast<int>(key_len * 8);
        // 10, 12 or 14 rounds for the three key sizes.
        const int rounds = bits / 32 + 6;
        const Schedule s = Expand(key);
        const Bytes plain = Pattern(16, 9);
        unsigned char state[4][4];
        // The state is filled column by column: byte 5 lands in row 1, column 1. Filling by rows
        // would make ShiftRows and MixColumns act on the wrong bytes.
        for (int i = 0; i < 16; ++i)
            state[i % 4][i / 4] = plain[i];
        AddRoundKey(state, s.w);
        for (int r = 1; r <= rounds; ++r) {
            SubBytes(state);
            ShiftRows(state);
            // The final round has no column mixing; the inverse loop below skips it for the same
            // round.
            if (r != rounds)
                MixColumns(state);
            AddRoundKey(state, s.w + 4 * r);
        }
        unsigned char expected[16], stepped[16];
        for (int i = 0; i < 16; ++i)
            stepped[i] = state[i % 4][i / 4];
        aes_encrypt(plain.data(), expected, s.w, bits);
        EXPECT_EQ(ToHex(stepped, 16), ToHex(expected, 16));

        for (int r = rounds; r >= 1; --r) {
            // Each round is undone in reverse order, key first. InvMixColumns must follow the key
            // addition because these are the plain encryption round keys, not ones transformed for
            // decryption.
            AddRoundKey(state, s.w + 4 * r);
            if (r != rounds)
                InvMixColumns(state);
            InvShiftRows(state);
            InvSubBytes(state);
        }
        AddRoundKey(state, s.w);
        for (int i = 0; i < 16; ++i)
            stepped[i] = state[i % 4][i / 4];
        EXPECT_EQ(ToHex(stepped, 16), ToHex(plain));
    }
    // The S-box is applied to each byte in place: 00, 10, 20, 30 become 63, ca, b7, 04.
    EXPECT_EQ(SubWord(0x00102030u), 0x63cab704u);
}

TEST(AesHelpers, XorAndIncrement) {
    unsigned char a[3] = {1, 2, 3}, b[3] = {0xff, 0x0f, 0x00};
    // The second buffer receives the result: 01 ^ ff = fe, 02 ^ 0f = 0d, 03 ^ 00 = 03.
    xor_buf(a, b, 3);
    EXPECT_EQ(ToHex(b, 3), "fe0d03");

    unsigned char iv[16];
    std::memset(iv, 0xff, 16);
    increment_iv(iv, 2);  // carry stops at the counter part
    EXPECT_EQ(ToHex(iv, 16), "ffffffffffffffffffffffffffff0000");
    // A counter size of zero or less changes nothing.
    increment_iv(iv, 0);
    increment_iv(iv, -3);
    EXPECT_EQ(ToHex(iv, 16), "ffffffffffffffffffffffffffff0000");
    iv[15] = 0xfe;
    increment_iv(iv, 16);
    EXPECT_EQ(ToHex(iv, 16), "ffffffffffffffffffffffffffff00ff");
    std::memset(iv, 0, 16);
    iv[14] = 0x00;
    iv[15] = 0xff;
    // 00ff plus one carries into the byte before it, giving 0100.
    increment_iv(iv, 16);
    EXPECT_EQ(ToHex(iv, 16), "00000000000000000000000000000100");
}

TEST(AesCbc, MatchesOpenSslBothWaysAndInPlace) {
    for (size_t key_len : {16, 24, 32}) {
        for (size_t len : {16, 32, 160, 4096}) {
            const Bytes key = Pattern(key_len, 3), iv = Pattern(16, 4), plain = Pattern(len, 5);
            const int bits = static_cast<int>(key_len * 8);
            const Schedule s = Expand(key);
            Bytes cipher(len);
            ASSERT_EQ(aes_encrypt_cbc(plain.data(), len, cipher.data(), s.w, bits, iv.data()), 1);
            EXPECT_EQ(cipher, EvpCipher("cbc", key, iv, plain, true)) << key_len << "/" << len;

            // Decrypting in place is the delicate case: a cipher block is still needed to unchain
            // the next one after its own place has been overwritten with plaintext.
            Bytes inplace = cipher;
            ASSERT_EQ(aes_decrypt_cbc(inplace.data(), len, inplace.data(), s.w, bits, iv.data()),
                      1);
            EXPECT_EQ(inplace, plain);

            // The CBC MAC is the last cipher block of the same encryption, so both must agree.
            Bytes mac(16);
            ASSERT_EQ(aes_encrypt_cbc_mac(plain.data(), len, mac.data(), s.w, bits, iv.data()), 1);
            EXPECT_EQ(mac, Bytes(cipher.end() - 16, cipher.end()));
        }
    }
}

TEST(AesCbc, RefusesPartialBlocksAndWritesNothing) {
    const Bytes key = Pattern(16), iv = Pattern(16, 2), plain = Pattern(33);
    const Schedule s = Expand(key);
    Bytes out(48, 0x5a);
    EXPECT_EQ(aes_encrypt_cbc(plain.data(), 17, out.data(), s.w, 128, iv.data()), 0);
    EXPECT_EQ(aes_decrypt_cbc(plain.data(), 17, out.data(), s.w, 128, iv.data()), 0);
    EXPECT_EQ(aes_encrypt_cbc_mac(plain.data(), 17, out.data(), s.w, 128, iv.data()), 0);
    // A MAC needs a last block, so zero length is refused here, while plain CBC below accepts it
    // as nothing to do.
    EXPECT_EQ(aes_encrypt_cbc_mac(plain.data(), 0, out.data(), s.w, 128, iv.data()), 0);
    EXPECT_EQ(aes_encrypt_cbc(plain.data(), 16, out.data(), s.w, 100, iv.data()), 0);
    EXPECT_EQ(out, Bytes(48, 0x5a));

    EXPECT_EQ(aes_encrypt_cbc(plain.data(), 0, out.data(), s.w, 128, iv.data()), 1);
    EXPECT_EQ(aes_decrypt_cbc(plain.data(), 0, out.data(), s.w, 128, iv.data()), 1);
    EXPECT_EQ(out, Bytes(48, 0x5a));
}

TEST(AesCtr, ThirtyThreeBytesUseThreeCountersAndOneByteOfTheThird) {
    const Bytes key = Pattern(16, 11);
    const Schedule s = Expand(key);
    // A counter whose low bytes carry, to see the 128-bit increment.
    Bytes iv = FromHex("000102030405060708090a0bfffffffe");
    const Bytes plain = Pattern(33, 12);
    Bytes out(33);
    aes_encrypt_ctr(plain.data(), 33, out.data(), s.w, 128, iv.data());

    // Steps through a copy because the original IV is needed again for OpenSSL and for
    // deciphering. The counters end in fffffffe, ffffffff and 00000000, the third carrying into
    // the byte 0b before them.
    Bytes counter = iv;
    for (int block = 0; block < 3; ++block) {
        unsigned char stream[16];
        aes_encrypt(counter.data(), stream, s.w, 128);
        for (int i = 0; i < 16 && block * 16 + i < 33; ++i)
            ASSERT_EQ(out[block * 16 + i], plain[block * 16 + i] ^ stream[i]) << block << i;
        increment_iv(counter.data(), 16);
    }
    EXPECT_EQ(out, EvpCipher("ctr", key, iv, plain, true));

    Bytes back = out;
    // CTR deciphers by applying the same key stream again, here over its own input.
    aes_decrypt_ctr(back.data(), 33, back.data(), s.w, 128, iv.data());
    EXPECT_EQ(back, plain);
}

TEST(AesCtr, MatchesOpenSslForAllKeySizesAndLengths) {
    for (size_t key_len : {16, 24, 32}) {
        // Lengths on both sides of a block edge, and zero, which must be accepted and write
        // nothing.
        for (size_t len : {0, 1, 15, 16, 17, 100, 1000}) {
            const Bytes key = Pattern(key_len, 21), iv = Pattern(16, 22), plain = Pattern(len, 23);
            const Schedule s = Expand(key);
            Bytes out(len);
            aes_encrypt_ctr(plain.data(), len, out.data(), s.w, static_cast<int>(key_len * 8),
                            iv.data());
            EXPECT_EQ(out, EvpCipher("ctr", key, iv, plain, true)) << key_len << "/" << len;
        }
    }
}

namespace {

// Results of one run over the same input, kept together so that two implementations can be
// compared field by field.
struct ModeOutputs {
    Bytes cbc, cbc_back, ecb, ecb_back, ctr;
};

// Uses whichever implementation is switched on at the time of the call; the caller sets that
// first.
ModeOutputs RunModes(const Bytes& key, const Bytes& iv, const Bytes& data) {
    namespace ai = KIVO::UTILS::aes_internal;
    const int bits = static_cast<int>(key.size() * 8);
    const int rounds = ai::rounds_for_bits(bits);
    const Schedule s = Expand(key);
    // CBC and ECB get whole blocks only, so 127 bytes become 112. CTR takes the full length,
    // including the partial block.
    const size_t whole = data.size() / 16 * 16;
    ModeOutputs o;
    o.cbc.assign(data.begin(), data.begin() + whole);  // in place
    aes_encrypt_cbc(o.cbc.data(), whole, o.cbc.data(), s.w, bits, iv.data());
    o.cbc_back = o.cbc;
    aes_decrypt_cbc(o.cbc_back.data(), whole, o.cbc_back.data(), s.w, bits, iv.data());
    o.ecb.resize(whole);
    ai::ecb_encrypt_blocks(data.data(), whole, o.ecb.data(), s.w, rounds);
    o.ecb_back.resize(whole);
    ai::ecb_decrypt_blocks(o.ecb.data(), whole, o.ecb_back.data(), s.w, rounds);
    o.ctr.resize(data.size());
    aes_encrypt_ctr(data.data(), data.size(), o.ctr.data(), s.w, bits, iv.data());
    return o;
}

}  // namespace

// The processor's AES instructions, where used, give the bytes of the tables.
TEST(AesPaths, PortableTablesAndProcessorInstructionsAgree) {
    namespace ai = KIVO::UTILS::aes_internal;
    // Without the instructions there is no second implementation to compare, so the test is
    // skipped before the switch is touched.
    if (!ai::ni::supported())
        GTEST_SKIP() << "no AES instructions on this processor";
    const bool saved = ai::hardware_aes_enabled();
    for (size_t key_len : {16, 24, 32}) {
        for (size_t len : {16, 48, 64, 80, 127, 1040}) {
            const Bytes key = Pattern(key_len, 31), data = Pattern(len, 32);
            // The low three bytes are fffffd, so the fourth block carries past them and cc becomes
            // cd. Lengths from 64 on reach that carry.
            const Bytes iv = FromHex("00112233445566778899aabbccfffffd");
            ai::set_hardware_aes(false);
            const ModeOutputs tables = RunModes(key, iv, data);
            ai::set_hardware_aes(true);
            // If the switch stayed off, the tables would be compared with themselves and the test
            // would pass for no reason.
            ASSERT_TRUE(ai::hardware_aes_enabled());
            const ModeOutputs hardware = RunModes(key, iv, data);
            const Bytes whole(data.begin(), data.begin() + len / 16 * 16);
            EXPECT_EQ(tables.cbc, hardware.cbc) << key_len << "/" << len;
            EXPECT_EQ(tables.cbc_back, whole);
            EXPECT_EQ(hardware.cbc_back, whole);
            EXPECT_EQ(tables.ecb, hardware.ecb) << key_len << "/" << len;
            EXPECT_EQ(tables.ecb_back, whole);
            EXPECT_EQ(hardware.ecb_back, whole);
            EXPECT_EQ(tables.ctr, hardware.ctr) << key_len << "/" << len;
        }
    }
    ai::set_hardware_aes(saved);
}
