// The room status an attend response carries (room event 4000, parameter 3):
// the members of its "room" object that the room-information reply has too
// (kivo_meeting_room_fields.h).
#pragma once

#include <QVariant>

#include "services/room_status/meeting/t_zizizuv_azer_status_service.h"

namespace sorvel {
namespace services {

// False when the parameter holds no readable attend response.
bool readAttendRoomStatus(const QVariant& attendResponse, AttendRoomStatus* out);

}  // namespace services
}  // namespace sorvel
