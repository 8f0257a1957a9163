/*
 * Reads the meeting-room record first, then the two large-class members, and stops at the first
 * that does not fit. An absent member leaves its field untouched, so defaults hold only on a fresh
 * object.
 */
#include "platform/sdk_engine/large_room/kivo_large_room_status_fields.h"

#include "platform/sdk_engine/kivo_gateway_fields.h"

namespace KivoGateway {
namespace LargeRoom {

bool RoomStatusFields::readStatusFields(const QVariantMap& room) {
    const QString status = QStringLiteral("status");
    const QString stamp = QStringLiteral("status_ch_time");
    return readRoomFields(room) && (!room.contains(status) || readInt(room, status, &m_status)) &&
           (!room.contains(stamp) || readInt64(room, stamp, &m_statusTimestamp));
}

}  // namespace LargeRoom
}  // namespace KivoGateway
