// The room status an attend response carries (room event 4000, parameter 3).
#pragma once

#include <QVariant>

#include "services/room_status/meeting/t_zizizuv_azer_status_service.h"

namespace sorvel {
namespace services {

// False when the parameter holds no readable attend response.
bool readAttendRoomStatus(const QVariant& attendResponse, AttendRoomStatus* out);

}  // namespace services
}  // namespace sorvel
