#include "platform/sdk_engine/room/kivo_room_notifies.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "platform/sdk_engine/kivo_gateway_values.h"

namespace KivoGateway {

RoomNotifyBase::RoomNotifyBase() = default;

RoomNotifyBase::~RoomNotifyBase() = default;

bool RoomNotifyBase::fromNotify(const QString& json) {
    m_roomId.clear();
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isObject())
        return false;
    const QJsonValue data = document.object().value("data");
    if (!data.isObject())
        return false;
    const QVariantMap map = data.toObject().toVariantMap();
    if (!readData(map))
        return false;
    qint64 numericId = 0;
    if (!readText(map.value("room_id"), &m_roomId) && readInt64(map.value("room_id"), &numericId))
        m_roomId = QString::number(numericId);
    return true;
}

bool RoomNotifyBase::readData(const QVariantMap&) {
    return true;
}

bool RoomKickOutNotify::readData(const QVariantMap& data) {
    int reason = 0;
    if (!readInt(data.value("reason"), &reason))
        return false;
    m_reason = static_cast<KickOutReason>(reason);
    m_message.clear();
    readText(data.value("custom_msg"), &m_message);
    m_operatorUserId = 0;
    readUInt64(data.value("operator_uid"), &m_operatorUserId);
    m_operatorName.clear();
    readText(data.value("operator_name"), &m_operatorName);
    return true;
}

bool RoomDisconnectNotify::readData(const QVariantMap& data) {
    return readInt(data.value("error_code"), &m_strataErrorCode);
}

}  // namespace KivoGateway
