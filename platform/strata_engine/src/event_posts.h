// Engine events posted to the events lane with their data copied, so that a
// caller can post while holding the engine mutex and the texts live through
// the callback.
#pragma once

#include <string>
#include <vector>

#include "platform/strata_engine/src/engine_state.h"

namespace kivo {
namespace strata {

kivo_user MakeUser(const std::string& user_id, const std::string& user_name);
kivo_stream MakeStream(const RemoteStream& stream);
kivo_room_extra_info MakeExtraInfo(const ExtraInfo& info);

void PostRoomState(const std::string& room_id,
                   int state,
                   int error_code,
                   const std::string& extended_data,
                   int delay_ms = 0);
void PostUsers(const std::string& room_id, int update_type, std::vector<kivo_user> users);
void PostOnlineCount(const std::string& room_id, int count);
void PostStreams(const std::string& room_id, int update_type, std::vector<kivo_stream> streams);
void PostStreamExtraInfo(const std::string& room_id, std::vector<kivo_stream> streams);
void PostExtraInfo(const std::string& room_id, std::vector<kivo_room_extra_info> infos);
void PostPublisherState(const std::string& stream_id, int state, int error_code, int delay_ms = 0);
void PostPlayerState(const std::string& stream_id, int state, int error_code);
void PostCustomCommand(const std::string& room_id,
                       const kivo_user& from,
                       const std::string& command);
void PostBarrage(const std::string& room_id, const kivo_barrage_message_info& message);
void PostBroadcast(const std::string& room_id, const kivo_broadcast_message_info& message);
void PostPlayerSei(const std::string& stream_id, const std::string& data);

// A room's content as the events a joining member receives: members,
// streams, extra information and the online count.
void PostRoomContent(const std::string& room_id, const RoomContent& content);

}  // namespace strata
}  // namespace kivo
