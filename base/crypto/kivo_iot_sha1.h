// SHA-1, second interface (iot_sha1_*), HMAC-SHA1 (RFC 2104) and a hex digit
// helper. Contexts belong to the caller; reentrant.
#pragma once

#include "base/base_export.h"

struct iot_sha1_context {
    unsigned int total[2];  // byte count, low word first
    unsigned int state[5];
    unsigned char buffer[64];
};

// Clears the whole context.
KIVO_BASE_API void iot_sha1_init(iot_sha1_context* ctx);
// Sets the chaining words to the initial hash value; the rest is left.
KIVO_BASE_API void iot_sha1_starts(iot_sha1_context* ctx);
KIVO_BASE_API void iot_sha1_update(iot_sha1_context* ctx,
                                   const unsigned char* data,
                                   unsigned long len);
KIVO_BASE_API void iot_sha1_process(iot_sha1_context* ctx, const unsigned char data[64]);
KIVO_BASE_API void iot_sha1_finish(iot_sha1_context* ctx, unsigned char digest[20]);

// Writes the 20-byte HMAC-SHA1 of the message under the key to `out`. Keys
// longer than the 64-byte block are hashed first, as RFC 2104 says.
// Negative lengths count as 0.
KIVO_BASE_API void iot_common_hmac_sha1(const char* message,
                                        int message_len,
                                        char* out,
                                        const char* key,
                                        int key_len);

// The upper-case hexadecimal digit of the low four bits.
KIVO_BASE_API char iot_common_hb2hex(unsigned char nibble);
