// How the library reaches the room modules that follow the network type, that
// the application-error rule resets and that a room login sets up (live room,
// meeting room, one-to-one room, large room, and the share module's cache).
//
// The calls are made through these functions so tests can see them. Network
// type and reset reach the room modules (on "halladc_mt", at once when called
// there) after the hook, which observes them, or a log line when none is
// installed. Login (called by the modules' own login), current user and cache
// cleaning are always logged (secrets masked) and then passed to the hook. Any thread; the hooks are
// copied under a lock and called outside it, on the caller's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace KIVO {

enum class RoomModule { Live, MeetingRoom, Edu1v1Room, LargeRoom };

// The module's API prefix ("/live_room", ...).
const char* RoomModuleName(RoomModule module);

struct RoomServiceHooks {
    std::function<void(RoomModule module, int type)> set_network_type_change;
    std::function<void(RoomModule module)> reset;
    // The room and user text of a successful attend.
    std::function<void(RoomModule module, const std::string& text)> login;
    // The live module's current user.
    std::function<void(uint64_t uid, int role, const std::string& name)> set_current_user;
    std::function<void()> clean_share_cache;
};

// Empty hooks restore the logging defaults.
void SetRoomServiceHooks(RoomServiceHooks hooks);
void RoomModuleSetNetworkTypeChange(RoomModule module, int type);
void RoomModuleReset(RoomModule module);
void RoomModuleLogin(RoomModule module, const std::string& text);
void LiveRoomSetCurrentUser(uint64_t uid, int role, const std::string& name);
void ShareCleanCache();

}  // namespace KIVO
