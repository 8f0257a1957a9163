/*
 * Exercises the string-based cipher object and the plain buffer functions beside it, with an
 * independent EVP cipher as the reference. Test data moves from byte vectors into the string type
 * and back by explicit length, because cipher text may contain zero bytes. The reference adds no
 * padding of its own, so inputs are padded by hand before the comparison. Padding mode is a
 * setting of the object and must match on both sides; the string calls report failure by an empty
 * result, the buffer functions by returning 0.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/crypto/kivo_crypto.h"
#include "base/tests/crypto_oracle.h"

using KIVO::UTILS::CKivoCrypto;
using kivo_test::Bytes;
using kivo_test::EvpCipher;
using kivo_test::Pattern;

namespace {

// An empty vector may have a null data pointer, so it is not passed to assign; the default string
// is already empty.
kivo::strutf8 Text(const Bytes& b) {
    kivo::strutf8 t;
    if (!b.empty())
        t.assign(reinterpret_cast<const char*>(b.data()), static_cast<unsigned>(b.size()));
    return t;
}

kivo::strutf8 Text(const std::string& s) {
    kivo::strutf8 t;
    if (!s.empty())
        t.assign(s.data(), static_cast<unsigned>(s.size()));
    return t;
}

// Goes by size rather than by the terminator, which would cut cipher text at its first zero byte.
Bytes Raw(const kivo::strutf8& t) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(t.c_str());
    return Bytes(p, p + t.size());
}

std::string Str(const kivo::strutf8& t) {
    return std::string(t.c_str(), t.size());
}

// Our padding, applied by hand, for the reference cipher.
Bytes Padded(const Bytes& data, bool standard) {
    // A full block is added when the data already ends on a boundary: 5 bytes get 11, 16 get 16.
    const size_t pad = 16 - data.size() % 16;
    Bytes out = data;
    out.insert(out.end(), pad, standard ? static_cast<unsigned char>(pad) : 0x20);
    return out;
}

}  // namespace

TEST(CipherObject, PaddingAlwaysAddsOneToSixteenBytes) {
    for (bool standard : {false, true}) {
        CKivoCrypto c;
        c.EnableStandardPadding(standard);
        for (size_t n : {0, 1, 5, 15, 16, 17, 31, 32}) {
            const Bytes data = Pattern(n, 2);
            EXPECT_EQ(Raw(c.PKCS7Padding(Text(data))), Padded(data, standard)) << n;
        }
    }
}

TEST(CipherObject, EncryptLengthsAndReferenceCrossCheck) {
    for (size_t key_len : {16, 24, 32}) {
        for (bool standard : {false, true}) {
            for (size_t n : {0, 5, 16, 33}) {
                const Bytes key = Pattern(key_len, 3), iv = Pattern(16, 4), data = Pattern(n, 5);
                CKivoCrypto c;
                c.EnableStandardPadding(standard);
                const kivo::strutf8 cipher = c.AESEnc(Text(data), Text(key), Text(iv));
                // Rounds up to the next block, strictly above n: 0 and 5 give 16, 16 gives 32, 33
                // gives 48.
                EXPECT_EQ(cipher.size(), (n + 16) / 16 * 16);
                EXPECT_EQ(Raw(cipher), EvpCipher("cbc", key, iv, Padded(data, standard), true))
                    << key_len << " " << standard << " " << n;

                // A separate object deciphers, so the result can't lean on anything left over from
                // encrypting.
                CKivoCrypto d;
                d.EnableStandardPadding(standard);
                const kivo::strutf8 plain = d.AESDec(cipher, Text(key), Text(iv));
                // Space padding stays in the result, since it can't be told from spaces that
                // belong to the text. Callers in that mode must expect up to 16 trailing spaces.
                EXPECT_EQ(Raw(plain), standard ? data : Padded(data, false));
            }
        }
    }
}

TEST(CipherObject, SpacePaddingStaysAndStandardPaddingIsCut) {
    const kivo::strutf8 key = Text(std::string("0123456789abcdef"));
    const kivo::strutf8 iv = Text(std::string("fedcba9876543210"));
    CKivoCrypto plain_object;
    const kivo::strutf8 cipher = plain_object.AESEnc(Text(std::string("hello")), key, iv);
    EXPECT_EQ(cipher.size(), 16u);
    EXPECT_EQ(Str(CKivoCrypto().AESDec(cipher, key, iv)), "hello" + std::string(11, ' '));

    CKivoCrypto standard_enc, standard_dec;
    standard_enc.EnableStandardPadding(true);
    standard_dec.EnableStandardPadding(true);
    const kivo::strutf8 std_cipher = standard_enc.AESEnc(Text(std::string("hello")), key, iv);
    EXPECT_EQ(Str(standard_dec.AESDec(std_cipher, key, iv)), "hello");

    EXPECT_EQ(plain_object.AESEnc(Text(std::string(16, 'x')), key, iv).size(), 32u);
    EXPECT_EQ(plain_object.AESEnc(kivo::strutf8(), key, iv).size(), 16u);
}

// A last byte that can't be a pad count means the text is returned as it is, not emptied or
// reported as an error.
TEST(CipherObject, PadByteLargerThanTheTextIsLeftAlone) {
    const Bytes key = Pattern(16, 6), iv(16, 0);
    Bytes block = Pattern(16, 7);
    // One more than the block's 16 bytes, so cutting that many would run past the start of the
    // text.
    block[15] = 17;
    // The reference cipher is used because the object would append a padding block of its own and
    // hide the chosen last byte.
    const Bytes cipher = EvpCipher("cbc", key, iv, block, true);
    CKivoCrypto c;
    c.EnableStandardPadding(true);
    EXPECT_EQ(Raw(c.AESDec(Text(cipher), Text(key), kivo::strutf8())), block);

    kivo::strutf8 text = Text(block);
    c.PKCS7Unpadding(text);
    EXPECT_EQ(Raw(text), block);
    std::string s(block.begin(), block.end());
    c.PKCS7Unpadding(s);
    EXPECT_EQ(s.size(), 16u);

    // Unpadding goes by the last byte and doesn't ask for a whole number of blocks: 5 bytes ending
    // in 02 become 3.
    std::string ok = "abc\x02\x02";
    c.PKCS7Unpadding(ok);
    EXPECT_EQ(ok, "abc");
    // The explicit length keeps the final zero byte in the string; a count of zero cuts nothing.
    std::string zero("abc\0", 4);
    c.PKCS7Unpadding(zero);
    EXPECT_EQ(zero.size(), 4u);
    // There is no last byte to read here, so empty text has to be handled before looking for one.
    std::string empty;
    c.PKCS7Unpadding(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(CipherObject, IvOfOtherLengthsIsTheZeroIv) {
    const kivo::strutf8 key = Text(Pattern(16, 8));
    const kivo::strutf8 data = Text(Pattern(20, 9));
    const kivo::strutf8 zero_iv = Text(Bytes(16, 0));
    const Bytes expected = Raw(CKivoCrypto().AESEnc(data, key, zero_iv));
    EXPECT_EQ(expected, EvpCipher("cbc", Raw(key), Bytes(16, 0), Padded(Raw(data), false), true));
    // An IV of the wrong length is neither filled up nor shortened: all 16 bytes are taken as
    // zero, and the call still succeeds. A caller's length mistake therefore shows only as
    // different cipher text.
    for (size_t len : {0, 15, 17}) {
        const kivo::strutf8 iv = Text(Pattern(len, 10));
        EXPECT_EQ(Raw(CKivoCrypto().AESEnc(data, key, iv)), expected) << len;
        EXPECT_EQ(Raw(CKivoCrypto().AESDec(Text(expected), key, iv)),
                  Raw(CKivoCrypto().AESDec(Text(expected), key, zero_iv)))
            << len;
    }
    // Shows that a 16-byte IV really is used; otherwise the loop above would pass even if the IV
    // were always ignored.
    EXPECT_NE(Raw(CKivoCrypto().AESEnc(data, key, Text(Pattern(16, 10)))), expected);
}

// The stream overloads must give the same bytes as the string ones, so that data enciphered
// through one can be deciphered through the other.
TEST(CipherObject, StreamKeyAndIvMatchTextOnes) {
    const Bytes key = Pattern(24, 11), iv = Pattern(16, 12);
    const kivo::strutf8 data = Text(Pattern(40, 13));
    const kivo::stream key_stream(key.data(), static_cast<unsigned>(key.size()));
    const kivo::stream iv_stream(iv.data(), static_cast<unsigned>(iv.size()));
    const kivo::strutf8 a = CKivoCrypto().AESEnc(data, Text(key), Text(iv));
    const kivo::strutf8 b = CKivoCrypto().AESEnc(data, key_stream, iv_stream);
    EXPECT_EQ(Raw(a), Raw(b));
    EXPECT_EQ(Raw(CKivoCrypto().AESDec(b, key_stream, iv_stream)),
              Raw(CKivoCrypto().AESDec(a, Text(key), Text(iv))));
}

TEST(CipherObject, EcbRoundTripKeepsPaddingWhateverTheFlag) {
    const Bytes key = Pattern(32, 14);
    for (bool standard : {false, true}) {
        const Bytes data = Pattern(21, 15);
        CKivoCrypto c;
        c.EnableStandardPadding(standard);
        const kivo::strutf8 cipher = c.AESEncECB(Text(data), Text(key));
        EXPECT_EQ(Raw(cipher), EvpCipher("ecb", key, Bytes(), Padded(data, standard), true));
        // Unlike CBC, ECB deciphering doesn't cut standard padding: 21 bytes come back as 32, the
        // last eleven being padding. The caller removes it.
        EXPECT_EQ(Raw(c.AESDecECB(cipher, Text(key))), Padded(data, standard));
    }
}

TEST(CipherObject, BadKeysAndPartialBlocksGiveEmptyResults) {
    const kivo::strutf8 data = Text(Pattern(20, 16));
    const kivo::strutf8 iv = Text(Pattern(16, 17));
    // Values next to each valid size, plus 64, to show that a key is not cut or extended to fit.
    for (size_t key_len : {0, 1, 15, 17, 31, 33, 64}) {
        const kivo::strutf8 key = Text(Pattern(key_len, 18));
        CKivoCrypto c;
        EXPECT_TRUE(c.AESEnc(data, key, iv).empty()) << key_len;
        // The cipher text is two whole blocks, so the key alone can be the reason for the empty
        // result.
        EXPECT_TRUE(c.AESDec(Text(Pattern(32, 1)), key, iv).empty()) << key_len;
        EXPECT_TRUE(c.AESEncECB(data, key).empty()) << key_len;
        EXPECT_TRUE(c.AESDecECB(Text(Pattern(32, 1)), key).empty()) << key_len;
    }
    const kivo::strutf8 key = Text(Pattern(16, 19));
    for (size_t len : {1, 15, 17, 33}) {
        EXPECT_TRUE(CKivoCrypto().AESDec(Text(Pattern(len, 2)), key, iv).empty()) << len;
        EXPECT_TRUE(CKivoCrypto().AESDecECB(Text(Pattern(len, 2)), key).empty()) << len;
    }
    // Encrypting always yields at least one block, so an empty cipher text has nothing to
    // decipher.
    EXPECT_TRUE(CKivoCrypto().AESDec(kivo::strutf8(), key, iv).empty());
}

TEST(PlainAesFunctions, CbcAndEcbOverCallerBuffers) {
    const Bytes key = Pattern(16, 20), iv = Pattern(16, 21), data = Pattern(40, 22);
    const char* in = reinterpret_cast<const char*>(data.data());
    Bytes out(40, 0x33);
    char* o = reinterpret_cast<char*>(out.data());

    // These functions take the key length in bytes. 40 is not a multiple of 16 and 20 is no AES
    // key size; either one stops the call before it writes.
    EXPECT_EQ(KIVO::UTILS::kivo_aes_encrypt_cbc(in, 40, o, key.data(), 16, iv.data()), 0);
    EXPECT_EQ(KIVO::UTILS::kivo_aes_encrypt_cbc(in, 32, o, key.data(), 20, iv.data()), 0);
    EXPECT_EQ(out, Bytes(40, 0x33));
    EXPECT_EQ(KIVO::UTILS::kivo_aes_encrypt_cbc(in, 32, o, key.data(), 16, iv.data()), 1);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 32),
              EvpCipher("cbc", key, iv, Bytes(data.begin(), data.begin() + 32), true));
    Bytes back(32);
    EXPECT_EQ(KIVO::UTILS::kivo_aes_decrypt_cbc(o, 32, reinterpret_cast<char*>(back.data()),
                                                key.data(), 16, iv.data()),
              1);
    EXPECT_EQ(back, Bytes(data.begin(), data.begin() + 32));

    // ECB leaves a trailing partial block untouched.
    out.assign(40, 0x33);
    // Returns 1 although only 32 of the 40 bytes are processed, so success doesn't mean that the
    // whole input was enciphered.
    EXPECT_EQ(KIVO::UTILS::kivo_aes_encrypt_ecb(in, 40, o, key.data(), 16), 1);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 32),
              EvpCipher("ecb", key, Bytes(), Bytes(data.begin(), data.begin() + 32), true));
    EXPECT_EQ(Bytes(out.begin() + 32, out.end()), Bytes(8, 0x33));
    Bytes plain(40, 0x44);
    EXPECT_EQ(KIVO::UTILS::kivo_aes_decrypt_ecb(o, 40, reinterpret_cast<char*>(plain.data()),
                                                key.data(), 16),
              1);
    EXPECT_EQ(Bytes(plain.begin(), plain.begin() + 32), Bytes(data.begin(), data.begin() + 32));
    EXPECT_EQ(Bytes(plain.begin() + 32, plain.end()), Bytes(8, 0x44));
}
