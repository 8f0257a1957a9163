#include "gateway/modules/sv_gateway_share.h"

#include <cstdint>
#include <vector>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/result/kivo_json_escape.h"
#include "gateway/core/gateway_result_text.h"
#include "gateway/core/sv_gateway_impl.h"
#include "gateway/engine/sv_gateway_room_impl.h"
#include "gateway/modules/gateway_json_helpers.h"

namespace KIVO {
namespace {

// Leading decimal digits only; anything else ends the number.
uint64_t LeadingDigits(const std::string& text) {
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

}  // namespace

SVGatewayShare::SVGatewayShare() {
    localMethods["open_share_success"] = [this](const GatewayApiContextPtr& c) {
        send_share_open_success(c);
    };
}

void SVGatewayShare::send_share_open_success(const GatewayApiContextPtr& context) {
    SVGatewayImpl* gateway = SVGatewayImpl::Get();
    UTILS::KivoJsonParser params(context->params ? context->params->c_str() : "");
    const unsigned long long target = params["target_user_id"];
    const std::string share_id = TextMember(params, "share_id");
    if (target == 0 || share_id.empty()) {
        gateway->ExecuteCallback(context->seq, *context->api,
                                 BuildGatewayRet(GATEWAY::kCodeInvalidParams, "invalid params"));
        return;
    }
    const std::string data = "{\"share_id\":\"" + JsonEscape(share_id) + "\"}";
    const int result = gateway->roomImpl().sendCustomCommand(kP2PCmdOpenShareSuccess, data,
                                                             std::vector<uint64_t>{target});
    gateway->ExecuteCallback(context->seq, *context->api, BuildRetJsonStr2(result));
}

void SVGatewayShare::receive_share_open_success(const std::string&,
                                                const std::string& sender_id,
                                                const std::string&,
                                                const std::string& data_json) {
    UTILS::KivoJsonParser data(data_json.c_str());
    const std::string share_id = TextMember(data, "share_id");
    if (share_id.empty())
        return;
    const uint64_t sender = LeadingDigits("0" + sender_id);
    SVGatewayImpl::Get()->NotifyCallback("/share/notify_open_share_success",
                                         "{\"data\":{\"from_user_id\":" + std::to_string(sender) +
                                             ",\"share_id\":\"" + JsonEscape(share_id) + "\"}}");
}

}  // namespace KIVO
