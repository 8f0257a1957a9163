#include "connection/accesshub/access_hub_proxy_messages.h"

#include "accesshub.pb.h"
#include "connection/accesshub/access_hub_body.h"
#include "connection/accesshub/access_hub_proto_groups.h"

namespace KIVO {
namespace CONNECTION {

bool BuildPCUpwardMessageBody(const KivoAppInfo& app_info,
                              const AccessHubUpwardInput& input,
                              std::string* body,
                              const std::string& push_service_name) {
    proto::PCUpwardMessage message;
    message.set_tx_id(input.tx_id);
    message.set_app_id(app_info.app_id);
    message.set_biz_type(static_cast<uint32_t>(app_info.biz_type));
    message.set_mode(AccessHubModeFromEnvMode(app_info.mode));
    message.set_user_id(app_info.user_id);
    message.set_service(AccessHubServiceFromName(input.service_name, push_service_name));
    message.set_need_ack(input.need_ack);
    message.set_data(input.data);
    return SerializeAccessHubBody(message, body);
}

bool ReadPCUpwardMessageAck(const std::string& body, uint64_t* tx_id) {
    proto::PCUpwardMessageAck message;
    if (!message.ParseFromString(body))
        return false;
    *tx_id = message.tx_id();
    return true;
}

bool ReadPCEstablished(const std::string& body, AccessHubProxyEstablished* established) {
    proto::PCEstablished message;
    if (!message.ParseFromString(body))
        return false;
    established->elapse_ms = message.elapse_ms();
    established->source = message.source();
    return true;
}

bool ReadPCBroken(const std::string& body) {
    proto::PCBroken message;
    return message.ParseFromString(body);
}

bool ReadPCDownwardMessage(const std::string& body, std::string* data) {
    proto::PCDownwardMessage message;
    if (!message.ParseFromString(body))
        return false;
    *data = message.data();
    return true;
}

bool ReadRedirect(const std::string& body, KivoNetAgentAddressInfo* update) {
    proto::Redirect message;
    if (!message.ParseFromString(body))
        return false;
    *update = AccessHubUpdateFromProto(message.rand(), message.secret(), message.groups(),
                                       message.ports());
    return true;
}

}  // namespace CONNECTION
}  // namespace KIVO
