#include "platform/sdk_engine/meeting_room/kivo_meeting_room_status_changed_notify.h"

#include "platform/sdk_engine/kivo_gateway_fields.h"

namespace KivoGateway {
namespace Meeting {

bool RoomStatusChangedNotify::readParams(const QVariantMap& data) {
    int type = 0;
    if (!readInt(data, QStringLiteral("type"), &type))
        return false;
    const QString operatorKey = QStringLiteral("operator_uid");
    if (data.contains(operatorKey) && !readInt64(data, operatorKey, &m_operatorUid))
        return false;
    m_statusType = static_cast<Room::RoomStatusType>(type);
    return readRoomFields(data);
}

}  // namespace Meeting
}  // namespace KivoGateway
