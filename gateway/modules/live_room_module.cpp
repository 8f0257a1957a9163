// The live room's own methods: the stage invitation answer and the login
// report that announces the user online.
#include <rapidjson/document.h>

#include "datacenter/kernel/request/kivo_json_members.h"
#include "gateway/core/gateway_result_text.h"
#include "gateway/core/gateway_seq.h"
#include "gateway/core/sv_gateway_impl.h"
#include "gateway/engine/sv_gateway_room_impl.h"
#include "gateway/log/gateway_log.h"
#include "gateway/modules/sv_gateway_room_modules.h"

namespace KIVO {
namespace {
constexpr const char kTag[] = "GatewayLiveRoom";
}  // namespace

void SVGatewayLiveRoom::RespondInvite(const GatewayApiContextPtr& context) {
    SVGatewayImpl* gateway = SVGatewayImpl::Get();
    rapidjson::Document params;
    params.Parse(context->params->c_str());
    if (params.HasParseError() || !params.IsObject()) {
        GW_ERROR(kTag, "[%s], params is not an object", __func__);
        gateway->ExecuteCallback(context->seq, *context->api,
                                 BuildGatewayRet(GATEWAY::kCodeInvalidParams, "invalid params"));
        return;
    }
    const std::string token = gateway->roomImpl().GetInviteToken();
    // Appended: a member of the same name already there stays.
    params.AddMember("invite_token",
                     rapidjson::Value(token.c_str(), static_cast<rapidjson::SizeType>(token.size()),
                                      params.GetAllocator()),
                     params.GetAllocator());
    kivo::strutf8 text = GetStringFromJson(params);
    context->params = std::make_shared<std::string>(text.c_str(), text.size());
    ForwardAndAnswer(context);
}

void SVGatewayLiveRoom::SetLoginRoom(const GatewayApiContextPtr& context) {
    UTILS::KivoJsonParser params(context->params->c_str());
    const unsigned result = params["result"];
    // The message's send result answers under the call's number, unless the
    // caller waits for that number's own answer.
    if (result == 0)
        SVGatewayImpl::Get()->roomImpl().BroadcastOnline(
            context->needCallback ? GATEWAY::KivoGetNextSeq() : context->seq);
    GW_INFO(kTag, "[%s], login room", __func__);
    ForwardAndAnswer(context);
}

}  // namespace KIVO
