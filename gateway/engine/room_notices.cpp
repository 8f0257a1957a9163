#include "gateway/engine/room_notices.h"

#include "datacenter/kernel/result/kivo_json_escape.h"

namespace KIVO {
namespace GATEWAY {

std::string KickoutNotice(const std::string& room_id,
                          uint64_t operator_uid,
                          const std::string& operator_name,
                          int reason) {
    return "{\"data\":{\"room_id\":\"" + JsonEscape(room_id) +
           "\",\"operator_uid\":" + std::to_string(operator_uid) + ", \"operator_name\":\"" +
           JsonEscape(operator_name) + "\",\"reason\":" + std::to_string(reason) + "}}";
}

std::string RoomErrorNotice(const std::string& room_id, int error_code) {
    return "{\"data\":{\"room_id\":\"" + JsonEscape(room_id) +
           "\",\"error_code\":" + std::to_string(error_code) + "}}";
}

std::string ReconnectNotice(const std::string& room_id) {
    return "{\"data\":{\"room_id\":\"" + JsonEscape(room_id) + "\"}}";
}

std::string RoomEndNotice(uint64_t room_id, int reason) {
    return "{\"data\":{\"room_id\":" + std::to_string(room_id) +
           ",\"reason\":" + std::to_string(reason) + "}}";
}

int RoomEndReason(long long end_type) {
    return end_type == 3 ? 205 : end_type == 2 ? 203 : 201;
}

std::string CommandKickoutNotice(uint64_t room_id,
                                 uint64_t operator_uid,
                                 const std::string& operator_name,
                                 unsigned reason,
                                 const std::string& custom_msg) {
    return "{\"data\":{\"room_id\":" + std::to_string(room_id) +
           ",\"operator_uid\":" + std::to_string(operator_uid) + ", \"operator_name\":\"" +
           JsonEscape(operator_name) + "\",\"reason\":" + std::to_string(reason) +
           ", \"custom_msg\":\"" + JsonEscape(custom_msg) + "\"}}";
}

std::string UserBody(uint64_t uid, const std::string& nick_name) {
    return "{\"data\":{\"uid\":" + std::to_string(uid) + ",\"nick_name\":\"" +
           JsonEscape(nick_name) + "\"}}";
}

}  // namespace GATEWAY
}  // namespace KIVO
