#include "datacenter/kernel/storage/local_file_codec.h"

#include <utility>

#include "datacenter/kernel/storage/aes_cbc.h"
#include "datacenter/kernel/storage/hex_md5_text.h"
#include "datacenter/kernel/storage/pkcs7_padding.h"

namespace KIVO {

namespace {

const char kHead[] = "ovik";
const char kTail[] = "kivo";
constexpr size_t kFrame = 4;
constexpr size_t kMarker = 32;

}  // namespace

LocalFileCodec::LocalFileCodec(std::string storageKey,
                               uint32_t rawKeyNumber,
                               const std::array<unsigned char, 32>& rawIvTable,
                               std::string hexIv)
    : storage_key_(std::move(storageKey)),
      raw_key_number_(rawKeyNumber),
      raw_iv_table_(rawIvTable),
      hex_iv_(std::move(hexIv)) {}

std::string LocalFileCodec::Key(bool hex) const {
    if (hex)
        return Md5Hex(storage_key_);
    return Md5Bytes(std::to_string(raw_key_number_));
}

std::string LocalFileCodec::KeyFromText(const std::string& keyText, bool hex) const {
    return hex ? Md5Hex(keyText) : Md5Bytes(keyText);
}

std::string LocalFileCodec::IV(bool hex) const {
    if (hex)
        return hex_iv_;
    const std::string tail(reinterpret_cast<const char*>(raw_iv_table_.data()) + 16, 16);
    return Md5Bytes(ToLowerHex(tail));
}

std::string LocalFileCodec::Merge(const std::string& content) const {
    const size_t p = raw_key_number_ % 100;
    std::string merged = Md5Hex("kivo");
    if (p != 0 && content.size() > 100) {
        merged.append(content, 0, p);
        merged += Md5Hex(std::to_string(raw_key_number_));
        merged.append(content, p, std::string::npos);
    } else {
        merged += content;
    }
    merged += Md5Hex("ovik");
    return merged;
}

bool LocalFileCodec::Unmerge(const std::string& merged, std::string& out) const {
    const size_t p = raw_key_number_ % 100;
    if (merged.compare(0, kMarker, Md5Hex("kivo")) != 0)
        return false;
    const size_t tail = merged.rfind(Md5Hex("ovik"));
    if (tail == std::string::npos)
        return false;
    if (p != 0 && merged.size() > 3 * kMarker + 100) {
        if (merged.compare(kMarker + p, kMarker, Md5Hex(std::to_string(raw_key_number_))) != 0)
            return false;
        const size_t second_start = p + 2 * kMarker;
        if (tail <= second_start)
            return false;
        out = merged.substr(kMarker, p) + merged.substr(second_start, tail - second_start);
        return true;
    }
    if (tail <= kMarker)
        return false;
    out = merged.substr(kMarker, tail - kMarker);
    return true;
}

std::string LocalFileCodec::Encrypt(const std::string& content, bool hex) const {
    const std::string plain = hex ? content : Merge(content);
    const std::string cipher = AesCbcEncrypt(plain, Key(hex), IV(hex), hex);
    if (cipher.empty())
        return std::string();
    std::string framed(kHead);
    framed += hex ? ToLowerHex(cipher) : cipher;
    framed += kTail;
    return framed;
}

bool LocalFileCodec::Decrypt(const std::string& in,
                             std::string& out,
                             const std::string& key,
                             bool hex) const {
    if (in.size() < 2 * kFrame || in.compare(0, kFrame, kHead) != 0 ||
        in.compare(in.size() - kFrame, kFrame, kTail) != 0)
        return false;
    const char* payload = in.data() + kFrame;
    const size_t payload_len = in.size() - 2 * kFrame;
    const std::string cipher =
        hex ? FromHexLenient(payload, payload_len) : std::string(payload, payload_len);
    std::string plain;
    if (!AesCbcDecrypt(cipher, key, IV(hex), plain))
        return false;
    if (hex) {
        // A wrong key or damaged bytes show up here; without the check the
        // garbage would load as content.
        if (!StripPkcs7Padding(plain))
            return false;
        out = std::move(plain);
        return true;
    }
    return Unmerge(plain, out);
}

}  // namespace KIVO
