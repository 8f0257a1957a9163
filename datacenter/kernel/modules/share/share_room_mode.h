// The room-mode change of the "/share" module, handed to the API module of
// the current room type under that module's own name.
#pragma once

#include <cstdint>
#include <string>

namespace KIVO {

// The room module's name for the change in meeting type `type`
// ("/meeting_room/set_room_info", "/live_room/set_room_mode", ...); "" for a
// type without a room module.
const char* ShareRoomModeApi(int type);

// Calls the room module of `type` with `api` and the parameters unchanged and
// returns its seq; that module checks, sends and answers. Without the module
// the seq is answered -6. Any thread.
uint32_t ShareHandRoomMode(int type, const std::string& api, const std::string& params);

}  // namespace KIVO
