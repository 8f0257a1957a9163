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

bool RoomStatusChangedNotify::readParams(const QVariantMap& data) {
    int type = 0;
    if (!readInt(data, QStringLiteral("type"), &type))
        return false;
    const QString operatorKey = QStringLiteral("operator_uid");
    if (data.contains(operatorKey) && !readInt64(data, operatorKey, &m_operatorUid))
        return false;
    m_statusType = static_cast<Room::RoomStatusType>(type);
    return readStatusFields(data);
}

}  // namespace LargeRoom
}  // namespace KivoGateway
