// libFuzzer target of the encrypted body envelope: the JSON envelope is
// parsed, its "s" hex-decoded, decrypted and unpadded. The first byte picks
// the crypto index (0, 1 or 2) and what the rest is: the body as received,
// the cipher inside an envelope (so decryption and padding are reached), or
// a plain text the library's own writer enciphers. A body that is refused
// is left as it came; a body that is deciphered enciphers again to a body
// that deciphers to the same text; the writer's envelope always reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/storage/hex_md5_text.h"

namespace {

enum class Form { kAsReceived, kCipherInEnvelope, kWrittenPlain };

std::string BodyOf(Form form, const std::string& rest, int index) {
    switch (form) {
        case Form::kAsReceived:
            return rest;
        case Form::kCipherInEnvelope:
            return "{\"s\":\"" + KIVO::ToLowerHex(rest) + "\"}";
        case Form::kWrittenPlain:
            return KIVO::EncryptJSONBody(rest, index);
    }
    return rest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const int index = data[0] % 3;
    const Form form = static_cast<Form>((data[0] / 3) % 3);
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string body = BodyOf(form, rest, index);

    std::string out;
    const bool accepted = KIVO::DecryptJSONBody(body, out, index);
    if (!accepted || index == 0 || out == body) {
        if (out != body)
            std::abort();
    } else {
        // Deciphered: a non-empty text without NUL, which the writer
        // enciphers to a body that reads back to it.
        if (out.empty() || std::memchr(out.data(), '\0', out.size()) != nullptr)
            std::abort();
        std::string again;
        if (!KIVO::DecryptJSONBody(KIVO::EncryptJSONBody(out, index), again, index) || again != out)
            std::abort();
    }
    if (form == Form::kWrittenPlain && index != 0) {
        // The text up to its first NUL is what the reader gives back; an
        // empty one is refused.
        const std::string expected(rest.c_str());
        if (accepted != !expected.empty() || (accepted && out != expected))
            std::abort();
    }
    return 0;
}
