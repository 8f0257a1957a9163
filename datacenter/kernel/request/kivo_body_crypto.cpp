#include "datacenter/kernel/request/kivo_body_crypto.h"

#include <cstring>

#include <rapidjson/document.h>

#include "base/json/json_depth.h"
#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/kernel/storage/aes_cbc.h"
#include "datacenter/kernel/storage/hex_md5_text.h"
#include "datacenter/kernel/storage/pkcs7_padding.h"

namespace KIVO {

__attribute__((visibility("default"))) extern const int kSorvelGeneralCryptoIndex = 1;
__attribute__((visibility("default"))) extern const int kSorvelGlobalRoomCryptoIndex = 2;

bool GetBodyKey(int cryptoIndex, std::string& key, std::string& iv) {
    const auto builtins = Builtins();
    const KivoHallaBodyKeyPieces* pieces = nullptr;
    if (cryptoIndex == 1)
        pieces = &builtins->general_body;
    else if (cryptoIndex == 2)
        pieces = &builtins->global_room_body;
    else
        return false;
    key = pieces->key_head + pieces->key_tail;
    iv = pieces->iv_head + pieces->iv_tail;
    return true;
}

std::string EncryptJSONBody(const std::string& plain, int cryptoIndex) {
    std::string key, iv;
    if (!GetBodyKey(cryptoIndex, key, iv))
        return plain;
    const std::string hex = ToLowerHex(AesCbcEncrypt(plain, key, iv, true));
    // Direct appends: no length cap on large bodies.
    std::string envelope;
    envelope.reserve(hex.size() + 8);
    envelope.append("{\"s\":\"").append(hex).append("\"}");
    return envelope;
}

bool DecryptJSONBody(const std::string& body, std::string& out, int cryptoIndex) {
    out = body;
    if (cryptoIndex == 0)
        return true;
    rapidjson::Document doc;
    bool too_deep = false;
    if (!UTILS::ParseWithDepthLimit(body.c_str(), UTILS::kMaxJsonDepth, doc, too_deep))
        return false;
    if (!doc.IsObject())
        return true;
    auto s = doc.FindMember("s");
    if (s == doc.MemberEnd() || !s->value.IsString() || s->value.GetStringLength() == 0)
        return true;
    std::string key, iv;
    if (!GetBodyKey(cryptoIndex, key, iv))
        return false;
    const std::string cipher = FromHexLenient(s->value.GetString(), s->value.GetStringLength());
    std::string plain;
    if (!AesCbcDecrypt(cipher, key, iv, plain) || !StripPkcs7Padding(plain))
        return false;
    plain.resize(std::strlen(plain.c_str()));
    if (plain.empty())
        return false;
    out.swap(plain);
    return true;
}

}  // namespace KIVO
