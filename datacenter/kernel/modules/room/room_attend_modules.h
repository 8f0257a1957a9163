// The room modules a successful room login sets up, reached through the
// library singleton. Runs on "halladc_mt"; each call cannot fail.
#pragma once

#include <cstdint>
#include <string>

namespace KIVO {

// Meeting type 1 the meeting room, 3 the one-to-one class, 5 the large room;
// any other type (the live room 2 among them) logs nothing in.
void LoginRoomModule(int meeting_type, const std::string& text);
void SetLiveCurrentUser(uint64_t uid, int role, const std::string& name);
void CleanShareCache();

}  // namespace KIVO
