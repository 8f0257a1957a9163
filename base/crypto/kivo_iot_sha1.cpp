/*
 * Computes SHA-1 over data that arrives in pieces, and HMAC-SHA1 on top of it. A context goes
 * through init, starts, any number of updates and then finish. Its byte count serves twice, as the
 * message length for the final block and, in its low six bits, as the fill of the buffer. The
 * block arithmetic and buffering are left to kivo_sha1_internal.
 */
#include "base/crypto/kivo_iot_sha1.h"

#include <cstring>

#include "base/crypto/secure_zero.h"
#include "base/crypto/sha1_compress.h"

using kivo_sha1_internal::compress;

void iot_sha1_init(iot_sha1_context* ctx) {
    std::memset(ctx, 0, sizeof(*ctx));
}

// The byte count is not reset here, so a context that was used before needs iot_sha1_init first;
// otherwise the old count would enter the buffer fill and the final length.
void iot_sha1_starts(iot_sha1_context* ctx) {
    std::memcpy(ctx->state, kivo_sha1_internal::kInitialHash, sizeof(ctx->state));
}

void iot_sha1_process(iot_sha1_context* ctx, const unsigned char data[64]) {
    compress(ctx->state, data);
}

void iot_sha1_update(iot_sha1_context* ctx, const unsigned char* data, unsigned long len) {
    if (len == 0)
        return;
    // Must be read before the count grows, as it describes the buffer before this call.
    unsigned int fill = ctx->total[0] & 63;
    // The byte count is 64 bits wide in two words.
    const unsigned long long total =
        ((static_cast<unsigned long long>(ctx->total[1]) << 32) | ctx->total[0]) + len;
    ctx->total[0] = static_cast<unsigned int>(total);
    ctx->total[1] = static_cast<unsigned int>(total >> 32);

    kivo_sha1_internal::absorb(ctx->state, ctx->buffer, fill, data, len);
}

void iot_sha1_finish(iot_sha1_context* ctx, unsigned char digest[20]) {
    // Taken before the padding is added, because the updates below also advance the count.
    const unsigned long long bits =
        ((static_cast<unsigned long long>(ctx->total[1]) << 32) | ctx->total[0]) << 3;
    unsigned char length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    const unsigned int fill = ctx->total[0] & 63;
    static const unsigned char padding[64] = {0x80};
    // Padding ends 8 bytes short of a block, leaving room for the length. A fill of 3 takes 53
    // bytes (3 + 53 + 8 = 64); a fill of 60 takes 60 and spills into a second block (60 + 60 + 8 =
    // 128).
    const unsigned int pad_len = fill < 56 ? 56 - fill : 120 - fill;
    iot_sha1_update(ctx, padding, pad_len);
    iot_sha1_update(ctx, length, 8);
    for (int i = 0; i < 20; ++i)
        digest[i] = static_cast<unsigned char>(ctx->state[i / 4] >> (24 - 8 * (i % 4)));
}

namespace {

void sha1_of(const unsigned char* a,
             size_t a_len,
             const unsigned char* b,
             size_t b_len,
             unsigned char digest[20]) {
    iot_sha1_context ctx;
    iot_sha1_init(&ctx);
    iot_sha1_starts(&ctx);
    iot_sha1_update(&ctx, a, a_len);
    if (b_len > 0)
        iot_sha1_update(&ctx, b, b_len);
    iot_sha1_finish(&ctx, digest);
    kivo_crypto_internal::secure_zero(&ctx, sizeof(ctx));
}

}  // namespace

void iot_common_hmac_sha1(const char* message,
                          int message_len,
                          char* out,
                          const char* key,
                          int key_len) {
    constexpr int kBlock = 64;
    if (message_len < 0 || !message)
        message_len = 0;
    if (key_len < 0 || !key)
        key_len = 0;
    unsigned char block_key[kBlock] = {0};
    // A hashed key fills the first 20 bytes of block_key and a short key its own length; the rest
    // stays zero, as HMAC requires.
    if (key_len > kBlock)
        sha1_of(reinterpret_cast<const unsigned char*>(key), key_len, nullptr, 0, block_key);
    else if (key_len > 0)
        std::memcpy(block_key, key, key_len);

    unsigned char pad[kBlock];
    unsigned char inner[20];
    // The inner hash covers the key block XOR 0x36 and the message; the outer one covers the key
    // block XOR 0x5c and the inner digest. The result in out is raw bytes without a terminating
    // zero.
    for (int i = 0; i < kBlock; ++i)
        pad[i] = block_key[i] ^ 0x36;
    sha1_of(pad, kBlock, reinterpret_cast<const unsigned char*>(message), message_len, inner);
    for (int i = 0; i < kBlock; ++i)
        pad[i] = block_key[i] ^ 0x5c;
    sha1_of(pad, kBlock, inner, sizeof(inner), reinterpret_cast<unsigned char*>(out));

    kivo_crypto_internal::secure_zero(block_key, sizeof(block_key));
    kivo_crypto_internal::secure_zero(pad, sizeof(pad));
    kivo_crypto_internal::secure_zero(inner, sizeof(inner));
}

// One call gives one digit: 0xA7 yields '7', and the caller shifts the byte right by four to get
// the 'A'.
char iot_common_hb2hex(unsigned char nibble) {
    static const char kDigits[] = "0123456789ABCDEF";
    return kDigits[nibble & 0x0f];
}
