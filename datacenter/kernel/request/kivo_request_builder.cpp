#include "datacenter/kernel/request/kivo_request_builder.h"

#include <ctime>
#include <memory>

#include "base/json/json_depth.h"
#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/request/kivo_json_members.h"
#include "datacenter/kernel/request/kivo_request_context.h"
#include "datacenter/kernel/route/kivo_secret_mask.h"
#include "datacenter/kernel/settings/dc_settings_log.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/kernel/storage/aes_cbc.h"
#include "datacenter/kernel/storage/hex_md5_text.h"

namespace KIVO {

namespace {

kivo::strutf8 ToKivo(const std::string& text) {
    return kivo::strutf8(text.data(), static_cast<unsigned>(text.size()));
}

std::string Serialise(rapidjson::Document& doc) {
    kivo::strutf8 text = GetStringFromJson(doc);
    return std::string(text.c_str(), text.size());
}

// An object document from the parameter text, or null for text that is not
// a JSON object. An empty text is {}.
std::unique_ptr<rapidjson::Document> ParseParams(const std::string& params) {
    auto doc = std::make_unique<rapidjson::Document>();
    if (params.empty()) {
        doc->SetObject();
        return doc;
    }
    bool too_deep = false;
    if (!UTILS::ParseWithDepthLimit(params.c_str(), UTILS::kMaxJsonDepth, *doc, too_deep) ||
        !doc->IsObject())
        return nullptr;
    return doc;
}

// The map's entries are appended, not merged: a key the caller also gave is
// sent twice, the caller's member first. How the service reads that is its
// own format, not ours to change.
kivo::strutf8 Finish(rapidjson::Document& doc, const VariantMap* map, bool log, int cryptoIndex) {
    if (map)
        AddMembers(doc, *map);
    return BuildReqFromJson(doc, log, cryptoIndex);
}

kivo::strutf8 FromParamsAndMap(const std::string& params,
                               const VariantMap* map,
                               bool log,
                               int cryptoIndex) {
    auto doc = ParseParams(params);
    if (!doc)
        return kivo::strutf8();
    return Finish(*doc, map, log, cryptoIndex);
}

kivo::strutf8 FromMap(const VariantMap& map, bool log, int cryptoIndex) {
    if (map.empty())
        return kivo::strutf8();
    rapidjson::Document doc;
    doc.SetObject();
    AddMembers(doc, map);
    return BuildReqFromJson(doc, log, cryptoIndex);
}

}  // namespace

kivo::strutf8 BuildReqFromJson(rapidjson::Document& doc, bool log, int cryptoIndex) {
    const std::string plain = Serialise(doc);
    if (log)
        DCS_INFO("%s, %s", "BuildReqFromJson", MaskSecrets(plain).c_str());
    if (cryptoIndex == kSorvelGeneralCryptoIndex || cryptoIndex == kSorvelGlobalRoomCryptoIndex)
        return ToKivo(EncryptJSONBody(plain, cryptoIndex));
    return ToKivo(plain);
}

kivo::strutf8 BuildReqFromJson(rapidjson::Document& doc, bool envelope, const char* tag) {
    const std::string plain = Serialise(doc);
    const std::string key = Builtins()->envelope_key;
    const std::string hex = ToLowerHex(AesCbcEncrypt(plain, key, key, false));
    DCS_INFO("[%s]: %s", tag ? tag : "BuildReqFromJson", MaskSecrets(plain).c_str());
    std::string out;
    if (envelope)
        out.append("{\"s\":\"").append(hex).append("\"}");
    else
        out.append("s=").append(hex);
    return ToKivo(out);
}

kivo::strutf8 BuildReqFromVariantMap(uint32_t seq,
                                     const std::string& params,
                                     VariantMap& map,
                                     bool log,
                                     int cryptoIndex) {
    if (map.empty())
        return kivo::strutf8();
    auto doc = ParseParams(params);
    if (!doc)
        return kivo::strutf8();
    map["common_data"] = BuildCommonData(seq);
    return Finish(*doc, &map, log, cryptoIndex);
}

kivo::strutf8 BuildReqFromVariantMap(uint32_t seq, VariantMap& map, bool log, int cryptoIndex) {
    if (map.empty())
        return kivo::strutf8();
    map["common_data"] = BuildCommonData(seq);
    return FromMap(map, log, cryptoIndex);
}

kivo::strutf8 BuildReqFromVariantMap(uint32_t seq,
                                     const std::string& params,
                                     bool log,
                                     int cryptoIndex) {
    VariantMap common{{"common_data", BuildCommonData(seq)}};
    return FromParamsAndMap(params, &common, log, cryptoIndex);
}

kivo::strutf8 BuildReqFromVariantMap(const std::string& params,
                                     VariantMap& map,
                                     bool log,
                                     int cryptoIndex) {
    if (map.empty())
        return kivo::strutf8();
    return FromParamsAndMap(params, &map, log, cryptoIndex);
}

kivo::strutf8 BuildReqFromVariantMap(VariantMap& map, bool log, int cryptoIndex) {
    return FromMap(map, log, cryptoIndex);
}

kivo::strutf8 BuildReqFromVariantMap(const std::string& json, bool log, int cryptoIndex) {
    return FromParamsAndMap(json, nullptr, log, cryptoIndex);
}

kivo::strutf8 BuildReqFromVariantMap(const kivo::strutf8& json, bool log, int cryptoIndex) {
    return FromParamsAndMap(std::string(json.c_str(), json.size()), nullptr, log, cryptoIndex);
}

kivo::strutf8 BuildNotifyFromVariantMap(VariantMap& map, bool log, int cryptoIndex) {
    if (map.empty())
        return kivo::strutf8();
    VariantMap wrapped{{"data", map}};
    return FromMap(wrapped, log, cryptoIndex);
}

kivo::strutf8 ConvertVariantMapToJSONCrypt(const VariantMap& map, bool log, int cryptoIndex) {
    return FromMap(map, log, cryptoIndex);
}

kivo::strutf8 ConvertVariantMapToJSON(const VariantMap& map) {
    return FromMap(map, false, 0);
}

kivo::strutf8 ConvertVariantVectorToJSON(const VariantVector& list) {
    if (list.empty())
        return kivo::strutf8();
    rapidjson::Document doc;
    doc.SetObject();
    for (const VariantPair& pair : list)
        AddMembers(doc, pair);
    return GetStringFromJson(doc);
}

VariantMap BuildCommonData(uint32_t seq) {
    const KivoRequestContext context = GetRequestContext();
    VariantMap common;
    common["seq"] = static_cast<unsigned int>(seq);
    common["device_id"] = context.device_id;
    common["system_version"] = context.platform_text;
    KivoHallaSettings* settings = context.settings.get();
    common["app_version"] =
        static_cast<unsigned long long>(settings ? settings->GetAppVersion() : 0);
    common["app_version_string"] = settings ? settings->GetAppVersionString() : std::string();
    common["client_mode"] = settings ? settings->GetClientMode() : 0;
    common["device_name"] = settings ? settings->GetAppInfo("device_name") : std::string();
    common["dist_no"] = settings ? settings->GetDistributionNumber() : 0;
    common["mac"] = settings ? settings->GetAppInfo("mac_md5") : std::string();
    const int platform = settings ? settings->GetPlatformType() : 2;
    common["platform"] = platform;
    common["secret_id"] = static_cast<unsigned long long>(settings ? settings->GetSecretID() : 0);
    if (settings && platform == 8) {
        common["imei"] = settings->GetAppInfo("imei_md5");
        common["androidid"] = settings->GetAppInfo("androidid_md5");
        common["oaid"] = settings->GetAppInfo("oaid_md5");
    } else if (settings && platform == 4) {
        common["idfa"] = settings->GetAppInfo("idfa");
    }
    return common;
}

kivo::strutf8 GetUserAgent(const std::string& text) {
    std::string agent = "Mozilla/4.0 (compatible; KIVO 2.0 ";
    agent.append(GetHostOSType()).append(" ").append(text).append(";)");
    return ToKivo(agent);
}

void AddCommonFiled(rapidjson::Document& doc, bool withSecret) {
    const KivoRequestContext context = GetRequestContext();
    KivoHallaSettings* settings = context.settings.get();
    if (!settings || !doc.IsObject())
        return;
    auto& a = doc.GetAllocator();
    auto text = [&a](const std::string& s) {
        return rapidjson::Value(s.data(), static_cast<rapidjson::SizeType>(s.size()), a);
    };
    const uint64_t app_id = settings->GetAppID();
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    doc.AddMember("appid", rapidjson::Value(static_cast<uint64_t>(app_id)), a);
    doc.AddMember("timestamp", rapidjson::Value(now), a);
    if (withSecret) {
        doc.AddMember("AppSecret", text(settings->GetCollectorToken2()), a);
        const std::string signature =
            Md5Hex(std::to_string(app_id) + std::to_string(now) + settings->GetCollectorToken1());
        doc.AddMember("signature", text(signature), a);
    }
    doc.AddMember("id_name", text(settings->GetUserID()), a);
    doc.AddMember("nick_name", text(settings->GetUserName()), a);
    if (!withSecret) {
        doc.AddMember("app_name", text(settings->GetAppName()), a);
        doc.AddMember("app_ver", text(std::to_string(settings->GetAppVersion())), a);
        doc.AddMember("coid", rapidjson::Value(settings->GetCompanyID()), a);
        doc.AddMember("rid", text(settings->GetRoomID()), a);
        doc.AddMember("guid", text(context.device_id), a);
        doc.AddMember("net_type", rapidjson::Value(settings->GetNetworkType()), a);
        doc.AddMember("plat", rapidjson::Value(settings->GetPlatformType()), a);
        doc.AddMember("os", text(context.platform_text), a);
        doc.AddMember("room_ver", text(settings->GetRoomSDKVersion()), a);
        doc.AddMember("engine_ver", text(settings->GetRoomEngineVersion()), a);
        doc.AddMember("extern_ver", text(settings->GetExternVersion()), a);
    }
}

void CalcHttpRequestSignature(long timestamp,
                              uint64_t appId,
                              kivo::stream& sign,
                              kivo::strutf8& out) {
    const unsigned n = sign.size() < 16 ? sign.size() : 16;
    const std::string head =
        n ? std::string(reinterpret_cast<const char*>(sign.data()), n) : std::string();
    out = ToKivo(Md5Hex(std::to_string(appId) + std::to_string(timestamp) + ToLowerHex(head)));
}

}  // namespace KIVO
