#include "gateway/modules/sv_gateway_execute_base.h"

#include "datacenter/kernel/result/kivo_result_codes.h"
#include "gateway/core/gateway_result_text.h"
#include "gateway/core/sv_gateway_impl.h"
#include "gateway/log/gateway_log.h"
#include "gateway/modules/sv_gateway_halladc_impl.h"

namespace KIVO {
namespace {
constexpr const char kTag[] = "GatewayExecuteBase";
}

void SVGatewayExecuteBase::Execute(const std::string& method, const GatewayApiContextPtr& context) {
    auto local = localMethods.find(method);
    if (local != localMethods.end()) {
        local->second(context);
        return;
    }
    Forward(context);
}

void SVGatewayExecuteBase::Forward(const GatewayApiContextPtr& context) {
    SVGatewayImpl::Get()->halladc().Execute(
        context, [this](const GatewayApiContextPtr& ctx) { OnForwardedResult(ctx); });
}

void SVGatewayExecuteBase::OnForwardedResult(const GatewayApiContextPtr& context) {
    auto hook = resultHooks.find(*context->api);
    if (hook != resultHooks.end()) {
        hook->second(context);
        return;
    }
    if (context->needCallback)
        SVGatewayImpl::Get()->ExecuteCallback(context);
}

bool SVGatewayExecuteBase::CheckCallbackResult(const GatewayApiContextPtr& context) {
    if (!context->result) {
        GW_ERROR(kTag, "[%s], seq: %u, api: %s, callback result is null", "CheckCallbackResult",
                 context->seq, context->api->c_str());
        return false;
    }
    UTILS::KivoJsonParser json(context->result->c_str());
    if (!json.IsValid()) {
        GW_ERROR(kTag, "[%s], json invalid", "CheckCallbackResult");
        return false;
    }
    UTILS::KivoJsonParser ret = json["ret"];
    const long long code = ret["code"];
    if (code != 0) {
        std::string message = "error";
        if (ret.HasMember("message")) {
            UTILS::KivoJsonParser text = ret["message"];
            message = text.IsValid() ? static_cast<std::string>(text) : std::string();
        }
        GW_ERROR(kTag, "[%s], seq: %u, api: %s, code: %lld, message: %s", "CheckCallbackResult",
                 context->seq, context->api->c_str(), code, message.c_str());
        return false;
    }
    return true;
}

bool SVGatewayExecuteBase::ParseCallbackResult(const GatewayApiContextPtr& context,
                                               UTILS::KivoJsonParser& reader,
                                               std::string& out) {
    std::string message = "rsp invalid";
    int code = 0;
    if (!context->result) {
        GW_ERROR(kTag, "[%s], seq: %u, api: %s, callback result is null", "ParseCallbackResult",
                 context->seq, context->api->c_str());
        code = GATEWAY::kCodeRspInvalid;
    } else {
        UTILS::KivoJsonParser json(context->result->c_str());
        if (!json.IsValid()) {
            GW_ERROR(kTag, "[%s], json invalid", "ParseCallbackResult");
            code = GATEWAY::kCodeRspInvalid;
        } else if (!json["ret"].IsValid()) {
            GW_ERROR(kTag, "[%s], ret json invalid", "ParseCallbackResult");
            code = GATEWAY::kCodeRspInvalid;
        } else {
            UTILS::KivoJsonParser ret = json["ret"];
            code = ret["code"];
            if (code != 0) {
                GW_ERROR(kTag, "[%s], ret code error", "ParseCallbackResult");
                if (ret.HasMember("message"))
                    message = static_cast<std::string>(ret["message"]);
            } else {
                if (json.HasMember("data"))
                    reader = json["data"];
                return true;
            }
        }
    }
    out = BuildRetJsonStr(code, message);
    return false;
}

}  // namespace KIVO
