/*
 * Implements CCM: a CBC-MAC over a formatted copy of the message, combined with counter-mode
 * encryption of both payload and tag. The two entry points check lengths, allocate one work
 * buffer, expand the raw key and wipe their temporaries before returning. Encryption computes the
 * tag before it enciphers; decryption has to decipher first, because the tag covers the plaintext.
 * The formatting steps run in a fixed order (first block, associated data, payload), each
 * appending at the offset the previous one left.
 */
#include <cstdlib>
#include <cstring>

#include "base/crypto/aes_block.h"
#include "base/crypto/kivo_aes.h"

namespace KIVO {
namespace UTILS {

using namespace aes_internal;

namespace {

// Stays below 0xFF00, the point where CCM would need a longer length prefix than the two bytes
// ccm_format_assoc_data writes.
constexpr unsigned int kMaxAssocLength = 32768;

bool valid_tag_length(unsigned int mac_len) {
    return mac_len >= 4 && mac_len <= 16 && mac_len % 2 == 0;
}

bool valid_nonce_length(unsigned int nonce_len) {
    return nonce_len >= 7 && nonce_len <= 13;
}

// The payload length must fit the q-byte length field of B0.
bool payload_fits(size_t payload_len, int q) {
    // The q >= 8 test comes first because shifting a 64-bit value by 64 is undefined. A 13-byte
    // nonce leaves q = 2 and so at most 65535 payload bytes.
    return q >= 8 || (static_cast<unsigned long long>(payload_len) >> (8 * q)) == 0;
}

// Zero-fills up to the next block boundary and returns the new end: 20 becomes 32, while 32 stays
// 32. The caller's buffer must have room for the fill.
size_t pad_to_block(unsigned char buf[], size_t end) {
    const size_t rest = end % kAesBlockSize;
    if (rest != 0) {
        std::memset(buf + end, 0, kAesBlockSize - rest);
        end += kAesBlockSize - rest;
    }
    return end;
}

// CBC-MAC (zero IV) of B0, the associated data and the payload.
void compute_tag(unsigned char* work,
                 const unsigned char* payload,
                 size_t payload_len,
                 const unsigned char* assoc,
                 size_t assoc_len,
                 const unsigned char* nonce,
                 int nonce_len,
                 int mac_len,
                 const uint32_t* w,
                 int rounds,
                 uint8_t tag[16]) {
    // Nonce and length field share the 15 bytes after the flags byte, so a 12-byte nonce leaves q
    // = 3.
    const int q = 15 - nonce_len;
    ccm_prepare_first_format_blk(work, assoc_len, payload_len, q, mac_len, nonce, nonce_len);
    size_t end = kAesBlockSize;
    ccm_format_assoc_data(work, &end, assoc, assoc_len);
    ccm_format_payload_data(work, &end, payload, payload_len);
    std::memset(tag, 0, 16);
    // Both formatting steps pad to a full block, so end is a multiple of 16 and no partial block
    // is read.
    for (size_t off = 0; off < end; off += 16) {
        xor_buf(work + off, tag, 16);
        encrypt_block(tag, tag, w, rounds);
    }
}

// Payload with the key stream from A1 and the tag with that of A0.
void apply_key_stream(const unsigned char* in,
                      size_t len,
                      unsigned char* out,
                      uint8_t tag[16],
                      const unsigned char* nonce,
                      int nonce_len,
                      const uint32_t* w,
                      int rounds,
                      int keysize) {
    uint8_t counter[16];
    ccm_prepare_first_ctr_blk(counter, nonce, nonce_len, 15 - nonce_len);
    uint8_t stream[16];
    // The counter field is still 0 here. This key stream block is kept for the tag; all 16 bytes
    // are masked, though callers use only the first mac_len.
    encrypt_block(counter, stream, w, rounds);
    xor_buf(stream, tag, 16);
    // Moves on to A1 so that the payload does not reuse the tag's key stream. aes_encrypt_ctr
    // counts over the whole block, but the payload_fits limit keeps the carry out of the nonce.
    increment_iv(counter, 15 - nonce_len);
    aes_encrypt_ctr(in, len, out, w, keysize, counter);
    secure_zero(stream, sizeof(stream));
}

// Gathers all differences without an early exit, so the running time does not tell where the first
// mismatch lies.
bool tags_equal(const uint8_t* a, const uint8_t* b, unsigned int len) {
    uint8_t diff = 0;
    for (unsigned int i = 0; i < len; ++i)
        diff |= a[i] ^ b[i];
    return diff == 0;
}

}  // namespace

void ccm_prepare_first_format_blk(unsigned char buf[],
                                  size_t assoc_len,
                                  size_t payload_len,
                                  int payload_len_store_size,
                                  int mac_len,
                                  const unsigned char nonce[],
                                  int nonce_len) {
    std::memset(buf, 0, kAesBlockSize);
    // Bit 6 flags associated data, bits 3 to 5 hold (mac_len - 2) / 2 and the low three bits hold
    // q - 1. With associated data, an 8-byte tag and q = 3 this gives 0x40 | 0x18 | 0x02 = 0x5a.
    buf[0] = static_cast<unsigned char>(((assoc_len > 0) ? 0x40 : 0) | (((mac_len - 2) / 2) << 3) |
                                        (payload_len_store_size - 1));
    std::memcpy(buf + 1, nonce, nonce_len);
    unsigned long long length = payload_len;
    for (int i = 0; i < payload_len_store_size && i < 8; ++i) {
        // Big-endian from the end of the block: length 300 with q = 3 is stored as 00 01 2c.
        buf[kAesBlockSize - 1 - i] = static_cast<unsigned char>(length & 0xff);
        length >>= 8;
    }
}

void ccm_format_assoc_data(unsigned char buf[],
                           size_t* end_of_buf,
                           const unsigned char assoc[],
                           size_t assoc_len) {
    // Empty data adds no length prefix either, in line with the clear flag bit in the first block.
    if (assoc_len == 0)
        return;
    size_t end = *end_of_buf;
    // The prefix counts towards the padding: 20 bytes of data take 22 with it and are padded to
    // 32.
    buf[end++] = static_cast<unsigned char>(assoc_len >> 8);
    buf[end++] = static_cast<unsigned char>(assoc_len);
    std::memcpy(buf + end, assoc, assoc_len);
    *end_of_buf = pad_to_block(buf, end + assoc_len);
}

void ccm_format_payload_data(unsigned char buf[],
                             size_t* end_of_buf,
                             const unsigned char payload[],
                             size_t payload_len) {
    // Skipping the copy allows a null payload pointer when the length is 0.
    if (payload_len > 0)
        std::memcpy(buf + *end_of_buf, payload, payload_len);
    *end_of_buf = pad_to_block(buf, *end_of_buf + payload_len);
}

void ccm_prepare_first_ctr_blk(unsigned char counter[],
                               const unsigned char nonce[],
                               int nonce_len,
                               int payload_len_store_size) {
    std::memset(counter, 0, kAesBlockSize);
    counter[0] = static_cast<unsigned char>(payload_len_store_size - 1);
    std::memcpy(counter + 1, nonce, nonce_len);
}

int aes_encrypt_ccm(const unsigned char payload[],
                    unsigned int payload_len,
                    const unsigned char assoc[],
                    unsigned short assoc_len,
                    const unsigned char nonce[],
                    unsigned short nonce_len,
                    unsigned char out[],
                    unsigned int* out_len,
                    unsigned int mac_len,
                    const unsigned char key_str[],
                    int keysize) {
    const int rounds = rounds_for_bits(keysize);
    // The last condition keeps payload_len + mac_len from wrapping in the 32-bit *out_len.
    if (rounds == 0 || !valid_tag_length(mac_len) || !valid_nonce_length(nonce_len) ||
        assoc_len > kMaxAssocLength || !payload_fits(payload_len, 15 - nonce_len) ||
        payload_len > 0xFFFFFFFFu - mac_len)
        return 0;
    // The extra 48 bytes cover the worst case: 16 for the first block, 2 for the length prefix and
    // up to 15 of padding after each of the two parts.
    const size_t work_len = size_t{payload_len} + assoc_len + 48;
    unsigned char* work = static_cast<unsigned char*>(std::malloc(work_len));
    if (!work)
        return 0;
    uint32_t w[kAesMaxScheduleWords];
    aes_key_setup(key_str, w, keysize);

    uint8_t tag[16];
    // The tag must be computed before the key stream is applied, since out may be the payload
    // buffer and would then no longer hold plaintext.
    compute_tag(work, payload, payload_len, assoc, assoc_len, nonce, nonce_len, mac_len, w, rounds,
                tag);
    apply_key_stream(payload, payload_len, out, tag, nonce, nonce_len, w, rounds, keysize);
    std::memcpy(out + payload_len, tag, mac_len);
    *out_len = payload_len + mac_len;

    // The work buffer holds a copy of the plaintext.
    secure_zero(work, work_len);
    std::free(work);
    secure_zero(w, sizeof(w));
    secure_zero(tag, sizeof(tag));
    return 1;
}

int aes_decrypt_ccm(const unsigned char ciphertext[],
                    unsigned int ciphertext_len,
                    const unsigned char assoc[],
                    unsigned short assoc_len,
                    const unsigned char nonce[],
                    unsigned short nonce_len,
                    unsigned char plaintext[],
                    unsigned int* plaintext_len,
                    unsigned int mac_len,
                    int* mac_auth,
                    const unsigned char key_str[],
                    int keysize) {
    const int rounds = rounds_for_bits(keysize);
    // Refusing ciphertext_len <= mac_len also keeps the subtraction below from wrapping.
    if (rounds == 0 || !valid_tag_length(mac_len) || !valid_nonce_length(nonce_len) ||
        assoc_len > kMaxAssocLength || ciphertext_len <= mac_len)
        return 0;
    const unsigned int payload_len = ciphertext_len - mac_len;
    if (!payload_fits(payload_len, 15 - nonce_len))
        return 0;
    const size_t work_len = size_t{payload_len} + assoc_len + 48;
    unsigned char* work = static_cast<unsigned char*>(std::malloc(work_len));
    if (!work)
        return 0;
    uint32_t w[kAesMaxScheduleWords];
    aes_key_setup(key_str, w, keysize);

    // Zero-filled because apply_key_stream masks all 16 bytes even when the tag is shorter; only
    // the first mac_len are compared.
    uint8_t received[16] = {0};
    std::memcpy(received, ciphertext + payload_len, mac_len);
    *plaintext_len = payload_len;
    // XOR with the same key stream deciphers the payload and unmasks the received tag.
    apply_key_stream(ciphertext, payload_len, plaintext, received, nonce, nonce_len, w, rounds,
                     keysize);
    if (mac_auth) {
        uint8_t expected[16];
        compute_tag(work, plaintext, payload_len, assoc, assoc_len, nonce, nonce_len, mac_len, w,
                    rounds, expected);
        if (tags_equal(expected, received, mac_len)) {
            *mac_auth = 1;
        } else {
            *mac_auth = 0;
            secure_zero(plaintext, payload_len);
        }
        secure_zero(expected, sizeof(expected));
    }

    secure_zero(work, work_len);
    std::free(work);
    secure_zero(w, sizeof(w));
    // A tag mismatch returns 1 as well, so callers must read *mac_auth to learn whether the
    // plaintext was accepted.
    return 1;
}

}  // namespace UTILS
}  // namespace KIVO
