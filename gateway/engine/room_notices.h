// The notification bodies of room events, with texts JSON-escaped. Pure;
// any thread.
#pragma once

#include <cstdint>
#include <string>

namespace KIVO {
namespace GATEWAY {

constexpr char kNotifyKickout[] = "/strata_room/notify_kickout";
constexpr char kNotifyDisconnect[] = "/strata_room/notify_disconnect";
constexpr char kNotifyTempBroken[] = "/strata_room/notify_tempbroken";
constexpr char kNotifyReconnect[] = "/strata_room/notify_reconnect";

std::string KickoutNotice(const std::string& room_id,
                          uint64_t operator_uid,
                          const std::string& operator_name,
                          int reason);
// Disconnect and temporary break share the body.
std::string RoomErrorNotice(const std::string& room_id, int error_code);
std::string ReconnectNotice(const std::string& room_id);
// The room-end kick-out: the room ID as a number, no operator.
std::string RoomEndNotice(uint64_t room_id, int reason);
// The reason of a room end: 205 for end type 3, 203 for 2, 201 otherwise.
int RoomEndReason(long long end_type);
// The kick-out by command 5004.
std::string CommandKickoutNotice(uint64_t room_id,
                                 uint64_t operator_uid,
                                 const std::string& operator_name,
                                 unsigned reason,
                                 const std::string& custom_msg);
// {"data":{"uid":U,"nick_name":"M"}}
std::string UserBody(uint64_t uid, const std::string& nick_name);

}  // namespace GATEWAY
}  // namespace KIVO
