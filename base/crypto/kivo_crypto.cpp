/*
 * Encrypts and decrypts texts with AES in CBC or ECB mode by way of the kivo_aes_* functions. Each
 * operation first stores key and IV in the object through InitKV, then checks the length of the
 * key it was given, and only then runs the cipher over whole blocks. Encryption pads its input
 * beforehand, and CBC decryption cuts the pad if the standard kind is switched on. Key and IV stay
 * in the object until the next operation or its destruction, and the padding flag holds for all
 * later calls until it is changed.
 */
#include "base/crypto/kivo_crypto.h"

#include <cstring>

#include "base/crypto/secure_zero.h"

namespace KIVO {
namespace UTILS {

namespace {

constexpr unsigned kBlock = 16;
constexpr unsigned char kSpace = 0x20;

bool valid_key_length(unsigned len) {
    return len == 16 || len == 24 || len == 32;
}

kivo::strutf8 to_text(const kivo::stream& bytes) {
    kivo::strutf8 text;
    if (!bytes.empty())
        text.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return text;
}

// A text of n bytes whose contents the caller fills.
kivo::strutf8 sized_text(unsigned n) {
    kivo::strutf8 text;
    if (n > 0)
        text.resize(n);
    return text;
}

// Cuts v bytes when the last byte v is not larger than the length.
template <typename Text>
void cut_pad(Text& text, unsigned size, const unsigned char* data) {
    // An empty text has no last byte to read.
    if (size == 0)
        return;
    const unsigned v = data[size - 1];
    // A last byte of 5 in a 16-byte text leaves 11 bytes; 0 or a value above the length leaves the
    // text as it is.
    if (v > 0 && v <= size)
        text.resize(size - v);
}

}  // namespace

CKivoCrypto::CKivoCrypto() : m_key{}, m_iv{}, m_standard_padding(false) {}

CKivoCrypto::~CKivoCrypto() {
    // A plain memset on an object about to die may be dropped by the compiler as a store nobody
    // reads.
    kivo_crypto_internal::secure_zero(m_key, sizeof(m_key));
    kivo_crypto_internal::secure_zero(m_iv, sizeof(m_iv));
}

void CKivoCrypto::EnableStandardPadding(bool on) {
    m_standard_padding = on;
}

void CKivoCrypto::InitKV(const kivo::strutf8& key, const kivo::strutf8& iv) {
    std::memset(m_iv, 0, sizeof(m_iv));
    if (iv.size() == sizeof(m_iv))
        std::memcpy(m_iv, iv.data(), sizeof(m_iv));
    // Clearing first keeps the tail of an earlier, longer key from mixing with a shorter new one.
    // Key bytes past 32 are not copied, so m_key alone does not show that the key had a wrong
    // length.
    std::memset(m_key, 0, sizeof(m_key));
    const unsigned n = key.size() < sizeof(m_key) ? key.size() : sizeof(m_key);
    if (n > 0)
        std::memcpy(m_key, key.data(), n);
}

kivo::strutf8 CKivoCrypto::PKCS7Padding(const kivo::strutf8& data) {
    const unsigned n = data.size();
    // The result is 1 to 16: 5 bytes of data get 11 pad bytes, and 16 bytes get 16 more.
    const unsigned pad = kBlock - n % kBlock;
    kivo::strutf8 padded = sized_text(n + pad);
    char* dst = padded.data();
    if (n > 0)
        std::memcpy(dst, data.data(), n);
    std::memset(dst + n, m_standard_padding ? static_cast<int>(pad) : kSpace, pad);
    return padded;
}

void CKivoCrypto::PKCS7Unpadding(kivo::strutf8& data) {
    cut_pad(data, data.size(), reinterpret_cast<const unsigned char*>(data.c_str()));
}

void CKivoCrypto::PKCS7Unpadding(std::string& data) {
    cut_pad(data, static_cast<unsigned>(data.size()),
            reinterpret_cast<const unsigned char*>(data.data()));
}

kivo::strutf8 CKivoCrypto::AESEnc(const kivo::strutf8& data,
                                  const kivo::strutf8& key,
                                  const kivo::strutf8& iv) {
    InitKV(key, iv);
    // The test uses the length of the caller's key, since m_key is filled up with zeros and has a
    // fixed size. On failure the object already holds the new key bytes and IV.
    if (!valid_key_length(key.size()))
        return kivo::strutf8();
    kivo::strutf8 padded = PKCS7Padding(data);
    kivo::strutf8 cipher = sized_text(padded.size());
    kivo_aes_encrypt_cbc(padded.data(), padded.size(), cipher.data(), m_key, key.size(), m_iv);
    return cipher;
}

kivo::strutf8 CKivoCrypto::AESEnc(const kivo::strutf8& data,
                                  const kivo::stream& key,
                                  const kivo::stream& iv) {
    return AESEnc(data, to_text(key), to_text(iv));
}

kivo::strutf8 CKivoCrypto::AESDec(const kivo::strutf8& cipher,
                                  const kivo::strutf8& key,
                                  const kivo::strutf8& iv) {
    InitKV(key, iv);
    const unsigned n = cipher.size();
    if (!valid_key_length(key.size()) || n % kBlock != 0 || n == 0)
        return kivo::strutf8();
    kivo::strutf8 plain = sized_text(n);
    kivo_aes_decrypt_cbc(cipher.data(), n, plain.data(), m_key, key.size(), m_iv);
    // Pad spaces cannot be told from spaces that end the data itself, so only the standard pad,
    // which states its own length, is removed here.
    if (m_standard_padding)
        PKCS7Unpadding(plain);
    return plain;
}

kivo::strutf8 CKivoCrypto::AESDec(const kivo::strutf8& cipher,
                                  const kivo::stream& key,
                                  const kivo::stream& iv) {
    return AESDec(cipher, to_text(key), to_text(iv));
}

kivo::strutf8 CKivoCrypto::AESEncECB(const kivo::strutf8& data, const kivo::strutf8& key) {
    // ECB uses no IV; the empty text resets m_iv to zeros, so an IV from an earlier CBC call does
    // not remain.
    InitKV(key, kivo::strutf8());
    if (!valid_key_length(key.size()))
        return kivo::strutf8();
    kivo::strutf8 padded = PKCS7Padding(data);
    kivo::strutf8 cipher = sized_text(padded.size());
    kivo_aes_encrypt_ecb(padded.data(), padded.size(), cipher.data(), m_key, key.size());
    return cipher;
}

kivo::strutf8 CKivoCrypto::AESDecECB(const kivo::strutf8& cipher, const kivo::strutf8& key) {
    InitKV(key, kivo::strutf8());
    const unsigned n = cipher.size();
    if (!valid_key_length(key.size()) || n % kBlock != 0 || n == 0)
        return kivo::strutf8();
    // The plain text is as long as the cipher text: 5 bytes that were encrypted come back as 16,
    // pad included.
    kivo::strutf8 plain = sized_text(n);
    kivo_aes_decrypt_ecb(cipher.data(), n, plain.data(), m_key, key.size());
    return plain;
}

}  // namespace UTILS
}  // namespace KIVO
