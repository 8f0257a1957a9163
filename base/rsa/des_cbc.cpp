// CBC mode for DES, DESX and triple DES.
#include "base/rsa/des.h"
#include "base/rsa/secure_wipe.h"
#include "base/rsa/toolkit_types.h"

namespace {

inline void Xor(uint32_t a[2], const uint32_t b[2]) {
    a[0] ^= b[0];
    a[1] ^= b[1];
}

inline void Copy(uint32_t a[2], const uint32_t b[2]) {
    a[0] = b[0];
    a[1] = b[1];
}

}  // namespace

extern "C" {

// The key schedule is built for one direction, so changing direction takes a new init, not just a
// new flag.
void DES_CBCInit(DES_CBCContext* context,
                 const unsigned char key[8],
                 const unsigned char iv[8],
                 int encrypt) {
    deskey(context->keySchedule, key, encrypt);
    scrunch(context->chain, iv);
    // The chain value changes with each block, so the IV is kept apart for a restart.
    Copy(context->startChain, context->chain);
    context->encrypt = encrypt;
}

// The chain value lives in the context, so a message may be split over several calls, as long as
// each part is a multiple of 8 bytes. A length of 0 succeeds and changes nothing.
int DES_CBCUpdate(DES_CBCContext* context,
                  unsigned char* output,
                  const unsigned char* input,
                  unsigned int len) {
    if (len % 8 != 0)
        return R_ERROR_LENGTH;
    uint32_t in[2], work[2];
    for (unsigned int i = 0; i < len; i += 8) {
        scrunch(in, input + i);
        // Keeps the input block apart from the working copy: decryption needs the ciphertext for
        // the next block, and by then an in-place output has overwritten it.
        Copy(work, in);
        if (context->encrypt) {
            Xor(work, context->chain);
            desfunc(work, context->keySchedule);
            // The chain is always the ciphertext block: the result when encrypting, the saved
            // input when decrypting.
            Copy(context->chain, work);
        } else {
            desfunc(work, context->keySchedule);
            Xor(work, context->chain);
            Copy(context->chain, in);
        }
        unscrunch(output + i, work);
    }
    // One of these two blocks holds the last plaintext. The length error returns before either is
    // filled.
    kivo_rsa::SecureWipe(in, sizeof(in));
    kivo_rsa::SecureWipe(work, sizeof(work));
    return 0;
}

// Starts a new message under the same key and IV without computing the key schedule again.
void DES_CBCRestart(DES_CBCContext* context) {
    Copy(context->chain, context->startChain);
}

// Bytes 0 to 7 of the key feed the DES schedule, 8 to 15 the input whitener and 16 to 23 the
// output whitener.
void DESX_CBCInit(DESX_CBCContext* context,
                  const unsigned char key[24],
                  const unsigned char iv[8],
                  int encrypt) {
    deskey(context->keySchedule, key, encrypt);
    scrunch(context->inWhitener, key + 8);
    scrunch(context->outWhitener, key + 16);
    scrunch(context->chain, iv);
    Copy(context->startChain, context->chain);
    context->encrypt = encrypt;
}

int DESX_CBCUpdate(DESX_CBCContext* context,
                   unsigned char* output,
                   const unsigned char* input,
                   unsigned int len) {
    if (len % 8 != 0)
        return R_ERROR_LENGTH;
    uint32_t in[2], work[2];
    for (unsigned int i = 0; i < len; i += 8) {
        scrunch(in, input + i);
        Copy(work, in);
        if (context->encrypt) {
            // The chain and the input whitener both go in before DES, while the output whitener
            // goes on before the block is chained, so the chain holds the ciphertext as sent out.
            Xor(work, context->chain);
            Xor(work, context->inWhitener);
            desfunc(work, context->keySchedule);
            Xor(work, context->outWhitener);
            Copy(context->chain, work);
        } else {
            // Undoes the encryption steps in reverse, so the output whitener comes off first,
            // whatever its name suggests.
            Xor(work, context->outWhitener);
            desfunc(work, context->keySchedule);
            Xor(work, context->inWhitener);
            Xor(work, context->chain);
            Copy(context->chain, in);
        }
        unscrunch(output + i, work);
    }
    kivo_rsa::SecureWipe(in, sizeof(in));
    kivo_rsa::SecureWipe(work, sizeof(work));
    return 0;
}

void DESX_CBCRestart(DESX_CBCContext* context) {
    Copy(context->chain, context->startChain);
}

void DES3_CBCInit(DES3_CBCContext* context,
                  const unsigned char key[24],
                  const unsigned char iv[8],
                  int encrypt) {
    // Encryption runs K1 forward, K2 backward, K3 forward. With K1 equal to K2 the first two
    // stages cancel out, leaving single DES under K3.
    if (encrypt) {
        deskey(context->keySchedule[0], key, 1);
        deskey(context->keySchedule[1], key + 8, 0);
        deskey(context->keySchedule[2], key + 16, 1);
    } else {
        // The inverse needs both the key order and each stage's direction reversed, so K3 comes
        // first and the middle stage encrypts.
        deskey(context->keySchedule[0], key + 16, 0);
        deskey(context->keySchedule[1], key + 8, 1);
        deskey(context->keySchedule[2], key, 0);
    }
    scrunch(context->chain, iv);
    Copy(context->startChain, context->chain);
    context->encrypt = encrypt;
}

int DES3_CBCUpdate(DES3_CBCContext* context,
                   unsigned char* output,
                   const unsigned char* input,
                   unsigned int len) {
    if (len % 8 != 0)
        return R_ERROR_LENGTH;
    uint32_t in[2], work[2];
    for (unsigned int i = 0; i < len; i += 8) {
        scrunch(in, input + i);
        Copy(work, in);
        if (context->encrypt)
            Xor(work, context->chain);
        // The same loop serves both directions because init stored the schedules in the order of
        // use. Chaining happens only outside the three stages, never between them.
        for (int stage = 0; stage < 3; stage++)
            desfunc(work, context->keySchedule[stage]);
        if (context->encrypt) {
            Copy(context->chain, work);
        } else {
            Xor(work, context->chain);
            Copy(context->chain, in);
        }
        unscrunch(output + i, work);
    }
    kivo_rsa::SecureWipe(in, sizeof(in));
    kivo_rsa::SecureWipe(work, sizeof(work));
    return 0;
}

// Only the chain goes back to the IV; the three schedules and the direction stay as init set them.
void DES3_CBCRestart(DES3_CBCContext* context) {
    Copy(context->chain, context->startChain);
}

}  // extern "C"
