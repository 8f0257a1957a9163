/*
 * Enciphers and deciphers buffers through OpenSSL's EVP interface. AES_Encrypt and AES_Decrypt
 * check their arguments and share run, which takes the direction as a flag; each call has its own
 * context and buffer.
 */
#include "platform/widget_toolkit/kivo_security.h"

#include <cstring>
#include <memory>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace KIVO {
namespace Security {
namespace {

constexpr int kBlock = 16;

// Lets the unique_ptr in run free the context on every return path.
struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// Runs the whole cipher into a private buffer; copies out only when asked.
int run(bool encrypt,
        const unsigned char* input,
        int length,
        unsigned char* output,
        const char* key,
        const char* iv) {
    std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context)
        return 0;
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr,
                          reinterpret_cast<const unsigned char*>(key),
                          reinterpret_cast<const unsigned char*>(iv), encrypt ? 1 : 0) != 1) {
        return 0;
    }
    // Padding adds 1 to 16 bytes, so one spare block is enough: 5 bytes become 16, and 16 become
    // 32.
    std::vector<unsigned char> result(static_cast<size_t>(length) + kBlock);
    int written = 0;
    int tail = 0;
    // The final call writes behind what the update wrote and, when deciphering, checks the
    // padding. If it fails, the size is 0 and nothing reaches `output`, though the update has
    // already produced bytes.
    const bool ok =
        EVP_CipherUpdate(context.get(), result.data(), &written, input, length) == 1 &&
        EVP_CipherFinal_ex(context.get(), result.data() + written, &tail) == 1;
    const int size = ok ? written + tail : 0;
    if (size > 0 && output != nullptr)
        std::memcpy(output, result.data(), static_cast<size_t>(size));
    // The buffer may hold plain text; an ordinary memset just before it is freed could be
    // optimised away.
    OPENSSL_cleanse(result.data(), result.size());
    return size;
}

}  // namespace

int AES_Decrypt(const unsigned char* input,
                int length,
                unsigned char* output,
                const char* key,
                const char* iv) {
    if (input == nullptr || key == nullptr || iv == nullptr || length <= 0 ||
        length % kBlock != 0) {
        return 0;
    }
    return run(false, input, length, output, key, iv);
}

int AES_Encrypt(const unsigned char* input,
                int length,
                unsigned char* output,
                const char* key,
                const char* iv) {
    // A length of 0 is allowed and gives one block of padding, 16 bytes.
    if (input == nullptr || key == nullptr || iv == nullptr || length < 0)
        return 0;
    return run(true, input, length, output, key, iv);
}

}  // namespace Security
}  // namespace KIVO
