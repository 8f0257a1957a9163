/*
 * Checks two layers of AES-CBC: free functions that pad with zeros and report how many they added,
 * and an object that pads with spaces. Ciphertext is decrypted with the base library rather than
 * only with the paired function, so matching mistakes in an encrypt and decrypt pair would still
 * show. Keys, IVs and data come from a seeded generator, which makes each run use the same bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/crypto/kivo_crypto.h"
#include "connection/crypto/kivo_conn_crypto.h"

using KIVO::CONNECTION::AESDecryptCBC;
using KIVO::CONNECTION::AESEncryptCBC;
using KIVO::CONNECTION::CKivoConnCrypto;

namespace {

// A linear congruential generator. Unsigned arithmetic wraps by definition, so the same n and seed
// give the same bytes on each run. Bits 16 to 23 of the state become the output byte.
std::string Pattern(size_t n, unsigned seed) {
    std::string out(n, '\0');
    for (auto& c : out) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return out;
}

// The pointer belongs to s, so it is valid only while s lives and is not modified.
const unsigned char* U(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

kivo::strutf8 Text(const std::string& s) {
    kivo::strutf8 t;
    if (!s.empty())
        t.assign(s.data(), static_cast<unsigned>(s.size()));
    return t;
}

// CBC decryption by the base library (checked against the reference there).
std::string RawDecrypt(const std::string& cipher, const std::string& key, const std::string& iv) {
    // The buffer is as long as the ciphertext because padding is not removed here; callers compare
    // the padded plaintext.
    std::string plain(cipher.size(), '\0');
    KIVO::UTILS::kivo_aes_decrypt_cbc(cipher.data(), static_cast<unsigned>(cipher.size()),
                                      &plain[0], U(key), static_cast<unsigned>(key.size()), U(iv));
    return plain;
}

}  // namespace

TEST(ConnCbc, ZeroPadsToTheBlockAndReportsThePad) {
    const std::string iv = Pattern(16, 1);
    for (size_t key_len : {16, 24, 32}) {
        const std::string key = Pattern(key_len, 2);
        // The pad fills the last block: 17 bytes need two blocks, 32 bytes, so the pad is 32 - 17
        // = 15. Aligned data gets no pad, and empty data gives an empty ciphertext.
        const struct {
            size_t len, cipher_len;
            int pad;
        } cases[] = {{0, 0, 0}, {1, 16, 15}, {16, 16, 0}, {17, 32, 15}, {31, 32, 1}};
        for (const auto& c : cases) {
            const std::string data = Pattern(c.len, 3);
            // Starting from -1 proves that the call writes the count even when it is 0.
            int pad = -1;
            const std::string cipher =
                AESEncryptCBC(data, U(key), static_cast<int>(key_len), U(iv), pad);
            EXPECT_EQ(cipher.size(), c.cipher_len) << c.len;
            EXPECT_EQ(pad, c.pad) << c.len;
            EXPECT_EQ(RawDecrypt(cipher, key, iv), data + std::string(c.pad, '\0'));
            if (!cipher.empty()) {
                EXPECT_EQ(AESDecryptCBC(cipher, U(key), static_cast<int>(key_len), U(iv), pad),
                          data);
            }
        }
    }
}

TEST(ConnCbc, DecryptCutsThePadCountAndRefusesBadInput) {
    const std::string key = Pattern(16, 4), iv = Pattern(16, 5);
    int pad = 0;
    // 32 bytes are already aligned, so the ciphertext is 32 bytes too. The pad counts passed below
    // are chosen freely to probe the cut.
    const std::string cipher = AESEncryptCBC(Pattern(32, 6), U(key), 16, U(iv), pad);
    EXPECT_EQ(AESDecryptCBC(cipher, U(key), 16, U(iv), 0).size(), 32u);
    // Cutting 31 of 32 bytes leaves one. A count that reaches or passes the whole length gives an
    // empty string instead.
    EXPECT_EQ(AESDecryptCBC(cipher, U(key), 16, U(iv), 31).size(), 1u);
    EXPECT_TRUE(AESDecryptCBC(cipher, U(key), 16, U(iv), 32).empty());
    EXPECT_TRUE(AESDecryptCBC(cipher, U(key), 16, U(iv), 1000).empty());

    // 17 bytes are not a whole number of 16-byte blocks.
    EXPECT_TRUE(AESDecryptCBC(cipher.substr(0, 17), U(key), 16, U(iv), 0).empty());
    EXPECT_TRUE(AESDecryptCBC(cipher, U(key), 20, U(iv), 0).empty());
    // Set away from 0 again to show that a refused call also resets the count.
    pad = -1;
    EXPECT_TRUE(AESEncryptCBC("abc", U(key), 15, U(iv), pad).empty());
    EXPECT_EQ(pad, 0);
    EXPECT_TRUE(AESEncryptCBC("abc", nullptr, 16, U(iv), pad).empty());
}

TEST(ConnCrypto, SpacePadsWithoutAnExtraBlock) {
    const std::string key = Pattern(16, 7), iv = Pattern(16, 8);
    CKivoConnCrypto crypto;
    const kivo::strutf8 one = crypto.AESEnc(Text("x"), Text(key), Text(iv));
    // Must stop the test on failure, since the next line reads 16 bytes from the result.
    ASSERT_EQ(one.size(), 16u);
    EXPECT_EQ(RawDecrypt(std::string(one.c_str(), 16), key, iv), "x" + std::string(15, ' '));

    const std::string aligned = Pattern(32, 9);
    const kivo::strutf8 two = crypto.AESEnc(Text(aligned), Text(key), Text(iv));
    ASSERT_EQ(two.size(), 32u);
    EXPECT_EQ(RawDecrypt(std::string(two.c_str(), 32), key, iv), aligned);

    EXPECT_TRUE(crypto.AESEnc(kivo::strutf8(), Text(key), Text(iv)).empty());

    // Unlike the cipher object, which always adds padding.
    KIVO::UTILS::CKivoCrypto object;
    // The aligned 32 bytes gain a full 16-byte block of padding here, hence 48.
    EXPECT_EQ(object.AESEnc(Text(aligned), Text(key), Text(iv)).size(), 48u);
}

TEST(ConnCrypto, IvOfOtherLengthsIsZeroAndBadKeysGiveNothing) {
    const std::string key = Pattern(32, 10), data = Pattern(20, 11);
    CKivoConnCrypto crypto;
    // The reference result: an explicit IV of sixteen zero bytes, which the wrong-length IVs below
    // must reproduce.
    const kivo::strutf8 zero = crypto.AESEnc(Text(data), Text(key), Text(std::string(16, '\0')));
    for (size_t len : {0, 15, 17}) {
        const kivo::strutf8 c = crypto.AESEnc(Text(data), Text(key), Text(Pattern(len, 12)));
        EXPECT_EQ(std::string(c.c_str(), c.size()), std::string(zero.c_str(), zero.size())) << len;
    }
    // The 32-byte key is passed as the IV. A wrong IV length does not prevent encryption, as the
    // loop above shows, so the empty result comes from the key length.
    for (size_t len : {0, 8, 17, 33})
        EXPECT_TRUE(crypto.AESEnc(Text(data), Text(Pattern(len, 13)), Text(key)).empty()) << len;
}
