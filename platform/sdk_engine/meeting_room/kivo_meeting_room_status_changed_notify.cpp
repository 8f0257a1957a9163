#include "platform/sdk_engine/meeting_room/kivo_meeting_room_status_changed_notify.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "platform/sdk_engine/kivo_variant_number.h"

namespace KivoGateway {
namespace Meeting {

bool RoomStatusChangedNotify::fromNotify(const QString& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    const QJsonValue data = document.object().value(QStringLiteral("data"));
    if (!data.isObject())
        return false;
    const QVariantMap room = data.toObject().toVariantMap();
    int type = 0;
    if (!readInt32(room.value(QStringLiteral("type")), &type))
        return false;
    qint64 operatorUid = 0;
    const auto found = room.constFind(QStringLiteral("operator_uid"));
    if (found != room.constEnd() && !readWholeNumber(found.value(), &operatorUid))
        return false;
    if (!readRoomFields(room))
        return false;
    m_statusType = static_cast<Room::RoomStatusType>(type);
    m_operatorUid = operatorUid;
    return true;
}

}  // namespace Meeting
}  // namespace KivoGateway
