/*
 * Converts bytes to lower-case hexadecimal text and such text back to bytes, two digits for each
 * byte.
 */
#include "base/crypto/kivo_hex.h"

namespace KIVO {
namespace UTILS {

namespace {

// Upper-case letters would give 0 here, which is why KivoHexStringToBin lower-cases its text
// first.
unsigned char nibble_of(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<unsigned char>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned char>(c - 'a' + 10);
    return 0;
}

}  // namespace

void KivoBinToHexString(const char* data, unsigned len, kivo::strutf8& out) {
    static const char kDigits[] = "0123456789abcdef";
    if (!data)
        return;
    if (len == 0) {
        out = "";
        return;
    }
    // The digits go into a separate text that replaces out at the end, so data may point into
    // out's own characters.
    kivo::strutf8 text;
    text.resize(2 * len);
    char* dst = text.data();
    for (unsigned i = 0; i < len; ++i) {
        const unsigned char b = static_cast<unsigned char>(data[i]);
        // The byte 0xA7 becomes 'a' and then '7'.
        dst[2 * i] = kDigits[b >> 4];
        dst[2 * i + 1] = kDigits[b & 15];
    }
    out = static_cast<kivo::strutf8&&>(text);
}

kivo::strutf8 KivoBinToHexString(const char* data, unsigned len) {
    kivo::strutf8 out;
    KivoBinToHexString(data, len, out);
    return out;
}

kivo::stream KivoHexStringToBin(kivo::strutf8& hex) {
    kivo::stream bytes;
    if (hex.empty())
        return bytes;
    hex.tolower();
    // The division drops an odd last character: "abc" gives the single byte 0xab.
    const unsigned count = hex.size() / 2;
    if (count == 0)
        return bytes;
    bytes.resize(count);
    const char* src = hex.c_str();
    unsigned char* dst = bytes.data();
    for (unsigned i = 0; i < count; ++i)
        dst[i] =
            static_cast<unsigned char>((nibble_of(src[2 * i]) << 4) | nibble_of(src[2 * i + 1]));
    return bytes;
}

}  // namespace UTILS
}  // namespace KIVO
