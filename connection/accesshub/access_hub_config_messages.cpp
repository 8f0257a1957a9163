#include "connection/accesshub/access_hub_config_messages.h"

#include "accesshub.pb.h"
#include "connection/accesshub/access_hub_body.h"
#include "connection/accesshub/access_hub_mappings.h"

namespace KIVO {
namespace CONNECTION {

bool BuildGetAppConfigRequestBody(const KivoAppInfo& app_info,
                                  const AccessHubAppConfigRequestInput& input,
                                  std::string* body) {
    const char* config_type = nullptr;
    if (input.business_kind == kAccessHubConfigKindInit)
        config_type = "init";
    else if (input.business_kind == kAccessHubConfigKindBypass)
        config_type = "bypass";
    else
        return false;
    proto::GetAppConfigRequest message;
    message.set_tx_id(input.tx_id);
    message.set_app_id(app_info.app_id);
    message.set_biz_type(static_cast<uint32_t>(app_info.biz_type));
    message.set_mode(AccessHubModeFromEnvMode(app_info.mode));
    message.set_user_id(app_info.user_id);
    message.set_config_type(config_type);
    message.set_request_value(input.request_value);
    message.set_request_text(input.request_text);
    return SerializeAccessHubBody(message, body);
}

bool ReadGetAppConfigResponse(const std::string& body, AccessHubAppConfigReply* reply) {
    proto::GetAppConfigResponse message;
    if (!message.ParseFromString(body))
        return false;
    reply->code = message.code();
    reply->message = message.message();
    reply->tx_id = message.data().tx_id();
    reply->config_text = message.data().config_text();
    return true;
}

bool ReadPushAppConfig(const std::string& body, std::string* config_text) {
    proto::PushAppConfig message;
    if (!message.ParseFromString(body))
        return false;
    *config_text = message.config_text();
    return true;
}

}  // namespace CONNECTION
}  // namespace KIVO
