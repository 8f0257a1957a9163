#include "datacenter/kernel/storage/hex_md5_text.h"

#include "base/crypto/kivo_md5.h"

namespace KIVO {

namespace {

// Digit values; anything that is not a hex digit counts as 0.
struct HexTable {
    unsigned char value[256] = {};
    HexTable() {
        for (int c = '0'; c <= '9'; ++c)
            value[c] = static_cast<unsigned char>(c - '0');
        for (int c = 'a'; c <= 'f'; ++c)
            value[c] = static_cast<unsigned char>(c - 'a' + 10);
        for (int c = 'A'; c <= 'F'; ++c)
            value[c] = static_cast<unsigned char>(c - 'A' + 10);
    }
};

const HexTable& Table() {
    static const HexTable table;
    return table;
}

}  // namespace

std::string Md5Bytes(const std::string& text) {
    unsigned char digest[16];
    kivo::Md5HashBuffer(digest, text.data(), static_cast<unsigned>(text.size()));
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

std::string Md5Hex(const std::string& text) {
    return ToLowerHex(Md5Bytes(text));
}

std::string ToLowerHex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex(bytes.size() * 2, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        hex[2 * i] = kDigits[b >> 4];
        hex[2 * i + 1] = kDigits[b & 15];
    }
    return hex;
}

std::string FromHexLenient(const char* hex, size_t len) {
    const unsigned char* digit = Table().value;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(hex);
    std::string bytes(len / 2, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(digit[in[2 * i]] << 4 | digit[in[2 * i + 1]]);
    return bytes;
}

bool IsLowerHex(const std::string& text) {
    return text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace KIVO
