#include "datacenter/kernel/result/kivo_result_map.h"

#include "datacenter/kernel/result/kivo_result_codes.h"

namespace KIVO {

VariantMap BuildRetJson(int code) {
    return BuildRetJson(code, GetErrorCodeMessage(code));
}

VariantMap BuildRetJson(int code, const std::string& message) {
    VariantMap ret;
    ret["code"] = code;
    ret["message"] = message;
    VariantMap out;
    out["ret"] = ret;
    return out;
}

}  // namespace KIVO
