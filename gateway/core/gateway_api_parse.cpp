#include "gateway/core/gateway_api_parse.h"

#include "gateway/log/gateway_log.h"

namespace KIVO {
namespace {
constexpr const char kTag[] = "GatewayImpl";
}

bool ParseApi(const std::string& api, std::string& module, std::string& method) {
    if (api.empty()) {
        GW_ERROR(kTag, "%s, api is empty", "ParseApi");
        return false;
    }
    if (api[0] != '/') {
        GW_ERROR(kTag, "%s, api is not start with /", "ParseApi");
        return false;
    }
    const size_t second = api.find('/', 1);
    if (second == std::string::npos) {
        GW_ERROR(kTag, "%s, api is invalid", "ParseApi");
        return false;
    }
    if (second == 1) {
        GW_ERROR(kTag, "%s, module is empty", "ParseApi");
        return false;
    }
    if (second + 1 == api.size()) {
        GW_ERROR(kTag, "%s, method is empty", "ParseApi");
        return false;
    }
    module = api.substr(1, second - 1);
    method = api.substr(second + 1);
    return true;
}

}  // namespace KIVO
