#include "gateway/modules/sv_gateway_meeting.h"

#include <rapidjson/document.h>

#include "base/json/kivo_json_parser.h"
#include "base/log/kivo_log.h"
#include "gateway/core/gateway_result_text.h"
#include "gateway/core/sv_gateway_impl.h"
#include "gateway/engine/sv_gateway_room_impl.h"
#include "gateway/log/gateway_log.h"
#include "gateway/modules/sv_gateway_halladc_impl.h"
#include "gateway/modules/sv_gateway_room_modules.h"
#include "gateway/modules/sv_gateway_small_modules.h"

namespace KIVO {
namespace {
constexpr const char kTag[] = "GatewayMeeting";
constexpr int kAudioDeviceModeNotSet = -1;

// Compact text of a part of the answer; "{}" for a part the reply lacked, so
// the rebuilt answer stays JSON.
std::string PartText(const UTILS::KivoJsonParser& part, bool present) {
    if (!present)
        return "{}";
    std::string text = part.GetContent();
    return text.empty() ? "{}" : text;
}

SVGatewayRoomModule* RoomModuleFor(int32_t room_type) {
    SVGatewayImpl* gateway = SVGatewayImpl::Get();
    switch (room_type) {
        case 1:
        case 4:
            return &gateway->meetingRoom();
        case 2:
            return &gateway->liveRoom();
        case 3:
            return &gateway->edu1v1Room();
        case 5:
            return &gateway->largeRoom();
        default:
            return nullptr;
    }
}

// "ret"."code" 0 in a result text; nothing is logged.
bool AnsweredSuccess(const std::string& result) {
    UTILS::KivoJsonParser json(result.c_str());
    return json.IsValid() && json.HasMember("ret") && static_cast<long long>(json["ret"]["code"]) == 0;
}

}  // namespace

SVGatewayMeeting::SVGatewayMeeting() {
    localMethods["attend"] = [this](const GatewayApiContextPtr& c) { Attend(c); };
    localMethods["quit"] = [this](const GatewayApiContextPtr& c) { Quit(c); };
    localMethods["end"] = [this](const GatewayApiContextPtr& c) { End(c); };
}

void SVGatewayMeeting::SetMeetingStatus(SVMeetingStatus status) {
    meetingStatus_ = status;
    GW_INFO(kTag, "current meeting status %d", static_cast<int>(status));
}

SVGatewayMeetingModelPtr SVGatewayMeeting::GetMeetingModel() const {
    return std::atomic_load(&meetingModel_);
}

void SVGatewayMeeting::Answer(const GatewayApiContextPtr& context, const std::string& result) {
    SVGatewayImpl::Get()->ExecuteCallback(context->seq, *context->api, result);
}

bool SVGatewayMeeting::CheckMeetingStatus(const GatewayApiContextPtr& context) {
    if (!SVGatewayImpl::Get()->roomImpl().IsInitialized())
        return true;
    if (meetingStatus_ == kMeetingAttended) {
        Answer(context, BuildGatewayRet(GATEWAY::kCodeHasAttended, "has attended meeting"));
        return false;
    }
    if (meetingStatus_ == kMeetingAttending) {
        Answer(context, BuildGatewayRet(GATEWAY::kCodeAttending, "attending meeting"));
        return false;
    }
    return true;
}

void SVGatewayMeeting::Attend(const GatewayApiContextPtr& context) {
    SVGatewayImpl::Get()->AsyncRunInMainTask([this, context] {
        if (!CheckMeetingStatus(context))
            return;
        SetMeetingStatus(kMeetingAttending);
        UTILS::KivoJsonParser params(context->params->c_str());
        const std::string room_id = params["room_id"].GetString().c_str();
        SVGatewayImpl::Get()->halladc().Execute(
            context,
            [this, room_id](const GatewayApiContextPtr& ctx) { OnAttendResult(ctx, room_id); });
    });
}

void SVGatewayMeeting::OnAttendResult(const GatewayApiContextPtr& context,
                                      const std::string& room_id) {
    if (!CheckCallbackResult(context)) {
        SetMeetingStatus(kMeetingNotJoined);
        Answer(context, context->result ? *context->result : std::string());
        return;
    }
    SVGatewayImpl* gateway = SVGatewayImpl::Get();
    UTILS::KivoJsonParser result(context->result->c_str());
    UTILS::KivoJsonParser data = result["data"];
    UTILS::KivoJsonParser ret = result["ret"];

    const bool has_configs = data.HasMember("configs");
    const std::string configs_part = PartText(data["configs"], has_configs);

    const std::string data_text = data.GetContent();
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "%s", GATEWAY::LogSafe(data_text).c_str());

    auto model = std::make_shared<Meeting>();
    if (ret.HasMember("timestamp"))
        model->timestamp = static_cast<unsigned long long>(ret["timestamp"]);

    std::string app_info_part = "{}";
    if (data.HasMember("app_info")) {
        UTILS::KivoJsonParser app_info = data["app_info"];
        model->appId = static_cast<unsigned int>(app_info["app_id"]);
        model->appSignature = static_cast<std::string>(app_info["app_signature"]);
        for (const char* name :
             {"app_signature", "app_id", "app_token", "token_duration", "token_begin_time"})
            app_info.RemoveMember(name);
        app_info_part = PartText(app_info, true);
    }

    bool answered = false;
    std::string room_part = "{}";
    if (data.HasMember("room")) {
        UTILS::KivoJsonParser room = data["room"];
        if (room.HasMember("room_token"))
            model->roomToken = static_cast<std::string>(room["room_token"]);
        if (room.HasMember("room_type"))
            model->roomType = static_cast<int>(room["room_type"]);
        if (room.HasMember("room_id"))
            model->roomId = static_cast<std::string>(room["room_id"]);
        if (room.HasMember("max_attendee_count"))
            model->maxAttendeeCount = static_cast<int>(room["max_attendee_count"]);

        if (SVGatewayRoomModule* module = RoomModuleFor(model->roomType)) {
            module->Login(model, data_text);
        } else {
            Answer(context,
                   BuildGatewayRet(GATEWAY::kCodeNotSupportMeetingType, "not suport meeting type"));
            answered = true;
        }
        room.RemoveMember("room_token");
        room.RemoveMember("room_id");
        auto doc = room.GetDoc();
        if (doc && doc->IsObject()) {
            rapidjson::Document::AllocatorType& allocator = doc->GetAllocator();
            doc->AddMember(
                "room_id",
                rapidjson::Value(room_id.c_str(), static_cast<rapidjson::SizeType>(room_id.size()),
                                 allocator),
                allocator);
        }
        room_part = PartText(room, true);
    }

    model->dataText = data_text;

    std::string user_part = "{}";
    if (data.HasMember("user")) {
        UTILS::KivoJsonParser user = data["user"];
        SVGatewaySetting& setting = gateway->setting();
        setting.SetUserId(static_cast<unsigned long long>(user["uid"]));
        setting.nickName = static_cast<std::string>(user["nick_name"]);
        setting.role = static_cast<int>(static_cast<unsigned int>(user["role"]));
        user_part = PartText(user, true);
    }

    const bool known_type = model->roomType >= 1 && model->roomType <= 5;
    const std::string signature = known_type ? model->GetAppSignature() : std::string();
    // Published whole: engine threads read the record without the main task.
    std::atomic_store(&meetingModel_, model);
    ++attendGeneration_;

    if (!known_type) {
        if (!answered)
            Answer(context,
                   BuildGatewayRet(GATEWAY::kCodeNotSupportMeetingType, "not suport meeting type"));
        return;
    }
    gateway->roomImpl().Init(model->appId, signature, kAudioDeviceModeNotSet);
    // The room reads the service's clock; the requests that measure it go
    // while the room lasts.
    gateway->misc().StartClockRequests(0);

    std::string answer = "{\"ret\":" + PartText(ret, true) +
                         ", \"data\":{\"app_info\":" + app_info_part + ", \"room\":" + room_part +
                         ", \"user\": " + user_part + ", \"configs\":" + configs_part + "}}";
    context->result = std::make_shared<std::string>(answer);
    Answer(context, answer);
}

void SVGatewayMeeting::Quit(const GatewayApiContextPtr& context) {
    SVGatewayImpl* gateway = SVGatewayImpl::Get();
    gateway->misc().StopClockRequests();
    SVGatewayMeetingModelPtr model = GetMeetingModel();
    if (!model) {
        SetMeetingStatus(kMeetingNotJoined);
        const std::string answer = BuildGatewayRet(GATEWAY::kCodeNotJoined, "not joined meeting");
        Answer(context, answer);
        // A leave quits twice: the caller's quit, and ours once the engine
        // room is logged out. When the caller's was answered first, ours
        // finds the room left already: that is the leave done, not a fault.
        if (!context->needCallback && quitSentGeneration_ == attendGeneration_)
            GW_INFO(kTag, "%s, the room has been left already", "Quit");
        else
            GW_ERROR(kTag, "%s, %s", "Quit", answer.c_str());
        return;
    }
    if (!context->needCallback && quitSentGeneration_ == attendGeneration_) {
        GW_INFO(kTag, "%s, the room's quit has been sent already", "Quit");
        SetMeetingStatus(kMeetingNotJoined);
        return;
    }
    gateway->misc().SendTimestampStop(GatewayApiContextPtr());
    gateway->roomImpl().LogoutRoom(context->seq, model->roomId);
    SetMeetingStatus(kMeetingNotJoined);
    quitSentGeneration_ = ++attendGeneration_;
    const uint64_t quitGeneration = quitSentGeneration_;
    gateway->halladc().Execute(context, [this, quitGeneration](const GatewayApiContextPtr& ctx) {
        if (!ctx->needCallback)
            return;
        // A quit answered after the next attend must not drop that attend's record.
        if (attendGeneration_ == quitGeneration)
            std::atomic_store(&meetingModel_, SVGatewayMeetingModelPtr());
        Answer(ctx, ctx->result ? *ctx->result : std::string());
    });
}

void SVGatewayMeeting::End(const GatewayApiContextPtr& context) {
    SetMeetingStatus(kMeetingNotJoined);
    ++attendGeneration_;
    SVGatewayImpl::Get()->halladc().Execute(context, [this](const GatewayApiContextPtr& ctx) {
        // A refused end leaves the room going, and its clock with it.
        if (ctx->result && AnsweredSuccess(*ctx->result))
            SVGatewayImpl::Get()->misc().StopClockRequests();
        Answer(ctx, ctx->result ? *ctx->result : std::string());
    });
}

}  // namespace KIVO
