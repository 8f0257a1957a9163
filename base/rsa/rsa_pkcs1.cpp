/*
 * Builds and checks padded blocks around the raw RSA operations. A block is a zero byte, a type
 * byte, padding, a zero separator and the message, together filling the modulus length k.
 * Encrypting lays out the block and then runs the operation; decrypting runs the operation first,
 * then scans for the separator and copies what follows. RSAPublicDecrypt reads what
 * RSAPrivateEncrypt made, and RSAPrivateDecrypt what RSAPublicEncrypt made.
 */
#include "base/rsa/rsa_pkcs1.h"

#include <string.h>

#include "base/rsa/byte_copy.h"
#include "base/rsa/random_pool.h"
#include "base/rsa/rsa_primitives.h"
#include "base/rsa/secure_wipe.h"

using kivo_rsa::ModulusLength;
using kivo_rsa::SecureWipe;

namespace {

// At least eight padding bytes: the separator sits at position 10 or later.
constexpr unsigned int kMinSeparatorPosition = 10;

// The 11 bytes are the leading zero, the type, eight padding bytes and the separator, so a
// 128-byte modulus takes at most 117 bytes. The sum is widened because an inputLen of 0xffffffff
// would otherwise wrap to 10 and pass.
bool TooLongForBlock(unsigned int inputLen, unsigned int k) {
    return (unsigned long long)inputLen + 11 > k;
}

}  // namespace

extern "C" {

int RSAPublicEncrypt(unsigned char* output,
                     unsigned int* outputLen,
                     const unsigned char* input,
                     unsigned int inputLen,
                     const R_PublicKey* publicKey,
                     R_RandomPool* pool) {
    unsigned int k = ModulusLength(publicKey->bits);
    if (k == 0 || TooLongForBlock(inputLen, k))
        return R_ERROR_LENGTH;
    // Checked up front because the padding loop ignores the result of R_GenerateBytes: with an
    // unseeded pool byte would stay 0 and the loop would never end.
    unsigned int needed = 0;
    R_GetRandomBytesNeeded(&needed, pool);
    if (needed != 0)
        return R_ERROR_UNSEEDED;

    unsigned char block[R_MAX_MODULUS_LEN];
    block[0] = 0;
    block[1] = 2;
    // With k 128 and a 16-byte input the separator is at 111, padding fills 2 to 110 and the input
    // 112 to 127.
    unsigned int separator = k - inputLen - 1;
    for (unsigned int i = 2; i < separator; i++) {
        unsigned char byte = 0;
        // Zero bytes are drawn again, since decryption takes the first zero after the type byte as
        // the separator.
        do {
            R_GenerateBytes(&byte, 1, pool);
        } while (byte == 0);
        block[i] = byte;
    }
    block[separator] = 0;
    kivo_rsa::CopyBytes(&block[separator + 1], input, inputLen);

    int status = kivo_rsa::PublicOperation(output, outputLen, block, k, publicKey);
    SecureWipe(block, sizeof(block));
    return status;
}

int RSAPrivateEncrypt(unsigned char* output,
                      unsigned int* outputLen,
                      const unsigned char* input,
                      unsigned int inputLen,
                      const R_PrivateKey* privateKey) {
    unsigned int k = ModulusLength(privateKey->bits);
    if (k == 0 || TooLongForBlock(inputLen, k))
        return R_ERROR_LENGTH;

    unsigned char block[R_MAX_MODULUS_LEN];
    block[0] = 0;
    block[1] = 1;
    unsigned int separator = k - inputLen - 1;
    // TooLongForBlock keeps separator at 10 or more, so this count is at least 8 and cannot wrap.
    memset(&block[2], 0xff, separator - 2);
    block[separator] = 0;
    kivo_rsa::CopyBytes(&block[separator + 1], input, inputLen);

    int status = kivo_rsa::PrivateOperation(output, outputLen, block, k, privateKey);
    SecureWipe(block, sizeof(block));
    return status;
}

int RSAPublicDecrypt(unsigned char* output,
                     unsigned int* outputLen,
                     const unsigned char* input,
                     unsigned int inputLen,
                     const R_PublicKey* publicKey) {
    unsigned int k = ModulusLength(publicKey->bits);
    if (k == 0 || inputLen > k)
        return R_ERROR_LENGTH;

    unsigned char block[R_MAX_MODULUS_LEN] = {0};
    unsigned int blockLen = 0;
    int status = kivo_rsa::PublicOperation(block, &blockLen, input, inputLen, publicKey);
    if (status == 0 && blockLen != k)
        status = R_ERROR_LENGTH;
    if (status == 0 && (block[0] != 0 || block[1] != 1))
        status = R_ERROR_BAD_VALUE;
    unsigned int i = 2;
    if (status == 0) {
        // Stopping at k - 1 keeps the scan inside the block when the rest is all 0xff; that last
        // byte then fails the zero test. A separator in the last byte gives an empty message.
        while (i < k - 1 && block[i] == 0xff)
            i++;
        if (block[i] != 0 || i < kMinSeparatorPosition)
            status = R_ERROR_BAD_VALUE;
    }
    if (status == 0) {
        *outputLen = k - i - 1;
        kivo_rsa::CopyBytes(output, &block[i + 1], *outputLen);
    }
    SecureWipe(block, sizeof(block));
    return status;
}

int RSAPrivateDecrypt(unsigned char* output,
                      unsigned int* outputLen,
                      const unsigned char* input,
                      unsigned int inputLen,
                      const R_PrivateKey* privateKey) {
    unsigned int k = ModulusLength(privateKey->bits);
    if (k == 0 || inputLen > k)
        return R_ERROR_LENGTH;

    unsigned char block[R_MAX_MODULUS_LEN] = {0};
    unsigned int blockLen = 0;
    int status = kivo_rsa::PrivateOperation(block, &blockLen, input, inputLen, privateKey);
    if (status == 0 && blockLen != k)
        status = R_ERROR_LENGTH;
    if (status == 0 && (block[0] != 0 || block[1] != 2))
        status = R_ERROR_BAD_VALUE;
    unsigned int i = 2;
    if (status == 0) {
        // A separator in the last byte is an empty message, as encryption
        // makes it for empty input.
        while (i < k && block[i] != 0)
            i++;
        // i equal to k means no separator was found. The position check also limits the message to
        // k - 11 bytes.
        if (i == k || i < kMinSeparatorPosition)
            status = R_ERROR_BAD_VALUE;
    }
    if (status == 0) {
        *outputLen = k - i - 1;
        kivo_rsa::CopyBytes(output, &block[i + 1], *outputLen);
    }
    SecureWipe(block, sizeof(block));
    return status;
}

}  // extern "C"
