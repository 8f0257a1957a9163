// AES-128-CBC with PKCS#7 padding for the enciphered configuration texts and
// files. `key` and `iv` are 16 bytes each (texts of 16 characters).
//
// Both calls answer the size of their result, or 0 on any failure. With a
// null output they only compute that size; with an output they write exactly
// that many bytes, so a buffer sized by a first null-output call is never
// overrun. Thread-safe.
#pragma once

namespace KIVO {
namespace Security {

// 0 for a null input, key or IV, a length that is not a positive multiple of
// 16, or bad padding.
int AES_Decrypt(const unsigned char* input,
                int length,
                unsigned char* output,
                const char* key,
                const char* iv);

// 0 for a null input, key or IV or a negative length.
int AES_Encrypt(const unsigned char* input,
                int length,
                unsigned char* output,
                const char* key,
                const char* iv);

}  // namespace Security
}  // namespace KIVO
