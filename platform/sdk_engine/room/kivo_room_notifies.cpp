/*
 * Parses the room notifications in two layers: RoomNotifyBase reads the room ID and accepts any
 * map, and the derived notices call it first, then require a number of their own.
 */
#include "platform/sdk_engine/room/kivo_room_notifies.h"

#include "platform/sdk_engine/kivo_gateway_fields.h"

namespace KivoGateway {

bool RoomNotifyBase::readParams(const QVariantMap& data) {
    m_roomId.clear();
    qint64 numericId = 0;
    // Text is tried first; a numeric 42 becomes "42", so roomId() has one form for both.
    if (!readText(data, "room_id", &m_roomId) && readInt64(data, "room_id", &numericId))
        m_roomId = QString::number(numericId);
    return true;
}

bool RoomKickOutNotify::readParams(const QVariantMap& data) {
    int reason = 0;
    if (!RoomNotifyBase::readParams(data) || !readInt(data, "reason", &reason))
        return false;
    m_reason = static_cast<KickOutReason>(reason);
    // The optional members are reset before reading, so an absent one cannot show an earlier
    // notice's value.
    m_message.clear();
    readText(data, "custom_msg", &m_message);
    m_operatorUserId = 0;
    readInt64(data, "operator_uid", &m_operatorUserId);
    m_operatorName.clear();
    readText(data, "operator_name", &m_operatorName);
    return true;
}

bool RoomDisconnectNotify::readParams(const QVariantMap& data) {
    return RoomNotifyBase::readParams(data) && readInt(data, "error_code", &m_strataErrorCode);
}

}  // namespace KivoGateway
