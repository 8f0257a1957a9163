#include "gateway/core/gateway_version.h"

#include "base/crypto/kivo_md5.h"
#include "gateway/core/gateway_builtins.h"

namespace KIVO {
namespace GATEWAY {

const char* GetSdkVersionText() {
    return kSdkVersion;
}

}  // namespace GATEWAY

void CalculateMD5(const std::string& text, std::string& out) {
    static const char kHex[] = "0123456789abcdef";
    unsigned char digest[16];
    md5_hashbuffer(digest, text.data(), static_cast<unsigned>(text.size()));
    out.clear();
    for (unsigned char byte : digest) {
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 0x0f]);
    }
}

}  // namespace KIVO
