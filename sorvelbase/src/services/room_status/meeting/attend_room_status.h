// The room status an attend response carries (room event 4000, parameter 3):
// the members of its "room" object that the room-information reply has too
// (kivo_meeting_room_fields.h).
#pragma once

#include <QVariant>
#include <QVariantMap>

#include "platform/sdk_engine/meeting_room/kivo_meeting_room_fields.h"

namespace sorvel {
namespace services {

// The "room" object of the attend response the parameter holds; false when
// it holds no readable attend response.
bool readAttendRoom(const QVariant& attendResponse, QVariantMap* room);

class AttendRoomStatus : public KivoGateway::Meeting::RoomInfoFields {
  public:
    // False when the parameter holds no readable attend response.
    bool read(const QVariant& attendResponse);
};

}  // namespace services
}  // namespace sorvel
