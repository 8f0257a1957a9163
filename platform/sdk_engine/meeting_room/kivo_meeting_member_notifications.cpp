/*
 * Both notifications read into locals and assign their fields only once everything has parsed, so
 * a failed read leaves the object as it was.
 */
#include "platform/sdk_engine/meeting_room/kivo_meeting_member_notifications.h"

#include "platform/sdk_engine/kivo_gateway_fields.h"

namespace KivoGateway {
namespace Meeting {

bool UserStatusNotify::readParams(const QVariantMap& data) {
    int type = 0;
    QVector<Room::UserParam> users;
    if (!readInt(data, QStringLiteral("type"), &type) ||
        !Room::UserParam::listFromVariant(data.value(QStringLiteral("users")), &users))
        return false;
    m_notifyType = type;
    m_users = users;
    return true;
}

bool UserListStatusNotify::readParams(const QVariantMap& data) {
    int delta = 0;
    Room::UserParam user;
    // The member's fields lie beside "delta", so the whole map is handed over as the record.
    if (!readInt(data, QStringLiteral("delta"), &delta) ||
        !Room::UserParam::fromVariant(data, &user))
        return false;
    m_delta = delta;
    m_user = user;
    return true;
}

}  // namespace Meeting
}  // namespace KivoGateway
