// DES-family block ciphers of the public-key toolkit in CBC mode: DES
// (FIPS 46-3), DESX and three-key triple DES (EDE), plus the DES building
// blocks.
//
// Keys: DES 8 bytes (parity bits ignored, no weak-key check); DESX and triple
// DES 24 bytes (DESX: DES key, input whitener, output whitener; triple DES:
// K1, K2, K3). IVs are 8 bytes. Blocks, IVs and whiteners are held as two
// big-endian words. Updates take whole 8-byte blocks only and return 0, or
// R_ERROR_LENGTH with nothing processed; output may be the input buffer. A
// context keeps its key schedules until dropped and belongs to one thread at
// a time.
#pragma once

#include <stdint.h>

#include "base/base_export.h"

extern "C" {

typedef struct {
    uint32_t keySchedule[32];
    uint32_t chain[2];
    uint32_t startChain[2];
    int encrypt;
} DES_CBCContext;

typedef struct {
    uint32_t keySchedule[32];
    uint32_t chain[2];
    uint32_t inWhitener[2];
    uint32_t outWhitener[2];
    uint32_t startChain[2];
    int encrypt;
} DESX_CBCContext;

typedef struct {
    uint32_t keySchedule[3][32];  // in the order the direction applies them
    uint32_t chain[2];
    uint32_t startChain[2];
    int encrypt;
} DES3_CBCContext;

KIVO_BASE_API void DES_CBCInit(DES_CBCContext* context,
                               const unsigned char key[8],
                               const unsigned char iv[8],
                               int encrypt);
KIVO_BASE_API int DES_CBCUpdate(DES_CBCContext* context,
                                unsigned char* output,
                                const unsigned char* input,
                                unsigned int len);
KIVO_BASE_API void DES_CBCRestart(DES_CBCContext* context);

KIVO_BASE_API void DESX_CBCInit(DESX_CBCContext* context,
                                const unsigned char key[24],
                                const unsigned char iv[8],
                                int encrypt);
KIVO_BASE_API int DESX_CBCUpdate(DESX_CBCContext* context,
                                 unsigned char* output,
                                 const unsigned char* input,
                                 unsigned int len);
KIVO_BASE_API void DESX_CBCRestart(DESX_CBCContext* context);

KIVO_BASE_API void DES3_CBCInit(DES3_CBCContext* context,
                                const unsigned char key[24],
                                const unsigned char iv[8],
                                int encrypt);
KIVO_BASE_API int DES3_CBCUpdate(DES3_CBCContext* context,
                                 unsigned char* output,
                                 const unsigned char* input,
                                 unsigned int len);
KIVO_BASE_API void DES3_CBCRestart(DES3_CBCContext* context);

// 8 bytes to two big-endian words, and back.
KIVO_BASE_API void scrunch(uint32_t words[2], const unsigned char bytes[8]);
KIVO_BASE_API void unscrunch(unsigned char bytes[8], const uint32_t words[2]);
// The 16 round keys of one DES stage for one direction (decryption keys in
// reverse round order), two words per round.
KIVO_BASE_API void deskey(uint32_t keySchedule[32], const unsigned char key[8], int encrypt);
// One DES block operation in place.
KIVO_BASE_API void desfunc(uint32_t block[2], const uint32_t keySchedule[32]);

}  // extern "C"
