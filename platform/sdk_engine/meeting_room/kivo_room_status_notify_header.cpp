/*
 * Reads the required type and the optional operator of a status notification.
 */
#include "platform/sdk_engine/meeting_room/kivo_room_status_notify_header.h"

#include "platform/sdk_engine/kivo_gateway_fields.h"

namespace KivoGateway {
namespace Room {

bool RoomStatusNotifyHeader::readHeader(const QVariantMap& data) {
    int type = 0;
    if (!readInt(data, QStringLiteral("type"), &type))
        return false;
    const QString operatorKey = QStringLiteral("operator_uid");
    if (data.contains(operatorKey) && !readInt64(data, operatorKey, &m_operatorUid))
        return false;
    // Stored last, so a failed read keeps the earlier type. Numbers without an enumerator, such as
    // 12, are kept as they are.
    m_statusType = static_cast<RoomStatusType>(type);
    return true;
}

}  // namespace Room
}  // namespace KivoGateway
