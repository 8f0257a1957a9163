// The toolkit's digests and DES-family ciphers: published vectors, the
// context rules, and OpenSSL as the oracle (single DES and DESX through its
// legacy provider, skipped only where that provider is missing).
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <random>
#include <string>
#include <vector>

#include "base/rsa/des.h"
#include "base/rsa/md2.h"
#include "base/rsa/md4.h"
#include "base/rsa/md5.h"
#include "base/rsa/shs.h"
#include "base/rsa/toolkit_types.h"

namespace {

using Bytes = std::vector<unsigned char>;

std::string ToHex(const unsigned char* p, size_t n) {
    static const char kDigits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; i++) {
        s += kDigits[p[i] >> 4];
        s += kDigits[p[i] & 15];
    }
    return s;
}

Bytes FromHex(const std::string& hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back((unsigned char)std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

Bytes RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& c : b)
        c = (unsigned char)rng();
    return b;
}

bool AllZero(const void* p, size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; i++) {
        if (b[i])
            return false;
    }
    return true;
}

// One digest family behind a common shape, with its context for inspection.
template <typename Context,
          void (*Init)(Context*),
          void (*Update)(Context*, const unsigned char*, unsigned int),
          void (*Final)(unsigned char*, Context*),
          size_t kLen>
struct Digest {
    static constexpr size_t kSize = kLen;
    static std::string Of(const Bytes& message, std::vector<size_t> cuts = {}) {
        Context context;
        Init(&context);
        size_t at = 0;
        for (size_t cut : cuts) {
            Update(&context, message.data() + at, (unsigned int)(cut - at));
            at = cut;
        }
        Update(&context, message.data() + at, (unsigned int)(message.size() - at));
        unsigned char digest[kLen];
        Final(digest, &context);
        EXPECT_TRUE(AllZero(&context, sizeof(context))) << "Final must clear its context";
        return ToHex(digest, kLen);
    }
};

using Md2 = Digest<MD2Context, MD2Init, MD2Update, MD2Final, 16>;
using Md4 = Digest<MD4Context, MD4Init, MD4Update, MD4Final, 16>;
using Md5 = Digest<MD5Context, MD5Init, MD5Update, MD5Final, 16>;
using Shs = Digest<SHSContext, SHSInit, SHSUpdate, SHSFinal, 20>;

Bytes Text(const char* s) {
    return Bytes(s, s + strlen(s));
}

const char* const kSuiteMessages[] = {
    "",
    "a",
    "abc",
    "message digest",
    "abcdefghijklmnopqrstuvwxyz",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
    "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
};

TEST(RsaDigest, Md2Md4Md5TestSuites) {
    const char* const md2[] = {
        "8350e5a3e24c153df2275c9f80692773", "32ec01ec4a6dac72c0ab96fb34c0b5d1",
        "da853b0d3f88d99b30283a69e6ded6bb", "ab4f496bfb2a530b219ff33031fe06b0",
        "4e8ddff3650292ab5a4108c3aa47940b", "da33def2a42df13975352846c30338cd",
        "d5976f79d83d3a0dc9806c3c66f3efd8",
    };
    const char* const md4[] = {
        "31d6cfe0d16ae931b73c59d7e0c089c0", "bde52cb31de33e46245e05fbdbd6fb24",
        "a448017aaf21d8525fc10ae87aa6729d", "d9130a8164549fe818874806e1c7014b",
        "d79e1c308aa5bbcdeea8ed63df412da9", "043f8582f241db351ce627e153e7f0e4",
        "e33b4ddc9c38f2199c3e7b164fcc0536",
    };
    const char* const md5[] = {
        "d41d8cd98f00b204e9800998ecf8427e", "0cc175b9c0f1b6a831c399e269772661",
        "900150983cd24fb0d6963f7d28e17f72", "f96b697d7cb7938d525a2f31aaf161d0",
        "c3fcd3d76192e4007dfb496cca67e13b", "d174ab98d277d9f5a5611c2c9f419d9f",
        "57edf4a22be3c955ac49da2e2107b67a",
    };
    for (size_t i = 0; i < 7; i++) {
        Bytes m = Text(kSuiteMessages[i]);
        EXPECT_EQ(Md2::Of(m), md2[i]) << kSuiteMessages[i];
        EXPECT_EQ(Md4::Of(m), md4[i]) << kSuiteMessages[i];
        EXPECT_EQ(Md5::Of(m), md5[i]) << kSuiteMessages[i];
    }
}

TEST(RsaDigest, ShsIsTheFirstPublishedStandardNotSha1) {
    EXPECT_EQ(Shs::Of(Text("abc")), "0164b8a914cd2a5e74c4f7ff082c4d97f1edf880");
    EXPECT_EQ(Shs::Of(Text("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "d2516ee1acfa5baf33dfc1c471e438449ef134c8");
}

TEST(RsaDigest, AnySplitOfUpdatesGivesTheSameDigest) {
    Bytes m = RandomBytes(150, 3);
    std::string md2 = Md2::Of(m), md4 = Md4::Of(m), md5 = Md5::Of(m), shs = Shs::Of(m);
    for (size_t first = 0; first <= m.size(); first += 1) {
        size_t second = first + (m.size() - first) / 2;
        ASSERT_EQ(Md2::Of(m, {first, second}), md2) << first;
        ASSERT_EQ(Md4::Of(m, {first, second}), md4) << first;
        ASSERT_EQ(Md5::Of(m, {first, second}), md5) << first;
        ASSERT_EQ(Shs::Of(m, {first, second}), shs) << first;
    }
}

std::string EvpDigest(const char* name, const Bytes& m) {
    EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    if (!md)
        return "";
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(m.data(), m.size(), out, &len, md, nullptr);
    EVP_MD_free(md);
    return ToHex(out, len);
}

class LegacyProvider : public ::testing::Environment {
  public:
    void SetUp() override {
        legacy_ = OSSL_PROVIDER_load(nullptr, "legacy");
        // Loading one provider by hand stops the default one loading itself.
        default_ = OSSL_PROVIDER_load(nullptr, "default");
    }
    void TearDown() override {
        if (legacy_)
            OSSL_PROVIDER_unload(legacy_);
        if (default_)
            OSSL_PROVIDER_unload(default_);
    }
    static bool Available() { return legacy_ != nullptr; }

  private:
    static OSSL_PROVIDER* legacy_;
    OSSL_PROVIDER* default_ = nullptr;
};
OSSL_PROVIDER* LegacyProvider::legacy_ = nullptr;

const auto* const kLegacy = ::testing::AddGlobalTestEnvironment(new LegacyProvider);

TEST(RsaDigest, Md4AndMd5AgreeWithOpenSslOnLongAndOddLengths) {
    for (size_t n : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 1000u, 1048576u + 3u}) {
        Bytes m = RandomBytes(n, (uint32_t)n);
        EXPECT_EQ(Md5::Of(m), EvpDigest("MD5", m)) << n;
        if (LegacyProvider::Available()) {
            EXPECT_EQ(Md4::Of(m), EvpDigest("MD4", m)) << n;
        }
    }
}

// Enciphers with OpenSSL, padding off; empty when the cipher is unavailable.
Bytes EvpCipher(const char* name, const Bytes& key, const Bytes& iv, const Bytes& in, bool enc) {
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, name, nullptr);
    if (!cipher)
        return {};
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    Bytes out(in.size() + 16);
    int len = 0, tail = 0;
    EVP_CipherInit_ex(ctx, cipher, nullptr, key.data(), iv.data(), enc ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_CipherUpdate(ctx, out.data(), &len, in.data(), (int)in.size());
    EVP_CipherFinal_ex(ctx, out.data() + len, &tail);
    out.resize(len + tail);
    EVP_CIPHER_CTX_free(ctx);
    EVP_CIPHER_free(cipher);
    return out;
}

Bytes DesCbc(const Bytes& key, const Bytes& iv, const Bytes& in, int encrypt) {
    DES_CBCContext context;
    DES_CBCInit(&context, key.data(), iv.data(), encrypt);
    Bytes out(in.size());
    EXPECT_EQ(DES_CBCUpdate(&context, out.data(), in.data(), (unsigned int)in.size()), 0);
    return out;
}

Bytes DesxCbc(const Bytes& key, const Bytes& iv, const Bytes& in, int encrypt) {
    DESX_CBCContext context;
    DESX_CBCInit(&context, key.data(), iv.data(), encrypt);
    Bytes out(in.size());
    EXPECT_EQ(DESX_CBCUpdate(&context, out.data(), in.data(), (unsigned int)in.size()), 0);
    return out;
}

Bytes Des3Cbc(const Bytes& key, const Bytes& iv, const Bytes& in, int encrypt) {
    DES3_CBCContext context;
    DES3_CBCInit(&context, key.data(), iv.data(), encrypt);
    Bytes out(in.size());
    EXPECT_EQ(DES3_CBCUpdate(&context, out.data(), in.data(), (unsigned int)in.size()), 0);
    return out;
}

TEST(RsaDes, PublishedVectors) {
    Bytes zero(8, 0);
    // One block with a zero IV is plain DES.
    EXPECT_EQ(
        ToHex(DesCbc(FromHex("133457799bbcdff1"), zero, FromHex("0123456789abcdef"), 1).data(), 8),
        "85e813540f0ab405");
    // The CBC example of FIPS 81.
    Bytes key = FromHex("0123456789abcdef");
    Bytes iv = FromHex("1234567890abcdef");
    Bytes plain = Text("Now is the time for all ");
    Bytes cipher = DesCbc(key, iv, plain, 1);
    EXPECT_EQ(ToHex(cipher.data(), cipher.size()),
              "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6");
    EXPECT_EQ(DesCbc(key, iv, cipher, 0), plain);
}

TEST(RsaDes, AgreesWithOpenSsl) {
    Bytes key24 = RandomBytes(24, 11), iv = RandomBytes(8, 12), plain = RandomBytes(8 * 37, 13);
    Bytes key8(key24.begin(), key24.begin() + 8);

    Bytes des3 = Des3Cbc(key24, iv, plain, 1);
    EXPECT_EQ(des3, EvpCipher("DES-EDE3-CBC", key24, iv, plain, true));
    EXPECT_EQ(Des3Cbc(key24, iv, des3, 0), plain);

    if (!LegacyProvider::Available())
        GTEST_SKIP() << "OpenSSL legacy provider missing: single DES and DESX not compared";
    Bytes des = DesCbc(key8, iv, plain, 1);
    EXPECT_EQ(des, EvpCipher("DES-CBC", key8, iv, plain, true));
    EXPECT_EQ(DesCbc(key8, iv, des, 0), plain);

    Bytes desx = DesxCbc(key24, iv, plain, 1);
    EXPECT_EQ(desx, EvpCipher("DESX-CBC", key24, iv, plain, true));
    EXPECT_EQ(DesxCbc(key24, iv, desx, 0), plain);
}

TEST(RsaDes, TripleAndWhitenedFormsReduceToDes) {
    Bytes key8 = RandomBytes(8, 21), iv = RandomBytes(8, 22), plain = RandomBytes(64, 23);
    Bytes des = DesCbc(key8, iv, plain, 1);

    Bytes tripled;
    for (int i = 0; i < 3; i++)
        tripled.insert(tripled.end(), key8.begin(), key8.end());
    EXPECT_EQ(Des3Cbc(tripled, iv, plain, 1), des);
    EXPECT_EQ(Des3Cbc(tripled, iv, des, 0), plain);

    Bytes unwhitened = key8;
    unwhitened.resize(24, 0);
    EXPECT_EQ(DesxCbc(unwhitened, iv, plain, 1), des);
    EXPECT_EQ(DesxCbc(unwhitened, iv, des, 0), plain);

    Bytes parity = key8;
    for (auto& b : parity)
        b ^= 1;
    EXPECT_EQ(DesCbc(parity, iv, plain, 1), des);
}

TEST(RsaDes, UpdateLengthsRestartAndInPlace) {
    Bytes key = RandomBytes(8, 31), iv = RandomBytes(8, 32), plain = RandomBytes(16, 33);
    DES_CBCContext context;
    DES_CBCInit(&context, key.data(), iv.data(), 1);
    Bytes out(16, 0xaa);
    EXPECT_EQ(DES_CBCUpdate(&context, out.data(), plain.data(), 12), R_ERROR_LENGTH);
    EXPECT_EQ(0, memcmp(context.chain, context.startChain, sizeof(context.chain)));
    EXPECT_EQ(out, Bytes(16, 0xaa));
    EXPECT_EQ(DES_CBCUpdate(&context, out.data(), plain.data(), 0), 0);

    ASSERT_EQ(DES_CBCUpdate(&context, out.data(), plain.data(), 16), 0);
    Bytes first = out;
    DES_CBCRestart(&context);
    Bytes inPlace = plain;
    ASSERT_EQ(DES_CBCUpdate(&context, inPlace.data(), inPlace.data(), 16), 0);
    EXPECT_EQ(inPlace, first);

    // Every cipher refuses partial blocks alike.
    Bytes key24 = RandomBytes(24, 34);
    DESX_CBCContext x;
    DESX_CBCInit(&x, key24.data(), iv.data(), 0);
    EXPECT_EQ(DESX_CBCUpdate(&x, out.data(), plain.data(), 9), R_ERROR_LENGTH);
    DES3_CBCContext t;
    DES3_CBCInit(&t, key24.data(), iv.data(), 0);
    EXPECT_EQ(DES3_CBCUpdate(&t, out.data(), plain.data(), 7), R_ERROR_LENGTH);

    // Chaining across Updates equals one Update.
    Bytes longPlain = RandomBytes(40, 35);
    Bytes whole = Des3Cbc(key24, iv, longPlain, 1);
    DES3_CBCInit(&t, key24.data(), iv.data(), 1);
    Bytes pieces(40);
    ASSERT_EQ(DES3_CBCUpdate(&t, pieces.data(), longPlain.data(), 16), 0);
    ASSERT_EQ(DES3_CBCUpdate(&t, pieces.data() + 16, longPlain.data() + 16, 24), 0);
    EXPECT_EQ(pieces, whole);
}

TEST(RsaDes, BuildingBlocks) {
    unsigned char bytes[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
    uint32_t words[2];
    scrunch(words, bytes);
    EXPECT_EQ(words[0], 0x01234567u);
    EXPECT_EQ(words[1], 0x89abcdefu);
    unsigned char back[8];
    unscrunch(back, words);
    EXPECT_EQ(0, memcmp(back, bytes, 8));

    uint32_t enc[32], dec[32];
    const unsigned char key[8] = {0x13, 0x34, 0x57, 0x79, 0x9b, 0xbc, 0xdf, 0xf1};
    deskey(enc, key, 1);
    deskey(dec, key, 0);
    for (int round = 0; round < 16; round++) {
        EXPECT_EQ(enc[2 * round], dec[2 * (15 - round)]);
        EXPECT_EQ(enc[2 * round + 1], dec[2 * (15 - round) + 1]);
    }
    desfunc(words, enc);
    EXPECT_EQ(words[0], 0x85e81354u);
    EXPECT_EQ(words[1], 0x0f0ab405u);
    desfunc(words, dec);
    EXPECT_EQ(words[0], 0x01234567u);
}

}  // namespace
