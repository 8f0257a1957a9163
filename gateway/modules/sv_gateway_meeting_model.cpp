#include "gateway/modules/sv_gateway_meeting_model.h"

#include "base/crypto/kivo_crypto.h"
#include "base/crypto/kivo_hex.h"
#include "base/json/kivo_json_parser.h"
#include "gateway/core/gateway_version.h"
#include "gateway/core/sv_gateway_impl.h"
#include "gateway/log/gateway_log.h"

namespace KIVO {
namespace {
constexpr const char kTag[] = "GatewayMeeting";
constexpr size_t kFormatTagLength = 2;
constexpr size_t kIvLength = 16;

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The ciphertext's hexadecimal text without the two-character format tag.
// The tag leads; a token whose last two characters are not hexadecimal
// (the data-centre library writes "...@1") carries it at its end instead.
std::string CipherHex(const std::string& token) {
    const size_t n = token.size();
    const bool tag_at_end = n >= 2 * kFormatTagLength && IsHexDigit(token[0]) &&
                            IsHexDigit(token[1]) &&
                            (!IsHexDigit(token[n - 1]) || !IsHexDigit(token[n - 2]));
    return tag_at_end ? token.substr(0, n - kFormatTagLength) : token.substr(kFormatTagLength);
}

// Key and vector are derived on every pass and never kept.
std::string DecryptRoomToken(const std::string& token) {
    const std::string hex_text = CipherHex(token);
    if (hex_text.empty())
        return std::string();
    kivo::strutf8 hex(hex_text.c_str(), static_cast<unsigned>(hex_text.size()));
    kivo::stream cipher_bytes = UTILS::KivoHexStringToBin(hex);
    if (cipher_bytes.size() == 0)
        return std::string();
    std::string key;
    CalculateMD5(SVGatewayImpl::Get()->setting().halladcVersion, key);
    std::string iv;
    CalculateMD5(SVGatewaySetting::GetSdkVersion(), iv);
    iv.resize(kIvLength);
    UTILS::CKivoCrypto crypto;
    crypto.EnableStandardPadding(true);
    kivo::strutf8 cipher(reinterpret_cast<const char*>(cipher_bytes.data()), cipher_bytes.size());
    kivo::strutf8 plain =
        crypto.AESDec(cipher, kivo::strutf8(key.c_str()), kivo::strutf8(iv.c_str()));
    return std::string(plain.c_str(), plain.size());
}

}  // namespace

std::string SVGatewayMeetingModel::GetAppSignature() {
    if (!appSignature.empty())
        return appSignature;
    if (roomToken.size() < kFormatTagLength)
        return std::string();
    const std::string plain = DecryptRoomToken(roomToken);
    UTILS::KivoJsonParser json(plain.c_str());
    if (!json.IsValid()) {
        // The text may hold the credentials in a broken form: left out whole.
        GW_ERROR(kTag, "%s, json of room token string: %s is invalid", "GetAppSignature", "");
        return std::string();
    }
    if (!json.HasMember("app_id")) {
        GW_ERROR(kTag, "%s, json of decrypted token string: %s is lost app id", "GetAppSignature",
                 GATEWAY::LogSafe(plain).c_str());
        return std::string();
    }
    appId = json["app_id"];
    GW_INFO(kTag, "%s, app id: %u from room token", "GetAppSignature", appId);
    if (!json.HasMember("app_signature")) {
        GW_ERROR(kTag, "%s, json of decrypted token string: %s is lost app signature",
                 "GetAppSignature", GATEWAY::LogSafe(plain).c_str());
        return std::string();
    }
    appSignature = static_cast<std::string>(json["app_signature"]);
    return appSignature;
}

}  // namespace KIVO
