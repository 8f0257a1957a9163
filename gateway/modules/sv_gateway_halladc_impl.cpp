#include "gateway/modules/sv_gateway_halladc_impl.h"

#include <cstdio>

#include "base/json/kivo_json_parser.h"
#include "base/task/kivo_queue_runner.h"
#include "datacenter/kernel/exports/halladc_exports_system.h"
#include "datacenter/kernel/exports/kivo_halladc_api.h"
#include "gateway/core/sv_gateway_impl.h"
#include "gateway/engine/room_notices.h"
#include "gateway/engine/sv_gateway_room_impl.h"
#include "gateway/log/gateway_log.h"

namespace KIVO {
namespace {
constexpr const char kTag[] = "GatewayHalladcImpl";

std::shared_ptr<std::string> SharedText(const char* text) {
    return std::make_shared<std::string>(text ? text : "");
}

// The "data" node of a notification; logs and gives false when there is none.
bool ReadData(const char* function, const std::string& json, UTILS::KivoJsonParser& data) {
    UTILS::KivoJsonParser doc(json.c_str());
    if (!doc.IsValid() || !doc.HasMember("data")) {
        GW_ERROR(kTag, "[%s], invalid result: %s", function, GATEWAY::LogSafe(json).c_str());
        return false;
    }
    data = doc["data"];
    return true;
}

}  // namespace

void ExecuteHalladcCallback(unsigned int seq, const char* api, const char* result, void* context) {
    if (context)
        static_cast<SVGatewayHalladcImpl*>(context)->ExecuteCallback(seq, api, result);
}

void NotifyHalladcCallback(const char* name, const char* json, void* context) {
    if (context)
        static_cast<SVGatewayHalladcImpl*>(context)->NotifyCallback(name, json);
}

SVGatewayHalladcImpl::SVGatewayHalladcImpl() {
    auto bind = [this](void (SVGatewayHalladcImpl::*handler)(const std::shared_ptr<std::string>&)) {
        return
            [this, handler](const std::shared_ptr<std::string>& json) { (this->*handler)(json); };
    };
    notifyHandlers_["/live_room/notify_current_user_info"] =
        bind(&SVGatewayHalladcImpl::UserChangedNotify);
    notifyHandlers_["/meeting_room/notify_user_offline"] =
        bind(&SVGatewayHalladcImpl::UserOfflineNotify);
    notifyHandlers_["/edu_1v1_room/notify_user_offline"] =
        bind(&SVGatewayHalladcImpl::UserOfflineNotify);
    notifyHandlers_["/large_room/notify_user_offline"] =
        bind(&SVGatewayHalladcImpl::UserOfflineNotify);
    notifyHandlers_["/base/notify_error"] = bind(&SVGatewayHalladcImpl::AppError);
    notifyHandlers_["/room/notify_meeting_end"] = bind(&SVGatewayHalladcImpl::MeetingEndNotify);
}

uint32_t SVGatewayHalladcImpl::Init(const std::string& config, uint32_t seq) {
    GW_INFO(kTag, "[%s]", "Init");
    kivo_halladc_api_reg_callback(&ExecuteHalladcCallback, this);
    kivo_halladc_api_reg_notify(&NotifyHalladcCallback, this);
    return SVGatewayImpl::Get()->Execute("/base/init", config, true, seq, true);
}

uint32_t SVGatewayHalladcImpl::UnInit() {
    GW_INFO(kTag, "[%s]", "UnInit");
    return SVGatewayImpl::Get()->Execute("/base/uninit", std::string(), true, 0, true);
}

void SVGatewayHalladcImpl::Execute(const GatewayApiContextPtr& context,
                                   GatewayResultHandler handler) {
    SVGatewayImpl::Get()->AsyncRunInMainTask([this, context, handler = std::move(handler)] {
        context->halladcSeq =
            kivo_halladc_api_execute(context->api->c_str(), context->params->c_str());
        GW_INFO(kTag, "[%s], gatewaySeq: %u, halladcSeq: %u", __func__, context->seq,
                context->halladcSeq);
        context->resultHandler = handler;
        pendingCalls_[context->halladcSeq] = context;
    });
}

void SVGatewayHalladcImpl::SetGatewayVersion(const std::string& version) {
    char params[512];
    snprintf(params, sizeof(params), "{\"version\":\"%s\"}", version.c_str());
    SVGatewayImpl::Get()->Execute("/base/set_gateway_version", params, false, 0, true);
}

std::string SVGatewayHalladcImpl::GetHalladcVersion() const {
    const char* version = kivo_halladc_get_version();
    return version ? version : "";
}

const char* SVGatewayHalladcImpl::GetDeviceID() const {
    const char* id = kivo_halladc_systems_get_guid();
    return id ? id : "";
}

void SVGatewayHalladcImpl::ExecuteCallback(uint32_t halladc_seq,
                                           const char* api,
                                           const char* result) {
    auto api_text = SharedText(api);
    auto result_text = SharedText(result);
    GW_INFO(kTag, "[%s], seq: %u, api: %s, result: %s", "ExecuteCallback", halladc_seq,
            api_text->c_str(), GATEWAY::LogSafe(*result_text).c_str());
    SVGatewayImpl::Get()->AsyncRunInMainTask(
        [this, halladc_seq, result_text] { OnResult(halladc_seq, result_text); });
}

void SVGatewayHalladcImpl::OnResult(uint32_t halladc_seq,
                                    const std::shared_ptr<std::string>& result) {
    auto pending = pendingCalls_.find(halladc_seq);
    if (pending == pendingCalls_.end()) {
        GW_ERROR(kTag, "[%s], the seq is invalid", "operator()");
        return;
    }
    GatewayApiContextPtr context = pending->second;
    pendingCalls_.erase(pending);
    context->result = result;
    if (context->resultHandler)
        context->resultHandler(context);
}

void SVGatewayHalladcImpl::NotifyCallback(const char* name, const char* json) {
    auto name_text = SharedText(name);
    auto json_text = SharedText(json);
    GW_INFO(kTag, "[%s], notify: %s, result: %s", "NotifyCallback", name_text->c_str(),
            GATEWAY::LogSafe(*json_text).c_str());
    SVGatewayImpl::Get()->AsyncRunInMainTask(
        [this, name_text, json_text] { OnNotify(name_text, json_text); });
}

void SVGatewayHalladcImpl::OnNotify(const std::shared_ptr<std::string>& name,
                                    const std::shared_ptr<std::string>& json) {
    auto handler = notifyHandlers_.find(*name);
    if (handler != notifyHandlers_.end()) {
        handler->second(json);
        return;
    }
    SVGatewayImpl::Get()->NotifyCallback(*name, *json);
}

void SVGatewayHalladcImpl::UserChangedNotify(const std::shared_ptr<std::string>& json) {
    UTILS::KivoJsonParser data;
    if (!ReadData("UserChangedNotify", *json, data))
        return;
    SVGatewaySetting& setting = SVGatewayImpl::Get()->setting();
    setting.SetUserId(static_cast<unsigned long long>(data["uid"]));
    if (data.HasMember("nick_name"))
        setting.nickName = static_cast<std::string>(data["nick_name"]);
    if (data.HasMember("role"))
        setting.role = static_cast<int>(data["role"]);
}

void SVGatewayHalladcImpl::UserOfflineNotify(const std::shared_ptr<std::string>& json) {
    UTILS::KivoJsonParser data;
    if (!ReadData("operator()", *json, data))
        return;
    SVGatewayImpl* gateway = SVGatewayImpl::Get();
    const unsigned long long room_id = data["room_id"];
    auto work = [gateway, room_id, json] {
        SVGatewayRoomImpl& room = gateway->roomImpl();
        if (!room.IsInitialized())
            return;
        if (room_id != 0) {
            room.SetDisconnect(std::to_string(room_id), -1);
        } else {
            GW_ERROR(kTag, "[%s], invalid result: %s", "operator()",
                     GATEWAY::LogSafe(*json).c_str());
            room.SetDisconnect("0", -1);
        }
    };
    if (gateway->IsOnMainTask())
        work();
    else
        gateway->AsyncRunInMainTask(work);
}

void SVGatewayHalladcImpl::AppError(const std::shared_ptr<std::string>& json) {
    UTILS::KivoJsonParser data;
    if (!ReadData("AppError", *json, data))
        return;
    SVGatewayImpl* gateway = SVGatewayImpl::Get();
    gateway->roomImpl().UnInit();
    gateway->Execute("/room/quit", std::string(), false, 0, true);
    gateway->NotifyCallback("/base/notify_error", *json);
}

void SVGatewayHalladcImpl::MeetingEndNotify(const std::shared_ptr<std::string>& json) {
    UTILS::KivoJsonParser data;
    if (!ReadData("MeetingEndNotify", *json, data))
        return;
    SVGatewayImpl* gateway = SVGatewayImpl::Get();
    gateway->roomImpl().UnInit();
    gateway->Execute("/room/quit", std::string(), false, 0, true);
    const unsigned long long room_id = data["room_id"];
    const unsigned reason = data["reason"];
    const std::string text = GATEWAY::RoomEndNotice(room_id, GATEWAY::RoomEndReason(reason));
    GW_INFO(kTag, "[%s] %s", "MeetingEndNotify", text.c_str());
    gateway->NotifyCallback("/strata_room/notify_kickout", text);
}

}  // namespace KIVO
