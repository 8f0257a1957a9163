// Application configuration over the link: the request (type 23), its reply
// (type 24) and the hub's unasked push (type 25). Builders leave *body
// untouched and return false when nothing can be sent; readers return false
// for a body that does not parse. Pure; safe on any thread.
#pragma once

#include <cstdint>
#include <string>

#include "connection/agent/kivo_net_agent_types.h"

namespace KIVO {
namespace CONNECTION {

// Business kinds of a configuration request and the texts they travel as.
constexpr int32_t kAccessHubConfigKindInit = 1;    // "init"
constexpr int32_t kAccessHubConfigKindBypass = 2;  // "bypass"

struct AccessHubAppConfigRequestInput {
    uint64_t tx_id = 0;
    int32_t business_kind = 0;
    uint64_t request_value = 0;
    std::string request_text;
};

// All eight fields present. Refuses a business kind other than 1 or 2.
bool BuildGetAppConfigRequestBody(const KivoAppInfo& app_info,
                                  const AccessHubAppConfigRequestInput& input,
                                  std::string* body);

struct AccessHubAppConfigReply {
    // The hub's own code; AccessHubAppConfigError maps it for the requester.
    int32_t code = 0;
    std::string message;
    // 0 and empty when the reply carries no data.
    uint64_t tx_id = 0;
    std::string config_text;
};
bool ReadGetAppConfigResponse(const std::string& body, AccessHubAppConfigReply* reply);

// The pushed configuration text (field 2; field 1 is ignored).
bool ReadPushAppConfig(const std::string& body, std::string* config_text);

}  // namespace CONNECTION
}  // namespace KIVO
