#include "connection/accesshub/access_hub_dispatch_messages.h"

#include "accesshub.pb.h"
#include "connection/accesshub/access_hub_body.h"
#include "connection/accesshub/access_hub_mappings.h"
#include "connection/accesshub/access_hub_proto_groups.h"

namespace KIVO {
namespace CONNECTION {

bool BuildAccesshubDispatchRequestBody(uint64_t tx_id,
                                       const KivoAppInfo& app_info,
                                       std::string* body) {
    if (tx_id == 0)
        return false;
    proto::AccesshubDispatchRequest message;
    message.set_tx_id(tx_id);
    message.set_app_id(app_info.app_id);
    message.set_biz_type(static_cast<uint32_t>(app_info.biz_type));
    message.set_mode(AccessHubModeFromEnvMode(app_info.mode));
    message.set_user_id(app_info.user_id);
    return SerializeAccessHubBody(message, body);
}

bool ReadAccesshubDispatchResponse(const std::string& body, AccessHubDispatchReply* reply) {
    proto::AccesshubDispatchResponse message;
    if (!message.ParseFromString(body))
        return false;
    const proto::AccesshubDispatchResponseData& data = message.data();
    reply->code = message.code();
    reply->message = message.message();
    reply->tx_id = data.tx_id();
    reply->update =
        AccessHubUpdateFromProto(data.rand(), data.secret(), data.groups(), data.ports());
    return true;
}

}  // namespace CONNECTION
}  // namespace KIVO
