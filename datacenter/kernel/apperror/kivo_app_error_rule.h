// The application-error rule's tables: which service codes end the session,
// which of them may be dropped as stale, the room module each meeting type
// resets, and the "/base/notify_error" text. Pure; any thread.
#pragma once

#include <cstdint>
#include <string>

#include "datacenter/kernel/core/kivo_room_service_hooks.h"

namespace KIVO {

// The answer of a stale session error.
constexpr int kAppErrorStaleCode = -101;

// 1, 13, 14, 15, 19, 20 or 21, compared as unsigned (so -1 never is).
bool IsAppErrorCode(int code);
// An error of request `seq` older than the room login `login_seq`, or of any
// request while no login is recorded (0), with a code of 1, 19, 20 or 21.
bool IsStaleAppError(uint32_t login_seq, uint32_t seq, int code);
// Meeting types 1 and 4 the meeting room, 2 live, 3 one-to-one, 5 large;
// false (no module) for any other type.
bool RoomModuleOfMeetingType(int type, RoomModule* module);
// {"data":{"code":code,"message":""}}.
std::string BuildAppErrorNotify(int code);

}  // namespace KIVO
