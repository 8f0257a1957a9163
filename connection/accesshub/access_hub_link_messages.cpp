#include "connection/accesshub/access_hub_link_messages.h"

#include "accesshub.pb.h"
#include "connection/accesshub/access_hub_body.h"
#include "connection/accesshub/access_hub_mappings.h"

namespace KIVO {
namespace CONNECTION {

bool BuildStreamClosedBody(std::string* body) {
    proto::StreamClosed message;
    message.set_code(0);
    message.set_message(std::string());
    return SerializeAccessHubBody(message, body);
}

bool BuildHeartBeatBody(uint64_t seq, uint64_t timestamp_ms, std::string* body) {
    proto::HBRequest message;
    message.set_seq(seq);
    message.set_timestamp_ms(timestamp_ms);
    return SerializeAccessHubBody(message, body);
}

LinkCloseAction ReadLinkCloseAction(const std::string& body) {
    proto::CloseConnection message;
    if (body.empty() || !message.ParseFromString(body))
        return LinkCloseAction::kNone;
    switch (message.action()) {
        case proto::ACTION_RETRY:
            return LinkCloseAction::kRetry;
        case proto::ACTION_NEXT_NODE:
            return LinkCloseAction::kNextNode;
        case proto::ACTION_ABORT:
            return LinkCloseAction::kAbort;
        case proto::ACTION_NEXT_GROUP:
            return LinkCloseAction::kNextGroup;
        default:
            return LinkCloseAction::kNone;
    }
}

bool BuildGetConfigRequestBody(const KivoAppInfo& app_info,
                               const std::string& request_id,
                               std::string* body) {
    proto::GetConfigRequest message;
    message.set_app_id(app_info.app_id);
    message.set_biz_type(static_cast<uint32_t>(app_info.biz_type));
    message.set_mode_name(AccessHubModeName(app_info.mode));
    message.set_user_id(app_info.user_id);
    message.set_request_id(request_id);
    message.set_uint32_7(kAccessHubConfigRequestFlags);
    return SerializeAccessHubBody(message, body);
}

bool ReadGetConfigResponse(const std::string& body, AccessHubLinkConfig* config) {
    proto::GetConfigResponse message;
    if (body.empty() || !message.ParseFromString(body))
        return false;
    const proto::GetConfigResponseData& data = message.data();
    config->quic_hb_interval = data.quic_hb_interval();
    config->quic_hb_timeout = data.quic_hb_timeout();
    config->hb_interval = data.hb_interval();
    config->hb_timeout = data.hb_timeout();
    config->stream_reuse_timeout = data.stream_reuse_timeout();
    return true;
}

}  // namespace CONNECTION
}  // namespace KIVO
