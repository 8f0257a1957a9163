// Test helpers: OpenSSL EVP as the reference for our ciphers and digests, and
// hexadecimal text of byte strings.
#pragma once

#include <openssl/evp.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace kivo_test {

using Bytes = std::vector<unsigned char>;

// Takes two digits per byte and drops an odd last one: "abc" gives the single byte 0xab. std::stoi
// throws on a pair it cannot convert at all.
inline Bytes FromHex(const std::string& hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

inline std::string ToHex(const unsigned char* data, size_t len) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < len; ++i) {
        out.push_back(kDigits[data[i] >> 4]);
        out.push_back(kDigits[data[i] & 15]);
    }
    return out;
}

inline std::string ToHex(const Bytes& data) {
    return ToHex(data.data(), data.size());
}

// A linear congruential generator: a given seed yields the same bytes each time, and a longer
// pattern begins with the shorter one. Bits 16 to 23 are used because the lowest bits of such a
// generator repeat quickly. With seed 1 the first x is 1103527590, giving the byte 198.
inline Bytes Pattern(size_t len, unsigned seed = 1) {
    Bytes out(len);
    unsigned x = seed;
    for (auto& b : out) {
        x = x * 1103515245u + 12345u;
        b = static_cast<unsigned char>(x >> 16);
    }
    return out;
}

// "aes-128-cbc" etc. by key length; padding off so the input must be whole
// blocks (or any length for CTR).
inline Bytes EvpCipher(const char* mode,
                       const Bytes& key,
                       const Bytes& iv,
                       const Bytes& in,
                       bool encrypt) {
    const std::string name = "aes-" + std::to_string(key.size() * 8) + "-" + mode;
    const EVP_CIPHER* cipher = EVP_get_cipherbyname(name.c_str());
    if (!cipher)
        throw std::runtime_error("no cipher " + name);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, cipher, nullptr, key.data(), iv.empty() ? nullptr : iv.data(),
                      encrypt ? 1 : 0);
    // Must come before any data goes in; with padding on, encrypting whole blocks would append one
    // block more.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    Bytes out(in.size() + 32);
    int len = 0, tail = 0;
    EVP_CipherUpdate(ctx, out.data(), &len, in.data(), static_cast<int>(in.size()));
    EVP_CipherFinal_ex(ctx, out.data() + len, &tail);
    EVP_CIPHER_CTX_free(ctx);
    // Cuts the spare 32 bytes down to what Update and Final really wrote.
    out.resize(len + tail);
    return out;
}

// EVP_Digest reports the digest length, so the result is 16 bytes for MD5 and 20 for SHA-1.
inline Bytes EvpDigest(const char* name, const Bytes& in) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(in.data(), in.size(), md, &len, EVP_get_digestbyname(name), nullptr);
    return Bytes(md, md + len);
}

}  // namespace kivo_test
