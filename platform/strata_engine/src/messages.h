// Room messages and room extra information: each call returns a sequence
// number (-1 when refused: engine stopped, not joined to that room, text too
// long) and its answer comes as the result callback of its kind.
#pragma once

#include "platform/strata_engine/kivo_strata_engine.h"

namespace kivo {
namespace strata {

int SendBarrage(const char* room_id, const char* message);
int SendBroadcast(const char* room_id, const char* message);
int SendCustomCommand(const char* room_id,
                      const char* command,
                      const kivo_user* users,
                      unsigned int count);
int SetRoomExtraInfo(const char* room_id, const char* key, const char* value);

}  // namespace strata
}  // namespace kivo
