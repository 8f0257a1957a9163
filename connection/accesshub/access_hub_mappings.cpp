#include "connection/accesshub/access_hub_mappings.h"

namespace KIVO {
namespace CONNECTION {

const char kAccessHubDefaultPushServiceName[] = "kpush";

proto::Mode AccessHubModeFromEnvMode(int32_t env_mode) {
    switch (env_mode) {
        case 1:
            return proto::MODE_ONLINE;
        case 0:
            return proto::MODE_TEST;
        default:
            return proto::Mode_UNSET;
    }
}

std::string AccessHubModeName(int32_t env_mode) {
    switch (env_mode) {
        case 0:
            return "test";
        case 1:
            return "online";
        case 2:
            return "alpha";
        default:
            return std::string();
    }
}

proto::Service AccessHubServiceFromName(const std::string& service_name,
                                        const std::string& push_service_name) {
    if (!service_name.empty() && service_name == push_service_name)
        return proto::SERVICE_PUSH;
    return proto::SERVICE_UNSET;
}

std::string AccessHubMethodName(int32_t method) {
    switch (method) {
        case 0:
            return "post";
        case 1:
            return "get";
        default:
            return std::string();
    }
}

uint32_t AccessHubDroppedRequestError(int32_t reason) {
    return 5200000u + static_cast<uint32_t>(reason);
}

uint32_t AccessHubAppConfigError(int32_t code) {
    return code == 0 ? 0u : 5700000u + static_cast<uint32_t>(code);
}

}  // namespace CONNECTION
}  // namespace KIVO
