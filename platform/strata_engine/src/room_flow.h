// Room membership. The engine joins in-process rooms (the test header's
// members and streams) when no relay is set, or rooms on the relay.
//
// The "server reports" are what the room's server says, from the events
// lane for in-process rooms and from the relay link's thread: each names
// the login (`session`) it belongs to and is ignored once that login ended.
// They take the engine mutex themselves.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/strata_engine/src/engine_state.h"

namespace kivo {
namespace strata {

int LoginRoom(const char* room_id, const kivo_user& user, const kivo_room_config* config);
int LogoutRoom(const char* room_id);
// Leaves the room at engine shutdown: (room, 0, 0) and the link to stop.
// Returns the room ID ("" when not in a room).
std::string LeaveRoomForShutdownLocked(EngineState* state, std::shared_ptr<RelayLink>* link);

// Plays scripted states of an in-process room (test header), the first
// after `first_delay_ms`, each later one after its own delay.
void PlayScriptedStates(uint64_t session,
                        const std::vector<ScriptedState>& steps,
                        int first_delay_ms);

void ServerJoined(uint64_t session, RoomContent content);
void ServerLinkLost(uint64_t session);
// The login or the room is over: (room, 0, error, extended data).
void ServerRoomEnded(uint64_t session, int error_code, const std::string& extended_data);
void ServerMemberAdded(uint64_t session, const std::string& user_id, const std::string& user_name);
void ServerMemberRemoved(uint64_t session, const std::string& user_id);
void ServerStreamAdded(uint64_t session, const RemoteStream& stream);
void ServerStreamRemoved(uint64_t session, const std::string& stream_id);
void ServerStreamExtraInfo(uint64_t session,
                           const std::string& stream_id,
                           const std::string& extra_info);
void ServerStreamDevices(uint64_t session,
                         const std::string& stream_id,
                         bool camera_on,
                         bool mic_on);
void ServerExtraInfo(uint64_t session, const ExtraInfo& info);
// Keeps `info` in the list, replacing the value of the same key.
void KeepExtraInfo(std::vector<ExtraInfo>* infos, const ExtraInfo& info);
void ServerCustomCommand(uint64_t session,
                         const std::string& from_id,
                         const std::string& from_name,
                         const std::string& command);
void ServerBarrage(uint64_t session,
                   const std::string& from_id,
                   const std::string& from_name,
                   const std::string& message,
                   const std::string& message_id,
                   unsigned long long send_time);
void ServerBroadcast(uint64_t session,
                     const std::string& from_id,
                     const std::string& from_name,
                     const std::string& message,
                     unsigned long long message_id,
                     unsigned long long send_time);
// The answer to a request that carried `seq` (see requests.h).
// The video layers the players of one of this member's streams play.
void ServerStreamLayers(uint64_t session, const std::string& stream_id, bool full, bool base);
void ServerResult(uint64_t session, int seq, int error_code, const std::string& message_id);

// The joined room with that session, or null; engine mutex held.
Room* SessionRoomLocked(EngineState* state, uint64_t session);
// True while the room is joined (state 2).
bool InConnectedRoomLocked(const EngineState& state);

}  // namespace strata
}  // namespace kivo
