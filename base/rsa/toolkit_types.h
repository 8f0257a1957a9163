// Records, limits, error codes and algorithm identifiers shared by the whole
// public-key toolkit.
//
// Every record is allocated and owned by the caller; the toolkit keeps no state
// between calls and never allocates. Big numbers inside records are big-endian,
// right-aligned in their field. Key records keep the exact byte layout of
// stored key images (258 and 706 bytes, no padding).
#pragma once

#include <stdint.h>

#define R_MIN_MODULUS_BITS 508
#define R_MAX_MODULUS_BITS 1024
#define R_MAX_MODULUS_LEN ((R_MAX_MODULUS_BITS + 7) / 8)
#define R_MAX_PRIME_BITS ((R_MAX_MODULUS_BITS + 1) / 2)
#define R_MAX_PRIME_LEN ((R_MAX_PRIME_BITS + 7) / 8)
#define R_MAX_DIGEST_LEN 20
#define R_SEED_BYTES 256
#define R_CREATE_SEED_BYTES 512

// Status codes; 0 is success.
#define R_ERROR_CONTENT_TEXT 1024
#define R_ERROR_BAD_VALUE 1025
#define R_ERROR_DIGEST_ID 1026
#define R_ERROR_TEXT 1027
#define R_ERROR_WRONG_KEY 1028
#define R_ERROR_KEY_TEXT 1029
#define R_ERROR_LENGTH 1030
#define R_ERROR_MODULUS_SIZE 1031
#define R_ERROR_UNSEEDED 1032
#define R_ERROR_PRIVATE_KEY 1033
#define R_ERROR_PUBLIC_KEY 1034
#define R_ERROR_SIGNATURE 1035
#define R_ERROR_SIGNATURE_TEXT 1036
#define R_ERROR_CIPHER_ID 1037

// Digest ids (the MD ids are also the last arc of the algorithm's identifier).
#define R_DIGEST_MD2 2
#define R_DIGEST_SHS 3
#define R_DIGEST_MD4 4
#define R_DIGEST_MD5 5

// Envelope cipher ids.
#define R_CIPHER_DES_CBC 1
#define R_CIPHER_DES_EDE2_CBC 2
#define R_CIPHER_DES_EDE3_CBC 3
#define R_CIPHER_DESX_CBC 4

extern "C" {

typedef struct {
    uint16_t bits;
    unsigned char modulus[R_MAX_MODULUS_LEN];
    unsigned char publicExponent[R_MAX_MODULUS_LEN];
} R_PublicKey;

typedef struct {
    uint16_t bits;
    unsigned char modulus[R_MAX_MODULUS_LEN];
    unsigned char publicExponent[R_MAX_MODULUS_LEN];
    unsigned char privateExponent[R_MAX_MODULUS_LEN];
    unsigned char prime1[R_MAX_PRIME_LEN];  // the larger prime
    unsigned char prime2[R_MAX_PRIME_LEN];
    unsigned char exponent1[R_MAX_PRIME_LEN];    // d mod (prime1 - 1)
    unsigned char exponent2[R_MAX_PRIME_LEN];    // d mod (prime2 - 1)
    unsigned char coefficient[R_MAX_PRIME_LEN];  // prime2^-1 mod prime1
} R_PrivateKey;

typedef struct {
    uint32_t bits;
    int32_t useF4;  // nonzero: public exponent 65537, zero: 3
} R_KeyPairRequest;

typedef struct {
    uint32_t seedBytesNeeded;
    unsigned char state[16];  // 128-bit big-endian number
    uint32_t outputLeft;      // unread bytes at the end of output
    unsigned char output[16];
} R_RandomPool;

typedef struct {
    unsigned char* prime;
    uint32_t primeLen;
    unsigned char* generator;
    uint32_t generatorLen;
} R_DhParams;

typedef struct {
    uint16_t version;
    uint32_t flags;
    unsigned char maker[32];
    uint32_t algorithms;
} R_ToolkitInfo;

}  // extern "C"

static_assert(sizeof(R_PublicKey) == 258, "stored public key images are 258 bytes");
static_assert(sizeof(R_PrivateKey) == 706, "stored private key images are 706 bytes");
