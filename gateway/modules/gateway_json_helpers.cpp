#include "gateway/modules/gateway_json_helpers.h"

#include <rapidjson/document.h>

#include "datacenter/kernel/request/kivo_json_members.h"

namespace KIVO {

std::shared_ptr<std::string> ConvertVariantMapToJSON(const std::string& base,
                                                     const VariantMap& map) {
    auto out = std::make_shared<std::string>();
    if (map.empty())
        return out;
    rapidjson::Document doc;
    if (base.empty()) {
        doc.SetObject();
    } else {
        doc.Parse(base.c_str(), base.size());
        // Members can only be added to an object.
        if (doc.HasParseError() || !doc.IsObject())
            return out;
    }
    AddMembers(doc, map);
    kivo::strutf8 text = GetStringFromJson(doc);
    out->assign(text.c_str(), text.size());
    return out;
}

std::string TextMember(const UTILS::KivoJsonParser& json, const char* name) {
    return json.HasMember(name) ? static_cast<std::string>(json[name]) : std::string();
}

}  // namespace KIVO
