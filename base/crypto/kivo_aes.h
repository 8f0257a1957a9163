// AES (FIPS-197) with an explicit key schedule, and its CBC, CBC-MAC, CTR and
// CCM modes.
//
// A schedule is an array of 32-bit words filled by aes_key_setup: 44 words for
// 128-bit keys, 52 for 192, 60 for 256 (callers reserve 60). Key words are
// read big-endian. `keysize` is always given in bits: 128, 192 or 256.
// Blocks, IVs and counters are 16 bytes. All functions are reentrant and work
// on caller buffers; in the modes, input and output may be the same buffer.
// An unsupported keysize never enciphers: block and CTR calls write nothing,
// the other modes return 0.
#pragma once

#include <cstddef>

#include "base/base_export.h"

namespace KIVO {
namespace UTILS {

constexpr int kAesBlockSize = 16;
constexpr int kAesMaxScheduleWords = 60;

// Any keysize other than 128, 192 or 256 returns at once, schedule untouched.
KIVO_BASE_API void aes_key_setup(const unsigned char key[], unsigned int w[], int keysize);
KIVO_BASE_API void aes_encrypt(const unsigned char in[],
                               unsigned char out[],
                               const unsigned int key[],
                               int keysize);
KIVO_BASE_API void aes_decrypt(const unsigned char in[],
                               unsigned char out[],
                               const unsigned int key[],
                               int keysize);

// Round steps on the FIPS-197 state: input byte i sits at state[i % 4][i / 4].
KIVO_BASE_API unsigned int SubWord(unsigned int word);
KIVO_BASE_API void AddRoundKey(unsigned char state[][4], const unsigned int w[]);
KIVO_BASE_API void SubBytes(unsigned char state[][4]);
KIVO_BASE_API void InvSubBytes(unsigned char state[][4]);
KIVO_BASE_API void ShiftRows(unsigned char state[][4]);
KIVO_BASE_API void InvShiftRows(unsigned char state[][4]);
KIVO_BASE_API void MixColumns(unsigned char state[][4]);
KIVO_BASE_API void InvMixColumns(unsigned char state[][4]);

// out[i] ^= in[i] for i < len.
KIVO_BASE_API void xor_buf(const unsigned char in[], unsigned char out[], size_t len);
// Adds 1 to the last counter_size bytes of the 16-byte block, big-endian; the
// carry stops at the first byte of that part. counter_size <= 0 does nothing.
KIVO_BASE_API void increment_iv(unsigned char iv[], int counter_size);

// CBC: 0 and nothing written when in_len is not a multiple of 16; else 1
// (also for no input, which writes nothing).
KIVO_BASE_API int aes_encrypt_cbc(const unsigned char in[],
                                  size_t in_len,
                                  unsigned char out[],
                                  const unsigned int key[],
                                  int keysize,
                                  const unsigned char iv[]);
KIVO_BASE_API int aes_decrypt_cbc(const unsigned char in[],
                                  size_t in_len,
                                  unsigned char out[],
                                  const unsigned int key[],
                                  int keysize,
                                  const unsigned char iv[]);
// Writes only the last CBC block (16 bytes). 0 for a length that is not a
// multiple of 16, or for no block at all.
KIVO_BASE_API int aes_encrypt_cbc_mac(const unsigned char in[],
                                      size_t in_len,
                                      unsigned char out[],
                                      const unsigned int key[],
                                      int keysize,
                                      const unsigned char iv[]);
// Counter mode; the counter is the whole 16-byte block, big-endian.
KIVO_BASE_API void aes_encrypt_ctr(const unsigned char in[],
                                   size_t in_len,
                                   unsigned char out[],
                                   const unsigned int key[],
                                   int keysize,
                                   const unsigned char iv[]);
KIVO_BASE_API void aes_decrypt_ctr(const unsigned char in[],
                                   size_t in_len,
                                   unsigned char out[],
                                   const unsigned int key[],
                                   int keysize,
                                   const unsigned char iv[]);

// CCM (NIST SP 800-38C). The raw key is expanded inside. Returns 0 with no
// output for a tag length outside {4,6,...,16}, a nonce length outside 7..13,
// more than 32768 bytes of associated data, a payload too long for the length
// field the nonce leaves, or a failed allocation. Otherwise `out` receives the
// enciphered payload and tag, *out_len = payload_len + mac_len, result 1.
KIVO_BASE_API int aes_encrypt_ccm(const unsigned char payload[],
                                  unsigned int payload_len,
                                  const unsigned char assoc[],
                                  unsigned short assoc_len,
                                  const unsigned char nonce[],
                                  unsigned short nonce_len,
                                  unsigned char out[],
                                  unsigned int* out_len,
                                  unsigned int mac_len,
                                  const unsigned char key_str[],
                                  int keysize);
// Same bounds as encryption; also 0 when ciphertext_len <= mac_len. With a
// non-null mac_auth the tag is checked in constant time: *mac_auth = 1 on a
// match, else 0 and the plaintext is wiped. A null mac_auth skips the check.
KIVO_BASE_API int aes_decrypt_ccm(const unsigned char ciphertext[],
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
                                  int keysize);

// CCM formatting steps into the work buffer; `end_of_buf` is the number of
// bytes already formatted and is advanced past what each step appends.
KIVO_BASE_API void ccm_prepare_first_format_blk(unsigned char buf[],
                                                size_t assoc_len,
                                                size_t payload_len,
                                                int payload_len_store_size,
                                                int mac_len,
                                                const unsigned char nonce[],
                                                int nonce_len);
KIVO_BASE_API void ccm_format_assoc_data(unsigned char buf[],
                                         size_t* end_of_buf,
                                         const unsigned char assoc[],
                                         size_t assoc_len);
KIVO_BASE_API void ccm_format_payload_data(unsigned char buf[],
                                           size_t* end_of_buf,
                                           const unsigned char payload[],
                                           size_t payload_len);
KIVO_BASE_API void ccm_prepare_first_ctr_blk(unsigned char counter[],
                                             const unsigned char nonce[],
                                             int nonce_len,
                                             int payload_len_store_size);

}  // namespace UTILS
}  // namespace KIVO
