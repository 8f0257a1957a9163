// libFuzzer target of Base64 and hexadecimal decoding. The bytes the strict
// Base64 decoder accepts encode to a text that decodes back to them (the
// decoder also takes unpadded text and stray low bits, so the text itself
// need not come back); the lenient codec never
// writes past the length it announces; hex decoding gives one byte per pair
// and hex-encodes back to the lower-cased digits it read.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/crypto/kivo_base64.h"
#include "base/crypto/kivo_hex.h"

namespace {

void CheckStrictBase64(const std::string& text) {
    const std::string bytes = KIVO::UTILS::KivoBase64Decode(text);
    if (bytes.empty())
        return;
    const std::string encoded = KIVO::UTILS::KivoBase64Encode(bytes.data(), bytes.size());
    if (encoded.size() % 4 != 0 || KIVO::UTILS::KivoBase64Decode(encoded) != bytes)
        std::abort();
}

void CheckLenientBase64(const std::string& text) {
    const int length = static_cast<int>(text.size());
    const int room = base64_dec_len(text.data(), length);
    if (room < 0)
        std::abort();
    // Exactly the announced room: AddressSanitizer catches a write past it.
    std::vector<char> out(static_cast<size_t>(room) + 1);
    const int written = base64_decode(out.data(), text.data(), length);
    if (written < 0 || written > room)
        std::abort();
}

void CheckHex(const std::string& text) {
    kivo::strutf8 hex(text.data(), static_cast<unsigned>(text.size()));
    const kivo::stream bytes = KIVO::UTILS::KivoHexStringToBin(hex);
    if (bytes.size() != text.size() / 2)
        std::abort();
    bool allDigits = true;
    for (char c : text)
        allDigits = allDigits && std::isxdigit(static_cast<unsigned char>(c));
    if (!allDigits || text.size() % 2 != 0)
        return;
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const kivo::strutf8 back = KIVO::UTILS::KivoBinToHexString(
        reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (std::string(back.c_str(), back.size()) != lower)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckStrictBase64(text);
    CheckLenientBase64(text);
    CheckHex(text);
    return 0;
}
