#include "connection/crypto/kivo_conn_crypto.h"

#include <cstring>

#include "base/crypto/kivo_crypto.h"

namespace KIVO {
namespace CONNECTION {

namespace {

constexpr unsigned kBlock = 16;

bool valid_key(const unsigned char* key, int key_len) {
    return key && (key_len == 16 || key_len == 24 || key_len == 32);
}

void wipe(void* data, size_t length) {
    volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
    while (length--)
        *p++ = 0;
}

}  // namespace

std::string AESEncryptCBC(const std::string& data,
                          const unsigned char* key,
                          int key_len,
                          const unsigned char* iv,
                          int& pad_len) {
    pad_len = 0;
    if (!valid_key(key, key_len) || !iv || data.size() > 0xFFFFFFF0u)
        return std::string();
    const size_t pad = (kBlock - data.size() % kBlock) % kBlock;
    std::string padded(data);
    padded.append(pad, '\0');
    std::string cipher(padded.size(), '\0');
    if (!padded.empty())
        UTILS::kivo_aes_encrypt_cbc(padded.data(), static_cast<unsigned>(padded.size()), &cipher[0],
                                    key, static_cast<unsigned>(key_len), iv);
    pad_len = static_cast<int>(pad);
    return cipher;
}

std::string AESDecryptCBC(const std::string& data,
                          const unsigned char* key,
                          int key_len,
                          const unsigned char* iv,
                          unsigned pad_len) {
    if (!valid_key(key, key_len) || !iv || data.empty() || data.size() % kBlock != 0 ||
        data.size() > 0xFFFFFFF0u)
        return std::string();
    std::string plain(data.size(), '\0');
    UTILS::kivo_aes_decrypt_cbc(data.data(), static_cast<unsigned>(data.size()), &plain[0], key,
                                static_cast<unsigned>(key_len), iv);
    plain.resize(pad_len >= plain.size() ? 0 : plain.size() - pad_len);
    return plain;
}

CKivoConnCrypto::CKivoConnCrypto() : m_key{}, m_iv{} {}

CKivoConnCrypto::~CKivoConnCrypto() {
    wipe(m_key, sizeof(m_key));
    wipe(m_iv, sizeof(m_iv));
}

kivo::strutf8 CKivoConnCrypto::AESEnc(const kivo::strutf8& data,
                                      const kivo::strutf8& key,
                                      const kivo::strutf8& iv) {
    std::memset(m_iv, 0, sizeof(m_iv));
    if (iv.size() == sizeof(m_iv))
        std::memcpy(m_iv, iv.data(), sizeof(m_iv));
    const unsigned key_len = key.size();
    if (key_len != 16 && key_len != 24 && key_len != 32)
        return kivo::strutf8();
    std::memcpy(m_key, key.data(), key_len);

    const unsigned n = data.size();
    if (n == 0)
        return kivo::strutf8();
    const unsigned padded_len = (n + kBlock - 1) / kBlock * kBlock;
    kivo::strutf8 padded;
    padded.resize(padded_len);
    std::memcpy(padded.data(), data.data(), n);
    std::memset(padded.data() + n, 0x20, padded_len - n);

    kivo::strutf8 cipher;
    cipher.resize(padded_len);
    UTILS::kivo_aes_encrypt_cbc(padded.data(), padded_len, cipher.data(), m_key, key_len, m_iv);
    return cipher;
}

}  // namespace CONNECTION
}  // namespace KIVO
