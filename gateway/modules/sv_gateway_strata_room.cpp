/*
 * Maps three method names to handlers that fetch the gateway singleton, pass the work on and
 * answer under the caller's sequence number. A login needs the meeting model that an attend leaves
 * behind: its signature must not be empty, and its room id, type and attendee limit go to the
 * engine room. The time stamp calls go to the misc module and are then answered with success.
 */
#include "gateway/modules/sv_gateway_strata_room.h"

#include "gateway/core/gateway_result_text.h"
#include "gateway/core/sv_gateway_impl.h"
#include "gateway/engine/sv_gateway_room_event.h"
#include "gateway/engine/sv_gateway_room_impl.h"
#include "gateway/log/gateway_log.h"
#include "gateway/modules/sv_gateway_meeting.h"
#include "gateway/modules/sv_gateway_misc.h"

namespace KIVO {
namespace {
constexpr const char kTag[] = "GatewayStrataRoom";
}

SVGatewayStrataRoom::SVGatewayStrataRoom() {
    // The handlers capture this, so the table entries must not be called after this object is
    // gone.
    localMethods["login_room"] = [this](const GatewayApiContextPtr& c) { LoginRoom(c); };
    localMethods["send_timestamp_start"] = [this](const GatewayApiContextPtr& c) {
        SendTimestampStart(c);
    };
    localMethods["send_timestamp_stop"] = [this](const GatewayApiContextPtr& c) {
        SendTimestampStop(c);
    };
}

void SVGatewayStrataRoom::LoginRoom(const GatewayApiContextPtr& context) {
    SVGatewayImpl* gateway = SVGatewayImpl::Get();
    SVGatewayMeetingModelPtr model = gateway->meeting().GetMeetingModel();
    if (!model) {
        GW_ERROR(kTag, "[%s], the meetingModel is empty, have not attend room yet", __func__);
        gateway->ExecuteCallback(
            context->seq, *context->api,
            BuildGatewayRet(GATEWAY::kCodeNotJoined, "have not attended room yet"));
        return;
    }
    if (model->GetAppSignature().empty()) {
        GW_ERROR(kTag, "[%s], the app signature is invalid", __func__);
        gateway->ExecuteCallback(
            context->seq, *context->api,
            BuildGatewayRet(GATEWAY::kCodeInvalidAppSignature, "invalid app signature"));
        return;
    }
    SVGatewayRoomImpl& room = gateway->roomImpl();
    room.event().Init();
    // The sequence number goes along so that the later report can answer this call. A nonzero code
    // means no such report is awaited: 1002002, for example, is answered below at once with an
    // empty message.
    const int code =
        room.LoginRoom(context->seq, model->roomId, model->roomType, model->maxAttendeeCount);
    // Accepted logins are answered by the room state report.
    if (code != 0)
        gateway->ExecuteCallback(context->seq, *context->api, BuildGatewayRet(code, ""));
}

void SVGatewayStrataRoom::SendTimestampStart(const GatewayApiContextPtr& context) {
    SVGatewayImpl* gateway = SVGatewayImpl::Get();
    gateway->misc().SendTimestampStart(context);
    gateway->ExecuteCallback(context->seq, *context->api, BuildGatewayRet(0, "success"));
}

void SVGatewayStrataRoom::SendTimestampStop(const GatewayApiContextPtr& context) {
    SVGatewayImpl* gateway = SVGatewayImpl::Get();
    gateway->misc().SendTimestampStop(context);
    gateway->ExecuteCallback(context->seq, *context->api, BuildGatewayRet(0, "success"));
}

}  // namespace KIVO
