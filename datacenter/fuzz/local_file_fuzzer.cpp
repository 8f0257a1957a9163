// libFuzzer target of the encrypted local-file reader. The first byte picks
// the mode (hex or raw) and what the rest is: the file as read, the cipher
// inside the "ovik" ... "kivo" frame (so decryption, padding and the merged
// content's markers are reached), or a plain text enciphered under the
// storage's own key. A file that reads gives a content which the writer
// writes as a file that reads back to it; merged content that unmerges
// merges and unmerges back to the same content.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/string/kivo_strutf8.h"
#include "datacenter/kernel/storage/aes_cbc.h"
#include "datacenter/kernel/storage/hex_md5_text.h"
#include "datacenter/kernel/storage/kivo_halla_local_storage.h"

namespace {

enum class Form { kAsRead, kFramedCipher, kEncipheredPlain };

std::string Std(const kivo::strutf8& text) {
    return std::string(text.c_str(), text.size());
}

std::string Std(const kivo::stream& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

kivo::strutf8 Kivo(const std::string& text) {
    return kivo::strutf8(text.data(), static_cast<unsigned>(text.size()));
}

KIVO::KivoHallaLocalStorage& Storage() {
    static KIVO::KivoHallaLocalStorage storage(kivo::strutf8("fuzz-storage-key"));
    return storage;
}

std::string FileOf(Form form, const std::string& rest, bool hex) {
    switch (form) {
        case Form::kAsRead:
            return rest;
        case Form::kFramedCipher:
            return "ovik" + (hex ? KIVO::ToLowerHex(rest) : rest) + "kivo";
        case Form::kEncipheredPlain: {
            const std::string cipher = KIVO::AesCbcEncrypt(rest, Std(Storage().GenerateKey(hex)),
                                                           Std(Storage().GenerateIV(hex)), hex);
            return "ovik" + (hex ? KIVO::ToLowerHex(cipher) : cipher) + "kivo";
        }
    }
    return rest;
}

void CheckFile(const std::string& file, bool hex) {
    kivo::strutf8 content;
    Storage().DecryptContent(Kivo(file), content, hex);
    if (content.empty())
        return;
    kivo::strutf8 written;
    Storage().EncryptContent(content, written, hex);
    kivo::strutf8 again;
    Storage().DecryptContent(written, again, hex);
    if (Std(again) != Std(content))
        std::abort();
}

void CheckMerged(const std::string& merged) {
    kivo::strutf8 content;
    Storage().ConvertToOriginalContent(Kivo(merged), content);
    if (content.empty())
        return;
    kivo::strutf8 remerged;
    Storage().ConvertToMergeContent(content, remerged);
    kivo::strutf8 again;
    Storage().ConvertToOriginalContent(remerged, again);
    if (Std(again) != Std(content))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const bool hex = (data[0] & 1) != 0;
    const Form form = static_cast<Form>((data[0] >> 1) % 3);
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    CheckFile(FileOf(form, rest, hex), hex);
    CheckMerged(rest);
    return 0;
}
