// The toolkit's message layer: digests by id, PKCS #1 signatures (OpenSSL
// verifies ours and we verify its), envelopes over every DES-family cipher,
// the printable encoding and the printable signed and sealed blocks.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/rsa/digest_sign.h"
#include "base/rsa/envelope.h"
#include "base/rsa/pem_blocks.h"
#include "base/rsa/pem_encoding.h"
#include "base/rsa/random_pool.h"
#include "base/rsa/rsa_pkcs1.h"
#include "base/tests/rsa_openssl_keys.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& c : b)
        c = (unsigned char)rng();
    return b;
}

Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

std::string AsString(const unsigned char* p, unsigned int n) {
    return std::string(reinterpret_cast<const char*>(p), n);
}

class RsaToolkit : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        for (int i = 0; i < 2; i++) {
            keys_[i] = EVP_RSA_gen(1024);
            ASSERT_NE(keys_[i], nullptr);
            rsa_test::FromOpenSsl(keys_[i], &pub_[i], &priv_[i]);
        }
    }
    static void TearDownTestSuite() {
        for (EVP_PKEY*& key : keys_) {
            EVP_PKEY_free(key);
            key = nullptr;
        }
    }
    void SetUp() override { R_RandomCreate(&pool_); }

    static EVP_PKEY* keys_[2];
    static R_PublicKey pub_[2];
    static R_PrivateKey priv_[2];
    R_RandomPool pool_;
};
EVP_PKEY* RsaToolkit::keys_[2];
R_PublicKey RsaToolkit::pub_[2];
R_PrivateKey RsaToolkit::priv_[2];

TEST_F(RsaToolkit, DigestsById) {
    Bytes m = Text("message digest");
    unsigned char digest[20];
    unsigned int len = 0;
    ASSERT_EQ(R_DigestBlock(digest, &len, m.data(), (unsigned int)m.size(), R_DIGEST_MD5), 0);
    EXPECT_EQ(len, 16u);
    unsigned char expected[16];
    unsigned int expectedLen = 0;
    EVP_Digest(m.data(), m.size(), expected, &expectedLen, EVP_md5(), nullptr);
    EXPECT_EQ(Bytes(digest, digest + 16), Bytes(expected, expected + 16));

    R_DigestContext context;
    ASSERT_EQ(R_DigestInit(&context, R_DIGEST_SHS), 0);
    ASSERT_EQ(R_DigestUpdate(&context, m.data(), 3), 0);
    ASSERT_EQ(R_DigestFinal(&context, digest, &len), 0);
    EXPECT_EQ(len, 20u);
    for (int id : {R_DIGEST_MD2, R_DIGEST_MD4}) {
        ASSERT_EQ(R_DigestBlock(digest, &len, m.data(), 3, id), 0);
        EXPECT_EQ(len, 16u);
    }
    EXPECT_EQ(R_DigestInit(&context, 7), R_ERROR_DIGEST_ID);
    EXPECT_EQ(R_DigestBlock(digest, &len, m.data(), 3, 1), R_ERROR_DIGEST_ID);
    context.algorithm = 9;
    EXPECT_EQ(R_DigestUpdate(&context, m.data(), 3), R_ERROR_DIGEST_ID);
    EXPECT_EQ(R_DigestFinal(&context, digest, &len), R_ERROR_DIGEST_ID);
}

TEST_F(RsaToolkit, ShsCannotSign) {
    R_DigestContext context;
    EXPECT_EQ(R_SignInit(&context, R_DIGEST_SHS), R_ERROR_DIGEST_ID);
    EXPECT_EQ(R_VerifyInit(&context, R_DIGEST_SHS), R_ERROR_DIGEST_ID);
    ASSERT_EQ(R_DigestInit(&context, R_DIGEST_SHS), 0);
    unsigned char byte = 1, signature[128];
    unsigned int signatureLen = 0;
    EXPECT_EQ(R_SignUpdate(&context, &byte, 1), R_ERROR_DIGEST_ID);
    EXPECT_EQ(R_VerifyUpdate(&context, &byte, 1), R_ERROR_DIGEST_ID);
    EXPECT_EQ(R_SignFinal(&context, signature, &signatureLen, &priv_[0]), R_ERROR_DIGEST_ID);
    EXPECT_EQ(R_VerifyFinal(&context, signature, 128, &pub_[0]), R_ERROR_DIGEST_ID);
    EXPECT_EQ(R_SignBlock(signature, &signatureLen, &byte, 1, R_DIGEST_SHS, &priv_[0]),
              R_ERROR_DIGEST_ID);
    EXPECT_EQ(R_VerifyBlockSignature(&byte, 1, signature, 128, R_DIGEST_SHS, &pub_[0]),
              R_ERROR_DIGEST_ID);
}

bool OpenSslVerifies(EVP_PKEY* key,
                     const EVP_MD* md,
                     const Bytes& message,
                     const unsigned char* signature,
                     size_t len) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = EVP_DigestVerifyInit(ctx, nullptr, md, nullptr, key) == 1 &&
              EVP_DigestVerify(ctx, signature, len, message.data(), message.size()) == 1;
    EVP_MD_CTX_free(ctx);
    return ok;
}

TEST_F(RsaToolkit, SignaturesInteroperateWithOpenSsl) {
    Bytes message = RandomBytes(1000, 1);
    unsigned char signature[128];
    unsigned int signatureLen = 0;
    ASSERT_EQ(R_SignBlock(signature, &signatureLen, message.data(), 1000, R_DIGEST_MD5, &priv_[0]),
              0);
    ASSERT_EQ(signatureLen, 128u);
    EXPECT_TRUE(OpenSslVerifies(keys_[0], EVP_md5(), message, signature, signatureLen));
    EXPECT_EQ(R_VerifyBlockSignature(message.data(), 1000, signature, 128, R_DIGEST_MD5, &pub_[0]),
              0);

    // Only MD5 is compared: OpenSSL 3.0 writes MD4's algorithm identifier with
    // the last arc 3 in place of 4, and MD2 is not built into it.

    // An OpenSSL MD5 signature verifies here.
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ASSERT_EQ(EVP_DigestSignInit(ctx, nullptr, EVP_md5(), nullptr, keys_[0]), 1);
    size_t theirsLen = sizeof(signature);
    ASSERT_EQ(EVP_DigestSign(ctx, signature, &theirsLen, message.data(), message.size()), 1);
    EVP_MD_CTX_free(ctx);
    EXPECT_EQ(R_VerifyBlockSignature(message.data(), 1000, signature, (unsigned int)theirsLen,
                                     R_DIGEST_MD5, &pub_[0]),
              0);
}

TEST_F(RsaToolkit, SignatureMismatchesAndLimits) {
    Bytes message = Text("signed text");
    unsigned int n = (unsigned int)message.size();
    unsigned char signature[129] = {};
    unsigned int signatureLen = 0;
    ASSERT_EQ(R_SignBlock(signature, &signatureLen, message.data(), n, R_DIGEST_MD5, &priv_[0]), 0);
    EXPECT_EQ(R_VerifyBlockSignature(message.data(), n, signature, 128, R_DIGEST_MD2, &pub_[0]),
              R_ERROR_SIGNATURE);
    EXPECT_EQ(R_VerifyBlockSignature(message.data(), n - 1, signature, 128, R_DIGEST_MD5, &pub_[0]),
              R_ERROR_SIGNATURE);
    EXPECT_EQ(R_VerifyBlockSignature(message.data(), n, signature, 128, R_DIGEST_MD5, &pub_[1]),
              R_ERROR_PUBLIC_KEY);
    EXPECT_EQ(R_VerifyBlockSignature(message.data(), n, signature, 129, R_DIGEST_MD5, &pub_[0]),
              R_ERROR_LENGTH);

    // A key too small for the 34-byte information block.
    R_PrivateKey small = priv_[0];
    small.bits = 300;
    EXPECT_EQ(R_SignBlock(signature, &signatureLen, message.data(), n, R_DIGEST_MD5, &small),
              R_ERROR_PRIVATE_KEY);
}

TEST_F(RsaToolkit, FinalStartsTheContextAgain) {
    Bytes first = Text("first message"), second = Text("second message");
    R_DigestContext context;
    unsigned char a[128], b[128], expected[128];
    unsigned int aLen = 0, bLen = 0, expectedLen = 0;
    ASSERT_EQ(R_SignInit(&context, R_DIGEST_MD2), 0);
    ASSERT_EQ(R_SignUpdate(&context, first.data(), (unsigned int)first.size()), 0);
    ASSERT_EQ(R_SignFinal(&context, a, &aLen, &priv_[0]), 0);
    ASSERT_EQ(R_SignUpdate(&context, second.data(), 6), 0);
    ASSERT_EQ(R_SignUpdate(&context, second.data() + 6, (unsigned int)second.size() - 6), 0);
    ASSERT_EQ(R_SignFinal(&context, b, &bLen, &priv_[0]), 0);
    ASSERT_EQ(R_SignBlock(expected, &expectedLen, second.data(), (unsigned int)second.size(),
                          R_DIGEST_MD2, &priv_[0]),
              0);
    EXPECT_EQ(Bytes(b, b + bLen), Bytes(expected, expected + expectedLen));

    ASSERT_EQ(R_VerifyInit(&context, R_DIGEST_MD2), 0);
    ASSERT_EQ(R_VerifyUpdate(&context, first.data(), (unsigned int)first.size()), 0);
    ASSERT_EQ(R_VerifyFinal(&context, a, aLen, &pub_[0]), 0);
    ASSERT_EQ(R_VerifyUpdate(&context, second.data(), (unsigned int)second.size()), 0);
    EXPECT_EQ(R_VerifyFinal(&context, b, bLen, &pub_[0]), 0);
}

struct Sealed {
    Bytes keys[2];
    unsigned char iv[8];
    Bytes cipher;
};

// Seals in pieces of the given sizes, cycling.
Sealed SealMessage(int cipher,
                   const Bytes& message,
                   std::vector<size_t> pieces,
                   R_PublicKey* recipients[2],
                   R_RandomPool* pool) {
    Sealed out;
    R_EnvelopeContext context;
    unsigned char key0[128], key1[128];
    unsigned char* keys[2] = {key0, key1};
    unsigned int keyLens[2] = {0, 0};
    EXPECT_EQ(R_SealInit(&context, keys, keyLens, out.iv, 2, recipients, cipher, pool), 0);
    out.keys[0].assign(key0, key0 + keyLens[0]);
    out.keys[1].assign(key1, key1 + keyLens[1]);
    size_t at = 0, piece = 0;
    while (at < message.size()) {
        size_t len = std::min(pieces[piece++ % pieces.size()], message.size() - at);
        Bytes part(len + 8);
        unsigned int partLen = 0;
        EXPECT_EQ(R_SealUpdate(&context, part.data(), &partLen, &message[at], (unsigned int)len),
                  0);
        out.cipher.insert(out.cipher.end(), part.begin(), part.begin() + partLen);
        at += len;
    }
    unsigned char last[8];
    unsigned int lastLen = 0;
    EXPECT_EQ(R_SealFinal(&context, last, &lastLen), 0);
    EXPECT_EQ(lastLen, 8u);
    out.cipher.insert(out.cipher.end(), last, last + 8);
    return out;
}

// Opens in pieces; returns the status of the first failing step.
int OpenMessage(int cipher,
                const Bytes& key,
                const unsigned char iv[8],
                const Bytes& sealed,
                std::vector<size_t> pieces,
                const R_PrivateKey* priv,
                Bytes* message) {
    R_EnvelopeContext context;
    int status = R_OpenInit(&context, cipher, key.data(), (unsigned int)key.size(), iv, priv);
    if (status != 0)
        return status;
    size_t at = 0, piece = 0;
    message->clear();
    while (at < sealed.size()) {
        size_t len = std::min(pieces[piece++ % pieces.size()], sealed.size() - at);
        Bytes part(len + 8);
        unsigned int partLen = 0;
        status = R_OpenUpdate(&context, part.data(), &partLen, &sealed[at], (unsigned int)len);
        if (status != 0)
            return status;
        message->insert(message->end(), part.begin(), part.begin() + partLen);
        at += len;
    }
    unsigned char last[8];
    unsigned int lastLen = 0;
    status = R_OpenFinal(&context, last, &lastLen);
    if (status == 0)
        message->insert(message->end(), last, last + lastLen);
    return status;
}

TEST_F(RsaToolkit, EnvelopesRoundTripForEveryCipherAndRecipient) {
    R_PublicKey* recipients[2] = {&pub_[0], &pub_[1]};
    for (int cipher = R_CIPHER_DES_CBC; cipher <= R_CIPHER_DESX_CBC; cipher++) {
        for (size_t len : {0u, 1u, 7u, 8u, 9u, 100u, 1000u}) {
            Bytes message = RandomBytes(len, (uint32_t)(cipher * 1000 + len));
            Sealed sealed = SealMessage(cipher, message, {3, 8, 13}, recipients, &pool_);
            EXPECT_EQ(sealed.cipher.size(), (len / 8 + 1) * 8);
            for (int who = 0; who < 2; who++) {
                Bytes opened;
                ASSERT_EQ(OpenMessage(cipher, sealed.keys[who], sealed.iv, sealed.cipher,
                                      {5, 16, 1}, &priv_[who], &opened),
                          0)
                    << cipher << " " << len;
                EXPECT_EQ(opened, message);
            }
        }
    }
}

TEST_F(RsaToolkit, ContentKeysHaveTheCiphersShape) {
    R_PublicKey* recipients[2] = {&pub_[0], &pub_[1]};
    for (auto [cipher, keyLen] : {std::pair<int, unsigned int>{R_CIPHER_DES_CBC, 8},
                                  {R_CIPHER_DES_EDE2_CBC, 24},
                                  {R_CIPHER_DES_EDE3_CBC, 24},
                                  {R_CIPHER_DESX_CBC, 24}}) {
        Sealed sealed = SealMessage(cipher, Bytes(), {1}, recipients, &pool_);
        unsigned char key[128];
        unsigned int len = 0;
        ASSERT_EQ(RSAPrivateDecrypt(key, &len, sealed.keys[1].data(),
                                    (unsigned int)sealed.keys[1].size(), &priv_[1]),
                  0);
        EXPECT_EQ(len, keyLen);
        if (cipher == R_CIPHER_DES_EDE2_CBC) {
            EXPECT_EQ(0, memcmp(key, key + 16, 8));
        }
    }
}

TEST_F(RsaToolkit, SealedPaddingBlocks) {
    R_PublicKey* recipients[2] = {&pub_[0], &pub_[0]};
    for (size_t len : {0u, 8u}) {
        Sealed sealed = SealMessage(R_CIPHER_DES_CBC, Bytes(len, 0x41), {8}, recipients, &pool_);
        ASSERT_EQ(sealed.cipher.size(), len + 8);
        unsigned char key[128];
        unsigned int keyLen = 0;
        ASSERT_EQ(RSAPrivateDecrypt(key, &keyLen, sealed.keys[0].data(),
                                    (unsigned int)sealed.keys[0].size(), &priv_[0]),
                  0);
        Bytes plain(len, 0x41);
        plain.insert(plain.end(), 8, 0x08);
        DES_CBCContext des;
        DES_CBCInit(&des, key, sealed.iv, 1);
        Bytes expected(plain.size());
        ASSERT_EQ(DES_CBCUpdate(&des, expected.data(), plain.data(), (unsigned int)plain.size()),
                  0);
        EXPECT_EQ(sealed.cipher, expected);
    }
}

TEST_F(RsaToolkit, SealFinalLeavesTheContextReadyForTheSameKeyAndIv) {
    R_EnvelopeContext context;
    unsigned char key[128], iv[8];
    unsigned char* keys[1] = {key};
    unsigned int keyLen = 0;
    R_PublicKey* recipients[1] = {&pub_[0]};
    ASSERT_EQ(R_SealInit(&context, keys, &keyLen, iv, 1, recipients, R_CIPHER_DES_EDE3_CBC, &pool_),
              0);
    Bytes message = Text("twice sealed");
    Bytes outputs[2];
    for (Bytes& out : outputs) {
        out.resize(64);
        unsigned int a = 0, b = 0;
        ASSERT_EQ(
            R_SealUpdate(&context, out.data(), &a, message.data(), (unsigned int)message.size()),
            0);
        ASSERT_EQ(R_SealFinal(&context, out.data() + a, &b), 0);
        out.resize(a + b);
    }
    EXPECT_EQ(outputs[0], outputs[1]);
}

TEST_F(RsaToolkit, EnvelopeErrors) {
    R_EnvelopeContext context;
    unsigned char key[128], iv[8] = {};
    unsigned char* keys[1] = {key};
    unsigned int keyLen = 0;
    R_PublicKey* recipients[1] = {&pub_[0]};
    EXPECT_EQ(R_SealInit(&context, keys, &keyLen, iv, 1, recipients, 9, &pool_), R_ERROR_CIPHER_ID);
    R_RandomPool unseeded;
    R_RandomInit(&unseeded);
    EXPECT_EQ(R_SealInit(&context, keys, &keyLen, iv, 1, recipients, 1, &unseeded),
              R_ERROR_UNSEEDED);
    R_PublicKey tiny = pub_[0];
    tiny.bits = 200;  // 25 bytes: no room for a 24-byte key
    R_PublicKey* tinyRecipients[1] = {&tiny};
    EXPECT_EQ(R_SealInit(&context, keys, &keyLen, iv, 1, tinyRecipients, 3, &pool_),
              R_ERROR_PUBLIC_KEY);

    Bytes tooLong(129, 0);
    EXPECT_EQ(R_OpenInit(&context, 1, tooLong.data(), 129, iv, &priv_[0]), R_ERROR_LENGTH);
    Bytes garbage = RandomBytes(128, 5);
    garbage[0] = 0;
    EXPECT_EQ(R_OpenInit(&context, 1, garbage.data(), 128, iv, &priv_[0]), R_ERROR_PRIVATE_KEY);

    // Content keys of the wrong size for the cipher.
    auto encryptKey = [&](unsigned int len) {
        Bytes k(len, 0x5c);
        unsigned char out[128];
        unsigned int outLen = 0;
        EXPECT_EQ(RSAPublicEncrypt(out, &outLen, k.data(), len, &pub_[0], &pool_), 0);
        return Bytes(out, out + outLen);
    };
    Bytes sixteen = encryptKey(16), eight = encryptKey(8), twentyFour = encryptKey(24);
    EXPECT_EQ(R_OpenInit(&context, R_CIPHER_DES_CBC, sixteen.data(), 128, iv, &priv_[0]),
              R_ERROR_PRIVATE_KEY);
    EXPECT_EQ(R_OpenInit(&context, R_CIPHER_DES_EDE3_CBC, eight.data(), 128, iv, &priv_[0]),
              R_ERROR_PRIVATE_KEY);
    EXPECT_EQ(R_OpenInit(&context, 9, twentyFour.data(), 128, iv, &priv_[0]), R_ERROR_CIPHER_ID);

    // A message that is not a whole number of blocks.
    ASSERT_EQ(R_OpenInit(&context, R_CIPHER_DES_CBC, eight.data(), 128, iv, &priv_[0]), 0);
    unsigned char out[16];
    unsigned int outLen = 0;
    ASSERT_EQ(R_OpenUpdate(&context, out, &outLen, garbage.data(), 5), 0);
    EXPECT_EQ(outLen, 0u);
    EXPECT_EQ(R_OpenFinal(&context, out, &outLen), R_ERROR_WRONG_KEY);
    // Nothing given at all is an empty message.
    ASSERT_EQ(R_OpenInit(&context, R_CIPHER_DES_CBC, eight.data(), 128, iv, &priv_[0]), 0);
    ASSERT_EQ(R_OpenFinal(&context, out, &outLen), 0);
    EXPECT_EQ(outLen, 0u);
}

TEST_F(RsaToolkit, InvalidPaddingInTheLastBlockIsAWrongKey) {
    const Bytes key(8, 0x5c);
    unsigned char encryptedKey[128];
    unsigned int encryptedKeyLen = 0;
    ASSERT_EQ(RSAPublicEncrypt(encryptedKey, &encryptedKeyLen, key.data(), 8, &pub_[0], &pool_), 0);
    unsigned char iv[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const Bytes lastBlocks[] = {
        {1, 2, 3, 4, 5, 6, 7, 0},  // pad 0
        {1, 2, 3, 4, 5, 6, 7, 9},  // pad above 8
        {1, 2, 3, 4, 5, 3, 2, 3},  // pad bytes differ
        {8, 8, 8, 8, 8, 8, 8, 7},  // pad 7 over bytes of 8, first one wrong
    };
    for (const Bytes& last : lastBlocks) {
        Bytes plain = Text("sixteen bytes!!!");
        plain.insert(plain.end(), last.begin(), last.end());
        DES_CBCContext des;
        DES_CBCInit(&des, key.data(), iv, 1);
        Bytes sealed(plain.size());
        DES_CBCUpdate(&des, sealed.data(), plain.data(), (unsigned int)plain.size());
        Bytes opened;
        EXPECT_EQ(OpenMessage(R_CIPHER_DES_CBC, Bytes(encryptedKey, encryptedKey + 128), iv, sealed,
                              {24}, &priv_[0], &opened),
                  R_ERROR_WRONG_KEY);
    }
}

TEST(RsaPemEncoding, EncodesAsRfc4648) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : cases) {
        unsigned char out[16];
        unsigned int outLen = 99;
        EXPECT_EQ(R_EncodePEMBlock(out, &outLen, reinterpret_cast<const unsigned char*>(plain),
                                   (unsigned int)strlen(plain)),
                  0);
        EXPECT_EQ(AsString(out, outLen), encoded);
        unsigned char back[16];
        unsigned int backLen = 99;
        EXPECT_EQ(R_DecodePEMBlock(back, &backLen, out, outLen), 0);
        EXPECT_EQ(AsString(back, backLen), plain);
    }

    for (size_t len : {1u, 2u, 3u, 57u, 1000u}) {
        Bytes data = RandomBytes(len, (uint32_t)len);
        Bytes ours(4 * len / 3 + 4), theirs(4 * len / 3 + 5);
        unsigned int oursLen = 0;
        R_EncodePEMBlock(ours.data(), &oursLen, data.data(), (unsigned int)len);
        int theirsLen = EVP_EncodeBlock(theirs.data(), data.data(), (int)len);
        EXPECT_EQ(AsString(ours.data(), oursLen), AsString(theirs.data(), (unsigned int)theirsLen));
        Bytes back(3 * oursLen / 4);
        unsigned int backLen = 0;
        ASSERT_EQ(R_DecodePEMBlock(back.data(), &backLen, ours.data(), oursLen), 0);
        back.resize(backLen);
        EXPECT_EQ(back, data);
    }
}

TEST(RsaPemEncoding, MalformedTextIsRefused) {
    const char* const bad[] = {
        "Zm9vY",       // not a multiple of 4
        "=m9v",        // "=" first
        "Z=9v",        // "=" second
        "Zm=v",        // third "=" without a fourth
        "Zm9 ",        // whitespace
        "Zm9v\nZm9v",  // line break
        "Zm9-",        // outside the alphabet
        "Zg==Zm9v",    // padding before the last group
        "Zm8=Zm9v",
    };
    for (const char* text : bad) {
        unsigned char out[16];
        unsigned int outLen = 12345;
        EXPECT_EQ(R_DecodePEMBlock(out, &outLen, reinterpret_cast<const unsigned char*>(text),
                                   (unsigned int)strlen(text)),
                  R_ERROR_TEXT)
            << text;
        EXPECT_EQ(outLen, 12345u) << "blockLen is written only on success";
    }
    unsigned char high[4] = {'Z', 'm', '9', 0xc3};
    unsigned char out[3];
    unsigned int outLen = 0;
    EXPECT_EQ(R_DecodePEMBlock(out, &outLen, high, 4), R_ERROR_TEXT);
}

// A sealed context for the printable envelope calls, with its opener.
struct PrintableEnvelope {
    R_EnvelopeContext seal, open;
};

TEST_F(RsaToolkit, PrintableEnvelopeLengthsAndRoundTrip) {
    unsigned char key[128], iv[8];
    unsigned char* keys[1] = {key};
    unsigned int keyLen = 0;
    R_PublicKey* recipients[1] = {&pub_[0]};
    PrintableEnvelope env;
    ASSERT_EQ(R_SealInit(&env.seal, keys, &keyLen, iv, 1, recipients, R_CIPHER_DESX_CBC, &pool_),
              0);
    ASSERT_EQ(R_OpenInit(&env.open, R_CIPHER_DESX_CBC, key, keyLen, iv, &priv_[0]), 0);

    const std::pair<unsigned int, unsigned int> lengths[] = {
        {0, 12}, {7, 12}, {8, 24}, {23, 32}, {24, 44}, {48, 76}, {100, 140},
    };
    for (auto [len, chars] : lengths) {
        Bytes message = RandomBytes(len, len);
        Bytes text(chars + 64);
        unsigned int textLen = 0;
        ASSERT_EQ(R_EncryptOpenPEMBlock(&env.seal, text.data(), &textLen, message.data(), len), 0);
        EXPECT_EQ(textLen, chars) << len;
        Bytes back(textLen);
        unsigned int backLen = 0;
        ASSERT_EQ(R_DecryptOpenPEMBlock(&env.open, back.data(), &backLen, text.data(), textLen), 0);
        back.resize(backLen);
        EXPECT_EQ(back, message) << len;
    }

    // Malformed text and a broken padding block.
    Bytes message = RandomBytes(30, 1);
    message[23] = 0;  // so the block that ends a cut text cannot pass as padding
    Bytes text(64);
    unsigned int textLen = 0;
    ASSERT_EQ(R_EncryptOpenPEMBlock(&env.seal, text.data(), &textLen, message.data(), 30), 0);
    Bytes out(64);
    unsigned int outLen = 0;
    Bytes broken(text.begin(), text.begin() + textLen);
    broken[3] = '*';
    EXPECT_EQ(R_DecryptOpenPEMBlock(&env.open, out.data(), &outLen, broken.data(), textLen),
              R_ERROR_TEXT);
    ASSERT_EQ(R_OpenInit(&env.open, R_CIPHER_DESX_CBC, key, keyLen, iv, &priv_[0]), 0);
    Bytes truncated(text.begin(), text.begin() + 32);  // without the padding block
    EXPECT_EQ(R_DecryptOpenPEMBlock(&env.open, out.data(), &outLen, truncated.data(), 32),
              R_ERROR_WRONG_KEY);
}

TEST_F(RsaToolkit, PrintableSignatures) {
    Bytes content = Text("content that is signed in printable form");
    unsigned int n = (unsigned int)content.size();
    unsigned char encodedContent[128], encodedSignature[200];
    unsigned int encodedContentLen = 777, encodedSignatureLen = 0;
    ASSERT_EQ(R_SignPEMBlock(encodedContent, &encodedContentLen, encodedSignature,
                             &encodedSignatureLen, content.data(), n, 0, R_DIGEST_MD5, &priv_[0]),
              0);
    EXPECT_EQ(encodedContentLen, 777u) << "recode 0 leaves the encoded content alone";
    EXPECT_EQ(encodedSignatureLen, 172u);

    unsigned char decoded[128];
    unsigned int decodedLen = 0;
    EXPECT_EQ(R_VerifyPEMSignature(decoded, &decodedLen, content.data(), n, encodedSignature,
                                   encodedSignatureLen, 0, R_DIGEST_MD5, &pub_[0]),
              0);
    EXPECT_EQ(decodedLen, n);

    ASSERT_EQ(R_SignPEMBlock(encodedContent, &encodedContentLen, encodedSignature,
                             &encodedSignatureLen, content.data(), n, 1, R_DIGEST_MD4, &priv_[0]),
              0);
    ASSERT_EQ(
        R_VerifyPEMSignature(decoded, &decodedLen, encodedContent, encodedContentLen,
                             encodedSignature, encodedSignatureLen, 1, R_DIGEST_MD4, &pub_[0]),
        0);
    EXPECT_EQ(Bytes(decoded, decoded + decodedLen), content);

    EXPECT_EQ(R_VerifyPEMSignature(decoded, &decodedLen, encodedContent, encodedContentLen,
                                   encodedSignature, 174, 1, R_DIGEST_MD4, &pub_[0]),
              R_ERROR_SIGNATURE_TEXT);
    Bytes badSignature(encodedSignature, encodedSignature + encodedSignatureLen);
    badSignature[5] = '!';
    EXPECT_EQ(
        R_VerifyPEMSignature(decoded, &decodedLen, encodedContent, encodedContentLen,
                             badSignature.data(), encodedSignatureLen, 1, R_DIGEST_MD4, &pub_[0]),
        R_ERROR_SIGNATURE_TEXT);
    Bytes badContent(encodedContent, encodedContent + encodedContentLen);
    badContent[0] = '!';
    EXPECT_EQ(
        R_VerifyPEMSignature(decoded, &decodedLen, badContent.data(), encodedContentLen,
                             encodedSignature, encodedSignatureLen, 1, R_DIGEST_MD4, &pub_[0]),
        R_ERROR_CONTENT_TEXT);
    EXPECT_EQ(
        R_VerifyPEMSignature(decoded, &decodedLen, encodedContent, encodedContentLen,
                             encodedSignature, encodedSignatureLen, 1, R_DIGEST_MD5, &pub_[0]),
        R_ERROR_SIGNATURE);
}

struct SealedPem {
    unsigned char content[512], key[200], signature[200], iv[8];
    unsigned int contentLen = 0, keyLen = 0, signatureLen = 0;
};

TEST_F(RsaToolkit, PrintableSealedBlocks) {
    Bytes content = RandomBytes(100, 77);
    content[95] = 0;  // so the block that ends a cut text cannot pass as padding
    SealedPem s;
    ASSERT_EQ(
        R_SealPEMBlock(s.content, &s.contentLen, s.key, &s.keyLen, s.signature, &s.signatureLen,
                       s.iv, content.data(), 100, R_DIGEST_MD5, &pub_[1], &priv_[0], &pool_),
        0);
    EXPECT_EQ(s.keyLen, 172u);
    EXPECT_EQ(s.signatureLen, 184u);  // 128 bytes sealed to 136, printed

    auto open = [&](const unsigned char* contentText, unsigned int contentLen,
                    const unsigned char* keyText, unsigned int keyLen,
                    const unsigned char* signatureText, unsigned int signatureLen,
                    const R_PrivateKey* priv, Bytes* out) {
        unsigned char buffer[512];
        unsigned int len = 0;
        int status =
            R_OpenPEMBlock(buffer, &len, contentText, contentLen, keyText, keyLen, signatureText,
                           signatureLen, s.iv, R_DIGEST_MD5, priv, &pub_[0]);
        if (out)
            out->assign(buffer, buffer + len);
        return status;
    };

    Bytes opened;
    ASSERT_EQ(open(s.content, s.contentLen, s.key, s.keyLen, s.signature, s.signatureLen, &priv_[1],
                   &opened),
              0);
    EXPECT_EQ(opened, content);

    EXPECT_EQ(
        open(s.content, s.contentLen, s.key, 174, s.signature, s.signatureLen, &priv_[1], nullptr),
        R_ERROR_KEY_TEXT);
    EXPECT_EQ(open(s.content, s.contentLen, s.key, s.keyLen, s.signature, 185, &priv_[1], nullptr),
              R_ERROR_SIGNATURE_TEXT);
    EXPECT_EQ(open(s.content, s.contentLen, s.key, s.keyLen - 1, s.signature, s.signatureLen,
                   &priv_[1], nullptr),
              R_ERROR_KEY_TEXT);
    EXPECT_EQ(open(s.content, s.contentLen, s.key, s.keyLen, s.signature, s.signatureLen, &priv_[0],
                   nullptr),
              R_ERROR_PRIVATE_KEY);

    SealedPem broken = s;
    broken.content[1] = '#';
    EXPECT_EQ(open(broken.content, s.contentLen, s.key, s.keyLen, s.signature, s.signatureLen,
                   &priv_[1], nullptr),
              R_ERROR_CONTENT_TEXT);
    broken = s;
    broken.signature[1] = '#';
    EXPECT_EQ(open(s.content, s.contentLen, s.key, s.keyLen, broken.signature, s.signatureLen,
                   &priv_[1], nullptr),
              R_ERROR_SIGNATURE_TEXT);
    // A changed first block garbles the content but not its padding.
    broken = s;
    broken.content[0] = broken.content[0] == 'A' ? 'B' : 'A';
    EXPECT_EQ(open(broken.content, s.contentLen, s.key, s.keyLen, s.signature, s.signatureLen,
                   &priv_[1], nullptr),
              R_ERROR_SIGNATURE);
    // Content one block short ends without its padding block.
    EXPECT_EQ(
        open(s.content, 128, s.key, s.keyLen, s.signature, s.signatureLen, &priv_[1], nullptr),
        R_ERROR_WRONG_KEY);
}

}  // namespace
