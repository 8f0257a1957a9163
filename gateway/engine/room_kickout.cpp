// Kick-outs reported by the engine: logged in elsewhere, or kicked out by
// the service with a custom kick-out message.
#include "base/json/kivo_json_parser.h"
#include "gateway/engine/gateway_calls.h"
#include "gateway/engine/room_notices.h"
#include "gateway/engine/room_state_codes.h"
#include "gateway/engine/sv_gateway_room_event.h"
#include "gateway/engine/sv_gateway_room_impl.h"
#include "gateway/log/gateway_log.h"
#include "gateway/modules/gateway_json_helpers.h"

namespace KIVO {
namespace {
constexpr const char kTag[] = "GatewayRoomEvent";

constexpr int kReasonLoginElsewhere = 101;
constexpr int kReasonRemoved = 102;
constexpr int kReasonRoomFull = 103;
constexpr int kReasonKick104 = 104;
constexpr int kReasonKick105 = 105;
constexpr int kReasonGeneric = 301;

}  // namespace

void SVGatewayRoomEvent::LeaveWithNotice(const std::string& room_id,
                                         int reason,
                                         uint64_t uid,
                                         const std::string& name) {
    room_->UnInit();
    GATEWAY::Notify(GATEWAY::kNotifyKickout, GATEWAY::KickoutNotice(room_id, uid, name, reason));
    SetRoomStatus(kRoomStatusOut);
}

void SVGatewayRoomEvent::QuitWithNotice(const std::string& room_id,
                                        int reason,
                                        uint64_t uid,
                                        const std::string& name) {
    room_->UnInit();
    GATEWAY::RunInternally("/room/quit", std::string());
    GATEWAY::Notify(GATEWAY::kNotifyKickout, GATEWAY::KickoutNotice(room_id, uid, name, reason));
}

void SVGatewayRoomEvent::OnKickOut(const std::string& room_id,
                                   int error_code,
                                   const std::string& extended_data) {
    if (room_id.empty())
        return;
    if (error_code == GATEWAY::kRoomLoginElsewhere) {
        GW_INFO(kTag, "[%s], Squeezed offline by other devices", __func__);
        LeaveWithNotice(room_id, kReasonLoginElsewhere, 0, std::string());
        return;
    }
    if (error_code == GATEWAY::kRoomKickedOut) {
        OnCustomKickOut(room_id, extended_data);
        return;
    }
    GW_ERROR(kTag, "[%s], the reason is invalid:%s", __func__, extended_data.c_str());
}

void SVGatewayRoomEvent::OnCustomKickOut(const std::string& room_id,
                                         const std::string& extended_data) {
    const char* function = "OnKickOut";
    const std::string custom =
        TextMember(UTILS::KivoJsonParser(extended_data.c_str()), "custom_kickout_message");
    if (custom == "10017") {
        QuitWithNotice(room_id, kReasonRemoved, 0, std::string());
    } else if (custom == "10018") {
        QuitWithNotice(room_id, kReasonRoomFull, 0, std::string());
    } else if (custom == "10013") {
        LeaveWithNotice(room_id, kReasonKick104, 0, std::string());
    } else if (custom == "10012") {
        LeaveWithNotice(room_id, kReasonKick105, 0, std::string());
    } else if (custom == "10021") {
        GW_INFO(kTag, "[%s], be set to wait state", function);
    } else {
        UTILS::KivoJsonParser json(custom.c_str());
        const unsigned long long type = json.IsValid() ? json["type"] : 0ULL;
        const unsigned long long uid = json["from_uid"];
        const std::string name = TextMember(json, "from_name");
        switch (type) {
            // One notice: leaving and quitting both would notify twice.
            case 10012:
                QuitWithNotice(room_id, kReasonKick105, uid, name);
                return;
            case 10013:
                QuitWithNotice(room_id, kReasonKick104, uid, name);
                return;
            case 10017:
                QuitWithNotice(room_id, kReasonRemoved, uid, name);
                return;
            case 10018:
                QuitWithNotice(room_id, kReasonRoomFull, uid, name);
                return;
            case 10021:
                GW_INFO(kTag, "[%s], be set to wait state", function);
                return;
            case 1:
            case 10022:
                QuitWithNotice(room_id, kReasonGeneric, uid, name);
                return;
            default:
                GW_ERROR(kTag, "[%s], the reason is invalid:%s", function, extended_data.c_str());
                return;
        }
    }
}

}  // namespace KIVO
