#include "gateway/modules/sv_gateway_base.h"

#include "base/json/kivo_json_parser.h"
#include "gateway/core/gateway_result_text.h"
#include "gateway/core/sv_gateway_impl.h"
#include "gateway/log/gateway_log.h"
#include "gateway/modules/sv_gateway_halladc_impl.h"

namespace KIVO {
namespace {
constexpr const char kTag[] = "GatewayBase";
}  // namespace

SVGatewayBase::SVGatewayBase() {
    localMethods["get_sdk_version"] = [this](const GatewayApiContextPtr& c) { GetSdkVersion(c); };
    resultHooks["/base/init"] = [this](const GatewayApiContextPtr& c) { InitCallback(c); };
}

void SVGatewayBase::GetSdkVersion(const GatewayApiContextPtr& context) {
    std::string text = "{\"ret\":{\"code\":0,\"message\":\"success\"},\"data\":{\"version\":\"";
    text += SVGatewaySetting::GetSdkVersion();
    text += "\"}}";
    SVGatewayImpl::Get()->ExecuteCallback(context->seq, *context->api, text);
}

void SVGatewayBase::InitCallback(const GatewayApiContextPtr& context) {
    GW_INFO(kTag, "[%s], seq: %u, api: %s", __func__, context->seq, context->api->c_str());
    int code = GATEWAY::kCodeRspInvalid;
    std::string data;
    if (context->result) {
        UTILS::KivoJsonParser json(context->result->c_str());
        code = json["ret"]["code"];
        if (json.HasMember("data"))
            data = json["data"].GetContent();
    }
    SVGatewayImpl* gateway = SVGatewayImpl::Get();
    if (code == 0) {
        gateway->setting().halladcVersion = gateway->halladc().GetHalladcVersion();
        gateway->halladc().SetGatewayVersion(SVGatewaySetting::GetSdkVersion());
    }
    gateway->InitFinished(context->seq, code, data.c_str());
}

}  // namespace KIVO
