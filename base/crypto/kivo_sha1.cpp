#include "base/crypto/kivo_sha1.h"

#include <cstring>

#include "base/crypto/secure_zero.h"
#include "base/crypto/sha1_compress.h"

using kivo_sha1_internal::compress;

void SHA1Init(SHA1_CTX* ctx) {
    std::memset(ctx, 0, sizeof(*ctx));
    std::memcpy(ctx->state, kivo_sha1_internal::kInitialHash, sizeof(ctx->state));
}

void SHA1Update(SHA1_CTX* ctx, const unsigned char* data, unsigned int len) {
    if (len == 0)
        return;
    unsigned int fill = (ctx->count[0] >> 3) & 63;
    const unsigned int low = ctx->count[0] + (len << 3);
    if (low < ctx->count[0])
        ++ctx->count[1];
    ctx->count[0] = low;
    ctx->count[1] += len >> 29;

    kivo_sha1_internal::absorb(ctx->state, ctx->buffer, fill, data, len);
}

void SHA1Final(unsigned char digest[20], SHA1_CTX* ctx) {
    unsigned char length[8];
    for (int i = 0; i < 4; ++i) {
        length[i] = static_cast<unsigned char>(ctx->count[1] >> (24 - 8 * i));
        length[4 + i] = static_cast<unsigned char>(ctx->count[0] >> (24 - 8 * i));
    }
    unsigned int fill = (ctx->count[0] >> 3) & 63;
    ctx->buffer[fill++] = 0x80;
    if (fill > 56) {
        std::memset(ctx->buffer + fill, 0, 64 - fill);
        compress(ctx->state, ctx->buffer);
        fill = 0;
    }
    std::memset(ctx->buffer + fill, 0, 56 - fill);
    std::memcpy(ctx->buffer + 56, length, 8);
    compress(ctx->state, ctx->buffer);
    for (int i = 0; i < 20; ++i)
        digest[i] = static_cast<unsigned char>(ctx->state[i / 4] >> (24 - 8 * (i % 4)));
    kivo_crypto_internal::secure_zero(ctx, sizeof(*ctx));
}

void SHA1Transform(unsigned int state[5], const unsigned char buffer[64]) {
    compress(state, buffer);
}

void SHA1(char* out, const char* data, int len) {
    SHA1_CTX ctx;
    SHA1Init(&ctx);
    if (data && len > 0)
        SHA1Update(&ctx, reinterpret_cast<const unsigned char*>(data),
                   static_cast<unsigned int>(len));
    SHA1Final(reinterpret_cast<unsigned char*>(out), &ctx);
    out[20] = 0;
}
