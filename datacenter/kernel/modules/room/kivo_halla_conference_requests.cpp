// The room-service requests of the "/room" module; each handler only names
// its request shape and hands it to the request pipeline.
#include "datacenter/kernel/modules/room/kivo_halla_conference.h"

#include "datacenter/kernel/modules/room/room_request_pipeline.h"
#include "datacenter/kernel/modules/room/room_requests_server_room_id.h"
#include "datacenter/kernel/modules/room/room_requests_shapes.h"

namespace KIVO {

uint32_t KivoHallaConference::disable_chat(const std::string& api, const std::string& params) {
    return PostRoomRequest(__func__, api, params, RoomRequestShape(RoomOperation::kDisableChat));
}

uint32_t KivoHallaConference::enable_chat(const std::string& api, const std::string& params) {
    return PostRoomRequest(__func__, api, params, RoomRequestShape(RoomOperation::kEnableChat));
}

uint32_t KivoHallaConference::withdraw(const std::string& api, const std::string& params) {
    return PostRoomRequest(__func__, api, params, RoomRequestShape(RoomOperation::kWithdraw));
}

uint32_t KivoHallaConference::get_server_room_id(const std::string& api,
                                                 const std::string& params) {
    return AnswerServerRoomId(__func__, api, params);
}

uint32_t KivoHallaConference::end(const std::string& api, const std::string& params) {
    return PostRoomRequest(__func__, api, params, RoomRequestShape(RoomOperation::kEnd));
}

uint32_t KivoHallaConference::get(const std::string& api, const std::string& params) {
    return PostRoomRequest(__func__, api, params, RoomRequestShape(RoomOperation::kGet));
}

uint32_t KivoHallaConference::get_assistants(const std::string& api, const std::string& params) {
    return PostRoomRequest(__func__, api, params, RoomRequestShape(RoomOperation::kGetAssistants));
}

uint32_t KivoHallaConference::get_password(const std::string& api, const std::string& params) {
    return PostRoomRequest(__func__, api, params, RoomRequestShape(RoomOperation::kGetPassword));
}

uint32_t KivoHallaConference::get_wechat_mini_program_qr_code(const std::string& api,
                                                              const std::string& params) {
    return PostRoomRequest(__func__, api, params,
                           RoomRequestShape(RoomOperation::kGetWechatQrCode));
}

uint32_t KivoHallaConference::over_class(const std::string& api, const std::string& params) {
    return PostRoomRequest(__func__, api, params, RoomRequestShape(RoomOperation::kOverClass));
}

uint32_t KivoHallaConference::query(const std::string& api, const std::string& params) {
    return PostRoomRequest(__func__, api, params, RoomRequestShape(RoomOperation::kQuery));
}

uint32_t KivoHallaConference::query_status(const std::string& api, const std::string& params) {
    return PostRoomRequest(__func__, api, params, RoomRequestShape(RoomOperation::kQueryStatus));
}

uint32_t KivoHallaConference::quit(const std::string& api, const std::string& params) {
    return PostRoomRequest(__func__, api, params, RoomRequestShape(RoomOperation::kQuit),
                           &m_membershipOrder);
}

uint32_t KivoHallaConference::get_schedule(const std::string& api, const std::string& params) {
    return PostRoomRequest(__func__, api, params, RoomRequestShape(RoomOperation::kGetSchedule));
}

uint32_t KivoHallaConference::set_assistant(const std::string& api, const std::string& params) {
    return PostRoomRequest(__func__, api, params, RoomRequestShape(RoomOperation::kSetAssistant));
}

uint32_t KivoHallaConference::update(const std::string& api, const std::string& params) {
    return PostRoomRequest(__func__, api, params, RoomRequestShape(RoomOperation::kUpdate));
}

uint32_t KivoHallaConference::kickout(const std::string& api, const std::string& params) {
    return PostRoomRequest(__func__, api, params, RoomRequestShape(RoomOperation::kKickout));
}

uint32_t KivoHallaConference::get_user_attend_status(const std::string& api,
                                                     const std::string& params) {
    return PostRoomRequest(__func__, api, params,
                           RoomRequestShape(RoomOperation::kGetUserAttendStatus));
}

}  // namespace KIVO
