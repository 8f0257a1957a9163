/*
 * Runs the CCM calls against published vectors, OpenSSL and hand-worked formatting blocks. One
 * case record holds the whole input, and small helpers pass it either to the library or to
 * OpenSSL, so both sides work from the same bytes. The library helpers prefill their outputs with
 * marker values, which lets a test tell a written result from an untouched one. The refusal and
 * tampering tests first make a good cipher text, then alter the parameters or the data and look at
 * the return value, the authentication flag and the plaintext.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <vector>

#include "base/crypto/kivo_aes.h"
#include "base/tests/crypto_oracle.h"

using namespace KIVO::UTILS;
using kivo_test::Bytes;
using kivo_test::FromHex;
using kivo_test::Pattern;
using kivo_test::ToHex;

namespace {

// Filled by position, and four members share one type: swapping two of them still compiles and
// quietly tests something else. tag_len counts bytes.
struct CcmCase {
    Bytes payload, assoc, nonce, key;
    unsigned tag_len;
};

// Gives the cipher text with the tag appended, or an empty vector when the call refuses. The two
// can't be confused, since an accepted call adds a tag even to an empty payload.
Bytes Encrypt(const CcmCase& c, int* result = nullptr) {
    Bytes out(c.payload.size() + 16, 0xee);
    unsigned int out_len = 0xdead;
    // The associated data length goes through an unsigned short, so a case above 65535 bytes would
    // wrap and test another length. The key length is passed in bits: 16 bytes become 128.
    const int r =
        aes_encrypt_ccm(c.payload.data(), static_cast<unsigned>(c.payload.size()), c.assoc.data(),
                        static_cast<unsigned short>(c.assoc.size()), c.nonce.data(),
                        static_cast<unsigned short>(c.nonce.size()), out.data(), &out_len,
                        c.tag_len, c.key.data(), static_cast<int>(c.key.size() * 8));
    if (result)
        *result = r;
    if (r != 1)
        return Bytes();
    EXPECT_EQ(out_len, c.payload.size() + c.tag_len);
    out.resize(out_len);
    return out;
}

// The return value and the flag answer different questions: 1 means the input was well formed and
// deciphered, while *auth tells whether the tag matched. A forged message therefore gives 1 with
// *auth 0.
int Decrypt(const CcmCase& c, const Bytes& cipher, Bytes* plain, int* auth) {
    plain->assign(cipher.size(), 0xee);
    unsigned int plain_len = 0xdead;
    const int r =
        aes_decrypt_ccm(cipher.data(), static_cast<unsigned>(cipher.size()), c.assoc.data(),
                        static_cast<unsigned short>(c.assoc.size()), c.nonce.data(),
                        static_cast<unsigned short>(c.nonce.size()), plain->data(), &plain_len,
                        c.tag_len, auth, c.key.data(), static_cast<int>(c.key.size() * 8));
    if (r == 1)
        plain->resize(plain_len);
    return r;
}

// The reference result in the library's layout, cipher text then tag. CCM fixes the order of the
// calls: nonce and tag lengths before the key and nonce, then the total payload length, the
// associated data and the payload in a single update.
Bytes OpenSslCcm(const CcmCase& c) {
    const char* name = c.key.size() == 16   ? "aes-128-ccm"
                       : c.key.size() == 24 ? "aes-192-ccm"
                                            : "aes-256-ccm";
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_get_cipherbyname(name), nullptr, nullptr, nullptr);
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_CCM_SET_IVLEN, static_cast<int>(c.nonce.size()), nullptr);
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_CCM_SET_TAG, static_cast<int>(c.tag_len), nullptr);
    EVP_EncryptInit_ex(ctx, nullptr, nullptr, c.key.data(), c.nonce.data());
    int len = 0;
    // CCM writes the payload length into its first block, so it must be known before any data;
    // null input and output mark this call as the length declaration.
    EVP_EncryptUpdate(ctx, nullptr, &len, nullptr, static_cast<int>(c.payload.size()));
    // An empty vector may give a null pointer, which would turn this call into another length
    // declaration.
    if (!c.assoc.empty())
        EVP_EncryptUpdate(ctx, nullptr, &len, c.assoc.data(), static_cast<int>(c.assoc.size()));
    Bytes out(c.payload.size() + c.tag_len);
    EVP_EncryptUpdate(ctx, out.data(), &len, c.payload.data(), static_cast<int>(c.payload.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + len, &len);
    // CCM's final call yields no bytes; the tag is fetched separately and placed right behind the
    // payload.
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_CCM_GET_TAG, static_cast<int>(c.tag_len),
                        out.data() + c.payload.size());
    EVP_CIPHER_CTX_free(ctx);
    return out;
}

}  // namespace

// NIST SP 800-38C appendix C, examples 1 to 3.
TEST(AesCcm, Sp800_38cExamples) {
    const Bytes key = FromHex("404142434445464748494a4b4c4d4e4f");
    // The cipher strings end with the tag: the first example has 4 payload bytes and a 4-byte tag,
    // hence 16 hex digits.
    const struct {
        const char *nonce, *assoc, *payload, *cipher;
        unsigned tag_len;
    } examples[] = {
        {"10111213141516", "0001020304050607", "20212223", "7162015b4dac255d", 4},
        {"1011121314151617", "000102030405060708090a0b0c0d0e0f", "202122232425262728292a2b2c2d2e2f",
         "d2a1f0e051ea5f62081a7792073d593d1fc64fbfaccd", 6},
        {"101112131415161718191a1b", "000102030405060708090a0b0c0d0e0f10111213",
         "202122232425262728292a2b2c2d2e2f3031323334353637",
         "e3b201a9f5b71a7a9b1ceaeccd97e70b6176aad9a4428aa5484392fbc1b09951", 8},
    };
    for (const auto& e : examples) {
        CcmCase c{FromHex(e.payload), FromHex(e.assoc), FromHex(e.nonce), key, e.tag_len};
        const Bytes cipher = Encrypt(c);
        EXPECT_EQ(ToHex(cipher), e.cipher);
        Bytes plain;
        int auth = -1;
        ASSERT_EQ(Decrypt(c, cipher, &plain, &auth), 1);
        EXPECT_EQ(auth, 1);
        EXPECT_EQ(plain, c.payload);
    }
}

TEST(AesCcm, MatchesOpenSslOverTagNonceAndKeySizes) {
    for (size_t key_len : {16, 24, 32}) {
        for (unsigned tag_len : {4, 6, 8, 10, 12, 14, 16}) {
            // The nonce and the length field share 15 bytes, so these sizes give length fields of
            // 8, 5 and 2 bytes.
            for (size_t nonce_len : {7, 10, 13}) {
                // A two-byte length precedes the associated data: 14 bytes fill one block exactly,
                // 16 spill into a second, and 0 adds no block.
                for (size_t assoc_len : {0, 1, 14, 16, 300}) {
                    CcmCase c{Pattern(37, 1), Pattern(assoc_len, 2), Pattern(nonce_len, 3),
                              Pattern(key_len, 4), tag_len};
                    ASSERT_EQ(ToHex(Encrypt(c)), ToHex(OpenSslCcm(c)))
                        << key_len << " " << tag_len << " " << nonce_len << " " << assoc_len;
                }
            }
        }
    }
}

TEST(AesCcm, RefusesBadTagNonceAndAssociatedDataBounds) {
    const CcmCase good{Pattern(20, 1), Pattern(8, 2), Pattern(12, 3), Pattern(16, 4), 8};
    const Bytes cipher = Encrypt(good);
    // With an empty cipher text the decryptions below would be refused for their length and prove
    // nothing about the bad parameter.
    ASSERT_FALSE(cipher.empty());

    std::vector<CcmCase> bad;
    // Even sizes from 4 to 16 are valid. The list breaks the lower bound, the parity and the upper
    // bound separately: 18 is even but too large.
    for (unsigned tag : {0u, 2u, 3u, 5u, 17u, 18u}) {
        CcmCase c = good;
        c.tag_len = tag;
        bad.push_back(c);
    }
    for (size_t nonce : {0, 6, 14, 15}) {
        CcmCase c = good;
        c.nonce = Pattern(nonce, 3);
        bad.push_back(c);
    }
    CcmCase big_assoc = good;
    // 40000 still fits the unsigned short parameter, so it is the length itself that is refused,
    // not a wrapped one. 32768 is accepted below.
    big_assoc.assoc = Pattern(40000, 2);
    bad.push_back(big_assoc);
    CcmCase bad_key = good;
    bad_key.key = Pattern(20, 4);
    bad.push_back(bad_key);

    for (const auto& c : bad) {
        int result = -1;
        EXPECT_TRUE(Encrypt(c, &result).empty());
        EXPECT_EQ(result, 0) << c.tag_len << " " << c.nonce.size() << " " << c.assoc.size();
        Bytes plain;
        int auth = -1;
        EXPECT_EQ(Decrypt(c, cipher, &plain, &auth), 0);
        // A refused call must leave the flag alone, so the starting -1 survives.
        EXPECT_EQ(auth, -1);
    }

    CcmCase max_assoc = good;
    max_assoc.assoc = Pattern(32768, 2);
    EXPECT_FALSE(Encrypt(max_assoc).empty());

    // With a 13-byte nonce the length field has two bytes.
    CcmCase long_payload = good;
    long_payload.nonce = Pattern(13, 3);
    long_payload.payload = Pattern(65535, 1);
    EXPECT_FALSE(Encrypt(long_payload).empty());
    // Now 65536 bytes, one more than two length bytes can express.
    long_payload.payload.push_back(0);
    int result = -1;
    EXPECT_TRUE(Encrypt(long_payload, &result).empty());
    EXPECT_EQ(result, 0);

    // A cipher text no longer than the tag carries no payload.
    Bytes plain;
    int auth = -1;
    EXPECT_EQ(Decrypt(good, Bytes(cipher.begin(), cipher.begin() + 8), &plain, &auth), 0);
}

TEST(AesCcm, WrongTagOrTamperedDataZeroesThePlaintext) {
    const CcmCase c{Pattern(40, 1), Pattern(5, 2), Pattern(11, 3), Pattern(32, 4), 16};
    const Bytes cipher = Encrypt(c);
    // The 56 bytes are 40 of payload and 16 of tag: the flips hit the first and last byte of each
    // part.
    for (size_t flip : {size_t{0}, size_t{39}, size_t{40}, cipher.size() - 1}) {
        Bytes tampered = cipher;
        tampered[flip] ^= 0x01;
        Bytes plain;
        int auth = -1;
        ASSERT_EQ(Decrypt(c, tampered, &plain, &auth), 1);
        EXPECT_EQ(auth, 0) << flip;
        EXPECT_EQ(plain, Bytes(40, 0)) << flip;
    }
    CcmCase other_assoc = c;
    other_assoc.assoc[0] ^= 0x80;
    Bytes plain;
    int auth = -1;
    ASSERT_EQ(Decrypt(other_assoc, cipher, &plain, &auth), 1);
    EXPECT_EQ(auth, 0);

    // Without a flag the payload is deciphered and not checked.
    Bytes tampered = cipher;
    // Only the tag is damaged, so the payload still deciphers to the original.
    tampered.back() ^= 1;
    ASSERT_EQ(Decrypt(c, tampered, &plain, nullptr), 1);
    EXPECT_EQ(plain, c.payload);
}

TEST(AesCcm, FormattingBlocks) {
    unsigned char buf[64];
    const Bytes nonce = FromHex("10111213141516");
    ccm_prepare_first_format_blk(buf, 8, 4, 8, 4, nonce.data(), 7);
    // The flag byte 4f is 0x40 for associated data present, plus 8 for a 4-byte tag ((4 - 2) / 2 =
    // 1, times 8), plus 7 for an 8-byte length field (8 - 1).
    EXPECT_EQ(ToHex(buf, 16), "4f101112131415160000000000000004");
    size_t end = 16;
    const Bytes assoc = FromHex("0001020304050607");
    ccm_format_assoc_data(buf, &end, assoc.data(), assoc.size());
    EXPECT_EQ(end, 32u);
    EXPECT_EQ(ToHex(buf + 16, 16), "00080001020304050607000000000000");
    // Empty associated data adds neither a length prefix nor padding, so end stays put.
    ccm_format_assoc_data(buf, &end, nullptr, 0);
    EXPECT_EQ(end, 32u);
    const Bytes payload = FromHex("20212223");
    ccm_format_payload_data(buf, &end, payload.data(), payload.size());
    EXPECT_EQ(end, 48u);
    EXPECT_EQ(ToHex(buf + 32, 16), "20212223000000000000000000000000");
    unsigned char ctr[16];
    ccm_prepare_first_ctr_blk(ctr, nonce.data(), 7, 8);
    // The counter block's flag holds just the length field size less one, 07; the counter after
    // the nonce starts at zero.
    EXPECT_EQ(ToHex(ctr, 16), "07101112131415160000000000000000");
}
