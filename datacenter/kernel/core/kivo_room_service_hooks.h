// How the library singleton reaches the room modules that follow the network
// type and that the application-error rule resets (live room, meeting room,
// one-to-one room, large room).
//
// The modules of this build do not serve those calls yet, so the singleton
// makes them through these functions; until hooks are installed each call is
// only logged. Tests install hooks to see the calls. Any thread; the hooks are
// copied under a lock and called outside it, on the caller's thread.
#pragma once

#include <functional>

namespace KIVO {

enum class RoomModule { Live, MeetingRoom, Edu1v1Room, LargeRoom };

// The module's API prefix ("/live_room", ...).
const char* RoomModuleName(RoomModule module);

struct RoomServiceHooks {
    std::function<void(RoomModule module, int type)> set_network_type_change;
    std::function<void(RoomModule module)> reset;
};

// Empty hooks restore the logging defaults.
void SetRoomServiceHooks(RoomServiceHooks hooks);
void RoomModuleSetNetworkTypeChange(RoomModule module, int type);
void RoomModuleReset(RoomModule module);

}  // namespace KIVO
