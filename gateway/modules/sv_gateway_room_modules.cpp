// What the four room modules share: Login, the login answer and
// "set_user_info".
#include "gateway/modules/sv_gateway_room_modules.h"

#include "base/log/kivo_log.h"
#include "gateway/core/gateway_result_text.h"
#include "gateway/core/sv_gateway_impl.h"
#include "gateway/engine/sv_gateway_room_impl.h"
#include "gateway/log/gateway_log.h"
#include "gateway/modules/gateway_json_helpers.h"
#include "gateway/modules/sv_gateway_halladc_impl.h"

namespace KIVO {
namespace {
constexpr char kAttendApi[] = "/room/attend";

void LogLargeRoomLogin(const char* tag,
                       UTILS::KivoJsonParser room,
                       const UTILS::KivoJsonParser& user) {
    room.RemoveMember("room_token");
    syslog_ex(1, kivolog_notice, tag, __LINE__, "room: %s",
              GATEWAY::LogSafe(room.GetContent()).c_str());
    syslog_ex(1, kivolog_notice, tag, __LINE__, "user: %s",
              GATEWAY::LogSafe(user.GetContent()).c_str());
}

}  // namespace

SVGatewayRoomModule::SVGatewayRoomModule(const RoomFamily& family) : family_(family) {
    localMethods["set_user_info"] = [this](const GatewayApiContextPtr& c) { SetUserInfo(c); };
    if (family_.userFields) {
        resultHooks[std::string("/") + family_.module + "/login_room"] =
            [this](const GatewayApiContextPtr& c) { LoginCallback(c); };
    }
}

void SVGatewayRoomModule::NewRecords() {
    m_room = std::make_shared<RoomRecord>(*family_.roomFields);
    if (family_.userFields)
        m_user = std::make_shared<RoomRecord>(*family_.userFields);
}

void SVGatewayRoomModule::Login(const SVGatewayMeetingModelPtr& model, const std::string& data) {
    m_meetingModel = model;
    NewRecords();
    UTILS::KivoJsonParser json(data.c_str());
    if (family_.logsLogin)
        LogLargeRoomLogin(family_.tag, json["room"], json["user"]);
    m_room->Fill(json["room"]);
    if (m_user)
        m_user->Fill(json["user"]);
}

void SVGatewayRoomModule::ForwardAndAnswer(const GatewayApiContextPtr& context) {
    SVGatewayImpl::Get()->halladc().Execute(context, [](const GatewayApiContextPtr& ctx) {
        if (ctx->needCallback)
            SVGatewayImpl::Get()->ExecuteCallback(ctx);
    });
}

void SVGatewayRoomModule::LoginCallback(const GatewayApiContextPtr& context) {
    if (!context->needCallback)
        return;
    SVGatewayImpl* gateway = SVGatewayImpl::Get();
    UTILS::KivoJsonParser data;
    std::string failure;
    if (!ParseCallbackResult(context, data, failure)) {
        gateway->roomImpl().UnInit();
        gateway->Execute("/room/quit", std::string(), false, 0, true);
        gateway->ExecuteCallback(context->seq, kAttendApi, failure);
        return;
    }
    // A caller waits for this answer: the broken cases answer too.
    const std::string invalid = BuildGatewayRet(GATEWAY::kCodeRspInvalid, "rsp invalid");
    if (!data.IsValid() || !data.HasMember("room") || !data.HasMember("user")) {
        GW_ERROR(family_.tag, "[%s], the data is invalid", __func__);
        gateway->ExecuteCallback(context->seq, kAttendApi, invalid);
        return;
    }
    if (!m_meetingModel) {
        GW_ERROR(family_.tag, "[%s], the m_meetingModel is null", __func__);
        gateway->ExecuteCallback(context->seq, kAttendApi, invalid);
        return;
    }
    NewRecords();
    m_room->Fill(data["room"]);
    m_user->Fill(data["user"]);
    SVGatewaySetting& setting = gateway->setting();
    setting.SetUserId(m_user->Unsigned("uid"));
    setting.nickName = m_user->Text("nick_name");
    setting.role = static_cast<int32_t>(m_user->Number("role"));

    const std::string answer = JoinedAnswer();
    if (answer.empty()) {
        GW_ERROR(family_.tag, "[%s], the attend data is not an object", __func__);
        gateway->ExecuteCallback(context->seq, kAttendApi, invalid);
        return;
    }
    gateway->ExecuteCallback(context->seq, kAttendApi, answer);
}

std::string SVGatewayRoomModule::JoinedAnswer() const {
    VariantMap joined;
    joined["room"] = m_room->ToMap();
    joined["user"] = m_user->ToMap();
    VariantMap members;
    members["room_token"] = m_meetingModel->roomToken;
    members["room_type"] = static_cast<int>(m_meetingModel->roomType);
    members["room_id"] = m_meetingModel->roomId;
    members["max_attendee_count"] = static_cast<int>(m_meetingModel->maxAttendeeCount);
    members[family_.module] = joined;
    std::shared_ptr<std::string> data = ConvertVariantMapToJSON(m_meetingModel->dataText, members);
    if (data->empty())
        return std::string();
    return "{\"data\":" + *data + ",\"ret\":{\"code\":0,\"message\":\"success\"}}";
}

void SVGatewayRoomModule::SetUserInfo(const GatewayApiContextPtr& context) {
    SVGatewayImpl* gateway = SVGatewayImpl::Get();
    UTILS::KivoJsonParser params(context->params->c_str());
    // 0, or a member not given: the device is left as it is.
    int camera = 0;
    int mic = 0;
    if (params.IsValid() && params.HasMember("target_uid") &&
        static_cast<unsigned long long>(params["target_uid"]) == gateway->setting().GetUserId()) {
        if (params.HasMember("camera"))
            camera = params["camera"];
        if (params.HasMember("mic"))
            mic = params["mic"];
    }
    const RoomFamily& family = family_;
    gateway->halladc().Execute(context, [&family, camera, mic](const GatewayApiContextPtr& ctx) {
        SVGatewayImpl* gw = SVGatewayImpl::Get();
        if (ctx->result) {
            UTILS::KivoJsonParser result(ctx->result->c_str());
            if (result.IsValid() && result.HasMember("ret") &&
                static_cast<int>(result["ret"]["code"]) == 0) {
                if (camera != 0) {
                    GW_INFO(family.tag, "[%s], %scamera: %d", "operator()", family.noticeWord,
                            camera);
                    gw->roomImpl().EnableCamera(camera == 2);
                }
                if (mic != 0) {
                    GW_INFO(family.tag, "[%s], %smic: %d", "operator()", family.noticeWord, mic);
                    gw->roomImpl().EnableMic(mic == 2);
                }
            }
        }
        if (ctx->needCallback)
            gw->ExecuteCallback(ctx);
    });
}

}  // namespace KIVO
