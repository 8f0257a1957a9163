/*
 * Turns bytes into Base64 text and back in two layers that share one alphabet. The lower layer
 * writes into a buffer of the caller, sized beforehand by the matching length function plus one
 * byte for the terminating zero. The std::string layer checks its input, sizes a string in the
 * same way, lets the lower layer fill it and trims it to the returned count. Decoding looks
 * characters up in a table derived from the encoding alphabet at compile time, so the two
 * directions cannot drift apart.
 */
#include "base/crypto/kivo_base64.h"

#include <array>
#include <climits>
#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kInvalid = 255;

// Entries start at 255, which no 6-bit value can reach, so is_base64_text can tell a foreign
// character from a digit.
constexpr std::array<uint8_t, 256> make_values() {
    std::array<uint8_t, 256> v{};
    for (auto& x : v)
        x = kInvalid;
    for (int i = 0; i < 64; ++i)
        v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<uint8_t>(i);
    return v;
}

constexpr std::array<uint8_t, 256> kValues = make_values();

inline uint8_t value_of(char c) {
    return kValues[static_cast<unsigned char>(c)];
}

// Joins four 6-bit values into three bytes; the casts to uint8_t drop the bits shifted past the
// byte. "TWFu" has the values 19, 22, 5 and 46, which give 77, 97 and 110, the text "Man".
void decode_group(const uint8_t c[4], char* out) {
    out[0] = static_cast<char>(static_cast<uint8_t>((c[0] << 2) | ((c[1] >> 4) & 3)));
    out[1] = static_cast<char>(static_cast<uint8_t>((c[1] << 4) | ((c[2] >> 2) & 15)));
    out[2] = static_cast<char>(static_cast<uint8_t>((c[2] << 6) + c[3]));
}

}  // namespace

int base64_enc_len(int n) {
    return (n + 2) / 3 * 4;
}

int base64_encode(char* out, const char* in, int len) {
    if (!out)
        return 0;
    // A null input counts as empty whatever its length, so only the terminating zero is written.
    if (!in || len < 0)
        len = 0;
    const unsigned char* src = reinterpret_cast<const unsigned char*>(in);
    char* dst = out;
    int i = 0;
    for (; i + 3 <= len; i += 3) {
        const unsigned x = src[i], y = src[i + 1], z = src[i + 2];
        *dst++ = kAlphabet[x >> 2];
        *dst++ = kAlphabet[((x & 3) << 4) | (y >> 4)];
        *dst++ = kAlphabet[((y & 15) << 2) | (z >> 6)];
        *dst++ = kAlphabet[z & 63];
    }
    // One or two bytes can be left. A single 'M' (77) gives the digits 19 and 16, hence "TQ==";
    // two bytes give three digits and one '='.
    const int rest = len - i;
    if (rest > 0) {
        const unsigned x = src[i], y = rest > 1 ? src[i + 1] : 0;
        *dst++ = kAlphabet[x >> 2];
        *dst++ = kAlphabet[((x & 3) << 4) | (y >> 4)];
        *dst++ = rest > 1 ? kAlphabet[(y & 15) << 2] : '=';
        *dst++ = '=';
    }
    *dst = 0;
    return static_cast<int>(dst - out);
}

int base64_dec_len(const char* in, int len) {
    if (!in || len <= 0)
        return 0;
    int pads = 0;
    while (pads < len && in[len - 1 - pads] == '=')
        ++pads;
    // The product is taken in 64 bits because 6 * len can exceed an int.
    const int n = static_cast<int>(6LL * len / 8) - pads;
    // Never below what base64_decode writes (it stops at the first '='), so a
    // buffer sized by this length holds the output of malformed text too.
    int data_len = 0;
    while (data_len < len && in[data_len] != '=')
        ++data_len;
    // For "QUJD====" the first figure is 6 - 4 = 2, but the four digits before the '=' decode to 3
    // bytes, so 3 is returned.
    const int written = static_cast<int>(6LL * data_len / 8);
    return n > written ? n : written;
}

int base64_decode(char* out, const char* in, int len) {
    if (!out)
        return 0;
    if (!in)
        len = 0;
    int written = 0;
    uint8_t group[4];
    int filled = 0;
    for (int i = 0; i < len && in[i] != '='; ++i) {
        group[filled++] = value_of(in[i]);
        if (filled == 4) {
            decode_group(group, out + written);
            written += 3;
            filled = 0;
        }
    }
    // An incomplete group of 2 or 3 characters gives 1 or 2 bytes, and a single character gives
    // none. It is decoded into a local array because decode_group stores three bytes, which could
    // run past the end of out.
    if (filled > 0) {
        for (int k = filled; k < 4; ++k)
            group[k] = 0;
        char bytes[3];
        decode_group(group, bytes);
        for (int k = 0; k < filled - 1; ++k)
            out[written++] = bytes[k];
    }
    out[written] = 0;
    return written;
}

namespace KIVO {
namespace UTILS {

namespace {

// Largest input whose encoding length still fits an int.
constexpr unsigned kMaxEncodeInput = (INT_MAX / 4 - 1) * 3;

bool is_base64_text(const char* text, unsigned length) {
    unsigned data_len = length;
    while (data_len > 0 && text[data_len - 1] == '=')
        --data_len;
    const unsigned pads = length - data_len;
    // Padding may be left out, so "TQ" passes, but once it is present the whole length must be a
    // multiple of 4. A remainder of 1 carries only six bits, too few for a byte.
    if (pads > 2 || (pads > 0 && length % 4 != 0) || data_len % 4 == 1)
        return false;
    for (unsigned i = 0; i < data_len; ++i) {
        if (value_of(text[i]) == kInvalid)
            return false;
    }
    return true;
}

}  // namespace

std::string KivoBase64Encode(const void* data, unsigned length) {
    // At the limit of 1610612730 bytes the encoding has 2147483640 characters, still within an
    // int.
    if (!data || length == 0 || length > kMaxEncodeInput)
        return std::string();
    std::string out(static_cast<size_t>(base64_enc_len(static_cast<int>(length))) + 1, '\0');
    const int n = base64_encode(&out[0], static_cast<const char*>(data), static_cast<int>(length));
    out.resize(n);
    return out;
}

std::string KivoBase64Decode(const char* text, unsigned length) {
    if (!text || length == 0 || length > INT_MAX || !is_base64_text(text, length))
        return std::string();
    const int len = static_cast<int>(length);
    std::string out(static_cast<size_t>(base64_dec_len(text, len)) + 1, '\0');
    const int n = base64_decode(&out[0], text, len);
    out.resize(n);
    return out;
}

std::string KivoBase64Decode(const std::string& text) {
    return KivoBase64Decode(text.data(), static_cast<unsigned>(text.size()));
}

}  // namespace UTILS
}  // namespace KIVO
