/*
 * Runs CBC, CBC-MAC and counter mode over a schedule that the caller has already expanded with
 * aes_key_setup for the same keysize. Each function checks its arguments, copies the IV into a
 * local block and passes the data to a bulk routine; the CBC-MAC loops over encrypt_block itself.
 */
#include <cstring>

#include "base/crypto/aes_block.h"
#include "base/crypto/aes_bulk.h"
#include "base/crypto/kivo_aes.h"

namespace KIVO {
namespace UTILS {

using namespace aes_internal;

int aes_encrypt_cbc(const unsigned char in[],
                    size_t in_len,
                    unsigned char out[],
                    const unsigned int key[],
                    int keysize,
                    const unsigned char iv[]) {
    const int rounds = rounds_for_bits(keysize);
    if (in_len % kAesBlockSize != 0 || rounds == 0)
        return 0;
    uint8_t chain[16];
    // Chaining works on a copy, so the caller's iv stays as it was. To continue a message in
    // another call, pass the last ciphertext block as the next iv.
    std::memcpy(chain, iv, 16);
    cbc_encrypt_blocks(in, in_len, out, key, rounds, chain);
    return 1;
}

int aes_decrypt_cbc(const unsigned char in[],
                    size_t in_len,
                    unsigned char out[],
                    const unsigned int key[],
                    int keysize,
                    const unsigned char iv[]) {
    const int rounds = rounds_for_bits(keysize);
    if (in_len % kAesBlockSize != 0 || rounds == 0)
        return 0;
    uint8_t chain[16];
    std::memcpy(chain, iv, 16);
    cbc_decrypt_blocks(in, in_len, out, key, rounds, chain);
    return 1;
}

int aes_encrypt_cbc_mac(const unsigned char in[],
                        size_t in_len,
                        unsigned char out[],
                        const unsigned int key[],
                        int keysize,
                        const unsigned char iv[]) {
    const int rounds = rounds_for_bits(keysize);
    // Empty input is refused because there would be no last block, and the copy below would hand
    // back the bare IV.
    if (in_len % kAesBlockSize != 0 || in_len == 0 || rounds == 0)
        return 0;
    uint8_t chain[16];
    std::memcpy(chain, iv, 16);
    for (size_t off = 0; off < in_len; off += 16) {
        xor_buf(in + off, chain, 16);
        // Enciphers in place; each intermediate block lives only in chain, so out is written once,
        // after the loop.
        encrypt_block(chain, chain, key, rounds);
    }
    std::memcpy(out, chain, 16);
    return 1;
}

void aes_encrypt_ctr(const unsigned char in[],
                     size_t in_len,
                     unsigned char out[],
                     const unsigned int key[],
                     int keysize,
                     const unsigned char iv[]) {
    const int rounds = rounds_for_bits(keysize);
    if (rounds == 0)
        return;
    // The advanced counter is not handed back. A second call with the same key and iv repeats the
    // same key stream.
    uint8_t counter[16];
    std::memcpy(counter, iv, 16);
    ctr_crypt(in, in_len, out, key, rounds, counter);
}

void aes_decrypt_ctr(const unsigned char in[],
                     size_t in_len,
                     unsigned char out[],
                     const unsigned int key[],
                     int keysize,
                     const unsigned char iv[]) {
    // Counter mode XORs data with enciphered counters, so applying it twice restores the input and
    // decryption needs no inverse cipher.
    aes_encrypt_ctr(in, in_len, out, key, keysize, iv);
}

}  // namespace UTILS
}  // namespace KIVO
