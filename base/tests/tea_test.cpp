#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/crypto/kivo_sign.h"
#include "base/crypto/kivo_tea.h"
#include "base/tests/crypto_oracle.h"

using kivo_test::Bytes;
using kivo_test::FromHex;
using kivo_test::Pattern;
using kivo_test::ToHex;

namespace {

const Bytes kKey = FromHex("0123456789abcdeffedcba9876543210");

Bytes Seal(const Bytes& plain) {
    Bytes out(align8b_tea_encrypt_len(static_cast<int>(plain.size())));
    int out_len = -1;
    align8b_tea_encrypt(plain.data(), static_cast<int>(plain.size()), kKey.data(), out.data(),
                        &out_len);
    EXPECT_EQ(out_len, static_cast<int>(out.size()));
    return out;
}

bool Open(const Bytes& envelope, Bytes* plain, int capacity = 4096) {
    plain->assign(capacity, 0);
    int len = capacity;
    if (!align8b_tea_decrypt(envelope.data(), static_cast<int>(envelope.size()), kKey.data(),
                             plain->data(), &len))
        return false;
    plain->resize(len);
    return true;
}

}  // namespace

// Reference TEA, written from the round description.
TEST(TeaBlock, SixteenBigEndianRoundsAndInverse) {
    const Bytes block = FromHex("0011223344556677");
    uint32_t y = 0x00112233, z = 0x44556677, sum = 0;
    const uint32_t k[4] = {0x01234567, 0x89abcdef, 0xfedcba98, 0x76543210};
    for (int i = 0; i < 16; ++i) {
        sum += 0x9e3779b9;
        y += ((z << 4) + k[0]) ^ (z + sum) ^ ((z >> 5) + k[1]);
        z += ((y << 4) + k[2]) ^ (y + sum) ^ ((y >> 5) + k[3]);
    }
    char expected[17];
    std::snprintf(expected, sizeof(expected), "%08x%08x", y, z);

    unsigned char out[8], back[8];
    tea_encrypt_ecb(block.data(), kKey.data(), out);
    EXPECT_EQ(ToHex(out, 8), expected);
    tea_decrypt_ecb(out, kKey.data(), back);
    EXPECT_EQ(ToHex(back, 8), ToHex(block));
}

TEST(TeaEnvelope, LengthTable) {
    for (int n = 0; n <= 6; ++n)
        EXPECT_EQ(align8b_tea_encrypt_len(n), 16) << n;
    for (int n = 7; n <= 14; ++n)
        EXPECT_EQ(align8b_tea_encrypt_len(n), 24) << n;
    EXPECT_EQ(align8b_tea_encrypt_len(15), 32);
    EXPECT_EQ(align8b_tea_encrypt_len(109), 120);
    EXPECT_EQ(align8b_tea_encrypt_len(168), 184);
}

TEST(TeaEnvelope, RoundTripsEveryLengthAndFraming) {
    for (int n = 0; n <= 40; ++n) {
        const Bytes plain = Pattern(n, n + 1);
        const Bytes envelope = Seal(plain);
        Bytes opened;
        ASSERT_TRUE(Open(envelope, &opened)) << n;
        EXPECT_EQ(opened, plain) << n;

        // The first block carries the fill count in its low three bits.
        unsigned char first[8];
        tea_decrypt_ecb(envelope.data(), kKey.data(), first);
        EXPECT_EQ(first[0] & 7, (8 - (n + 10) % 8) % 8) << n;
    }
}

TEST(TeaEnvelope, RefusesBadLengthsTamperingAndSmallCapacity) {
    Bytes opened;
    EXPECT_FALSE(Open(Bytes(8, 0), &opened));
    EXPECT_FALSE(Open(Bytes(20, 0), &opened));
    EXPECT_FALSE(Open(Bytes(0), &opened));

    const Bytes plain = Pattern(30, 3);
    const Bytes envelope = Seal(plain);
    for (size_t byte : {envelope.size() - 1, envelope.size() - 8}) {
        Bytes flipped = envelope;
        flipped[byte] ^= 0x01;
        EXPECT_FALSE(Open(flipped, &opened)) << byte;
    }
    Bytes truncated(envelope.begin(), envelope.end() - 8);
    EXPECT_FALSE(Open(truncated, &opened));

    EXPECT_FALSE(Open(envelope, &opened, 29));
    EXPECT_TRUE(Open(envelope, &opened, 30));
    EXPECT_EQ(opened, plain);

    // An envelope of 16 bytes carries 0 to 6 bytes.
    for (int n = 0; n <= 6; ++n)
        EXPECT_EQ(Seal(Pattern(n)).size(), 16u);
}

TEST(TeaEnvelope, TwoSealsOfOneTextDifferAndBothOpen) {
    const Bytes plain = Pattern(25, 9);
    const Bytes a = Seal(plain);
    Bytes b = Seal(plain);
    for (int i = 0; i < 8 && a == b; ++i)
        b = Seal(plain);
    EXPECT_NE(a, b);
    Bytes opened;
    ASSERT_TRUE(Open(a, &opened));
    EXPECT_EQ(opened, plain);
    ASSERT_TRUE(Open(b, &opened));
    EXPECT_EQ(opened, plain);
}

TEST(TeaEnvelope, CryptRandStaysInRange) {
    int seen_high = 0;
    for (int i = 0; i < 2000; ++i) {
        const int r = crypt_rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
        seen_high |= r;
    }
    EXPECT_EQ(seen_high, 32767);
}

TEST(SignRecords, HandshakeAndLoginSealToFixedEnvelopes) {
    const char* key = reinterpret_cast<const char*>(kKey.data());
    handshake_sign_info hs;
    std::memcpy(hs.bytes, Pattern(sizeof(hs.bytes), 5).data(), sizeof(hs.bytes));
    char out[200];
    int out_len = 119;
    EXPECT_FALSE(encode_handshake_sign(key, hs, out, &out_len));
    EXPECT_EQ(out_len, 119);
    out_len = sizeof(out);
    ASSERT_TRUE(encode_handshake_sign(key, hs, out, &out_len));
    EXPECT_EQ(out_len, 120);
    handshake_sign_info back{};
    EXPECT_TRUE(decode_handshake_sign(key, out, out_len, &back));
    EXPECT_EQ(std::memcmp(back.bytes, hs.bytes, sizeof(hs.bytes)), 0);
    EXPECT_FALSE(decode_handshake_sign(key, out, out_len, nullptr));

    // A valid envelope of 108 bytes is not a handshake record.
    const Bytes short_record = Seal(Pattern(108));
    EXPECT_FALSE(decode_handshake_sign(key, reinterpret_cast<const char*>(short_record.data()),
                                       static_cast<int>(short_record.size()), &back));

    login_sign_info_v2 login;
    std::memcpy(login.bytes, Pattern(sizeof(login.bytes), 6).data(), sizeof(login.bytes));
    out_len = 183;
    EXPECT_FALSE(encode_login_sign(key, login, out, &out_len));
    out_len = sizeof(out);
    ASSERT_TRUE(encode_login_sign(key, login, out, &out_len));
    EXPECT_EQ(out_len, 184);
    login_sign_info_v2 login_back{};
    EXPECT_TRUE(decode_login_sign(key, out, out_len, &login_back));
    EXPECT_EQ(std::memcmp(login_back.bytes, login.bytes, sizeof(login.bytes)), 0);
    out[out_len - 1] ^= 1;
    EXPECT_FALSE(decode_login_sign(key, out, out_len, &login_back));
}

TEST(SignRecords, ByteStringsLeaveTheResultAloneOnFailure) {
    std::vector<unsigned char> result = {1, 2, 3};
    encode_sign(kKey.data(), 0, kKey.data(), result);
    EXPECT_EQ(result, (std::vector<unsigned char>{1, 2, 3}));

    const Bytes data = Pattern(50, 4);
    std::vector<unsigned char> sealed;
    encode_sign(data.data(), 50, kKey.data(), sealed);
    EXPECT_EQ(sealed.size(), 64u);

    std::vector<unsigned char> opened = {9};
    decode_sign(sealed.data(), static_cast<int>(sealed.size()), kKey.data(), opened);
    EXPECT_EQ(opened, data);

    sealed[3] ^= 0x10;
    opened = {9};
    decode_sign(sealed.data(), static_cast<int>(sealed.size()), kKey.data(), opened);
    EXPECT_EQ(opened, (std::vector<unsigned char>{9}));

    // An empty plaintext opens but leaves the result unchanged.
    const Bytes empty_envelope = Seal(Bytes());
    opened = {7};
    decode_sign(empty_envelope.data(), 16, kKey.data(), opened);
    EXPECT_EQ(opened, (std::vector<unsigned char>{7}));
}

TEST(TeaEnvelope, RandomEnvelopesNeverOverrunTheCapacity) {
    for (unsigned seed = 1; seed <= 400; ++seed) {
        const size_t len = 8 * (seed % 9);
        const Bytes garbage = Pattern(len, seed);
        const int capacity = static_cast<int>(seed % 24);
        Bytes out(capacity + 1, 0xcc);
        int out_len = capacity;
        if (align8b_tea_decrypt(garbage.data(), static_cast<int>(len), kKey.data(), out.data(),
                                &out_len)) {
            EXPECT_LE(out_len, capacity);
            EXPECT_GE(out_len, 0);
        }
        EXPECT_EQ(out[capacity], 0xcc) << seed;
    }
}
