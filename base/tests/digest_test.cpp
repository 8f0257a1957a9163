/*
 * Checks the MD5, SHA-1, HMAC-SHA1 and file MD5 code against published test vectors and against
 * OpenSSL. Small wrappers in the anonymous namespace run a whole init, update and final sequence
 * and return lowercase hexadecimal, so that results compare as text. They take piece sizes, which
 * lets the tests move the cut between updates across block and padding boundaries. The file tests
 * work in a temporary folder that their fixture creates and removes.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/crypto/kivo_file_md5.h"
#include "base/crypto/kivo_iot_sha1.h"
#include "base/crypto/kivo_md5.h"
#include "base/crypto/kivo_sha1.h"
#include "base/crypto/sha1_compress.h"
#include "base/tests/crypto_oracle.h"

using kivo_test::Bytes;
using kivo_test::EvpDigest;
using kivo_test::FromHex;
using kivo_test::Pattern;
using kivo_test::ToHex;

namespace {

// The digests are lowercase to match ToHex. The 62-character text leaves no room for padding and
// length in its first 64-byte block, and the 80-character one fills a block and starts another.
const struct {
    const char* text;
    const char* md5;
} kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

const unsigned char* U(const char* s) {
    return reinterpret_cast<const unsigned char*>(s);
}

// Feeds the given pieces in order, then whatever is left in a last update. The pieces must not add
// up to more than data.size(), or the unsigned subtraction for the rest would wrap.
std::string Md5Global(const Bytes& data, const std::vector<size_t>& pieces) {
    MD5_CTX ctx;
    md5_init(&ctx);
    size_t off = 0;
    for (size_t piece : pieces) {
        md5_update(&ctx, data.data() + off, static_cast<unsigned>(piece));
        off += piece;
    }
    md5_update(&ctx, data.data() + off, static_cast<unsigned>(data.size() - off));
    unsigned char digest[16];
    md5_final(digest, &ctx);
    // The context must hold no pending bytes once the digest is out.
    EXPECT_EQ(ctx.fill, 0u);
    return ToHex(digest, 16);
}

// piece must not be zero, or the loop would never advance. The last update is cut to what remains,
// and empty data leads straight from starts to finish.
std::string Sha1Iot(const Bytes& data, size_t piece) {
    iot_sha1_context ctx;
    iot_sha1_init(&ctx);
    iot_sha1_starts(&ctx);
    for (size_t off = 0; off < data.size(); off += piece)
        iot_sha1_update(&ctx, data.data() + off, std::min(piece, data.size() - off));
    unsigned char digest[20];
    iot_sha1_finish(&ctx, digest);
    return ToHex(digest, 20);
}

std::string Sha1First(const Bytes& data, size_t piece) {
    SHA1_CTX ctx;
    SHA1Init(&ctx);
    for (size_t off = 0; off < data.size(); off += piece)
        SHA1Update(&ctx, data.data() + off,
                   static_cast<unsigned>(std::min(piece, data.size() - off)));
    unsigned char digest[20];
    SHA1Final(digest, &ctx);
    // SHA1Final is expected to wipe the context, so its full size is compared with a zeroed one.
    const SHA1_CTX zero{};
    EXPECT_EQ(std::memcmp(&ctx, &zero, sizeof(ctx)), 0);
    return ToHex(digest, 20);
}

}  // namespace

TEST(Md5, Rfc1321SuiteOnEveryInterface) {
    for (const auto& v : kRfc1321) {
        const unsigned len = static_cast<unsigned>(std::strlen(v.text));
        unsigned char a[16], b[16];
        md5_hashbuffer(a, v.text, len);
        kivo::Md5HashBuffer(b, v.text, len);
        EXPECT_EQ(ToHex(a, 16), v.md5) << v.text;
        EXPECT_EQ(ToHex(b, 16), v.md5) << v.text;

        kivo::MD5state_st ctx;
        kivo::MD5_Init(&ctx);
        kivo::MD5_Update(&ctx, U(v.text), len);
        kivo::MD5_Final(b, &ctx);
        EXPECT_EQ(ToHex(b, 16), v.md5) << v.text;
        // No pieces are listed, so the text goes in as one update.
        EXPECT_EQ(Md5Global(Bytes(v.text, v.text + len), {}), v.md5);
    }
}

TEST(Md5, AnySplitOfUpdatesMatchesOneCall) {
    const Bytes data = Pattern(1000, 3);
    const std::string whole = ToHex(EvpDigest("MD5", data));
    EXPECT_EQ(Md5Global(data, {}), whole);
    // A block has room for 55 bytes of data, the 0x80 mark and the 8-byte length; 56 bytes push
    // the length into another block. The other sizes sit around one and two whole blocks.
    for (size_t first : {0, 1, 55, 56, 63, 64, 65, 127, 128, 999}) {
        for (size_t second : {0, 1, 7, 64}) {
            // 999 + 1 just fits and leaves an empty last update, while 999 + 7 would run past the
            // 1000 bytes.
            if (first + second <= data.size()) {
                // The third piece of 0 puts an empty update in the middle, which must leave the
                // running state alone.
                EXPECT_EQ(Md5Global(data, {first, second, 0}), whole) << first << "/" << second;
            }
        }
    }
}

TEST(Sha1, Fips180ExamplesOnBothInterfaces) {
    const struct {
        std::string text;
        const char* digest;
    } examples[] = {
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    };
    for (const auto& e : examples) {
        const Bytes data(e.text.begin(), e.text.end());
        char out[22];
        // The filler is neither a digest byte pattern nor zero, so a zero at out[20] shows that
        // SHA1 wrote a terminator after the 20 digest bytes.
        std::memset(out, 0x7f, sizeof(out));
        SHA1(out, e.text.data(), static_cast<int>(e.text.size()));
        EXPECT_EQ(ToHex(reinterpret_cast<unsigned char*>(out), 20), e.digest);
        EXPECT_EQ(out[20], 0);
        // Size plus one sends the text in a single update and keeps the piece above zero when the
        // text is empty.
        EXPECT_EQ(Sha1First(data, data.size() + 1), e.digest);
        EXPECT_EQ(Sha1Iot(data, data.size() + 1), e.digest);
        // Feeding the million-byte text byte by byte would take a million updates per interface,
        // so it is checked in one piece only.
        if (data.size() > 10000)
            continue;
        for (size_t piece : {1, 3, 63, 64, 65}) {
            EXPECT_EQ(Sha1First(data, piece), e.digest) << piece;
            EXPECT_EQ(Sha1Iot(data, piece), e.digest) << piece;
        }
    }
}

// Every length up to three blocks and beyond, through both interfaces,
// against OpenSSL.
TEST(Sha1, MatchesOpenSslOverLengths) {
    const Bytes data = Pattern(1100, 3);
    // Steps by 1 up to 200, then by 100, so that 1100 is the last length tried.
    for (size_t len = 0; len <= 1100; len += len < 200 ? 1 : 100) {
        const Bytes part(data.begin(), data.begin() + len);
        unsigned char ref[EVP_MAX_MD_SIZE];
        unsigned int ref_len = 0;
        EVP_Digest(part.data(), part.size(), ref, &ref_len, EVP_sha1(), nullptr);
        const std::string expected = ToHex(ref, 20);
        EXPECT_EQ(Sha1Iot(part, part.size() + 1), expected) << len;
        // 7 does not divide 64, so updates straddle block ends: after nine of them 63 bytes are
        // held and the tenth crosses over.
        EXPECT_EQ(Sha1First(part, 7), expected) << len;
    }
}

// The portable rounds, which machines without the SHA instructions run,
// give what compress() gives here.
TEST(Sha1, PortableRoundsMatchTheDispatchedOnes) {
    const Bytes data = Pattern(64 * 5, 11);
    uint32_t portable[5], dispatched[5];
    std::memcpy(portable, kivo_sha1_internal::kInitialHash, sizeof(portable));
    std::memcpy(dispatched, kivo_sha1_internal::kInitialHash, sizeof(dispatched));
    // Each state carries over into the next block, so a difference in one block also spoils those
    // after it; the first number reported is the one to look at.
    for (size_t block = 0; block < 5; ++block) {
        kivo_sha1_internal::compressPortable(portable, data.data() + 64 * block);
        kivo_sha1_internal::compress(dispatched, data.data() + 64 * block);
        EXPECT_EQ(std::memcmp(portable, dispatched, sizeof(portable)), 0) << block;
    }
}

TEST(Sha1, TransformStepsMatchTheDigestOfAPaddedBlock) {
    // "abc" padded by hand into one block.
    unsigned char block[64] = {'a', 'b', 'c', 0x80};
    // SHA-1 ends its padding with the message length in bits as a big-endian 64-bit number: 3
    // bytes are 24 bits, which fit in the last byte.
    block[63] = 24;
    unsigned int state[5] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
    SHA1Transform(state, block);
    // Only one word is checked per interface: here the first of the "abc" digest, a9993e36, and
    // below the last, 9cd0d89d.
    EXPECT_EQ(state[0], 0xa9993e36u);
    iot_sha1_context ctx;
    iot_sha1_init(&ctx);
    iot_sha1_starts(&ctx);
    iot_sha1_process(&ctx, block);
    EXPECT_EQ(ctx.state[4], 0x9cd0d89du);
}

// The keys cover both ways HMAC prepares one: up to 64 bytes it is filled up with zeros, while the
// 80-byte keys are hashed first. The messages run from 8 bytes to more than one block.
TEST(HmacSha1, Rfc2202CasesIncludingLongKeys) {
    const struct {
        Bytes key;
        Bytes data;
        const char* mac;
    } cases[] = {
        {Bytes(20, 0x0b), Bytes{'H', 'i', ' ', 'T', 'h', 'e', 'r', 'e'},
         "b617318655057264e28bc0b6fb378c8ef146be00"},
        {Bytes{'J', 'e', 'f', 'e'},
         [] {
             // strlen leaves out the closing NUL, which is not part of the message.
             const char* s = "what do ya want for nothing?";
             return Bytes(s, s + std::strlen(s));
         }(),
         "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {Bytes(20, 0xaa), Bytes(50, 0xdd), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {FromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"), Bytes(50, 0xcd),
         "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {Bytes(20, 0x0c),
         [] {
             const char* s = "Test With Truncation";
             return Bytes(s, s + std::strlen(s));
         }(),
         "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {Bytes(80, 0xaa),
         [] {
             const char* s = "Test Using Larger Than Block-Size Key - Hash Key First";
             return Bytes(s, s + std::strlen(s));
         }(),
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {Bytes(80, 0xaa),
         [] {
             const char* s =
                 "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data";
             return Bytes(s, s + std::strlen(s));
         }(),
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    for (const auto& c : cases) {
        char out[20];
        // The message comes first and the key last, with the output between them. The MAC is 20
        // raw bytes without a terminator.
        iot_common_hmac_sha1(
            reinterpret_cast<const char*>(c.data.data()), static_cast<int>(c.data.size()), out,
            reinterpret_cast<const char*>(c.key.data()), static_cast<int>(c.key.size()));
        EXPECT_EQ(ToHex(reinterpret_cast<unsigned char*>(out), 20), c.mac);
    }
    // A 64-byte key is used as it is.
    const Bytes key = Pattern(64, 1), data = Pattern(100, 2);
    char out[20];
    iot_common_hmac_sha1(reinterpret_cast<const char*>(data.data()), 100, out,
                         reinterpret_cast<const char*>(key.data()), 64);
    unsigned char ref[20];
    unsigned int ref_len = 0;
    // OpenSSL gives the reference, since the vectors above have no key of exactly one block, the
    // longest that is not hashed.
    HMAC(EVP_sha1(), key.data(), 64, data.data(), data.size(), ref, &ref_len);
    EXPECT_EQ(ToHex(reinterpret_cast<unsigned char*>(out), 20), ToHex(ref, 20));
}

TEST(HexDigit, UpperCaseOfLowNibble) {
    EXPECT_EQ(iot_common_hb2hex(0x00), '0');
    EXPECT_EQ(iot_common_hb2hex(0x09), '9');
    EXPECT_EQ(iot_common_hb2hex(0x0a), 'A');
    EXPECT_EQ(iot_common_hb2hex(0xff), 'F');
    // The high nibble is ignored: 0x3c gives the digit of 0xc.
    EXPECT_EQ(iot_common_hb2hex(0x3c), 'C');
}

// Gives each test its own folder. Files made through Write are remembered so that TearDown can
// delete them.
class FileMd5 : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kivo_md5_XXXXXX";
        // mkdtemp replaces the X characters in place, so the template has to be a writable array.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        for (const auto& f : files_)
            std::remove(f.c_str());
        // rmdir removes only empty folders, hence files first, then sub, then the folder itself.
        // Where a test made no sub, this call just fails.
        rmdir((dir_ + "/sub").c_str());
        rmdir(dir_.c_str());
    }
    // Creates the file even for empty data; only the write is skipped then, as an empty vector may
    // have a null data pointer. Closing flushes the bytes before the path is used.
    std::string Write(const std::string& name, const Bytes& data) {
        const std::string path = dir_ + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!data.empty())
            std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
        files_.push_back(path);
        return path;
    }
    std::string dir_;
    std::vector<std::string> files_;
};

TEST_F(FileMd5, SizedFileEmptyFileAndUnreadablePaths) {
    const Bytes data = Pattern(5000, 8);
    unsigned char digest[16];
    EXPECT_EQ(KIVO::UTILS::GetFileMD5(Write("five_k", data).c_str(), digest), 5000u);
    EXPECT_EQ(ToHex(digest, 16), ToHex(EvpDigest("MD5", data)));

    // An empty file and a failure both return 0. The filler tells them apart: an untouched digest
    // prints as 32 times the character 1, while an empty file gets a real digest.
    std::memset(digest, 0x11, 16);
    EXPECT_EQ(KIVO::UTILS::GetFileMD5(Write("empty", Bytes()).c_str(), digest), 0u);
    EXPECT_EQ(ToHex(digest, 16), "d41d8cd98f00b204e9800998ecf8427e");

    std::memset(digest, 0x11, 16);
    EXPECT_EQ(KIVO::UTILS::GetFileMD5((dir_ + "/missing").c_str(), digest), 0u);
    EXPECT_EQ(ToHex(digest, 16), std::string(32, '1'));

    // A directory stats but cannot be read as a file.
    ASSERT_EQ(mkdir((dir_ + "/sub").c_str(), 0700), 0);
    EXPECT_EQ(KIVO::UTILS::GetFileMD5((dir_ + "/sub").c_str(), digest), 0u);
    EXPECT_EQ(ToHex(digest, 16), std::string(32, '1'));

    // Without read permission (meaningless for root, who reads anyway).
    const std::string locked = Write("locked", data);
    // Deleting needs rights on the folder, not the file, so TearDown can still remove it.
    chmod(locked.c_str(), 0);
    if (geteuid() != 0) {
        EXPECT_EQ(KIVO::UTILS::GetFileMD5(locked.c_str(), digest), 0u);
        EXPECT_EQ(ToHex(digest, 16), std::string(32, '1'));
    }
    EXPECT_EQ(KIVO::UTILS::GetFileMD5(nullptr, digest), 0u);
}
