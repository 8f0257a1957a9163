/*
 * Checks the hex and Base64 conversions against fixed vectors, OpenSSL output and generated bytes.
 * The local Encode and Decode helpers call the raw codec, which writes into a caller's buffer and
 * returns a count; the KIVO::UTILS wrappers return strings and are compared with the same
 * expectations. The raw decoder tolerates malformed text, while the Base64 wrapper answers it with
 * an empty string, so the two are tested separately. The last test ties them together: length
 * estimate, bytes written and wrapper result must agree.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <string>

#include "base/crypto/kivo_base64.h"
#include "base/crypto/kivo_hex.h"
#include "base/tests/crypto_oracle.h"

using kivo_test::Bytes;
using kivo_test::Pattern;

namespace {

// Passes the size explicitly, so zero bytes inside decoded data survive into the comparison.
std::string Str(const kivo::strutf8& t) {
    return std::string(t.c_str(), t.size());
}

// An empty stream returns early, so its data pointer is not used at all.
std::string Str(const kivo::stream& s) {
    return s.empty() ? std::string()
                     : std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

// The '#' filler makes the terminator check meaningful: a zero at out[n] can only come from the
// encoder. The extra byte is its room, since base64_enc_len counts text only.
std::string Encode(const std::string& in, int* result = nullptr) {
    std::string out(base64_enc_len(static_cast<int>(in.size())) + 1, '#');
    const int n = base64_encode(&out[0], in.data(), static_cast<int>(in.size()));
    if (result)
        *result = n;
    EXPECT_EQ(out[n], '\0');
    return out.substr(0, n);
}

// Eight spare bytes leave room for the terminator that the length helper does not count.
std::string Decode(const std::string& in) {
    std::string out(base64_dec_len(in.data(), static_cast<int>(in.size())) + 8, '#');
    const int n = base64_decode(&out[0], in.data(), static_cast<int>(in.size()));
    EXPECT_EQ(out[n], '\0');
    return out.substr(0, n);
}

// Plain lengths 0 to 6 meet each remainder modulo 3 at least twice, giving no pad, two pads and
// one pad in turn.
const struct {
    const char* plain;
    const char* encoded;
} kRfc4648[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

}  // namespace

TEST(Hex, BinaryToLowerCaseText) {
    EXPECT_EQ(Str(KIVO::UTILS::KivoBinToHexString("\x00\xff", 2)), "00ff");
    EXPECT_EQ(Str(KIVO::UTILS::KivoBinToHexString("\x12\xab\x9c", 3)), "12ab9c");
    EXPECT_TRUE(KIVO::UTILS::KivoBinToHexString(nullptr, 4).empty());

    // A null source leaves the target as it was, but a zero length clears it, so callers must not
    // treat the two as the same.
    kivo::strutf8 out("keep");
    KIVO::UTILS::KivoBinToHexString(nullptr, 4, out);
    EXPECT_EQ(Str(out), "keep");
    KIVO::UTILS::KivoBinToHexString("x", 0, out);
    EXPECT_TRUE(out.empty());
    KIVO::UTILS::KivoBinToHexString("\x01", 1, out);
    EXPECT_EQ(Str(out), "01");
}

TEST(Hex, TextToBinaryLowerCasesItsArgument) {
    // The argument is changed in place, which is why it has to be a named, writable string.
    kivo::strutf8 mixed("0A1b");
    EXPECT_EQ(Str(KIVO::UTILS::KivoHexStringToBin(mixed)), "\x0a\x1b");
    EXPECT_EQ(Str(mixed), "0a1b");

    // A digit without a partner is dropped: "abc" gives the single byte 0xab and "f" gives
    // nothing. Non-hex characters count as zero digits, so "zz" becomes one zero byte, not an
    // error.
    kivo::strutf8 odd("abc");
    EXPECT_EQ(Str(KIVO::UTILS::KivoHexStringToBin(odd)), "\xab");
    kivo::strutf8 junk("zz");
    EXPECT_EQ(Str(KIVO::UTILS::KivoHexStringToBin(junk)), std::string(1, '\0'));
    kivo::strutf8 empty;
    EXPECT_TRUE(KIVO::UTILS::KivoHexStringToBin(empty).empty());
    kivo::strutf8 one("f");
    EXPECT_TRUE(KIVO::UTILS::KivoHexStringToBin(one).empty());

    const Bytes data = Pattern(300, 4);
    kivo::strutf8 hex =
        KIVO::UTILS::KivoBinToHexString(reinterpret_cast<const char*>(data.data()), 300);
    hex.toupper();
    EXPECT_EQ(Str(KIVO::UTILS::KivoHexStringToBin(hex)), std::string(data.begin(), data.end()));
}

TEST(Base64, Rfc4648VectorsAndReturnValues) {
    for (const auto& v : kRfc4648) {
        int written = -1;
        EXPECT_EQ(Encode(v.plain, &written), v.encoded);
        EXPECT_EQ(written, static_cast<int>(std::strlen(v.encoded)));
        EXPECT_EQ(Decode(v.encoded), v.plain);
        EXPECT_EQ(
            KIVO::UTILS::KivoBase64Encode(v.plain, static_cast<unsigned>(std::strlen(v.plain))),
            v.encoded);
        EXPECT_EQ(KIVO::UTILS::KivoBase64Decode(std::string(v.encoded)), v.plain);
    }
}

TEST(Base64, MatchesEvpEncodeBlock) {
    for (size_t n : {1, 2, 3, 4, 57, 100, 1000}) {
        const Bytes data = Pattern(n, static_cast<unsigned>(n));
        std::string ref(base64_enc_len(static_cast<int>(n)) + 1, '\0');
        // EVP_EncodeBlock adds no line breaks and returns the length without its terminating zero,
        // so the buffer needs one more byte and is cut back afterwards.
        const int ref_len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&ref[0]), data.data(),
                                            static_cast<int>(n));
        ref.resize(ref_len);
        EXPECT_EQ(Encode(std::string(data.begin(), data.end())), ref) << n;
        EXPECT_EQ(Decode(ref), std::string(data.begin(), data.end())) << n;
    }
}

TEST(Base64, DecodingStopsAtTheFirstPadAndCountsIncompleteGroups) {
    EXPECT_EQ(Decode("TWFu"), "Man");
    EXPECT_EQ(Decode("TQ=="), "M");
    // Two characters carry 12 bits, enough for one byte; a single one carries 6 and yields none.
    EXPECT_EQ(Decode("TQ"), "M");
    EXPECT_EQ(Decode("T"), "");
    EXPECT_EQ(Decode("TQ==TWFu"), "M");
    EXPECT_EQ(Decode("TWFu=TWFu"), "Man");
    EXPECT_EQ(Decode(""), "");
    // Characters outside the alphabet still take a position.
    EXPECT_EQ(Decode("TW\nFu").size(), 3u);
}

TEST(Base64, LengthHelpers) {
    EXPECT_EQ(base64_enc_len(0), 0);
    EXPECT_EQ(base64_enc_len(1), 4);
    EXPECT_EQ(base64_enc_len(3), 4);
    EXPECT_EQ(base64_enc_len(4), 8);
    EXPECT_EQ(base64_dec_len("TQ==", 4), 1);
    EXPECT_EQ(base64_dec_len("TWE=", 4), 2);
    EXPECT_EQ(base64_dec_len("TWFu", 4), 3);
    EXPECT_EQ(base64_dec_len("", 0), 0);
    EXPECT_EQ(base64_dec_len("====", 4), 0);
    EXPECT_EQ(base64_dec_len("TQ", 2), 1);
    // The helper looks at trailing pads only, so this is an upper bound: 8 characters give 6,
    // although decoding stops after one byte.
    EXPECT_EQ(base64_dec_len("TQ==TWFu", 8), 6);
    // Malformed padding: room for what decoding writes.
    EXPECT_EQ(base64_dec_len("TWFu==", 6), 3);
    EXPECT_EQ(base64_dec_len("TWFu=", 5), 3);
    EXPECT_EQ(Decode("TWFu=="), "Man");
}

TEST(Base64, WrappersRefuseTextThatIsNotBase64) {
    EXPECT_EQ(KIVO::UTILS::KivoBase64Decode(std::string("TQ")), "M");
    // Unpadded "TQ" passes, but partial or surplus padding, whitespace and text after a pad do
    // not. Empty input gives the same empty result as a refusal.
    for (const char* bad : {"", "T", "TWFuT", "TQ=", "TQ===", "T===", "TW Fu", "TW\nFu", "TQ==TWFu",
                            "TW=u", "TWF*", "=TWF"}) {
        EXPECT_TRUE(KIVO::UTILS::KivoBase64Decode(std::string(bad)).empty()) << bad;
    }
    const Bytes data = Pattern(256, 3);
    const std::string text = KIVO::UTILS::KivoBase64Encode(data.data(), 256);
    EXPECT_EQ(KIVO::UTILS::KivoBase64Decode(text), std::string(data.begin(), data.end()));
    EXPECT_TRUE(KIVO::UTILS::KivoBase64Encode(nullptr, 3).empty());
}

TEST(Base64, ArbitraryBytesDecodeWithinTheAnnouncedLength) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        const Bytes raw = Pattern(seed % 40, seed);
        std::string text(raw.begin(), raw.end());
        // Pads in odd places, from a few characters of padding upwards.
        text.append(seed % 4, '=');
        if (seed % 7 == 0 && !text.empty())
            text[text.size() / 2] = '=';
        const int len = static_cast<int>(text.size());
        const int room = base64_dec_len(text.data(), len);
        // Index room is for the terminator when the output is full; index room + 1 is a guard that
        // must keep its '#'.
        std::string out(room + 2, '#');
        const int n = base64_decode(&out[0], text.data(), len);
        EXPECT_LE(n, room) << seed;
        EXPECT_EQ(out[room + 1], '#') << seed;
        // The strict wrapper either refuses or agrees with the codec.
        const std::string strict = KIVO::UTILS::KivoBase64Decode(text);
        // An empty result may be a refusal, so only a non-empty one is compared.
        if (!strict.empty()) {
            EXPECT_EQ(strict, out.substr(0, n));
        }
    }
}
