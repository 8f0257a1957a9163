// OpenSSL EVP and hex helpers shared by the data-centre reference benchmarks.
#pragma once

#include <openssl/evp.h>

#include <string>

namespace dc_bench {

// A 32-byte key selects AES-256 and any other length AES-128, so pass 16 or 32 bytes, and an iv of
// at least 16, as EVP reads fixed lengths from the pointers. Padding stays on, the EVP default:
// encrypting 20 bytes gives 32, and encrypting 32 gives 48.
inline std::string EvpCbc(bool encrypt,
                          const std::string& in,
                          const std::string& key,
                          const std::string& iv) {
    const EVP_CIPHER* cipher = key.size() == 32 ? EVP_aes_256_cbc() : EVP_aes_128_cbc();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::string out(in.size() + 32, '\0');
    int len = 0, tail = 0;
    EVP_CipherInit_ex(ctx, cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                      reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0);
    EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(&out[0]), &len,
                     reinterpret_cast<const unsigned char*>(in.data()),
                     static_cast<int>(in.size()));
    // Writes behind the len bytes already produced. The last block may only come out here, so the
    // final size is len + tail.
    EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(&out[0]) + len, &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<size_t>(len + tail));
    return out;
}

inline std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out(bytes.size() * 2, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Without the cast a signed char of 0x80 or more would shift to a negative index.
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        out[2 * i] = kDigits[b >> 4];
        out[2 * i + 1] = kDigits[b & 15];
    }
    return out;
}

// Takes digits and lowercase letters only, as Hex produces them; len counts hex characters, and an
// odd last one is ignored. For "7c" the digits are 7 and 12, giving 7 << 4 | 12 = 124.
inline std::string Unhex(const char* hex, size_t len) {
    auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    std::string out(len / 2, '\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(digit(hex[2 * i]) << 4 | digit(hex[2 * i + 1]));
    return out;
}

inline std::string Md5Hex(const std::string& text) {
    unsigned char digest[16];
    unsigned int n = 0;
    EVP_Digest(text.data(), text.size(), digest, &n, EVP_md5(), nullptr);
    return Hex(std::string(reinterpret_cast<const char*>(digest), n));
}

}  // namespace dc_bench
