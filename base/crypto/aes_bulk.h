// Internal: AES over runs of whole blocks. Each routine uses the processor's
// AES instructions where present and the portable tables otherwise; both give
// the same bytes. `len` is a multiple of 16 unless said otherwise; input and
// output may be the same buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace KIVO {
namespace UTILS {
namespace aes_internal {

// Tests turn the instructions off to compare both paths; switching on has no
// effect on a processor without them.
bool hardware_aes_enabled();
void set_hardware_aes(bool on);

// `chain` holds the IV on entry and the last cipher block on return.
void cbc_encrypt_blocks(const uint8_t* in,
                        size_t len,
                        uint8_t* out,
                        const uint32_t* w,
                        int rounds,
                        uint8_t chain[16]);
void cbc_decrypt_blocks(const uint8_t* in,
                        size_t len,
                        uint8_t* out,
                        const uint32_t* w,
                        int rounds,
                        uint8_t chain[16]);
void ecb_encrypt_blocks(const uint8_t* in, size_t len, uint8_t* out, const uint32_t* w, int rounds);
void ecb_decrypt_blocks(const uint8_t* in, size_t len, uint8_t* out, const uint32_t* w, int rounds);
// Any length; `counter` is advanced by one per whole block (128-bit,
// big-endian) and a final partial block uses the leading key-stream bytes.
void ctr_crypt(const uint8_t* in,
               size_t len,
               uint8_t* out,
               const uint32_t* w,
               int rounds,
               uint8_t counter[16]);

// The instruction versions; call only when hardware_aes_enabled().
namespace ni {
void cbc_encrypt(const uint8_t* in,
                 size_t len,
                 uint8_t* out,
                 const uint32_t* w,
                 int rounds,
                 uint8_t chain[16]);
void cbc_decrypt(const uint8_t* in,
                 size_t len,
                 uint8_t* out,
                 const uint32_t* w,
                 int rounds,
                 uint8_t chain[16]);
void ecb_encrypt(const uint8_t* in, size_t len, uint8_t* out, const uint32_t* w, int rounds);
void ecb_decrypt(const uint8_t* in, size_t len, uint8_t* out, const uint32_t* w, int rounds);
// Whole blocks only.
void ctr_blocks(const uint8_t* in,
                size_t len,
                uint8_t* out,
                const uint32_t* w,
                int rounds,
                uint8_t counter[16]);
bool supported();
}  // namespace ni

}  // namespace aes_internal
}  // namespace UTILS
}  // namespace KIVO
