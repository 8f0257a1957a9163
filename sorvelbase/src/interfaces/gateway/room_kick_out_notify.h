// The gateway's kick-out notification and reason, as the room-entrance
// service and the push manager pass them on.
#pragma once

#include "platform/sdk_engine/room/kivo_room_notifies.h"
