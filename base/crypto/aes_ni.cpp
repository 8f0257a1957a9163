// AES with the processor's instructions. The FIPS-197 schedule words are
// turned into the instructions' byte order (row 0 first) per call, so results
// are those of the portable tables.
#include <cstring>

#include "base/crypto/aes_bulk.h"
#include "base/crypto/secure_zero.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KIVO_AES_NI 1
// Lets these functions use the instructions without enabling them for the whole file. Nothing
// checks the processor at the call, so supported() must have returned true beforehand.
#define KIVO_AES_TARGET __attribute__((target("aes,ssse3")))
#endif

namespace KIVO {
namespace UTILS {
namespace aes_internal {
namespace ni {

#if KIVO_AES_NI

namespace {

// The largest case, 14 rounds, needs one key more than it has rounds.
constexpr int kMaxRoundKeys = 15;

// Wipes the expanded keys when the call ends.
struct RoundKeys {
    __m128i k[kMaxRoundKeys];
    int rounds;
    ~RoundKeys() { kivo_crypto_internal::secure_zero(k, sizeof(k)); }
};

// Reads 4 * (rounds + 1) words from w, which need not be aligned to 16 bytes.
KIVO_AES_TARGET void load_encrypt_keys(const uint32_t* w, int rounds, RoundKeys* rk) {
    // Reverses the bytes within each 32-bit word. The word 0x01020304 lies in memory as 04 03 02
    // 01 on this little-endian processor and becomes 01 02 03 04.
    const __m128i swap = _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
    rk->rounds = rounds;
    for (int r = 0; r <= rounds; ++r)
        rk->k[r] =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 4 * r)), swap);
}

// The equivalent inverse cipher's keys.
KIVO_AES_TARGET void load_decrypt_keys(const uint32_t* w, int rounds, RoundKeys* dk) {
    RoundKeys ek{};
    load_encrypt_keys(w, rounds, &ek);
    dk->rounds = rounds;
    dk->k[0] = ek.k[rounds];
    // The round keys are used in reverse, and the inner ones pass through the inverse MixColumns
    // step because aesdec expects them so. With 10 rounds, key 1 comes from encryption key 9,
    // while keys 0 and 10 are plain copies of 10 and 0.
    for (int r = 1; r < rounds; ++r)
        dk->k[r] = _mm_aesimc_si128(ek.k[rounds - r]);
    dk->k[rounds] = ek.k[0];
}

// Key 0 is mixed in first, then come rounds - 1 full rounds, and the last round uses the
// instruction that leaves out MixColumns.
KIVO_AES_TARGET inline __m128i encrypt1(__m128i x, const RoundKeys& rk) {
    x = _mm_xor_si128(x, rk.k[0]);
    for (int r = 1; r < rk.rounds; ++r)
        x = _mm_aesenc_si128(x, rk.k[r]);
    return _mm_aesenclast_si128(x, rk.k[rk.rounds]);
}

// Needs the keys from load_decrypt_keys(); encryption keys would give wrong output.
KIVO_AES_TARGET inline __m128i decrypt1(__m128i x, const RoundKeys& dk) {
    x = _mm_xor_si128(x, dk.k[0]);
    for (int r = 1; r < dk.rounds; ++r)
        x = _mm_aesdec_si128(x, dk.k[r]);
    return _mm_aesdeclast_si128(x, dk.k[dk.rounds]);
}

// Four independent blocks at once keep the AES unit busy.
KIVO_AES_TARGET inline void encrypt4(__m128i* x, const RoundKeys& rk) {
    // The same steps as encrypt1() for each block, with the results written back to x.
    __m128i a = _mm_xor_si128(x[0], rk.k[0]), b = _mm_xor_si128(x[1], rk.k[0]);
    __m128i c = _mm_xor_si128(x[2], rk.k[0]), d = _mm_xor_si128(x[3], rk.k[0]);
    for (int r = 1; r < rk.rounds; ++r) {
        const __m128i k = rk.k[r];
        a = _mm_aesenc_si128(a, k);
        b = _mm_aesenc_si128(b, k);
        c = _mm_aesenc_si128(c, k);
        d = _mm_aesenc_si128(d, k);
    }
    const __m128i last = rk.k[rk.rounds];
    x[0] = _mm_aesenclast_si128(a, last);
    x[1] = _mm_aesenclast_si128(b, last);
    x[2] = _mm_aesenclast_si128(c, last);
    x[3] = _mm_aesenclast_si128(d, last);
}

// Four-block form of decrypt1(), also working in place and with the decryption keys.
KIVO_AES_TARGET inline void decrypt4(__m128i* x, const RoundKeys& dk) {
    __m128i a = _mm_xor_si128(x[0], dk.k[0]), b = _mm_xor_si128(x[1], dk.k[0]);
    __m128i c = _mm_xor_si128(x[2], dk.k[0]), d = _mm_xor_si128(x[3], dk.k[0]);
    for (int r = 1; r < dk.rounds; ++r) {
        const __m128i k = dk.k[r];
        a = _mm_aesdec_si128(a, k);
        b = _mm_aesdec_si128(b, k);
        c = _mm_aesdec_si128(c, k);
        d = _mm_aesdec_si128(d, k);
    }
    const __m128i last = dk.k[dk.rounds];
    x[0] = _mm_aesdeclast_si128(a, last);
    x[1] = _mm_aesdeclast_si128(b, last);
    x[2] = _mm_aesdeclast_si128(c, last);
    x[3] = _mm_aesdeclast_si128(d, last);
}

// Unaligned access, so callers' buffers may start at any address.
KIVO_AES_TARGET inline __m128i load(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

KIVO_AES_TARGET inline void store(uint8_t* p, __m128i x) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x);
}

// Adds 1 to the 16-byte big-endian counter.
inline void next_counter(uint8_t counter[16]) {
    // The carry moves left only while a byte wraps to zero: an ending of 00 ff becomes 01 00. A
    // counter of all ff bytes wraps to all zeros.
    for (int i = 15; i >= 0; --i)
        if (++counter[i] != 0)
            break;
}

}  // namespace

bool supported() {
    // Makes the processor data ready even if this runs during static initialisation, before the
    // runtime has filled it in.
    __builtin_cpu_init();
    // SSSE3 is needed as well, for the byte shuffle that loads the keys.
    return __builtin_cpu_supports("aes") && __builtin_cpu_supports("ssse3");
}

KIVO_AES_TARGET void cbc_encrypt(const uint8_t* in,
                                 size_t len,
                                 uint8_t* out,
                                 const uint32_t* w,
                                 int rounds,
                                 uint8_t chain[16]) {
    RoundKeys rk;
    load_encrypt_keys(w, rounds, &rk);
    __m128i c = load(chain);
    for (size_t off = 0; off < len; off += 16) {
        // Each block needs the cipher block before it, so encryption cannot use the four-block
        // path as decryption does.
        c = encrypt1(_mm_xor_si128(load(in + off), c), rk);
        store(out + off, c);
    }
    store(chain, c);
}

KIVO_AES_TARGET void cbc_decrypt(const uint8_t* in,
                                 size_t len,
                                 uint8_t* out,
                                 const uint32_t* w,
                                 int rounds,
                                 uint8_t chain[16]) {
    RoundKeys dk;
    load_decrypt_keys(w, rounds, &dk);
    __m128i prev = load(chain);
    size_t off = 0;
    // Decryption depends only on cipher blocks already at hand, so four can run together. A length
    // of 96 takes one pass here and two in the single-block loop.
    for (; off + 64 <= len; off += 64) {
        __m128i c[4], x[4];
        // All four cipher blocks are read before any output is stored. The copies in c remain
        // available for chaining even when the output overwrites the input.
        for (int i = 0; i < 4; ++i)
            x[i] = c[i] = load(in + off + 16 * i);
        decrypt4(x, dk);
        store(out + off, _mm_xor_si128(x[0], prev));
        for (int i = 1; i < 4; ++i)
            store(out + off + 16 * i, _mm_xor_si128(x[i], c[i - 1]));
        prev = c[3];
    }
    for (; off < len; off += 16) {
        const __m128i c = load(in + off);
        store(out + off, _mm_xor_si128(decrypt1(c, dk), prev));
        prev = c;
    }
    // Leaves the last cipher block for the next call; with a length of zero the chain is
    // unchanged.
    store(chain, prev);
}

KIVO_AES_TARGET void ecb_encrypt(const uint8_t* in,
                                 size_t len,
                                 uint8_t* out,
                                 const uint32_t* w,
                                 int rounds) {
    RoundKeys rk;
    load_encrypt_keys(w, rounds, &rk);
    size_t off = 0;
    for (; off + 64 <= len; off += 64) {
        __m128i x[4];
        for (int i = 0; i < 4; ++i)
            x[i] = load(in + off + 16 * i);
        encrypt4(x, rk);
        for (int i = 0; i < 4; ++i)
            store(out + off + 16 * i, x[i]);
    }
    // Handles the zero to three blocks left over. Each turn reads and writes a full 16 bytes, so
    // the length must be a multiple of 16.
    for (; off < len; off += 16)
        store(out + off, encrypt1(load(in + off), rk));
}

KIVO_AES_TARGET void ecb_decrypt(const uint8_t* in,
                                 size_t len,
                                 uint8_t* out,
                                 const uint32_t* w,
                                 int rounds) {
    RoundKeys dk;
    // ECB decryption, too, takes the encryption schedule and derives its own keys from it.
    load_decrypt_keys(w, rounds, &dk);
    size_t off = 0;
    for (; off + 64 <= len; off += 64) {
        __m128i x[4];
        for (int i = 0; i < 4; ++i)
            x[i] = load(in + off + 16 * i);
        decrypt4(x, dk);
        for (int i = 0; i < 4; ++i)
            store(out + off + 16 * i, x[i]);
    }
    for (; off < len; off += 16)
        store(out + off, decrypt1(load(in + off), dk));
}

KIVO_AES_TARGET void ctr_blocks(const uint8_t* in,
                                size_t len,
                                uint8_t* out,
                                const uint32_t* w,
                                int rounds,
                                uint8_t counter[16]) {
    RoundKeys rk;
    load_encrypt_keys(w, rounds, &rk);
    size_t off = 0;
    for (; off + 64 <= len; off += 64) {
        __m128i x[4];
        // Takes four successive counter values, leaving the counter at the first unused one.
        for (int i = 0; i < 4; ++i) {
            x[i] = load(counter);
            next_counter(counter);
        }
        // CTR encrypts the counters and XORs the result with the data, so the same call both
        // encrypts and decrypts.
        encrypt4(x, rk);
        for (int i = 0; i < 4; ++i)
            store(out + off + 16 * i, _mm_xor_si128(x[i], load(in + off + 16 * i)));
    }
    for (; off < len; off += 16) {
        const __m128i x = encrypt1(load(counter), rk);
        next_counter(counter);
        store(out + off, _mm_xor_si128(x, load(in + off)));
    }
}

#else  // no AES instructions on this architecture

// Keeps the flag in aes_bulk.cpp off, so its routines take the portable path here.
bool supported() {
    return false;
}
// These empty bodies satisfy the linker for the calls in aes_bulk.cpp; they write no output.
void cbc_encrypt(const uint8_t*, size_t, uint8_t*, const uint32_t*, int, uint8_t*) {}
void cbc_decrypt(const uint8_t*, size_t, uint8_t*, const uint32_t*, int, uint8_t*) {}
void ecb_encrypt(const uint8_t*, size_t, uint8_t*, const uint32_t*, int) {}
void ecb_decrypt(const uint8_t*, size_t, uint8_t*, const uint32_t*, int) {}
void ctr_blocks(const uint8_t*, size_t, uint8_t*, const uint32_t*, int, uint8_t*) {}

#endif

}  // namespace ni
}  // namespace aes_internal
}  // namespace UTILS
}  // namespace KIVO
