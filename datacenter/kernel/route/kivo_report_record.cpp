#include "datacenter/kernel/route/kivo_report_record.h"

#include <rapidjson/document.h>

#include "datacenter/kernel/result/kivo_json_escape.h"
#include "datacenter/kernel/route/kivo_secret_mask.h"

namespace KIVO {

namespace {
bool IsWholeJsonText(const std::string& text) {
    rapidjson::Document doc;
    return ParseWholeJson(text, doc);
}
}  // namespace

std::string BuildReportRecord(const char* type, const std::string& api, const std::string& param) {
    const std::string masked = MaskSecrets(param);
    std::string out = "{\"report_type\":\"";
    out += type;
    out += "\", \"api\":\"";
    AppendJsonEscaped(out, api.data(), api.size());
    out += "\",\"param\":";
    if (!masked.empty() && IsWholeJsonText(masked)) {
        out += masked;
    } else {
        out += '"';
        AppendJsonEscaped(out, masked.data(), masked.size());
        out += '"';
    }
    out += '}';
    return out;
}

}  // namespace KIVO
