#include "datacenter/kernel/modules/room/room_requests_shapes.h"

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"

namespace KIVO {
namespace {

void ResetRoomService() {
    if (KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire))
        impl->ResetRoomService();
}

RoomRequestSpec Shape(const char* rest_path, const char* tag, bool nick_name) {
    RoomRequestSpec spec;
    spec.rest_path = rest_path;
    spec.result.log_tag = tag;
    spec.fields.nick_name = nick_name;
    return spec;
}

}  // namespace

RoomRequestSpec RoomRequestShape(RoomOperation operation) {
    switch (operation) {
        case RoomOperation::kKickout: {
            RoomRequestSpec spec = Shape("/room/v2/kickout", "API_Meeting_kickout", false);
            spec.request_log_name = "API_room_kickout";
            return spec;
        }
        case RoomOperation::kDisableChat:
            return Shape("/room/v2/disable_chat", "API_Meeting_disable_chat", false);
        case RoomOperation::kEnableChat:
            return Shape("/room/v2/enable_chat", "API_Meeting_enable_chat", false);
        case RoomOperation::kWithdraw:
            return Shape("/room/v2/withdraw", "API_Meeting_withdraw", false);
        case RoomOperation::kEnd: {
            RoomRequestSpec spec = Shape("/room/v2/end", "API_Meeting_end", true);
            // A caller that receives a successful end finds the room module reset.
            spec.result.on_success = [](const RoomRequest&, UTILS::KivoJsonParser& reply) {
                ResetRoomService();
                return reply.GetContent();
            };
            return spec;
        }
        case RoomOperation::kQuit: {
            RoomRequestSpec spec = Shape("/room/v2/quit", "API_Meeting_quit", false);
            // The local room state goes whatever the service answers.
            spec.before_send = [](const RoomRequest&) { ResetRoomService(); };
            return spec;
        }
        // The rest post to the API name itself.
        case RoomOperation::kGet:
            return Shape("", "API_Meeting_get", true);
        case RoomOperation::kGetPassword:
            return Shape("", "API_Meeting_get_password", true);
        case RoomOperation::kQuery:
            return Shape("", "API_Meeting_query", true);
        case RoomOperation::kGetAssistants: {
            RoomRequestSpec spec = Shape("", "API_Meeting_get_assistants", true);
            spec.fields.numeric_room_id = true;
            return spec;
        }
        case RoomOperation::kOverClass: {
            RoomRequestSpec spec = Shape("", "API_Meeting_over_class", true);
            spec.fields.tmp_uid = true;
            return spec;
        }
        case RoomOperation::kGetWechatQrCode:
            return Shape("", "API_Meeting_get_wechat_qr_code", true);
        case RoomOperation::kGetUserAttendStatus:
            return Shape("", "API_Meeting_get_user_attend_status", true);
        case RoomOperation::kQueryStatus: {
            RoomRequestSpec spec = Shape("", "API_Meeting_query_status", true);
            spec.fields.tmp_uid = true;
            return spec;
        }
        case RoomOperation::kGetSchedule:
            return Shape("", "API_Meeting_get_schedule", true);
        case RoomOperation::kSetAssistant:
            return Shape("", "API_Meeting_set_assistant", true);
        case RoomOperation::kUpdate:
            return Shape("", "API_Meeting_update", true);
    }
    return RoomRequestSpec();
}

}  // namespace KIVO
