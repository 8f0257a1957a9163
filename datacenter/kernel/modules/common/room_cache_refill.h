// The refill of a room module's emptied cache for the signed-in user: its
// own record takes the user's uid from the settings, and the share module's
// cache is emptied with it. Does nothing while the library is not there.
// Threads: "halladc_mt".
#pragma once

#include <cstdint>

namespace KIVO {

void RefillRoomCacheUser(uint64_t& own_uid);

}  // namespace KIVO
