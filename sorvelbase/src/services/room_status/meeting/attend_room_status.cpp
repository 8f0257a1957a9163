/*
 * Unpacks the attend response held in a QVariant and passes its "room" object to the inherited
 * field reader.
 */
#include "services/room_status/meeting/attend_room_status.h"

#include "entry/attend_response_reader.h"

namespace sorvel {
namespace services {

bool readAttendRoom(const QVariant& attendResponse, QVariantMap* room) {
    const auto response = attendResponse.value<TAttendResponsePointer>();
    if (!response || !response->isValid())
        return false;
    *room = response->params().value(QStringLiteral("room")).toMap();
    // A response without a "room" member still counts as readable: the map is then empty.
    return true;
}

bool AttendRoomStatus::read(const QVariant& attendResponse) {
    QVariantMap room;
    return readAttendRoom(attendResponse, &room) && readRoomFields(room);
}

}  // namespace services
}  // namespace sorvel
