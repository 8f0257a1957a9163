/*
 * Offers one-call CBC and ECB for callers that hold a raw key, with key lengths in bytes and data
 * as char buffers. Each entry point passes its work as a lambda to with_schedule, which expands
 * the key, runs the lambda and wipes the schedule. A null key or a wrong key length gives 0
 * without running it.
 */
#include <cstdint>

#include "base/crypto/aes_block.h"
#include "base/crypto/aes_bulk.h"
#include "base/crypto/kivo_aes.h"
#include "base/crypto/kivo_crypto.h"

namespace KIVO {
namespace UTILS {

using namespace aes_internal;

namespace {

// Expands the key when its length is valid; returns the key size in bits or 0.
int expand_key(const unsigned char* key, unsigned key_len, uint32_t w[kAesMaxScheduleWords]) {
    if (!key || (key_len != 16 && key_len != 24 && key_len != 32))
        return 0;
    // The AES functions take bits: a 16-byte key gives 128.
    const int bits = static_cast<int>(key_len * 8);
    aes_key_setup(key, w, bits);
    return bits;
}

// run is called only with a valid schedule. Its result is held in a local so that the wipe comes
// after the last use of w and on both paths.
template <typename Run>
int with_schedule(const unsigned char* key, unsigned key_len, Run run) {
    uint32_t w[kAesMaxScheduleWords];
    const int bits = expand_key(key, key_len, w);
    const int result = bits ? run(w, bits) : 0;
    secure_zero(w, sizeof(w));
    return result;
}

inline const unsigned char* bytes(const char* p) {
    return reinterpret_cast<const unsigned char*>(p);
}

inline unsigned char* bytes(char* p) {
    return reinterpret_cast<unsigned char*>(p);
}

}  // namespace

int kivo_aes_encrypt_cbc(const char* in,
                         unsigned len,
                         char* out,
                         const unsigned char* key,
                         unsigned key_len,
                         const unsigned char* iv) {
    return with_schedule(key, key_len, [&](const uint32_t* w, int bits) {
        // No padding is added: a len that is not a multiple of 16 returns 0 and writes nothing.
        return aes_encrypt_cbc(bytes(in), len, bytes(out), w, bits, iv);
    });
}

int kivo_aes_decrypt_cbc(const char* in,
                         unsigned len,
                         char* out,
                         const unsigned char* key,
                         unsigned key_len,
                         const unsigned char* iv) {
    return with_schedule(key, key_len, [&](const uint32_t* w, int bits) {
        return aes_decrypt_cbc(bytes(in), len, bytes(out), w, bits, iv);
    });
}

int kivo_aes_encrypt_ecb(const char* in,
                         unsigned len,
                         char* out,
                         const unsigned char* key,
                         unsigned key_len) {
    return with_schedule(key, key_len, [&](const uint32_t* w, int bits) {
        // Only whole blocks are processed, and the result is still 1. With len 40, 32 bytes are
        // enciphered and the last 8 are left out, whereas the CBC calls refuse such a length.
        ecb_encrypt_blocks(bytes(in), len / 16 * 16, bytes(out), w, rounds_for_bits(bits));
        return 1;
    });
}

int kivo_aes_decrypt_ecb(const char* in,
                         unsigned len,
                         char* out,
                         const unsigned char* key,
                         unsigned key_len) {
    return with_schedule(key, key_len, [&](const uint32_t* w, int bits) {
        // Rounds len down as encryption does, and passes the encryption schedule as it is, not a
        // reversed one.
        ecb_decrypt_blocks(bytes(in), len / 16 * 16, bytes(out), w, rounds_for_bits(bits));
        return 1;
    });
}

}  // namespace UTILS
}  // namespace KIVO
