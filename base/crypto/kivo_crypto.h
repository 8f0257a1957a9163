// KIVO::UTILS::CKivoCrypto: the AES-CBC/ECB cipher object with the library's
// padding rule, and four plain AES functions.
//
// Keys are 16, 24 or 32 bytes and select AES-128/192/256 by their length; an
// IV of any length other than 16 means 16 zero bytes. Padding always adds 1
// to 16 bytes (a whole block for aligned data): spaces by default, PKCS#7
// bytes once EnableStandardPadding(true) is set. An operation with a key of
// another length, or a decryption of a length that is not a multiple of 16,
// returns an empty result. The object is a value for one thread; key and IV
// are wiped when it is destroyed.
#pragma once

#include <string>

#include "base/base_export.h"
#include "base/string/kivo_stream.h"
#include "base/string/kivo_strutf8.h"

namespace KIVO {
namespace UTILS {

class KIVO_BASE_API CKivoCrypto {
  public:
    CKivoCrypto();
    ~CKivoCrypto();

    void EnableStandardPadding(bool on);
    void InitKV(const kivo::strutf8& key, const kivo::strutf8& iv);

    kivo::strutf8 PKCS7Padding(const kivo::strutf8& data);
    // Cuts the last v bytes when the last byte v is not larger than the
    // length; the pad bytes themselves are not checked.
    void PKCS7Unpadding(kivo::strutf8& data);
    void PKCS7Unpadding(std::string& data);

    kivo::strutf8 AESEnc(const kivo::strutf8& data,
                         const kivo::strutf8& key,
                         const kivo::strutf8& iv);
    kivo::strutf8 AESEnc(const kivo::strutf8& data,
                         const kivo::stream& key,
                         const kivo::stream& iv);
    // With standard padding the pad is cut; with space padding the trailing
    // spaces stay for the caller.
    kivo::strutf8 AESDec(const kivo::strutf8& cipher,
                         const kivo::strutf8& key,
                         const kivo::strutf8& iv);
    kivo::strutf8 AESDec(const kivo::strutf8& cipher,
                         const kivo::stream& key,
                         const kivo::stream& iv);
    kivo::strutf8 AESEncECB(const kivo::strutf8& data, const kivo::strutf8& key);
    // No padding is removed, whatever the flag.
    kivo::strutf8 AESDecECB(const kivo::strutf8& cipher, const kivo::strutf8& key);

  private:
    unsigned char m_key[32];
    unsigned char m_iv[16];
    bool m_standard_padding;
};

// The key schedule is built inside each call. Each returns 1, or 0 with
// nothing written for a key that is not 16, 24 or 32 bytes or (CBC) a length
// that is not a multiple of 16.
KIVO_BASE_API int kivo_aes_encrypt_cbc(const char* in,
                                       unsigned len,
                                       char* out,
                                       const unsigned char* key,
                                       unsigned key_len,
                                       const unsigned char* iv);
KIVO_BASE_API int kivo_aes_decrypt_cbc(const char* in,
                                       unsigned len,
                                       char* out,
                                       const unsigned char* key,
                                       unsigned key_len,
                                       const unsigned char* iv);
// Each whole block on its own; a trailing part shorter than 16 bytes is not
// touched.
KIVO_BASE_API int kivo_aes_encrypt_ecb(const char* in,
                                       unsigned len,
                                       char* out,
                                       const unsigned char* key,
                                       unsigned key_len);
KIVO_BASE_API int kivo_aes_decrypt_ecb(const char* in,
                                       unsigned len,
                                       char* out,
                                       const unsigned char* key,
                                       unsigned key_len);

}  // namespace UTILS
}  // namespace KIVO
