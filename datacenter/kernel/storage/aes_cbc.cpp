#include "datacenter/kernel/storage/aes_cbc.h"

#include "base/crypto/kivo_crypto.h"

namespace KIVO {

std::string AesCbcEncrypt(const std::string& plain,
                          const std::string& key,
                          const std::string& iv,
                          bool pkcs7) {
    if (iv.size() != 16)
        return std::string();
    const size_t pad = 16 - plain.size() % 16;
    std::string padded;
    padded.reserve(plain.size() + pad);
    padded = plain;
    padded.append(pad, pkcs7 ? static_cast<char>(pad) : ' ');
    std::string cipher(padded.size(), '\0');
    if (!UTILS::kivo_aes_encrypt_cbc(padded.data(), static_cast<unsigned>(padded.size()),
                                     &cipher[0], reinterpret_cast<const unsigned char*>(key.data()),
                                     static_cast<unsigned>(key.size()),
                                     reinterpret_cast<const unsigned char*>(iv.data())))
        return std::string();
    return cipher;
}

bool AesCbcDecrypt(const std::string& cipher,
                   const std::string& key,
                   const std::string& iv,
                   std::string& plain) {
    if (cipher.empty() || cipher.size() % 16 != 0 || iv.size() != 16)
        return false;
    std::string out(cipher.size(), '\0');
    if (!UTILS::kivo_aes_decrypt_cbc(cipher.data(), static_cast<unsigned>(cipher.size()), &out[0],
                                     reinterpret_cast<const unsigned char*>(key.data()),
                                     static_cast<unsigned>(key.size()),
                                     reinterpret_cast<const unsigned char*>(iv.data())))
        return false;
    plain.swap(out);
    return true;
}

}  // namespace KIVO
