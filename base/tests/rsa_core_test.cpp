// The toolkit's random pool, PKCS #1 operations, key generation, prime search
// and Diffie-Hellman, with OpenSSL as the oracle for every RSA result.
#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>
#include <string>
#include <vector>

#include "base/rsa/big_number.h"
#include "base/rsa/diffie_hellman.h"
#include "base/rsa/key_pair.h"
#include "base/rsa/md5.h"
#include "base/rsa/prime.h"
#include "base/rsa/random_pool.h"
#include "base/rsa/rsa_pkcs1.h"
#include "base/rsa/toolkit_info.h"
#include "base/tests/rsa_openssl_keys.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct PkeyDeleter {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyDeleter>;

// Digests with the toolkit's own MD5, so the pool tests check how the pool feeds and uses the
// digest, not MD5 itself.
Bytes Md5Of(const unsigned char* data, unsigned int len) {
    MD5Context context;
    MD5Init(&context);
    MD5Update(&context, data, len);
    Bytes digest(16);
    MD5Final(digest.data(), &context);
    return digest;
}

// A pool with a fixed seed of 256 bytes, exactly the amount a new pool asks for. Its draws are the
// same on every run, unlike those of R_RandomCreate.
R_RandomPool SeededPool() {
    R_RandomPool pool;
    R_RandomInit(&pool);
    unsigned char seed[256];
    for (int i = 0; i < 256; i++)
        seed[i] = (unsigned char)(i * 7);
    R_RandomUpdate(&pool, seed, sizeof(seed));
    return pool;
}

// One OpenSSL-made 1024-bit key shared by the RSA tests.
class RsaOpenSslKey : public ::testing::Test {
  protected:
    // Runs once, before any fixture object exists, which is why the key and both toolkit records
    // are static. The records carry the same numbers as key_, so either library can open what the
    // other made.
    static void SetUpTestSuite() {
        key_ = EVP_RSA_gen(1024);
        ASSERT_NE(key_, nullptr);
        rsa_test::FromOpenSsl(key_, &pub_, &priv_);
    }
    static void TearDownTestSuite() {
        EVP_PKEY_free(key_);
        key_ = nullptr;
    }

    // The raw private operation, for blocks the toolkit would never make.
    static Bytes RawPrivate(const Bytes& block) {
        // The flag picks the half of the key: false for private, true for public. Without padding
        // the block must be as long as the modulus and numerically below it; the hand-made blocks
        // here start with 0x00 to ensure that.
        return rsa_test::OpenSslRsa(key_, false, RSA_NO_PADDING, block.data(), block.size());
    }
    static Bytes RawPublic(const Bytes& block) {
        return rsa_test::OpenSslRsa(key_, true, RSA_NO_PADDING, block.data(), block.size());
    }

    static EVP_PKEY* key_;
    static R_PublicKey pub_;
    static R_PrivateKey priv_;
};
EVP_PKEY* RsaOpenSslKey::key_ = nullptr;
R_PublicKey RsaOpenSslKey::pub_;
R_PrivateKey RsaOpenSslKey::priv_;

TEST(RsaRandomPool, SeedAccountingAndUnseededDraws) {
    R_RandomPool pool;
    R_RandomInit(&pool);
    unsigned int needed = 0;
    R_GetRandomBytesNeeded(&needed, &pool);
    EXPECT_EQ(needed, 256u);

    unsigned char out[8] = {0x5a, 0x5a, 0x5a, 0x5a, 0x5a, 0x5a, 0x5a, 0x5a};
    // A refused draw must leave the output buffer as it was.
    EXPECT_EQ(R_GenerateBytes(out, 8, &pool), R_ERROR_UNSEEDED);
    for (unsigned char c : out)
        EXPECT_EQ(c, 0x5a);

    unsigned char seed[300] = {};
    // The seed is all zeros, because only the number of bytes counts towards the 256. With 255 in,
    // one is still missing and draws stay refused.
    R_RandomUpdate(&pool, seed, 255);
    R_GetRandomBytesNeeded(&needed, &pool);
    EXPECT_EQ(needed, 1u);
    EXPECT_EQ(R_GenerateBytes(out, 8, &pool), R_ERROR_UNSEEDED);
    R_RandomUpdate(&pool, seed, 1);
    R_GetRandomBytesNeeded(&needed, &pool);
    EXPECT_EQ(needed, 0u);
    EXPECT_EQ(R_GenerateBytes(out, 8, &pool), 0);

    R_RandomInit(&pool);
    // 300 bytes are more than needed. The unsigned count has to stop at 0 and not wrap round.
    R_RandomUpdate(&pool, seed, 300);
    R_GetRandomBytesNeeded(&needed, &pool);
    EXPECT_EQ(needed, 0u);
}

TEST(RsaRandomPool, SeedingAddsTheSeedDigestModulo2To128) {
    R_RandomPool pool;
    R_RandomInit(&pool);
    const unsigned char seed[] = "seed";
    R_RandomUpdate(&pool, seed, 4);
    // The state of a new pool is zero, so adding the digest gives the digest itself.
    EXPECT_EQ(Bytes(pool.state, pool.state + 16), Md5Of(seed, 4));

    // All ones plus the digest wraps: the result is digest - 1.
    memset(pool.state, 0xff, 16);
    R_RandomUpdate(&pool, seed, 4);
    Bytes expected = Md5Of(seed, 4);
    // Subtracts 1 from a 16-byte big-endian number. The test looks at the old value of each byte
    // and goes on to the next only if that was zero: an ending of 12 00 becomes 11 ff.
    for (int i = 15; i >= 0; i--) {
        if (expected[i]-- != 0)
            break;
    }
    EXPECT_EQ(Bytes(pool.state, pool.state + 16), expected);
}

TEST(RsaRandomPool, DrawsHandOutEachBlockOnceFrontToBack) {
    R_RandomPool pool = SeededPool();
    // Taken before the first draw, because drawing moves the state on.
    Bytes state(pool.state, pool.state + 16);
    Bytes first = Md5Of(state.data(), 16);

    unsigned char out[20];
    ASSERT_EQ(R_GenerateBytes(out, 20, &pool), 0);
    // 20 bytes use one whole block of 16 and 4 bytes of the next, which leaves 12 for later draws.
    EXPECT_EQ(pool.outputLeft, 12u);
    EXPECT_EQ(Bytes(out, out + 16), first);
    state[15]++;  // this state does not end in 0x00, so one byte moves
    Bytes second = Md5Of(state.data(), 16);
    EXPECT_EQ(Bytes(out + 16, out + 20), Bytes(second.begin(), second.begin() + 4));

    unsigned char rest[12];
    ASSERT_EQ(R_GenerateBytes(rest, 12, &pool), 0);
    EXPECT_EQ(pool.outputLeft, 0u);
    EXPECT_EQ(Bytes(rest, rest + 12), Bytes(second.begin() + 4, second.end()));
    // A draw of no bytes must not produce a new block, so outputLeft stays 0.
    ASSERT_EQ(R_GenerateBytes(rest, 0, &pool), 0);
    EXPECT_EQ(pool.outputLeft, 0u);
}

// Shows the stepping rule: add 1 to the last byte, and go on to the byte before it only if the old
// value was zero. So 05 00 becomes 06 01, but 05 ff becomes 05 00, where a real carry would have
// given 06 00. Sixteen zero bytes all become 01.
TEST(RsaRandomPool, StateSteppingIsNotACarry) {
    struct Case {
        Bytes before;
        Bytes after;
    };
    // Builds a state of sixteen 0x11 bytes with the given positions replaced.
    auto with = [](std::initializer_list<std::pair<int, unsigned char>> bytes) {
        Bytes b(16, 0x11);
        for (auto [i, v] : bytes)
            b[i] = v;
        return b;
    };
    const Case cases[] = {
        {with({{14, 0x05}, {15, 0x00}}), with({{14, 0x06}, {15, 0x01}})},
        {with({{14, 0x05}, {15, 0xff}}), with({{14, 0x05}, {15, 0x00}})},
        {with({{13, 0x07}, {14, 0x00}, {15, 0x00}}), with({{13, 0x08}, {14, 0x01}, {15, 0x01}})},
        {Bytes(16, 0x00), Bytes(16, 0x01)},
    };
    for (const Case& c : cases) {
        R_RandomPool pool = SeededPool();
        memcpy(pool.state, c.before.data(), 16);
        // Discards any buffered output, so that the first block drawn comes from the state just
        // written.
        pool.outputLeft = 0;
        unsigned char out[32];
        ASSERT_EQ(R_GenerateBytes(out, 32, &pool), 0);
        // The first 16 bytes are the digest of the state before the step; the second 16 show the
        // state after it.
        EXPECT_EQ(Bytes(out + 16, out + 32), Md5Of(c.after.data(), 16));
    }
}

TEST(RsaRandomPool, CreateSeedsFullyAndUnpredictably) {
    R_RandomPool a, b;
    EXPECT_EQ(R_RandomCreate(&a), 0);
    EXPECT_EQ(R_RandomCreate(&b), 0);
    EXPECT_EQ(a.seedBytesNeeded, 0u);
    EXPECT_EQ(a.outputLeft, 0u);
    // Two pools made back to back differ.
    EXPECT_NE(Bytes(a.state, a.state + 16), Bytes(b.state, b.state + 16));

    Bytes state(a.state, a.state + 16);
    // Mixing leaves a full block ready to hand out, and that block is the digest of the state as
    // it stands after the call.
    R_RandomMix(&a);
    EXPECT_EQ(a.outputLeft, 16u);
    EXPECT_EQ(a.seedBytesNeeded, 0u);
    EXPECT_EQ(Bytes(a.output, a.output + 16), Md5Of(a.state, 16));

    R_RandomFinal(&a);
    // Reads the record as raw bytes, so the buffered output and any padding between fields must be
    // wiped too.
    const unsigned char* raw = reinterpret_cast<const unsigned char*>(&a);
    for (size_t i = 0; i < sizeof(a); i++)
        ASSERT_EQ(raw[i], 0);
}

TEST_F(RsaOpenSslKey, EncryptedChunksOpenInOpenSslAndBack) {
    R_RandomPool pool;
    R_RandomCreate(&pool);
    // Three full chunks and a last one of 40 bytes. A chunk of 112 stays under the 117 bytes a
    // 1024-bit key can take.
    Bytes text(112 * 3 + 40);
    for (size_t i = 0; i < text.size(); i++)
        text[i] = (unsigned char)("request text "[i % 13]);

    Bytes joined;
    for (size_t at = 0; at < text.size(); at += 112) {
        unsigned int len = (unsigned int)std::min<size_t>(112, text.size() - at);
        unsigned char block[128];
        unsigned int blockLen = 0;
        ASSERT_EQ(RSAPublicEncrypt(block, &blockLen, &text[at], len, &pub_, &pool), 0);
        ASSERT_EQ(blockLen, 128u);
        Bytes opened = rsa_test::OpenSslRsa(key_, false, RSA_PKCS1_PADDING, block, 128);
        joined.insert(joined.end(), opened.begin(), opened.end());
    }
    EXPECT_EQ(joined, text);

    // The opposite direction: OpenSSL encrypts with the public key and the toolkit opens with the
    // private one.
    Bytes recovered;
    for (size_t at = 0; at < text.size(); at += 112) {
        size_t len = std::min<size_t>(112, text.size() - at);
        Bytes block = rsa_test::OpenSslRsa(key_, true, RSA_PKCS1_PADDING, &text[at], len);
        ASSERT_EQ(block.size(), 128u);
        unsigned char out[128];
        unsigned int outLen = 0;
        ASSERT_EQ(RSAPrivateDecrypt(out, &outLen, block.data(), 128, &priv_), 0);
        EXPECT_EQ(outLen, len);
        recovered.insert(recovered.end(), out, out + outLen);
    }
    EXPECT_EQ(recovered, text);
}

TEST_F(RsaOpenSslKey, EmptyMessageRoundTripsBothWays) {
    R_RandomPool pool;
    R_RandomCreate(&pool);
    // Gives a valid pointer to pass along with the length 0.
    const unsigned char nothing[1] = {0};
    unsigned char block[128];
    unsigned int blockLen = 0;
    ASSERT_EQ(RSAPublicEncrypt(block, &blockLen, nothing, 0, &pub_, &pool), 0);
    ASSERT_EQ(blockLen, 128u);
    // An empty result alone could also mean that OpenSSL failed, so the flag tells the two apart.
    bool ok = false;
    EXPECT_TRUE(rsa_test::OpenSslRsa(key_, false, RSA_PKCS1_PADDING, block, 128, &ok).empty());
    EXPECT_TRUE(ok) << "OpenSSL refused our empty-message block";

    unsigned char out[128];
    // A starting value that is not 0 proves that the call stored the zero length.
    unsigned int outLen = 0x1234;
    ASSERT_EQ(RSAPrivateDecrypt(out, &outLen, block, 128, &priv_), 0);
    EXPECT_EQ(outLen, 0u);

    Bytes sealed = rsa_test::OpenSslRsa(key_, true, RSA_PKCS1_PADDING, nothing, 0, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(sealed.size(), 128u);
    outLen = 0x1234;
    ASSERT_EQ(RSAPrivateDecrypt(out, &outLen, sealed.data(), 128, &priv_), 0);
    EXPECT_EQ(outLen, 0u);
}

TEST_F(RsaOpenSslKey, InputLengthLimitsAndUnseededPool) {
    R_RandomPool pool;
    R_RandomCreate(&pool);
    Bytes input(118, 0x42);
    unsigned char out[128];
    unsigned int outLen = 0;
    // PKCS #1 needs 11 bytes of a block: 00, the type, at least 8 padding bytes and a 00
    // separator. That leaves 128 - 11 = 117 for the message, so 118 is one too many.
    EXPECT_EQ(RSAPublicEncrypt(out, &outLen, input.data(), 117, &pub_, &pool), 0);
    EXPECT_EQ(RSAPublicEncrypt(out, &outLen, input.data(), 118, &pub_, &pool), R_ERROR_LENGTH);
    EXPECT_EQ(RSAPrivateEncrypt(out, &outLen, input.data(), 118, &priv_), R_ERROR_LENGTH);
    Bytes longInput(129, 0);
    // An encrypted block longer than the 128-byte modulus is refused whatever it contains.
    EXPECT_EQ(RSAPrivateDecrypt(out, &outLen, longInput.data(), 129, &priv_), R_ERROR_LENGTH);
    EXPECT_EQ(RSAPublicDecrypt(out, &outLen, longInput.data(), 129, &pub_), R_ERROR_LENGTH);

    R_RandomPool unseeded;
    R_RandomInit(&unseeded);
    memset(out, 0x77, sizeof(out));
    outLen = 0x1234;
    // The seed shortage must be reported before either the block or its length is written.
    EXPECT_EQ(RSAPublicEncrypt(out, &outLen, input.data(), 16, &pub_, &unseeded), R_ERROR_UNSEEDED);
    EXPECT_EQ(outLen, 0x1234u);
    for (unsigned char c : out)
        ASSERT_EQ(c, 0x77);
}

TEST_F(RsaOpenSslKey, KeyRecordsWithImpossibleSizesAreRefused) {
    R_RandomPool pool = SeededPool();
    unsigned char in[16] = {1}, out[256];
    unsigned int outLen = 0;
    // Covers zero, one bit above the 1024 limit, twice the limit and the largest value the 16-bit
    // field can hold.
    for (uint16_t bits : {0, 1025, 2048, 65535}) {
        // Works on copies, because pub_ and priv_ are shared with the other tests of the suite.
        R_PublicKey pub = pub_;
        R_PrivateKey priv = priv_;
        pub.bits = priv.bits = bits;
        EXPECT_EQ(RSAPublicEncrypt(out, &outLen, in, 16, &pub, &pool), R_ERROR_LENGTH) << bits;
        EXPECT_EQ(RSAPublicDecrypt(out, &outLen, in, 16, &pub), R_ERROR_LENGTH) << bits;
        EXPECT_EQ(RSAPrivateEncrypt(out, &outLen, in, 16, &priv), R_ERROR_LENGTH) << bits;
        EXPECT_EQ(RSAPrivateDecrypt(out, &outLen, in, 16, &priv), R_ERROR_LENGTH) << bits;
    }
}

TEST_F(RsaOpenSslKey, TypeTwoPaddingHasNoZeroBytes) {
    R_RandomPool pool;
    R_RandomCreate(&pool);
    unsigned char input[1] = {0x99};
    // Each round checks 124 padding bytes, 4960 in all. If zeros were not filtered out, about 19
    // would be expected, so a missing filter is very unlikely to go unnoticed.
    for (int round = 0; round < 40; round++) {
        unsigned char block[128];
        unsigned int blockLen = 0;
        ASSERT_EQ(RSAPublicEncrypt(block, &blockLen, input, 1, &pub_, &pool), 0);
        // Decrypting without padding removal exposes the block layout: 00 02, padding at 2 to 125,
        // the 00 separator at 126 and the single message byte at 127.
        Bytes raw = RawPrivate(Bytes(block, block + 128));
        ASSERT_EQ(raw.size(), 128u);
        EXPECT_EQ(raw[0], 0x00);
        EXPECT_EQ(raw[1], 0x02);
        for (int i = 2; i < 126; i++)
            ASSERT_NE(raw[i], 0) << "padding byte " << i;
        EXPECT_EQ(raw[126], 0x00);
        EXPECT_EQ(raw[127], 0x99);
    }
}

TEST_F(RsaOpenSslKey, OutputKeepsLeadingZeroBytes) {
    R_RandomPool pool;
    R_RandomCreate(&pool);
    unsigned char input[4] = {1, 2, 3, 4};
    // A 1024-bit modulus lies between 2^1023 and 2^1024, so a block starts with a zero byte about
    // once in 128 to 256 tries. 20000 tries make a miss practically impossible, and the test ends
    // at the first such block.
    for (int round = 0; round < 20000; round++) {
        unsigned char block[128];
        unsigned int blockLen = 0;
        ASSERT_EQ(RSAPublicEncrypt(block, &blockLen, input, 4, &pub_, &pool), 0);
        // The length must stay at the modulus size even when the number itself is shorter;
        // dropping the zero byte would shift the block.
        ASSERT_EQ(blockLen, 128u);
        if (block[0] != 0)
            continue;
        Bytes opened = rsa_test::OpenSslRsa(key_, false, RSA_PKCS1_PADDING, block, 128);
        EXPECT_EQ(opened, Bytes(input, input + 4));
        unsigned char out[128];
        unsigned int outLen = 0;
        EXPECT_EQ(RSAPrivateDecrypt(out, &outLen, block, 128, &priv_), 0);
        EXPECT_EQ(outLen, 4u);
        return;
    }
    FAIL() << "no block with a leading zero byte in 20000 encryptions";
}

TEST_F(RsaOpenSslKey, SignatureBlocksAgreeWithOpenSsl) {
    Bytes digest(34, 0x3c);
    unsigned char signature[128];
    unsigned int signatureLen = 0;
    ASSERT_EQ(RSAPrivateEncrypt(signature, &signatureLen, digest.data(), 34, &priv_), 0);
    ASSERT_EQ(signatureLen, 128u);

    // OpenSSL recovers the same content from our type-1 block.
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key_, nullptr);
    ASSERT_GT(EVP_PKEY_verify_recover_init(ctx), 0);
    ASSERT_GT(EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING), 0);
    unsigned char recovered[128];
    size_t recoveredLen = sizeof(recovered);
    // Recovery undoes the private operation with the public key, strips the type-1 padding and
    // returns the signed content, with no hash involved.
    ASSERT_GT(EVP_PKEY_verify_recover(ctx, recovered, &recoveredLen, signature, 128), 0);
    EVP_PKEY_CTX_free(ctx);
    EXPECT_EQ(Bytes(recovered, recovered + recoveredLen), digest);

    unsigned char out[128];
    unsigned int outLen = 0;
    ASSERT_EQ(RSAPublicDecrypt(out, &outLen, signature, 128, &pub_), 0);
    EXPECT_EQ(Bytes(out, out + outLen), digest);
}

// Builds 00, the type byte, ffCount bytes of 0xff, a 00 separator and 0x55 as content up to 128
// bytes. ffCount can be at most 125, which puts the separator in the last byte, at index 127, and
// leaves no content.
Bytes TypeOneBlock(int ffCount, unsigned char second = 0x01) {
    Bytes block(128, 0x55);
    block[0] = 0x00;
    block[1] = second;
    for (int i = 0; i < ffCount; i++)
        block[2 + i] = 0xff;
    block[2 + ffCount] = 0x00;
    return block;
}

TEST_F(RsaOpenSslKey, MalformedBlocksAreRefused) {
    unsigned char out[128];
    unsigned int outLen = 0;
    // One padding byte short of the minimum of 8; the next block has exactly 8 and is accepted.
    Bytes seven = RawPrivate(TypeOneBlock(7));
    EXPECT_EQ(RSAPublicDecrypt(out, &outLen, seven.data(), 128, &pub_), R_ERROR_BAD_VALUE);
    Bytes eight = RawPrivate(TypeOneBlock(8));
    ASSERT_EQ(RSAPublicDecrypt(out, &outLen, eight.data(), 128, &pub_), 0);
    EXPECT_EQ(outLen, 128u - 11u);
    Bytes wrongType = RawPrivate(TypeOneBlock(8, 0x02));
    EXPECT_EQ(RSAPublicDecrypt(out, &outLen, wrongType.data(), 128, &pub_), R_ERROR_BAD_VALUE);
    Bytes notSeparated = TypeOneBlock(125);
    notSeparated[127] = 0x01;  // 0xFF run ends in a non-zero byte
    notSeparated = RawPrivate(notSeparated);
    EXPECT_EQ(RSAPublicDecrypt(out, &outLen, notSeparated.data(), 128, &pub_), R_ERROR_BAD_VALUE);
    // The separator is the last byte, so this is a well-formed block with an empty message.
    Bytes allPadding = RawPrivate(TypeOneBlock(125));
    ASSERT_EQ(RSAPublicDecrypt(out, &outLen, allPadding.data(), 128, &pub_), 0);
    EXPECT_EQ(outLen, 0u);

    // A type-2 block without a zero after the type byte, so nothing marks where the padding ends.
    Bytes noZero(128, 0x33);
    noZero[0] = 0x00;
    noZero[1] = 0x02;
    Bytes sealed = RawPublic(noZero);
    EXPECT_EQ(RSAPrivateDecrypt(out, &outLen, sealed.data(), 128, &priv_), R_ERROR_BAD_VALUE);
    Bytes shortPad = noZero;
    shortPad[9] = 0x00;  // 7 padding bytes
    sealed = RawPublic(shortPad);
    EXPECT_EQ(RSAPrivateDecrypt(out, &outLen, sealed.data(), 128, &priv_), R_ERROR_BAD_VALUE);
    // Padding at indexes 2 to 9 is the minimum of 8 bytes, and the message runs from 11 to 127,
    // which is 117 bytes.
    Bytes minimalPad = noZero;
    minimalPad[10] = 0x00;
    sealed = RawPublic(minimalPad);
    ASSERT_EQ(RSAPrivateDecrypt(out, &outLen, sealed.data(), 128, &priv_), 0);
    EXPECT_EQ(outLen, 117u);

    // Inputs at or above the modulus.
    Bytes high(128, 0xff);
    EXPECT_EQ(RSAPrivateDecrypt(out, &outLen, high.data(), 128, &priv_), R_ERROR_BAD_VALUE);
    // Passes the modulus itself as the input, the smallest value that is out of range.
    EXPECT_EQ(RSAPublicDecrypt(out, &outLen, priv_.modulus, 128, &pub_), R_ERROR_BAD_VALUE);
}

TEST(RsaKeyPair, SizeBoundsAndShapeOfGeneratedKeys) {
    R_RandomPool pool;
    R_RandomCreate(&pool);
    R_PublicKey pub;
    R_PrivateKey priv;
    // The pattern lets the checks below see that failed calls left both records alone.
    memset(&pub, 0xab, sizeof(pub));
    memset(&priv, 0xab, sizeof(priv));
    // 507 and 1025 lie just outside the accepted range of 508 to 1024 bits.
    for (uint32_t bits : {507u, 1025u, 0u, 4096u}) {
        R_KeyPairRequest request{bits, 1};
        EXPECT_EQ(R_GeneratePEMKeys(&pub, &priv, &request, &pool), R_ERROR_MODULUS_SIZE);
    }
    R_RandomPool unseeded;
    R_RandomInit(&unseeded);
    R_KeyPairRequest valid{512, 1};
    EXPECT_EQ(R_GeneratePEMKeys(&pub, &priv, &valid, &unseeded), R_ERROR_UNSEEDED);
    EXPECT_EQ(pub.bits, 0xabab);
    EXPECT_EQ(priv.prime1[0], 0xab);

    BN_CTX* bnCtx = BN_CTX_new();
    // Covers both ends of the range and two sizes that are not whole bytes, with each public
    // exponent used at two sizes.
    for (auto [bits, useF4] : {std::pair<uint32_t, int>{508, 0}, {1024, 1}, {777, 1}, {1023, 0}}) {
        R_KeyPairRequest request{bits, useF4};
        ASSERT_EQ(R_GeneratePEMKeys(&pub, &priv, &request, &pool), 0) << bits;
        EXPECT_EQ(pub.bits, bits);
        EXPECT_EQ(priv.bits, bits);
        // The fields are big-endian with zeros in front, so the full field can be read whatever
        // the key size.
        BIGNUM* n = BN_bin2bn(pub.modulus, 128, nullptr);
        BIGNUM* e = BN_bin2bn(pub.publicExponent, 128, nullptr);
        BIGNUM* p = BN_bin2bn(priv.prime1, 64, nullptr);
        BIGNUM* q = BN_bin2bn(priv.prime2, 64, nullptr);
        EXPECT_EQ(BN_num_bits(n), (int)bits);
        EXPECT_GT(BN_cmp(p, q), 0) << "prime1 must be the larger";
        // useF4 selects 65537, the fourth Fermat number; otherwise the exponent is 3.
        EXPECT_EQ(BN_get_word(e), useF4 ? 65537u : 3u);
        EXPECT_EQ(BN_check_prime(p, bnCtx, nullptr), 1);
        EXPECT_EQ(BN_check_prime(q, bnCtx, nullptr), 1);
        for (BIGNUM* bn : {n, e, p, q})
            BN_free(bn);

        // OpenSSL accepts every value of the pair and interoperates with it.
        Pkey key(rsa_test::ToOpenSsl(priv));
        ASSERT_TRUE(key);
        EVP_PKEY_CTX* check = EVP_PKEY_CTX_new(key.get(), nullptr);
        // Checks the components against each other, so a wrong private exponent or CRT value fails
        // here even when the primes are good.
        EXPECT_EQ(EVP_PKEY_check(check), 1) << bits;
        EVP_PKEY_CTX_free(check);

        const unsigned char message[] = "generated key";
        unsigned char block[128], out[128];
        unsigned int blockLen = 0, outLen = 0;
        ASSERT_EQ(RSAPublicEncrypt(block, &blockLen, message, sizeof(message), &pub, &pool), 0);
        // Rounds up to whole bytes: 777 bits give 784 / 8 = 98.
        EXPECT_EQ(blockLen, (bits + 7) / 8);
        Bytes opened = rsa_test::OpenSslRsa(key.get(), false, RSA_PKCS1_PADDING, block, blockLen);
        EXPECT_EQ(opened, Bytes(message, message + sizeof(message)));
        Bytes sealed =
            rsa_test::OpenSslRsa(key.get(), true, RSA_PKCS1_PADDING, message, sizeof(message));
        ASSERT_EQ(
            RSAPrivateDecrypt(out, &outLen, sealed.data(), (unsigned int)sealed.size(), &priv), 0);
        EXPECT_EQ(Bytes(out, out + outLen), Bytes(message, message + sizeof(message)));
    }
    BN_CTX_free(bnCtx);
}

// Clears the full array, so the value is valid at whatever width the search is given.
void SetSmall(NN_Digit* a, NN_Digit value) {
    NN_AssignZero(a, MAX_NN_DIGITS);
    a[0] = value;
}

TEST(RsaPrime, SearchStaysInRangeOnItsStep) {
    R_RandomPool pool = SeededPool();
    NN_Digit a[MAX_NN_DIGITS], lower[MAX_NN_DIGITS], upper[MAX_NN_DIGITS], step[MAX_NN_DIGITS];

    // Small primes are accepted as themselves.
    for (NN_Digit prime : {3u, 5u, 8191u, 8209u}) {
        // Equal bounds leave a single candidate, so the search has to accept that prime or fail.
        SetSmall(lower, prime);
        SetSmall(upper, prime);
        SetSmall(step, 2);
        ASSERT_EQ(GeneratePrime(a, lower, upper, step, 1, &pool), 0) << prime;
        EXPECT_EQ(a[0], prime);
    }
    // No prime between 24 and 28.
    SetSmall(lower, 24);
    SetSmall(upper, 28);
    EXPECT_EQ(GeneratePrime(a, lower, upper, step, 1, &pool), R_ERROR_BAD_VALUE);
    // A zero step would never end.
    SetSmall(step, 0);
    EXPECT_EQ(GeneratePrime(a, lower, upper, step, 1, &pool), R_ERROR_BAD_VALUE);

    // 256-bit primes congruent to 1 modulo a 64-bit step.
    BN_CTX* bnCtx = BN_CTX_new();
    NN_Assign2Exp(lower, 255, 8);
    // 2^256 does not fit in 8 digits and leaves zero. Subtracting 1 below then wraps to all ones,
    // which is 2^256 - 1, the top of the range.
    NN_Assign2Exp(upper, 256, 8);
    NN_Digit one[MAX_NN_DIGITS];
    SetSmall(one, 1);
    NN_Sub(upper, upper, one, 8);
    NN_AssignZero(step, 8);
    step[0] = 0x2468ace0u;
    step[1] = 0x13579bdfu;
    for (int round = 0; round < 5; round++) {
        ASSERT_EQ(GeneratePrime(a, lower, upper, step, 8, &pool), 0);
        // The lower bound is 2^255, so each result must have its top bit set.
        EXPECT_EQ(NN_Bits(a, 8), 256u);
        NN_Digit r[MAX_NN_DIGITS];
        // The candidates move in multiples of step from a start that is 1 modulo step, so the
        // remainder must be 1.
        NN_Mod(r, a, 8, step, 8);
        EXPECT_EQ(NN_Cmp(r, one, 8), 0);
        unsigned char bytes[32];
        NN_Encode(bytes, 32, a, 8);
        BIGNUM* bn = BN_bin2bn(bytes, 32, nullptr);
        EXPECT_EQ(BN_check_prime(bn, bnCtx, nullptr), 1);
        BN_free(bn);
    }
    BN_CTX_free(bnCtx);

    R_RandomPool unseeded;
    R_RandomInit(&unseeded);
    SetSmall(step, 2);
    EXPECT_EQ(GeneratePrime(a, lower, upper, step, 8, &unseeded), R_ERROR_UNSEEDED);
}

TEST(RsaDiffieHellman, PartiesAgreeAndBoundsAreKept) {
    R_RandomPool pool;
    R_RandomCreate(&pool);
    unsigned char prime[128], generator[128];
    // The lengths start at 0 and are filled in by a successful R_GenerateDHParams.
    R_DhParams params{prime, 0, generator, 0};
    EXPECT_EQ(R_GenerateDHParams(&params, 1025, 160, &pool), R_ERROR_LENGTH);
    // The second size must be above zero and below the prime size, so equal sizes are refused too.
    EXPECT_EQ(R_GenerateDHParams(&params, 512, 512, &pool), R_ERROR_LENGTH);
    EXPECT_EQ(R_GenerateDHParams(&params, 512, 600, &pool), R_ERROR_LENGTH);
    EXPECT_EQ(R_GenerateDHParams(&params, 512, 0, &pool), R_ERROR_LENGTH);
    R_RandomPool unseeded;
    R_RandomInit(&unseeded);
    EXPECT_EQ(R_GenerateDHParams(&params, 512, 160, &unseeded), R_ERROR_UNSEEDED);

    ASSERT_EQ(R_GenerateDHParams(&params, 512, 160, &pool), 0);
    ASSERT_EQ(params.primeLen, 64u);
    ASSERT_EQ(params.generatorLen, 64u);
    BN_CTX* bnCtx = BN_CTX_new();
    BIGNUM* p = BN_bin2bn(prime, 64, nullptr);
    BIGNUM* g = BN_bin2bn(generator, 64, nullptr);
    EXPECT_EQ(BN_num_bits(p), 512);
    EXPECT_EQ(BN_check_prime(p, bnCtx, nullptr), 1);
    EXPECT_GT(BN_cmp(g, BN_value_one()), 0);

    unsigned char xa[20], xb[20], ya[64], yb[64], za[64], zb[64];
    // Writes the public value to the first buffer and the private one to the second. The private
    // size, 20 bytes, matches the 160 bits requested above.
    ASSERT_EQ(R_SetupDHAgreement(ya, xa, sizeof(xa), &params, &pool), 0);
    ASSERT_EQ(R_SetupDHAgreement(yb, xb, sizeof(xb), &params, &pool), 0);
    // Each side joins its own private value with the other's public one. Both reach g^(xa * xb)
    // mod p, so za and zb must match.
    ASSERT_EQ(R_ComputeDHAgreedKey(za, yb, xa, sizeof(xa), &params), 0);
    ASSERT_EQ(R_ComputeDHAgreedKey(zb, ya, xb, sizeof(xb), &params), 0);
    EXPECT_EQ(Bytes(za, za + 64), Bytes(zb, zb + 64));

    // y = g^x mod p, as OpenSSL computes it.
    BIGNUM* x = BN_bin2bn(xa, sizeof(xa), nullptr);
    BIGNUM* y = BN_new();
    BN_mod_exp(y, g, x, p, bnCtx);
    unsigned char expected[64];
    // Pads to 64 bytes, since a value with zero bytes in front would otherwise come out shorter
    // than ya.
    BN_bn2binpad(y, expected, 64);
    EXPECT_EQ(Bytes(ya, ya + 64), Bytes(expected, expected + 64));
    for (BIGNUM* bn : {p, g, x, y})
        BN_free(bn);
    BN_CTX_free(bnCtx);

    // A public value has to be below the prime; the prime itself is the first value refused.
    EXPECT_EQ(R_ComputeDHAgreedKey(za, prime, xa, sizeof(xa), &params), R_ERROR_BAD_VALUE);
    EXPECT_EQ(R_SetupDHAgreement(ya, xa, sizeof(xa), &params, &unseeded), R_ERROR_UNSEEDED);
}

TEST(RsaToolkitInfo, FixedValuesAndByteHelpers) {
    R_ToolkitInfo info;
    // With every byte set first, the zero flags and the zeros behind the maker text must come from
    // the call.
    memset(&info, 0xff, sizeof(info));
    R_QuenmarInfo(&info);
    EXPECT_EQ(info.version, 0x0104);
    EXPECT_EQ(info.flags, 0u);
    EXPECT_EQ(info.algorithms, 0x000300FFu);
    EXPECT_STREQ(reinterpret_cast<const char*>(info.maker), "QUENMAR Toolkit");
    for (size_t i = strlen("QUENMAR Toolkit"); i < sizeof(info.maker); i++)
        EXPECT_EQ(info.maker[i], 0);

    unsigned char a[4] = {1, 2, 3, 4}, b[4];
    R_memset(b, 9, 4);
    EXPECT_EQ(b[3], 9);
    R_memcpy(b, a, 4);
    EXPECT_EQ(R_memcmp(a, b, 4), 0);
    b[2] = 10;
    // The result is the difference between the first two bytes that differ, here 3 - 10 = -7, and
    // not just a sign.
    EXPECT_EQ(R_memcmp(a, b, 4), 3 - 10);
    EXPECT_EQ(R_memcmp(b, a, 4), 10 - 3);
    // The arrays differ at index 2, beyond the two bytes compared.
    EXPECT_EQ(R_memcmp(a, b, 2), 0);
}

}  // namespace
