// Internal: whole-block AES over a FIPS-197 schedule, shared by the block
// functions, the modes and the cipher objects.
#pragma once

#include <cstdint>

#include "base/crypto/secure_zero.h"

namespace KIVO {
namespace UTILS {
namespace aes_internal {

using kivo_crypto_internal::secure_zero;

// 10, 12 or 14 for 128, 192 or 256 bits; 0 for any other size.
int rounds_for_bits(int keysize);

void encrypt_block(const uint8_t in[16], uint8_t out[16], const uint32_t* w, int rounds);

// The equivalent inverse cipher's schedule (4 * (rounds + 1) words) made from
// the encryption schedule `w`.
void make_decrypt_schedule(const uint32_t* w, int rounds, uint32_t* dk);
void decrypt_block(const uint8_t in[16], uint8_t out[16], const uint32_t* dk, int rounds);

}  // namespace aes_internal
}  // namespace UTILS
}  // namespace KIVO
