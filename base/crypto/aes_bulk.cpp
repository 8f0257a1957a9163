/*
 * Runs CBC, ECB and CTR over buffers, handing each call either to the ni routines or to a loop
 * over single blocks. One shared flag, read as a call starts, makes that choice. Callers pass the
 * encryption schedule in both directions; portable CBC and ECB decryption derive the inverse
 * schedule on each call and wipe it afterwards. CBC and CTR keep their position in the caller's
 * chain or counter, so a message can be processed in several calls.
 */
#include "base/crypto/aes_bulk.h"

#include <atomic>
#include <cstring>

#include "base/crypto/aes_block.h"
#include "base/crypto/kivo_aes.h"

namespace KIVO {
namespace UTILS {
namespace aes_internal {

namespace {

// Set from the processor check on first use; initialising a local static is thread-safe.
std::atomic<bool>& hardware_flag() {
    static std::atomic<bool> flag{ni::supported()};
    return flag;
}

inline void xor16(const uint8_t* a, const uint8_t* b, uint8_t* out) {
    for (int i = 0; i < 16; ++i)
        out[i] = a[i] ^ b[i];
}

}  // namespace

bool hardware_aes_enabled() {
    return hardware_flag().load(std::memory_order_relaxed);
}

void set_hardware_aes(bool on) {
    // The support test keeps the flag off where the ni routines cannot run. Relaxed order is
    // enough because the flag publishes no other data.
    hardware_flag().store(on && ni::supported(), std::memory_order_relaxed);
}

void cbc_encrypt_blocks(const uint8_t* in,
                        size_t len,
                        uint8_t* out,
                        const uint32_t* w,
                        int rounds,
                        uint8_t chain[16]) {
    if (hardware_aes_enabled())
        return ni::cbc_encrypt(in, len, out, w, rounds, chain);
    for (size_t off = 0; off < len; off += 16) {
        uint8_t block[16];
        xor16(in + off, chain, block);
        // Encrypting straight into chain leaves the cipher block there as input for the next
        // round.
        encrypt_block(block, chain, w, rounds);
        std::memcpy(out + off, chain, 16);
    }
}

void cbc_decrypt_blocks(const uint8_t* in,
                        size_t len,
                        uint8_t* out,
                        const uint32_t* w,
                        int rounds,
                        uint8_t chain[16]) {
    if (hardware_aes_enabled())
        return ni::cbc_decrypt(in, len, out, w, rounds, chain);
    uint32_t dk[kAesMaxScheduleWords];
    make_decrypt_schedule(w, rounds, dk);
    for (size_t off = 0; off < len; off += 16) {
        uint8_t cipher[16];
        uint8_t plain[16];
        // The cipher block is saved first, because writing the output may overwrite it when both
        // buffers are the same, and it is the next chain value.
        std::memcpy(cipher, in + off, 16);
        decrypt_block(cipher, plain, dk, rounds);
        xor16(plain, chain, out + off);
        std::memcpy(chain, cipher, 16);
    }
    secure_zero(dk, sizeof(dk));
}

void ecb_encrypt_blocks(const uint8_t* in,
                        size_t len,
                        uint8_t* out,
                        const uint32_t* w,
                        int rounds) {
    if (hardware_aes_enabled())
        return ni::ecb_encrypt(in, len, out, w, rounds);
    for (size_t off = 0; off < len; off += 16)
        encrypt_block(in + off, out + off, w, rounds);
}

void ecb_decrypt_blocks(const uint8_t* in,
                        size_t len,
                        uint8_t* out,
                        const uint32_t* w,
                        int rounds) {
    if (hardware_aes_enabled())
        return ni::ecb_decrypt(in, len, out, w, rounds);
    uint32_t dk[kAesMaxScheduleWords];
    make_decrypt_schedule(w, rounds, dk);
    for (size_t off = 0; off < len; off += 16)
        decrypt_block(in + off, out + off, dk, rounds);
    secure_zero(dk, sizeof(dk));
}

void ctr_crypt(const uint8_t* in,
               size_t len,
               uint8_t* out,
               const uint32_t* w,
               int rounds,
               uint8_t counter[16]) {
    // For a length of 37 this is 32, leaving 5 bytes for the tail below.
    const size_t whole = len / 16 * 16;
    if (hardware_aes_enabled()) {
        ni::ctr_blocks(in, whole, out, w, rounds, counter);
    } else {
        uint8_t stream[16];
        for (size_t off = 0; off < whole; off += 16) {
            encrypt_block(counter, stream, w, rounds);
            xor16(in + off, stream, out + off);
            increment_iv(counter, kAesBlockSize);
        }
        secure_zero(stream, sizeof(stream));
    }
    // The tail does not advance the counter, so only the last call of a stream may have a length
    // that is not a multiple of 16.
    if (whole < len) {
        uint8_t stream[16];
        encrypt_block(counter, stream, w, rounds);
        for (size_t i = 0; whole + i < len; ++i)
            out[whole + i] = in[whole + i] ^ stream[i];
        secure_zero(stream, sizeof(stream));
    }
}

}  // namespace aes_internal
}  // namespace UTILS
}  // namespace KIVO
