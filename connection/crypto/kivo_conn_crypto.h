// AES-CBC helpers of the connection layer.
//
// AESEncryptCBC / AESDecryptCBC zero-pad to the block and carry the pad length
// beside the ciphertext (the caller stores it, e.g. in a frame header).
// CKivoConnCrypto::AESEnc pads with spaces and adds no block to aligned data;
// unlike KIVO::UTILS::CKivoCrypto it has no padding switch. Keys of 16, 24 or
// 32 bytes select AES-128/192/256; any other key, or a decryption of a length
// that is not a multiple of 16, gives an empty result. Reentrant.
#pragma once

#include <string>

#include "base/base_export.h"
#include "base/string/kivo_strutf8.h"

namespace KIVO {
namespace CONNECTION {

// `pad_len` receives the zero bytes added (0..15).
KIVO_BASE_API std::string AESEncryptCBC(const std::string& data,
                                        const unsigned char* key,
                                        int key_len,
                                        const unsigned char* iv,
                                        int& pad_len);
// Decrypts all of `data`, then cuts pad_len bytes from the end (all of them
// when pad_len reaches the length).
KIVO_BASE_API std::string AESDecryptCBC(const std::string& data,
                                        const unsigned char* key,
                                        int key_len,
                                        const unsigned char* iv,
                                        unsigned pad_len);

// Scratch record for one encryption; key and IV are wiped on destruction.
class KIVO_BASE_API CKivoConnCrypto {
  public:
    CKivoConnCrypto();
    ~CKivoConnCrypto();

    // An IV other than 16 bytes long means 16 zero bytes; empty data stays
    // empty.
    kivo::strutf8 AESEnc(const kivo::strutf8& data,
                         const kivo::strutf8& key,
                         const kivo::strutf8& iv);

  private:
    unsigned char m_key[32];
    unsigned char m_iv[16];
};

}  // namespace CONNECTION
}  // namespace KIVO
