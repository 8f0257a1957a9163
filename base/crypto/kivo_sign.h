// Sign records sealed in the TEA envelope under a 16-byte key.
//
// The records are opaque fixed-size blobs: a handshake record seals to a
// 120-byte envelope, a version-2 login record to 184 bytes. Reentrant.
#pragma once

#include <vector>

#include "base/base_export.h"

struct handshake_sign_info {
    unsigned char bytes[109];
};
struct login_sign_info_v2 {
    unsigned char bytes[168];
};
static_assert(sizeof(handshake_sign_info) == 109, "sealed size is fixed");
static_assert(sizeof(login_sign_info_v2) == 168, "sealed size is fixed");

// *out_len is the capacity on entry: below the envelope size the result is
// false and nothing is written; else the envelope is written and *out_len set.
KIVO_BASE_API bool encode_handshake_sign(const char* key,
                                         const handshake_sign_info& info,
                                         char* out,
                                         int* out_len);
// True only when the envelope opens to exactly a whole record.
KIVO_BASE_API bool decode_handshake_sign(const char* key,
                                         const char* envelope,
                                         int length,
                                         handshake_sign_info* info);
KIVO_BASE_API bool encode_login_sign(const char* key,
                                     const login_sign_info_v2& info,
                                     char* out,
                                     int* out_len);
KIVO_BASE_API bool decode_login_sign(const char* key,
                                     const char* envelope,
                                     int length,
                                     login_sign_info_v2* info);

// A length of 0 (or less) leaves `result` unchanged; else it becomes the envelope.
KIVO_BASE_API void encode_sign(const unsigned char* data,
                               int length,
                               const unsigned char* key,
                               std::vector<unsigned char>& result);
// `result` becomes the plaintext when the envelope opens to a non-empty text;
// otherwise it is left unchanged.
KIVO_BASE_API void decode_sign(const unsigned char* envelope,
                               int length,
                               const unsigned char* key,
                               std::vector<unsigned char>& result);
