/*
 * Reads the header, then the room record, from the same map; a failed header skips the record.
 */
#include "platform/sdk_engine/meeting_room/kivo_meeting_room_status_changed_notify.h"

namespace KivoGateway {
namespace Meeting {

bool RoomStatusChangedNotify::readParams(const QVariantMap& data) {
    return readHeader(data) && readRoomFields(data);
}

}  // namespace Meeting
}  // namespace KivoGateway
