/*
 * Signs token requests and decides how long a received token may be reused. The signature joins
 * its inputs without separators, so their order and the exact timestamp matter to the digest.
 * Store sets the expiry from the caller's clock, and IsValid needs seconds from that same clock.
 */
#include "docsview/conversion/kivo_doc_token.h"

#include <algorithm>

#include "base/crypto/kivo_hex.h"
#include "docsview/sdk/kivo_docs_log.h"
#include "docsview/sdk/kivo_settings.h"

namespace KIVO {
namespace {
const char kTag[] = "KEY_QUERY";
}

std::string BuildTokenSignature(KivoSettings& settings, int64_t timestamp) {
    KIVO_DOCS_LOG(3, kTag, "Timestamp: %lld", static_cast<long long>(timestamp));
    const std::string sign = settings.GetAppSign(true);
    const unsigned used = static_cast<unsigned>(std::min<size_t>(sign.size(), 16));
    std::string text = UTILS::KivoBinToHexString(sign.data(), used).c_str();
    text += settings.GetDeviceID();
    text += std::to_string(settings.GetPlatformType());
    text += "1";
    text += std::to_string(timestamp);
    std::string out;
    KivoSettings::CalculateMD5(text, out);
    return out;
}

void KivoDocTokenCache::Store(const std::string& token, int64_t now) {
    token_ = token;
    expiry_ = now + kDocTokenLifetimeS;
}

void KivoDocTokenCache::Clear() {
    token_.clear();
    expiry_ = 0;
}

bool KivoDocTokenCache::IsValid(int64_t now) const {
    // A token stored at 1000 expires at 2800: at 2199 it has 601 s left and passes, at 2200
    // exactly 600 and fails.
    if (token_.empty() || expiry_ <= now || expiry_ - now <= kDocTokenReserveS)
        return false;
    KIVO_DOCS_LOG(3, kTag, "currentTime:%lld, tokentime:%lld", static_cast<long long>(now),
                  static_cast<long long>(expiry_));
    return true;
}

}  // namespace KIVO
