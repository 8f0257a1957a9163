#include "base/crypto/kivo_tea.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <mutex>

namespace {

constexpr uint32_t kDelta = 0x9e3779b9;
constexpr int kBlock = 8;
constexpr int kSaltBytes = 2;
constexpr int kTrailerBytes = 7;
constexpr int kOverhead = 1 + kSaltBytes + kTrailerBytes;

inline uint32_t load_be32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

inline void store_be32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

std::atomic<uint32_t> g_rand_state{0};
std::once_flag g_rand_seeded;

inline void xor8(const unsigned char* a, const unsigned char* b, unsigned char* out) {
    for (int i = 0; i < kBlock; ++i)
        out[i] = a[i] ^ b[i];
}

}  // namespace

void tea_encrypt_ecb(const unsigned char* in, const unsigned char* key, unsigned char* out) {
    uint32_t y = load_be32(in), z = load_be32(in + 4);
    const uint32_t k0 = load_be32(key), k1 = load_be32(key + 4), k2 = load_be32(key + 8),
                   k3 = load_be32(key + 12);
    uint32_t sum = kDelta;
    for (int i = 0; i < 16; ++i) {
        y += ((z << 4) + k0) ^ (z + sum) ^ ((z >> 5) + k1);
        z += ((y << 4) + k2) ^ (y + sum) ^ ((y >> 5) + k3);
        sum += kDelta;
    }
    store_be32(out, y);
    store_be32(out + 4, z);
}

void tea_decrypt_ecb(const unsigned char* in, const unsigned char* key, unsigned char* out) {
    uint32_t y = load_be32(in), z = load_be32(in + 4);
    const uint32_t k0 = load_be32(key), k1 = load_be32(key + 4), k2 = load_be32(key + 8),
                   k3 = load_be32(key + 12);
    uint32_t sum = kDelta * 16;
    for (int i = 0; i < 16; ++i) {
        z -= ((y << 4) + k2) ^ (y + sum) ^ ((y >> 5) + k3);
        y -= ((z << 4) + k0) ^ (z + sum) ^ ((z >> 5) + k1);
        sum -= kDelta;
    }
    store_be32(out, y);
    store_be32(out + 4, z);
}

int align8b_tea_encrypt_len(int length) {
    return (length + kOverhead + kBlock - 1) / kBlock * kBlock;
}

int crypt_rand() {
    std::call_once(g_rand_seeded, [] {
        g_rand_state.store(static_cast<uint32_t>(std::time(nullptr)), std::memory_order_relaxed);
    });
    // Load and store separately on purpose: concurrent callers may draw the
    // same value, which only repeats fill bytes.
    const uint32_t next = g_rand_state.load(std::memory_order_relaxed) * 214013u + 2531011u;
    g_rand_state.store(next, std::memory_order_relaxed);
    return static_cast<int>((next >> 16) & 0x7fff);
}

void align8b_tea_encrypt(const unsigned char* in,
                         int length,
                         const unsigned char* key,
                         unsigned char* out,
                         int* out_len) {
    if (!out || !out_len)
        return;
    if (length < 0 || (length > 0 && !in)) {
        *out_len = 0;
        return;
    }
    const int total = align8b_tea_encrypt_len(length);
    const int fill = total - length - kOverhead;

    unsigned char head[1 + 7 + kSaltBytes];
    head[0] = static_cast<unsigned char>((crypt_rand() & 0xf8) | fill);
    for (int i = 1; i < 1 + fill + kSaltBytes; ++i)
        head[i] = static_cast<unsigned char>(crypt_rand());

    // Data first, so `in` may share the output buffer.
    const int data_at = 1 + fill + kSaltBytes;
    if (length > 0)
        std::memmove(out + data_at, in, length);
    std::memcpy(out, head, data_at);
    std::memset(out + data_at + length, 0, kTrailerBytes);

    unsigned char prev_cipher[kBlock] = {0};
    unsigned char prev_mixed[kBlock] = {0};
    for (int off = 0; off < total; off += kBlock) {
        unsigned char mixed[kBlock];
        unsigned char cipher[kBlock];
        xor8(out + off, prev_cipher, mixed);
        tea_encrypt_ecb(mixed, key, cipher);
        xor8(cipher, prev_mixed, cipher);
        std::memcpy(out + off, cipher, kBlock);
        std::memcpy(prev_cipher, cipher, kBlock);
        std::memcpy(prev_mixed, mixed, kBlock);
    }
    *out_len = total;
}

bool align8b_tea_decrypt(const unsigned char* in,
                         int length,
                         const unsigned char* key,
                         unsigned char* out,
                         int* out_len) {
    if (!in || !out || !out_len || length < 2 * kBlock || length % kBlock != 0)
        return false;

    unsigned char prev_cipher[kBlock] = {0};
    unsigned char prev_mixed[kBlock] = {0};
    int fill = 0;
    int data_begin = 0;
    int data_end = 0;
    for (int off = 0; off < length; off += kBlock) {
        unsigned char mixed[kBlock];
        unsigned char framed[kBlock];
        xor8(in + off, prev_mixed, mixed);
        tea_decrypt_ecb(mixed, key, mixed);
        xor8(mixed, prev_cipher, framed);
        std::memcpy(prev_cipher, in + off, kBlock);
        std::memcpy(prev_mixed, mixed, kBlock);

        if (off == 0) {
            fill = framed[0] & 7;
            const int data_len = length - fill - kOverhead;
            if (data_len < 0 || data_len > *out_len)
                return false;
            *out_len = data_len;
            data_begin = 1 + fill + kSaltBytes;
            data_end = data_begin + data_len;
        }
        for (int i = 0; i < kBlock; ++i) {
            const int pos = off + i;
            if (pos >= data_end) {
                if (framed[i] != 0)
                    return false;
            } else if (pos >= data_begin) {
                out[pos - data_begin] = framed[i];
            }
        }
    }
    return true;
}
